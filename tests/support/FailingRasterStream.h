// A growing memory stream of the image library that accepts a fixed number of
// bytes and then fails every write: encoders must report the failure.
#pragma once

#include <cstdint>

#include "imagecodec/core/RasterMemFile.h"

class FailingRasterStream : public CRasterMemFile {
public:
    explicit FailingRasterStream(int64_t room) : m_room(room) { Open(); }

    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        const auto bytes = static_cast<int64_t>(size * count);
        if (bytes > m_room)
            return 0;
        m_room -= bytes;
        return CRasterMemFile::Write(buffer, size, count);
    }
    bool PutC(uint8_t c) override { return Write(&c, 1, 1) == 1; }

private:
    int64_t m_room;
};

// A CRasterFile over a C FILE handle: borrowed (left open) or opened and
// owned by the stream.
#pragma once

#include <cstdio>

#include "imagecodec/core/RasterFile.h"

class CRasterIOFile : public CRasterFile {
public:
    explicit CRasterIOFile(FILE* fp = nullptr);
    ~CRasterIOFile() override;

    bool Open(const char* filename, const char* mode);
    bool Close() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    bool Seek(int32_t offset, int origin) override;
    int32_t Tell() override;
    int32_t Size() override;
    bool Flush() override;
    bool Eof() override;
    int32_t Error() override;
    bool PutC(uint8_t c) override;
    int32_t GetC() override;

private:
    FILE* m_fp;
    bool m_closeFile;
};

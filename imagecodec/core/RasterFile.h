// The abstract byte stream through which every decoder and encoder of the
// image library reads and writes, so that one codec works on files and memory.
#pragma once

#include <cstddef>
#include <cstdint>

class CRasterFile {
public:
    virtual ~CRasterFile() = default;

    virtual bool Close() = 0;
    // Item-wise read and write; results are whole items.
    virtual size_t Read(void* buffer, size_t size, size_t count) = 0;
    virtual size_t Write(const void* buffer, size_t size, size_t count) = 0;
    // origin: 0 start, 1 current position, 2 end.
    virtual bool Seek(int32_t offset, int origin) = 0;
    virtual int32_t Tell() = 0;
    virtual int32_t Size() = 0;
    virtual bool Flush() = 0;
    virtual bool Eof() = 0;
    virtual int32_t Error() = 0;
    virtual bool PutC(uint8_t c)
    {
        return Write(&c, 1, 1) == 1;
    }
    // Next byte 0-255, or -1 at the end.
    virtual int32_t GetC() = 0;

protected:
    CRasterFile() = default;
    // Streams own handles or buffers; copying one would free them twice.
    CRasterFile(const CRasterFile&) = delete;
    CRasterFile& operator=(const CRasterFile&) = delete;
};

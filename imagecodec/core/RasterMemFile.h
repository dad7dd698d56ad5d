// A CRasterFile over a block of memory: either a caller's buffer (used in
// place, never freed or reallocated by the stream) or a buffer of its own
// that grows in 4096-byte steps and can be handed to the caller.
#pragma once

#include "imagecodec/core/RasterFile.h"

class CRasterMemFile : public CRasterFile {
public:
    // A caller's buffer that may be written in place; null opens nothing
    // (call Open for a growing buffer of the stream's own).
    explicit CRasterMemFile(uint8_t* buffer = nullptr, uint32_t size = 0);
    // A caller's read-only buffer: a write first copies the data into memory
    // of the stream's own, so the caller's bytes never change.
    CRasterMemFile(const uint8_t* buffer, uint32_t size);
    ~CRasterMemFile() override;

    bool Open();
    bool Close() override;
    // With detach the caller takes the buffer (and frees it with free());
    // a caller's own buffer is never the stream's to hand over.
    uint8_t* GetBuffer(bool detach = true);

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

protected:
    // Makes room for at least `length` bytes; false when that is impossible
    // (the old buffer is then kept unchanged).
    bool Alloc(int64_t length);
    void Free();

private:
    bool MakeWritable(int64_t end);

    uint8_t* m_buffer = nullptr;
    int32_t m_size = 0;
    bool m_freeOnClose = false;
    int32_t m_position = 0;
    int32_t m_edge = 0;
    bool m_readOnly = false;
};

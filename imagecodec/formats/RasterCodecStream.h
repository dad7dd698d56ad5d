// CRasterCodecStream: checked reading and writing of little-endian records for
// the format codecs. A short read or a failed write throws a Failure carrying
// the codec's text, which the codec's public entry catches and stores as the
// image's last error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

class CRasterFile;

class CRasterCodecStream {
public:
    struct Failure {
        const char* text;
    };

    // `readFailure` is thrown by a short read, `writeFailure` by a failed write.
    CRasterCodecStream(CRasterFile* stream, const char* readFailure, const char* writeFailure = nullptr);

    CRasterFile* File() const { return m_stream; }
    void SetReadFailure(const char* text) { m_readFailure = text; }

    // Exactly n bytes, or throws.
    void Read(void* buffer, size_t n);
    // Up to n bytes; returns how many were read.
    size_t ReadSome(void* buffer, size_t n);
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    // Bytes between the position and the end of the stream; 0 past the end,
    // -1 when the stream cannot tell (a pipe).
    int64_t Remaining();
    // Throws the read failure when fewer than n bytes are known to remain.
    void Require(int64_t n);
    // Moves forward n bytes, throwing when they are not there.
    void Skip(int64_t n);
    // Absolute position; throws the read failure when it cannot be reached.
    void SeekTo(int64_t position);

    void Write(const void* buffer, size_t n);
    void PutU8(uint8_t v);
    void PutU16(uint16_t v);
    void PutU32(uint32_t v);

    static uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
    static uint32_t Le32(const uint8_t* p)
    {
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    static void PutLe16(uint8_t* p, uint32_t v)
    {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    static void PutLe32(uint8_t* p, uint32_t v)
    {
        PutLe16(p, v);
        PutLe16(p + 2, v >> 16);
    }

private:
    [[noreturn]] void FailRead() const;
    [[noreturn]] void FailWrite() const;

    CRasterFile* m_stream;
    const char* m_readFailure;
    const char* m_writeFailure;
};

// Runs one decoding or encoding body of a codec. A Failure it throws, or
// running out of memory (reported as `outOfMemory`), goes to `fail` with its
// text (null when the failure carries none), and the result is false; no
// exception leaves the codec.
template <class Body, class Fail>
bool RunCodecStep(Body&& body, Fail&& fail, const char* outOfMemory)
{
    try {
        body();
        return true;
    } catch (const CRasterCodecStream::Failure& failure) {
        fail(failure.text);
    } catch (const std::bad_alloc&) {
        fail(outOfMemory);
    }
    return false;
}

/*
 * Carries out every read and write through the wrapped CRasterFile and turns any shortfall into a
 * thrown Failure: the read text for reads, the write text for writes, falling back to a generic
 * text when none is given. The fixed-size readers go through Read, so a short U8, U16 or U32
 * throws too. Remaining, Require, Skip and SeekTo check against the stream's size before moving,
 * and drop that bound when the size is unknown.
 */
#include "imagecodec/formats/RasterCodecStream.h"

#include <climits>

#include "imagecodec/core/RasterFile.h"

namespace {
constexpr const char* kTextWriteDefault = "write error";
}

CRasterCodecStream::CRasterCodecStream(CRasterFile* stream, const char* readFailure, const char* writeFailure)
    : m_stream(stream), m_readFailure(readFailure), m_writeFailure(writeFailure ? writeFailure : kTextWriteDefault)
{
}

void CRasterCodecStream::FailRead() const
{
    throw Failure{m_readFailure};
}

void CRasterCodecStream::FailWrite() const
{
    throw Failure{m_writeFailure};
}

void CRasterCodecStream::Read(void* buffer, size_t n)
{
    if (ReadSome(buffer, n) != n)
        FailRead();
}

size_t CRasterCodecStream::ReadSome(void* buffer, size_t n)
{
    // A zero-byte request never reaches the stream.
    if (n == 0)
        return 0;
    return m_stream->Read(buffer, 1, n);
}

uint8_t CRasterCodecStream::U8()
{
    uint8_t b = 0;
    Read(&b, 1);
    return b;
}

uint16_t CRasterCodecStream::U16()
{
    uint8_t b[2];
    Read(b, 2);
    return Le16(b);
}

uint32_t CRasterCodecStream::U32()
{
    uint8_t b[4];
    Read(b, 4);
    return Le32(b);
}

int64_t CRasterCodecStream::Remaining()
{
    const int64_t size = m_stream->Size();
    const int64_t pos = m_stream->Tell();
    if (size < 0 || pos < 0)
        return -1;
    return pos >= size ? 0 : size - pos;
}

void CRasterCodecStream::Require(int64_t n)
{
    const int64_t remaining = Remaining();
    // A negative count fails even when the size is unknown.
    if (n < 0 || (remaining >= 0 && n > remaining))
        FailRead();
}

void CRasterCodecStream::Skip(int64_t n)
{
    if (n == 0)
        return;
    Require(n);
    if (!m_stream->Seek(static_cast<int32_t>(n), 1))
        FailRead();
}

void CRasterCodecStream::SeekTo(int64_t position)
{
    const int64_t size = m_stream->Size();
    // Seek takes an int32 offset, so positions beyond INT32_MAX are refused rather than cut.
    if (position < 0 || position > INT32_MAX || (size >= 0 && position > size) ||
        !m_stream->Seek(static_cast<int32_t>(position), 0))
        FailRead();
}

void CRasterCodecStream::Write(const void* buffer, size_t n)
{
    if (n && m_stream->Write(buffer, 1, n) != n)
        FailWrite();
}

void CRasterCodecStream::PutU8(uint8_t v)
{
    if (!m_stream->PutC(v))
        FailWrite();
}

void CRasterCodecStream::PutU16(uint16_t v)
{
    uint8_t b[2];
    PutLe16(b, v);
    Write(b, 2);
}

void CRasterCodecStream::PutU32(uint32_t v)
{
    uint8_t b[4];
    PutLe32(b, v);
    Write(b, 4);
}

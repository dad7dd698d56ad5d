/*
 * Keeps a byte stream in one memory block, tracked by m_size (bytes of data), m_edge (bytes that
 * may be written in place) and m_position (the cursor, which may lie past m_size after a seek).
 * Reads copy straight from the block. Every write goes through MakeWritable and Alloc, which grow
 * a block of the stream's own in 4096-byte steps and zero the new space. A caller's block, or a
 * read-only one, is first copied into such memory. m_freeOnClose decides whether Close and the
 * destructor free the block.
 */
#include "imagecodec/core/RasterMemFile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t kGrowStep = 4096;

// Byte count of item-wise transfers; false when it does not fit.
bool ByteCount(size_t size, size_t count, int64_t& bytes)
{
    size_t total = 0;
    // An overflowing product of size and count, or a total above INT32_MAX, is refused because
    // positions are signed 32-bit.
    if (__builtin_mul_overflow(size, count, &total) || total > static_cast<size_t>(INT32_MAX))
        return false;
    bytes = static_cast<int64_t>(total);
    return true;
}

} // namespace

CRasterMemFile::CRasterMemFile(uint8_t* buffer, uint32_t size)
{
    if (!buffer)
        return;
    m_buffer = buffer;
    // Sizes are signed 32-bit in this interface; a larger block is seen only
    // up to that limit.
    m_size = m_edge = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX));
}

CRasterMemFile::CRasterMemFile(const uint8_t* buffer, uint32_t size)
    : CRasterMemFile(const_cast<uint8_t*>(buffer), size)
{
    // Only a non-null buffer is marked read-only; with null the stream stays unopened.
    m_readOnly = buffer != nullptr;
}

CRasterMemFile::~CRasterMemFile()
{
    Close();
}

bool CRasterMemFile::Open()
{
    if (m_buffer)
        return false;
    m_size = m_edge = m_position = 0;
    // A zeroed one-byte block makes m_buffer non-null, which the other methods treat as an open
    // stream, while the size stays 0.
    m_buffer = static_cast<uint8_t*>(std::calloc(1, 1));
    if (!m_buffer)
        return false;
    m_edge = 1;
    m_freeOnClose = true;
    m_readOnly = false;
    return true;
}

bool CRasterMemFile::Close()
{
    // A caller's block stays attached and untouched.
    if (m_buffer && m_freeOnClose) {
        std::free(m_buffer);
        m_buffer = nullptr;
        m_size = 0;
        m_edge = 0;
        m_position = 0;
    }
    return true;
}

uint8_t* CRasterMemFile::GetBuffer(bool detach)
{
    // After detaching, the stream still points at the block but never frees it. A later growth
    // treats it like a caller's block and copies it instead of reallocating.
    if (detach && m_freeOnClose)
        m_freeOnClose = false;
    return m_buffer;
}

size_t CRasterMemFile::Read(void* buffer, size_t size, size_t count)
{
    int64_t bytes = 0;
    if (!buffer || !m_buffer || m_position >= m_size || !ByteCount(size, count, bytes) || bytes == 0)
        return 0;
    // Reads stop at the data end. With 10 bytes left, 4 items of 4 bytes copy 10 bytes and return
    // 2 whole items.
    const int64_t n = std::min<int64_t>(bytes, m_size - m_position);
    std::memcpy(buffer, m_buffer + m_position, static_cast<size_t>(n));
    m_position += static_cast<int32_t>(n);
    return static_cast<size_t>(n) / size;
}

bool CRasterMemFile::Alloc(int64_t length)
{
    if (length <= m_edge)
        return true;
    if (length > INT32_MAX)
        return false;
    // Capacity is the next multiple of 4096 strictly above length, capped at INT32_MAX: both 5000
    // and 4096 give 8192.
    const int64_t capacity = std::min<int64_t>((length / kGrowStep) * kGrowStep + kGrowStep, INT32_MAX);
    uint8_t* grown = nullptr;
    if (m_buffer && m_freeOnClose) {
        grown = static_cast<uint8_t*>(std::realloc(m_buffer, static_cast<size_t>(capacity)));
        if (!grown)
            return false;
    } else {
        // A caller's block is never reallocated: its data moves into a
        // buffer of the stream's own and the caller's block stays untouched.
        grown = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
        if (!grown)
            return false;
        if (m_buffer && m_size > 0)
            std::memcpy(grown, m_buffer, static_cast<size_t>(m_size));
        m_edge = m_size;
    }
    // Space between the data and a later write is zero, not stale heap bytes.
    std::memset(grown + m_edge, 0, static_cast<size_t>(capacity - m_edge));
    m_buffer = grown;
    m_edge = static_cast<int32_t>(capacity);
    m_freeOnClose = true;
    m_readOnly = false;
    return true;
}

void CRasterMemFile::Free()
{
    Close();
}

bool CRasterMemFile::MakeWritable(int64_t end)
{
    if (end > INT32_MAX)
        return false;
    if (m_readOnly) {
        // Copy the read-only data first; Alloc with a length above the edge
        // moves it into the stream's own memory.
        if (!Alloc(std::max<int64_t>(end, static_cast<int64_t>(m_edge) + 1)))
            return false;
    }
    return Alloc(end);
}

size_t CRasterMemFile::Write(const void* buffer, size_t size, size_t count)
{
    int64_t bytes = 0;
    if (!buffer || !m_buffer || !ByteCount(size, count, bytes) || bytes == 0)
        return 0;
    // The end is summed in 64 bits, so it cannot overflow before MakeWritable checks it.
    const int64_t end = static_cast<int64_t>(m_position) + bytes;
    if (!MakeWritable(end))
        return 0;
    std::memcpy(m_buffer + m_position, buffer, static_cast<size_t>(bytes));
    m_position = static_cast<int32_t>(end);
    m_size = std::max(m_size, m_position);
    // Returns count, since a write stores either every item or none.
    return count;
}

bool CRasterMemFile::PutC(uint8_t c)
{
    if (!m_buffer)
        return false;
    const int64_t end = static_cast<int64_t>(m_position) + 1;
    if (!MakeWritable(end))
        return false;
    m_buffer[m_position] = c;
    m_position = static_cast<int32_t>(end);
    m_size = std::max(m_size, m_position);
    return true;
}

int32_t CRasterMemFile::GetC()
{
    if (Eof())
        return -1;
    return m_buffer[m_position++];
}

bool CRasterMemFile::Seek(int32_t offset, int origin)
{
    if (!m_buffer)
        return false;
    int64_t base = 0;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = m_position; break;
    case 2: base = m_size; break;
    default: return false;
    }
    // Targets below zero clamp to 0. Targets past the data are allowed, and a later write fills
    // the gap with zeros.
    const int64_t target = base + offset;
    if (target > INT32_MAX)
        return false;
    m_position = static_cast<int32_t>(std::max<int64_t>(target, 0));
    return true;
}

int32_t CRasterMemFile::Tell()
{
    return m_buffer ? m_position : -1;
}

int32_t CRasterMemFile::Size()
{
    return m_buffer ? m_size : -1;
}

bool CRasterMemFile::Flush()
{
    return m_buffer != nullptr;
}

bool CRasterMemFile::Eof()
{
    return !m_buffer || m_position >= m_size;
}

int32_t CRasterMemFile::Error()
{
    if (!m_buffer)
        return -1;
    return m_position > m_size ? 1 : 0;
}

/*
 * Keeps its own copy of the bytes. Reads and skips both move the same position, so Remaining is
 * always size minus position.
 */
#include "framework/core/MemoryInputStream.h"

#include "framework/core/BoundedRead.h"

namespace GF {

CMemoryInputStream::CMemoryInputStream(const void* data, size_t size)
{
    // A null pointer or a zero size leaves the stream empty.
    if (data && size > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.assign(bytes, bytes + size);
    }
}

size_t CMemoryInputStream::Read(void* buffer, size_t count)
{
    return ReadBounded(m_bytes, m_pos, buffer, count);
}

size_t CMemoryInputStream::Skip(size_t count)
{
    return SkipBounded(m_bytes.size(), m_pos, count);
}

}  // namespace GF

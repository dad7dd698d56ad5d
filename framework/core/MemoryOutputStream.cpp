/*
 * Appends every written byte to a growing vector, so a write always stores its full count.
 */
#include "framework/core/MemoryOutputStream.h"

namespace GF {

size_t CMemoryOutputStream::Write(const void* buffer, size_t count)
{
    // With a zero count, the buffer pointer is never used.
    if (count == 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    return count;
}

size_t CMemoryOutputStream::WriteFiller(size_t count)
{
    m_bytes.insert(m_bytes.end(), count, 0);
    return count;
}

}  // namespace GF

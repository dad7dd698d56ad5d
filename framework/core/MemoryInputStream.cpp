#include "framework/core/MemoryInputStream.h"

#include <algorithm>
#include <cstring>

namespace GF {

CMemoryInputStream::CMemoryInputStream(const void* data, size_t size)
{
    if (data && size > 0) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        m_bytes.assign(bytes, bytes + size);
    }
}

size_t CMemoryInputStream::Read(void* buffer, size_t count)
{
    const size_t n = std::min(count, Remaining());
    if (n > 0)
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
    m_pos += n;
    return n;
}

size_t CMemoryInputStream::Skip(size_t count)
{
    const size_t n = std::min(count, Remaining());
    m_pos += n;
    return n;
}

}  // namespace GF

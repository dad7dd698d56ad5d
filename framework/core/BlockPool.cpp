#include "framework/core/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PPP_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define PPP_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define PPP_POISON(block, size) ((void)(block), (void)(size))
#define PPP_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace GF {

void* CBlockPool::Allocate(size_t size)
{
    if (size > m_blockSize)
        return ::operator new(size);
    if (!m_kept)
        return ::operator new(m_blockSize);
    void* block = m_kept;
    PPP_UNPOISON(block, m_blockSize);
    m_kept = *static_cast<void**>(block);
    --m_keptCount;
    return block;
}

void CBlockPool::Free(void* block, size_t size) noexcept
{
    if (!block)
        return;
    if (size > m_blockSize || m_keptCount >= m_keepAtMost) {
        ::operator delete(block);
        return;
    }
    *static_cast<void**>(block) = m_kept;
    PPP_POISON(block, m_blockSize);
    m_kept = block;
    ++m_keptCount;
    List();
}

void CBlockPool::Trim() noexcept
{
    while (void* block = m_kept) {
        PPP_UNPOISON(block, m_blockSize);
        m_kept = *static_cast<void**>(block);
        ::operator delete(block);
    }
    m_keptCount = 0;
    Unlist();
}

}  // namespace GF

/*
 * Acts as a stack: Allocate pops the last kept block and Free pushes onto the end. Reserve fills
 * the pool through Free, and Trim empties it and unlists it. A block is poisoned while kept and
 * unpoisoned when handed out or freed.
 */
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
    if (size > m_blockSize || m_keptCount == 0)
        return ::operator new(size > m_blockSize ? size : m_blockSize);
    void* block = m_kept[--m_keptCount];
    // The slot is cleared so that only indices below m_keptCount hold blocks.
    m_kept[m_keptCount] = nullptr;
    PPP_UNPOISON(block, m_blockSize);
    return block;
}

void CBlockPool::Free(void* block, size_t size) noexcept
{
    if (!block)
        return;
    // Oversized blocks are never kept. A full pool frees the surplus instead.
    if (size > m_blockSize || m_keptCount >= m_keepAtMost) {
        ::operator delete(block);
        return;
    }
    PPP_POISON(block, m_blockSize);
    m_kept[m_keptCount++] = block;
    // The pool lists itself for process-wide release whenever it keeps a block.
    List();
}

void CBlockPool::Reserve(int count)
{
    if (count > m_keepAtMost)
        count = m_keepAtMost;
    while (m_keptCount < count)
        Free(::operator new(m_blockSize), m_blockSize);
}

void CBlockPool::Trim() noexcept
{
    while (m_keptCount > 0) {
        void* block = m_kept[--m_keptCount];
        m_kept[m_keptCount] = nullptr;
        // The block is unpoisoned before deletion so the heap may touch its memory.
        PPP_UNPOISON(block, m_blockSize);
        ::operator delete(block);
    }
    Unlist();
}

}  // namespace GF

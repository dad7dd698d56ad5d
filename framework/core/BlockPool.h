// GF::CBlockPool: keeps a bounded number of freed memory blocks of one size
// for the next objects that fit them, so that objects the game makes and
// drops again and again (an effect placed at every device start, the cook's
// actions) reuse their memory instead of asking the heap each time. A size
// larger than the pool's blocks comes from the heap and goes back to it.
// Declared constinit at namespace scope inside a TNeverDestroyed (objects
// are freed into it until the process ends, after any static destructor),
// it lists itself for ReleaseProcessWide when it first keeps a block, which
// frees what it kept.
// Not thread-safe: the objects it serves live on the game's thread. Under
// AddressSanitizer a kept block is poisoned, so that a use after release
// is still caught.
#pragma once

#include <cstddef>

#include "framework/core/NeverDestroyed.h"
#include "framework/core/ProcessWide.h"

namespace GF {

class CBlockPool final : public CReleaseEntry {
public:
    static constexpr int kMaxKept = 64;

    // Keeps at most `keepAtMost` blocks (no more than kMaxKept).
    constexpr CBlockPool(size_t blockSize, int keepAtMost)
        : m_blockSize(blockSize),
          m_keepAtMost(keepAtMost < 0 ? 0 : keepAtMost > kMaxKept ? kMaxKept : keepAtMost)
    {
    }
    // A pool that goes frees the blocks it keeps.
    ~CBlockPool() override { Trim(); }

    // A block for `size` bytes: a kept one when the size fits the pool's
    // blocks and one is kept, else from the heap (throws as operator new).
    void* Allocate(size_t size);
    // Takes back a block Allocate gave for the same `size`: kept while
    // there is room, else freed.
    void Free(void* block, size_t size) noexcept;
    // Keeps fresh blocks until `count` are kept (no more than the pool
    // keeps), so that the first objects made later do not ask the heap.
    void Reserve(int count);
    // Frees every kept block.
    void Trim() noexcept;

    size_t BlockSize() const { return m_blockSize; }
    int KeptCount() const { return m_keptCount; }

private:
    void OnRelease() override { Trim(); }

    size_t m_blockSize;
    int m_keepAtMost;
    // The kept blocks, the last kept at the end. Listed here rather than
    // linked through the blocks, so that the pool never writes into a
    // block it keeps.
    void* m_kept[kMaxKept] = {};
    int m_keptCount = 0;
};

}  // namespace GF

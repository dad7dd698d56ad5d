#include "framework/core/SmallBlocks.h"

#include <new>

#include "framework/core/BlockPool.h"

namespace GF {

namespace {

// One pool per size class, each class twice the one before.
// Never destroyed: blocks are freed into them until the process ends.
using Pool = TNeverDestroyed<CBlockPool>;
constinit Pool g_small[] = {Pool(16, 64), Pool(32, 64), Pool(64, 64), Pool(128, 64), Pool(kMaxSmallBlock, 64)};

CBlockPool* PoolFor(size_t bytes)
{
    for (Pool& pool : g_small) {
        if (bytes <= pool->BlockSize())
            return &*pool;
    }
    return nullptr;
}

}  // namespace

void* AllocateSmall(size_t bytes)
{
    if (CBlockPool* pool = PoolFor(bytes))
        return pool->Allocate(bytes);
    return ::operator new(bytes);
}

void FreeSmall(void* block, size_t bytes) noexcept
{
    if (CBlockPool* pool = PoolFor(bytes))
        pool->Free(block, bytes);
    else
        ::operator delete(block);
}

}  // namespace GF

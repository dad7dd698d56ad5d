#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/BlockPool.h"
#include "framework/core/ProcessWide.h"

namespace {

TEST(BlockPool, FreedBlocksServeTheNextFittingSizesUpToTheBound)
{
    GF::CBlockPool pool(64, 2);
    void* a = pool.Allocate(64);
    void* b = pool.Allocate(40);
    void* c = pool.Allocate(8);
    std::memset(a, 1, 64);
    std::memset(b, 2, 64);  // a fitting size gets a whole block
    pool.Free(a, 64);
    pool.Free(b, 40);
    pool.Free(c, 8);  // beyond the bound: back to the heap
    EXPECT_EQ(pool.KeptCount(), 2);
    // Last kept first; both kept blocks come back before the heap is asked.
    void* first = pool.Allocate(16);
    void* second = pool.Allocate(64);
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
    EXPECT_EQ(pool.KeptCount(), 0);
    pool.Free(first, 16);
    pool.Free(second, 64);
}

TEST(BlockPool, LargerSizesBypassThePool)
{
    GF::CBlockPool pool(32, 4);
    void* big = pool.Allocate(33);
    std::memset(big, 3, 33);
    pool.Free(big, 33);
    EXPECT_EQ(pool.KeptCount(), 0);
}

TEST(BlockPool, ProcessReleaseFreesTheKeptBlocks)
{
    GF::CBlockPool pool(48, 4);
    const int before = GF::ProcessWideCount();
    pool.Free(pool.Allocate(48), 48);
    pool.Free(pool.Allocate(48), 48);
    EXPECT_EQ(pool.KeptCount(), 1);
    EXPECT_EQ(GF::ProcessWideCount(), before + 1);
    GF::ReleaseProcessWide();
    EXPECT_EQ(pool.KeptCount(), 0);
    EXPECT_EQ(GF::ProcessWideCount(), 0);
    // Keeping again lists the pool again.
    pool.Free(pool.Allocate(8), 8);
    EXPECT_EQ(pool.KeptCount(), 1);
    pool.Trim();
    EXPECT_EQ(pool.KeptCount(), 0);
}

}  // namespace

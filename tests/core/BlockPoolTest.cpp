#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/BlockPool.h"
#include "framework/core/ProcessWide.h"
#include "framework/core/SmallBlocks.h"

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

// A size past the blocks is served whole from the heap even while blocks
// are kept (a kept block would be too small for it), and the bound on kept
// blocks holds whatever the pool was asked to keep.
TEST(BlockPool, KeptBlocksServeOnlyFittingSizesAndTheirNumberIsBounded)
{
    GF::CBlockPool pool(32, 4);
    pool.Reserve(2);
    void* big = pool.Allocate(200);
    std::memset(big, 5, 200);
    EXPECT_EQ(pool.KeptCount(), 2);
    pool.Free(big, 200);
    EXPECT_EQ(pool.KeptCount(), 2);
    pool.Trim();

    for (int asked : {-3, 0, GF::CBlockPool::kMaxKept + 1, 1000}) {
        GF::CBlockPool bounded(16, asked);
        std::vector<void*> blocks;
        for (int i = 0; i < GF::CBlockPool::kMaxKept + 8; ++i)
            blocks.push_back(bounded.Allocate(16));
        for (void* block : blocks)
            bounded.Free(block, 16);
        EXPECT_EQ(bounded.KeptCount(), asked < 0 ? 0 : std::min(asked, GF::CBlockPool::kMaxKept)) << asked;
        bounded.Reserve(asked);
        EXPECT_LE(bounded.KeptCount(), GF::CBlockPool::kMaxKept) << asked;
        bounded.Trim();
    }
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

TEST(BlockPool, ReservedBlocksServeTheFirstObjectsUpToTheBound)
{
    GF::CBlockPool pool(64, 3);
    pool.Reserve(2);
    EXPECT_EQ(pool.KeptCount(), 2);
    pool.Reserve(10);  // no more than the pool keeps
    EXPECT_EQ(pool.KeptCount(), 3);
    pool.Reserve(1);  // already kept: nothing is given back
    EXPECT_EQ(pool.KeptCount(), 3);
    std::vector<void*> blocks;
    for (int i = 0; i < 3; ++i) {
        blocks.push_back(pool.Allocate(64));
        std::memset(blocks.back(), i, 64);
    }
    EXPECT_EQ(pool.KeptCount(), 0);
    for (void* block : blocks)
        pool.Free(block, 64);
    pool.Trim();
}

TEST(SmallBlocks, ListsKeepTheirValuesThroughGrowthAndReuseDroppedMemory)
{
    // A list grown past the largest class, element by element, keeps every
    // value (the elements own memory of their own) and ends on the heap.
    std::vector<std::string, GF::TSmallBlockAllocator<std::string>> words;
    for (int i = 0; i < 40; ++i) {
        words.push_back(std::string(30, static_cast<char>('a' + i % 26)));
        for (int k = 0; k <= i; ++k)
            ASSERT_EQ(words[static_cast<size_t>(k)], std::string(30, static_cast<char>('a' + k % 26))) << i;
    }
    EXPECT_GT(words.capacity() * sizeof(std::string), GF::kMaxSmallBlock);

    // A small list dropped leaves its block for the next list of its class.
    const void* dropped = nullptr;
    {
        std::vector<int, GF::TSmallBlockAllocator<int>> first(5, 7);
        dropped = first.data();
    }
    std::vector<long long, GF::TSmallBlockAllocator<long long>> second(3, 9);
    EXPECT_EQ(static_cast<const void*>(second.data()), dropped);
    EXPECT_EQ(second[2], 9);
}

}  // namespace

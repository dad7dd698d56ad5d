// Where the renderer's batches go in its streamed vertex buffer: one after
// another on vertex boundaries, never over a batch written since the last
// fresh storage, and at the start of fresh storage when the room asked for
// no longer fits.
#include "platform/StreamRing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

struct RingStep {
    size_t reserve;  // room asked for
    size_t commit;   // bytes then written
    size_t offset;   // where the room must start
    bool fresh;      // on fresh storage
};

struct RingCase {
    const char* name;
    size_t capacity, stride;
    std::vector<RingStep> steps;
};

TEST(StreamRingTest, BatchesFollowEachOtherAndStartAgainOnFreshStorageWhenFull)
{
    const RingCase cases[] = {
        {"the first room is on fresh storage, the next ones follow",
         100, 10, {{30, 20, 0, true}, {30, 30, 20, false}, {30, 0, 50, false}, {30, 10, 50, false}}},
        {"a commit rounds up to a whole vertex",
         100, 8, {{40, 13, 0, true}, {40, 1, 16, false}, {40, 8, 24, false}}},
        {"a room that just fits stays, one more byte starts again",
         100, 10, {{60, 60, 0, true}, {40, 40, 60, false}, {1, 0, 0, true}, {100, 100, 0, false}, {10, 10, 0, true}}},
        {"the capacity is cut to whole vertices",
         105, 10, {{100, 100, 0, true}, {5, 5, 0, true}}},
        {"nothing written leaves the place as it was",
         50, 10, {{50, 0, 0, true}, {50, 0, 0, false}, {50, 50, 0, false}, {50, 0, 0, true}}},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRing ring(c.capacity, c.stride);
        size_t index = 0;
        for (const RingStep& step : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << index++);
            const StreamRing::Room room = ring.Reserve(step.reserve);
            EXPECT_EQ(room.offset, step.offset);
            EXPECT_EQ(room.fresh, step.fresh);
            EXPECT_EQ(room.offset % c.stride, 0u);
            EXPECT_LE(room.offset + step.reserve, ring.Capacity());
            ring.Commit(step.commit);
        }
    }
}

TEST(StreamRingTest, ARestartPutsTheNextRoomOnFreshStorage)
{
    StreamRing ring(64, 16);
    EXPECT_TRUE(ring.Reserve(16).fresh);
    ring.Commit(16);
    EXPECT_FALSE(ring.Reserve(16).fresh);
    ring.Commit(16);
    ring.Restart();
    const StreamRing::Room room = ring.Reserve(16);
    EXPECT_TRUE(room.fresh);
    EXPECT_EQ(room.offset, 0u);
}

}  // namespace

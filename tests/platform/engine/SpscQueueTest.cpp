// The render thread's hand-over queue: first in first out, full at its
// capacity and not before, its slots used again across the wrap of its
// counters, and items handed between two threads whole and in order.
#include "platform/SpscQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

namespace {

struct Item {
    uint32_t value = 0;
    uint32_t check = 0;  // ~value, so that an item read half-written shows
};

Item MakeItem(uint32_t value)
{
    return {value, ~value};
}

// Fills the queue to the full, empties it again, and goes round `rounds`
// times one item at a time, from counters that start at `start`.
template <size_t N>
void ExpectFifoAndFull(uint32_t start, int rounds)
{
    SCOPED_TRACE(testing::Message() << "capacity " << N << ", counters from " << start);
    SpscQueue<Item, N> queue(start);
    EXPECT_EQ(queue.TryFront(), nullptr) << "empty at first";
    uint32_t pushed = 0, popped = 0;
    for (size_t i = 0; i < N; ++i)
        ASSERT_TRUE(queue.TryPush(MakeItem(pushed++)));
    EXPECT_EQ(queue.Size(), N);
    EXPECT_FALSE(queue.TryPush(MakeItem(pushed))) << "full at its capacity";
    // Half out, then in and out one at a time: the slots wrap around while
    // the counters pass their own wrap.
    for (int r = 0; r < rounds; ++r) {
        Item* front = queue.TryFront();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->value, popped);
        EXPECT_EQ(front->check, ~popped);
        ++popped;
        queue.Pop();
        EXPECT_TRUE(queue.TryPush(MakeItem(pushed++))) << "a pop makes room, round " << r;
        EXPECT_FALSE(queue.TryPush(MakeItem(pushed))) << "and no more, round " << r;
    }
    while (Item* front = queue.TryFront()) {
        EXPECT_EQ(front->value, popped++);
        queue.Pop();
    }
    EXPECT_EQ(popped, pushed);
    EXPECT_EQ(queue.Size(), 0u);
}

TEST(SpscQueueTest, HoldsItsCapacityInOrderAcrossTheWrapOfItsCounters)
{
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    for (const uint32_t start : {0u, kMax - 2, kMax}) {
        ExpectFifoAndFull<1>(start, 7);
        ExpectFifoAndFull<2>(start, 7);
        ExpectFifoAndFull<4>(start, 9);
    }
}

// One thread pushes, waiting for room; the other takes the items, working
// on each before giving its slot back; Drain returns once the last is done.
template <size_t N>
void ExpectHandedOverBetweenThreads(uint32_t start)
{
    SCOPED_TRACE(testing::Message() << "capacity " << N);
    constexpr uint32_t kItems = 20000;
    SpscQueue<Item, N> queue(start);
    uint32_t done = 0;  // the consumer's; read by the producer after Drain
    bool inOrder = true;
    std::thread consumer([&] {
        for (uint32_t expected = 0; expected < kItems; ++expected) {
            const Item& item = queue.Front();
            inOrder = inOrder && item.value == expected && item.check == ~expected;
            ++done;
            queue.Pop();
        }
    });
    for (uint32_t i = 0; i < kItems; ++i) {
        queue.Push(MakeItem(i));
        EXPECT_LE(queue.Size(), N);
    }
    queue.Drain();
    // Drain waited for the consumer's pops: its count is complete here.
    EXPECT_EQ(done, kItems);
    consumer.join();
    EXPECT_TRUE(inOrder);
}

TEST(SpscQueueTest, HandsItemsBetweenTwoThreadsWholeAndInOrder)
{
    ExpectHandedOverBetweenThreads<1>(std::numeric_limits<uint32_t>::max() - 5000);
    ExpectHandedOverBetweenThreads<4>(0);
}

// A producer draining a queue of two items is woken by the pop that
// empties it, not only by the first: it returns once both are done (a
// wrong wake leaves it asleep for good). The consumer takes its time
// over each item, so that the producer is asleep at each pop.
TEST(SpscQueueTest, DrainReturnsOnceTheLastOfSeveralQueuedItemsIsDone)
{
    for (const uint32_t start : {0u, std::numeric_limits<uint32_t>::max()}) {
        SpscQueue<Item, 2> queue(start);
        queue.Push(MakeItem(1));
        queue.Push(MakeItem(2));
        std::atomic<int> done{0};
        std::thread consumer([&] {
            for (int i = 0; i < 2; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                queue.Front();
                done.fetch_add(1);
                queue.Pop();
            }
        });
        queue.Drain();
        EXPECT_EQ(done.load(), 2) << "from " << start;
        consumer.join();
    }
}

}  // namespace

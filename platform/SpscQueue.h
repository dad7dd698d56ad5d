// SpscQueue: a bounded queue of items handed from one thread (the producer)
// to one other (the consumer) without a lock. The two counters run on and
// wrap around; each side writes only its own, with release order, and reads
// the other's with acquire order, so an item written before a push is seen
// whole by the consumer, and a slot given back by a pop is free for the
// producer. An item stays in its slot while the consumer works on it
// (Front), and its slot is given back only by Pop: a producer that waits for
// room, or for the queue to drain, waits for the work to be done too.
// Waiting (for room, for an item, for the queue to drain) sleeps on the
// counter (std::atomic wait, a futex on Linux); a side that need not wait
// makes no system call, and wakes the other only when it sleeps.
// Depends on the standard library only.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

template <class T, size_t Capacity>
class SpscQueue {
    // The counters wrap at 2^32: a power of two keeps slot = count % Capacity
    // continuous across the wrap.
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");
    static_assert(Capacity <= (size_t{1} << 31), "the counters must tell full from empty");

public:
    // `start` is where both counters begin (tests start them near the wrap).
    explicit SpscQueue(uint32_t start = 0) : m_head(start), m_tail(start) {}
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    static constexpr size_t kCapacity = Capacity;

    // Producer: adds an item when there is room; false when full.
    bool TryPush(const T& item)
    {
        const uint32_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) >= Capacity)
            return false;
        Put(tail, item);
        return true;
    }
    // Producer: waits while the queue is full, then adds the item.
    void Push(const T& item)
    {
        const uint32_t tail = m_tail.load(std::memory_order_relaxed);
        for (uint32_t head = m_head.load(std::memory_order_acquire); tail - head >= Capacity;
             head = m_head.load(std::memory_order_acquire))
            m_head.wait(head, std::memory_order_acquire);
        Put(tail, item);
    }
    // Producer: waits until every item pushed has been popped.
    void Drain()
    {
        const uint32_t tail = m_tail.load(std::memory_order_relaxed);
        for (uint32_t head = m_head.load(std::memory_order_acquire); head != tail;
             head = m_head.load(std::memory_order_acquire))
            m_head.wait(head, std::memory_order_acquire);
    }

    // Consumer: the oldest item, or null when the queue is empty.
    T* TryFront()
    {
        const uint32_t head = m_head.load(std::memory_order_relaxed);
        if (m_tail.load(std::memory_order_acquire) == head)
            return nullptr;
        return &m_items[head % Capacity];
    }
    // Consumer: waits for an item and gives the oldest; it stays queued
    // (its slot taken) until Pop.
    T& Front()
    {
        const uint32_t head = m_head.load(std::memory_order_relaxed);
        for (uint32_t tail = m_tail.load(std::memory_order_acquire); tail == head;
             tail = m_tail.load(std::memory_order_acquire))
            m_tail.wait(tail, std::memory_order_acquire);
        return m_items[head % Capacity];
    }
    // Consumer: the oldest item is done with; its slot is free again.
    void Pop()
    {
        m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        m_head.notify_one();
    }

    // Items pushed and not yet popped, as either side last saw them.
    size_t Size() const
    {
        // The head first: the tail read after it is never behind it.
        const uint32_t head = m_head.load(std::memory_order_acquire);
        return m_tail.load(std::memory_order_acquire) - head;
    }

private:
    void Put(uint32_t tail, const T& item)
    {
        m_items[tail % Capacity] = item;
        m_tail.store(tail + 1, std::memory_order_release);
        m_tail.notify_one();
    }

    // Each counter on a cache line of its own: the two sides write them.
    alignas(64) std::atomic<uint32_t> m_head;  // items popped (the consumer's)
    alignas(64) std::atomic<uint32_t> m_tail;  // items pushed (the producer's)
    std::array<T, Capacity> m_items{};
};

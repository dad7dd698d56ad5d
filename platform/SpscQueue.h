// SpscQueue: a bounded queue of items handed from one thread (the producer)
// to one other (the consumer) without a lock. The two counters run on and
// wrap around; each side writes only its own, with release order, and reads
// the other's with acquire order, so an item written before a push is seen
// whole by the consumer, and a slot given back by a pop is free for the
// producer. An item stays in its slot while the consumer works on it
// (Front), and its slot is given back only by Pop: a producer that waits for
// room, or for the queue to drain, waits for the work to be done too.
// Waiting (for room, for an item, for the queue to drain) sleeps on the
// counter in the kernel (a futex) at once, without the spinning and
// yielding of std::atomic's wait, which cost the waiting thread more than a
// frame's hand-over is worth; a side that need not wait makes no system
// call, and wakes the other only when it sleeps and the counter has reached
// the value it waits for (a producer draining a queue of two items sleeps
// through the first pop). Depends on Linux's futex.
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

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
            Sleep(m_head, m_headWanted, head, static_cast<uint32_t>(tail - Capacity + 1));
        Put(tail, item);
    }
    // Producer: waits until every item pushed has been popped.
    void Drain()
    {
        const uint32_t tail = m_tail.load(std::memory_order_relaxed);
        for (uint32_t head = m_head.load(std::memory_order_acquire); head != tail;
             head = m_head.load(std::memory_order_acquire))
            Sleep(m_head, m_headWanted, head, tail);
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
            Sleep(m_tail, m_tailWanted, tail, head + 1);
        return m_items[head % Capacity];
    }
    // Consumer: the oldest item is done with; its slot is free again.
    void Pop()
    {
        const uint32_t head = m_head.load(std::memory_order_relaxed) + 1;
        m_head.store(head, std::memory_order_seq_cst);
        Wake(m_head, m_headWanted, head);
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
        m_tail.store(tail + 1, std::memory_order_seq_cst);
        Wake(m_tail, m_tailWanted, tail + 1);
    }
    // Sleeps while `counter` still holds `seen`, to be woken when it reaches
    // `wanted` (each side moves its counter one step at a time, so the
    // counter passes through it). The wanted value and then the sleeper are
    // told first, and the count of sleepers and the counters are
    // sequentially consistent: either the other side, having moved the
    // counter, sees the sleeper (and the value it wants) and wakes it when
    // that value is reached, or the sleeper sees the counter moved (the
    // kernel checks it again as it puts the thread to sleep).
    void Sleep(std::atomic<uint32_t>& counter, std::atomic<uint32_t>& wantedSlot, uint32_t seen, uint32_t wanted)
    {
        wantedSlot.store(wanted, std::memory_order_relaxed);
        m_sleepers.fetch_add(1, std::memory_order_seq_cst);
        while (counter.load(std::memory_order_seq_cst) == seen)
            syscall(SYS_futex, reinterpret_cast<uint32_t*>(&counter), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
        m_sleepers.fetch_sub(1, std::memory_order_seq_cst);
    }
    // `counter` has just been moved to `now`.
    void Wake(std::atomic<uint32_t>& counter, const std::atomic<uint32_t>& wantedSlot, uint32_t now)
    {
        if (m_sleepers.load(std::memory_order_seq_cst) > 0 && wantedSlot.load(std::memory_order_relaxed) == now)
            syscall(SYS_futex, reinterpret_cast<uint32_t*>(&counter), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    }

    // Each counter on a cache line of its own: the two sides write them.
    alignas(64) std::atomic<uint32_t> m_head;  // items popped (the consumer's)
    alignas(64) std::atomic<uint32_t> m_tail;  // items pushed (the producer's)
    // Threads asleep on either counter (at most one of each side).
    alignas(64) std::atomic<int> m_sleepers{0};
    // The value a thread asleep on each counter waits for it to reach.
    std::atomic<uint32_t> m_headWanted{0};
    std::atomic<uint32_t> m_tailWanted{0};
    std::array<T, Capacity> m_items{};
};

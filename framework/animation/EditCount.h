// GF::CEditCount: one process-wide count of the times a shared key list was
// handed out for changing (CContainerRef's non-const accessors). A list
// does not know the players bound to it: a drawable that keeps what its
// tracks gave, and an animation that leaves its drawables alone while they
// hold still, compare this count instead of reading every list; an edit
// anywhere costs each of them one full update. It depends on nothing.
#pragma once

#include <atomic>
#include <cstdint>

namespace GF {

class CEditCount {
public:
    static uint64_t Current() { return s_count.load(std::memory_order_relaxed); }
    // Resources may be read on another thread: the count is atomic, and a
    // relaxed step is all it needs (it is compared, never waited on).
    static void Note() { s_count.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline constinit std::atomic<uint64_t> s_count{0};
};

}  // namespace GF

// GF::AllocateSmall and GF::TSmallBlockAllocator: memory for the small lists
// that are made and dropped all the time (the players of an animation, the
// animations substituted into a drawable). Sizes up to kMaxSmallBlock bytes
// are served from block pools of a few size classes (see CBlockPool: a
// bounded number of freed blocks per class is kept), larger ones from the
// heap. Single-threaded, like the objects that use it.
#pragma once

#include <cstddef>

namespace GF {

inline constexpr size_t kMaxSmallBlock = 256;

void* AllocateSmall(size_t bytes);
// Takes back a block AllocateSmall gave for the same `bytes`.
void FreeSmall(void* block, size_t bytes) noexcept;

// A standard allocator over AllocateSmall.
template <class T>
struct TSmallBlockAllocator {
    using value_type = T;

    TSmallBlockAllocator() = default;
    template <class U>
    TSmallBlockAllocator(const TSmallBlockAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count) { return static_cast<T*>(AllocateSmall(count * sizeof(T))); }
    void deallocate(T* block, size_t count) noexcept { FreeSmall(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const TSmallBlockAllocator<U>&) const noexcept
    {
        return true;
    }
};

}  // namespace GF

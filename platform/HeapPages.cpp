#include "platform/HeapPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

bool IsBreak(void* address)
{
    return address != reinterpret_cast<void*>(-1);
}

}  // namespace

size_t BackHeapWithHugePages(size_t reserve, size_t largestFromHeap)
{
    if (reserve < kHugePage || reserve > INT_MAX / 2 || largestFromHeap > INT_MAX)
        return 0;
    void* const before = sbrk(0);
    if (!IsBreak(before) || mallopt(M_TOP_PAD, static_cast<int>(reserve)) == 0)
        return 0;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(reserve * 2));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(largestFromHeap));
    // Every thread allocates from this heap rather than from arenas of its
    // own, which would take fresh 4 KiB pages again: the render thread
    // fills the GL's texture and framebuffer memory.
    mallopt(M_ARENA_MAX, 1);
    // A block larger than any room the heap has left makes it grow by the
    // reserve now. Held in a volatile so that the compiler keeps the
    // allocation; freed at once, it stays at the heap's top for later use.
    void* volatile block = std::malloc(kHugePage);
    void* const after = sbrk(0);
    std::free(block);
    if (!IsBreak(after) || after <= before)
        return 0;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(after) & ~(kHugePage - 1);
    if (end <= start || madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) != 0)
        return 0;
    return end - start;
}

size_t SetGameHeapPolicy()
{
    return BackHeapWithHugePages(kGameHeapReserve, kGameLargestFromHeap);
}

void PrefaultHeap(size_t bytes)
{
    auto* const block = static_cast<volatile unsigned char*>(std::malloc(bytes));
    if (block == nullptr)
        return;
    const long pageSize = sysconf(_SC_PAGESIZE);
    const size_t page = pageSize > 0 ? static_cast<size_t>(pageSize) : 4096;
    // Volatile writes: the compiler keeps them though the block is freed
    // unread.
    for (size_t at = 0; at < bytes; at += page)
        block[at] = 0;
    std::free(const_cast<unsigned char*>(block));
}

bool PrefaultHeapAsync(size_t bytes)
{
    try {
        std::thread([bytes] { PrefaultHeap(bytes); }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

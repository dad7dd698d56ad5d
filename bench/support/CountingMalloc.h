// Counts every allocation of the benchmark program that includes it, and
// which thread made it. It replaces the C library's malloc, calloc, realloc
// and aligned allocations (operator new allocates through malloc), so that
// the allocations of the C and C++ libraries, the GL driver and the sound
// libraries are counted with the program's own. Include it in exactly one
// source of a benchmark executable, built without the sanitizers (which
// replace the same functions).
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* block, size_t size) noexcept;
void* __libc_memalign(size_t alignment, size_t size) noexcept;
void* __libc_valloc(size_t size) noexcept;
void* __libc_pvalloc(size_t size) noexcept;
void __libc_free(void* block) noexcept;
}

namespace bench {

// Allocations made so far by the whole process.
inline std::atomic<long long> g_allocations{0};

// Each thread's allocations, in the order the threads first allocated; the
// last slot takes the threads beyond it.
constexpr int kCountedThreads = 256;
struct ThreadAllocations {
    std::atomic<long> tid{0};
    std::atomic<long long> count{0};
};
inline ThreadAllocations g_threadAllocations[kCountedThreads];
inline std::atomic<int> g_threadsSeen{0};
inline thread_local int t_allocationSlot = -1;

inline void CountAllocation()
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    int slot = t_allocationSlot;
    if (slot < 0) {
        slot = g_threadsSeen.fetch_add(1, std::memory_order_relaxed);
        if (slot >= kCountedThreads)
            slot = kCountedThreads - 1;
        else
            g_threadAllocations[slot].tid.store(static_cast<long>(syscall(SYS_gettid)), std::memory_order_relaxed);
        t_allocationSlot = slot;
    }
    g_threadAllocations[slot].count.fetch_add(1, std::memory_order_relaxed);
}

// The calling thread's allocations so far.
inline long long ThisThreadAllocations()
{
    if (t_allocationSlot < 0)
        return 0;
    return g_threadAllocations[t_allocationSlot].count.load(std::memory_order_relaxed);
}

// Every thread's count at one moment, without allocating.
struct AllocationSnapshot {
    std::array<long long, kCountedThreads> counts{};
};

inline AllocationSnapshot TakeAllocationSnapshot()
{
    AllocationSnapshot snapshot;
    for (int i = 0; i < kCountedThreads; ++i)
        snapshot.counts[static_cast<size_t>(i)] = g_threadAllocations[i].count.load(std::memory_order_relaxed);
    return snapshot;
}

// The allocations between two snapshots, by kind of thread: the calling
// thread ("main"), the threads of a given name (the engine's render
// thread), the sound device's thread where the mixer runs (SDL names it
// "SDLAudio..."), and the rest (the GL driver's threads, SDL's timer, ...).
// A thread that has ended by the time of the call counts with the rest.
struct AllocationsByThread {
    long long main = 0;
    long long named = 0;
    long long mixer = 0;
    long long others = 0;
};

inline bool ThreadName(long tid, char* name, size_t size)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/comm", tid);
    FILE* file = std::fopen(path, "r");
    if (!file)
        return false;
    const bool read = std::fgets(name, static_cast<int>(size), file) != nullptr;
    std::fclose(file);
    if (read)
        name[std::strcspn(name, "\n")] = '\0';
    return read;
}

inline AllocationsByThread AllocationsBetween(const AllocationSnapshot& before, const AllocationSnapshot& after,
                                              const char* threadName)
{
    AllocationsByThread result;
    const long self = static_cast<long>(syscall(SYS_gettid));
    const int seen = std::min(g_threadsSeen.load(), kCountedThreads);
    for (int i = 0; i < seen; ++i) {
        const long long made = after.counts[static_cast<size_t>(i)] - before.counts[static_cast<size_t>(i)];
        if (made == 0)
            continue;
        const long tid = g_threadAllocations[i].tid.load();
        char name[32] = "";
        if (tid == self)
            result.main += made;
        else if (i == kCountedThreads - 1 || !ThreadName(tid, name, sizeof name))
            result.others += made;
        else if (std::strcmp(name, threadName) == 0)
            result.named += made;
        else if (std::strncmp(name, "SDLAudio", 8) == 0)
            result.mixer += made;
        else
            result.others += made;
    }
    return result;
}

}  // namespace bench

extern "C" {

void* malloc(size_t size) noexcept
{
    bench::CountAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    bench::CountAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept
{
    bench::CountAllocation();
    return __libc_realloc(block, size);
}

void free(void* block) noexcept
{
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size) noexcept
{
    bench::CountAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    bench::CountAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    bench::CountAllocation();
    void* block = __libc_memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(size_t size) noexcept
{
    bench::CountAllocation();
    return __libc_valloc(size);
}

void* pvalloc(size_t size) noexcept
{
    bench::CountAllocation();
    return __libc_pvalloc(size);
}

}  // extern "C"

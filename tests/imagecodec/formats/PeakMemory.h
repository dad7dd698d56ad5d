// The most heap one call holds at once, for the checks that a hostile file
// is refused within a few megabytes. Under AddressSanitizer every allocation
// is counted through the sanitizer's allocation hooks (so a block that is
// asked for but never touched counts in full); elsewhere the call runs in a
// child process and its peak resident size above the start is measured.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PPP_PEAK_MEMORY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PPP_PEAK_MEMORY_ASAN)
#define PPP_PEAK_MEMORY_ASAN 1
#endif

#ifdef PPP_PEAK_MEMORY_ASAN
// The sanitizer runtime's allocation interface (its header ships with clang
// only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace codectest {

#ifdef PPP_PEAK_MEMORY_ASAN
namespace peakdetail {

inline std::atomic<bool> g_counting{false};
inline std::atomic<int64_t> g_live{0};
inline std::atomic<int64_t> g_peak{0};

inline void OnMalloc(const volatile void*, size_t size)
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    const int64_t now = g_live.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
    int64_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

inline void OnFree(const volatile void* ptr)
{
    if (!g_counting.load(std::memory_order_relaxed) || !ptr)
        return;
    g_live.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(ptr)));
}

} // namespace peakdetail

// Bytes: the highest sum of blocks allocated during `call` and not yet freed.
inline uint64_t PeakHeapDuring(const std::function<void()>& call)
{
    using namespace peakdetail;
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    if (!installed)
        return 0;
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    call();
    g_counting = false;
    return static_cast<uint64_t>(std::max<int64_t>(g_peak.load(), 0));
}

#else

// Bytes: the child's peak resident size above what it had when it started.
// The call runs in the child: what it changes is not seen by the caller.
inline uint64_t PeakHeapDuring(const std::function<void()>& call)
{
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long pages = 0, resident = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
                resident = 0;
            std::fclose(statm);
        }
        const uint64_t before = static_cast<uint64_t>(resident) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
        call();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const uint64_t peak = static_cast<uint64_t>(usage.ru_maxrss) * 1024;
        const uint64_t grown = peak > before ? peak - before : 0;
        if (write(fds[1], &grown, sizeof(grown)) != sizeof(grown))
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    uint64_t grown = 0;
    if (pid < 0 || read(fds[0], &grown, sizeof(grown)) != sizeof(grown))
        grown = UINT64_MAX;
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return grown;
}

#endif

} // namespace codectest

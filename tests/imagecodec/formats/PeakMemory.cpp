// Heap counting for PeakHeapDuring. Under AddressSanitizer the sanitizer's
// allocation hooks report each block; elsewhere this program defines the C
// allocation functions itself (glibc allows a program to replace them), so
// that the codec libraries' blocks are seen too, and hands each call on to
// the C library's own allocator. Counting is off outside PeakHeapDuring.
#include "tests/imagecodec/formats/PeakMemory.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PPP_PEAK_MEMORY_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PPP_PEAK_MEMORY_ASAN)
#define PPP_PEAK_MEMORY_ASAN 1
#endif

namespace {

std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};

void Allocated(size_t size)
{
    if (!g_counting.load(std::memory_order_relaxed))
        return;
    const int64_t now = g_live.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
    int64_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void Freed(size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_live.fetch_sub(static_cast<int64_t>(size));
}

} // namespace

#ifdef PPP_PEAK_MEMORY_ASAN

// The sanitizer runtime's allocation interface (its header ships with clang
// only).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);

namespace {

void OnMalloc(const volatile void*, size_t size)
{
    Allocated(size);
}

void OnFree(const volatile void* ptr)
{
    if (ptr && g_counting.load(std::memory_order_relaxed))
        Freed(__sanitizer_get_allocated_size(ptr));
}

bool StartCounting()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

} // namespace

#else

#include <malloc.h>
#include <unistd.h>

// The C library's allocator under its own names.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* ptr, size_t size);
extern "C" void __libc_free(void* ptr);
extern "C" void* __libc_memalign(size_t alignment, size_t size);

namespace {

void* Counted(void* ptr)
{
    if (ptr)
        Allocated(malloc_usable_size(ptr));
    return ptr;
}

bool StartCounting()
{
    return true;
}

} // namespace

extern "C" {

void* malloc(size_t size) noexcept
{
    return Counted(__libc_malloc(size));
}

void* calloc(size_t count, size_t size) noexcept
{
    return Counted(__libc_calloc(count, size));
}

void* realloc(void* ptr, size_t size) noexcept
{
    const size_t before = ptr ? malloc_usable_size(ptr) : 0;
    void* moved = __libc_realloc(ptr, size);
    // A failed realloc keeps the old block; realloc(p, 0) frees it.
    if (!moved && size > 0)
        return nullptr;
    // A block that grows in place is held once; one that moves is held
    // twice while it is copied.
    if (moved == ptr) {
        Freed(before);
        Counted(moved);
    } else {
        Counted(moved);
        Freed(before);
    }
    return moved;
}

void free(void* ptr) noexcept
{
    if (ptr)
        Freed(malloc_usable_size(ptr));
    __libc_free(ptr);
}

void* memalign(size_t alignment, size_t size) noexcept
{
    return Counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    return Counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, size_t alignment, size_t size) noexcept
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* ptr = Counted(__libc_memalign(alignment, size));
    if (!ptr)
        return ENOMEM;
    *out = ptr;
    return 0;
}

void* valloc(size_t size) noexcept
{
    return Counted(__libc_memalign(static_cast<size_t>(sysconf(_SC_PAGESIZE)), size));
}

void* pvalloc(size_t size) noexcept
{
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return Counted(__libc_memalign(page, (size + page - 1) / page * page));
}

} // extern "C"

#endif

namespace codectest {

uint64_t PeakHeapDuring(const std::function<void()>& call)
{
    // Without a count no bound can be shown to hold.
    if (!StartCounting())
        return UINT64_MAX;
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    call();
    g_counting = false;
    return static_cast<uint64_t>(std::max<int64_t>(g_peak.load(), 0));
}

} // namespace codectest

// Counts every allocation of the benchmark program that includes it, so a
// benchmark can report how many allocations one steady frame makes. It
// replaces the global operator new and delete: include it in exactly one
// source of a benchmark executable.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

// Allocations made so far by the whole process.
inline std::atomic<long long> g_allocations{0};

}  // namespace bench

// The replaced pair counts every allocation; GCC cannot see that the two match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

#include "platform/HeapPages.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The mapping that holds an address, from /proc/self/smaps: its line
// ("55e6...-55e6... rw-p 00000000 00:00 0   [heap]") and its flags
// ("rd wr mr mw me ac hg"); both empty when no mapping holds it.
struct Mapping {
    std::string line;
    std::string flags;
};

Mapping MappingOf(uintptr_t address)
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    Mapping found;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        // A mapping's first line starts with its range; the lines of its
        // fields start with a name and a colon.
        if (line.find(':') > line.find(' ') && head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = address >= from && address < to;
            if (inside)
                found.line = line;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) {
            found.flags = line.substr(8);
            return found;
        }
    }
    return {};
}

bool HasFlag(const std::string& flags, const char* flag)
{
    std::istringstream words(flags);
    std::string word;
    while (words >> word)
        if (word == flag)
            return true;
    return false;
}

TEST(HeapPagesTest, ReserveBelowOneHugePageIsRefused)
{
    EXPECT_EQ(BackHeapWithHugePages(size_t{1} << 20, size_t{32} << 20), 0u);
}

TEST(HeapPagesTest, AdvisedReserveIsHeapThatServesLargeBlocks)
{
    void* const before = sbrk(0);
    const size_t advised = BackHeapWithHugePages(size_t{16} << 20, size_t{8} << 20);
    if (advised == 0)
        GTEST_SKIP() << "the allocator does not grow by the program break here (a sanitizer's allocator)";
    void* const after = sbrk(0);
    ASSERT_GE(advised, size_t{2} << 20);
    EXPECT_EQ(advised % (size_t{2} << 20), 0u);
    // The advice lies inside what the heap took from the break, and the
    // kernel keeps it on that memory.
    const auto low = reinterpret_cast<uintptr_t>(before);
    const auto high = reinterpret_cast<uintptr_t>(after);
    ASSERT_GE(high - low, advised);
    const uintptr_t start = (low + (uintptr_t{2} << 20) - 1) & ~((uintptr_t{2} << 20) - 1);
    EXPECT_TRUE(HasFlag(MappingOf(start).flags, "hg")) << MappingOf(start).line;
    EXPECT_TRUE(HasFlag(MappingOf(start + advised - 1).flags, "hg"));
    EXPECT_NE(MappingOf(start).line.find("[heap]"), std::string::npos);
    // A block of a few MiB (which would get a mapping of its own by
    // default) now comes from the heap, written and read whole.
    const size_t size = size_t{4} << 20;
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    const auto at = reinterpret_cast<uintptr_t>(block);
    EXPECT_NE(MappingOf(at).line.find("[heap]"), std::string::npos) << MappingOf(at).line;
    std::memset(block, 0x5A, size);
    EXPECT_EQ(block[0], 0x5A);
    EXPECT_EQ(block[size - 1], 0x5A);
    std::free(block);

    // Another thread's blocks come from the same heap, not from an arena
    // of the thread's own.
    uintptr_t fromThread = 0;
    std::thread([&fromThread] {
        void* other = std::malloc(size_t{64} << 10);
        fromThread = reinterpret_cast<uintptr_t>(other);
        std::free(other);
    }).join();
    EXPECT_NE(MappingOf(fromThread).line.find("[heap]"), std::string::npos) << MappingOf(fromThread).line;
}

// Minor page faults of this thread so far.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// Writes a byte in each 4 KiB of a block; the page faults that took.
long TouchFaults(void* block, size_t size)
{
    auto* bytes = static_cast<volatile unsigned char*>(block);
    const long before = MinorFaults();
    for (size_t at = 0; at < size; at += 4096)
        bytes[at] = 1;
    return MinorFaults() - before;
}

TEST(HeapPagesTest, PrefaultedMemoryServesTheNextBlockWithoutFaults)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap of its own to reuse";
#endif
    // A heap as the game's: blocks of a few MiB from it, freed memory kept.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    const size_t size = size_t{4} << 20;
    PrefaultHeap(size);
    // The block came back: the next one of its size takes its pages,
    // already there; one taken after it gets fresh pages and faults.
    void* const reused = std::malloc(size);
    void* const fresh = std::malloc(size);
    ASSERT_NE(reused, nullptr);
    ASSERT_NE(fresh, nullptr);
    const long reusedFaults = TouchFaults(reused, size);
    const long freshFaults = TouchFaults(fresh, size);
    EXPECT_GT(freshFaults, 0);
    EXPECT_LT(reusedFaults, freshFaults);
    std::free(fresh);
    std::free(reused);
}

}  // namespace

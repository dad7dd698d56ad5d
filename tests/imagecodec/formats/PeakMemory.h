// The most heap one call holds at once, for the checks that a hostile file
// is refused within a few megabytes, or within the memory cap.
//
// Every block the call allocates counts in full from the moment it is asked
// for, whether its pages are ever touched or not, and the count goes down
// when the block is freed; blocks of the codec libraries (libpng, libtiff,
// ...) count as well as our own. The same thing is counted in every build:
// under AddressSanitizer through the sanitizer's allocation hooks, elsewhere
// through the test program's own malloc family, which hands each call on to
// the C library (PeakMemory.cpp).
#pragma once

#include <cstdint>
#include <functional>

namespace codectest {

// Bytes: the highest sum of blocks allocated during `call` and not yet
// freed. Blocks count at the size the allocator reports for them: the size
// asked for under the sanitizer, up to a few bytes more elsewhere (up to a
// page for the largest blocks).
uint64_t PeakHeapDuring(const std::function<void()>& call);

} // namespace codectest

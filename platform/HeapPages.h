// The main thread's heap on huge pages. The first touch of each fresh 4 KiB
// page costs a page fault, and under virtualisation a fault is dear: a game
// that fills textures, framebuffers and compiled shaders before its first
// frame pays thousands of them. A reserve at the top of the heap advised for
// transparent huge pages turns them into a few 2 MiB faults.
#pragma once

#include <cstddef>

// Makes the main heap grow by `reserve` bytes at once (address space only:
// a page costs memory when it is first touched), keeps freed memory at its
// top instead of handing it back, lets blocks up to `largestFromHeap` come
// from the heap instead of mappings of their own, has every thread allocate
// from it (rather than from arenas of their own), and advises the kernel to
// back the reserve with huge pages. Only the bytes the heap takes from the
// program break during the call are advised. Call it early, on the main
// thread. Returns the bytes advised: 0 when the allocator does not use the
// break (a sanitizer's allocator), the reserve is below one huge page, or
// the kernel refuses the advice.
size_t BackHeapWithHugePages(size_t reserve, size_t largestFromHeap);

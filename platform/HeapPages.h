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

// The game's heap: a reserve of 64 MiB on huge pages, blocks up to 32 MiB
// (a whole atlas page is 16 MiB) served from it, and one arena for every
// thread. Measured headless on cores 6-7 (bench_start's PeakMemory and
// Start_GameAgainstBareWindow, bench_busy_level's RealEngine), against the
// allocator's defaults and with knobs left out:
// - the reserve on huge pages with the large blocks from it buys the
//   start: the splash screen's first frame at 1.5 to 1.6 times a bare
//   window's (2.2 to 2.4 with the defaults, 2.4 with the reserve but
//   large blocks mapped apart), level 40's first frame after 0.5 s (1.1 s
//   with the defaults, 0.9 s with large blocks mapped apart): the GL
//   zero-fills every new texture, and 2 MiB faults replace 4 KiB ones.
//   Its cost is 5 MiB of peak resident memory against one arena alone.
// - one arena saves 3 MiB at the peak (each thread's arena, the render
//   thread's and the loader's, would keep pages of its own).
// - all of it against the defaults: peak resident memory 165 MiB instead
//   of 162 on level 40, 170 instead of 167 on the map (2 %); the level's
//   frame cost the same (main and render thread 2.35 to 2.41 times the
//   plain program's in every variant, within the rounds' spread).
// Measured again once atlas pages held only the part their places reach
// (level 40's 600 frames, whole-process peak, three runs each): 148 MiB
// with this policy, 143 with the allocator's defaults, 140 to 143 with one
// arena alone; the policy's cost stays about 5 MiB, for the start above.
// The rest of the peak is not the heap's: what the GL holds for the
// textures (23 MiB on level 40, 12 of them the textures' own pixels, the
// rest the pages' room between and beyond their places), the GL's shader
// compiler (20 MiB above a bare window once it has drawn), the GL's
// libraries (LLVM alone 56 MiB resident, as in a bare window that draws),
// the game's libraries, decoded sounds (5 MiB) and data.
// Measured again against one arena alone (the allocator's other defaults),
// headless on cores 0-1: level 40's peak 145 MiB instead of 152 and the
// map's 154 instead of 160 (the heap's resident slack: freed large blocks
// and the top kept inside huge pages), but the game's first frame at 2.5
// times a bare window's instead of 1.35 and level 40's first frame after
// 1.4 s instead of 0.9; the busy level's frame cost the same (main and
// render thread 1.99 and 2.02 times the plain program's). The memory is
// the price of the start.
constexpr size_t kGameHeapReserve = size_t{64} << 20;
constexpr size_t kGameLargestFromHeap = size_t{32} << 20;

// Sets the game's heap: what the game's start does before anything else
// allocates, and what benchmarks of the game's frames do so that they run
// on the same heap. Returns what BackHeapWithHugePages does.
size_t SetGameHeapPolicy();

// Faults in `bytes` of the heap: takes a block of that size from it,
// writes a byte in each of its pages and gives it back, so that the blocks
// the heap hands out next (the first atlas page, which the GL zero-fills
// whole, its shader compiler's memory) find their pages there already
// instead of paying their first-touch faults. Only worth it on a heap that
// keeps freed memory (SetGameHeapPolicy's): a block of `bytes` must come
// from the heap, not from a mapping of its own, and stay there once freed.
void PrefaultHeap(size_t bytes);
// PrefaultHeap on a thread of its own, which ends by itself: returns at
// once, false when no thread could be started.
bool PrefaultHeapAsync(size_t bytes);

// What the game's start faults in while its window opens: what its first
// screen's GL textures and buffers and the first shader compiles take from
// the heap (an atlas page is 16 MiB, the splash screen's own texture and
// the vertex buffers 5 more), below kGameLargestFromHeap so that it comes
// from the reserve. Measured headless on a loaded machine (cores 0-1, 40
// starts in turns with and without it): the window's GL context to the
// first frame 45 ms instead of 49 (58 instead of 85 in rounds of 20 under
// heavier load), the start menu's input past its designed time 14 ms
// instead of 136; the peak resident memory of the first frame and of level
// 40 the same within 1 MiB.
constexpr size_t kGamePrefaultBytes = size_t{24} << 20;

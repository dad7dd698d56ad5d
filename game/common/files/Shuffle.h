// The shuffle the game's order groups and bonus names use, over any source
// of the game's 15-bit random numbers: the classic standard-library random
// shuffle, so that the same numbers give the same order on every machine.
// Element i - 1 (i from 2 up to the length) is swapped with element
// draw % i; for ranges longer than the generator's maximum the number is
// widened 15 bits at a time. A list of fewer than two draws nothing.
//
// Depends on: nothing (the game's sequence is RandomShuffle.h's).
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

// The largest number of the game's random sequence.
inline constexpr int kShuffleDrawMax = 0x7FFF;

// `draw` gives the next number of the sequence (0 or more).
template <class Iterator, class Draw>
void Shuffle(Iterator first, Iterator last, Draw&& draw)
{
    const auto length = static_cast<uint64_t>(std::distance(first, last));
    for (uint64_t i = 2; i <= length; ++i) {
        uint64_t range = kShuffleDrawMax;
        uint64_t value = static_cast<uint64_t>(draw());
        for (; range < i && range != ~uint64_t(0); range = (range << 15) | kShuffleDrawMax)
            value = (value << 15) | static_cast<uint64_t>(draw());
        using std::swap;
        swap(*(first + static_cast<std::ptrdiff_t>(i - 1)), *(first + static_cast<std::ptrdiff_t>(value % i)));
    }
}

// The shuffle the game's order groups and bonus names use: the classic
// standard-library random shuffle over the game's C-style rand, so that a
// seed gives the same order on every machine. Element i - 1 (i from 2 up to
// the length) is swapped with a random element below i; the random number is
// widened 15 bits at a time for ranges longer than the generator's maximum.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>

#include "platform/GameRand.h"

template <class Iterator>
void RandomShuffle(Iterator first, Iterator last)
{
    const auto length = static_cast<uint64_t>(std::distance(first, last));
    for (uint64_t i = 2; i <= length; ++i) {
        uint64_t range = kGameRandMax;
        uint64_t value = static_cast<uint64_t>(GameRand());
        for (; range < i && range != ~uint64_t(0); range = (range << 15) | kGameRandMax)
            value = (value << 15) | static_cast<uint64_t>(GameRand());
        using std::swap;
        swap(*(first + static_cast<std::ptrdiff_t>(i - 1)), *(first + static_cast<std::ptrdiff_t>(value % i)));
    }
}

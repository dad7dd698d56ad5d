// The shuffle the game's order groups and bonus names use (Shuffle) over
// the game's C-style rand, so that a seed gives the same order on every
// machine.
#pragma once

#include "game/common/files/Shuffle.h"
#include "platform/GameRand.h"

static_assert(kShuffleDrawMax == kGameRandMax);

template <class Iterator>
void RandomShuffle(Iterator first, Iterator last)
{
    Shuffle(first, last, [] { return GameRand(); });
}

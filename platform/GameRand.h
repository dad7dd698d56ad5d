// The game's small random numbers: the classic 15-bit C rand() sequence
// (state s = s * 214013 + 2531011, result (s >> 16) & 0x7FFF), the same on
// every machine so that a seed replays a game exactly.
#pragma once

#include <cstdint>

inline constexpr int kGameRandMax = 0x7FFF;

// Next number in 0..kGameRandMax. Unseeded, the sequence starts as after
// GameSrand(1).
int GameRand();
// Seeds the sequence and sets the count of draws back to 0.
void GameSrand(uint32_t seed);
// The numbers drawn since the last GameSrand (or the start): two runs that
// must draw alike can be compared by it frame by frame.
uint64_t GameRandDraws();

// The seed from PPP_SEED when it is set to a decimal whole number (negative
// values wrap as in C), else fallback. A malformed value
// is logged and ignored.
uint32_t SeedFromEnvironment(uint32_t fallback);

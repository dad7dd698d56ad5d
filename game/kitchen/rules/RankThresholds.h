// The three thresholds of a level: what each star costs, in money on a
// restaurant level or in things found or caught on a bonus level. Every rule
// and every display that reads a level's thresholds takes them from here.
//
// Depends on: the level record (plain data).
#pragma once

#include <array>
#include <cstdint>

#include "game/common/files/LevelData.h"

// Threshold i (1 bronze, 2 silver, 3 gold) is element i - 1.
using RankThresholds = std::array<int32_t, 3>;

inline RankThresholds LevelThresholds(const LevelData& level)
{
    return {level.threshold1, level.threshold2, level.threshold3};
}

// The price of the next star at `rank` (0 to 4) that the money display
// shows: the threshold above the rank, -1 from gold on (the display then
// shows none).
inline int32_t NextStarPrice(const RankThresholds& thresholds, int rank)
{
    if (rank >= 3)
        return -1;
    return thresholds[static_cast<size_t>(rank < 0 ? 0 : rank)];
}

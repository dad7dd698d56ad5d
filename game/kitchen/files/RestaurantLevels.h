// The game's one table of levels per restaurant: 5, 6, 7, 8, 8, 9 and 7
// levels in restaurants 1 to 7, numbered 1 to 50 in restaurant order. The
// field, the cooking book and the game flow count levels by it.
#pragma once

#include <array>

inline constexpr int kRestaurantCount = 7;
inline constexpr std::array<int, kRestaurantCount> kRestaurantLevelCounts = {5, 6, 7, 8, 8, 9, 7};
inline constexpr int kLevelCount = 50;

// Levels of restaurant `restaurant` (1 to 7); 0 outside that range.
constexpr int LevelsInRestaurant(int restaurant)
{
    if (restaurant < 1 || restaurant > kRestaurantCount)
        return 0;
    return kRestaurantLevelCounts[static_cast<size_t>(restaurant - 1)];
}

// The global number (1 to 50) of level `level` of restaurant `restaurant`:
// the levels of the restaurants before it, plus `level`. Restaurants outside
// 1 to 7 count as far as the table goes.
constexpr int GlobalLevelNumber(int restaurant, int level)
{
    int number = level;
    for (int r = 1; r < restaurant && r <= kRestaurantCount; ++r)
        number += LevelsInRestaurant(r);
    return number;
}

static_assert(GlobalLevelNumber(kRestaurantCount, LevelsInRestaurant(kRestaurantCount)) == kLevelCount);

// The game's one table of levels per restaurant: 5, 6, 7, 8, 8, 9 and 7
// levels in restaurants 1 to 7, numbered 1 to 50 in restaurant order. The
// field, the cooking book and the game flow count levels by it, and so do
// the content scripts: scripts/restaurant_levels.py reads the numbers
// between the braces of kRestaurantLevelCounts from this file.
#pragma once

#include <array>
#include <cstddef>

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

// The restaurant (1 to 7) of global level number `levelNumber`: 0 for 0 or
// less, 7 above the sixth restaurant's last level (43).
constexpr int RestaurantOfLevel(int levelNumber)
{
    if (levelNumber <= 0)
        return 0;
    int last = 0;
    for (int r = 1; r < kRestaurantCount; ++r) {
        last += LevelsInRestaurant(r);
        if (levelNumber <= last)
            return r;
    }
    return kRestaurantCount;
}

// The number of the cook shown for a level ("main_menu.man_" + number): the
// restaurant's, except in the seventh restaurant, where each level has its
// own (1 to 7, the level's place in that restaurant).
constexpr int CookOfLevel(int levelNumber)
{
    const int restaurant = RestaurantOfLevel(levelNumber);
    if (restaurant < kRestaurantCount)
        return restaurant;
    return levelNumber - GlobalLevelNumber(kRestaurantCount, 0);
}

static_assert(RestaurantOfLevel(5) == 1 && RestaurantOfLevel(6) == 2 && RestaurantOfLevel(43) == 6);
static_assert(CookOfLevel(44) == 1 && CookOfLevel(50) == 7 && CookOfLevel(12) == 3);

static_assert(GlobalLevelNumber(kRestaurantCount, LevelsInRestaurant(kRestaurantCount)) == kLevelCount);

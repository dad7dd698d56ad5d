// The game's process-wide objects and the small tables written into the
// program. MakeGlobalObjects makes the objects in the game's order (the
// cheat listener, the players table, the hint table; the kitchen's
// registries follow when the application loads them), so that the
// framework's release list lets them go in the reverse order. The name
// tables need no construction.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The blinking star, then the bronze, silver and gold rank stars.
inline constexpr std::array<std::string_view, 4> kStarNames = {"star_blink", "star_bronz", "star_sriblo", "star_gold"};

// The cooking book's characters, in page order.
inline constexpr std::array<std::string_view, 7> kCookingBookCharacters = {
    "cookingbook.joe",   "cookingbook.oneel",   "cookingbook.gonzales", "cookingbook.rakorshi",
    "cookingbook.akira", "cookingbook.vincent", "cookingbook.lili",
};

// The cooking book's devices, in page order.
inline constexpr std::array<std::string_view, 5> kCookingBookDevices = {
    "Devices.microwave", "Devices.saucepan", "Devices.griddle", "Devices.mixer", "Devices.electric_stove_8",
};

// Opaque white as packed ARGB.
inline constexpr uint32_t kWhiteArgb = 0xFFFFFFFFu;

// Makes the game's process-wide objects in their order; those made already
// keep their place on the release list.
void MakeGlobalObjects();

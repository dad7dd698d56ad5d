// LevelData: the record of one level file (ordinary or bonus level) as the
// game field holds it: time, rank thresholds, floor quad and block, the
// customer orders in play order and the kitchen objects placed on the field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The kind of a customer order: what its customer pays and how the card
// looks. In a level file the values 1 and 2 open and close a group of
// orders that is shuffled when the level is read; they make no order.
enum class OrderKind : int32_t {
    Ordinary = 0,
    OpenGroup = 1,
    CloseGroup = 2,
    Silver = 3,
    Gold = 4,
    // Pays the recipe's special price; the customer never turns impatient.
    Special = 100,
    // The bonus level's order: no patience bar, no delivery item.
    Bonus = 200,
};

// One customer order of the level, in the order the orders are released.
struct OrderRecord {
    std::string recipe;    // key of the recipe registry
    int32_t patienceB = 0; // seconds of patience before the card is opened
    int32_t patienceA = 0; // seconds of patience once the card is open
    int32_t customer = 0;  // customer figure number
    OrderKind kind = OrderKind::Ordinary;
};

// One kitchen object placed on the field; the name is both the key of the
// object description registry and the object's animation name.
struct ObjectRecord {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    int32_t layer = 0;
    float alpha = 0.0f;
};

struct LevelData {
    static constexpr int kFloorBlockSize = 256;

    // The cell where the cook rests between orders: column 8, row 9, or
    // row 10 when the level has a special order.
    int32_t restColumn = 0;
    int32_t restRow = 0;
    // Set when a special order is read; never cleared by a read.
    bool hasSpecialOrder = false;
    // x, y of the top-left, top-right, bottom-left and bottom-right corner.
    std::array<float, 8> floorQuad{};
    std::vector<OrderRecord> orders;
    std::string name;
    // 16 x 16 cells, byte x * 16 + y: 0 free, 1 blocked.
    std::array<uint8_t, kFloorBlockSize> floorBlock{};
    float time = 0.0f;  // milliseconds of the level clock
    int32_t threshold1 = 0;
    int32_t threshold2 = 0;
    int32_t threshold3 = 0;
    std::vector<ObjectRecord> objects;
};

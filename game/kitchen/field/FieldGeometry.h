// CFieldGeometry: the record of a level's floor: the floor quad (x, y of the
// top-left, top-right, bottom-left and bottom-right corner), the 16 x 16
// floor block (byte x * 16 + y: 0 free, 1 blocked) and the cook's step time
// (the floor and the step time are her walk's, CookWalk).
// Each game field owns one and fills it when a level is loaded; the field
// hands it to the cook it makes. It holds a copy of the floor block, so that
// it never points into a level record that has gone. The floor's
// perspective is FloorMath's (game/kitchen/session).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/RefCount.h"
#include "game/kitchen/session/CookWalk.h"
#include "game/kitchen/session/FloorMath.h"

class CFieldGeometry : public GF::CRefCount {
public:
    static constexpr int kGridSize = CookWalk::kGridSize;
    static constexpr int kFloorBlockSize = CookWalk::kCells;
    // Milliseconds the cook takes for one cell, straight or diagonal.
    static constexpr float kStepTimeMs = CookWalk::kStepTimeMs;

    using Quad = FloorMath::Quad;
    using FloorBlock = CookWalk::Floor;

    Quad quad{};
    std::string name;
    FloorBlock floor{};
    float stepTime = kStepTimeMs;

    // The byte of cell (x, y); 1 (blocked) outside the grid.
    uint8_t Cell(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= kGridSize || y >= kGridSize)
            return 1;
        return floor[static_cast<size_t>(x * kGridSize + y)];
    }
};

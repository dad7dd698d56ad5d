// Where the balloon that names a kitchen object goes: beside the object,
// never over it, whole on the screen, with the tip of its tail on the
// object's outline. The balloon hangs above the object, its tail down; an
// object too near the top of the screen for that gets it below, tail up.
// Its tail sits near one end: the balloon reaches right of the tip, or, near
// the screen's right edge, left of it with the tail mirrored.
#pragma once

#include <functional>

#include "framework/core/Point.h"
#include "framework/core/Rect.h"

namespace NameBalloon {

// The balloon's picture (both forms, above and below): 180 x 70 with the
// tail's tip 66 px across and 33 px up or down from the centre.
constexpr float kWidth = 180.0f;
constexpr float kHeight = 70.0f;
constexpr float kTipX = 66.0f;
constexpr float kTipY = 33.0f;
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;

struct Place {
    GF::TPoint<float> centre;  // where the balloon's animation is placed
    GF::TPoint<float> tip;     // the tip of its tail, on the object
    bool below = false;        // hangs below the object, tail up
    bool tailRight = false;    // the tail at the balloon's right end

    // The screen box the balloon's picture covers.
    GF::TRect<float> Box() const
    {
        return {centre.x - 0.5f * kWidth, centre.y - 0.5f * kHeight, centre.x + 0.5f * kWidth,
                centre.y + 0.5f * kHeight};
    }
    // The balloon's body within the box: less its 2 px rim, and less the
    // 12 px the tail takes at the end toward the object.
    GF::TRect<float> Body() const
    {
        const GF::TRect<float> box = Box();
        return {box.left + 2.0f, below ? box.top + 12.0f : box.top + 2.0f, box.right - 2.0f,
                below ? box.bottom - 2.0f : box.bottom - 12.0f};
    }
    // The balloon's animation in the "interfaces" module.
    const char* AnimationName() const;
};

// `box`: the screen box the object lies in; `solid(x, y)`: the object covers
// the screen pixel (x, y). The tip goes on the object's highest solid pixel
// nearest the middle of the box (its lowest, for a balloon below), so no
// part of the object reaches into the balloon. An object with no solid pixel
// in its box is taken as the box itself.
Place PlaceFor(const GF::TRect<int>& box, const std::function<bool(int, int)>& solid);

}  // namespace NameBalloon

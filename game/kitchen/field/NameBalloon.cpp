#include "game/kitchen/field/NameBalloon.h"

#include <algorithm>
#include <cstdlib>

namespace NameBalloon {

namespace {

// How far the tip lies from the balloon's nearer end: a tip closer to the
// screen's edge than this would push the balloon off it.
constexpr float kTipInset = 0.5f * kWidth - kTipX;

// The solid pixel of row `y` nearest `middle` among the columns a tip may
// take; -1 when the row has none.
int NearestInRow(int y, int left, int right, int middle, const std::function<bool(int, int)>& solid)
{
    int best = -1;
    for (int x = left; x < right; ++x) {
        if (solid(x, y) && (best < 0 || std::abs(x - middle) < std::abs(best - middle)))
            best = x;
    }
    return best;
}

// The object's highest (or, with `fromBottom`, lowest) solid pixel nearest
// the middle of its box, as the point of the pixel's outer edge.
GF::TPoint<float> Outline(const GF::TRect<int>& box, int left, int right, bool fromBottom,
                          const std::function<bool(int, int)>& solid)
{
    const int middle = (box.left + box.right) / 2;
    for (int i = 0; i < box.Height(); ++i) {
        const int y = fromBottom ? box.bottom - 1 - i : box.top + i;
        const int x = NearestInRow(y, left, right, middle, solid);
        if (x >= 0)
            return {static_cast<float>(x) + 0.5f, static_cast<float>(fromBottom ? y + 1 : y)};
    }
    const float x = std::clamp(static_cast<float>(middle), static_cast<float>(left), static_cast<float>(right));
    return {x, static_cast<float>(fromBottom ? box.bottom : box.top)};
}

}  // namespace

const char* Place::AnimationName() const
{
    if (below)
        return tailRight ? "interfaces.balon_2_r" : "interfaces.balon_2";
    return tailRight ? "interfaces.balon_r" : "interfaces.balon";
}

Place PlaceFor(const GF::TRect<int>& box, const std::function<bool(int, int)>& solid)
{
    const int left = std::max(box.left, static_cast<int>(kTipInset));
    const int right = std::max(left, std::min(box.right, static_cast<int>(kScreenWidth - kTipInset)));
    // From the tip to the balloon's far side, up or down.
    const float reach = kTipY + 0.5f * kHeight;

    Place place;
    place.tip = Outline(box, left, right, false, solid);
    if (place.tip.y < reach) {
        const GF::TPoint<float> under = Outline(box, left, right, true, solid);
        // Below, unless the object reaches so low that above is the better
        // of two that do not fit.
        if (under.y + reach <= kScreenHeight || kScreenHeight - under.y > place.tip.y) {
            place.tip = under;
            place.below = true;
        }
    }
    place.tailRight = place.tip.x + kTipX + 0.5f * kWidth > kScreenWidth;
    place.centre.x = place.tailRight ? place.tip.x - kTipX : place.tip.x + kTipX;
    place.centre.y = place.below ? place.tip.y + kTipY : place.tip.y - kTipY;
    // A balloon that fits nowhere whole still stays on the screen.
    place.centre.y = std::clamp(place.centre.y, 0.5f * kHeight, kScreenHeight - 0.5f * kHeight);
    return place;
}

}  // namespace NameBalloon

// Where the balloon that names a kitchen object goes: beside the object,
// never over it, whole on the screen, with the tip of its tail on the
// object's outline, and as wide as the name it holds. It hangs above the
// object, tail down, or below it, tail up, its tail near one end, the
// balloon reaching right of the tip or left of it with the tail mirrored;
// or it stands beside the object, its tail pointing sideways at it.
// Of the places that keep all that, it takes the first that covers nothing
// else the player looks at: no other object, no order card, neither the
// head-up bar along the top nor the buttons along the bottom. Where the
// kitchen leaves no such room (the wall shelves stand their objects close),
// a compact balloon, lower and tighter round the same name, looks again.
// Where even that finds none next to the object, the compact balloon stands
// in the nearest free wall or floor space and a stem, drawn on from the tip
// of its tail, leads to the object across the gap, clear of everything else.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/Point.h"
#include "framework/core/Rect.h"

namespace NameBalloon {

// The balloon's picture above or below its object: 44 px high, a body of
// one line of text 30 px high and the tail, whose tip lies 24 px in from the
// end it sits at and 20 px up or down from the centre. The content holds
// every form in widths from kMinWidth to kMaxWidth, every kWidthStep.
constexpr int kMinWidth = 96;
constexpr int kMaxWidth = 256;
constexpr int kWidthStep = 8;
constexpr float kHeight = 44.0f;
constexpr float kTipInset = 24.0f;
constexpr float kTipY = 20.0f;
// A balloon beside its object: 34 px high, the tip 2 px from its end at
// mid-height, the body 14 px from the tail's end.
constexpr float kSideHeight = 34.0f;
constexpr float kSideTipInset = 2.0f;
constexpr float kSideTailLength = 14.0f;
// Room left and right of the name inside the balloon's rim.
constexpr float kTextMargin = 12.0f;
// The compact balloon: the same name in the same font with 6 px of room at
// each end, from kCompactMinWidth wide. Above or below its object it is 30 px
// high, the tip 12 px in from its end and 13 px up or down from the centre;
// beside it, 22 px high with a 10 px tail.
constexpr int kCompactMinWidth = 48;
constexpr float kCompactTextMargin = 6.0f;
constexpr float kCompactHeight = 30.0f;
constexpr float kCompactTipInset = 12.0f;
constexpr float kCompactTipY = 13.0f;
constexpr float kCompactSideHeight = 22.0f;
constexpr float kCompactSideTailLength = 10.0f;
// The stem from a compact balloon's tail to an object farther away: 6 px
// thick, at most kMaxStemLength long, leaving the tail within 60 degrees of
// the tail's own direction; its last kStemOverlap px may reach over the
// object's outline.
constexpr float kStemThickness = 6.0f;
constexpr float kMaxStemLength = 120.0f;
constexpr float kStemOverlap = 4.0f;
// The stem's picture, stretched to the stem's length.
constexpr float kStemPictureLength = 16.0f;
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;

// What the kitchen's screen shows over the field: the head-up bar along the
// top, the buttons along the bottom, the column of order cards at the right
// (as tall as its most cards: an open card and two closed ones).
constexpr float kHudBottom = 50.0f;
constexpr float kButtonsTop = 545.0f;
constexpr float kCardsLeft = 640.0f;
constexpr float kCardsTop = 50.0f;
constexpr float kCardsBottom = 50.0f + 260.0f + 2.0f * 70.0f;

// The balloon's width for a name `textWidth` px wide: the narrowest of the
// content's widths that holds it with its margins (the widest for a longer
// one).
int WidthFor(float textWidth);
// The same for the compact balloon.
int CompactWidthFor(float textWidth);

// Something the balloon must not cover: the box it lies in and, when given,
// which of the box's pixels it covers (empty: the whole box).
struct Obstacle {
    GF::TRect<float> box;
    std::function<bool(int, int)> solid;
};

// The screen's fixed areas as obstacles: the head-up bar, the buttons and
// the order cards' column.
std::vector<Obstacle> ScreenAreas();

struct Place {
    GF::TPoint<float> centre;  // where the balloon's animation is placed
    GF::TPoint<float> tip;     // the tip of its tail, on the object (or the stem's start)
    bool below = false;        // hangs below the object, tail up
    bool tailRight = false;    // the tail at the balloon's right end
    int width = kMinWidth;
    bool side = false;          // beside the object, the tail sideways
    bool compact = false;       // the compact form
    bool stem = false;          // away from the object, a stem from the tip
    GF::TPoint<float> stemEnd;  // the stem's end, on the object's outline

    // From the centre to the tip, across and down.
    float TipX() const
    {
        return 0.5f * static_cast<float>(width) - (side ? kSideTipInset : compact ? kCompactTipInset : kTipInset);
    }
    float TipY() const
    {
        const float down = compact ? kCompactTipY : kTipY;
        return side ? 0.0f : (below ? -down : down);
    }
    float Height() const
    {
        return side ? (compact ? kCompactSideHeight : kSideHeight) : (compact ? kCompactHeight : kHeight);
    }
    // The screen box the balloon's picture covers.
    GF::TRect<float> Box() const
    {
        const float half = 0.5f * static_cast<float>(width);
        return {centre.x - half, centre.y - 0.5f * Height(), centre.x + half, centre.y + 0.5f * Height()};
    }
    // The balloon's body within the box, out to the outer edge of its
    // outline: the picture's 2 px rim is drawn on a line 2 px in from the
    // picture's edge, so the body reaches to 1 px from the edge, less what
    // the tail alone takes at the end toward the object (11 px up or down,
    // 13 px across; 8 and 9 px for the compact form). A neighbour under the
    // rim would be grazed by the drawn outline.
    GF::TRect<float> Body() const
    {
        constexpr float kRim = 1.0f;
        const GF::TRect<float> box = Box();
        if (side) {
            const float tail = (compact ? kCompactSideTailLength : kSideTailLength) - kRim;
            return {tailRight ? box.left + kRim : box.left + tail, box.top + kRim,
                    tailRight ? box.right - tail : box.right - kRim, box.bottom - kRim};
        }
        const float tail = compact ? 8.0f : 11.0f;
        return {box.left + kRim, below ? box.top + tail : box.top + kRim, box.right - kRim,
                below ? box.bottom - kRim : box.bottom - tail};
    }
    // The balloon's animation in the "interfaces" module.
    std::string AnimationName() const;
};

// `box`: the screen box the object lies in; `solid(x, y)`: the object covers
// the screen pixel (x, y); `textWidth`: the name's width in the balloons'
// font (the balloon is WidthFor or CompactWidthFor of it); `obstacles`:
// what else it should not cover. The tip goes on the object's outline, on
// its highest solid pixel of a column (its lowest, for a balloon below; the
// outermost of a row for one beside it), the column or row nearest the
// middle of the box first, so no part of the object reaches into the
// balloon. An object with no solid pixel in its box is
// taken as the box itself. The full balloon first, the compact one where
// the full one finds no clear place; then the compact one with a stem, the
// shortest stem whose balloon and stem cover nothing; when every place
// covers something, the one that covers least.
Place PlaceFor(const GF::TRect<int>& box, const std::function<bool(int, int)>& solid, float textWidth,
               const std::vector<Obstacle>& obstacles);

// How many pixels of the obstacle the balloon's body covers; whether it
// covers any.
int Covered(const Place& place, const Obstacle& obstacle);
bool CoversAny(const Place& place, const Obstacle& obstacle);

}  // namespace NameBalloon

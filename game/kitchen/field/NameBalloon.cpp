#include "game/kitchen/field/NameBalloon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace NameBalloon {

namespace {

// Columns a tip may take, apart: the first is the one nearest the middle,
// the others every kColumnStep px out from it on both sides.
constexpr int kColumnStep = 6;

// The object's highest (or, with `fromBottom`, lowest) solid pixel in
// column x, as the point of the pixel's outer edge; y -1 when the column
// has none.
GF::TPoint<float> OutlineInColumn(const GF::TRect<int>& box, int x, bool fromBottom,
                                  const std::function<bool(int, int)>& solid)
{
    for (int i = 0; i < box.Height(); ++i) {
        const int y = fromBottom ? box.bottom - 1 - i : box.top + i;
        if (solid(x, y))
            return {static_cast<float>(x) + 0.5f, static_cast<float>(fromBottom ? y + 1 : y)};
    }
    return {static_cast<float>(x) + 0.5f, -1.0f};
}

// The object's rightmost (or, with `fromLeft`, leftmost) solid pixel in row
// y, as the point of the pixel's outer edge at its mid-height; x -1 when the
// row has none.
GF::TPoint<float> OutlineInRow(const GF::TRect<int>& box, int y, bool fromLeft,
                               const std::function<bool(int, int)>& solid)
{
    for (int i = 0; i < box.Width(); ++i) {
        const int x = fromLeft ? box.left + i : box.right - 1 - i;
        if (solid(x, y))
            return {static_cast<float>(fromLeft ? x : x + 1), static_cast<float>(y) + 0.5f};
    }
    return {-1.0f, static_cast<float>(y) + 0.5f};
}

// Of the lines (columns or rows) from `first` to `last` that hold a solid
// pixel, the one nearest `middle`, then one every `step` px of distance on
// each side; the middle itself when none holds one.
std::vector<int> Lines(int first, int last, int middle, int step, const std::function<bool(int)>& holdsSolid)
{
    middle = std::clamp(middle, first, std::max(first, last - 1));
    std::vector<int> solidLines;
    for (int i = first; i < last; ++i)
        if (holdsSolid(i))
            solidLines.push_back(i);
    if (solidLines.empty())
        return {middle};
    std::stable_sort(solidLines.begin(), solidLines.end(),
                     [middle](int a, int b) { return std::abs(a - middle) < std::abs(b - middle); });
    std::vector<int> picked{solidLines.front()};
    int lastLow = solidLines.front(), lastHigh = solidLines.front();
    for (const int i : solidLines) {
        if (i <= lastLow - step) {
            picked.push_back(i);
            lastLow = i;
        } else if (i >= lastHigh + step) {
            picked.push_back(i);
            lastHigh = i;
        }
    }
    return picked;
}

bool Overlaps(const GF::TRect<float>& a, const GF::TRect<float>& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Pixels of `solid` (every pixel when empty) inside `area`; with `any`, stops
// at the first.
int CountIn(const GF::TRect<float>& area, const std::function<bool(int, int)>& solid, bool any)
{
    const int left = static_cast<int>(std::floor(area.left)), right = static_cast<int>(std::ceil(area.right));
    const int top = static_cast<int>(std::floor(area.top)), bottom = static_cast<int>(std::ceil(area.bottom));
    if (right <= left || bottom <= top)
        return 0;
    if (!solid)
        return any ? 1 : (right - left) * (bottom - top);
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (solid(x, y)) {
                if (any)
                    return 1;
                ++count;
            }
        }
    }
    return count;
}

GF::TRect<float> Intersection(const GF::TRect<float>& a, const GF::TRect<float>& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

int CoveredBy(const Place& place, const Obstacle& obstacle, bool any)
{
    const GF::TRect<float> body = place.Body();
    if (!Overlaps(body, obstacle.box))
        return 0;
    return CountIn(Intersection(body, obstacle.box), obstacle.solid, any);
}

Place Make(const GF::TPoint<float>& tip, bool below, bool tailRight, int width, bool side, bool compact)
{
    Place place;
    place.compact = compact;
    place.width = width;
    place.tip = tip;
    place.below = below;
    place.tailRight = tailRight;
    place.side = side;
    place.centre.x = tailRight ? tip.x - place.TipX() : tip.x + place.TipX();
    place.centre.y = tip.y - place.TipY();
    return place;
}

bool OnScreen(const Place& place)
{
    const GF::TRect<float> b = place.Box();
    return b.left >= 0.0f && b.top >= 0.0f && b.right <= kScreenWidth && b.bottom <= kScreenHeight;
}

}  // namespace

namespace {

int WidthFrom(int narrowest, float margin, float textWidth)
{
    const float needed = std::isfinite(textWidth) ? textWidth + 2.0f * margin : static_cast<float>(kMaxWidth);
    for (int width = narrowest; width < kMaxWidth; width += kWidthStep)
        if (static_cast<float>(width) >= needed)
            return width;
    return kMaxWidth;
}

}  // namespace

int WidthFor(float textWidth)
{
    return WidthFrom(kMinWidth, kTextMargin, textWidth);
}

int CompactWidthFor(float textWidth)
{
    return WidthFrom(kCompactMinWidth, kCompactTextMargin, textWidth);
}

std::vector<Obstacle> ScreenAreas()
{
    return {
        {{0.0f, 0.0f, kScreenWidth, kHudBottom}, {}},
        {{0.0f, kButtonsTop, kScreenWidth, kScreenHeight}, {}},
        {{kCardsLeft, kCardsTop, kScreenWidth, kCardsBottom}, {}},
    };
}

std::string Place::AnimationName() const
{
    // The balloon's form, then its tail's side and its width: "interfaces.balon_3_r_128".
    // The compact forms are "balon_4" (above), "balon_5" (below) and
    // "balon_6" (beside).
    std::string name = std::string("interfaces.balon") +
                       (compact ? (side ? "_6" : below ? "_5" : "_4") : (side ? "_3" : below ? "_2" : ""));
    if (tailRight)
        name += "_r";
    return name + "_" + std::to_string(width);
}

int Covered(const Place& place, const Obstacle& obstacle)
{
    return CoveredBy(place, obstacle, false);
}

bool CoversAny(const Place& place, const Obstacle& obstacle)
{
    return CoveredBy(place, obstacle, true) > 0;
}

Place PlaceFor(const GF::TRect<int>& box, const std::function<bool(int, int)>& solid, float textWidth,
               const std::vector<Obstacle>& obstacles)
{
    const Obstacle self{GF::TRect<float>{static_cast<float>(box.left), static_cast<float>(box.top),
                                         static_cast<float>(box.right), static_cast<float>(box.bottom)},
                        solid};

    // Every place of one form in the order of preference: the column
    // nearest the middle first, above before below, the tail at the left
    // before the right; then beside the object, the row nearest the middle
    // first, at its right before its left; then the farther columns and
    // rows, every `step` px.
    const auto placesEvery = [&](int step, bool compact) {
        const int width = compact ? CompactWidthFor(textWidth) : WidthFor(textWidth);
        // Tips closer to the screen's edge than this would push the balloon
        // off it whichever end the tail is at.
        const int inset = static_cast<int>(compact ? kCompactTipInset : kTipInset);
        const int left = std::max(box.left, inset);
        const int right = std::max(left + 1, std::min(box.right, static_cast<int>(kScreenWidth) - inset));
        const float sideHeight = compact ? kCompactSideHeight : kSideHeight;
        const int top = std::max(box.top, static_cast<int>(0.5f * sideHeight));
        const int bottom =
            std::max(top + 1, std::min(box.bottom, static_cast<int>(kScreenHeight - 0.5f * sideHeight)));
        const std::vector<int> columns = Lines(left, right, (box.left + box.right) / 2, step, [&](int x) {
            for (int y = box.top; y < box.bottom; ++y)
                if (solid(x, y))
                    return true;
            return false;
        });
        const std::vector<int> rows = Lines(top, bottom, (box.top + box.bottom) / 2, step, [&](int y) {
            for (int x = box.left; x < box.right; ++x)
                if (solid(x, y))
                    return true;
            return false;
        });
        std::vector<Place> places;
        for (size_t i = 0; i < std::max(columns.size(), rows.size()); ++i) {
            if (i < columns.size()) {
                for (const bool below : {false, true}) {
                    GF::TPoint<float> tip = OutlineInColumn(box, columns[i], below, solid);
                    if (tip.y < 0.0f)
                        tip.y = static_cast<float>(below ? box.bottom : box.top);
                    for (const bool tailRight : {false, true})
                        places.push_back(Make(tip, below, tailRight, width, false, compact));
                }
            }
            if (i < rows.size()) {
                for (const bool tailRight : {false, true}) {
                    GF::TPoint<float> tip = OutlineInRow(box, rows[i], tailRight, solid);
                    if (tip.x < 0.0f)
                        tip.x = static_cast<float>(tailRight ? box.left : box.right);
                    places.push_back(Make(tip, false, tailRight, width, true, compact));
                }
            }
        }
        return places;
    };
    const auto clear = [&](const Place& place) {
        return std::none_of(obstacles.begin(), obstacles.end(),
                            [&place](const Obstacle& o) { return CoveredBy(place, o, true) > 0; });
    };
    // The first that is whole on the screen, clear of its object and of
    // everything else: the full balloon looked for every kColumnStep px,
    // then, in a crowded kitchen, at every pixel; then the compact one the
    // same way.
    const std::vector<Place> places = placesEvery(kColumnStep, false);
    const std::vector<Place> compactPlaces = placesEvery(kColumnStep, true);
    std::vector<const Place*> fitting;
    for (const std::vector<Place>* form : {&places, &compactPlaces}) {
        for (const Place& place : *form) {
            if (!OnScreen(place) || CoveredBy(place, self, true) > 0)
                continue;
            fitting.push_back(&place);
            if (form == &places && clear(place))
                return place;
        }
    }
    for (const bool compact : {false, true}) {
        if (compact) {
            for (const Place* place : fitting)
                if (place->compact && clear(*place))
                    return *place;
        }
        for (const Place& place : placesEvery(1, compact))
            if (OnScreen(place) && CoveredBy(place, self, true) == 0 && clear(place))
                return place;
    }
    // Else the one of the first places of either form that hides the least
    // of any one thing: the smallest share of an object's pixels, the
    // screen's areas not at all if it can.
    std::vector<int> sizes;
    for (const Obstacle& o : obstacles)
        sizes.push_back(o.solid ? CountIn(o.box, o.solid, false) : 0);
    const Place* best = nullptr;
    float least = std::numeric_limits<float>::max();
    for (const Place* place : fitting) {
        float worst = 0.0f;
        for (size_t k = 0; k < obstacles.size(); ++k) {
            const int covered = CoveredBy(*place, obstacles[k], false);
            if (covered > 0)
                worst = std::max(worst, sizes[k] > 0 ? static_cast<float>(covered) / static_cast<float>(sizes[k])
                                                     : 1.0f + static_cast<float>(covered));
        }
        if (worst < least) {
            least = worst;
            best = place;
        }
    }
    if (best != nullptr)
        return *best;
    // Nowhere whole and clear of its object: above (below near the top),
    // kept on the screen (places 0 to 3 are those of the first column).
    Place place = places.front();
    if (place.Box().top < 0.0f && places.size() > 2)
        place = places[2];
    if (place.Box().right > kScreenWidth && places.size() > 1)
        place = places[place.below ? 3 : 1];
    place.centre.y = std::clamp(place.centre.y, 0.5f * kHeight, kScreenHeight - 0.5f * kHeight);
    return place;
}

}  // namespace NameBalloon

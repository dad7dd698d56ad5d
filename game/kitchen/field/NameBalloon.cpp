#include "game/kitchen/field/NameBalloon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

namespace NameBalloon {

namespace {

// Columns a tip may take, apart: the first is the one nearest the middle,
// the others every kColumnStep px out from it on both sides.
constexpr int kColumnStep = 6;
// The stem's ends on the outline are tried every kEndStep columns and rows.
constexpr int kEndStep = 2;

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

// What covers each pixel of a window of the screen: the obstacles, and the
// named object apart, with running sums of each so that any box is asked at
// once. Outside the window (or the screen) everything counts as covered.
class Occupancy {
public:
    Occupancy(const GF::TRect<int>& window, const std::vector<Obstacle>& obstacles, const Obstacle& self)
        : m_left(std::max(0, window.left)), m_top(std::max(0, window.top)),
          m_width(std::max(0, std::min(static_cast<int>(kScreenWidth), window.right) - m_left)),
          m_height(std::max(0, std::min(static_cast<int>(kScreenHeight), window.bottom) - m_top)),
          m_others(Sums(obstacles)), m_self(Sums({self})), m_all(m_others)
    {
        for (size_t i = 0; i < m_all.size(); ++i)
            m_all[i] += m_self[i];
    }

    // Whether anything covers a pixel of `area`.
    bool AnyIn(const GF::TRect<float>& area) const
    {
        const int left = static_cast<int>(std::floor(area.left)), right = static_cast<int>(std::ceil(area.right));
        const int top = static_cast<int>(std::floor(area.top)), bottom = static_cast<int>(std::ceil(area.bottom));
        return Count(m_all, left, top, right, bottom) > 0;
    }
    // Something other than the named object at (x, y), or within `near`
    // px across and down of it; anything at all there.
    bool Other(int x, int y, int near = 0) const
    {
        return Count(m_others, x - near, y - near, x + near + 1, y + near + 1) > 0;
    }
    bool Any(int x, int y, int near) const { return Count(m_all, x - near, y - near, x + near + 1, y + near + 1) > 0; }
    // The named object at (x, y).
    bool Self(int x, int y) const
    {
        return x >= m_left && y >= m_top && x < m_left + m_width && y < m_top + m_height &&
               Count(m_self, x, y, x + 1, y + 1) > 0;
    }

private:
    // The pixels in the box from (left, top) to (right, bottom), each one
    // outside the window counted as covered.
    int Count(const std::vector<int>& sums, int left, int top, int right, int bottom) const
    {
        if (right <= left || bottom <= top)
            return 0;
        if (left < m_left || top < m_top || right > m_left + m_width || bottom > m_top + m_height)
            return 1;
        const auto at = [&](int x, int y) {
            return sums[static_cast<size_t>(y - m_top) * static_cast<size_t>(m_width + 1) +
                        static_cast<size_t>(x - m_left)];
        };
        return at(right, bottom) - at(left, bottom) - at(right, top) + at(left, top);
    }
    // Running sums of the pixels the obstacles cover in the window.
    std::vector<int> Sums(const std::vector<Obstacle>& obstacles) const
    {
        std::vector<uint8_t> grid(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
        for (const Obstacle& o : obstacles) {
            const int left = std::max(m_left, static_cast<int>(std::floor(o.box.left)));
            const int right = std::min(m_left + m_width, static_cast<int>(std::ceil(o.box.right)));
            const int top = std::max(m_top, static_cast<int>(std::floor(o.box.top)));
            const int bottom = std::min(m_top + m_height, static_cast<int>(std::ceil(o.box.bottom)));
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    if (!o.solid || o.solid(x, y))
                        grid[static_cast<size_t>(y - m_top) * static_cast<size_t>(m_width) +
                             static_cast<size_t>(x - m_left)] = 1;
        }
        const size_t stride = static_cast<size_t>(m_width) + 1;
        std::vector<int> sums(stride * (static_cast<size_t>(m_height) + 1), 0);
        for (size_t y = 0; y < static_cast<size_t>(m_height); ++y) {
            int row = 0;
            for (size_t x = 0; x < static_cast<size_t>(m_width); ++x) {
                row += grid[y * static_cast<size_t>(m_width) + x];
                sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + row;
            }
        }
        return sums;
    }

    int m_left, m_top, m_width, m_height;
    std::vector<int> m_others, m_self, m_all;
};

// Whether the stem from `from` to `to`, kStemThickness thick, crosses
// nothing but the named object's outline in its last kStemOverlap px.
bool StemClear(const Occupancy& occupancy, const GF::TPoint<float>& from, const GF::TPoint<float>& to)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f)
        return true;
    const float ux = dx / length, uy = dy / length;
    // First along the middle line, a box 2 px each way round each point
    // (which the stem covers whatever its direction): this turns most stems
    // down at a few look-ups each.
    constexpr int kNear = 2;
    for (float s = 0.0f; s <= length; s += 1.0f) {
        const int x = static_cast<int>(std::floor(from.x + s * ux)), y = static_cast<int>(std::floor(from.y + s * uy));
        if (length - s > kStemOverlap + kNear + 1.0f ? occupancy.Any(x, y, kNear) : occupancy.Other(x, y, kNear))
            return false;
    }
    // Then across its whole thickness, half a pixel wider on each side than
    // drawn, so that no pixel it touches between the samples goes unasked.
    const float half = 0.5f * kStemThickness + 0.5f;
    for (float s = 0.0f; s <= length; s += 0.5f) {
        for (float across = -half; across <= half; across += 0.5f) {
            const int x = static_cast<int>(std::floor(from.x + s * ux - across * uy));
            const int y = static_cast<int>(std::floor(from.y + s * uy + across * ux));
            if (occupancy.Other(x, y) || (length - s > kStemOverlap && occupancy.Self(x, y)))
                return false;
        }
    }
    return true;
}

// The compact balloon away from its object with a stem to it: of the places
// whose whole picture covers nothing, the one with the shortest clear stem
// to a point of the object's outline. The tips are tried ring by ring
// outward from the object's box, so the search stops once a ring lies
// farther than the shortest stem found.
std::optional<Place> StemPlace(const GF::TRect<int>& box, const std::function<bool(int, int)>& solid, int width,
                               const Obstacle& self, const std::vector<Obstacle>& obstacles)
{
    std::vector<GF::TPoint<float>> outline;
    for (int x = box.left; x < box.right; x += kEndStep) {
        for (const bool fromBottom : {false, true}) {
            const GF::TPoint<float> p = OutlineInColumn(box, x, fromBottom, solid);
            if (p.y >= 0.0f)
                outline.push_back(p);
        }
    }
    for (int y = box.top; y < box.bottom; y += kEndStep) {
        for (const bool fromLeft : {false, true}) {
            const GF::TPoint<float> p = OutlineInRow(box, y, fromLeft, solid);
            if (p.x >= 0.0f)
                outline.push_back(p);
        }
    }
    if (outline.empty())
        return std::nullopt;
    // The window the tips, the balloons and the stems can reach.
    const int reachX = static_cast<int>(kMaxStemLength) + width + 16;
    const int reachY = static_cast<int>(kMaxStemLength + kCompactHeight) + 16;
    const Occupancy occupancy({box.left - reachX, box.top - reachY, box.right + reachX, box.bottom + reachY},
                              obstacles, self);
    // The forms and the way each one's tail points: beside (pointing left,
    // right), above (down) and below (up), the tail at either end.
    struct Form {
        bool side, below, tailRight;
        float ux, uy;
    };
    constexpr Form kForms[] = {{true, false, false, -1.0f, 0.0f}, {true, false, true, 1.0f, 0.0f},
                               {false, false, false, 0.0f, 1.0f}, {false, false, true, 0.0f, 1.0f},
                               {false, true, false, 0.0f, -1.0f}, {false, true, true, 0.0f, -1.0f}};
    std::optional<Place> best;
    float shortest = kMaxStemLength;
    std::vector<std::pair<float, GF::TPoint<float>>> ends;
    const auto tryTip = [&](int x, int y) {
        const GF::TPoint<float> tip{static_cast<float>(x), static_cast<float>(y)};
        for (const Form& form : kForms) {
            const Place place = Make(tip, form.below, form.tailRight, width, form.side, true);
            if (occupancy.AnyIn(place.Box()))
                continue;
            // The ends onward from the tail, within 60 degrees of its
            // direction, nearest first.
            ends.clear();
            for (const GF::TPoint<float>& end : outline) {
                const float dx = end.x - tip.x, dy = end.y - tip.y;
                const float length = std::sqrt(dx * dx + dy * dy);
                if (length < shortest && dx * form.ux + dy * form.uy >= 0.5f * length)
                    ends.emplace_back(length, end);
            }
            std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [length, end] : ends) {
                if (!StemClear(occupancy, tip, end))
                    continue;
                shortest = length;
                best = place;
                best->stem = true;
                best->stemEnd = end;
                break;
            }
        }
    };
    for (int ring = 1; static_cast<float>(ring) < shortest; ++ring) {
        const int left = box.left - ring, right = box.right - 1 + ring;
        const int top = box.top - ring, bottom = box.bottom - 1 + ring;
        for (int x = left; x <= right; ++x) {
            tryTip(x, top);
            tryTip(x, bottom);
        }
        for (int y = top + 1; y < bottom; ++y) {
            tryTip(left, y);
            tryTip(right, y);
        }
    }
    return best;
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
    // Else the compact balloon in the nearest free space, a stem leading to
    // the object.
    if (const std::optional<Place> stemmed = StemPlace(box, solid, CompactWidthFor(textWidth), self, obstacles))
        return *stemmed;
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

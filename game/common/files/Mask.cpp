/*
 * Builds a bit-packed hit mask from a byte-a-pixel source (a vector or a stream) and answers point
 * tests in object or screen coordinates. Both ways of making a mask end in FindHoles, which gives
 * each row its span of the convex outline of the solid pixels; InOutline and Hit depend on those
 * spans. A mask left empty has no bits and no spans, so every test misses. Screen tests take a
 * Placement made by PlaceAt. ToLocal first rejects pixels outside its rectangle, then undoes
 * translation, rotation and scale before the pixel tests run.
 */
#include "game/common/files/Mask.h"

#include <algorithm>
#include <cmath>

#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"

// The origin is stored even when the size check below fails, giving an empty mask at that origin.
CMask::CMask(int32_t width, int32_t height, int32_t originX, int32_t originY, const std::vector<uint8_t>& bytes)
    : m_originX(originX), m_originY(originY)
{
    // With both sides capped at 2048, the byte count is at most 4,194,304, so the product cannot
    // overflow.
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
        bytes.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    m_width = width;
    m_height = height;
    // Rows are padded to whole bytes: width 10 takes 2 bytes a row. All bits start clear, so
    // PackRow only has to set the solid ones.
    m_bits.assign(RowBytes() * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y)
        PackRow(y, bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(width));
    FindHoles();
}

void CMask::PackRow(int32_t y, const uint8_t* bytes)
{
    uint8_t* row = m_bits.data() + static_cast<size_t>(y) * RowBytes();
    for (int32_t x = 0; x < m_width; ++x)
        if (bytes[x] == 0)
            row[x / 8] = static_cast<uint8_t>(row[x / 8] | (1u << (x % 8)));
}

bool CMask::Read(GF::CInputStream& in)
{
    // Everything is reset first, so any early return leaves an empty mask at origin 0, 0.
    m_bits.clear();
    m_spanLeft.clear();
    m_spanRight.clear();
    m_holeCount = 0;
    m_width = m_height = m_originX = m_originY = 0;
    int32_t width = 0, height = 0, originX = 0, originY = 0;
    if (!GF::ReadInt32LE(in, width) || !GF::ReadInt32LE(in, height) || !GF::ReadInt32LE(in, originX) ||
        !GF::ReadInt32LE(in, originY))
        return false;
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        GF::EngineLog("Object mask: size %d x %d is out of range", width, height);
        return false;
    }
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    const size_t remaining = in.Remaining();
    // The byte count is checked before any allocation. A stream of unknown length skips the check
    // and relies on ReadExact failing at the end.
    if (remaining != GF::CInputStream::kUnknown && size > remaining) {
        GF::EngineLog("Object mask: %d x %d bytes but only %zu left", width, height, remaining);
        return false;
    }
    // Read a row at a time, so that no byte-a-pixel copy of the whole mask
    // is ever held.
    std::vector<uint8_t> row(static_cast<size_t>(width));
    // The sizes are set before the assign because RowBytes reads m_width.
    m_width = width;
    m_height = height;
    m_bits.assign(RowBytes() * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y) {
        // A zero width reads nothing and leaves rows with no pixels.
        if (width > 0 && !GF::ReadExact(in, row.data(), row.size())) {
            // A short read empties the mask again. The origin is still 0, because it is set only
            // after every row is read.
            m_bits.clear();
            m_width = m_height = 0;
            return false;
        }
        PackRow(y, row.data());
    }
    m_originX = originX;
    m_originY = originY;
    FindHoles();
    return true;
}

namespace {

struct HullPoint {
    double x;
    double y;
};

double Cross(const HullPoint& o, const HullPoint& a, const HullPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of the points, in order round it (monotone chain).
std::vector<HullPoint> ConvexHull(std::vector<HullPoint> points)
{
    // Sorted by x, then by y, as the two chains below need.
    std::sort(points.begin(), points.end(),
              [](const HullPoint& a, const HullPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Zero to two points are their own hull and are returned sorted.
    if (points.size() < 3)
        return points;
    // Room for both chains, whose points together never exceed twice the input.
    std::vector<HullPoint> hull(2 * points.size());
    size_t k = 0;
    for (const HullPoint& p : points) {
        // A point is popped when the turn to p is not strictly one way (Cross <= 0), so points in
        // a straight line are dropped and only corners remain.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0)
            --k;
        hull[k++] = p;
    }
    // The second chain runs from the next-to-last point back to the first. `lower` stops it from
    // popping into the first chain.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0)
            --k;
        hull[k++] = points[i];
    }
    // The last point repeats the first one and is removed.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

void CMask::FindHoles()
{
    m_spanLeft.clear();
    m_spanRight.clear();
    m_holeCount = 0;
    // A zero-sized mask keeps empty spans, so InOutline is false everywhere.
    if (m_width == 0 || m_height == 0)
        return;
    // The outline is the convex hull of the solid pixels' middles: each
    // row's first and last solid pixel are its corners.
    std::vector<HullPoint> corners;
    for (int32_t y = 0; y < m_height; ++y) {
        int32_t first = -1, last = -1;
        for (int32_t x = 0; x < m_width; ++x)
            if (Solid(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first < 0)
            continue;
        // Pixel x spans x..x+1, so its middle is at x + 0.5.
        corners.push_back({first + 0.5, y + 0.5});
        if (last != first)
            corners.push_back({last + 0.5, y + 0.5});
    }
    // With no solid pixel there is no outline, and the span vectors stay empty.
    if (corners.empty())
        return;
    const std::vector<HullPoint> hull = ConvexHull(corners);
    m_spanLeft.assign(static_cast<size_t>(m_height), 0);
    // Rows the hull does not cross keep left 0 > right -1, which means no span.
    m_spanRight.assign(static_cast<size_t>(m_height), -1);
    // A little room for the rounding of the crossings: the solid pixels'
    // middles lie on or inside the hull.
    constexpr double kSlack = 1.0e-6;
    for (int32_t y = 0; y < m_height; ++y) {
        const double row = y + 0.5;
        double low = 0.0, high = -1.0;
        bool crossed = false;
        const auto take = [&](double x) {
            low = crossed ? std::min(low, x) : x;
            high = crossed ? std::max(high, x) : x;
            crossed = true;
        };
        for (size_t i = 0; i < hull.size(); ++i) {
            const HullPoint& a = hull[i];
            const HullPoint& b = hull[(i + 1) % hull.size()];
            // Edges whose height range misses this row's middle are skipped.
            if (row < std::min(a.y, b.y) - kSlack || row > std::max(a.y, b.y) + kSlack)
                continue;
            // A flat edge has no single crossing, so both of its ends are taken.
            if (std::fabs(b.y - a.y) < kSlack) {
                take(a.x);
                take(b.x);
            } else {
                take(a.x + (row - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        if (!crossed)
            continue;
        // Crossings are turned back from middles to pixels: low 3.5 gives ceil(3.0 - 1e-6) = 3,
        // and high 7.5 gives floor(7.0 + 1e-6) = 7, so pixels 3..7. The result is clamped to the
        // mask.
        const int32_t left = std::max<int32_t>(0, static_cast<int32_t>(std::ceil(low - 0.5 - kSlack)));
        const int32_t right = std::min<int32_t>(m_width - 1, static_cast<int32_t>(std::floor(high - 0.5 + kSlack)));
        m_spanLeft[static_cast<size_t>(y)] = left;
        m_spanRight[static_cast<size_t>(y)] = right;
        for (int32_t x = left; x <= right; ++x)
            m_holeCount += Solid(x, y) ? 0 : 1;
    }
}

bool CMask::ToPixel(float x, float y, int64_t& mx, int64_t& my) const
{
    // Points far outside any mask (or not numbers at all) miss before they
    // are turned into integers.
    constexpr float kLimit = 1.0e9f;
    // A NaN fails both comparisons, so it misses as well.
    if (!(std::fabs(x) < kLimit && std::fabs(y) < kLimit))
        return false;
    // Truncation goes toward zero: with originX 0, x = -0.5 and x = 0.5 both name column 0. int64
    // keeps the subtraction of the origin from overflowing.
    mx = static_cast<int64_t>(std::trunc(x)) - m_originX;
    my = static_cast<int64_t>(std::trunc(y)) - m_originY;
    return true;
}

bool CMask::Hit(float x, float y) const
{
    int64_t mx = 0, my = 0;
    // Every row is tested, the last one included.
    return ToPixel(x, y, mx, my) && (Solid(mx, my) || InOutline(mx, my));
}

bool CMask::Covers(float x, float y) const
{
    int64_t mx = 0, my = 0;
    return ToPixel(x, y, mx, my) && Solid(mx, my);
}

bool CMask::ToLocal(const Placement& at, int px, int py, float& lx, float& ly)
{
    // The inclusive rectangle test rejects far pixels before any arithmetic.
    if (px < at.left || px > at.right || py < at.top || py > at.bottom)
        return false;
    // Both scales divide below.
    if (at.scaleX == 0.0f || at.scaleY == 0.0f)
        return false;
    // Into the object's own coordinates: moved, turned back, unscaled.
    const float dx = static_cast<float>(px) - at.x;
    const float dy = static_cast<float>(py) - at.y;
    // Rotates by the negative angle, the inverse of PlaceAt's forward turn, and then divides out
    // the scale.
    lx = (at.cos * dx + at.sin * dy) / at.scaleX;
    ly = (at.cos * dy - at.sin * dx) / at.scaleY;
    return true;
}

bool CMask::HitPlaced(const Placement& at, int px, int py) const
{
    float lx = 0.0f, ly = 0.0f;
    return ToLocal(at, px, py, lx, ly) && Hit(lx, ly);
}

bool CMask::CoversPlaced(const Placement& at, int px, int py) const
{
    float lx = 0.0f, ly = 0.0f;
    return ToLocal(at, px, py, lx, ly) && Covers(lx, ly);
}

CMask::Placement CMask::PlaceAt(float x, float y, float scaleX, float scaleY, float angle) const
{
    Placement at;
    at.x = x;
    at.y = y;
    at.scaleX = scaleX;
    at.scaleY = scaleY;
    at.sin = std::sin(angle);
    at.cos = std::cos(angle);
    const float left = static_cast<float>(m_originX), top = static_cast<float>(m_originY);
    const float right = left + static_cast<float>(m_width), bottom = top + static_cast<float>(m_height);
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    // The mask's area in object coordinates runs from the origin to the origin plus the size,
    // matching the origin that ToPixel subtracts.
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        // Each corner is scaled, turned, then moved, as an object is drawn.
        const float cx = corners[i][0] * scaleX, cy = corners[i][1] * scaleY;
        const float sx = x + at.cos * cx - at.sin * cy, sy = y + at.sin * cx + at.cos * cy;
        minX = i == 0 ? sx : std::min(minX, sx);
        maxX = i == 0 ? sx : std::max(maxX, sx);
        minY = i == 0 ? sy : std::min(minY, sy);
        maxY = i == 0 ? sy : std::max(maxY, sy);
    }
    constexpr float kLimit = 1.0e9f;
    // An unusable box keeps the default rectangle (left 0 > right -1), so ToLocal rejects every
    // pixel.
    if (!(std::fabs(minX) < kLimit && std::fabs(maxX) < kLimit && std::fabs(minY) < kLimit && std::fabs(maxY) < kLimit))
        return at;
    at.left = static_cast<int>(std::floor(minX));
    at.top = static_cast<int>(std::floor(minY));
    // The box is widened to whole pixels: minX 10.2 gives left 10, and maxX 20.1 gives right 21.
    at.right = static_cast<int>(std::ceil(maxX));
    at.bottom = static_cast<int>(std::ceil(maxY));
    return at;
}

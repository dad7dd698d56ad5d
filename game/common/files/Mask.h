// CMask: the per-pixel hit mask of a kitchen object, in the object's own
// (untransformed) coordinates: width x height pixels, rows top first,
// placed with its origin at the given point of the object. Files hold a
// byte a pixel (0 solid, anything else empty); the mask keeps a bit a
// pixel, each row starting on a byte of its own.
//
// What a click hits is the object's outline: the convex hull of its solid
// pixels, so that a click in the middle of a ring, a curl or a bent pod,
// where a player aims at the picture, takes the object though the pixel
// there is empty. The outline is worked out as the mask is made and kept as
// each row's span beside the solid pixels; the empty pixels inside it are
// the picture's holes.
//
// HitPlaced is the one test of whether a click at a screen point takes a
// kitchen object standing at a placement (MaskPlacement): the field's
// objects, the hint pages over them and the headless runs of a level all
// ask it.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/InputStream.h"
#include "framework/core/RefCount.h"

class CMask : public GF::CRefCount {
public:
    // Masks are drawn from object pictures of at most a few hundred pixels;
    // anything beyond this side is a damaged file.
    static constexpr int32_t kMaxSide = 2048;

    CMask() = default;
    // `bytes` holds a byte a pixel as files do; a mask whose bytes do not
    // cover its area is empty.
    CMask(int32_t width, int32_t height, int32_t originX, int32_t originY, const std::vector<uint8_t>& bytes);

    // Reads width, height, origin x, origin y (int32, little-endian) and
    // width x height bytes. False (and the mask left empty) when the sizes
    // are negative or too large or the data holds fewer bytes.
    bool Read(GF::CInputStream& in);

    // True when the point (object coordinates) lies on the outline: a
    // solid pixel or a hole inside the hull of the solid pixels. The coordinates are cut toward zero;
    // points outside the mask miss.
    bool Hit(float x, float y) const;

    // Where an object's picture stands on the screen: the rectangle it
    // covers (screen pixels, edges inside) and its transform (position,
    // scale, and the sine and cosine of its angle).
    struct Placement {
        int left = 0;
        int top = 0;
        int right = -1;
        int bottom = -1;
        float x = 0.0f;
        float y = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float sin = 0.0f;
        float cos = 1.0f;
    };
    // Whether a click at screen pixel (px, py) takes the object placed
    // there: inside the rectangle (edges count), and on the outline (Hit)
    // of the point turned back into the object's coordinates. A placement
    // of no scale is never hit.
    bool HitPlaced(const Placement& at, int px, int py) const;
    // What is drawn, for what must stay clear of the picture (a name
    // balloon): true on a solid pixel only, the holes left out.
    bool Covers(float x, float y) const;
    bool CoversPlaced(const Placement& at, int px, int py) const;
    // The placement of the mask's whole area for an object at (x, y) with
    // scale and angle (radians) as a level places it: the rectangle is the
    // box of the area's turned corners, as a picture of the mask's size
    // covers it.
    Placement PlaceAt(float x, float y, float scaleX, float scaleY, float angle) const;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t OriginX() const { return m_originX; }
    int32_t OriginY() const { return m_originY; }
    // Whether the pixel at column x, row y of the mask is solid (false
    // outside the mask).
    bool Solid(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        const size_t at = static_cast<size_t>(y) * RowBytes() + static_cast<size_t>(x) / 8;
        return (m_bits[at] >> (x % 8)) & 1;
    }
    // Whether the pixel is an empty one inside the outline.
    bool Hole(int64_t x, int64_t y) const { return InOutline(x, y) && !Solid(x, y); }
    // Whether the pixel lies on the outline (solid or a hole).
    bool InOutline(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || y >= static_cast<int64_t>(m_spanLeft.size()))
            return false;
        return x >= m_spanLeft[static_cast<size_t>(y)] && x <= m_spanRight[static_cast<size_t>(y)];
    }
    // How many empty pixels lie inside the outline.
    size_t HoleCount() const { return m_holeCount; }

private:
    size_t RowBytes() const { return (static_cast<size_t>(m_width) + 7) / 8; }
    // Sets the solid bits of row y from a byte a pixel.
    void PackRow(int32_t y, const uint8_t* bytes);
    // The mask pixel of a point in the object's coordinates; false for a
    // point too far out to name one.
    bool ToPixel(float x, float y, int64_t& mx, int64_t& my) const;
    // A screen pixel in the object's coordinates; false outside the
    // placement's rectangle or at no scale.
    static bool ToLocal(const Placement& at, int px, int py, float& lx, float& ly);
    // Works out the outline's span of every row.
    void FindHoles();

    std::vector<uint8_t> m_bits;
    // Each row's first and last pixel on the outline (first > last: none).
    std::vector<int32_t> m_spanLeft;
    std::vector<int32_t> m_spanRight;
    size_t m_holeCount = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
};

// A single-precision rectangle: bottom-left and top-right corners, with y
// growing upward like the stored rows.
#pragma once

#include "imagecodec/transforms/RasterPoint2.h"

class CRasterRect2 {
public:
    CRasterRect2() = default;
    CRasterRect2(float left, float bottom, float right, float top) : botLeft(left, bottom), topRight(right, top) {}
    CRasterRect2(const CRasterRect2&) = default;
    CRasterRect2& operator=(const CRasterRect2&) = default;

    float Width() const { return topRight.x - botLeft.x; }
    float Height() const { return topRight.y - botLeft.y; }
    float Surface() const { return Height() * Width(); }
    CRasterPoint2 Center() const;
    // The overlap of both rectangles; (0, 0, 0, 0) when they do not meet.
    CRasterRect2 CrossSection(const CRasterRect2& r) const;

    CRasterPoint2 botLeft;
    CRasterPoint2 topRight;
};

/*
 * Computes Euclidean distance in single precision; the point overload forwards to the coordinate
 * one.
 */
#include "imagecodec/transforms/RasterPoint2.h"

#include <cmath>

float CRasterPoint2::Distance(float x_, float y_) const
{
    const float dx = x - x_;
    const float dy = y - y_;
    return std::sqrt(dx * dx + dy * dy);
}

float CRasterPoint2::Distance(const CRasterPoint2& p) const
{
    return Distance(p.x, p.y);
}

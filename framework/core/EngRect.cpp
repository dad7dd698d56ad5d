/*
 * Grows float bounding boxes point by point and tests them for overlap.
 */
#include "framework/core/EngRect.h"

#include <cmath>

void engRect::Encapsulate(float x, float y)
{
    if (bClean) {
        x1 = x2 = x;
        y1 = y2 = y;
        bClean = false;
        return;
    }
    if (x < x1)
        x1 = x;
    if (x > x2)
        x2 = x;
    if (y < y1)
        y1 = y;
    if (y > y2)
        y2 = y;
}

bool engRect::Intersect(const engRect& r) const
{
    // Compares doubled centre distances with summed widths and heights. For x ranges 0..2 and
    // 2..4, |2−6| = 4 is not < 4, so boxes that only touch do not intersect.
    return std::fabs(x1 + x2 - r.x1 - r.x2) < (x2 - x1) + (r.x2 - r.x1) &&
           std::fabs(y1 + y2 - r.y1 - r.y2) < (y2 - y1) + (r.y2 - r.y1);
}

/*
 * Finds the centre and overlap of axis-aligned rectangles, which the area reads use to weigh each
 * pixel cell by its covered part.
 */
#include "imagecodec/transforms/RasterRect2.h"

#include <algorithm>

CRasterPoint2 CRasterRect2::Center() const
{
    return CRasterPoint2((topRight.x + botLeft.x) * 0.5f, (topRight.y + botLeft.y) * 0.5f);
}

CRasterRect2 CRasterRect2::CrossSection(const CRasterRect2& r) const
{
    CRasterRect2 cs(std::max(botLeft.x, r.botLeft.x), std::max(botLeft.y, r.botLeft.y),
                    std::min(topRight.x, r.topRight.x), std::min(topRight.y, r.topRight.y));
    // Touching edges count as overlap, giving zero surface.
    if (cs.botLeft.x <= cs.topRight.x && cs.botLeft.y <= cs.topRight.y)
        return cs;
    return CRasterRect2();
}

// The selection plane of CRaster: masks built from rectangles, ellipses,
// polygons, colours and single pixels, with their bounding box.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagecodec/core/Raster.h"

// Sets an empty, inverted box (left at the width, right 0, bottom at the height, top 0, in RECT's
// left, top, right, bottom order), so the first min/max union in an Add method replaces every side
// with real bounds.
void CRaster::SelectionResetBox()
{
    info.selectionBox = RECT{static_cast<int32_t>(GetWidth()), 0, 0, static_cast<int32_t>(GetHeight())};
}

bool CRaster::SelectionCreate()
{
    // The old plane is released before the new one replaces it; freeing a null pointer does
    // nothing, so the first call works the same way.
    std::free(selection);
    selection = NewPlane();
    // A new plane selects nothing, so its box is empty too.
    SelectionResetBox();
    // False when the plane could not be allocated; the box has been reset either way.
    return selection != nullptr;
}

bool CRaster::SelectionDelete()
{
    std::free(selection);
    selection = nullptr;
    SelectionResetBox();
    return true;
}

bool CRaster::SelectionClear()
{
    if (!selection)
        return false;
    // The plane holds one byte per pixel with no row padding (the fill below maps an index back to
    // x and y the same way), so width times height bytes cover it.
    std::memset(selection, 0, static_cast<size_t>(GetWidth()) * GetHeight());
    SelectionResetBox();
    return true;
}

bool CRaster::SelectionInvert()
{
    if (!selection)
        return false;
    const size_t n = static_cast<size_t>(GetWidth()) * GetHeight();
    for (size_t i = 0; i < n; ++i)
        selection[i] = static_cast<uint8_t>(255 - selection[i]);
    return true;
}

bool CRaster::SelectionCopy(const CRaster& from)
{
    // The plane is copied as one block of width times height bytes, so the source must have a
    // plane and the same size.
    if (!from.selection || from.GetWidth() != GetWidth() || from.GetHeight() != GetHeight())
        return false;
    if (!selection) {
        selection = NewPlane();
        if (!selection)
            return false;
    }
    std::memcpy(selection, from.selection, static_cast<size_t>(GetWidth()) * GetHeight());
    info.selectionBox = from.info.selectionBox;
    return true;
}

bool CRaster::SelectionSplit(CRaster* dest) const
{
    if (!selection || !dest || dest == this)
        return false;
    // The mask is copied into a fresh 8-bit image with a grey palette, one plane byte per pixel,
    // and then handed to dest through Transfer.
    CRaster grey;
    if (!grey.Create(GetWidth(), GetHeight(), 8, 0))
        return false;
    grey.SetGrayPalette();
    for (uint32_t y = 0; y < GetHeight(); ++y)
        std::memcpy(grey.GetBits(y), selection + PlaneIndex(0, static_cast<int32_t>(y)), GetWidth());
    return dest->Transfer(grey);
}

bool CRaster::SelectionIsInside(int32_t x, int32_t y) const
{
    if (!IsInside(x, y))
        return false;
    // With no plane, every pixel inside the image counts as selected.
    if (!selection)
        return true;
    return selection[PlaneIndex(x, y)] != 0;
}

bool CRaster::SelectionAddRect(RECT r)
{
    if (!selection && !SelectionCreate())
        return false;
    const auto width = static_cast<int32_t>(GetWidth());
    const auto height = static_cast<int32_t>(GetHeight());
    // The corners are ordered and clamped to 0..width and 0..height, with x1 and y1 exclusive: r =
    // {10, 5, 2, 8} on an 8 by 8 image gives columns 2 to 7 and rows 5 to 7, and equal corners
    // fill nothing.
    const int32_t x0 = std::clamp(std::min(r.left, r.right), 0, width);
    const int32_t x1 = std::clamp(std::max(r.left, r.right), 0, width);
    const int32_t y0 = std::clamp(std::min(r.top, r.bottom), 0, height);
    const int32_t y1 = std::clamp(std::max(r.top, r.bottom), 0, height);
    RECT& box = info.selectionBox;
    // Here bottom holds the smaller y and top the larger.
    box.left = std::min(box.left, x0);
    box.right = std::max(box.right, x1);
    box.bottom = std::min(box.bottom, y0);
    box.top = std::max(box.top, y1);
    for (int32_t y = y0; y < y1; ++y)
        std::memset(selection + PlaneIndex(x0, y), 255, static_cast<size_t>(x1 - x0));
    return true;
}

bool CRaster::SelectionAddEllipse(RECT r)
{
    // The radii are half the extents, worked in 64 bits so that far-apart corners cannot overflow;
    // a zero radius fails before any plane is made.
    const int64_t xRadius = std::abs(static_cast<int64_t>(r.right) - r.left) / 2;
    const int64_t yRadius = std::abs(static_cast<int64_t>(r.top) - r.bottom) / 2;
    if (xRadius == 0 || yRadius == 0)
        return false;
    if (!selection && !SelectionCreate())
        return false;
    const int64_t xCentre = (static_cast<int64_t>(r.left) + r.right) / 2;
    const int64_t yCentre = (static_cast<int64_t>(r.top) + r.bottom) / 2;
    const int64_t width = GetWidth();
    const int64_t height = GetHeight();
    const auto x0 = static_cast<int32_t>(std::clamp<int64_t>(xCentre - xRadius, 0, width));
    const auto x1 = static_cast<int32_t>(std::clamp<int64_t>(xCentre + xRadius, 0, width));
    const auto y0 = static_cast<int32_t>(std::clamp<int64_t>(yCentre - yRadius, 0, height));
    const auto y1 = static_cast<int32_t>(std::clamp<int64_t>(yCentre + yRadius, 0, height));
    RECT& box = info.selectionBox;
    box.left = std::min(box.left, x0);
    box.right = std::max(box.right, x1);
    box.bottom = std::min(box.bottom, y0);
    box.top = std::max(box.top, y1);

    const auto xr = static_cast<float>(xRadius);
    const auto yr = static_cast<float>(yRadius);
    const auto yc = static_cast<float>(yCentre);
    // Row y1 and column x1 are scanned too when inside the image. For r = {0, 0, 10, 6} (radii 5
    // and 3, centre 5,3), column 5 has d = 0 and reach 3: rows below the centre pass when 0 < y,
    // the others when 6 > y, so rows 1 to 5 are set.
    for (int32_t y = y0; y < std::min<int64_t>(y1 + 1, height); ++y) {
        for (int32_t x = x0; x < std::min<int64_t>(x1 + 1, width); ++x) {
            const float d = static_cast<float>(x - xCentre) / xr;
            if (d * d > 1.0f)
                continue;
            const float reach = yr * std::sqrt(1.0f - d * d);
            // The edge is truncated toward zero and compared strictly, so a pixel lying exactly on
            // it is left out.
            const bool inside = y < yCentre ? static_cast<int64_t>(yc - reach) < y
                                            : static_cast<int64_t>(yc + reach) > y;
            if (inside)
                selection[PlaneIndex(x, y)] = 255;
        }
    }
    return true;
}

bool CRaster::SelectionAddPolygon(const POINT* points, int32_t npoints)
{
    if (!points || npoints < 3)
        return false;
    if (!selection && !SelectionCreate())
        return false;
    const auto width = static_cast<int32_t>(GetWidth());
    const auto height = static_cast<int32_t>(GetHeight());
    // work is a scratch plane: 0 untouched, 255 on the outline, 1 reached from outside by the fill
    // below.
    std::vector<uint8_t> work(static_cast<size_t>(width) * height, 0);
    const auto plot = [&](int64_t x, int64_t y) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            work[PlaneIndex(static_cast<int32_t>(x), static_cast<int32_t>(y))] = 255;
    };
    // Local box, pixel-inclusive; starts empty.
    int32_t left = width, right = -1, bottom = height, top = -1;
    // Pixel position on an edge; far-off points stay far off without
    // overflowing the conversion.
    const auto along = [](int64_t base, int64_t offset, double ratio) {
        return base + static_cast<int64_t>(std::clamp(static_cast<double>(offset) * ratio, -1e15, 1e15));
    };
    const auto edge = [&](POINT a, POINT b) {
        const int64_t dx = static_cast<int64_t>(b.x) - a.x;
        const int64_t dy = static_cast<int64_t>(b.y) - a.y;
        // Only the steps that can land inside the image are taken.
        if (dx != 0) {
            // Stepping once per column and again once per row leaves no gaps whether the edge is
            // steep or shallow; each pass is limited to the image's columns or rows.
            const double slope = static_cast<double>(static_cast<float>(dy) / static_cast<float>(dx));
            const int64_t from = std::max<int64_t>(std::min<int64_t>(a.x, b.x), 0);
            const int64_t to = std::min<int64_t>(std::max<int64_t>(a.x, b.x), width - 1);
            for (int64_t x = from; x <= to; ++x)
                plot(x, along(a.y, x - a.x, slope));
        }
        if (dy != 0) {
            const double inverse = static_cast<double>(static_cast<float>(dx) / static_cast<float>(dy));
            const int64_t from = std::max<int64_t>(std::min<int64_t>(a.y, b.y), 0);
            const int64_t to = std::min<int64_t>(std::max<int64_t>(a.y, b.y), height - 1);
            for (int64_t y = from; y <= to; ++y)
                plot(along(a.x, y - a.y, inverse), y);
        }
        if (dx == 0 && dy == 0)
            plot(a.x, a.y);
        // The box reaches one pixel beyond each endpoint, clamped into the image, so where the
        // image allows, its border lies outside the outline and can seed the fill.
        left = static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>({left, a.x - 1, b.x - 1}), 0, width - 1));
        right = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>({right, a.x + 1, b.x + 1}), 0, width - 1));
        bottom = static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>({bottom, a.y - 1, b.y - 1}), 0, height - 1));
        top = static_cast<int32_t>(std::clamp<int64_t>(std::max<int64_t>({top, a.y + 1, b.y + 1}), 0, height - 1));
    };

    // Each run of points up to a separator (x = -1) is a closed polygon.
    int32_t start = 0;
    // Within a run, the last point closes back to the first; a run of one point plots only that
    // pixel, and a separator at the start or after another separator gives an empty run.
    while (start < npoints) {
        int32_t end = start;
        while (end < npoints && points[end].x != -1)
            ++end;
        for (int32_t i = start; i < end; ++i)
            edge(points[i], points[i + 1 < end ? i + 1 : start]);
        start = end + 1;
    }
    // The box stays empty only when no edge was drawn, for instance when every point is a
    // separator; nothing is selected then.
    if (right < left || top < bottom)
        return true;

    // Mark the area outside the outline: everything reachable from the local
    // box's border through unmarked pixels. Each pixel is pushed once.
    std::vector<size_t> pending;
    const auto seed = [&](int32_t x, int32_t y) {
        const size_t i = PlaneIndex(x, y);
        if (work[i] == 0) {
            work[i] = 1;
            pending.push_back(i);
        }
    };
    for (int32_t x = left; x <= right; ++x) {
        seed(x, bottom);
        seed(x, top);
    }
    for (int32_t y = bottom; y <= top; ++y) {
        seed(left, y);
        seed(right, y);
    }
    // Depth-first fill with an explicit stack, kept inside the local box and stopped by outline
    // pixels.
    while (!pending.empty()) {
        const size_t i = pending.back();
        pending.pop_back();
        const auto x = static_cast<int32_t>(i % static_cast<size_t>(width));
        const auto y = static_cast<int32_t>(i / static_cast<size_t>(width));
        if (x > left)
            seed(x - 1, y);
        if (x < right)
            seed(x + 1, y);
        if (y > bottom)
            seed(x, y - 1);
        if (y < top)
            seed(x, y + 1);
    }

    // Everything in the box not reached from outside is selected: the outline and what it
    // encloses. A square outline from 2,2 to 5,5 gives a box from 1 to 6 whose ring is reached,
    // and the 4 by 4 block from 2 to 5 is selected.
    for (int32_t y = bottom; y <= top; ++y)
        for (int32_t x = left; x <= right; ++x)
            if (work[PlaneIndex(x, y)] != 1)
                selection[PlaneIndex(x, y)] = 255;
    RECT& box = info.selectionBox;
    box.left = std::min(box.left, left);
    box.right = std::max(box.right, right);
    box.bottom = std::min(box.bottom, bottom);
    box.top = std::max(box.top, top);
    return true;
}

bool CRaster::SelectionAddColor(RGBQUAD c)
{
    if (!selection && !SelectionCreate())
        return false;
    const auto width = static_cast<int32_t>(GetWidth());
    const auto height = static_cast<int32_t>(GetHeight());
    RECT& box = info.selectionBox;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Only red, green and blue are compared; the fourth byte is ignored.
            const RGBQUAD p = GetPixelColor(x, y, true);
            if (p.rgbRed != c.rgbRed || p.rgbGreen != c.rgbGreen || p.rgbBlue != c.rgbBlue)
                continue;
            selection[PlaneIndex(x, y)] = 255;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    }
    return true;
}

bool CRaster::SelectionAddPixel(int32_t x, int32_t y)
{
    // The bounds check comes first, so an outside pixel never causes a plane to be allocated.
    if (!IsInside(x, y))
        return false;
    if (!selection && !SelectionCreate())
        return false;
    selection[PlaneIndex(x, y)] = 255;
    return true;
}

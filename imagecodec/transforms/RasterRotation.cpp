// Free rotation and distortion of CRaster: rotation by any angle (nearest
// pixel, or any interpolation method), cropping a rotated rectangle, skew
// and the circle distortions. Every result pixel is mapped back into the
// source, so the result has no holes.
#include "imagecodec/core/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "imagecodec/transforms/RasterPoint2.h"
#include "imagecodec/transforms/RasterTransformSupport.h"

using RGBQUAD = CRaster::RGBQUAD;
using namespace RasterTransformSupport;

namespace {

// Quarter of a turn in single precision, the unit angles are converted with.
constexpr float kHalfPi = 1.57079637f;

// A fraction scaled to 0 … 256 rounded to the nearest integer, halves away
// from zero: the same as std::lround for these values, without the call
// (the float is exact in double, and adding 0.5 there cannot round).
inline int RoundFraction(float v)
{
    return static_cast<int>(static_cast<double>(v) + 0.5);
}

} // namespace

// Rotates by angle degrees (kHalfPi / 90 is pi / 180) about the origin, taking nearest pixels. The
// four corners give the bounding box of the result, and each result pixel is mapped back by the
// inverse rotation and moved from this image. For example, a 4 x 3 image at 0 degrees gives x
// spans 0 … 4 and y spans 0 … 3, so the result is 6 x 5: the two extra columns and rows come from
// the + 2 margin.
bool CRaster::Rotate(float angle, CRaster* dst)
{
    if (!dib || !std::isfinite(angle))
        return false;
    // The sign is flipped. At 90 degrees, ang is -pi/2, so c is about 0 and s is -1.
    const double ang = -static_cast<double>(angle) * static_cast<double>(kHalfPi) / 90.0;
    const double c = std::cos(ang);
    const double s = std::sin(ang);
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;

    const double corners[4][2] = {{0, 0}, {double(width), 0}, {0, double(height)}, {double(width - 1), double(height)}};
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (const auto& p : corners) {
        const auto rx = static_cast<int64_t>(std::floor(p[0] * c - p[1] * s));
        const auto ry = static_cast<int64_t>(std::floor(p[0] * s + p[1] * c));
        minX = std::min(minX, rx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, ry);
        maxY = std::max(maxY, ry);
    }
    const int64_t newWidth = maxX + 2 - minX;
    const int64_t newHeight = maxY + 2 - minY;
    // The size is kept in 64 bits, so an angle that would give more than INT32_MAX columns or rows
    // is refused before the narrowing casts below.
    if (newWidth > INT32_MAX || newHeight > INT32_MAX)
        return false;

    CRaster work;
    if (!CreateWorking(work, static_cast<uint32_t>(newWidth), static_cast<uint32_t>(newHeight), head.biBitCount,
                       true))
        return false;
    work.AlphaClear();
    for (int64_t ny = 0; ny < newHeight; ++ny) {
        // When KeepGoing returns false the rows stop early, and the partly filled work is still
        // handed over.
        if (!KeepGoing(ny, newHeight))
            break;
        const auto y = static_cast<double>(minY + ny);
        for (int64_t nx = 0; nx < newWidth; ++nx) {
            const auto x = static_cast<double>(minX + nx);
            // The inverse rotation of (x, y). The 0.5 shift followed by truncation toward zero
            // picks the source pixel.
            const int32_t oldX = TruncToInt(x * c + y * s - 0.5);
            const int32_t oldY = TruncToInt(y * c - x * s - 0.5);
            MovePixel(work, static_cast<int32_t>(nx), static_cast<int32_t>(ny), oldX, oldY);
        }
    }
    return HandOver(work, dst);
}

// Rotates by angle degrees in float precision, sampling each result pixel with method and filling
// points outside the source by ofMethod. With keepSize the corners are not rotated, so the result
// keeps the source size and the rotation turns about the image centre. Otherwise the result spans
// the rotated pixel-edge corners. There, optionally, angles that land within a quarter pixel of a
// right angle go to the exact routines.
bool CRaster::Rotate2(float angle, CRaster* dst, InterpolationMethod method, OverflowMethod ofMethod,
                      const RGBQUAD* replColor, bool optimizeRightAngles, bool keepSize)
{
    if (!dib || !std::isfinite(angle))
        return false;
    const float ang = -angle * kHalfPi / 90.0f;
    const auto c = static_cast<float>(std::cos(static_cast<double>(ang)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(ang)));
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);

    CRasterPoint2 p[4] = {{-0.5f, -0.5f}, {w - 0.5f, -0.5f}, {-0.5f, h - 0.5f}, {w - 0.5f, h - 0.5f}};
    if (!keepSize) {
        const CRasterPoint2 p3 = p[3];
        for (CRasterPoint2& q : p)
            q = CRasterPoint2(q.x * c - q.y * s, q.y * c + q.x * s);
        if (optimizeRightAngles) {
            // Each test compares the rotated bottom-right corner with where a right-angle turn
            // puts it. At 90 degrees (c = 0, s = -1) the corner (w - 0.5, h - 0.5) becomes (h -
            // 0.5, 0.5 - w), which matches this test.
            if (p[3].Distance(h - 0.5f, 0.5f - w) < 0.25f)
                return RotateRight(dst);
            if (p[3].Distance(0.5f - h, w - 0.5f) < 0.25f)
                return RotateLeft(dst);
            if (p[3].Distance(0.5f - w, 0.5f - h) < 0.25f)
                return Rotate180(dst);
            // An unchanged corner means a whole number of turns, so a plain copy is enough.
            if (p[3].Distance(p3) < 0.25f)
                return CopyInto(dst);
        }
    }
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const CRasterPoint2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    // The span is rounded to whole pixels. Under keepSize, maxX - minX is exactly w, so the width
    // stays w.
    const int32_t newWidth = TruncToInt(std::floor(maxX - minX + 0.5f));
    const int32_t newHeight = TruncToInt(std::floor(maxY - minY + 0.5f));
    // A source with no rows or columns has nothing to sample.
    if (newWidth <= 0 || newHeight <= 0)
        return false;
    // Result column x maps to fx = x + ox, which puts the middle column on the centre of the box.
    // Under keepSize, ox becomes -w / 2 and shiftX becomes w / 2, so the points are rotated about
    // the image centre and moved back.
    float ox = ((minX + maxX) - static_cast<float>(newWidth - 1)) * 0.5f;
    float oy = ((minY + maxY) - static_cast<float>(newHeight - 1)) * 0.5f;
    float shiftX = 0, shiftY = 0;
    if (keepSize) {
        ox -= w * 0.5f;
        oy -= h * 0.5f;
        shiftX = static_cast<float>(newWidth) * 0.5f;
        shiftY = static_cast<float>(newHeight) * 0.5f;
    }

    CRaster work;
    if (!CreateWorking(work, static_cast<uint32_t>(newWidth), static_cast<uint32_t>(newHeight), head.biBitCount,
                       true))
        return false;
    // With no colour given, the replacement has 255 in its first three components and 0 in the
    // fourth.
    const RGBQUAD replacement = replColor ? *replColor : RGBQUAD{255, 255, 255, 0};

    // Bilinear on a true-colour image: where the 2 x 2 block lies inside,
    // the fixed-point mix of GetPixelColorInterpolated is done here on row
    // pointers; every other point goes through it.
    const bool directBilinear = method == Bilinear && head.biClrUsed == 0 && head.biBitCount == 24;
    // The byte length of one source row, padding included, used to step between the two rows of a
    // block.
    const size_t stride = info.effWidth;
    // Locals, not members: the stores through byte pointers below would
    // otherwise make the compiler read the members again for every pixel.
    const uint8_t* const bits = info.bits;
    const uint8_t* const srcAlpha = alpha;
    // A bilinear point whose block lies wholly outside gets the overflow
    // colour under the first three overflow methods; it is the same for
    // every such point.
    const bool constantOutside = directBilinear && ofMethod >= OverflowColor && ofMethod <= OverflowTransparent;
    // The sample point lies left of and below any source, so the call yields the overflow colour.
    const RGBQUAD outside = GetPixelColorWithOverflow(-999, -999, ofMethod, &replacement);
    // The column terms fx * c and fx * s of every result column, computed
    // once (the same products the per-pixel formula forms).
    std::vector<float> columnCos(static_cast<size_t>(newWidth));
    // Doing this once saves two multiplies per pixel, and the sums below stay the same float
    // products as the per-pixel formula.
    std::vector<float> columnSin(static_cast<size_t>(newWidth));
    for (int32_t x = 0; x < newWidth; ++x) {
        const float fx = static_cast<float>(x) + ox;
        columnCos[static_cast<size_t>(x)] = fx * c;
        columnSin[static_cast<size_t>(x)] = fx * s;
    }
    for (int32_t y = 0; y < newHeight; ++y) {
        if (!KeepGoing(y, newHeight))
            break;
        const float fy = static_cast<float>(y) + oy;
        const float rowSin = fy * s;
        const float rowCos = fy * c;
        uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
        uint8_t* outAlpha = work.alpha ? work.alpha + work.PlaneIndex(0, y) : nullptr;
        // The direct path below reads the block at (ix, iy) and (ix + 1, iy + 1). Columns outside
        // first … last get the overflow colour in bulk.
        int32_t first = 0, last = newWidth - 1;
        if (constantOutside) {
            // The columns whose source point can lie within 3 pixels of the
            // source (solved in double precision and widened by a column on
            // each side); every other point is more than 2 pixels outside,
            // so its block lies wholly outside and it takes the overflow
            // colour without being computed.
            double lo = 0, hi = newWidth - 1;
            // The bound is solved for x: base + slope * (x + ox) between -3 and limit + 3. A
            // negative slope swaps the two ends. A zero slope keeps either every column or none;
            // none is marked by hi = -1.
            const auto keep = [&](double base, double slope, double limit) {
                // Columns x with -3 <= base + slope * (x + ox) <= limit + 3.
                if (slope == 0) {
                    if (base < -3 || base > limit + 3)
                        hi = -1;
                    return;
                }
                const double offset = static_cast<double>(ox);
                double a = (-3 - base) / slope - offset, b = (limit + 3 - base) / slope - offset;
                if (a > b)
                    std::swap(a, b);
                lo = std::max(lo, std::floor(a) - 1);
                hi = std::min(hi, std::ceil(b) + 1);
            };
            // The first call bounds sx against the source width; the second bounds sy against the
            // height, where the column slope is -s.
            keep(static_cast<double>(rowSin) + static_cast<double>(shiftX), c, width - 1);
            keep(static_cast<double>(rowCos) + static_cast<double>(shiftY), -static_cast<double>(s), height - 1);
            // lo starts at 0 and hi at newWidth - 1, so a non-empty range stays inside the row. An
            // empty range sets first to newWidth, so fill(0, first) paints the whole row, the
            // second fill does nothing, and the loop below is skipped.
            first = hi < lo ? newWidth : static_cast<int32_t>(lo);
            last = hi < lo ? newWidth - 1 : static_cast<int32_t>(hi);
            const auto fill = [&](int32_t from, int32_t to) {
                for (int32_t x = from; x < to; ++x) {
                    // Pixels are three bytes, blue first, as the 24-bit check guarantees.
                    uint8_t* d = out + 3 * static_cast<size_t>(x);
                    d[0] = outside.rgbBlue;
                    d[1] = outside.rgbGreen;
                    d[2] = outside.rgbRed;
                }
                if (outAlpha && to > from)
                    std::memset(outAlpha + from, outside.rgbReserved, static_cast<size_t>(to - from));
            };
            fill(0, first);
            fill(last + 1, newWidth);
        }
        for (int32_t x = first; x <= last; ++x) {
            // sx = fx * c + fy * s + shift, sy = fy * c - fx * s + shift.
            const float sx = columnCos[static_cast<size_t>(x)] + rowSin + shiftX;
            const float sy = rowCos - columnSin[static_cast<size_t>(x)] + shiftY;
            if (directBilinear) {
                // Truncation, minus one for negative values, acts as a floor for fractional
                // points. For example, -0.3 gives -1.
                const int32_t ix = TruncToInt(sx) - (sx < 0 ? 1 : 0);
                const int32_t iy = TruncToInt(sy) - (sy < 0 ? 1 : 0);
                if (ix >= 0 && ix + 1 < width && iy >= 0 && iy + 1 < height) {
                    // The fractions are in 1/256 steps, and the four weights always sum to 256.
                    // For dx = 128 and dy = 64, w11 = 32, w10 = 96, w01 = 32 and w00 = 96.
                    const int dx = RoundFraction((sx - static_cast<float>(ix)) * 256.0f);
                    const int dy = RoundFraction((sy - static_cast<float>(iy)) * 256.0f);
                    const int w11 = (dx * dy) >> 8;
                    const int w10 = dx - w11;
                    const int w01 = dy - w11;
                    const int w00 = 256 - dx - dy + w11;
                    // p0 points at the block's lower row and p1 at the row above it. Offset +3 is
                    // the next pixel to the right.
                    const uint8_t* p0 = bits + static_cast<size_t>(iy) * stride + 3 * static_cast<size_t>(ix);
                    const uint8_t* p1 = p0 + stride;
                    uint8_t* d = out + 3 * static_cast<size_t>(x);
                    for (int k = 0; k < 3; ++k)
                        d[k] = static_cast<uint8_t>((p0[k] * w00 + p0[k + 3] * w10 + p1[k] * w01 + p1[k + 3] * w11) >> 8);
                    if (outAlpha) {
                        // The alpha plane has width bytes per row with no padding, unlike the
                        // colour rows.
                        const uint8_t* a0 =
                            srcAlpha + static_cast<size_t>(iy) * static_cast<size_t>(width) + static_cast<size_t>(ix);
                        const uint8_t* a1 = a0 + width;
                        outAlpha[x] = static_cast<uint8_t>((a0[0] * w00 + a0[1] * w10 + a1[0] * w01 + a1[1] * w11) >> 8);
                    }
                    continue;
                }
                // The block has no pixel inside when ix + 1 < 0, ix >= width, or the same holds
                // for iy. Blocks that are partly inside fall through to the general call, which
                // applies the overflow method per neighbour.
                if (constantOutside && (ix < -1 || ix >= width || iy < -1 || iy >= height)) {
                    uint8_t* d = out + 3 * static_cast<size_t>(x);
                    d[0] = outside.rgbBlue;
                    d[1] = outside.rgbGreen;
                    d[2] = outside.rgbRed;
                    if (outAlpha)
                        outAlpha[x] = outside.rgbReserved;
                    continue;
                }
            }
            work.StoreColor(x, y, GetPixelColorInterpolated(sx, sy, method, ofMethod, &replacement));
        }
    }
    return HandOver(work, dst);
}

// Cuts out a width x height rectangle whose corner is at (topx, topy) and which is turned by angle
// radians. It crops the rectangle's bounding box from a copy, rotates that back by the angle
// converted to degrees, then crops the centred block. Nearly zero angles become a plain crop.
bool CRaster::CropRotatedRectangle(int32_t topx, int32_t topy, int32_t width, int32_t height, float angle,
                                   CRaster* dst)
{
    if (!dib || !std::isfinite(angle))
        return false;
    const auto c = static_cast<float>(std::cos(angle));
    const auto s = static_cast<float>(std::sin(angle));
    // The 64-bit sums, such as topx + width, are clamped so they cannot wrap when narrowed.
    const auto clampInt = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    if (std::fabs(angle) < 0.0002f)
        return Crop(topx, topy, clampInt(int64_t{topx} + width), clampInt(int64_t{topy} + height), dst);

    const int64_t startX =
        std::min<int64_t>(topx, int64_t{topx} - TruncToInt(static_cast<float>(height) * s));
    const int64_t endX = int64_t{topx} + TruncToInt(static_cast<float>(width) * c);
    const int64_t endY =
        int64_t{topy} + TruncToInt(static_cast<float>(width) * s + static_cast<float>(height) * c);
    // Both extreme corners of the box must lie in the image, or nothing is cropped.
    if (!IsInside(clampInt(startX), topy) || !IsInside(clampInt(endX), clampInt(endY)))
        return false;

    CRaster work(*this, true, false, true);
    // The copy must hold an alpha plane whenever the source has one.
    if (!work.IsValid() || (alpha && !work.alpha))
        return false;
    if (!work.Crop(static_cast<int32_t>(startX), topy, static_cast<int32_t>(endX), static_cast<int32_t>(endY)))
        return false;
    if (!work.Rotate(static_cast<float>(-static_cast<double>(angle) * 57.29577951308232)))
        return false;
    const int32_t rw = work.head.biWidth;
    const int32_t rh = work.head.biHeight;
    // After the rotation the wanted rectangle sits in the middle. For rw = 100 and width = 40,
    // columns 30 … 70 are taken.
    if (!work.Crop((rw - width) / 2, (height + rh) / 2, (rw + width) / 2, (rh - height) / 2))
        return false;
    return HandOver(work, dst);
}

// Runs a per-pixel mapping over the selected area. The result is built in a separate copy while
// the source is read from this image, which is unchanged until HandOver, so mappings never read
// pixels already moved. For each selected pixel, sourceOf either sets the source position and
// returns true, so the pixel at (sx, sy) is moved into work at (x, y), or writes work itself and
// returns false.
template <class SourceOf>
bool CRaster::DistortSelected(SourceOf sourceOf)
{
    if (!dib)
        return false;
    // Unselected pixels stay as they are: with a selection the copy starts
    // with the pixels.
    CRaster work;
    work.Copy(*this, selection != nullptr, true, true);
    // Copying can fail part way, so a lost alpha plane or selection also fails.
    if (!work.IsValid() || (alpha && !work.alpha) || (selection && !work.selection))
        return false;
    int32_t left, bottom, right, top;
    SelectionArea(left, bottom, right, top);
    const int32_t height = head.biHeight;
    for (int32_t y = bottom; y <= top; ++y) {
        if (!KeepGoing(y, height))
            break;
        for (int32_t x = left; x <= right; ++x) {
            int32_t sx = x, sy = y;
            if (SelectionIsInside(x, y) && sourceOf(work, x, y, sx, sy))
                MovePixel(work, x, y, sx, sy);
        }
    }
    // With nullptr the result replaces this image.
    return HandOver(work, nullptr);
}

bool CRaster::Skew(float xgain, float ygain, int32_t xpivot, int32_t ypivot, bool enableInterpolation)
{
    // Each pixel samples along a sheared line through the pivot. For xgain = 0.5 and ypivot = 0,
    // pixel (x, 10) reads from x + 5.
    return DistortSelected([&](CRaster& work, int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
        const float nx = static_cast<float>(x) + xgain * (static_cast<float>(y) - static_cast<float>(ypivot));
        const float ny = static_cast<float>(y) + ygain * (static_cast<float>(x) - static_cast<float>(xpivot));
        if (enableInterpolation) {
            // The bilinear sample is read from this unchanged image and written straight into
            // work. Returning false skips the nearest-pixel move.
            const RGBQUAD c = GetPixelColorInterpolated(nx, ny, Bilinear, OverflowBackground, nullptr);
            work.BlindSetPixelColor(x, y, c, true);
            return false;
        }
        sx = TruncToInt(nx);
        sy = TruncToInt(ny);
        return true;
    });
}

// Maps each selected pixel to a source point by its polar position about the image centre. Type 0
// samples from a radius r² / rmax, type 1 from sqrt(rmax * r), type 2 twists by r / Koeff radians,
// type 3 unrolls angle and radius onto x and y, and other types shift columns in 32-pixel bands.
// Pixels at or beyond rmax take the point (-1, -1).
bool CRaster::CircleTransform(int type, int32_t rmax, float Koeff)
{
    if (!dib)
        return false;
    int32_t left, bottom, right, top;
    SelectionArea(left, bottom, right, top);
    const int32_t xmid = head.biWidth / 2;
    const int32_t ymid = head.biHeight / 2;
    if (rmax == 0) {
        const auto dx = static_cast<float>(xmid - left);
        const auto dy = static_cast<float>(ymid - bottom);
        // By default the radius reaches the selection's left-bottom corner. For a 200 x 100 image
        // with no selection, xmid = 100 and ymid = 50, so rmax = trunc(sqrt(12500)) = 111.
        rmax = TruncToInt(std::sqrt(dx * dx + dy * dy));
    }
    if (Koeff == 0.0f)
        Koeff = 1.0f;
    const auto fmax = static_cast<float>(rmax);
    // The far edges of the area for the unrolled polar map.
    const auto xmax = static_cast<float>(selection ? info.selectionBox.right : head.biWidth);
    const auto ymax = static_cast<float>(selection ? info.selectionBox.top : head.biHeight);

    return DistortSelected([&](CRaster&, int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
        // Types below zero map nothing: the pixel stays where it is.
        if (type < 0)
            return true;
        const auto dx = static_cast<float>(xmid - x);
        const auto dy = static_cast<float>(ymid - y);
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r >= fmax) {
            sx = -1;
            sy = -1;
            return true;
        }
        float a = std::atan2(dy, dx);
        float nr = r;
        switch (type) {
        // Both radial maps keep 0 and fmax fixed. With fmax = 100 and r = 50, type 0 reads at
        // radius 25 and type 1 at about 70.7.
        case 0: nr = r * r / fmax; break;
        case 1: nr = std::sqrt(fmax * r); break;
        case 2: a += r / Koeff; break;
        case 3:
            // One full turn of angle spans xmax columns, and the radius spans ymax rows.
            sx = TruncToInt(std::fabs(a * xmax / 6.2831852f));
            sy = TruncToInt(std::fabs(ymax * r / fmax));
            return true;
        default:
            // x % 32 - 16 shifts by -16 … 15 across each band of 32 columns. Rows are left as they
            // are.
            sx = x + (x % 32) - 16;
            return true;
        }
        // The new angle and radius are converted back to a position about the centre.
        sx = TruncToInt(nr * std::cos(a)) + xmid;
        sy = ymid - TruncToInt(nr * std::sin(a));
        return true;
    });
}

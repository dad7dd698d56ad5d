// Reading a CRaster between pixel centres and outside its edges: the
// overflow methods, the interpolation kernels, point and area reads.
#include "imagecodec/core/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imagecodec/transforms/RasterTransformSupport.h"
#include "imagecodec/transforms/RasterRect2.h"

using RGBQUAD = CRaster::RGBQUAD;
using namespace RasterTransformSupport;

namespace {

// Pi in single precision, shared by the sinc, Lanczos, Blackman and Bessel kernels.
constexpr float kPi = 3.14159274f;

// Fixes the generalized cubic's parameter at -0.5 so that it fits the one-argument form that
// KernelOf hands out.
float GeneralizedCubicHalf(float x)
{
    return CRaster::KernelGeneralizedCubic(x, -0.5f);
}

} // namespace

// Maps a method to its one-argument kernel. NearestNeighbour, Lanczos and any method not listed
// here get nullptr. GetPixelColorInterpolated handles the first two apart, since Lanczos needs a
// radius, and reads every other nullptr method bilinearly.
Kernel RasterTransformSupport::KernelOf(CRaster::InterpolationMethod method)
{
    switch (method) {
    case CRaster::BSpline: return CRaster::KernelBSpline;
    case CRaster::Bicubic: return CRaster::KernelCubic;
    case CRaster::GeneralizedBicubic: return GeneralizedCubicHalf;
    case CRaster::Box: return CRaster::KernelBox;
    case CRaster::Hermite: return CRaster::KernelHermite;
    case CRaster::Hamming: return CRaster::KernelHamming;
    case CRaster::Sinc: return CRaster::KernelSinc;
    case CRaster::Blackman: return CRaster::KernelBlackman;
    case CRaster::Bessel: return CRaster::KernelBessel;
    case CRaster::Gaussian: return CRaster::KernelGaussian;
    case CRaster::Quadratic: return CRaster::KernelQuadratic;
    case CRaster::Mitchell: return CRaster::KernelMitchell;
    case CRaster::CatmullRom: return CRaster::KernelCatrom;
    default: return nullptr;
    }
}

namespace {

// num(v) / den(v), both polynomials given highest power first, evaluated
// in double precision and rounded to single.
template <size_t N>
float Rational(const double (&num)[N], const double (&den)[N], double v)
{
    // Horner's rule runs on numerator and denominator together, so both arrays must have the same
    // length N. The division happens once, in double, before rounding to float.
    double n = num[0], d = den[0];
    for (size_t i = 1; i < N; ++i) {
        n = n * v + num[i];
        d = d * v + den[i];
    }
    return static_cast<float>(n / d);
}

// (8 / x)^2, the variable of the large-argument approximations.
double EightOverSquared(float x)
{
    const double y = 8.0 / static_cast<double>(x);
    return y * y;
}

} // namespace

// ---------------------------------------------------------------------------
// Overflow

void CRaster::OverflowCoordinates(int32_t& x, int32_t& y, OverflowMethod ofMethod) const
{
    // A point already inside comes back untouched, whatever the method.
    if (IsInside(x, y))
        return;
    const int64_t w = head.biWidth;
    const int64_t h = head.biHeight;
    // With no pixels there is nothing to map onto, so the point stays outside;
    // GetPixelColorWithOverflow checks IsInside again afterwards.
    if (w <= 0 || h <= 0)
        return;
    // Working in 64 bits keeps -nx defined even for INT32_MIN.
    int64_t nx = x, ny = y;
    switch (ofMethod) {
    case OverflowWrap:
        // The remainder keeps the dividend's sign, so x = -1 with w = 10 gives -1 here and 9 after
        // the correction below.
        nx %= w;
        ny %= h;
        if (nx < 0)
            nx += w;
        if (ny < 0)
            ny += h;
        break;
    case OverflowRepeat:
        // Repeat snaps to the nearest edge pixel: x = -7 becomes 0, and x = 15 with w = 10 becomes
        // 9.
        nx = std::clamp<int64_t>(nx, 0, w - 1);
        ny = std::clamp<int64_t>(ny, 0, h - 1);
        break;
    case OverflowMirror:
        // Mirror folds back at the edge. With w = 10, x = -3 gives 3, and x = 12 gives 10 - 2 - 1
        // = 7.
        if (nx < 0)
            nx = (-nx) % w;
        else if (nx >= w)
            nx = w - (nx % w) - 1;
        if (ny < 0)
            ny = (-ny) % h;
        else if (ny >= h)
            ny = h - (ny % h) - 1;
        break;
    // Any other method leaves the point as given.
    default: return;
    }
    // Every mapped coordinate lies in [0, w) or [0, h), so these casts cannot lose bits.
    x = static_cast<int32_t>(nx);
    y = static_cast<int32_t>(ny);
}

void CRaster::OverflowCoordinates(float& x, float& y, OverflowMethod ofMethod) const
{
    const auto w = static_cast<float>(head.biWidth);
    const auto h = static_cast<float>(head.biHeight);
    // The same three mappings apply to fractional positions. In range means within [0, w) by [0,
    // h), which reaches past the last pixel's position.
    if (x >= 0 && x < w && y >= 0 && y < h)
        return;
    if (w <= 0 || h <= 0)
        return;
    switch (ofMethod) {
    case OverflowWrap:
        // fmod keeps the sign too: x = -2.5 with w = 10 gives -2.5, then 7.5.
        x = std::fmod(x, w);
        y = std::fmod(y, h);
        if (x < 0)
            x += w;
        if (y < 0)
            y += h;
        break;
    case OverflowRepeat:
        // Clamps to w - 1, the last pixel's position, so x = 12.7 with w = 10 becomes 9.
        x = std::clamp(x, 0.0f, w - 1);
        y = std::clamp(y, 0.0f, h - 1);
        break;
    case OverflowMirror:
        // With w = 10, x = -3.25 gives 3.25, and x = 12.5 gives 10 - (2.5 + 1) = 6.5.
        if (x < 0)
            x = std::fmod(-x, w);
        else if (x >= w)
            x = w - (std::fmod(x, w) + 1);
        if (y < 0)
            y = std::fmod(-y, h);
        else if (y >= h)
            y = h - (std::fmod(y, h) + 1);
        break;
    default: break;
    }
}

RGBQUAD CRaster::GetPixelColorWithOverflow(int32_t x, int32_t y, OverflowMethod ofMethod, const RGBQUAD* rplColor)
{
    // A stored pixel is returned whatever the overflow method.
    if (dib && IsInside(x, y))
        return StoredColor(*this, x, y);
    // Without a replacement colour, white with alpha 0 is used.
    RGBQUAD color = rplColor ? *rplColor : RGBQUAD{255, 255, 255, 0};
    // If there is no pixel buffer, or the method number lies outside
    // OverflowBackground..OverflowMirror, the replacement colour itself is the answer.
    if (!dib || ofMethod < OverflowBackground || ofMethod > OverflowMirror)
        return color;
    switch (ofMethod) {
    case OverflowBackground:
        // Background means the image's transparent colour: a palette entry for palette images and
        // the stored transColor otherwise. With no transparent index, the replacement colour is
        // used.
        if (info.transIndex >= 0) {
            if (head.biClrUsed)
                return GetPaletteColor(static_cast<uint8_t>(info.transIndex));
            return info.transColor;
        }
        return color;
    case OverflowTransparent:
        // With an alpha plane, the replacement colour is made fully transparent. Without one,
        // GetTransColor stands in when the image has a transparent index.
        if (alpha) {
            color.rgbReserved = 0;
            return color;
        }
        if (info.transIndex >= 0)
            return GetTransColor();
        return color;
    default:
        // The remaining methods move the point into the image and read the pixel there.
        OverflowCoordinates(x, y, ofMethod);
        // Mapping can leave the point outside, for instance on an image with no width or height,
        // so the replacement colour covers that case.
        if (!IsInside(x, y))
            return color;
        return StoredColor(*this, x, y);
    }
}

// ---------------------------------------------------------------------------
// Point and area reads

RGBQUAD CRaster::GetPixelColorInterpolated(float x, float y, InterpolationMethod method, OverflowMethod ofMethod,
                                           const RGBQUAD* rplColor)
{
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    int32_t ix = BlockStart(x);
    int32_t iy = BlockStart(y);
    // Only images without a palette are read through raw pointers below. Palette images always go
    // through GetPixelColorWithOverflow.
    const bool direct = dib && head.biClrUsed == 0;

    // Nearest neighbour adds one half before truncating and reads the single pixel through the
    // overflow path.
    if (method == NearestNeighbour)
        return GetPixelColorWithOverflow(TruncToInt(x + 0.5f), TruncToInt(y + 0.5f), ofMethod, rplColor);

    Kernel kernel = KernelOf(method);
    // Lanczos uses radius 6 and so 12 taps per axis; every other kernel spans 4.
    const int taps = method == Lanczos ? 12 : 4;
    if (method != Lanczos && !kernel) {
        // Bilinear, and any method number without a kernel of its own.
        if (ix < -1 || ix >= width || iy < -1 || iy >= height) {
            if (ofMethod >= OverflowColor && ofMethod <= OverflowTransparent)
                return GetPixelColorWithOverflow(-999, -999, ofMethod, rplColor);
            OverflowCoordinates(x, y, ofMethod);
            ix = BlockStart(x);
            iy = BlockStart(y);
        }
        // The fixed-point path needs pointer-readable pixels and all four corners inside, so that
        // no corner needs the overflow method.
        if (direct && ix >= 0 && ix + 1 < width && iy >= 0 && iy + 1 < height) {
            // The weights are in 256ths and always total 256. For dx = 64 and dy = 128: w11 = 8192
            // >> 8 = 32, w10 = 32, w01 = 96 and w00 = 256 - 64 - 128 + 32 = 96.
            const int dx = static_cast<int>(std::lround((x - static_cast<float>(ix)) * 256.0f));
            const int dy = static_cast<int>(std::lround((y - static_cast<float>(iy)) * 256.0f));
            const int w11 = (dx * dy) >> 8;
            const int w10 = dx - w11;
            const int w01 = dy - w11;
            const int w00 = 256 - dx - dy + w11;
            const uint8_t* p0 = BlindGetPixelPointer(ix, iy);
            // effWidth is the stored row length in bytes, so p1 points at the same column in the
            // next stored row.
            const uint8_t* p1 = p0 + info.effWidth;
            RGBQUAD c{};
            const auto mix = [&](int k) {
                return static_cast<uint8_t>(
                    std::clamp((p0[k] * w00 + p0[k + 3] * w10 + p1[k] * w01 + p1[k + 3] * w11) >> 8, 0, 255));
            };
            c.rgbBlue = mix(0);
            c.rgbGreen = mix(1);
            c.rgbRed = mix(2);
            if (alpha) {
                // The alpha plane holds one byte per pixel and width bytes per row, so the next
                // row starts width bytes further on.
                const uint8_t* a0 = alpha + PlaneIndex(ix, iy);
                const uint8_t* a1 = a0 + width;
                c.rgbReserved = static_cast<uint8_t>(
                    std::clamp((a0[0] * w00 + a0[1] * w10 + a1[0] * w01 + a1[1] * w11) >> 8, 0, 255));
            }
            return c;
        }
        // This float path serves palette images and blocks that touch the border. w00 works out to
        // (1 - fx)(1 - fy), so the four weights sum to 1.
        const float fx = x - static_cast<float>(ix);
        const float fy = y - static_cast<float>(iy);
        const float w11 = fx * fy;
        const float w01 = fy - w11;
        const float w10 = fx - w11;
        const float w00 = 1.0f - fx - w01;
        const RGBQUAD c00 = GetPixelColorWithOverflow(ix, iy, ofMethod, rplColor);
        const RGBQUAD c10 = GetPixelColorWithOverflow(ix + 1, iy, ofMethod, rplColor);
        const RGBQUAD c01 = GetPixelColorWithOverflow(ix, iy + 1, ofMethod, rplColor);
        const RGBQUAD c11 = GetPixelColorWithOverflow(ix + 1, iy + 1, ofMethod, rplColor);
        const auto mix = [&](uint8_t RGBQUAD::*channel) {
            return RoundChannel(c00.*channel * w00 + c10.*channel * w10 + c01.*channel * w01 +
                                c11.*channel * w11);
        };
        // Alpha stays 0 without an alpha plane, even when the overflow colour carries one.
        RGBQUAD c{mix(&RGBQUAD::rgbBlue), mix(&RGBQUAD::rgbGreen), mix(&RGBQUAD::rgbRed), 0};
        if (alpha)
            c.rgbReserved = mix(&RGBQUAD::rgbReserved);
        return c;
    }

    // Separable kernels over a block of taps x taps pixels.
    const int before = taps / 2 - 1; // taps left of (and including) ix: 1 or 5
    // The point is moved only when no tap of the block reaches the image. For 4 taps the block
    // spans ix - 1 to ix + 2; for 12 taps it spans ix - 5 to ix + 6.
    if (ix + (taps - before - 1) < 0 || ix - before >= width || iy + (taps - before - 1) < 0 ||
        iy - before >= height) {
        if (ofMethod >= OverflowColor && ofMethod <= OverflowTransparent)
            return GetPixelColorWithOverflow(-999, -999, ofMethod, rplColor);
        OverflowCoordinates(x, y, ofMethod);
        ix = BlockStart(x);
        iy = BlockStart(y);
    }
    float wx[12];
    float wy[12];
    // Each weight comes from the offset of its tap to the point. With ix = 3 and x = 3.25, the
    // taps at 2, 3, 4 and 5 sit at offsets -1.25, -0.25, 0.75 and 1.75.
    for (int k = 0; k < taps; ++k) {
        const auto tx = static_cast<float>(ix - before + k) - x;
        const auto ty = static_cast<float>(iy - before + k) - y;
        if (method == Lanczos) {
            wx[k] = KernelLanczosSinc(tx, 6.0f);
            wy[k] = KernelLanczosSinc(ty, 6.0f);
        } else {
            wx[k] = kernel(tx);
            wy[k] = kernel(ty);
        }
    }
    float sb = 0, sg = 0, sr = 0, sa = 0;
    // Inside means every tap of the block lies in the image, so rows can be read through pointers.
    // ix - before + taps - 1 comes out as ix + 2 or ix + 6.
    const bool inside = method == Lanczos
                            ? (ix - before >= 0 && ix + 6 < width && iy - before >= 0 && iy + 6 < height)
                            : (ix > 0 && ix + 2 < width && iy > 0 && iy + 2 < height);
    // Each source row is weighted along x first, then the row sums are combined along y.
    // ResampleKernelDirect forms its sums in this same order, so its results match.
    if (direct && inside) {
        for (int j = 0; j < taps; ++j) {
            const int32_t row = iy - before + j;
            const uint8_t* p = BlindGetPixelPointer(ix - before, row);
            const uint8_t* a = alpha ? alpha + PlaneIndex(ix - before, row) : nullptr;
            float rb = 0, rg = 0, rr = 0, ra = 0;
            for (int k = 0; k < taps; ++k) {
                rb += p[3 * k] * wx[k];
                rg += p[3 * k + 1] * wx[k];
                rr += p[3 * k + 2] * wx[k];
                if (a)
                    ra += a[k] * wx[k];
            }
            sb += rb * wy[j];
            sg += rg * wy[j];
            sr += rr * wy[j];
            sa += ra * wy[j];
        }
    } else {
        // Otherwise every tap goes through the overflow method, one pixel at a time.
        for (int j = 0; j < taps; ++j) {
            const int32_t row = iy - before + j;
            float rb = 0, rg = 0, rr = 0, ra = 0;
            for (int k = 0; k < taps; ++k) {
                const RGBQUAD c = GetPixelColorWithOverflow(ix - before + k, row, ofMethod, rplColor);
                rb += c.rgbBlue * wx[k];
                rg += c.rgbGreen * wx[k];
                rr += c.rgbRed * wx[k];
                ra += c.rgbReserved * wx[k];
            }
            sb += rb * wy[j];
            sg += rg * wy[j];
            sr += rr * wy[j];
            sa += ra * wy[j];
        }
    }
    // Kernels with negative lobes can push sums outside 0..255, and RoundChannel brings them back
    // into a byte. Alpha comes out 0 without an alpha plane, even though the overflow path summed
    // it.
    return RGBQUAD{RoundChannel(sb), RoundChannel(sg), RoundChannel(sr), alpha ? RoundChannel(sa) : uint8_t{0}};
}

// Adds one colour's channels, weighted by its share of the area, to the running sums. The caller
// divides by the whole area at the end.
void CRaster::AddAveragingCont(RGBQUAD const& color, float surf, float& rr, float& gg, float& bb, float& aa)
{
    rr += color.rgbRed * surf;
    gg += color.rgbGreen * surf;
    bb += color.rgbBlue * surf;
    aa += color.rgbReserved * surf;
}

RGBQUAD CRaster::GetAreaColorInterpolated(float xc, float yc, float w, float h, InterpolationMethod method,
                                          OverflowMethod ofMethod, const RGBQUAD* rplColor)
{
    // An area no larger than a pixel in both directions is handled as a point read.
    if (w <= 1 && h <= 1)
        return GetPixelColorInterpolated(xc, yc, method, ofMethod, rplColor);

    const CRasterRect2 area(xc - w / 2.0f, yc - h / 2.0f, xc + w / 2.0f, yc + h / 2.0f);
    // Pixel x covers x - 0.5 to x + 0.5, so adding one half and truncating finds the pixels that
    // hold each corner. For example, xc = 10.2 with w = 3 spans 8.7 to 11.7, giving xi1 = 9 and
    // xi2 = 12.
    const int32_t xi1 = TruncToInt(area.botLeft.x + 0.5f);
    const int32_t yi1 = TruncToInt(area.botLeft.y + 0.5f);
    const int32_t xi2 = TruncToInt(area.topRight.x + 0.5f);
    const int32_t yi2 = TruncToInt(area.topRight.y + 0.5f);
    float rr = 0, gg = 0, bb = 0, aa = 0;
    const auto cell = [](int32_t x, int32_t y) {
        return CRasterRect2(static_cast<float>(x) - 0.5f, static_cast<float>(y) - 0.5f, static_cast<float>(x) + 0.5f,
                            static_cast<float>(y) + 0.5f);
    };
    // A request spanning more pixels than any image can hold is nonsense;
    // its sum would never end.
    const int64_t span = (static_cast<int64_t>(xi2) - xi1 + 1) * (static_cast<int64_t>(yi2) - yi1 + 1);
    // An infinite size, or more than 2^31 cells, gives the replacement colour instead of a sum.
    if (!std::isfinite(w) || !std::isfinite(h) || span > (int64_t{1} << 31))
        return GetPixelColorWithOverflow(-999, -999, OverflowColor, rplColor);

    // When both sides exceed a pixel, pixels are read directly and the method plays no part.
    // Corner pixels get partial width times partial height, edge pixels one partial side, and
    // interior pixels weight 1. In the example above, wBL = 9.5 - 8.7 = 0.8 and wTR = 11.7 - 11.5
    // = 0.2, so the columns weigh 0.8, 1, 1 and 0.2, totalling the width of 3.
    if (w > 1 && h > 1) {
        const CRasterRect2 bl = area.CrossSection(cell(xi1, yi1));
        const CRasterRect2 tr = area.CrossSection(cell(xi2, yi2));
        const float wBL = bl.Width(), hBL = bl.Height();
        const float wTR = tr.Width(), hTR = tr.Height();
        const auto add = [&](int32_t x, int32_t y, float s) {
            AddAveragingCont(GetPixelColorWithOverflow(x, y, ofMethod, rplColor), s, rr, gg, bb, aa);
        };
        add(xi1, yi1, wBL * hBL);
        add(xi2, yi1, wTR * hBL);
        add(xi1, yi2, wBL * hTR);
        add(xi2, yi2, wTR * hTR);
        for (int32_t x = xi1 + 1; x < xi2; ++x) {
            add(x, yi1, hBL);
            add(x, yi2, hTR);
        }
        for (int32_t y = yi1 + 1; y < yi2; ++y) {
            add(xi1, y, wBL);
            add(xi2, y, wTR);
        }
        for (int32_t y = yi1 + 1; y < yi2; ++y)
            for (int32_t x = xi1 + 1; x < xi2; ++x)
                add(x, y, 1.0f);
    } else {
        // When one side is at most a pixel, each overlapped cell is interpolated by the method at
        // the centre of its overlap and weighted by the overlap's area.
        for (int32_t y = yi1; y <= yi2; ++y) {
            for (int32_t x = xi1; x <= xi2; ++x) {
                const CRasterRect2 cut = area.CrossSection(cell(x, y));
                const CRasterPoint2 centre = cut.Center();
                AddAveragingCont(GetPixelColorInterpolated(centre.x, centre.y, method, ofMethod, rplColor),
                                 cut.Surface(), rr, gg, bb, aa);
            }
        }
    }
    // Dividing by the area's surface turns the weighted sums into means.
    const float s = area.Surface();
    RGBQUAD c{AverageChannel(bb, s), AverageChannel(gg, s), AverageChannel(rr, s), 0};
    if (alpha)
        c.rgbReserved = AverageChannel(aa, s);
    return c;
}

// ---------------------------------------------------------------------------
// Kernels

float CRaster::KernelBSpline(float x)
{
    // Sums cubes of positive parts. Below -2 every term is zero, so only x > 2 needs the early
    // return. The result is 2/3 at 0 and 1/6 at ±1.
    if (x > 2.0f)
        return 0.0f;
    const auto cube = [](float v) { return v > 0.0f ? v * v * v : 0.0f; };
    const float a = x + 2.0f, b = x + 1.0f, c = x, d = x - 1.0f;
    return (cube(a) - 4.0f * cube(b) + 6.0f * cube(c) - 4.0f * cube(d)) * 0.166666672f;
}

float CRaster::KernelLinear(float t)
{
    // A triangle from -1 to 1 peaking at 1; KernelOf does not hand this one out.
    if (t < -1.0f)
        return 0.0f;
    if (t < 0.0f)
        return 1.0f + t;
    if (t < 1.0f)
        return 1.0f - t;
    return 0.0f;
}

float CRaster::KernelCubic(float t)
{
    // The generalized cubic with a = -1: 1 at 0, and 0 at ±1 and from ±2 outward.
    const float a = std::fabs(t);
    const float t2 = t * t;
    if (a < 1.0f)
        return a * t2 - 2.0f * t2 + 1.0f;
    if (a < 2.0f)
        return 4.0f - 8.0f * a + 5.0f * t2 - a * t2;
    return 0.0f;
}

float CRaster::KernelGeneralizedCubic(float t, float a)
{
    // A piecewise cubic in |t| that is 1 at 0 and 0 at |t| = 1 and 2 for any a. a sets the outer
    // lobe, whose value at 1.5 is a / 8.
    const float x = std::fabs(t);
    const float x2 = x * x;
    const float x3 = x2 * x;
    if (x < 1.0f)
        return (a + 2.0f) * x3 - (a + 3.0f) * x2 + 1.0f;
    if (x < 2.0f)
        return a * x3 - 5.0f * a * x2 + 8.0f * a * x - 4.0f * a;
    return 0.0f;
}

float CRaster::KernelLanczosSinc(float t, float r)
{
    // Computes sinc(t) times sinc(t / r), zero beyond r. t == 0 is answered directly because both
    // quotients would be 0 / 0.
    if (std::fabs(t) > r)
        return 0.0f;
    if (t == 0.0f)
        return 1.0f;
    const float pit = kPi * t;
    const float pitd = pit / r;
    return (std::sin(pit) / pit) * (std::sin(pitd) / pitd);
}

float CRaster::KernelBox(float x)
{
    // 1 on [-0.5, 0.5) and 0 elsewhere, so exactly one of any four taps spaced one apart gets
    // weight 1.
    if (x < -0.5f)
        return 0.0f;
    if (x < 0.5f)
        return 1.0f;
    return 0.0f;
}

float CRaster::KernelHermite(float x)
{
    // 2|x|³ - 3x² + 1, written out once for each sign; zero beyond ±1.
    if (x < -1.0f)
        return 0.0f;
    if (x < 0.0f)
        return (-2.0f * x - 3.0f) * x * x + 1.0f;
    if (x < 1.0f)
        return (2.0f * x - 3.0f) * x * x + 1.0f;
    return 0.0f;
}

float CRaster::KernelHamming(float x)
{
    // Hermite's drop from 1, scaled by 0.92, so at |x| = 1 it reaches 0.08 before the cut to 0.
    if (x < -1.0f)
        return 0.0f;
    if (x < 0.0f)
        return 0.92f * (-2.0f * x - 3.0f) * x * x + 1.0f;
    if (x < 1.0f)
        return 0.92f * (2.0f * x - 3.0f) * x * x + 1.0f;
    return 0.0f;
}

float CRaster::KernelSinc(float x)
{
    // No cut-off; the interpolator evaluates it only at its four taps.
    if (x == 0.0f)
        return 1.0f;
    const float px = kPi * x;
    return std::sin(px) / px;
}

float CRaster::KernelBlackman(float x)
{
    // 1 at 0 and 0 at ±1, with no cut-off; only the four taps are evaluated.
    return 0.42f + 0.5f * std::cos(kPi * x) + 0.08f * std::cos(2.0f * kPi * x);
}

float CRaster::KernelBessel_J1(float x)
{
    static constexpr double kNum[] = {2701.1227108923235,    -4695753.530642996,    3413234182.3017006,
                                      -1322983480332.1265,   290879526383477.56,    -3.588817569910106e16,
                                      2.3164335806340024e18, -6.672106568924916e19, 5.811993540016061e20};
    static constexpr double kDen[] = {1.0,
                                      1606.9315734814877,
                                      1501793.5949985855,
                                      1013863514.358674,
                                      524371026216.76495,
                                      208166122130760.75,
                                      6.092061398917522e16,
                                      1.185770712190321e19,
                                      1.1623987080032122e21};
    // A rational approximation in x², used only for arguments below 8.
    return Rational(kNum, kDen, static_cast<double>(x) * static_cast<double>(x));
}

float CRaster::KernelBessel_P1(float x)
{
    static constexpr double kNum[] = {1.2571716929145342, 211.15291828539623, 4985.4832060594335,
                                      31353.963110915956, 62758.84524716128,  35224.66491336798};
    static constexpr double kDen[] = {1.0, 203.07751891347593, 4930.396490181089, 31240.406381904104,
                                      62694.34695935605, 35224.66491336798};
    // A large-argument approximation in (8 / x)², used only from 8 up.
    return Rational(kNum, kDen, EightOverSquared(x));
}

float CRaster::KernelBessel_Q1(float x)
{
    static constexpr double kNum[] = {0.03532840052740124, 4.568171629551227,  83.18989576738508,
                                      425.98730116544425,  721.0391804904475,  351.17519143035526};
    static constexpr double kDen[] = {1.0, 103.81875854621337, 1811.1867005523513, 9152.231701516992,
                                      15414.177339265098, 7491.737417180912};
    // The companion of KernelBessel_P1, also in (8 / x)² and used only from 8 up.
    return Rational(kNum, kDen, EightOverSquared(x));
}

float CRaster::KernelBessel_Order1(float x)
{
    // An odd function: 0 at 0, otherwise the small-argument form times the signed x, or the
    // large-argument form with its sign restored.
    if (x == 0.0f)
        return 0.0f;
    const float p = std::fabs(x);
    if (p < 8.0f)
        return KernelBessel_J1(p) * x;
    // From |x| = 8 up, the amplitude sqrt(2 / (kPi * p)) multiplies a mix of P1 and Q1 weighted by
    // sines and cosines of p.
    const float sq2 = std::sqrt(2.0f);
    const float q = std::sqrt(2.0f / (kPi * p)) *
                    (KernelBessel_P1(p) * (1.0f / sq2 * (std::sin(p) - std::cos(p))) -
                     8.0f / p * KernelBessel_Q1(p) * (-1.0f / sq2 * (std::sin(p) + std::cos(p))));
    return x < 0.0f ? -q : q;
}

float CRaster::KernelBessel(float x)
{
    // Returns the limit as x goes to 0, because the division below would be 0 / 0.
    if (x == 0.0f)
        return 0.785398185f;
    return KernelBessel_Order1(kPi * x) / (2.0f * x);
}

float CRaster::KernelGaussian(float x)
{
    // A bell curve with no cut-off; only the taps are evaluated.
    return std::exp(-2.0f * x * x) * 0.797884583f;
}

float CRaster::KernelQuadratic(float x)
{
    // A piecewise quadratic whose pieces meet at 0.5 when |x| = 0.5 and reach 0 at ±1.5.
    if (x < -1.5f)
        return 0.0f;
    if (x < -0.5f)
        return 0.5f * (x + 1.5f) * (x + 1.5f);
    if (x < 0.5f)
        return 0.75f - x * x;
    if (x < 1.5f)
        return 0.5f * (x - 1.5f) * (x - 1.5f);
    return 0.0f;
}

float CRaster::KernelMitchell(float x)
{
    // A piecewise cubic in |x|: about 0.889 at 0, the pieces meet at about 0.0556 at |x| = 1, and
    // 0 at 2.
    const float a = std::fabs(x);
    const float x2 = x * x;
    if (a < 1.0f)
        return 0.888888896f + x2 * (-2.0f + 1.16666663f * a);
    if (a < 2.0f)
        return 1.77777779f - 3.33333325f * a + 2.0f * x2 - 0.388888866f * a * x2;
    return 0.0f;
}

float CRaster::KernelCatrom(float x)
{
    // The same curve as KernelGeneralizedCubic with a = -0.5, written in Horner form per interval:
    // 1 at 0, and 0 at ±1 and ±2.
    if (x < -2.0f)
        return 0.0f;
    if (x < -1.0f)
        return 0.5f * (4.0f + x * (8.0f + x * (5.0f + x)));
    if (x < 0.0f)
        return 0.5f * (2.0f + x * x * (-5.0f - 3.0f * x));
    if (x < 1.0f)
        return 0.5f * (2.0f + x * x * (-5.0f + 3.0f * x));
    if (x < 2.0f)
        return 0.5f * (4.0f + x * (-8.0f + x * (5.0f - x)));
    return 0.0f;
}

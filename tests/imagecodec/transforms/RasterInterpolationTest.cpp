// Reading between pixel centres and outside the image: kernels, overflow
// methods, point and area reads, and the small geometry classes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "imagecodec/core/Raster.h"
#include "imagecodec/transforms/RasterRect2.h"
#include "tests/imagecodec/transforms/TransformTestImages.h"

namespace {

using namespace TransformTestImages;

// Spot values of each kernel: zero outside its support (B-spline at 2.5, Lanczos of radius 6 at
// 6.5), the box's half-open interval (1 at -0.5 but 0 at 0.5), the order-1 Bessel odd in its
// argument (-10 gives the negation of +10), and the generalized cubic with parameter -0.5 negative
// in its outer lobe at 1.5.
TEST(RasterInterpolation, KernelValues)
{
    EXPECT_NEAR(CRaster::KernelBSpline(0), 2.0f / 3.0f, 1e-6);
    EXPECT_EQ(CRaster::KernelBSpline(2.5f), 0.0f);
    EXPECT_EQ(CRaster::KernelCubic(0), 1.0f);
    EXPECT_EQ(CRaster::KernelCatrom(1), 0.0f);
    EXPECT_EQ(CRaster::KernelBox(0.5f), 0.0f);
    EXPECT_EQ(CRaster::KernelBox(-0.5f), 1.0f);
    EXPECT_NEAR(CRaster::KernelLinear(-0.25f), 0.75f, 1e-7);
    EXPECT_NEAR(CRaster::KernelMitchell(0), 8.0f / 9.0f, 1e-6);
    EXPECT_NEAR(CRaster::KernelQuadratic(0), 0.75f, 1e-7);
    EXPECT_NEAR(CRaster::KernelGaussian(0), 0.797884583f, 1e-7);
    EXPECT_NEAR(CRaster::KernelBessel(0), 0.785398185f, 1e-7);
    // J1(1) = 0.44005; J1(10) = 0.04347 comes from the asymptotic form.
    EXPECT_NEAR(CRaster::KernelBessel_Order1(1.0f), 0.440051f, 1e-5);
    EXPECT_NEAR(CRaster::KernelBessel_Order1(10.0f), 0.0434727f, 1e-5);
    EXPECT_NEAR(CRaster::KernelBessel_Order1(-10.0f), -0.0434727f, 1e-5);
    EXPECT_NEAR(CRaster::KernelLanczosSinc(0.5f, 6), 0.63662f * 0.988616f, 1e-5);
    EXPECT_EQ(CRaster::KernelLanczosSinc(6.5f, 6), 0.0f);
    EXPECT_NEAR(CRaster::KernelGeneralizedCubic(1.5f, -0.5f), -0.0625f, 1e-7);
}

// Each case moves an out-of-range column of a 10-wide image by one method. Wrap takes the value
// modulo 10 into 0..9 (12 gives 2, -21 gives 9). Mirror reflects (-1 gives 1, 10 gives 9, 13 gives
// 6). Repeat clamps to 0 or 9. The colour method leaves the coordinate as it is. Row 3 is in range
// and must come back unchanged.
TEST(RasterInterpolation, OverflowCoordinates)
{
    // Wrapping by whole turns lands on the first column, not one past the
    // last.
    CRaster image(10, 10, 24);
    // One case: the method, the column passed in and the column expected back.
    struct Case {
        CRaster::OverflowMethod method;
        int in, out;
    };
    // INT32_MIN % 10 is -8 because C++ division truncates toward zero, so the last case expects
    // column 2; the three whole-turn cases (-10, 20, -30) expect 0.
    const Case cases[] = {
        {CRaster::OverflowWrap, -1, 9},
        {CRaster::OverflowWrap, 12, 2},
        {CRaster::OverflowWrap, -21, 9},
        {CRaster::OverflowMirror, -1, 1},
        {CRaster::OverflowMirror, 10, 9},
        {CRaster::OverflowMirror, 13, 6},
        {CRaster::OverflowRepeat, -5, 0},
        {CRaster::OverflowRepeat, 99, 9},
        {CRaster::OverflowColor, -5, -5},
        {CRaster::OverflowWrap, -10, 0},
        {CRaster::OverflowWrap, 20, 0},
        {CRaster::OverflowWrap, -30, 0},
        {CRaster::OverflowWrap, INT32_MIN, INT32_MIN % 10 + 10},
    };
    for (const Case& c : cases) {
        int x = c.in, y = 3;
        image.OverflowCoordinates(x, y, c.method);
        EXPECT_EQ(x, c.out) << c.method << " " << c.in;
        EXPECT_EQ(y, 3);
        // The float overload is checked with the same expected columns, on row 3.5.
        float fx = float(c.in), fy = 3.5f;
        // The INT32_MIN case is checked with the integer overload only.
        if (c.in == INT32_MIN)
            continue;
        image.OverflowCoordinates(fx, fy, c.method);
        EXPECT_FLOAT_EQ(fx, float(c.out)) << c.method << " " << c.in;
    }
}

// A 3 x 2 image whose red is 16 times (x + 1) and whose blue is y, so each expected colour names
// the pixel read: repeat clamps (5, 0) to column 2 (0x300000), and wrap sends (-1, 3) to (2, 1)
// (0x300001).
TEST(RasterInterpolation, PixelWithOverflow)
{
    CRaster image = MakeRgb(3, 2, [](int x, int y) { return uint32_t(0x100000 * (x + 1) + y); });
    // The replacement's alpha of 9 lets the transparent case show that its alpha is forced to 0.
    const CRaster::RGBQUAD red{0, 0, 255, 9};
    // With no replacement given, the colour method returns white with alpha 0.
    const CRaster::RGBQUAD white = image.GetPixelColorWithOverflow(-1, 0, CRaster::OverflowColor, nullptr);
    EXPECT_EQ(Rgb(white), 0xFFFFFFu);
    EXPECT_EQ(white.rgbReserved, 0);
    EXPECT_EQ(Rgb(image.GetPixelColorWithOverflow(5, 0, CRaster::OverflowColor, &red)), 0xFF0000u);
    EXPECT_EQ(Rgb(image.GetPixelColorWithOverflow(5, 0, CRaster::OverflowRepeat, &red)), 0x300000u);
    EXPECT_EQ(Rgb(image.GetPixelColorWithOverflow(-1, 3, CRaster::OverflowWrap, &red)), 0x300001u);
    // Background: the transparent colour once a transparent index is set.
    EXPECT_EQ(Rgb(image.GetPixelColorWithOverflow(9, 9, CRaster::OverflowBackground, &red)), 0xFF0000u);
    image.SetTransIndex(0);
    image.SetTransColor(Quad(0x00FF00));
    EXPECT_EQ(Rgb(image.GetPixelColorWithOverflow(9, 9, CRaster::OverflowBackground, &red)), 0x00FF00u);
    // Transparent with an alpha plane: the replacement with alpha 0.
    ASSERT_TRUE(image.AlphaCreate());
    const CRaster::RGBQUAD t = image.GetPixelColorWithOverflow(9, 9, CRaster::OverflowTransparent, &red);
    EXPECT_EQ(Rgb(t), 0xFF0000u);
    EXPECT_EQ(t.rgbReserved, 0);
    // An image with no pixels returns the replacement for an interpolated read.
    CRaster empty;
    EXPECT_EQ(Rgb(empty.GetPixelColorInterpolated(0, 0, CRaster::Bicubic, CRaster::OverflowRepeat, &red)), 0xFF0000u);
}

// Methods whose kernel is 1 at 0 and 0 at the other whole distances.
const CRaster::InterpolationMethod kInterpolating[] = {
    CRaster::NearestNeighbour, CRaster::Bilinear, CRaster::Bicubic, CRaster::GeneralizedBicubic, CRaster::Lanczos,
    CRaster::Box,              CRaster::Hermite,  CRaster::Sinc,    CRaster::CatmullRom};

// Every interpolating method, read at whole coordinates, returns the stored pixel for both an RGB
// image with an alpha plane and an 8-bit palette image, and it carries the alpha at (7, 7) through
// unchanged.
TEST(RasterInterpolation, PixelCentresReproduceThePixel)
{
    CRaster rgb = RandomRgb(16, 15, 3);
    ASSERT_TRUE(rgb.AlphaCreate());
    rgb.AlphaSet(7, 7, 33);
    // Indexes (13x + 29y) mod 256 give neighbouring pixels different palette entries.
    CRaster indexed = MakeIndexed(16, 15, 8, [](int x, int y) { return (x * 13 + y * 29) % 256; });
    for (auto method : kInterpolating) {
        for (CRaster* image : {&rgb, &indexed}) {
            for (int y = 0; y < 15; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const auto c = image->GetPixelColorInterpolated(float(x), float(y), method, CRaster::OverflowRepeat);
                    ASSERT_EQ(Rgb(c), Rgb(image->GetPixelColor(x, y))) << method << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(rgb.GetPixelColorInterpolated(7, 7, method, CRaster::OverflowRepeat).rgbReserved, 33) << method;
    }
}

// The colour a separable kernel gives at (x, y), from the kernel functions
// and a plain read with edge repeat.
uint32_t KernelExpect(CRaster& image, float x, float y, float (*kernel)(float), int taps)
{
    // The taps start taps/2 - 1 pixels before floor(x). For 4 taps at x = 14.25 the columns are
    // 13..16, at distances -1.25, -0.25, 0.75 and 1.75. For Lanczos's 12 taps they run from 5
    // before to 6 after.
    const int before = taps / 2 - 1;
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    float sum[3] = {};
    for (int j = 0; j < taps; ++j) {
        for (int k = 0; k < taps; ++k) {
            const int px = ix - before + k, py = iy - before + j;
            // The weight is the product of the two 1-D kernel values. The sum is never divided by
            // the total weight, so the method must match the raw kernel sums.
            const float w = kernel(float(px) - x) * kernel(float(py) - y);
            const auto c = image.GetPixelColorWithOverflow(px, py, CRaster::OverflowRepeat);
            sum[0] += c.rgbBlue * w;
            sum[1] += c.rgbGreen * w;
            sum[2] += c.rgbRed * w;
        }
    }
    uint8_t out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = uint8_t(std::lround(std::clamp(sum[i], 0.0f, 255.0f)));
    // Alpha is left at 0; only the three colour channels are compared.
    return Rgb(CRaster::RGBQUAD{out[0], out[1], out[2], 0});
}

// Lanczos6 and GenCubic fix the second kernel argument, so they fit the one-argument pointer in
// the cases below.
float Lanczos6(float x)
{
    return CRaster::KernelLanczosSinc(x, 6);
}
float GenCubic(float x)
{
    return CRaster::KernelGeneralizedCubic(x, -0.5f);
}

// Between pixels, each method's result must agree channel by channel, within 1, with the sum that
// its own kernel gives over the listed number of taps.
TEST(RasterInterpolation, BetweenPixelsFollowsTheKernels)
{
    struct Case {
        CRaster::InterpolationMethod method;
        float (*kernel)(float);
        int taps;
    };
    const Case cases[] = {
        {CRaster::BSpline, CRaster::KernelBSpline, 4},   {CRaster::Bicubic, CRaster::KernelCubic, 4},
        {CRaster::GeneralizedBicubic, GenCubic, 4},      {CRaster::Lanczos, Lanczos6, 12},
        {CRaster::Box, CRaster::KernelBox, 4},           {CRaster::Hermite, CRaster::KernelHermite, 4},
        {CRaster::Hamming, CRaster::KernelHamming, 4},   {CRaster::Sinc, CRaster::KernelSinc, 4},
        {CRaster::Blackman, CRaster::KernelBlackman, 4}, {CRaster::Bessel, CRaster::KernelBessel, 4},
        {CRaster::Gaussian, CRaster::KernelGaussian, 4}, {CRaster::Quadratic, CRaster::KernelQuadratic, 4},
        {CRaster::Mitchell, CRaster::KernelMitchell, 4}, {CRaster::CatmullRom, CRaster::KernelCatrom, 4},
    };
    // A smooth picture keeps every kernel's sums inside 0..255.
    CRaster image = MakeRgb(30, 30, [](int x, int y) {
        // Red runs 60..205, green 40..156 and blue 80..196 over the 30 x 30 picture.
        return uint32_t(((60 + 5 * x) << 16) | ((40 + 4 * y) << 8) | (80 + 2 * x + 2 * y));
    });
    // The last two points lie within two pixels of the edges, so the taps reach outside the image
    // and the repeat rule is used.
    const std::pair<float, float> points[] = {{14.25f, 15.5f}, {14.75f, 13.1f}, {0.3f, 0.6f}, {28.6f, 1.2f}};
    for (const Case& c : cases) {
        for (auto [x, y] : points) {
            const auto got = Rgb(image.GetPixelColorInterpolated(x, y, c.method, CRaster::OverflowRepeat));
            const auto want = KernelExpect(image, x, y, c.kernel, c.taps);
            // Shifts of 0, 8 and 16 take blue, green and red from the packed values.
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 1)
                    << c.method << " at " << x << "," << y;
        }
    }
}

TEST(RasterInterpolation, BilinearAndNearest)
{
    // Red is 40x, green is 60y and blue is a constant 7.
    CRaster image = MakeRgb(4, 4, [](int x, int y) { return uint32_t(0x010000 * (40 * x) + 0x000100 * (60 * y) + 7); });
    // Fixed point: dx = 64, dy = 128 of 256.
    const auto c = image.GetPixelColorInterpolated(1.25f, 2.5f, CRaster::Bilinear, CRaster::OverflowRepeat);
    // Red lies a quarter of the way from 40 to 80, so 50; green lies halfway from 120 to 180, so
    // 150.
    EXPECT_EQ(c.rgbRed, 50);
    EXPECT_EQ(c.rgbGreen, 150);
    EXPECT_EQ(c.rgbBlue, 7);
    // The same point in a palette image takes the float path.
    CRaster grey(4, 4, 8);
    grey.SetGrayPalette();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            grey.SetPixelIndex(x, y, uint8_t(40 * x + 10 * y));
    // Grey 40x + 10y at (1.25, 2.5) gives 50 + 25 = 75.
    EXPECT_EQ(grey.GetPixelColorInterpolated(1.25f, 2.5f, CRaster::Bilinear, CRaster::OverflowRepeat).rgbRed, 75);
    // Nearest neighbour rounds (2.4, 2.6) to column 2, row 3.
    EXPECT_EQ(Rgb(image.GetPixelColorInterpolated(2.4f, 2.6f, CRaster::NearestNeighbour)),
              Rgb(image.GetPixelColor(2, 3)));
    // Far outside with a colour method: the overflow colour.
    const CRaster::RGBQUAD blue{255, 0, 0, 0};
    // At x = -7.5 every tap is outside, so the result is the overflow colour alone; Rgb packs the
    // blue byte 255 low, as 0x0000FF.
    EXPECT_EQ(Rgb(image.GetPixelColorInterpolated(-7.5f, 1, CRaster::Bilinear, CRaster::OverflowColor, &blue)),
              0x0000FFu);
    // At x = -0.25 the block starts at column -1, read by the overflow method.
    const auto edge = image.GetPixelColorInterpolated(-0.25f, 0, CRaster::Bilinear, CRaster::OverflowColor, &blue);
    // The weights are 0.25 on the blue overflow column and 0.75 on the pixel's blue of 7: 63.75 +
    // 5.25 rounds to 69.
    EXPECT_EQ(edge.rgbBlue, std::lround(255 * 0.25f + 7 * 0.75f));
    // Far-off and non-finite points read nothing out of range.
    EXPECT_EQ(Rgb(image.GetPixelColorInterpolated(NAN, 1e30f, CRaster::CatmullRom, CRaster::OverflowColor, &blue)),
              0x0000FFu);
    // These reads have no expectation; they only have to return.
    image.GetPixelColorInterpolated(1e30f, -1e30f, CRaster::Lanczos, CRaster::OverflowMirror);
    image.GetPixelColorInterpolated(INFINITY, 2, CRaster::Bilinear, CRaster::OverflowWrap);
}

// An area read the size of one pixel equals the point read, a flat image gives its colour for any
// area, and larger boxes average the pixels they cover.
TEST(RasterInterpolation, AreaAverages)
{
    CRaster image = RandomRgb(12, 12, 5);
    for (auto [x, y] : {std::pair{3.0f, 4.0f}, std::pair{5.3f, 6.6f}})
        EXPECT_EQ(Rgb(image.GetAreaColorInterpolated(x, y, 1, 1, CRaster::Bicubic, CRaster::OverflowRepeat)),
                  Rgb(image.GetPixelColorInterpolated(x, y, CRaster::Bicubic, CRaster::OverflowRepeat)));
    CRaster flat = MakeRgb(20, 20, [](int, int) { return 0xFF7F01u; });
    // Areas with fractional centres and sizes, some of them narrower than a pixel in one
    // direction.
    const float areas[][4] = {{5, 5, 3, 3}, {9.3f, 7.7f, 4.6f, 2.2f}, {10, 10, 1, 6.5f}, {3.1f, 12, 0.7f, 3.3f}};
    for (const auto& a : areas)
        EXPECT_EQ(Rgb(flat.GetAreaColorInterpolated(a[0], a[1], a[2], a[3], CRaster::Bilinear, CRaster::OverflowRepeat)),
                  0xFF7F01u)
            << a[0] << "," << a[1] << " " << a[2] << "x" << a[3];
    // A 2 x 2 box on pixel corners averages four pixels.
    CRaster four = MakeRgb(2, 2, [](int x, int y) { return uint32_t(10 + 20 * x + 40 * y); });
    // The blue values are 10, 30, 50 and 70, so the box centred on the four pixels averages 40.
    EXPECT_EQ(four.GetAreaColorInterpolated(0.5f, 0.5f, 2, 2, CRaster::Bilinear, CRaster::OverflowRepeat).rgbBlue, 40);
    // An area wider than a pixel but not taller (or the other way round)
    // still averages what it covers: half of each of two pixels.
    EXPECT_EQ(
        four.GetAreaColorInterpolated(0.5f, 0.0f, 2, 1, CRaster::NearestNeighbour, CRaster::OverflowRepeat).rgbBlue,
        20);
    // A 1 x 2 box centred on column 0 spans rows 0 and 1 there, giving (10 + 50) / 2 = 30; the 2 x
    // 1 box above gives (10 + 30) / 2 = 20.
    EXPECT_EQ(
        four.GetAreaColorInterpolated(0.0f, 0.5f, 1, 2, CRaster::NearestNeighbour, CRaster::OverflowRepeat).rgbBlue,
        30);
}

// A rectangle is built from its bottom-left corner and then its top-right corner. CrossSection of
// (0,0)-(2,2) and (1,1)-(3,3) is (1,1)-(2,2), with surface 1. Disjoint rectangles give an all-zero
// rectangle. The 3-4 point distance is 5.
TEST(RasterInterpolation, PointsAndRectangles)
{
    const CRasterRect2 a(0, 0, 2, 2);
    const CRasterRect2 cs = a.CrossSection(CRasterRect2(1, 1, 3, 3));
    EXPECT_EQ(cs.botLeft.x, 1);
    EXPECT_EQ(cs.botLeft.y, 1);
    EXPECT_EQ(cs.topRight.x, 2);
    EXPECT_EQ(cs.topRight.y, 2);
    EXPECT_EQ(cs.Surface(), 1);
    const CRasterRect2 none = a.CrossSection(CRasterRect2(3, 3, 4, 4));
    EXPECT_EQ(none.Surface(), 0);
    EXPECT_EQ(none.topRight.x, 0);
    EXPECT_EQ(a.Center().x, 1);
    EXPECT_EQ(CRasterRect2(1, 2, 4, 8).Width(), 3);
    EXPECT_EQ(CRasterRect2(1, 2, 4, 8).Height(), 6);
    EXPECT_EQ(CRasterPoint2(0, 0).Distance(CRasterPoint2(3, 4)), 5);
    EXPECT_EQ(CRasterPoint2().x, 0);
}

} // namespace

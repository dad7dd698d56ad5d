// Resample, Resample2 and QIShrink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imagecodec/core/Raster.h"
#include "tests/imagecodec/transforms/TransformTestImages.h"

namespace {

using namespace TransformTestImages;

TEST(RasterResample, SameSizeCopiesIntoDestinationOnly)
{
    CRaster image = RandomRgb(5, 4, 1);
    ASSERT_TRUE(image.AlphaCreate());
    const auto before = Pixels(image);
    CRaster dst;
    ASSERT_TRUE(image.Resample(5, 4, 0, &dst));
    EXPECT_EQ(Pixels(dst), before);
    EXPECT_TRUE(dst.AlphaIsValid());
    ASSERT_TRUE(image.Resample(5, 4, 0));
    EXPECT_EQ(Pixels(image), before);
    EXPECT_TRUE(image.AlphaIsValid());
    EXPECT_FALSE(image.Resample(0, 4, 0));
    EXPECT_FALSE(image.Resample2(5, -1));
}

TEST(RasterResample, ModesOnSmallImages)
{
    CRaster source = MakeRgb(4, 4, [](int x, int y) { return uint32_t(0x0A0000 * x + 0x000A00 * y + 4 * x + 8 * y); });
    CRaster nearest(source);
    ASSERT_TRUE(nearest.Resample(2, 2, 1));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(Rgb(nearest.GetPixelColor(x, y)), Rgb(source.GetPixelColor(2 * x, 2 * y)));

    // Mode 0 shrinking a 24-bit image: each result pixel is its block's mean.
    CRaster area = RandomRgb(4, 4, 9);
    CRaster shrunk(area);
    ASSERT_TRUE(shrunk.Resample(2, 2, 0));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            int sum[3] = {};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const auto c = area.GetPixelColor(2 * x + i, 2 * y + j);
                    sum[0] += c.rgbBlue;
                    sum[1] += c.rgbGreen;
                    sum[2] += c.rgbRed;
                }
            const auto c = shrunk.GetPixelColor(x, y);
            EXPECT_EQ(c.rgbBlue, sum[0] / 4);
            EXPECT_EQ(c.rgbGreen, sum[1] / 4);
            EXPECT_EQ(c.rgbRed, sum[2] / 4);
        }
    }

    // Wider, same height: bilinear, not area averaging.
    CRaster ramp = MakeRgb(32, 32, [](int x, int) { return uint32_t(8 * x); });
    ASSERT_TRUE(ramp.Resample(64, 32, 0));
    EXPECT_EQ(ramp.GetPixelColor(3, 5).rgbBlue, 12); // x = 1.5: between 8 and 16

    // Bicubic B-spline of a flat image stays flat; of a palette image too.
    CRaster flat = MakeRgb(9, 7, [](int, int) { return 0x4080C0u; });
    ASSERT_TRUE(flat.Resample(20, 3, 2));
    for (uint32_t v : Pixels(flat))
        EXPECT_EQ(v, 0x4080C0u);
    CRaster indexed = MakeIndexed(6, 6, 8, [](int, int) { return 17; });
    const uint32_t colour = Rgb(indexed.GetPaletteColor(17));
    ASSERT_TRUE(indexed.Resample(3, 9, 2));
    EXPECT_EQ(Rgb(indexed.GetPixelColor(2, 8)), colour);
}

TEST(RasterResample, AlphaDroppedByResampleKeptByResample2)
{
    CRaster image = RandomRgb(8, 8, 2);
    ASSERT_TRUE(image.AlphaCreate());
    image.AlphaSet(uint8_t(90));
    CRaster a(image), b(image);
    ASSERT_TRUE(a.Resample(4, 4, 0));
    EXPECT_FALSE(a.AlphaIsValid());
    ASSERT_TRUE(b.Resample2(4, 4, CRaster::Bilinear));
    ASSERT_TRUE(b.AlphaIsValid());
    EXPECT_EQ(b.AlphaGet(3, 3), 90);
}

TEST(RasterResample, Resample2AveragesOrInterpolates)
{
    CRaster image = RandomRgb(40, 30, 4);
    CRaster averaged(image);
    ASSERT_TRUE(averaged.Resample2(13, 7, CRaster::Bicubic, CRaster::OverflowRepeat));
    // The direct area sum agrees with the general area reader.
    const float xs = 40.0f / 13, ys = 30.0f / 7;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 13; ++x) {
            const auto want = image.GetAreaColorInterpolated((x + 0.5f) * xs - 0.5f, (y + 0.5f) * ys - 0.5f, xs, ys,
                                                             CRaster::Bicubic, CRaster::OverflowRepeat);
            const auto got = averaged.GetPixelColor(x, y);
            EXPECT_NEAR(got.rgbBlue, want.rgbBlue, 1);
            EXPECT_NEAR(got.rgbGreen, want.rgbGreen, 1);
            EXPECT_NEAR(got.rgbRed, want.rgbRed, 1);
        }
    }
    // Averaging disabled: a point read at the source point.
    CRaster point(image);
    ASSERT_TRUE(point.Resample2(20, 15, CRaster::NearestNeighbour, CRaster::OverflowRepeat, nullptr, true));
    EXPECT_EQ(Rgb(point.GetPixelColor(4, 6)), Rgb(image.GetPixelColor(9, 13)));
    // Enlarging a palette image interpolates and writes the nearest entry.
    CRaster indexed = MakeIndexed(4, 4, 8, [](int x, int y) { return x + 4 * y; });
    ASSERT_TRUE(indexed.Resample2(8, 8, CRaster::NearestNeighbour));
    EXPECT_EQ(indexed.GetPixelIndex(7, 7), 15);
}

// The kernels other libraries share, in double precision: box, linear,
// cubic B-spline, Catmull-Rom and Mitchell-Netravali (B = C = 1/3).
double PlainKernel(CRaster::InterpolationMethod method, double t)
{
    const double a = std::fabs(t);
    switch (method) {
    case CRaster::Box: return t >= -0.5 && t < 0.5 ? 1.0 : 0.0;
    case CRaster::Bilinear: return std::max(0.0, 1.0 - a);
    case CRaster::BSpline:
        return a < 1 ? (4 - 6 * a * a + 3 * a * a * a) / 6 : a < 2 ? (2 - a) * (2 - a) * (2 - a) / 6 : 0;
    case CRaster::CatmullRom:
        return a < 1 ? 1.5 * a * a * a - 2.5 * a * a + 1 : a < 2 ? -0.5 * a * a * a + 2.5 * a * a - 4 * a + 2 : 0;
    case CRaster::Mitchell:
        return a < 1   ? (7 * a * a * a - 12 * a * a + 16.0 / 3) / 6
               : a < 2 ? (-7.0 / 3 * a * a * a + 12 * a * a - 20 * a + 32.0 / 3) / 6
                       : 0;
    default: return 0;
    }
}

// One axis of the plain enlargement: the source point (i + 0.5) * size /
// newSize - 0.5, its 4 taps clamped into the image (the edge pixel
// repeats) and their weights normalised to sum 1.
struct PlainTaps {
    int at[4];
    double weight[4];
};

PlainTaps PlainAxis(CRaster::InterpolationMethod method, int i, int size, int newSize)
{
    const double s = (i + 0.5) * size / newSize - 0.5;
    const int first = int(std::floor(s)) - 1;
    PlainTaps t{};
    double total = 0;
    for (int k = 0; k < 4; ++k) {
        t.at[k] = std::clamp(first + k, 0, size - 1);
        t.weight[k] = PlainKernel(method, first + k - s);
        total += t.weight[k];
    }
    for (double& w : t.weight)
        w /= total;
    return t;
}

// Blue, green, red and alpha of every pixel (bottom row first) of the plain
// separable enlargement, rounded to the nearest level.
std::vector<int> PlainEnlarge(const CRaster& src, int newW, int newH, CRaster::InterpolationMethod method)
{
    const int w = int(src.GetWidth()), h = int(src.GetHeight());
    std::vector<int> out;
    for (int y = 0; y < newH; ++y) {
        const PlainTaps rows = PlainAxis(method, y, h, newH);
        for (int x = 0; x < newW; ++x) {
            const PlainTaps cols = PlainAxis(method, x, w, newW);
            double sum[4] = {};
            for (int j = 0; j < 4; ++j)
                for (int k = 0; k < 4; ++k) {
                    const auto c = src.GetPixelColor(cols.at[k], rows.at[j]);
                    const double wt = rows.weight[j] * cols.weight[k];
                    sum[0] += c.rgbBlue * wt;
                    sum[1] += c.rgbGreen * wt;
                    sum[2] += c.rgbRed * wt;
                    sum[3] += (src.AlphaIsValid() ? src.AlphaGet(cols.at[k], rows.at[j]) : 0) * wt;
                }
            for (double v : sum)
                out.push_back(int(std::lround(std::clamp(v, 0.0, 255.0))));
        }
    }
    return out;
}

TEST(RasterResample, EnlargementAgreesWithThePlainKernelsWithinOneLevel)
{
    // Smooth pictures (gradients with a gentle ripple), one with an alpha
    // plane: the 256ths of the bilinear weights stay within a level there.
    const auto smooth = [](int w, int h) {
        return MakeRgb(w, h, [&](int x, int y) {
            const auto ch = [](double v) { return uint32_t(std::clamp(int(std::lround(v)), 0, 255)); };
            return ch(200.0 * x / w + 20 * std::sin(y * 0.9)) << 16 | ch(40 + 180.0 * y / h) << 8 |
                   ch(128 + 60 * std::cos((x + y) * 0.7));
        });
    };
    CRaster withAlpha = smooth(16, 12);
    ASSERT_TRUE(withAlpha.AlphaCreate());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            withAlpha.AlphaSet(x, y, uint8_t(40 + 11 * x + 3 * y));
    struct Case {
        CRaster source;
        int newW, newH;
    };
    // Twice the size, odd ratios, a single column and the smallest image.
    const Case cases[] = {{withAlpha, 32, 24},
                          {smooth(23, 17), 61, 40},
                          {smooth(7, 5), 19, 13},
                          {smooth(1, 6), 3, 13},
                          {smooth(3, 3), 7, 7}};
    for (const Case& c : cases) {
        for (auto method :
             {CRaster::Box, CRaster::Bilinear, CRaster::BSpline, CRaster::CatmullRom, CRaster::Mitchell}) {
            SCOPED_TRACE(std::to_string(c.source.GetWidth()) + "x" + std::to_string(c.source.GetHeight()) + " to " +
                         std::to_string(c.newW) + "x" + std::to_string(c.newH) + " method " + std::to_string(method));
            CRaster result;
            ASSERT_TRUE(
                const_cast<CRaster&>(c.source).Resample2(c.newW, c.newH, method, CRaster::OverflowRepeat, &result));
            ASSERT_EQ(int(result.GetWidth()), c.newW);
            ASSERT_EQ(int(result.GetHeight()), c.newH);
            ASSERT_EQ(result.AlphaIsValid(), c.source.AlphaIsValid());
            const std::vector<int> want = PlainEnlarge(c.source, c.newW, c.newH, method);
            int largest = 0;
            for (int y = 0; y < c.newH; ++y)
                for (int x = 0; x < c.newW; ++x) {
                    const auto got = result.GetPixelColor(x, y);
                    const int ours[4] = {got.rgbBlue, got.rgbGreen, got.rgbRed,
                                         result.AlphaIsValid() ? result.AlphaGet(x, y) : 0};
                    for (int k = 0; k < 4; ++k)
                        largest = std::max(largest, std::abs(ours[k] - want[size_t(4 * (y * c.newW + x) + k)]));
                }
            EXPECT_LE(largest, 1);
        }
    }
}

TEST(RasterResample, WorkingRowsOverTheMemoryCapFallBackToPointReads)
{
    // The result (one row of 1000 pixels) fits under the cap, the rows the
    // passes would keep do not: the same pixels, read point by point.
    const CRaster image = RandomRgb(4, 4, 5);
    for (auto method : {CRaster::Bilinear, CRaster::CatmullRom, CRaster::Lanczos}) {
        SCOPED_TRACE("method " + std::to_string(method));
        CRaster free, capped;
        ASSERT_TRUE(const_cast<CRaster&>(image).Resample2(1000, 1, method, CRaster::OverflowRepeat, &free, true));
        const uint64_t saved = CRaster::GetMaxMemory();
        CRaster::SetMaxMemory(6000);
        const bool made =
            const_cast<CRaster&>(image).Resample2(1000, 1, method, CRaster::OverflowRepeat, &capped, true);
        CRaster::SetMaxMemory(saved);
        ASSERT_TRUE(made);
        EXPECT_EQ(Pixels(capped), Pixels(free));
    }
}

TEST(RasterResample, QIShrinkBoxes)
{
    CRaster image = MakeRgb(4, 1, [](int x, int) { return uint32_t(10 * (x + 1)); });
    CRaster half(image);
    ASSERT_TRUE(half.QIShrink(2, 1));
    EXPECT_EQ(half.GetPixelColor(0, 0).rgbBlue, 15);
    EXPECT_EQ(half.GetPixelColor(1, 0).rgbBlue, 35);

    CRaster tall = RandomRgb(5, 6, 8);
    CRaster columns(tall);
    ASSERT_TRUE(columns.QIShrink(5, 3));
    for (int x = 0; x < 5; ++x) {
        const auto a = tall.GetPixelColor(x, 0), b = tall.GetPixelColor(x, 1);
        EXPECT_EQ(columns.GetPixelColor(x, 0).rgbRed, (a.rgbRed + b.rgbRed) / 2);
    }

    CRaster big(image);
    EXPECT_FALSE(big.QIShrink(5, 1));
    EXPECT_STREQ(big.GetLastError(), "QIShrink can't enlarge image");
    EXPECT_EQ(big.GetWidth(), 4u);

    // Palette image with alpha: colours averaged, the nearest entry written,
    // alpha averaged into a plane of its own.
    CRaster grey(4, 2, 8);
    grey.SetGrayPalette();
    for (int x = 0; x < 4; ++x) {
        grey.SetPixelIndex(x, 0, uint8_t(20 * x));
        grey.SetPixelIndex(x, 1, uint8_t(20 * x + 40));
    }
    ASSERT_TRUE(grey.AlphaCreate());
    grey.AlphaSet(0, 0, 0);
    ASSERT_TRUE(grey.QIShrink(2, 1));
    EXPECT_EQ(grey.GetPixelIndex(0, 0), 30);
    EXPECT_EQ(grey.GetPixelIndex(1, 0), 70);
    EXPECT_EQ(grey.AlphaGet(0, 0), 191);
}

TEST(RasterResample, LargeAreasDoNotOverflow)
{
    // Resample's thousandths: 40000 pixels x 255 x 1000 passes 2^31.
    CRaster white = MakeRgb(200, 200, [](int, int) { return 0xFFFFFFu; });
    ASSERT_TRUE(white.Resample(1, 1, 0));
    EXPECT_EQ(Rgb(white.GetPixelColor(0, 0)), 0xFFFFFFu);

    // QIShrink's sums: more than 2^32 / 255 pixels in one cell.
    CRaster huge(4200, 4100, 24);
    std::memset(huge.GetBits(), 0xFF, size_t(huge.GetEffWidth()) * huge.GetHeight());
    ASSERT_TRUE(huge.QIShrink(1, 1));
    EXPECT_EQ(Rgb(huge.GetPixelColor(0, 0)), 0xFFFFFFu);
}

TEST(RasterResample, RightAndTopEdgesAreWritten)
{
    // Ratios whose steps do not add up exactly in single precision: every
    // result pixel of a flat image, the last column and row included, keeps
    // the colour.
    const std::pair<int, int> sizes[][2] = {{{1000, 777}, {333, 259}}, {{997, 601}, {996, 600}}, {{301, 7}, {7, 3}}};
    for (const auto& s : sizes) {
        const auto [w, h] = s[0];
        const auto [nw, nh] = s[1];
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " -> " + std::to_string(nw) + "x" + std::to_string(nh));
        const CRaster flat = MakeRgb(w, h, [](int, int) { return 0xC8C8C8u; });
        for (int op = 0; op < 3; ++op) {
            CRaster image(flat);
            ASSERT_TRUE(op == 0   ? image.Resample(nw, nh, 0)
                        : op == 1 ? image.Resample2(nw, nh, CRaster::Bilinear, CRaster::OverflowRepeat)
                                  : image.QIShrink(nw, nh));
            ASSERT_EQ(int(image.GetWidth()), nw);
            for (int y = 0; y < nh; ++y)
                for (int x = 0; x < nw; ++x)
                    ASSERT_NEAR(image.GetPixelColor(x, y).rgbGreen, 0xC8, 1) << "op " << op << " at " << x << "," << y;
        }
    }
}

TEST(RasterResample, EscapeKeepsPartialResult)
{
    CRaster image = MakeRgb(64, 64, [](int, int) { return 0xFFFFFFu; });
    image.SetEscape(1);
    ASSERT_TRUE(image.QIShrink(8, 8));
    EXPECT_EQ(image.GetWidth(), 8u);
    EXPECT_EQ(Rgb(image.GetPixelColor(0, 0)), 0u); // nothing computed yet

    CRaster done = MakeRgb(64, 64, [](int, int) { return 0xFFFFFFu; });
    ASSERT_TRUE(done.Resample2(16, 16, CRaster::Bilinear));
    EXPECT_EQ(done.GetProgress(), 93); // last row published: 100 * 15 / 16
}

} // namespace

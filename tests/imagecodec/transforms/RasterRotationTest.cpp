// Free rotation, rotated crops, skew and circle distortions.
#include <gtest/gtest.h>

#include <string>

#include "imagecodec/core/Raster.h"
#include "tests/imagecodec/transforms/TransformTestImages.h"

namespace {

using namespace TransformTestImages;
using RECT = CRaster::RECT;

// Checks that turns of 0, 360 and -360 degrees give back the source pixels exactly for nearest,
// bilinear and Catmull-Rom reads, once with the last Rotate2 argument true and once false. The
// false form may enlarge the canvas, so equal pixel lists also show that no border was added for a
// whole turn.
TEST(RasterRotation, WholeTurnsReturnTheImage)
{
    const CRaster source = RandomRgb(9, 6, 11);
    for (float angle : {0.0f, 360.0f, -360.0f}) {
        for (auto method : {CRaster::NearestNeighbour, CRaster::Bilinear, CRaster::CatmullRom}) {
            SCOPED_TRACE(std::to_string(angle) + " method " + std::to_string(method));
            CRaster image(source);
            ASSERT_TRUE(image.Rotate2(angle, nullptr, method, CRaster::OverflowRepeat, nullptr, false, true));
            EXPECT_EQ(Pixels(image), Pixels(source));
            CRaster grown(source);
            ASSERT_TRUE(grown.Rotate2(angle, nullptr, method, CRaster::OverflowRepeat, nullptr, false, false));
            EXPECT_EQ(Pixels(grown), Pixels(source));
        }
    }
    // With right angles optimized: 0 copies into the destination, 90 is the
    // exact quarter turn.
    CRaster copy;
    CRaster image(source);
    ASSERT_TRUE(image.Rotate2(0, &copy));
    EXPECT_EQ(Pixels(copy), Pixels(source));
    // Rotate2(90) with the default arguments must match RotateRight pixel for pixel.
    CRaster right(source), turned(source);
    ASSERT_TRUE(right.Rotate2(90));
    ASSERT_TRUE(turned.RotateRight());
    EXPECT_EQ(Pixels(right), Pixels(turned));
    // The 9 x 6 source turned a quarter becomes 6 wide. A right turn followed by Rotate180 is the
    // left quarter turn, so turned, already turned right above, is the reference for -90.
    CRaster left(source);
    ASSERT_TRUE(left.Rotate2(-90));
    ASSERT_TRUE(turned.Rotate180());
    ASSERT_EQ(left.GetWidth(), 6u);
    EXPECT_EQ(Pixels(left), Pixels(turned));
}

// Rotate(0) still frames the image: the 5 x 4 source grows to 7 x 6, with the source at offset (1,
// 1) and a one-pixel border around it.
TEST(RasterRotation, SimpleRotateByZeroFramesTheImage)
{
    const CRaster source = RandomRgb(5, 4, 12);
    CRaster image(source);
    ASSERT_TRUE(image.AlphaCreate());
    ASSERT_TRUE(image.Rotate(0));
    ASSERT_EQ(image.GetWidth(), 7u);
    ASSERT_EQ(image.GetHeight(), 6u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Rgb(image.GetPixelColor(x + 1, y + 1)), Rgb(source.GetPixelColor(x, y)));
    // (6, 5) is a border corner and stays fully transparent; (3, 3) is source pixel (2, 2) and is
    // opaque.
    EXPECT_EQ(image.AlphaGet(6, 5), 0);
    EXPECT_EQ(image.AlphaGet(3, 3), 255);

    // A quarter turn clockwise by the simple form: a 6 x 6 frame whose
    // columns 2-5, rows 0-3 hold the source turned, by index.
    CRaster indexed = MakeIndexed(4, 4, 8, [](int x, int y) { return x + 4 * y; });
    ASSERT_TRUE(indexed.Rotate(90));
    ASSERT_EQ(indexed.GetWidth(), 6u);
    ASSERT_EQ(indexed.GetHeight(), 6u);
    // Result (x, y) must hold source pixel (3 - y, x - 2), whose index is its x plus 4 times its
    // y; for example, result (2, 0) holds source (3, 0), index 3.
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 6; ++x)
            EXPECT_EQ(indexed.GetPixelIndex(x, y), (3 - y) + 4 * (x - 2)) << x << "," << y;
    // A NaN angle is refused.
    EXPECT_FALSE(indexed.Rotate(NAN));
}

// A 45 degree turn that keeps the 20 x 20 size leaves the corners outside the turned source.
// OverflowColor fills them with the given colour, {0, 0, 255, 0} in blue, green, red order, which
// is pure red, while the centre keeps the source colour.
TEST(RasterRotation, KeepSizeFillsCornersByOverflow)
{
    CRaster image = MakeRgb(20, 20, [](int, int) { return 0x336699u; });
    const CRaster::RGBQUAD red{0, 0, 255, 0};
    ASSERT_TRUE(image.Rotate2(45, nullptr, CRaster::Bilinear, CRaster::OverflowColor, &red, false, true));
    ASSERT_EQ(image.GetWidth(), 20u);
    EXPECT_EQ(Rgb(image.GetPixelColor(0, 0)), 0xFF0000u);
    EXPECT_EQ(Rgb(image.GetPixelColor(10, 10)), 0x336699u);
    // Escape before the start: the result is handed over unfilled.
    CRaster stopped = MakeRgb(20, 20, [](int, int) { return 0x336699u; });
    // With escape set before the start, Rotate2 still returns true and hands back the enlarged
    // canvas for 30 degrees, but its centre has not been filled and reads black.
    stopped.SetEscape(1);
    ASSERT_TRUE(stopped.Rotate2(30));
    EXPECT_NE(stopped.GetWidth(), 20u);
    EXPECT_EQ(Rgb(stopped.GetPixelColor(int(stopped.GetWidth()) / 2, int(stopped.GetHeight()) / 2)), 0u);
}

// An angle near zero must crop exactly like Crop(3, 2, 13, 10), the rectangle's left and top plus
// its 10 x 8 size. A rectangle starting at x 25 runs past the 30-pixel width, so the call fails
// and leaves the image untouched.
TEST(RasterRotation, CropRotatedRectangle)
{
    const CRaster source = RandomRgb(30, 20, 13);
    CRaster tiny(source), plain(source);
    ASSERT_TRUE(tiny.CropRotatedRectangle(3, 2, 10, 8, 0.0001f));
    ASSERT_TRUE(plain.Crop(3, 2, 13, 10));
    EXPECT_EQ(Pixels(tiny), Pixels(plain));
    CRaster outside(source);
    EXPECT_FALSE(outside.CropRotatedRectangle(25, 2, 10, 8, 0.3f));
    EXPECT_EQ(Pixels(outside), Pixels(source));
    CRaster turned(source);
    ASSERT_TRUE(turned.CropRotatedRectangle(8, 2, 10, 6, 0.3f));
    // A turned crop keeps the requested 10 x 6 size to within a pixel.
    EXPECT_NEAR(int(turned.GetWidth()), 10, 1);
    EXPECT_NEAR(int(turned.GetHeight()), 6, 1);
}

// Zero skew factors around the pivot (3, 4) must leave 8-bit and 24-bit images unchanged, both
// with and without interpolation.
TEST(RasterRotation, IdentityDistortionsReturnTheImage)
{
    for (int bpp : {8, 24}) {
        const CRaster source = bpp == 24 ? RandomRgb(11, 7, 14)
                                         : MakeIndexed(11, 7, 8, [](int x, int y) { return 3 * x + 40 * y; });
        for (bool interpolate : {false, true}) {
            CRaster image(source);
            ASSERT_TRUE(image.Skew(0, 0, 3, 4, interpolate));
            EXPECT_EQ(Pixels(image), Pixels(source)) << bpp << " " << interpolate;
        }
    }
}

TEST(RasterRotation, SkewMovesSelectedPixelsOnly)
{
    const CRaster source = MakeRgb(8, 4, [](int x, int) { return uint32_t(0x10 * x); });
    CRaster image(source);
    // As the checks below show, this selection includes row 3 but not row 1.
    ASSERT_TRUE(image.SelectionAddRect(RECT{0, 4, 8, 2}));
    ASSERT_TRUE(image.Skew(1, 0, 0, 0, false));
    // Row 3 (selected) reads 3 columns further right; row 1 stays.
    EXPECT_EQ(Rgb(image.GetPixelColor(2, 3)), 0x50u);
    EXPECT_EQ(Rgb(image.GetPixelColor(2, 1)), 0x20u);
    // Skew leaves the selection in place.
    EXPECT_TRUE(image.SelectionIsValid());
}

TEST(RasterRotation, CircleTransforms)
{
    // Type 4: a sawtooth of period 32 across the columns.
    const CRaster ramp = MakeRgb(64, 2, [](int x, int) { return uint32_t(x); });
    CRaster saw(ramp);
    // The expected value is x + (x mod 32) - 16; for example, x = 20 reads 24 and x = 40 reads 32,
    // because 40 mod 32 is 8.
    ASSERT_TRUE(saw.CircleTransform(4, 1000));
    for (int x : {16, 20, 31, 40, 47})
        EXPECT_EQ(int(saw.GetPixelColor(x, 0).rgbBlue), x + (x % 32) - 16) << x;

    // A radius nobody reaches: every pixel reads the point (-1, -1).
    CRaster marked = RandomRgb(6, 6, 15);
    // The point (-1, -1) lies outside the image, so every pixel comes out as the colour set here
    // as transparent, 0x0000AA.
    marked.SetTransIndex(0);
    marked.SetTransColor(Quad(0x0000AA));
    ASSERT_TRUE(marked.CircleTransform(2, -1, 0));
    for (uint32_t v : Pixels(marked))
        EXPECT_EQ(v, 0x0000AAu);

    // Types 0 and 1 keep the centre pixel, inside the circle.
    for (int type : {0, 1}) {
        // For a 9 x 9 image, types 0 and 1 leave the centre pixel (4, 4) unchanged.
        CRaster image = RandomRgb(9, 9, 16);
        const uint32_t centre = Rgb(image.GetPixelColor(4, 4));
        ASSERT_TRUE(image.CircleTransform(type));
        EXPECT_EQ(Rgb(image.GetPixelColor(4, 4)), centre) << type;
    }
    // A negative type returns true and leaves every pixel as it was.
    CRaster negative = RandomRgb(5, 5, 17);
    const auto before = Pixels(negative);
    ASSERT_TRUE(negative.CircleTransform(-3));
    EXPECT_EQ(Pixels(negative), before);
}

} // namespace

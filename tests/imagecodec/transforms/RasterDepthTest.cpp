// Grey conversion, negative, bit-depth changes and dithering.
#include <gtest/gtest.h>

#include <string>

#include "imagecodec/core/Raster.h"
#include "tests/imagecodec/transforms/TransformTestImages.h"

namespace {

using namespace TransformTestImages;
using RECT = CRaster::RECT;

TEST(RasterDepth, GrayScaleLevels)
{
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const int grey[] = {76, 149, 29, 255};
    CRaster image = MakeRgb(4, 1, [&](int x, int) { return colours[x]; });
    ASSERT_TRUE(image.AlphaCreate());
    image.AlphaSet(2, 0, 5);
    ASSERT_TRUE(image.GrayScale());
    ASSERT_EQ(image.GetBpp(), 8u);
    EXPECT_TRUE(image.IsGrayScale());
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.GetPixelIndex(x, 0), grey[x]);
    EXPECT_EQ(image.AlphaGet(2, 0), 5);

    // 4 and 8-bit palettes: 8-bit grey of every entry; the transparent
    // index follows.
    for (uint32_t bpp : {4u, 8u}) {
        SCOPED_TRACE(bpp);
        CRaster indexed = MakeIndexed(3, 1, int(bpp), [](int x, int) { return x + 2; });
        indexed.SetPaletteColor(3, 0, 0, 255);
        indexed.SetTransIndex(3);
        ASSERT_TRUE(indexed.GrayScale());
        EXPECT_EQ(indexed.GetBpp(), 8u);
        EXPECT_EQ(indexed.GetPixelIndex(1, 0), 29);
        EXPECT_EQ(indexed.GetTransIndex(), 29);
    }
}

TEST(RasterDepth, NegativeInvertsAndRestores)
{
    CRaster rgb = RandomRgb(5, 3, 7);
    const auto before = Pixels(rgb);
    ASSERT_TRUE(rgb.Negative());
    EXPECT_EQ(Rgb(rgb.GetPixelColor(1, 1)), 0xFFFFFFu - before[6]);
    ASSERT_TRUE(rgb.Negative());
    EXPECT_EQ(Pixels(rgb), before);

    CRaster grey(4, 1, 8);
    grey.SetGrayPalette();
    grey.SetPixelIndex(2, 0, 10);
    ASSERT_TRUE(grey.Negative());
    EXPECT_EQ(grey.GetPixelIndex(2, 0), 245);
    EXPECT_EQ(grey.GetPixelIndex(0, 0), 255);

    CRaster bilevel(8, 1, 1);
    bilevel.SetPaletteColor(0, 0, 0, 0);
    bilevel.SetPaletteColor(1, 255, 255, 255);
    bilevel.SetPixelIndex(3, 0, 1);
    ASSERT_TRUE(bilevel.Negative());
    EXPECT_EQ(bilevel.GetPixelIndex(3, 0), 1);
    EXPECT_EQ(Rgb(bilevel.GetPixelColor(3, 0)), 0u);
}

// A colour palette inverted in place: a colour looked up before the change
// is looked up again in the new palette, not answered from the last search.
TEST(RasterDepth, NegativePaletteDropsTheLastNearestSearch)
{
    CRaster image = MakeIndexed(2, 1, 4, [](int, int) { return 0; });
    const RGBQUAD colour = image.GetPaletteColor(2);
    image.SetPixelColor(0, 0, colour);
    ASSERT_EQ(image.GetPixelIndex(0, 0), 2);
    ASSERT_TRUE(image.Negative());
    // Entry i is now (255 - i, i, 255 - 7i); of the sixteen, entry 15 lies
    // nearest to entry 2's old colour (2, 253, 14).
    image.SetPixelColor(1, 0, colour);
    EXPECT_EQ(image.GetPixelIndex(1, 0), 15);
    EXPECT_EQ(image.GetNearestIndex(colour), 15);
}

// The transparent key of a true-colour picture is inverted with its pixels,
// so the pixels that were transparent stay so and no others become so.
TEST(RasterDepth, NegativeKeepsTheTransparentKeyOnItsPixels)
{
    const uint32_t key = 0x10A0F0;
    CRaster image = MakeRgb(3, 1, [&](int x, int) { return x == 1 ? key : 0xEF5F0Fu; });
    image.SetTransIndex(0);
    image.SetTransColor(Quad(key));
    ASSERT_TRUE(image.IsTransparent(1, 0));
    ASSERT_TRUE(image.Negative());
    EXPECT_EQ(Rgb(image.GetTransColor()), 0xFFFFFFu - key);
    EXPECT_TRUE(image.IsTransparent(1, 0));
    EXPECT_FALSE(image.IsTransparent(0, 0));
    EXPECT_FALSE(image.IsTransparent(2, 0));
}

TEST(RasterDepth, NegativeCoversSelectionBoxOfEitherKind)
{
    // A box grown by a colour ends on its last pixel, one grown by a
    // rectangle one past it; both reach the selected corner pixel.
    for (bool byColour : {true, false}) {
        SCOPED_TRACE(byColour);
        CRaster image = MakeRgb(4, 4, [](int x, int y) { return x == 3 && y == 3 ? 0x102030u : 0u; });
        if (byColour)
            ASSERT_TRUE(image.SelectionAddColor(Quad(0x102030)));
        else
            ASSERT_TRUE(image.SelectionAddRect(RECT{3, 4, 4, 3}));
        ASSERT_TRUE(image.Negative());
        EXPECT_EQ(Rgb(image.GetPixelColor(3, 3)), 0xEFDFCFu);
        EXPECT_EQ(Rgb(image.GetPixelColor(2, 3)), 0u);
        EXPECT_EQ(Rgb(image.GetPixelColor(3, 2)), 0u);
    }
}

TEST(RasterDepth, DecreaseAndIncreaseDepth)
{
    CRaster eight = MakeIndexed(3, 3, 8, [](int x, int y) { return x + y; });
    const auto before = Pixels(eight);
    ASSERT_TRUE(eight.DecreaseBpp(8, false));
    EXPECT_EQ(Pixels(eight), before);
    EXPECT_FALSE(eight.DecreaseBpp(24, false));
    EXPECT_FALSE(eight.IncreaseBpp(4));
    EXPECT_FALSE(eight.IncreaseBpp(16));
    EXPECT_EQ(eight.GetBpp(), 8u);
    EXPECT_EQ(Pixels(eight), before);

    // 24 -> 4 with the standard palette: pure colours map exactly.
    CRaster pure = MakeRgb(3, 1, [](int x, int) { return x == 0 ? 0xFF0000u : x == 1 ? 0x00FF00u : 0xFFFFFFu; });
    ASSERT_TRUE(pure.DecreaseBpp(4, false));
    EXPECT_EQ(pure.GetBpp(), 4u);
    EXPECT_EQ(Pixels(pure), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0xFFFFFF}));

    // Back up to 24 bits without changing colours; alpha follows.
    CRaster two = MakeIndexed(5, 2, 4, [](int x, int y) { return (x + y) % 16; });
    ASSERT_TRUE(two.AlphaCreate());
    two.AlphaSet(1, 1, 44);
    two.SetTransIndex(2);
    const auto colours = Pixels(two);
    ASSERT_TRUE(two.IncreaseBpp(8));
    EXPECT_EQ(Pixels(two), colours);
    ASSERT_TRUE(two.IncreaseBpp(24));
    EXPECT_EQ(two.GetBpp(), 24u);
    EXPECT_EQ(Pixels(two), colours);
    EXPECT_EQ(two.AlphaGet(1, 1), 44);
    EXPECT_EQ(Rgb(two.GetTransColor()), Rgb(MakeIndexed(1, 1, 4, [](int, int) { return 0; }).GetPaletteColor(2)));
    EXPECT_FALSE(two.IncreaseBpp(16));

    // A flat grey area reduced to black and white with error diffusion keeps
    // its mean.
    CRaster flat = MakeRgb(32, 32, [](int, int) { return 0x606060u; });
    ASSERT_TRUE(flat.DecreaseBpp(1, true));
    int on = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            on += flat.GetPixelIndex(x, y);
    EXPECT_NEAR(on * 255.0 / 1024, 0x60, 8);
}

// At the same depth a reduction to fewer important colours runs only when
// the picture may use more than that; the result's pixels then use only the
// first entries of the standard palette.
TEST(RasterDepth, DecreaseToFewerImportantColoursAtTheSameDepth)
{
    struct Case {
        uint32_t importantBefore;
        uint32_t asked;
        bool changes;
    };
    const Case cases[] = {{200, 16, true}, {0, 16, true}, {8, 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.importantBefore) + " -> " + std::to_string(c.asked));
        CRaster image = MakeIndexed(16, 2, 8, [](int x, int y) { return 100 + x + 16 * y; });
        image.SetClrImportant(c.importantBefore);
        const auto before = Pixels(image);
        ASSERT_TRUE(image.DecreaseBpp(8, false, nullptr, c.asked));
        EXPECT_EQ(image.GetBpp(), 8u);
        if (!c.changes) {
            EXPECT_EQ(Pixels(image), before);
            EXPECT_EQ(image.GetClrImportant(), c.importantBefore);
            continue;
        }
        EXPECT_EQ(image.GetClrImportant(), c.asked);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_LT(image.GetPixelIndex(x, y), c.asked) << x << "," << y;
    }
}

// Grey 8 lies 147 away from both entries: (15, 15, 15) is 147 away from every
// colour of the cube cell 8…15 at most, and (1, 1, 1), no nearer than 147 to
// that cell, reaches that distance at the cell's corner. The tie goes to the
// lower index, as in the plain search.
TEST(RasterDepth, DecreaseGivesATieAtACellCornerToTheLowerEntry)
{
    const RGBQUAD palette[2] = {Quad(0x010101), Quad(0x0F0F0F)};
    CRaster image = MakeRgb(2, 1, [](int x, int) { return x == 0 ? 0x080808u : 0x0F0F0Fu; });
    ASSERT_TRUE(image.DecreaseBpp(1, false, palette));
    EXPECT_EQ(image.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(image.GetPixelIndex(1, 0), 1);
}

// A reduction keeps the alpha plane and the selection, whichever path
// (true colour or palette source) it takes.
TEST(RasterDepth, DecreaseKeepsAlphaAndSelection)
{
    for (uint32_t bpp : {24u, 8u}) {
        for (uint32_t nbit : {1u, 4u}) {
            SCOPED_TRACE(std::to_string(bpp) + " -> " + std::to_string(nbit));
            CRaster image = bpp == 24 ? RandomRgb(5, 4, 11) : MakeIndexed(5, 4, 8, [](int x, int y) { return x * y; });
            ASSERT_TRUE(image.AlphaCreate());
            image.AlphaSet(3, 2, 17);
            ASSERT_TRUE(image.SelectionAddRect(RECT{1, 3, 3, 1}));
            ASSERT_TRUE(image.DecreaseBpp(nbit, true));
            EXPECT_EQ(image.GetBpp(), nbit);
            EXPECT_EQ(image.AlphaGet(3, 2), 17);
            EXPECT_EQ(image.AlphaGet(0, 0), 255);
            EXPECT_TRUE(image.SelectionIsInside(2, 2));
            EXPECT_FALSE(image.SelectionIsInside(4, 3));
        }
    }
}

// Up to true colour: the transparent entry, whichever it is (the first
// one too), becomes the transparent colour, and the palette's alpha becomes
// an alpha plane.
TEST(RasterDepth, IncreaseToTrueColourKeepsTransparencyAndPaletteAlpha)
{
    for (int trans : {0, 5, 15}) {
        SCOPED_TRACE(trans);
        CRaster image = MakeIndexed(4, 2, 4, [&](int x, int) { return x == 1 ? trans : 9; });
        image.SetTransIndex(trans);
        const uint32_t key = Rgb(image.GetPaletteColor(uint8_t(trans)));
        ASSERT_TRUE(image.IncreaseBpp(24));
        EXPECT_EQ(Rgb(image.GetTransColor()), key);
        EXPECT_TRUE(image.IsTransparent(1, 0));
        EXPECT_FALSE(image.IsTransparent(0, 0));
    }

    CRaster withAlpha = MakeIndexed(3, 1, 8, [](int x, int) { return x + 1; });
    withAlpha.SetPaletteColor(1, RGBQUAD{1, 2, 3, 200});
    withAlpha.SetPaletteColor(2, RGBQUAD{4, 5, 6, 0});
    withAlpha.SetPaletteColor(3, RGBQUAD{7, 8, 9, 255});
    ASSERT_TRUE(withAlpha.IncreaseBpp(24));
    EXPECT_EQ(withAlpha.AlphaGet(0, 0), 200);
    EXPECT_EQ(withAlpha.AlphaGet(1, 0), 0);
    EXPECT_EQ(withAlpha.AlphaGet(2, 0), 255);
    EXPECT_EQ(Rgb(withAlpha.GetPixelColor(1, 0)), 0x060504u);
}

// A two-colour picture is already dithered: its palette and bits stay as
// they are, whatever its two colours.
TEST(RasterDepth, DitherLeavesATwoColourPictureAlone)
{
    CRaster image = MakeIndexed(9, 3, 1, [](int x, int y) { return (x + y) % 3 == 0; });
    image.SetPaletteColor(0, 0x40, 0x40, 0x40);
    image.SetPaletteColor(1, 0xC0, 0xC0, 0xC0);
    const auto before = Pixels(image);
    for (int method : {0, 1, 3}) {
        ASSERT_TRUE(image.Dither(method));
        EXPECT_EQ(Pixels(image), before) << method;
    }
}

TEST(RasterDepth, DitherKeepsMeanOfFlatArea)
{
    struct Case {
        int method;
        double tolerance;
    };
    // Ordered methods meet the level in steps of 16 of 255; the diffusion
    // methods drop the fractions of each spread error (truncated toward
    // zero), a few levels near black and white.
    const Case cases[] = {{0, 10}, {1, 16}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 16}, {9, 10}};
    for (int level : {40, 100, 170, 230}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("method " + std::to_string(c.method) + " level " + std::to_string(level));
            CRaster image(64, 64, 8);
            image.SetGrayPalette();
            image.Clear(uint8_t(level));
            ASSERT_TRUE(image.Dither(c.method));
            ASSERT_EQ(image.GetBpp(), 1u);
            EXPECT_EQ(Rgb(image.GetPaletteColor(1)), 0xFFFFFFu);
            int on = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    on += image.GetPixelIndex(x, y);
            EXPECT_NEAR(on * 255.0 / 4096, level, c.tolerance);
        }
    }
}

TEST(RasterDepth, DitherPatterns)
{
    const auto grey = [](int level) {
        CRaster image(8, 8, 8);
        image.SetGrayPalette();
        image.Clear(uint8_t(level));
        return image;
    };
    CRaster bayer = grey(128);
    ASSERT_TRUE(bayer.Dither(1));
    int on = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            on += bayer.GetPixelIndex(x, y);
    EXPECT_EQ(on, 8);

    CRaster floyd = grey(128);
    ASSERT_TRUE(floyd.Dither(0));
    EXPECT_EQ(floyd.GetPixelIndex(0, 0), 0);
    CRaster nine = grey(128);
    ASSERT_TRUE(nine.Dither(9));
    EXPECT_EQ(Pixels(nine), Pixels(floyd));

    // Level 50 lies above matrix entries 0, 48, 32 and 16 only.
    CRaster interleaved = grey(50);
    ASSERT_TRUE(interleaved.Dither(7));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(interleaved.GetPixelIndex(x, y), (x % 2 == 0 && y % 2 == 0) ? 1 : 0) << x << "," << y;

    // Alpha and selection stay; a 1-bit image is left alone.
    CRaster marked = RandomRgb(6, 6, 3);
    ASSERT_TRUE(marked.AlphaCreate());
    marked.AlphaSet(2, 2, 9);
    ASSERT_TRUE(marked.SelectionAddRect(RECT{1, 3, 3, 1}));
    ASSERT_TRUE(marked.Dither(3));
    EXPECT_EQ(marked.AlphaGet(2, 2), 9);
    EXPECT_TRUE(marked.SelectionIsInside(2, 2));
    const auto bits = Pixels(marked);
    ASSERT_TRUE(marked.Dither(0));
    EXPECT_EQ(Pixels(marked), bits);
}

} // namespace

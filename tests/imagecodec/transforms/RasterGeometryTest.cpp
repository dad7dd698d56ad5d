// Flips, mirror, quarter and half turns, crop, expand and thumbnail.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "imagecodec/core/Raster.h"
#include "tests/imagecodec/transforms/TransformTestImages.h"

namespace {

using namespace TransformTestImages;
using RECT = CRaster::RECT;

// A distinct index or colour per pixel at every depth.
CRaster Numbered(int w, int h, int bpp)
{
    // In 24 bits the colour steps by 0x010203 per column and 0x100000 per row, so pixel (2, 1) is
    // 0x010203 * 3 + 0x100000 = 0x130609.
    if (bpp == 24)
        return MakeRgb(w, h, [](int x, int y) { return uint32_t(0x010203 * (x + 1) + 0x100000 * y); });
    // In palette depths the index wraps at the palette size; at 4 bits pixel (3, 2) gets (3 + 6 +
    // 3) % 16 = 12, and at 1 bit only the parity of that sum remains.
    const int colours = 1 << bpp;
    return MakeIndexed(w, h, bpp, [&](int x, int y) { return (x + 3 * y + (x * y) / 2) % colours; });
}

// Couples a transform with the geometry the checks expect of it; swapsSides means the result's
// width is the source's height and the reverse.
struct Turn {
    std::string name;
    std::function<bool(CRaster&)> apply;
    bool swapsSides;
    // Source pixel of result (x, y) in a W x H source.
    std::function<std::pair<int, int>(int x, int y, int W, int H)> from;
};

// Each from maps a result pixel back to its source pixel; for RotateLeft of a 3 x 2 source the 2 x
// 3 result's (0, 0) comes from (0, H - 1) = (0, 1).
std::vector<Turn> Turns()
{
    return {
        {"Flip", [](CRaster& i) { return i.Flip(); }, false, [](int x, int y, int, int H) { return std::pair{x, H - 1 - y}; }},
        {"Mirror", [](CRaster& i) { return i.Mirror(); }, false, [](int x, int y, int W, int) { return std::pair{W - 1 - x, y}; }},
        {"RotateLeft", [](CRaster& i) { return i.RotateLeft(); }, true, [](int x, int y, int, int H) { return std::pair{y, H - 1 - x}; }},
        {"RotateRight", [](CRaster& i) { return i.RotateRight(); }, true, [](int x, int y, int W, int) { return std::pair{W - 1 - y, x}; }},
        {"Rotate180", [](CRaster& i) { return i.Rotate180(); }, false, [](int x, int y, int W, int H) { return std::pair{W - 1 - x, H - 1 - y}; }},
    };
}

// Compares every result pixel's colour and alpha with the source pixel that from names, so any
// mix-up between turns, depths or row padding shows.
TEST(RasterGeometry, TurnsMovePixelsAndAlphaAtEveryDepth)
{
    // 3 x 2 as in a hand check, 13 x 9 across byte and nibble boundaries,
    // 70 x 131 across the copy blocks.
    const std::pair<int, int> sizes[] = {{3, 2}, {13, 9}, {70, 131}};
    for (const Turn& turn : Turns()) {
        for (int bpp : {1, 4, 8, 24}) {
            for (auto [w, h] : sizes) {
                SCOPED_TRACE(turn.name + " bpp " + std::to_string(bpp) + " " + std::to_string(w) + "x" + std::to_string(h));
                CRaster source = Numbered(w, h, bpp);
                ASSERT_TRUE(source.AlphaCreate());
                // The alpha ramp wraps modulo 256 in the 70 x 131 case, which is harmless because
                // only equality with the source is checked.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        source.AlphaSet(x, y, uint8_t(x * 5 + y * 11));
                // The turn runs on a copy so that source stays the reference for the lookups.
                CRaster image(source);
                ASSERT_TRUE(turn.apply(image));
                ASSERT_EQ(int(image.GetWidth()), turn.swapsSides ? h : w);
                ASSERT_EQ(int(image.GetHeight()), turn.swapsSides ? w : h);
                ASSERT_EQ(image.GetBpp(), uint32_t(bpp));
                ASSERT_TRUE(image.AlphaIsValid());
                for (int y = 0; y < int(image.GetHeight()); ++y) {
                    for (int x = 0; x < int(image.GetWidth()); ++x) {
                        // An ASSERT inside these loops ends the whole test at the first bad pixel,
                        // which keeps the output to one message.
                        const auto [sx, sy] = turn.from(x, y, w, h);
                        ASSERT_EQ(Rgb(image.GetPixelColor(x, y, false)), Rgb(source.GetPixelColor(sx, sy, false)))
                            << x << "," << y;
                        ASSERT_EQ(image.AlphaGet(x, y), source.AlphaGet(sx, sy)) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(RasterGeometry, QuarterTurnsUndoEachOtherAndKeepPaddingClear)
{
    CRaster source = Numbered(13, 5, 1);
    // 1-bit data here is read with the first pixel in the high bit: the 5 columns after RotateLeft
    // fill the top five bits of byte 0, giving 0xF8.
    source.Clear(255); // every pixel set, so any stray bit would show
    CRaster image(source);
    ASSERT_TRUE(image.RotateLeft());
    // 5 columns in a 32-bit row: the 27 padding bits stay clear.
    for (uint32_t y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* row = image.GetBits(y);
        EXPECT_EQ(row[0], 0xF8) << y;
        EXPECT_EQ(row[1] | row[2] | row[3], 0) << y;
    }
    // RotateRight must exactly undo RotateLeft, padding included.
    ASSERT_TRUE(image.RotateRight());
    EXPECT_EQ(Pixels(image), Pixels(source));

    CRaster colour = Numbered(37, 11, 24);
    CRaster turned(colour);
    // Four left quarter turns of a 37 x 11 picture must land back on the starting pixels.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(turned.RotateLeft());
    EXPECT_EQ(Pixels(turned), Pixels(colour));

    // A 1 x 1 picture is its own half turn.
    CRaster one = Numbered(1, 1, 24);
    CRaster same(one);
    ASSERT_TRUE(same.Rotate180());
    EXPECT_EQ(Pixels(same), Pixels(one));
}

TEST(RasterGeometry, DestinationReceivesResultAndSelectionIsDropped)
{
    CRaster source = Numbered(4, 3, 24);
    ASSERT_TRUE(source.SelectionAddRect(RECT{0, 2, 2, 0}));
    const auto before = Pixels(source);
    CRaster dst;
    // With a destination the source keeps its pixels and its selection, and dst gets the 3 x 4
    // turned picture.
    ASSERT_TRUE(source.RotateLeft(&dst));
    EXPECT_EQ(Pixels(source), before);
    EXPECT_TRUE(source.SelectionIsValid());
    EXPECT_EQ(dst.GetWidth(), 3u);
    EXPECT_FALSE(dst.SelectionIsValid());
    // The result's box is the empty box of its own size.
    RECT box;
    // The empty box is inverted on both axes: left is the width 3 and right 0, bottom is the
    // height 4 and top 0, so it holds no pixel.
    dst.SelectionGetBox(box);
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 0);
    EXPECT_EQ(box.bottom, 4);
    // In-place turns drop the selection too.
    for (const Turn& turn : Turns()) {
        CRaster image(source);
        ASSERT_TRUE(turn.apply(image));
        EXPECT_FALSE(image.SelectionIsValid()) << turn.name;
    }
}

TEST(RasterGeometry, CropKeepsTopDownRectangle)
{
    for (int bpp : {1, 4, 8, 24}) {
        SCOPED_TRACE(bpp);
        CRaster source = Numbered(5, 4, bpp);
        ASSERT_TRUE(source.AlphaCreate());
        source.AlphaSet(1, 3, 7);
        // The transparent index must survive the crop unchanged.
        source.SetTransIndex(1);

        CRaster whole(source);
        ASSERT_TRUE(whole.Crop(0, 0, 5, 4));
        EXPECT_EQ(Pixels(whole), Pixels(source));

        // Top = 0 keeps the top rows as displayed: stored rows 2 and 3.
        CRaster top(source);
        // Crop takes left, top, right and bottom, the top counted from the displayed top; result
        // pixel (x, y) is source (x + 1, y + 2).
        ASSERT_TRUE(top.Crop(1, 0, 4, 2));
        ASSERT_EQ(top.GetWidth(), 3u);
        ASSERT_EQ(top.GetHeight(), 2u);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(Rgb(top.GetPixelColor(x, y, false)), Rgb(source.GetPixelColor(x + 1, y + 2, false)));
        EXPECT_EQ(top.AlphaGet(0, 1), 7);
        EXPECT_EQ(top.GetTransIndex(), 1);

        CRaster swapped(source);
        // Swapped corners are put in order first, so (4, 2, 1, 0) cuts the same rectangle as (1,
        // 0, 4, 2).
        ASSERT_TRUE(swapped.Crop(4, 2, 1, 0));
        EXPECT_EQ(Pixels(swapped), Pixels(top));

        // Partly outside: clipped.
        CRaster clipped(source);
        // Across, -3…2 is clipped to 0…2 and gives 2 columns; down, the box clips to a single row.
        ASSERT_TRUE(clipped.Crop(RECT{-3, -1, 2, 1}));
        EXPECT_EQ(clipped.GetWidth(), 2u);
        EXPECT_EQ(clipped.GetHeight(), 1u);
        // Past the right and bottom edges: clipped to them.
        CRaster pastEnd(source);
        // 3…9 clips to 3…5 and 2…7 to 2…4, the same 2 x 2 block as the crop inside the picture.
        ASSERT_TRUE(pastEnd.Crop(RECT{3, 2, 9, 7}));
        CRaster inside(source);
        ASSERT_TRUE(inside.Crop(3, 2, 5, 4));
        EXPECT_EQ(pastEnd.GetWidth(), 2u);
        EXPECT_EQ(pastEnd.GetHeight(), 2u);
        EXPECT_EQ(Pixels(pastEnd), Pixels(inside));

        CRaster empty(source);
        // A zero-width or zero-height rectangle fails and leaves the picture as it was.
        EXPECT_FALSE(empty.Crop(5, 5, 5, 9));
        EXPECT_FALSE(empty.Crop(2, 1, 2, 3));
        EXPECT_EQ(Pixels(empty), Pixels(source));
    }
}

TEST(RasterGeometry, ExpandAddsCanvasMargins)
{
    const uint32_t c = 0x123456;
    CRaster small = MakeRgb(2, 2, [](int x, int y) { return uint32_t(0x010101 * (1 + x + 2 * y)); });
    ASSERT_TRUE(small.AlphaCreate());
    CRaster ring(small);
    // Margins go left, top, right, bottom; the 2 x 2 picture sits at 1…2 on both axes and the
    // alpha plane is not carried over.
    ASSERT_TRUE(ring.Expand(1, 1, 1, 1, Quad(c)));
    ASSERT_EQ(ring.GetWidth(), 4u);
    ASSERT_EQ(ring.GetHeight(), 4u);
    EXPECT_FALSE(ring.AlphaIsValid());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inner = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(Rgb(ring.GetPixelColor(x, y)), inner ? Rgb(small.GetPixelColor(x - 1, y - 1, false)) : c);
        }
    }

    // One extra column goes to the right, one extra row to the bottom
    // (stored row 0).
    CRaster centred(small);
    // Expand to a 3 x 3 size: one spare column and one spare row, so the source shifts up one
    // stored row but not across, and (2, 1) and (0, 0) are canvas.
    ASSERT_TRUE(centred.Expand(3, 3, Quad(c)));
    ASSERT_EQ(centred.GetWidth(), 3u);
    ASSERT_EQ(centred.GetHeight(), 3u);
    EXPECT_EQ(Rgb(centred.GetPixelColor(2, 1)), c);
    EXPECT_EQ(Rgb(centred.GetPixelColor(0, 0)), c);
    EXPECT_EQ(Rgb(centred.GetPixelColor(0, 1)), Rgb(small.GetPixelColor(0, 0)));
    EXPECT_EQ(Rgb(centred.GetPixelColor(1, 2)), Rgb(small.GetPixelColor(1, 1)));

    CRaster unchanged(small);
    // A negative margin, or a target size smaller than the picture (1 < 2 across), is refused.
    EXPECT_FALSE(unchanged.Expand(-1, 0, 0, 0, Quad(c)));
    EXPECT_FALSE(unchanged.Expand(1, 3, Quad(c)));
    EXPECT_EQ(unchanged.GetWidth(), 2u);
    // Margins whose sum with the side passes the 32-bit range (and would
    // wrap to a picture of one pixel) are refused.
    CRaster three = MakeRgb(3, 3, [](int, int) { return 0x445566u; });
    // 2147483647 + 2147483647 + 3 is 2^32 + 1, which in 32 bits would wrap to a width of 1.
    EXPECT_FALSE(three.Expand(INT32_MAX, 0, INT32_MAX, 0, Quad(c)));
    EXPECT_FALSE(three.Expand(0, INT32_MAX, 0, INT32_MAX, Quad(c)));
    EXPECT_EQ(three.GetWidth(), 3u);
    EXPECT_EQ(three.GetHeight(), 3u);

    // The canvas colour is palette entry 1, so every margin pixel should read back as index 1 at
    // each depth.
    for (int bpp : {1, 4, 8}) {
        SCOPED_TRACE(bpp);
        CRaster indexed = Numbered(3, 2, bpp);
        const CRaster::RGBQUAD canvas = indexed.GetPaletteColor(1);
        CRaster grown(indexed);
        // 3 + 2 + 0 = 5 across and 2 + 1 + 3 = 6 down; the fourth margin takes stored rows 0…2 and
        // the second takes row 5.
        ASSERT_TRUE(grown.Expand(2, 1, 0, 3, canvas));
        ASSERT_EQ(grown.GetWidth(), 5u);
        ASSERT_EQ(grown.GetHeight(), 6u);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool inner = x >= 2 && y >= 3 && y <= 4;
                EXPECT_EQ(grown.GetPixelIndex(x, y), inner ? indexed.GetPixelIndex(x - 2, y - 3) : 1) << x << "," << y;
            }
    }
}

TEST(RasterGeometry, ThumbnailFitsAndCentres)
{
    const uint32_t c = 0x00FF00;
    CRaster small = Numbered(2, 2, 24);
    const auto before = Pixels(small);
    CRaster dst;
    // With a destination the source is left as it was; the picture lands inside a canvas border,
    // so corner (0, 0) is canvas.
    ASSERT_TRUE(small.Thumbnail(4, 6, Quad(c), &dst));
    EXPECT_EQ(Pixels(small), before);
    ASSERT_EQ(dst.GetWidth(), 4u);
    ASSERT_EQ(dst.GetHeight(), 6u);
    EXPECT_EQ(Rgb(dst.GetPixelColor(1, 2)), Rgb(small.GetPixelColor(0, 0)));
    EXPECT_EQ(Rgb(dst.GetPixelColor(0, 0)), c);

    // 40 x 10 into 8 x 8: scaled to 8 x 2, centred.
    CRaster wide = MakeRgb(40, 10, [](int, int) { return 0x808080u; });
    // 40 x 10 scaled by 8 / 40 gives 8 x 2; the 6 spare rows split 3 and 3, so rows 3…4 hold grey
    // and rows 0 and 7 are canvas.
    ASSERT_TRUE(wide.Thumbnail(8, 8, Quad(c)));
    ASSERT_EQ(wide.GetWidth(), 8u);
    ASSERT_EQ(wide.GetHeight(), 8u);
    EXPECT_EQ(Rgb(wide.GetPixelColor(4, 3)), 0x808080u);
    EXPECT_EQ(Rgb(wide.GetPixelColor(4, 0)), c);
    EXPECT_EQ(Rgb(wide.GetPixelColor(4, 7)), c);

    // A sliver keeps a pixel across instead of failing.
    CRaster sliver = MakeRgb(400, 1, [](int, int) { return 0x202020u; });
    // 400 across into 10 leaves far less than one row, kept at one; the 9 spare rows split 5 below
    // and 4 above, putting the grey at stored row 5.
    ASSERT_TRUE(sliver.Thumbnail(10, 10, Quad(c)));
    EXPECT_EQ(Rgb(sliver.GetPixelColor(5, 5)), 0x202020u); // the odd row goes to the bottom margin
    CRaster tall = MakeRgb(1, 400, [](int, int) { return 0x202020u; });
    // Likewise 9 spare columns split 4 left and 5 right, putting the grey column at x = 4.
    ASSERT_TRUE(tall.Thumbnail(10, 10, Quad(c)));
    EXPECT_EQ(Rgb(tall.GetPixelColor(4, 5)), 0x202020u); // the odd column goes to the right margin

    // A zero target side fails.
    EXPECT_FALSE(small.Thumbnail(0, 5, Quad(c)));
}

TEST(RasterGeometry, EveryTransformFailsCleanlyOnEmptyImage)
{
    const CRaster::RGBQUAD c{};
    const std::vector<std::pair<std::string, std::function<bool(CRaster&)>>> ops = {
        {"Flip", [](CRaster& i) { return i.Flip(); }},
        {"Mirror", [](CRaster& i) { return i.Mirror(); }},
        {"RotateLeft", [](CRaster& i) { return i.RotateLeft(); }},
        {"RotateRight", [](CRaster& i) { return i.RotateRight(); }},
        {"Rotate180", [](CRaster& i) { return i.Rotate180(); }},
        {"Crop", [](CRaster& i) { return i.Crop(0, 0, 1, 1); }},
        {"Expand", [&](CRaster& i) { return i.Expand(1, 1, 1, 1, c); }},
        {"Expand2", [&](CRaster& i) { return i.Expand(4, 4, c); }},
        {"Thumbnail", [&](CRaster& i) { return i.Thumbnail(4, 4, c); }},
        {"Resample", [](CRaster& i) { return i.Resample(2, 2, 0); }},
        {"Resample2", [](CRaster& i) { return i.Resample2(2, 2); }},
        {"QIShrink", [](CRaster& i) { return i.QIShrink(1, 1); }},
        {"GrayScale", [](CRaster& i) { return i.GrayScale(); }},
        {"Negative", [](CRaster& i) { return i.Negative(); }},
        {"DecreaseBpp", [](CRaster& i) { return i.DecreaseBpp(1, true); }},
        {"IncreaseBpp", [](CRaster& i) { return i.IncreaseBpp(24); }},
        {"Dither", [](CRaster& i) { return i.Dither(0); }},
        {"Rotate", [](CRaster& i) { return i.Rotate(30); }},
        {"Rotate2", [](CRaster& i) { return i.Rotate2(30); }},
        {"CropRotatedRectangle", [](CRaster& i) { return i.CropRotatedRectangle(0, 0, 1, 1, 0.5f); }},
        {"Skew", [](CRaster& i) { return i.Skew(0.5f, 0); }},
        {"CircleTransform", [](CRaster& i) { return i.CircleTransform(0); }},
    };
    // Each operation must fail on a default image and leave it invalid.
    for (const auto& [name, op] : ops) {
        CRaster empty;
        EXPECT_FALSE(op(empty)) << name;
        EXPECT_FALSE(empty.IsValid()) << name;
        // An image emptied by a failed decode behaves the same.
        CRaster failed(uint32_t(2), uint32_t(2), 24);
        failed.Destroy();
        EXPECT_FALSE(op(failed)) << name;
    }
}

TEST(RasterGeometry, WorkingImageRespectsMemoryCap)
{
    CRaster image = Numbered(64, 64, 24);
    const auto before = Pixels(image);
    const uint64_t saved = CRaster::GetMaxMemory();
    // The 64 x 64 x 24 picture takes 64 rows of 192 bytes, 12288 in all, under 20000; 264 x 264 or
    // 500 x 500 at 3 bytes per pixel does not.
    CRaster::SetMaxMemory(20000); // the image itself fits, a bigger one does not
    const bool expanded = image.Expand(100, 100, 100, 100, CRaster::RGBQUAD{});
    const bool resampled = image.Resample2(500, 500);
    const bool rotated = image.Rotate2(45);
    const bool thumb = image.Thumbnail(300, 300, CRaster::RGBQUAD{});
    const bool turned = image.RotateLeft();
    // The cap is restored before any check, so a failed check cannot leave the global limit
    // lowered for later tests.
    CRaster::SetMaxMemory(saved);
    EXPECT_FALSE(expanded);
    EXPECT_FALSE(resampled);
    EXPECT_FALSE(rotated);
    EXPECT_FALSE(thumb);
    EXPECT_TRUE(turned); // the same size still fits
    // Turning back must give the start pixels, so none of the refused operations left the picture
    // changed.
    ASSERT_TRUE(image.RotateRight());
    EXPECT_EQ(Pixels(image), before);
}

} // namespace

// The alpha and selection planes of the image object.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "imagecodec/core/Raster.h"

namespace {

using RGBQUAD = CRaster::RGBQUAD;
using RECT = CRaster::RECT;
using POINT = CRaster::POINT;

// The selected pixels as "x,y" pairs.
std::set<std::pair<int, int>> Selected(const CRaster& image)
{
    // Reads the plane as one byte per pixel in rows of GetWidth bytes, at y * width + x, and keeps
    // the coordinates of each nonzero byte; a set lets the checks below compare selections without
    // regard to order.
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < int(image.GetHeight()); ++y)
        for (int x = 0; x < int(image.GetWidth()); ++x)
            if (image.GetSelectionPlane()[y * image.GetWidth() + x])
                out.insert({x, y});
    return out;
}

TEST(RasterAlpha, CreateSetGetAndBounds)
{
    // A 24-bit image starts with no alpha plane, so reads give 0 and writes are dropped until
    // AlphaCreate makes one.
    CRaster image(4, 3, 24);
    EXPECT_FALSE(image.AlphaIsValid());
    EXPECT_EQ(image.AlphaGet(1, 1), 0);
    image.AlphaSet(1, 1, 7); // no plane: nothing happens
    ASSERT_TRUE(image.AlphaCreate());
    // A new plane starts opaque: every pixel reads 255.
    EXPECT_EQ(image.AlphaGet(3, 2), 255);
    // Coordinates past either edge read 0 and give a null pointer rather than reaching into the
    // plane.
    EXPECT_EQ(image.AlphaGet(4, 0), 0);
    EXPECT_EQ(image.AlphaGet(0, -1), 0);
    EXPECT_EQ(image.AlphaGetPointer(4, 0), nullptr);
    image.AlphaSet(1, 2, 9);
    // A write outside the 4x3 image is ignored, and (1,2) still holds 9 after the second create.
    image.AlphaSet(9, 9, 9);
    // An existing plane is kept by a second create.
    ASSERT_TRUE(image.AlphaCreate());
    EXPECT_EQ(image.AlphaGet(1, 2), 9);
    EXPECT_EQ(*image.AlphaGetPointer(1, 2), 9);
    EXPECT_EQ(image.GetColorType(), 4);
    // The colour read with alpha carries it; set with alpha writes it.
    EXPECT_EQ(image.GetPixelColor(1, 2, true).rgbReserved, 9);
    image.SetPixelColor(0, 0, RGBQUAD{1, 2, 3, 44}, true);
    EXPECT_EQ(image.AlphaGet(0, 0), 44);
    // The uint8_t cast picks the overload that fills the whole plane, not the one that takes an
    // image.
    image.AlphaSet(static_cast<uint8_t>(0));
    EXPECT_TRUE(image.IsTransparent(2, 2));
    // Inverting maps each value a to 255 - a, so the 0 just written becomes 255.
    image.AlphaInvert();
    EXPECT_EQ(image.AlphaGet(2, 2), 255);
    image.AlphaClear();
    EXPECT_EQ(image.AlphaGet(2, 2), 0);
    image.AlphaDelete();
    EXPECT_FALSE(image.AlphaIsValid());
    // An empty image gets no plane.
    CRaster empty;
    EXPECT_FALSE(empty.AlphaCreate());
}

TEST(RasterAlpha, FlipMirrorCopySplit)
{
    CRaster image(3, 2, 24);
    ASSERT_TRUE(image.AlphaCreate());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.AlphaSet(x, y, uint8_t(10 * y + x));
    // The flip swaps the two rows: (2,0) now holds row 1's 10 * 1 + 2 = 12, and (0,1) holds row
    // 0's 0.
    ASSERT_TRUE(image.AlphaFlip());
    EXPECT_EQ(image.AlphaGet(2, 0), 12);
    EXPECT_EQ(image.AlphaGet(0, 1), 0);
    // The mirror then swaps columns: (0,0) takes the 12 from (2,0), and (2,1) takes the 0 from
    // (0,1).
    ASSERT_TRUE(image.AlphaMirror());
    EXPECT_EQ(image.AlphaGet(0, 0), 12);
    EXPECT_EQ(image.AlphaGet(2, 1), 0);

    // The maximum is stored with the plane, and the copy below carries it along with the values.
    image.AlphaSetMax(200);
    CRaster other(3, 2, 8), wrongSize(2, 2, 8);
    ASSERT_TRUE(other.AlphaCopy(image));
    EXPECT_EQ(other.AlphaGet(0, 0), 12);
    EXPECT_EQ(other.AlphaGetMax(), 200);
    // A copy needs the same size: the 2x2 image refuses the 3x2 plane, and a source with no plane
    // is refused too.
    EXPECT_FALSE(wrongSize.AlphaCopy(image));
    CRaster noPlane(3, 2, 8);
    EXPECT_FALSE(other.AlphaCopy(noPlane));

    CRaster grey;
    // The split gives an 8-bit grey image whose indices are the alpha values; after the flip and
    // the mirror, row 0 reads 12, 11, 10.
    ASSERT_TRUE(image.AlphaSplit(&grey));
    EXPECT_EQ(grey.GetBpp(), 8u);
    EXPECT_TRUE(grey.IsGrayScale());
    EXPECT_EQ(grey.GetPixelIndex(0, 0), 12);
    EXPECT_EQ(grey.GetPixelGray(1, 0), 11);
    EXPECT_FALSE(noPlane.AlphaSplit(&grey));
    EXPECT_FALSE(image.AlphaSplit(nullptr));

    // Back from a grey image: indices become alpha values.
    CRaster target(3, 2, 24);
    // The reverse takes each grey index as the alpha value; a standard palette is not grey, so
    // notGrey is refused.
    ASSERT_TRUE(target.AlphaSet(grey));
    EXPECT_EQ(target.AlphaGet(0, 0), 12);
    CRaster notGrey(3, 2, 8);
    notGrey.SetStdPalette();
    EXPECT_FALSE(target.AlphaSet(notGrey));
}

TEST(RasterAlpha, SetFromPackedGreyImageReadsIndices)
{
    // A 1-bit image whose palette is the ramp 0, 1: its rows hold far fewer
    // bytes than pixels, so its indices are read pixel by pixel.
    CRaster bits(40, 3, 1);
    // Entries 0 and 1 set to the grey levels 0 and 1 make the palette count as grey.
    bits.SetPaletteColor(0, 0, 0, 0);
    bits.SetPaletteColor(1, 1, 1, 1);
    ASSERT_TRUE(bits.IsGrayScale());
    // The last pixel of the last row sits at the end of a packed row, where reading bytes instead
    // of indices would miss it.
    bits.SetPixelIndex(39, 2, 1);
    CRaster target(40, 3, 24);
    ASSERT_TRUE(target.AlphaSet(bits));
    // The copied value is the index itself, 1, with no scaling to 255.
    EXPECT_EQ(target.AlphaGet(39, 2), 1);
    EXPECT_EQ(target.AlphaGet(38, 2), 0);

    // A grey picture of another size, in either direction, sets nothing.
    for (const auto& [w, h] : {std::pair{39u, 3u}, {41u, 3u}, {40u, 2u}, {40u, 4u}}) {
        CRaster other(w, h, 8);
        other.SetGrayPalette();
        other.Clear(9);
        CRaster plain(40, 3, 24);
        EXPECT_FALSE(plain.AlphaSet(other)) << w << "x" << h;
        // A refused set leaves a plain image without a plane, and leaves an existing plane
        // unchanged.
        EXPECT_FALSE(plain.AlphaIsValid()) << w << "x" << h;
        EXPECT_FALSE(target.AlphaSet(other)) << w << "x" << h;
        EXPECT_EQ(target.AlphaGet(39, 2), 1) << w << "x" << h;
    }
}

TEST(RasterAlpha, StripBlendsOverTheTransparentColour)
{
    CRaster image(2, 2, 24);
    image.SetPixelColor(0, 0, RGBQUAD{200, 100, 50, 0});
    image.SetTransColor(RGBQUAD{10, 20, 30, 0});
    ASSERT_TRUE(image.AlphaCreate());
    image.AlphaSet(static_cast<uint8_t>(0));
    // With every alpha at 0, stripping leaves exactly the transparent colour and removes the
    // plane.
    image.AlphaStrip();
    EXPECT_FALSE(image.AlphaIsValid());
    const RGBQUAD c = image.GetPixelColor(0, 0);
    EXPECT_EQ(c.rgbBlue, 10);
    EXPECT_EQ(c.rgbGreen, 20);
    EXPECT_EQ(c.rgbRed, 30);

    // Half alpha, through the maximum: (bg * (255 - a) + c * a) / 255.
    CRaster half(1, 1, 24);
    half.SetPixelColor(0, 0, RGBQUAD{255, 255, 255, 0});
    ASSERT_TRUE(half.AlphaCreate());
    // The plane holds 255, but the maximum of 102 scales it, so a = 102; the result of 102 means
    // the background channel adds nothing: 255 * 102 / 255 = 102.
    half.AlphaSetMax(102);
    half.AlphaStrip();
    EXPECT_EQ(half.GetPixelColor(0, 0).rgbBlue, 102);

    // A palette image with alpha in its entries becomes a 24-bit image.
    CRaster pal(2, 1, 8);
    // Entry 1 is opaque white and entry 2 is white with alpha 0, so after the strip pixel 0 keeps
    // its red and pixel 1 loses it.
    pal.SetPaletteColor(1, 255, 255, 255, 255);
    pal.SetPaletteColor(2, 255, 255, 255, 0);
    pal.SetPixelIndex(0, 0, 1);
    pal.SetPixelIndex(1, 0, 2);
    ASSERT_TRUE(pal.AlphaPaletteIsValid());
    pal.AlphaStrip();
    ASSERT_EQ(pal.GetBpp(), 24u);
    EXPECT_EQ(pal.GetPixelColor(0, 0).rgbRed, 255);
    EXPECT_EQ(pal.GetPixelColor(1, 0).rgbRed, 0);

    // Nothing to strip: nothing changes.
    CRaster plain(1, 1, 8);
    plain.AlphaStrip();
    EXPECT_EQ(plain.GetBpp(), 8u);
}

TEST(RasterAlpha, PaletteAlpha)
{
    CRaster image(2, 1, 4);
    EXPECT_FALSE(image.AlphaPaletteIsValid());
    image.SetPaletteColor(3, 1, 2, 3, 77);
    image.SetPixelIndex(1, 0, 3);
    // Once entry 3 carries an alpha of 77, the palette counts as having alpha.
    EXPECT_TRUE(image.AlphaPaletteIsValid());
    image.AlphaPaletteEnable();
    EXPECT_TRUE(image.AlphaPaletteIsEnabled());
    CRaster split;
    ASSERT_TRUE(image.AlphaPaletteSplit(&split));
    // The split gives each pixel the alpha of its palette entry: 77 for pixel 1 (entry 3), 0 for
    // pixel 0 (entry 0).
    EXPECT_EQ(split.GetPixelIndex(1, 0), 77);
    EXPECT_EQ(split.GetPixelIndex(0, 0), 0);
    // Clearing the palette alpha makes it invalid, so a later split fails.
    image.AlphaPaletteClear();
    EXPECT_FALSE(image.AlphaPaletteIsValid());
    EXPECT_FALSE(image.AlphaPaletteSplit(&split));
}

TEST(RasterSelection, PlaneBoxAndInsideTests)
{
    CRaster image(12, 10, 8);
    // With no plane, every pixel inside the image counts as inside the selection, and clear and
    // invert fail.
    EXPECT_TRUE(image.SelectionIsInside(11, 9));
    EXPECT_FALSE(image.SelectionIsInside(12, 0));
    EXPECT_FALSE(image.SelectionClear());
    EXPECT_FALSE(image.SelectionInvert());

    // The corners come in swapped and are put in order: x runs from 5 to 9 and y from 2 to 7, the
    // larger edges exclusive, and the box reports left 5, right 10, bottom 2, top 8.
    ASSERT_TRUE(image.SelectionAddRect(RECT{10, 2, 5, 8}));
    std::set<std::pair<int, int>> want;
    for (int y = 2; y <= 7; ++y)
        for (int x = 5; x <= 9; ++x)
            want.insert({x, y});
    EXPECT_EQ(Selected(image), want);
    EXPECT_TRUE(image.SelectionIsInside(5, 2));
    EXPECT_FALSE(image.SelectionIsInside(4, 2));
    RECT box;
    image.SelectionGetBox(box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 2);
    EXPECT_EQ(box.top, 8);

    // Clamped to the image.
    ASSERT_TRUE(image.SelectionAddRect(RECT{-50, 100, 1, -100}));
    image.SelectionGetBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 10);
    EXPECT_TRUE(image.SelectionIsInside(0, 9));

    // Inverting flips each pixel, so (0,9), selected by the clamped rectangle, drops out while
    // (11,9) joins.
    ASSERT_TRUE(image.SelectionInvert());
    EXPECT_FALSE(image.SelectionIsInside(0, 9));
    EXPECT_TRUE(image.SelectionIsInside(11, 9));

    CRaster split;
    ASSERT_TRUE(image.SelectionSplit(&split));
    // The split writes 255 for each selected pixel and 0 for the rest.
    EXPECT_EQ(split.GetPixelIndex(11, 9), 255);
    EXPECT_EQ(split.GetPixelIndex(0, 9), 0);
    CRaster copy(12, 10, 24);
    // The copy depends on size, not bit depth: a 24-bit image of 12x10 takes the plane.
    ASSERT_TRUE(copy.SelectionCopy(image));
    EXPECT_TRUE(copy.SelectionIsInside(11, 9));

    ASSERT_TRUE(image.SelectionClear());
    image.SelectionGetBox(box);
    // A cleared box is left inverted, with left and bottom at the image's size and right and top
    // at 0, so it encloses no pixel.
    EXPECT_EQ(box.left, 12);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_EQ(box.right, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_TRUE(Selected(image).empty());
    EXPECT_TRUE(image.SelectionDelete());
    EXPECT_FALSE(image.SelectionIsValid());
}

// Shapes reaching past the picture select only its own pixels, and the box
// grows to hold every shape added.
TEST(RasterSelection, ShapesPastTheEdgesAndTheGrowingBox)
{
    CRaster image(4, 4, 8);
    // The rectangle cut to the image keeps x from 2 to 3 and y only 1, since its top edge, 2, is
    // exclusive.
    ASSERT_TRUE(image.SelectionAddRect(RECT{2, 2, 100, 1}));
    EXPECT_EQ(Selected(image), (std::set<std::pair<int, int>>{{2, 1}, {3, 1}}));
    ASSERT_TRUE(image.SelectionAddRect(RECT{-50, 4, 1, 3}));
    EXPECT_EQ(Selected(image), (std::set<std::pair<int, int>>{{2, 1}, {3, 1}, {0, 3}}));
    RECT box;
    image.SelectionGetBox(box);
    // The box is the union of both shapes: left 0 and bottom 1 from their minimums, right 4 and
    // top 4 from their exclusive maximums.
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(box.bottom, 1);
    EXPECT_EQ(box.top, 4);

    // A copy takes the plane and its box, from a picture of the same size
    // only.
    CRaster copy(4, 4, 24);
    ASSERT_TRUE(copy.SelectionCopy(image));
    EXPECT_EQ(Selected(copy), Selected(image));
    RECT copied;
    copy.SelectionGetBox(copied);
    EXPECT_EQ(copied.left, box.left);
    EXPECT_EQ(copied.right, box.right);
    EXPECT_EQ(copied.bottom, box.bottom);
    EXPECT_EQ(copied.top, box.top);
    // Each size one pixel off in either direction is refused and leaves no plane behind.
    for (const auto& [w, h] : {std::pair{3u, 4u}, {5u, 4u}, {4u, 3u}, {4u, 5u}}) {
        CRaster other(w, h, 8);
        EXPECT_FALSE(other.SelectionCopy(image)) << w << "x" << h;
        EXPECT_FALSE(other.SelectionIsValid()) << w << "x" << h;
    }

    // Ellipses whose boxes run past the sides: they select pixels of the
    // picture and write nothing past the plane (the sanitizer build checks).
    for (const RECT& r : {RECT{-6, 12, 10, -8}, RECT{0, 8, 4, 2}, RECT{0, 1, 4, -5}}) {
        CRaster round(4, 4, 8);
        ASSERT_TRUE(round.SelectionAddEllipse(r));
        EXPECT_FALSE(Selected(round).empty()) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST(RasterSelection, EllipsePixelsAndColours)
{
    CRaster image(20, 20, 8);
    // This box, one pixel across, is refused.
    EXPECT_FALSE(image.SelectionAddEllipse(RECT{3, 10, 4, 2}));
    ASSERT_TRUE(image.SelectionAddEllipse(RECT{2, 18, 18, 2}));
    EXPECT_TRUE(image.SelectionIsInside(10, 10));
    // (3,10) lies on the ellipse's middle row and counts as inside, while the corner points (3,3)
    // and (17,17) fall outside it.
    EXPECT_TRUE(image.SelectionIsInside(3, 10));
    EXPECT_FALSE(image.SelectionIsInside(3, 3));
    EXPECT_FALSE(image.SelectionIsInside(17, 17));
    // Symmetric about the centre row and column.
    for (int y = 2; y <= 18; ++y)
        for (int x = 2; x <= 18; ++x)
            ASSERT_EQ(image.SelectionIsInside(x, y), image.SelectionIsInside(20 - x, y)) << x << "," << y;

    CRaster pixels(5, 5, 24);
    // A pixel past the edge is refused.
    EXPECT_FALSE(pixels.SelectionAddPixel(5, 0));
    ASSERT_TRUE(pixels.SelectionAddPixel(4, 4));
    EXPECT_EQ(Selected(pixels), (std::set<std::pair<int, int>>{{4, 4}}));

    CRaster colours(4, 3, 24);
    colours.SetPixelColor(1, 0, RGBQUAD{1, 2, 3, 0});
    colours.SetPixelColor(3, 2, RGBQUAD{1, 2, 3, 0});
    // The match ignores the reserved byte, so 99 here still matches the 0 written above.
    ASSERT_TRUE(colours.SelectionAddColor(RGBQUAD{1, 2, 3, 99}));
    EXPECT_EQ(Selected(colours), (std::set<std::pair<int, int>>{{1, 0}, {3, 2}}));
    RECT box;
    colours.SelectionGetBox(box);
    // Unlike the rectangle's box, the colour selection's box reports the extreme pixels
    // themselves: right 3 and top 2.
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 3);
    EXPECT_EQ(box.bottom, 0);
    EXPECT_EQ(box.top, 2);
}

TEST(RasterSelection, PolygonsSelectOutlineAndInside)
{
    CRaster image(16, 16, 8);
    const POINT two[] = {{1, 1}, {5, 5}};
    // Fewer than three points, or a null array, is refused.
    EXPECT_FALSE(image.SelectionAddPolygon(two, 2));
    EXPECT_FALSE(image.SelectionAddPolygon(nullptr, 4));

    const POINT square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
    // Both the outline and the inside are selected, so x and y both run from 2 to 8.
    ASSERT_TRUE(image.SelectionAddPolygon(square, 4));
    std::set<std::pair<int, int>> want;
    for (int y = 2; y <= 8; ++y)
        for (int x = 2; x <= 8; ++x)
            want.insert({x, y});
    EXPECT_EQ(Selected(image), want);

    // Two polygons separated by x = -1; a triangle touching the border.
    CRaster two_shapes(16, 16, 8);
    // The vertex at x = -1 splits the list, so the square and the triangle (10,10), (15,10),
    // (15,15) are filled on their own: (6,6) between them stays out, and so does (11,14), on the
    // far side of the triangle's diagonal.
    const POINT shapes[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {-1, 0}, {10, 10}, {15, 10}, {15, 15}};
    ASSERT_TRUE(two_shapes.SelectionAddPolygon(shapes, 8));
    EXPECT_TRUE(two_shapes.SelectionIsInside(1, 1));
    EXPECT_TRUE(two_shapes.SelectionIsInside(14, 11));
    EXPECT_FALSE(two_shapes.SelectionIsInside(11, 14));
    EXPECT_FALSE(two_shapes.SelectionIsInside(6, 6));

    // Points far outside the image neither hang nor write outside it.
    CRaster far(8, 8, 8);
    const POINT huge[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000},
                          {-2000000000, 2000000000}};
    // Only the return value and the call's return are checked here; no selected pixels are
    // asserted.
    ASSERT_TRUE(far.SelectionAddPolygon(huge, 4));
}

} // namespace

// The image object: creation, copies and hand-over, palettes and pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "imagecodec/core/ImageIterator.h"
#include "imagecodec/core/Raster.h"

namespace {

using RGBQUAD = CRaster::RGBQUAD;

// Restores the process-wide memory cap after a test that changes it.
struct MemoryCapGuard {
    // Resetting in the destructor means even a failed ASSERT cannot carry a lowered cap into later
    // tests.
    ~MemoryCapGuard() { CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory); }
};

// Each row holds the requested size and depth, then the expected stored depth, palette size and
// padded row width in bytes.
struct CreateCase {
    uint32_t width, height, bpp;
    uint32_t wantBpp, wantColors, wantEffWidth;
};

// Gives gtest a readable name for each parameter in failure output.
void PrintTo(const CreateCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << " at " << c.bpp << " bpp";
}

class CreateTable : public testing::TestWithParam<CreateCase> {};

TEST_P(CreateTable, NormalisesDepthAndPadsRows)
{
    const CreateCase& c = GetParam();
    CRaster image;
    ASSERT_NE(image.Create(c.width, c.height, c.bpp), nullptr) << image.GetLastError();
    EXPECT_EQ(image.GetBpp(), c.wantBpp);
    EXPECT_EQ(image.GetNumColors(), c.wantColors);
    EXPECT_EQ(image.GetEffWidth(), c.wantEffWidth);
    // The block is the 40-byte header, 4 bytes per palette entry, then the padded rows. For
    // example, 33 pixels at 1 bpp need 5 bytes, padded to 8, so 40 + 2 * 4 + 8 * 2 = 64.
    EXPECT_EQ(image.GetSize(), static_cast<int32_t>(40 + 4 * c.wantColors + c.wantEffWidth * c.height));
    // The block starts with the header, and every pixel byte is cleared.
    CRaster::BITMAPINFOHEADER stored;
    std::memcpy(&stored, image.GetDIB(), sizeof(stored));
    EXPECT_EQ(stored.biSize, 40u);
    EXPECT_EQ(stored.biWidth, static_cast<int32_t>(c.width));
    EXPECT_EQ(stored.biBitCount, c.wantBpp);
    EXPECT_EQ(stored.biSizeImage, c.wantEffWidth * c.height);
    const uint8_t* bits = image.GetBits();
    for (uint32_t i = 0; i < c.wantEffWidth * c.height; ++i)
        ASSERT_EQ(bits[i], 0) << i;
    // Row y begins y padded widths after row 0; a row index equal to the height is out of range
    // and gives null.
    EXPECT_EQ(image.GetBits(c.height - 1), bits + (c.height - 1) * c.wantEffWidth);
    EXPECT_EQ(image.GetBits(c.height), nullptr);
}

// Depths 2 and 3 become 4, 5 becomes 8, 9 and 32 become 24, and 0 becomes 1; 24-bit images have no
// palette. Rows pad to a multiple of 4 bytes: 3 pixels at 24 bits need 9 bytes, stored as 12.
INSTANTIATE_TEST_SUITE_P(Depths, CreateTable,
                         testing::Values(CreateCase{1, 1, 1, 1, 2, 4}, CreateCase{33, 2, 1, 1, 2, 8},
                                         CreateCase{7, 3, 2, 4, 16, 4}, CreateCase{9, 3, 3, 4, 16, 8},
                                         CreateCase{5, 2, 5, 8, 256, 8}, CreateCase{4, 2, 8, 8, 256, 4},
                                         CreateCase{3, 2, 9, 24, 0, 12}, CreateCase{5, 1, 32, 24, 0, 16},
                                         CreateCase{1, 5, 0, 1, 2, 4}));

TEST(RasterCreate, RefusesEmptyAndOversizedImages)
{
    MemoryCapGuard guard;
    struct Case {
        uint32_t w, h, bpp;
        const char* text;
    };
    // A zero width or height has its own message. Sizes whose byte count passes the cap, or would
    // overflow on the way, report the cap. For example, 65535 by 65535 at 24 bits needs about 12.9
    // GB.
    const Case cases[] = {
        {0, 10, 8, "CRaster::Create : width and height must be greater than zero"},
        {10, 0, 8, "CRaster::Create : width and height must be greater than zero"},
        {0x80000000u, 1, 1, "RASTER_MAX_MEMORY exceeded"},
        {65535, 65535, 24, "RASTER_MAX_MEMORY exceeded"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 24, "RASTER_MAX_MEMORY exceeded"},
    };
    for (const Case& c : cases) {
        // Each case starts from a valid image, showing that a failed Create leaves the object
        // invalid rather than keeping the old picture.
        CRaster image(10, 10, 8);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.Create(c.w, c.h, c.bpp), nullptr) << c.w << "x" << c.h;
        EXPECT_FALSE(image.IsValid());
        EXPECT_STREQ(image.GetLastError(), c.text);
    }
    // The cap can be lowered: 100 x 100 at 24 bits needs 30,040 bytes.
    CRaster::SetMaxMemory(30000);
    CRaster small;
    // 300 bytes per row times 100 rows, plus the 40-byte header and no palette, gives 30,040,
    // which is above a cap of 30000.
    EXPECT_EQ(small.Create(100, 100, 24), nullptr);
    EXPECT_STREQ(small.GetLastError(), "RASTER_MAX_MEMORY exceeded");
    CRaster::SetMaxMemory(40000);
    EXPECT_NE(small.Create(100, 100, 24), nullptr);
}

TEST(RasterLifecycle, DestroyTransferAndCopy)
{
    CRaster a(6, 4, 8);
    a.SetPaletteColor(3, 10, 20, 30);
    a.SetPixelIndex(5, 3, 3);
    a.SetTransIndex(3);
    a.SetFrame(2);

    // The copy gets its own block but keeps the pixels, the transparent index and the frame
    // number.
    CRaster copy(a);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_NE(copy.GetDIB(), a.GetDIB());
    EXPECT_EQ(copy.GetPixelIndex(5, 3), 3);
    EXPECT_EQ(copy.GetTransIndex(), 3);
    EXPECT_EQ(copy.GetFrame(), 2);
    CRaster assigned;
    assigned = a;
    // Self-assignment must leave the image whole, as the read that follows checks.
    assigned = assigned;
    // Pixel (5, 3) holds index 3, whose palette entry has red 10.
    EXPECT_EQ(assigned.GetPixelColor(5, 3).rgbRed, 10);

    CRaster b;
    const void* block = a.GetDIB();
    // Transfer moves the block pointer itself rather than a copy. It empties the source: no block,
    // zero size, and a transparent index of 0.
    ASSERT_TRUE(b.Transfer(a));
    EXPECT_EQ(b.GetDIB(), block);
    EXPECT_EQ(b.GetWidth(), 6u);
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(a.GetWidth(), 0u);
    EXPECT_EQ(a.GetHeight(), 0u);
    EXPECT_EQ(a.GetTransIndex(), 0);

    // Destroy frees the block but keeps the width and height. Afterwards GetBits is null and pixel
    // reads return 0.
    ASSERT_TRUE(b.Destroy());
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.GetWidth(), 6u);
    EXPECT_EQ(b.GetHeight(), 4u);
    EXPECT_EQ(b.GetBits(), nullptr);
    // Pixel reads of an empty image are defined.
    EXPECT_EQ(b.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(b.GetPixelGray(0, 0), 0);
}

TEST(RasterLifecycle, ClearFillsByDepth)
{
    CRaster one(9, 2, 1);
    // At 1 bpp, Clear(1) sets every bit, so each byte reads 255.
    one.Clear(1);
    EXPECT_EQ(one.GetBits()[0], 255);
    CRaster four(3, 2, 4);
    // At 4 bpp, the low nibble of the value fills both halves of each byte: 0x13 gives 0x33.
    four.Clear(0x13);
    EXPECT_EQ(four.GetBits()[3], 0x33);
}

TEST(RasterLifecycle, CreateFromArrayWithAlphaAndFlip)
{
    // Two lines of two 32-bit pixels; with flip the first line is the top row.
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    CRaster image;
    // Four-byte input pixels, 8 bytes per line here, are stored at 24 bits, and their fourth byte
    // goes to a new alpha plane.
    ASSERT_TRUE(image.CreateFromArray(pixels, 2, 2, 32, 8, true));
    EXPECT_EQ(image.GetBpp(), 24u);
    ASSERT_NE(image.GetAlphaPlane(), nullptr);
    // With flip set, the first input line becomes row 1, the top row, so its first pixel gives
    // blue 1, red 3 and alpha 4. The last input byte, 16, becomes the alpha of (1, 0).
    const RGBQUAD top = image.GetPixelColor(0, 1);
    EXPECT_EQ(top.rgbBlue, 1);
    EXPECT_EQ(top.rgbRed, 3);
    EXPECT_EQ(top.rgbReserved, 4);
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbReserved, 16);
    // 16-bit input is refused, and so is a null source.
    EXPECT_FALSE(image.CreateFromArray(pixels, 2, 2, 16, 8, false));
    EXPECT_FALSE(image.CreateFromArray(nullptr, 2, 2, 8, 8, false));
}

// Pixel indices and colours written at every depth read back unchanged, at
// odd widths where packed rows end inside a byte.
TEST(RasterPixels, RoundTripAtEveryDepth)
{
    std::mt19937 rng(7);
    for (uint32_t bpp : {1u, 4u, 8u, 24u}) {
        for (uint32_t width : {1u, 3u, 7u, 9u, 13u, 31u}) {
            CRaster image(width, 5, bpp);
            ASSERT_TRUE(image.IsValid());
            // Indexed depths take values from 0 to 2^bpp - 1; at 24 bits each channel gets a value
            // from 0 to 255.
            const uint32_t levels = bpp == 24 ? 256 : (1u << bpp);
            std::vector<uint32_t> want(width * 5);
            for (uint32_t y = 0; y < 5; ++y) {
                for (uint32_t x = 0; x < width; ++x) {
                    const uint32_t v = rng() % levels;
                    want[y * width + x] = v;
                    // Three different channel values derived from v catch swapped channels.
                    if (bpp == 24)
                        image.SetPixelColor(x, y, RGBQUAD{uint8_t(v), uint8_t(v ^ 0x55), uint8_t(255 - v), 0});
                    else
                        image.SetPixelIndex(x, y, static_cast<uint8_t>(v));
                }
            }
            for (uint32_t y = 0; y < 5; ++y) {
                for (uint32_t x = 0; x < width; ++x) {
                    const uint32_t v = want[y * width + x];
                    if (bpp == 24) {
                        const RGBQUAD c = image.GetPixelColor(x, y);
                        ASSERT_EQ(c.rgbBlue, v);
                        ASSERT_EQ(c.rgbGreen, v ^ 0x55);
                        ASSERT_EQ(c.rgbRed, 255 - v);
                    } else {
                        ASSERT_EQ(image.GetPixelIndex(x, y), v) << bpp << " " << width << " " << x << "," << y;
                    }
                }
                // Padding bytes after the row's pixels are never touched.
                const uint32_t used = (width * bpp + 7) / 8;
                const uint8_t* row = image.GetBits(y);
                for (uint32_t i = used; i < image.GetEffWidth(); ++i)
                    ASSERT_EQ(row[i], 0);
            }
        }
    }
}

// Writes outside the picture change nothing, padding bytes included; the
// alpha plane shows in a colour only where it is asked for.
TEST(RasterPixels, OutsideWritesAndAlphaOnRequest)
{
    for (uint32_t bpp : {1u, 4u, 8u, 24u}) {
        SCOPED_TRACE(bpp);
        CRaster image(3, 2, bpp);
        const size_t bytes = size_t(image.GetEffWidth()) * 2;
        const std::vector<uint8_t> before(image.GetBits(), image.GetBits() + bytes);
        // Negative coordinates, x at or past the width and y equal to the height must all be
        // ignored. x of 3 or 4 still falls inside the padded row (at 24 bits, x = 3 would be bytes
        // 9 to 11), so the bounds check, not the buffer end, has to stop it.
        for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {4, 1}, {0, -1}, {0, 2}, {2, 2}}) {
            image.SetPixelIndex(x, y, 1);
            image.SetPixelColor(x, y, RGBQUAD{255, 255, 255, 0});
        }
        EXPECT_EQ(std::vector<uint8_t>(image.GetBits(), image.GetBits() + bytes), before);
    }

    CRaster rgb(2, 1, 24);
    // Adds a per-pixel alpha plane to the 24-bit image.
    ASSERT_TRUE(rgb.AlphaCreate());
    rgb.AlphaSet(1, 0, 77);
    // Only with the flag set does rgbReserved carry the alpha; without it, rgbReserved is 0.
    EXPECT_EQ(rgb.GetPixelColor(1, 0, true).rgbReserved, 77);
    EXPECT_EQ(rgb.GetPixelColor(1, 0, false).rgbReserved, 0);
    // The colour's reserved byte is written to the alpha plane only when the last argument is
    // true.
    rgb.SetPixelColor(1, 0, RGBQUAD{1, 2, 3, 5}, false);
    EXPECT_EQ(rgb.AlphaGet(1, 0), 77);
    rgb.SetPixelColor(1, 0, RGBQUAD{1, 2, 3, 5}, true);
    EXPECT_EQ(rgb.AlphaGet(1, 0), 5);
}

TEST(RasterPixels, GrayValuesAndOutsideReads)
{
    CRaster rgb(2, 2, 24);
    // The expected greys match luma weights of 0.299 red, 0.587 green and 0.114 blue, rounded
    // down: pure red gives 76, green 149 and blue 29. RGBQUAD lists blue first.
    const struct {
        RGBQUAD c;
        uint8_t gray;
    } cases[] = {{{255, 255, 255, 0}, 255}, {{0, 0, 255, 0}, 76}, {{0, 255, 0, 0}, 149}, {{255, 0, 0, 0}, 29},
                 {{0, 0, 0, 0}, 0}};
    for (const auto& c : cases) {
        rgb.SetPixelColor(1, 1, c.c);
        EXPECT_EQ(rgb.GetPixelGray(1, 1), c.gray);
    }
    // Outside a 24-bit image without a transparent index: pixel (0, 0).
    rgb.SetPixelColor(0, 0, RGBQUAD{9, 8, 7, 0});
    // A read outside a 24-bit image with no transparent index falls back to pixel (0, 0).
    EXPECT_EQ(rgb.GetPixelColor(-1, 5).rgbBlue, 9);

    CRaster pal(4, 4, 8);
    pal.SetGrayPalette();
    pal.SetPixelIndex(0, 0, 200);
    // A palette image without a transparent index falls back the same way. Once index 3 is
    // transparent, outside reads return 3 and count as transparent.
    EXPECT_EQ(pal.GetPixelIndex(-1, 0), 200);
    EXPECT_EQ(pal.GetPixelGray(-1, 0), 200);
    pal.SetTransIndex(3);
    EXPECT_EQ(pal.GetPixelIndex(-1, 0), 3);
    EXPECT_EQ(pal.GetPixelGray(4, 4), 3);
    EXPECT_TRUE(pal.IsTransparent(9, 9));
}

TEST(RasterPalette, NearestIndexCacheAndImportantColours)
{
    CRaster image(2, 2, 8);
    // Every entry starts white, so only the entries set below compete for near-red colours.
    for (int i = 0; i < 256; ++i)
        image.SetPaletteColor(static_cast<uint8_t>(i), 255, 255, 255);
    image.SetPaletteColor(4, 10, 0, 0);
    image.SetPaletteColor(9, 30, 0, 0);
    // Equally far from entries 4 and 9: the lower index wins.
    EXPECT_EQ(image.GetNearestIndex(RGBQUAD{0, 0, 20, 0}), 4);
    image.SetPaletteColor(9, 20, 0, 0);
    // Entry 9 now matches exactly, so the answer follows the palette change made between calls.
    EXPECT_EQ(image.GetNearestIndex(RGBQUAD{0, 0, 20, 0}), 9);
    image.SetClrImportant(2);
    image.SetPaletteColor(1, 0, 0, 0);
    // With 2 important colours, black entry 1, at distance 20, beats the exact match at entry 9,
    // so only entries below the count are searched.
    EXPECT_EQ(image.GetNearestIndex(RGBQUAD{0, 0, 20, 0}), 1);
}

// Entries past the palette are neither read nor written, and a longer
// palette given is cut to the picture's: the pixel bits that follow the
// palette in memory stay as they were.
TEST(RasterPalette, EntriesPastThePaletteLeaveThePixelsAlone)
{
    for (uint32_t bpp : {1u, 4u}) {
        SCOPED_TRACE(bpp);
        CRaster image(3, 2, bpp);
        // There are 2 or 16 colours; every pixel is set to the last valid index.
        const auto colours = uint8_t(image.GetNumColors());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                image.SetPixelIndex(x, y, uint8_t(colours - 1));
        std::vector<uint8_t> bits(image.GetBits(), image.GetBits() + image.GetEffWidth() * 2);

        // The index equal to the colour count is one past the palette. Setting it is ignored,
        // reading it gives all zero, and the three-pointer form returns false.
        image.SetPaletteColor(colours, 1, 2, 3);
        const RGBQUAD past = image.GetPaletteColor(colours);
        EXPECT_EQ(past.rgbRed | past.rgbGreen | past.rgbBlue | past.rgbReserved, 0);
        uint8_t r = 0, g = 0, b = 0;
        EXPECT_FALSE(image.GetPaletteColor(colours, &r, &g, &b));

        std::vector<RGBQUAD> longer(256, RGBQUAD{0x11, 0x22, 0x33, 0});
        // Of the 256 entries given, only the picture's 2 or 16 are stored; the pixel bits right
        // after the palette must stay identical.
        image.SetPalette(longer.data(), 256);
        EXPECT_EQ(image.GetPaletteColor(uint8_t(colours - 1)).rgbGreen, 0x22);
        EXPECT_EQ(std::vector<uint8_t>(image.GetBits(), image.GetBits() + image.GetEffWidth() * 2), bits);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.GetPixelIndex(x, y), colours - 1);
    }
}

TEST(RasterPalette, GrayStandardAndBlend)
{
    CRaster four(1, 1, 4);
    four.SetGrayPalette();
    // The 16-entry grey palette steps by 17, so entry 15 is 15 * 17 = 255.
    EXPECT_EQ(four.GetPaletteColor(15).rgbRed, 255);
    EXPECT_EQ(four.GetPaletteColor(1).rgbRed, 17);
    // The 16-entry grey palette is not reported as greyscale, while the 8-bit one is.
    EXPECT_FALSE(four.IsGrayScale());
    CRaster eight(1, 1, 8);
    eight.SetGrayPalette();
    EXPECT_TRUE(eight.IsGrayScale());

    eight.SetStdPalette();
    // The standard palette is checked at sample indices spread across its range.
    const struct {
        int index;
        uint8_t r, g, b;
    } rows[] = {{10, 255, 240, 212}, {16, 255, 170, 0}, {21, 80, 50, 0}, {40, 254, 0, 0}, {225, 80, 80, 0},
                {226, 242, 242, 242}, {245, 14, 14, 14}, {246, 255, 251, 240}, {255, 255, 255, 255}};
    for (const auto& row : rows) {
        const RGBQUAD c = eight.GetPaletteColor(static_cast<uint8_t>(row.index));
        EXPECT_EQ(c.rgbRed, row.r) << row.index;
        EXPECT_EQ(c.rgbGreen, row.g) << row.index;
        EXPECT_EQ(c.rgbBlue, row.b) << row.index;
    }
    // At this amount, entry 77 comes out equal to the blend colour, with red 3 and blue 1.
    eight.BlendPalette(CRaster::RGBQUADtoRGB(RGBQUAD{1, 2, 3, 0}), 150);
    EXPECT_EQ(eight.GetPaletteColor(77).rgbRed, 3);
    EXPECT_EQ(eight.GetPaletteColor(77).rgbBlue, 1);
}

TEST(RasterPalette, SwapIndexSwapsEntriesAndPixels)
{
    CRaster image(3, 1, 4);
    image.SetPaletteColor(1, 1, 1, 1);
    image.SetPaletteColor(2, 2, 2, 2);
    image.SetPixelIndex(0, 0, 1);
    image.SetPixelIndex(1, 0, 2);
    // Index 5 is not part of the swap and must keep its value.
    image.SetPixelIndex(2, 0, 5);
    // Swaps the two palette entries and rewrites every pixel that holds either index.
    image.SwapIndex(1, 2);
    EXPECT_EQ(image.GetPixelIndex(0, 0), 2);
    EXPECT_EQ(image.GetPixelIndex(1, 0), 1);
    EXPECT_EQ(image.GetPixelIndex(2, 0), 5);
    EXPECT_EQ(image.GetPaletteColor(1).rgbRed, 2);

    // An index past the palette swaps nothing: no entry, no pixel.
    for (const auto& [a, b] : {std::pair{1, 16}, {16, 1}, {200, 2}}) {
        image.SwapIndex(uint8_t(a), uint8_t(b));
        EXPECT_EQ(image.GetPixelIndex(0, 0), 2) << a << "," << b;
        EXPECT_EQ(image.GetPixelIndex(1, 0), 1) << a << "," << b;
        EXPECT_EQ(image.GetPaletteColor(1).rgbRed, 2) << a << "," << b;
    }
}

// A grey palette has every entry's three channels at its index; one
// channel off anywhere, or a palette that differs only in alpha where alpha
// is asked, makes it another.
TEST(RasterPalette, GreyAndSamePaletteLookAtEveryChannel)
{
    const struct {
        const char* name;
        // A pointer to member lets one loop zero each channel in turn.
        uint8_t RGBQUAD::*channel;
    } channels[] = {{"blue", &RGBQUAD::rgbBlue}, {"green", &RGBQUAD::rgbGreen}, {"red", &RGBQUAD::rgbRed}};
    for (const auto& c : channels) {
        SCOPED_TRACE(c.name);
        CRaster grey(1, 1, 8);
        grey.SetGrayPalette();
        ASSERT_TRUE(grey.IsGrayScale());
        RGBQUAD entry = grey.GetPaletteColor(5);
        // Entry 5 of a grey palette has all channels at 5; zeroing one channel must stop the
        // palette being grey.
        entry.*c.channel = 0;
        grey.SetPaletteColor(5, entry);
        EXPECT_FALSE(grey.IsGrayScale());
    }

    CRaster a(1, 1, 4), b(1, 1, 4);
    a.SetPaletteColor(3, RGBQUAD{1, 2, 3, 0});
    b.SetPaletteColor(3, RGBQUAD{1, 2, 3, 90});
    // The palettes differ only in the alpha of entry 3: they count as the same when alpha is
    // ignored and as different when it is compared.
    EXPECT_TRUE(a.IsSamePalette(b, false));
    EXPECT_FALSE(a.IsSamePalette(b, true));
}

TEST(RasterPixels, DrawLineSteps)
{
    CRaster image(4, 2, 1);
    image.SetPaletteColor(1, 255, 255, 255);
    // The arguments are start x, end x, start y, end y: the line runs from (0, 0) to (3, 1) and
    // steps up one row halfway. White lands as index 1, the entry set to white.
    image.DrawLine(0, 3, 0, 1, RGBQUAD{255, 255, 255, 0});
    std::string lit;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            if (image.GetPixelIndex(x, y))
                lit += std::to_string(x) + std::to_string(y) + " ";
    // Each entry gives the x then the y of a lit pixel.
    EXPECT_EQ(lit, "00 10 21 31 ");
    // Far outside the image nothing is written and nothing breaks.
    image.DrawLine(-100000, 100000, 5, 5, RGBQUAD{0, 0, 0, 0});
}

TEST(ImageIterator, WalksFromTopToBottom)
{
    CRaster image(3, 4, 8);
    CImageIterator it(&image);
    // Rows are stored bottom-up, so the top is row 3, the last stored row.
    it.StartAtTop();
    EXPECT_EQ(it.GetY(), 3);
    EXPECT_EQ(it.GetRow(), image.GetBits(3));
    for (int i = 0; i < 3; ++i)
        it.StepDown();
    EXPECT_EQ(it.GetRow(), image.GetBits(0));
    // A step below row 0 keeps the pointer on row 0, but IsInside turns false.
    it.StepDown();
    EXPECT_EQ(it.GetRow(), image.GetBits(0));
    EXPECT_FALSE(it.IsInside());

    const uint8_t row[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    it.SetY(2);
    // With -1, the copy stops at the end of the row: byte 3 takes the fourth source byte and row 3
    // stays zero, though the source has 8 bytes.
    it.StoreRow(row, -1);
    EXPECT_EQ(image.GetBits(2)[3], 4);
    EXPECT_EQ(image.GetBits(3)[0], 0);
    // An out-of-range y (9, or 4, which equals the height) changes nothing and returns the current
    // row.
    EXPECT_EQ(it.SetY(9), image.GetBits(2));
    EXPECT_EQ(it.SetY(4), image.GetBits(2)) << "one past the top row";
    EXPECT_EQ(it.GetY(), 2);
}

TEST(RasterInfo, AccessorsAndCodecOptions)
{
    CRaster image(2);
    // The defaults are 96 dpi, JPEG quality 90 and no transparent index (-1).
    EXPECT_EQ(image.GetXDPI(), 96);
    EXPECT_EQ(image.GetJpegQuality(), 90);
    EXPECT_EQ(image.GetTransIndex(), -1);
    // A single argument stores a value that both index 0 and index 2 read back.
    image.SetCodecOption(7);
    EXPECT_EQ(image.GetCodecOption(0), 7u);
    EXPECT_EQ(image.GetCodecOption(2), 7u);
    // Index 16 is refused, and reading index 99 gives 0.
    EXPECT_FALSE(image.SetCodecOption(1, 16));
    EXPECT_EQ(image.GetCodecOption(99), 0u);
    image.SetFlags(0x12345678, true);
    // Only the low 16 bits are kept: 0x12345678 becomes 0x5678.
    EXPECT_EQ(image.GetFlags(), 0x5678u);
    image.SetXDPI(-3);
    // A negative DPI is ignored, and the previous 96 remains.
    EXPECT_EQ(image.GetXDPI(), 96);
    image.SetXDPI(INT32_MAX);
    EXPECT_STREQ(CRaster::GetVersion(), "CRaster 5.99c");
}

} // namespace

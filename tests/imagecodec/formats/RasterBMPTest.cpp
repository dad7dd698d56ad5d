// The BMP codec against ImageMagick: files it writes in every depth and
// compression, files built here for the layouts it does not write (bit
// fields, 32 bits, top-down rows, RLE4), our own files read back, and
// damaged headers.
#include <gtest/gtest.h>

#include <random>

#include "imagecodec/formats/RasterBMP.h"
#include "tests/imagecodec/formats/CodecTestFiles.h"
#include "tests/support/FailingRasterStream.h"

namespace {

using codectest::Bytes;
using codectest::Put16;
using codectest::Put32;
using codectest::RandomBytes;

// A bitmap file: file header (unless bare), 40-byte info header, then `extra`
// (palette or masks) and the pixel data.
Bytes Bmp(int32_t width, int32_t height, uint16_t bits, uint32_t compression, const Bytes& extra, const Bytes& data,
          bool fileHeader = true, uint32_t colorsUsed = 0)
{
    Bytes out;
    if (fileHeader) {
        out = {'B', 'M'};
        Put32(out, uint32_t(14 + 40 + extra.size() + data.size()));
        Put32(out, 0);
        Put32(out, uint32_t(14 + 40 + extra.size()));
    }
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression);
    // Compressed data states its length.
    Put32(out, compression == 1 || compression == 2 ? uint32_t(data.size()) : 0);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colorsUsed);
    Put32(out, 0);
    out.insert(out.end(), extra.begin(), extra.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Masks(uint32_t r, uint32_t g, uint32_t b)
{
    Bytes out;
    Put32(out, r);
    Put32(out, g);
    Put32(out, b);
    return out;
}

Bytes GreyPalette(int n)
{
    Bytes out;
    for (int i = 0; i < n; ++i)
        out.insert(out.end(), {uint8_t(i * 255 / (n - 1)), uint8_t(i * 37), uint8_t(255 - i), 0});
    return out;
}

void ExpectSameAsMagick(const Bytes& file, uint8_t mask)
{
    CRaster image;
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 1)) << image.GetLastError();
    const magick::Picture reference = magick::Decode(file, "BMP");
    ASSERT_GT(reference.width, 0);
    EXPECT_TRUE(magick::SamePixels(magick::FromImage(image), reference, false, mask));
}

struct MagickCase {
    const char* name;
    std::vector<std::string> options;
    const char* format;
    uint16_t bits;
};

void PrintTo(const MagickCase& c, std::ostream* os)
{
    *os << c.name;
}

class BmpFromMagick : public ::testing::TestWithParam<MagickCase> {};

TEST_P(BmpFromMagick, DecodesLikeMagick)
{
    if (!magick::Available())
        GTEST_SKIP() << "ImageMagick is not installed";
    const MagickCase& c = GetParam();
    const Bytes file = magick::Convert(magick::RandomPam(13, 9, 5), "PAM", c.options, c.format);
    ASSERT_FALSE(file.empty());
    CRaster image;
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 0)) << image.GetLastError();
    EXPECT_EQ(image.GetType(), 1u);
    EXPECT_EQ(image.GetBpp(), c.bits);
    EXPECT_TRUE(magick::SamePixels(magick::FromImage(image), magick::Decode(file, "BMP"), false));
}

INSTANTIATE_TEST_SUITE_P(
    Depths, BmpFromMagick,
    ::testing::Values(MagickCase{"true_colour", {"-type", "truecolor"}, "BMP3", 24},
                      MagickCase{"palette_8", {"-type", "palette"}, "BMP3", 8},
                      MagickCase{"palette_4", {"-colors", "16", "-type", "palette"}, "BMP3", 4},
                      MagickCase{"mono", {"-monochrome"}, "BMP3", 1},
                      MagickCase{"rle8", {"-type", "palette", "-compress", "RLE"}, "BMP3", 8},
                      MagickCase{"os2_true_colour", {"-type", "truecolor"}, "BMP2", 24},
                      MagickCase{"os2_palette", {"-type", "palette"}, "BMP2", 8}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RasterBMP, LayoutsBuiltByHandDecodeLikeMagick)
{
    if (!magick::Available())
        GTEST_SKIP() << "ImageMagick is not installed";
    const int w = 5, h = 3;
    const uint32_t row16 = ((w + 1) / 2) * 4, row24 = ((w * 24 + 31) / 32) * 4;
    struct Case {
        const char* name;
        Bytes file;
        uint8_t mask = 0xFF;
    };
    // 16-bit channels are compared in their own bits: the reference widens
    // them by repeating their top bits, the codec by zeros.
    const Case cases[] = {
        {"555", Bmp(w, h, 16, 0, {}, RandomBytes(row16 * h, 1)), 0xF8},
        {"565 masks", Bmp(w, h, 16, 3, Masks(0xF800, 0x07E0, 0x001F), RandomBytes(row16 * h, 2)), 0xF8},
        // Masks that do not start at bit 0: red low, blue high.
        {"565 swapped", Bmp(w, h, 16, 3, Masks(0x001F, 0x07E0, 0xF800), RandomBytes(row16 * h, 3)), 0xF8},
        {"444 shifted", Bmp(w, h, 16, 3, Masks(0x0F00 << 1, 0x00F0 << 1, 0x000F << 1), RandomBytes(row16 * h, 4)),
         0xF0},
        {"32 rgb", Bmp(w, h, 32, 0, {}, RandomBytes(w * 4 * h, 5))},
        {"32 masks swapped", Bmp(w, h, 32, 3, Masks(0xFF, 0xFF00, 0xFF0000), RandomBytes(w * 4 * h, 6))},
        {"24 top-down", Bmp(w, -h, 24, 0, {}, RandomBytes(row24 * h, 7))},
        {"8 top-down", Bmp(w, -h, 8, 0, GreyPalette(256), RandomBytes(8 * h, 8))},
        // Runs, literals (odd and even), a delta, end of line and bitmap;
        // the reference reads a few bytes beyond the end of the bitmap.
        {"rle4", Bmp(w + 1, h, 4, 2, GreyPalette(16),
                     {0x03, 0x12, 0x00, 0x03, 0x34, 0x50, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x02, 0x77, 0x00,
                      0x00, 0x05, 0xAB, 0x00, 0x01, 0, 0, 0, 0})},
        {"rle8", Bmp(w, h, 8, 1, GreyPalette(256),
                     {0x02, 0x09, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01, 0x01, 0x01,
                      0x44, 0x00, 0x00, 0x05, 0x99, 0x00, 0x01})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameAsMagick(c.file, c.mask);
    }
}

TEST(RasterBMP, BitFieldMasksTakeEachChannelFromItsOwnBits)
{
    // One 16-bit pixel, red in the low five bits: 0x001F is pure red.
    CRaster image;
    const Bytes file = Bmp(1, 1, 16, 3, Masks(0x001F, 0x07E0, 0xF800), {0x1F, 0x00, 0, 0});
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 1));
    const CRaster::RGBQUAD c = image.GetPixelColor(0, 0);
    EXPECT_EQ(c.rgbRed, 248);
    EXPECT_EQ(c.rgbGreen, 0);
    EXPECT_EQ(c.rgbBlue, 0);
}

TEST(RasterBMP, Rle8KeepsDecodingAfterARunThatFillsItsRow)
{
    // 4 x 2: a run filling the bottom row, end of line, a run for the top row.
    const Bytes file = Bmp(4, 2, 8, 1, GreyPalette(256), {0x04, 0x55, 0x00, 0x00, 0x04, 0x66, 0x00, 0x01});
    CRaster image;
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 1));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(image.GetPixelIndex(x, 0), 0x55);
        EXPECT_EQ(image.GetPixelIndex(x, 1), 0x66);
    }
    // A run longer than its row writes nothing beyond it.
    const Bytes longRun = Bmp(4, 2, 8, 1, GreyPalette(256), {0x0A, 0x55, 0x00, 0x00, 0x00, 0x01});
    ASSERT_TRUE(image.Decode(longRun.data(), uint32_t(longRun.size()), 1));
    EXPECT_EQ(image.GetPixelIndex(3, 0), 0x55);
    EXPECT_EQ(image.GetPixelIndex(0, 1), 0);
}

// A palette longer than the depth holds: the entries the picture has room
// for are kept and the rest passed over (to the pixel offset, or skipped in
// a bare bitmap), with nothing written past the picture's own palette.
TEST(RasterBMP, PaletteLongerThanTheDepthHoldsKeepsItsFirstEntries)
{
    Bytes palette;  // entry i is blue i, green 2i, red 3i
    for (int i = 0; i < 300; ++i)
        palette.insert(palette.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 0});
    const struct {
        uint16_t bits;
        Bytes row;  // pixels 1, 0, 1, 1, then 0
    } depths[] = {{1, {0xB0, 0, 0, 0}}, {8, {1, 0, 1, 1, 0, 0, 0, 0}}};
    for (const auto& d : depths) {
        for (const bool fileHeader : {true, false}) {
            SCOPED_TRACE(testing::Message() << d.bits << " bits, " << (fileHeader ? "file header" : "bare"));
            const Bytes file = Bmp(8, 1, d.bits, 0, palette, d.row, fileHeader, 300);
            CRaster image;
            ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 1)) << image.GetLastError();
            EXPECT_EQ(image.GetBpp(), d.bits);
            const uint8_t expected[8] = {1, 0, 1, 1, 0, 0, 0, 0};
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(image.GetPixelIndex(x, 0), expected[x]) << x;
            const CRaster::RGBQUAD one = image.GetPaletteColor(1);
            EXPECT_EQ(one.rgbBlue, 1);
            EXPECT_EQ(one.rgbGreen, 2);
            EXPECT_EQ(one.rgbRed, 3);
        }
    }
}

TEST(RasterBMP, EdgeCases)
{
    CRaster image;
    // A bare DIB without the file header.
    const Bytes bare = Bmp(2, 1, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}, false);
    ASSERT_TRUE(image.Decode(bare.data(), uint32_t(bare.size()), 1)) << image.GetLastError();
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbBlue, 4);
    // 16 bits without masks are 5-5-5.
    const Bytes white = Bmp(1, 1, 16, 0, {}, {0xFF, 0x7F, 0, 0});
    ASSERT_TRUE(image.Decode(white.data(), uint32_t(white.size()), 1));
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 248);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbGreen, 248);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 248);
    // Top-down rows end up bottom-up: the first file row is the top row.
    const Bytes topDown = Bmp(1, -2, 8, 0, GreyPalette(256), {7, 0, 0, 0, 9, 0, 0, 0});
    ASSERT_TRUE(image.Decode(topDown.data(), uint32_t(topDown.size()), 1));
    EXPECT_EQ(image.GetHeight(), 2u);
    EXPECT_EQ(image.GetPixelIndex(0, 1), 7);
    EXPECT_EQ(image.GetPixelIndex(0, 0), 9);
    // Dimensions only.
    CRaster dims;
    dims.SetEscape(-1);
    const Bytes big = Bmp(300, 200, 24, 0, {}, {});
    EXPECT_TRUE(dims.Decode(big.data(), uint32_t(big.size()), 1));
    EXPECT_FALSE(dims.IsValid());
    EXPECT_EQ(dims.GetWidth(), 300u);
    EXPECT_EQ(dims.GetHeight(), 200u);
    EXPECT_STREQ(dims.GetLastError(), "output dimensions returned");
    // Resolution from pixels per metre.
    EXPECT_EQ(image.GetXDPI(), 72);
}

TEST(RasterBMP, DamagedHeadersFailWithTheirText)
{
    Bytes shortHeader = Bmp(2, 2, 24, 0, {}, RandomBytes(16, 1));
    shortHeader[14] = 20; // info header size 20
    Bytes hugeClaim = Bmp(60000, 60000, 24, 0, {}, RandomBytes(64, 2));
    Bytes badPlanes = Bmp(2, 2, 24, 0, {}, RandomBytes(16, 3));
    badPlanes[14] = 124; // a large header with a wrong image size
    codectest::ExpectFailures({
        {"too short", {'B', 'M', 0, 0}, "Not a BMP"},
        {"info size 20", shortHeader, "Error reading BMP info"},
        {"large header unchecked", badPlanes, "Error reading BMP info"},
        {"24-bit rle", Bmp(2, 2, 24, 1, {}, RandomBytes(16, 4)), "unknown compression"},
        {"32-bit jpeg", Bmp(2, 2, 32, 4, {}, RandomBytes(16, 5)), "unknown compression"},
        {"8-bit jpeg", Bmp(2, 2, 8, 4, GreyPalette(256), RandomBytes(8, 6)), "compression type not supported"},
        {"pixels missing", hugeClaim, "corrupted BMP"},
        {"rle without end", Bmp(4, 4, 8, 1, GreyPalette(256), {0x02, 0x01}), "corrupted BMP"},
        {"zero width", Bmp(0, 4, 8, 0, GreyPalette(256), {}), "Error reading BMP info"},
        {"2 bits", Bmp(4, 2, 2, 0, GreyPalette(4), RandomBytes(8, 7)), "BMP bit count not supported"},
        {"64 bits", Bmp(2, 2, 64, 0, {}, RandomBytes(32, 8)), "BMP bit count not supported"},
        {"0 bits", Bmp(2, 2, 0, 0, {}, RandomBytes(32, 9)), "BMP bit count not supported"},
    }, 1);
}

TEST(RasterBMP, RoundTripEveryDepth)
{
    for (uint32_t bpp : {1u, 4u, 8u, 24u}) {
        SCOPED_TRACE(bpp);
        CRaster image = codectest::RandomImage(11, 7, bpp, bpp);
        image.SetXDPI(150);
        codectest::ExpectRoundTrip(image, 1, "BMP", false);
        const Bytes file = codectest::Encoded(image, 1);
        CRaster back;
        ASSERT_TRUE(back.Decode(file.data(), uint32_t(file.size()), 1));
        EXPECT_EQ(back.GetBpp(), bpp);
        EXPECT_EQ(back.GetXDPI(), 150);
    }
}

TEST(RasterBMP, FailedWriteIsAFailedEncode)
{
    CRaster image(9, 9, 24);
    for (int64_t room : {0, 13, 60, 200}) {
        FailingRasterStream out(room);
        EXPECT_FALSE(image.Encode(&out, 1)) << room;
    }
}

} // namespace

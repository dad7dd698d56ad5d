// The TGA codec against ImageMagick: files it writes (true colour, colour
// map, grey, run-length, alpha) and files built here (16 bits, colour maps of
// every entry size, origins, runs across rows); damaged headers; round trips.
#include <gtest/gtest.h>

#include <random>

#include "imagecodec/formats/RasterTGA.h"
#include "tests/imagecodec/formats/CodecTestFiles.h"
#include "tests/support/FailingRasterStream.h"

namespace {

using codectest::Bytes;
using codectest::Put16;
using codectest::Put32;
using codectest::RandomBytes;

struct Tga {
    uint8_t imageType = 2;
    uint8_t mapType = 0;
    uint16_t mapFirst = 0;
    uint16_t mapLength = 0;
    uint8_t mapEntrySize = 0;
    uint16_t width = 1, height = 1;
    uint8_t depth = 24;
    uint8_t descriptor = 0;
    Bytes id, map, data;

    Bytes File() const
    {
        Bytes out = {uint8_t(id.size()), mapType, imageType, uint8_t(mapFirst), uint8_t(mapFirst >> 8), uint8_t(mapLength), uint8_t(mapLength >> 8),
                     mapEntrySize, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                     uint8_t(height >> 8), depth, descriptor};
        for (const Bytes* part : {&id, &map, &data})
            out.insert(out.end(), part->begin(), part->end());
        return out;
    }
};

magick::Picture Ours(const Bytes& file)
{
    CRaster image;
    EXPECT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 7)) << image.GetLastError();
    return magick::FromImage(image);
}

struct TgaMagickCase {
    const char* name;
    std::vector<std::string> options;
    bool alpha;
};

void PrintTo(const TgaMagickCase& c, std::ostream* os)
{
    *os << c.name;
}

class TgaFromMagick : public ::testing::TestWithParam<TgaMagickCase> {};

TEST_P(TgaFromMagick, DecodesLikeMagick)
{
    if (!magick::Available())
        GTEST_SKIP() << "ImageMagick is not installed";
    const TgaMagickCase& c = GetParam();
    const Bytes file = magick::Convert(magick::RandomPam(13, 9, 8, c.alpha), "PAM", c.options, "TGA");
    ASSERT_FALSE(file.empty());
    CRaster image;
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 0)) << image.GetLastError();
    EXPECT_EQ(image.GetType(), 7u);
    EXPECT_TRUE(magick::SamePixels(magick::FromImage(image), magick::Decode(file, "TGA"), c.alpha));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TgaFromMagick,
    ::testing::Values(TgaMagickCase{"true_colour", {"-type", "truecolor"}, false},
                      TgaMagickCase{"true_colour_rle", {"-type", "truecolor", "-compress", "RLE"}, false},
                      TgaMagickCase{"colour_map", {"-type", "palette"}, false},
                      TgaMagickCase{"colour_map_rle", {"-type", "palette", "-compress", "RLE"}, false},
                      TgaMagickCase{"grey", {"-type", "grayscale"}, false},
                      TgaMagickCase{"grey_rle", {"-type", "grayscale", "-compress", "RLE"}, false},
                      TgaMagickCase{"alpha", {}, true},
                      TgaMagickCase{"alpha_rle", {"-compress", "RLE"}, true},
                      TgaMagickCase{"top_left", {"-type", "truecolor", "-orient", "TopLeft"}, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RasterTGA, LayoutsBuiltByHandDecodeLikeMagick)
{
    if (!magick::Available())
        GTEST_SKIP() << "ImageMagick is not installed";
    const uint16_t w = 5, h = 4;
    Tga sixteen;
    sixteen.width = w, sixteen.height = h, sixteen.depth = 16, sixteen.data = RandomBytes(2 * w * h, 1);
    for (size_t i = 1; i < sixteen.data.size(); i += 2)
        sixteen.data[i] &= 0x7F; // the attribute bit off: the reference reads it as alpha
    Tga map16; // colour map of 16-bit entries
    map16.imageType = 1, map16.mapType = 1, map16.mapLength = 20, map16.mapEntrySize = 16;
    map16.width = w, map16.height = h, map16.depth = 8, map16.map = RandomBytes(40, 2);
    map16.data = RandomBytes(w * h, 3);
    for (auto& b : map16.data)
        b %= 20;
    Tga map32 = map16; // colour map of 32-bit entries
    map32.mapEntrySize = 32, map32.map = RandomBytes(80, 4);
    for (size_t i = 3; i < map32.map.size(); i += 4)
        map32.map[i] = 255;
    Tga plain; // with an identification field
    plain.width = w, plain.height = h, plain.data = RandomBytes(3 * w * h, 6);
    plain.id = {'i', 'd'};
    Tga topDown = plain;
    topDown.descriptor = 0x20;
    Tga rightToLeft = plain;
    rightToLeft.descriptor = 0x10;
    Tga both = plain;
    both.descriptor = 0x30;
    // Runs and raw packets crossing the ends of 3-pixel rows.
    Tga runs;
    runs.imageType = 10, runs.width = 3, runs.height = 4;
    runs.data = {0x83, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9, 0x84, 10, 11, 12, 0x00, 13, 14, 15};
    struct Case {
        const char* name;
        const Tga& file;
        uint8_t mask;
    } cases[] = {{"16 bits", sixteen, 0xF8},  {"map of 16-bit entries", map16, 0xF8},
                 {"map of 32-bit entries", map32, 0xFF}, {"identification field", plain, 0xFF},
                 {"top-down", topDown, 0xFF}, {"right-to-left", rightToLeft, 0xFF},
                 {"top-down right-to-left", both, 0xFF}, {"runs across rows", runs, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = c.file.File();
        EXPECT_TRUE(magick::SamePixels(Ours(file), magick::Decode(file, "TGA"), false, c.mask));
    }
}

TEST(RasterTGA, EdgeCases)
{
    CRaster image;
    // A true-colour picture may carry a colour map it does not use: its
    // entries are passed over at their declared size.
    Tga plain;
    plain.width = 2, plain.data = {1, 2, 3, 4, 5, 6};
    Tga withMap = plain;
    withMap.mapType = 1, withMap.mapLength = 3, withMap.mapEntrySize = 32, withMap.map = RandomBytes(12, 1);
    EXPECT_TRUE(magick::SamePixels(Ours(withMap.File()), Ours(plain.File()), false));
    // A run of 4 over 3-pixel rows leaves one pixel of its colour at the
    // start of the next row.
    Tga run;
    run.imageType = 10, run.width = 3, run.height = 2;
    run.data = {0x83, 1, 2, 3, 0x01, 9, 9, 9, 8, 8, 8};
    Bytes file = run.File();
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 7));
    EXPECT_EQ(image.GetPixelColor(0, 1).rgbBlue, 1);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 1); // the first file row is the bottom row
    EXPECT_EQ(image.GetPixelColor(1, 1).rgbBlue, 9);
    // Descriptor bit 5: the first file row is the top row.
    run.descriptor = 0x20;
    file = run.File();
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 7));
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbBlue, 9);
    EXPECT_EQ(image.GetPixelColor(1, 1).rgbBlue, 1);
    // 0x7FFF in 16 bits is (248, 248, 248).
    Tga white;
    white.depth = 16, white.data = {0xFF, 0x7F};
    file = white.File();
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 7));
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbRed, 248);
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 248);
    // A colour map of 15-bit entries is read two bytes an entry.
    Tga map15;
    map15.imageType = 1, map15.mapType = 1, map15.mapLength = 2, map15.mapEntrySize = 15, map15.depth = 8;
    map15.width = 2, map15.map = {0x00, 0x00, 0x1F, 0x00}, map15.data = {1, 0};
    file = map15.File();
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 7));
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 248);
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbBlue, 0);
    // A map whose first entry stands at index 2: pixel value 2 takes the
    // file's first entry, 3 its second; the entries before it stay black.
    Tga offsetMap = map15;
    offsetMap.mapFirst = 2, offsetMap.width = 3, offsetMap.data = {3, 2, 0};
    file = offsetMap.File();
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 7));
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 248);
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbBlue, 0);
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbRed, 0);
    EXPECT_EQ(image.GetPixelColor(2, 0).rgbBlue, 0);
    // A map reaching past 256 entries keeps the ones that fit.
    offsetMap.mapFirst = 255, offsetMap.width = 1, offsetMap.data = {255};
    file = offsetMap.File();
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 7));
    EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 0);
}

TEST(RasterTGA, DamagedHeadersFailWithTheirText)
{
    Tga type4;
    type4.imageType = 4, type4.data = {1, 2, 3};
    Tga depth12;
    depth12.depth = 12, depth12.data = {1, 2};
    Tga longMap;
    longMap.mapType = 1, longMap.mapLength = 300, longMap.mapEntrySize = 24;
    // One entry more than an 8-bit index can reach, with all its bytes.
    Tga map257;
    map257.imageType = 1, map257.mapType = 1, map257.mapLength = 257, map257.mapEntrySize = 24;
    map257.depth = 8, map257.map = RandomBytes(3 * 257, 2), map257.data = {0};
    Tga mapEntry8;
    mapEntry8.imageType = 1, mapEntry8.mapType = 1, mapEntry8.mapLength = 2, mapEntry8.mapEntrySize = 8;
    mapEntry8.depth = 8, mapEntry8.map = {1, 2}, mapEntry8.data = {0};
    Tga huge;
    huge.width = 60000, huge.height = 60000, huge.data = RandomBytes(30, 1);
    Tga shortRle;
    shortRle.imageType = 10, shortRle.width = 4, shortRle.height = 4, shortRle.data = {0x83, 1, 2, 3, 0x81};
    // Packets of 128 pixels could not fill it: refused before it is made.
    Tga hugeRle;
    hugeRle.imageType = 10, hugeRle.width = 60000, hugeRle.height = 60000, hugeRle.data = RandomBytes(30, 3);
    codectest::ExpectFailures({
        {"short header", {0, 0, 2, 0}, "Not a TGA"},
        {"image type 4", type4.File(), "Unknown TGA image type"},
        {"pixel depth 12", depth12.File(), "bad TGA header"},
        {"map of 300", longMap.File(), "bad TGA header"},
        {"map of 257", map257.File(), "bad TGA header"},
        {"map entries of 8 bits", mapEntry8.File(), "bad TGA header"},
        {"pixels missing", huge.File(), "corrupted TGA"},
        {"runs missing", shortRle.File(), "corrupted TGA"},
        {"runs missing for a huge picture", hugeRle.File(), "corrupted TGA"},
    }, 7);
}

// What the writer puts in the header and the alpha bytes: 32-bit pixels
// declare their 8 alpha bits, the alpha maximum scales the plane as it is
// written, and sides the 16-bit fields cannot hold are refused.
TEST(RasterTGA, WrittenHeaderAndAlpha)
{
    struct Case {
        uint8_t max;
        uint8_t plane;
        uint8_t written;
    };
    for (const Case& c : {Case{255, 200, 200}, Case{128, 255, 128}, Case{0, 255, 0}}) {
        SCOPED_TRACE(int(c.max));
        CRaster image(2, 1, 24);
        ASSERT_TRUE(image.AlphaCreate());
        image.AlphaSet(c.plane);
        image.AlphaSetMax(c.max);
        const Bytes file = codectest::Encoded(image, 7);
        ASSERT_EQ(file.size(), 18u + 2 * 4);
        EXPECT_EQ(file[16], 32);        // bits a pixel
        EXPECT_EQ(file[17] & 0x0F, 8);  // alpha bits
        EXPECT_EQ(file[18 + 3], c.written);
        EXPECT_EQ(file[18 + 7], c.written);
    }
    for (uint32_t width : {0xFFFFu, 0x10000u}) {
        CRaster wide(width, 1, 8);
        uint8_t* buffer = nullptr;
        int32_t size = 0;
        EXPECT_EQ(wide.Encode(buffer, size, 7), width <= 0xFFFF) << width;
        CRaster::FreeMemory(buffer);
    }
}

TEST(RasterTGA, RoundTrip)
{
    for (uint32_t bpp : {8u, 24u, 32u}) {
        SCOPED_TRACE(bpp);
        CRaster image = codectest::RandomImage(9, 5, bpp, bpp);
        codectest::ExpectRoundTrip(image, 7, "TGA", bpp == 32);
    }
    CRaster four(3, 3, 4);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(four.Encode(buffer, size, 7));
    EXPECT_STREQ(four.GetLastError(), "Bit depth must be 8 or 24");
    CRaster small(9, 9, 24);
    for (int64_t room : {0, 18, 100}) {
        FailingRasterStream out(room);
        EXPECT_FALSE(small.Encode(&out, 7)) << room;
    }
}

} // namespace

// The WBMP codec: files ImageMagick writes (their sizes as multi-byte
// integers), the single-byte sample, damaged headers, round trips.
#include <gtest/gtest.h>

#include "imagecodec/formats/RasterWBMP.h"
#include "tests/imagecodec/formats/CodecTestFiles.h"
#include "tests/support/FailingRasterStream.h"

namespace {

using codectest::Bytes;
using codectest::Put16;
using codectest::Put32;
using codectest::RandomBytes;

// Reads ImageMagick's WBMP output as type 9 and expects 1 bit per pixel and the same pixels
// ImageMagick itself decodes.
TEST(RasterWBMP, DecodesLikeMagick)
{
    if (!magick::Available())
        GTEST_SKIP() << "ImageMagick is not installed";
    // 200 and 130 pixels need two bytes each.
    for (int width : {13, 200}) {
        SCOPED_TRACE(width);
        const Bytes file = magick::Convert(magick::RandomPam(width, 130, 6), "PAM", {}, "WBMP");
        ASSERT_FALSE(file.empty());
        CRaster image;
        ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 9)) << image.GetLastError();
        EXPECT_EQ(image.GetBpp(), 1u);
        EXPECT_TRUE(magick::SamePixels(magick::FromImage(image), magick::Decode(file, "WBMP"), false));
    }
}

TEST(RasterWBMP, SingleByteHeader)
{
    // Type 0, fixed header 0, width 8, height 2, then one byte per row; decoded with type 0, so
    // detection must pick WBMP. The first stored row, 0xFF, lands at y = 1 and reads as white.
    const Bytes file = {0, 0, 8, 2, 0xFF, 0x00};
    CRaster image;
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 0));
    EXPECT_EQ(image.GetType(), 9u);
    EXPECT_EQ(image.GetWidth(), 8u);
    EXPECT_EQ(image.GetPixelColor(3, 1).rgbRed, 255);
    EXPECT_EQ(image.GetPixelColor(3, 0).rgbRed, 0);
    // Width 129 as the two bytes 0x81 0x01.
    Bytes wide = {0, 0, 0x81, 0x01, 1};
    // One row of 129 pixels takes ceil(129 / 8) = 17 bytes.
    wide.resize(wide.size() + 17, 0xAA);
    ASSERT_TRUE(image.Decode(wide.data(), uint32_t(wide.size()), 9)) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), 129u);
}

TEST(RasterWBMP, DamagedHeadersFailWithTheirText)
{
    // In "huge" each four-byte integer decodes to 2^25 - 1, far beyond the one data byte that
    // follows; "rows missing" has only one of the three row bytes that 8 x 3 needs.
    codectest::ExpectFailures({
        {"short", {0, 0, 8}, "Not a WBMP"},
        {"type 1", {1, 0, 8, 1, 0}, "Unsupported WBMP type"},
        {"zero width", {0, 0, 0, 1}, "Corrupted WBMP"},
        {"six-byte integer", {0, 0, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 1}, "Corrupted WBMP"},
        {"rows missing", {0, 0, 8, 3, 0xFF}, "Corrupted WBMP"},
        {"huge", {0, 0, 0x8F, 0xFF, 0xFF, 0x7F, 0x8F, 0xFF, 0xFF, 0x7F, 0}, "Corrupted WBMP"},
    }, 9);
}

TEST(RasterWBMP, RoundTrip)
{
    // Width 300 needs a two-byte integer; every third column gets one set pixel, on row x % 3.
    for (uint32_t width : {5u, 300u}) {
        CRaster image(width, 3, 1);
        image.SetGrayPalette();
        for (uint32_t x = 0; x < width; x += 3)
            image.SetPixelIndex(int32_t(x), int32_t(x % 3), 1);
        codectest::ExpectRoundTrip(image, 9, "WBMP", false);
    }
    CRaster colour(4, 4, 24);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(colour.Encode(buffer, size, 9));
    EXPECT_STREQ(colour.GetLastError(), "Can't save this image as WBMP");
    CRaster mono(20, 20, 1);
    // The 20 x 20 file is 4 header bytes plus 20 rows of 3 bytes, 64 in all; rooms of 0, 3 and 20
    // each end before that.
    for (int64_t room : {0, 3, 20}) {
        FailingRasterStream out(room);
        EXPECT_FALSE(mono.Encode(&out, 9)) << room;
    }
}

} // namespace

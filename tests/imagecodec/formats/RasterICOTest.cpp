// The ICO codec: icons ImageMagick writes and icons built here, decoded
// against ImageMagick; AND masks turned into alpha, transparent indices or
// colours; our own icons read back; damaged directories.
#include <gtest/gtest.h>

#include <random>

#include "imagecodec/formats/RasterICO.h"
#include "tests/imagecodec/formats/CodecTestFiles.h"
#include "tests/support/FailingRasterStream.h"

namespace {

using codectest::Bytes;
using codectest::Put16;
using codectest::Put32;
using codectest::RandomBytes;
using RGBQUAD = CRaster::RGBQUAD;

struct IconImage {
    uint32_t width, height, bits;
    uint32_t colorsUsed; // the header's field
    Bytes palette;       // 4 bytes an entry
    Bytes xorData;
    Bytes andMask;
};

uint32_t RowBytes(uint32_t width, uint32_t bits)
{
    return ((width * bits + 31) / 32) * 4;
}

Bytes Ico(const std::vector<IconImage>& images)
{
    Bytes out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, uint32_t(images.size()));
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    Bytes body;
    for (const IconImage& im : images) {
        const uint32_t size = 40 + uint32_t(im.palette.size() + im.xorData.size() + im.andMask.size());
        out.insert(out.end(), {uint8_t(im.width), uint8_t(im.height), 0, 0});
        Put16(out, 1);
        Put16(out, im.bits);
        Put32(out, size);
        Put32(out, offset + uint32_t(body.size()));
        Put32(body, 40);
        Put32(body, im.width);
        Put32(body, im.height * 2);
        Put16(body, 1);
        Put16(body, im.bits);
        Put32(body, 0);
        Put32(body, uint32_t(im.xorData.size()));
        for (int i = 0; i < 4; ++i)
            Put32(body, i < 2 ? 0 : 0);
        body[body.size() - 8] = uint8_t(im.colorsUsed);
        body[body.size() - 7] = uint8_t(im.colorsUsed >> 8);
        body.insert(body.end(), im.palette.begin(), im.palette.end());
        body.insert(body.end(), im.xorData.begin(), im.xorData.end());
        body.insert(body.end(), im.andMask.begin(), im.andMask.end());
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

IconImage RandomIcon(uint32_t w, uint32_t h, uint32_t bits, unsigned seed, uint8_t maskByte = 0)
{
    std::mt19937 rng(seed);
    IconImage im{w, h, bits, 0, {}, {}, {}};
    if (bits <= 8) {
        im.colorsUsed = 1u << bits;
        for (uint32_t i = 0; i < im.colorsUsed; ++i)
            im.palette.insert(im.palette.end(), {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0});
    }
    im.xorData.resize(size_t(bits == 32 ? w * 4 : RowBytes(w, bits)) * h);
    for (auto& b : im.xorData)
        b = uint8_t(rng());
    im.andMask.assign(size_t(RowBytes(w, 1)) * h, maskByte);
    return im;
}

TEST(RasterICO, IconsDecodeLikeMagick)
{
    if (!magick::Available())
        GTEST_SKIP() << "ImageMagick is not installed";
    // Unmasked icons of every depth, built here.
    for (uint32_t bits : {1u, 4u, 8u, 24u, 32u}) {
        SCOPED_TRACE(bits);
        const Bytes file = Ico({RandomIcon(13, 6, bits, bits)});
        CRaster image;
        ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 0)) << image.GetLastError();
        EXPECT_EQ(image.GetType(), 5u);
        EXPECT_TRUE(magick::SamePixels(magick::FromImage(image), magick::Decode(file, "ICO"), bits == 32));
    }
    // A 32-bit icon with alpha written by ImageMagick.
    const Bytes file = magick::Convert(magick::RandomPam(10, 7, 3, true), "PAM", {}, "ICO");
    ASSERT_FALSE(file.empty());
    CRaster image;
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 5)) << image.GetLastError();
    EXPECT_TRUE(image.AlphaIsValid());
    EXPECT_TRUE(magick::SamePixels(magick::FromImage(image), magick::Decode(file, "ICO"), false));
}

TEST(RasterICO, MasksBecomeTransparency)
{
    // Every mask bit set: the picture is inverted and index 0 transparent.
    {
        IconImage im = RandomIcon(8, 2, 24, 1, 0xFF);
        const Bytes file = Ico({im});
        CRaster image;
        ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 5));
        EXPECT_EQ(image.GetTransIndex(), 0);
        EXPECT_EQ(image.GetPixelColor(0, 0).rgbBlue, 255 - im.xorData[0]);
    }
    // 8 bits: masked pixels take the lowest unused index.
    {
        IconImage im = RandomIcon(4, 2, 8, 2);
        im.xorData = {0, 1, 2, 3, 4, 3, 5, 6}; // indices 0 to 6 in use
        im.andMask[4] = 0x40;                  // pixel (1, 1), index 3
        const Bytes file = Ico({im});
        CRaster image;
        ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 5));
        EXPECT_EQ(image.GetPixelIndex(1, 1), 7);
        EXPECT_EQ(image.GetTransIndex(), 7);
        EXPECT_FALSE(image.AlphaIsValid());
    }
    // 24 bits: masked pixels of one colour make it the transparent colour.
    {
        IconImage im = RandomIcon(2, 1, 24, 3);
        im.andMask[0] = 0x80;
        const Bytes file = Ico({im});
        CRaster image;
        ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 5));
        EXPECT_EQ(image.GetTransIndex(), 0);
        EXPECT_EQ(image.GetTransColor().rgbBlue, im.xorData[0]);
        EXPECT_FALSE(image.AlphaIsValid());
    }
    // 24 bits: masked pixels of two colours keep an alpha plane instead.
    {
        IconImage im = RandomIcon(3, 1, 24, 6);
        im.xorData[3] = uint8_t(im.xorData[0] + 1);
        im.andMask[0] = 0xC0;
        const Bytes file = Ico({im});
        CRaster image;
        ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 5));
        EXPECT_EQ(image.GetTransIndex(), -1);
        ASSERT_TRUE(image.AlphaIsValid());
        EXPECT_EQ(image.AlphaGet(0, 0), 0);
        EXPECT_EQ(image.AlphaGet(1, 0), 0);
        EXPECT_EQ(image.AlphaGet(2, 0), 255);
    }
    // A mask the file cuts short is not used: the picture stays as it is.
    {
        IconImage im = RandomIcon(4, 2, 8, 7);
        im.andMask = {0xF0, 0, 0, 0}; // one row of two
        const Bytes file = Ico({im});
        CRaster image;
        ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 5));
        EXPECT_EQ(image.GetTransIndex(), -1);
        EXPECT_EQ(image.GetPixelIndex(0, 0), im.xorData[0]);
    }
    // 32 bits: the mask clears alpha and the plane stays.
    {
        IconImage im = RandomIcon(2, 1, 32, 4);
        im.xorData[3] = im.xorData[7] = 200;
        im.andMask[0] = 0x40;
        const Bytes file = Ico({im});
        CRaster image;
        ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 5));
        EXPECT_EQ(image.AlphaGet(0, 0), 200);
        EXPECT_EQ(image.AlphaGet(1, 0), 0);
    }
}

TEST(RasterICO, FramesAndDirectories)
{
    const Bytes file = Ico({RandomIcon(4, 4, 8, 1), RandomIcon(6, 3, 24, 2)});
    CRaster image;
    image.SetFrame(1);
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 5));
    EXPECT_EQ(image.GetWidth(), 6u);
    EXPECT_EQ(image.GetNumFrames(), 2);
    CRaster missing;
    missing.SetFrame(2);
    EXPECT_FALSE(missing.Decode(file.data(), uint32_t(file.size()), 5));
    EXPECT_EQ(missing.GetNumFrames(), 2);

    // Colour count 0 means the whole palette: 256 entries at 8 bits.
    IconImage full = RandomIcon(3, 3, 8, 5);
    full.colorsUsed = 0;
    const Bytes fullFile = Ico({full});
    image.SetFrame(0);
    ASSERT_TRUE(image.Decode(fullFile.data(), uint32_t(fullFile.size()), 5));
    EXPECT_EQ(image.GetPaletteColor(255).rgbRed, full.palette[4 * 255 + 2]);
    EXPECT_EQ(image.GetPixelIndex(0, 0), full.xorData[0]);

    // A size byte of 0 stands for 256 pixels.
    const IconImage wide = RandomIcon(256, 1, 1, 6);
    const Bytes wideFile = Ico({wide});
    ASSERT_TRUE(image.Decode(wideFile.data(), uint32_t(wideFile.size()), 5));
    EXPECT_EQ(image.GetWidth(), 256u);
    EXPECT_EQ(image.GetPixelIndex(255, 0), wide.xorData[31] & 1);
}

TEST(RasterICO, DamagedIconsFail)
{
    IconImage tooManyColours = RandomIcon(4, 4, 4, 1);
    tooManyColours.colorsUsed = 17;
    Bytes png = Ico({RandomIcon(4, 4, 8, 2)});
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::copy(std::begin(signature), std::end(signature), png.begin() + 22);
    Bytes farOffset = Ico({RandomIcon(4, 4, 8, 3)});
    farOffset[18] = 0xFF;
    Bytes manyEntries = Ico({RandomIcon(4, 4, 8, 4)});
    manyEntries[4] = 0xFF;
    Bytes cursorDepth = Ico({RandomIcon(4, 4, 8, 5)});
    cursorDepth[22 + 14] = 16;
    codectest::ExpectFailures({
        {"not an icon", {0, 0, 3, 0, 1, 0}, ""},
        {"palette beyond its depth", Ico({tooManyColours}), ""},
        {"png entry", png, "PNG icon images are not supported"},
        {"offset past the end", farOffset, ""},
        {"more entries than bytes", manyEntries, ""},
        {"16-bit pixels", cursorDepth, ""},
    }, 5);
}

// The directory entry of a written icon gives the image's size and place:
// header, palette, colour bits and the mask together fill the file.
TEST(RasterICO, WrittenEntryCoversTheWholeImage)
{
    for (uint32_t bpp : {1u, 4u, 8u, 24u, 32u}) {
        SCOPED_TRACE(bpp);
        CRaster image = codectest::RandomImage(9, 5, bpp, bpp);
        const Bytes file = codectest::Encoded(image, 5);
        ASSERT_GT(file.size(), 22u);
        const uint32_t bytes =
            uint32_t(file[14]) | uint32_t(file[15]) << 8 | uint32_t(file[16]) << 16 | uint32_t(file[17]) << 24;
        const uint32_t offset = uint32_t(file[18]) | uint32_t(file[19]) << 8;
        EXPECT_EQ(offset, 22u);
        EXPECT_EQ(bytes, file.size() - 22);
        // The bitmap header counts the colour rows and the mask rows.
        const uint32_t height = uint32_t(file[30]) | uint32_t(file[31]) << 8;
        EXPECT_EQ(height, 10u);
    }

    // Pixels of alpha 0 are set in the mask too, for readers that take only
    // the mask: mask rows of 4 bytes follow the 9 x 5 pixels of 4 bytes.
    CRaster image = codectest::RandomImage(9, 5, 24, 24);
    ASSERT_TRUE(image.AlphaCreate());
    image.AlphaSet(2, 0, 0);
    image.AlphaSet(8, 4, 0);
    const Bytes file = codectest::Encoded(image, 5);
    const size_t mask = 22 + 40 + 9 * 5 * 4;
    ASSERT_EQ(file.size(), mask + 5 * 4);
    EXPECT_EQ(file[mask], 0x20);
    EXPECT_EQ(file[mask + 4 * 4 + 1], 0x80);
    for (size_t i = mask; i < file.size(); ++i) {
        if (i != mask && i != mask + 4 * 4 + 1) {
            EXPECT_EQ(file[i], 0) << i - mask;
        }
    }

    // Without alpha, the pixels of the transparent colour are the masked
    // ones; with no transparent colour, none is (black ones neither).
    for (bool keyed : {true, false}) {
        SCOPED_TRACE(keyed);
        CRaster flat(3, 1, 24);
        flat.SetPixelColor(1, 0, RGBQUAD{0x30, 0x20, 0x10, 0});
        if (keyed) {
            flat.SetTransIndex(0);
            flat.SetTransColor(RGBQUAD{0x30, 0x20, 0x10, 0});
        }
        const Bytes bytes = codectest::Encoded(flat, 5);
        const size_t flatMask = 22 + 40 + 4 * 3;  // one row of 9 colour bytes and 3 padding bytes
        ASSERT_EQ(bytes.size(), flatMask + 4);
        EXPECT_EQ(bytes[flatMask], keyed ? 0x40 : 0x00);
    }
}

TEST(RasterICO, RoundTrip)
{
    for (uint32_t bpp : {1u, 4u, 8u, 24u, 32u}) {
        SCOPED_TRACE(bpp);
        CRaster image = codectest::RandomImage(9, 5, bpp, bpp);
        codectest::ExpectRoundTrip(image, 5, nullptr, true);
    }
    CRaster wide(300, 20, 24);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(wide.Encode(buffer, size, 5));
    EXPECT_STREQ(wide.GetLastError(), "Can't save this image as icon");
    CRaster small(9, 9, 8);
    for (int64_t room : {0, 10, 30, 100}) {
        FailingRasterStream out(room);
        EXPECT_FALSE(small.Encode(&out, 5)) << room;
    }
}

} // namespace

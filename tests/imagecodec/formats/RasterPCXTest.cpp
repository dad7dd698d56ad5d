// The PCX codec against ImageMagick: files it writes and files built here
// (planes of 1 bit, packed pixels), rows whose byte count differs from the
// picture's width, the run-length coder's output, damaged files, round trips.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "imagecodec/formats/RasterPCX.h"
#include "tests/imagecodec/formats/CodecTestFiles.h"
#include "tests/imagecodec/formats/PeakMemory.h"
#include "tests/support/FailingRasterStream.h"

namespace {

using codectest::Bytes;
using codectest::Put16;
using codectest::Put32;
using codectest::RandomBytes;

struct Pcx {
    uint8_t manufacturer = 10, encoding = 1, bits = 8, planes = 1;
    uint16_t width = 1, height = 1, bytesPerLine = 0;
    Bytes colorMap = Bytes(48, 0);
    Bytes data;    // already run-length coded
    Bytes trailer; // palette mark and colours

    Bytes File() const
    {
        Bytes out(128, 0);
        out[0] = manufacturer, out[1] = 5, out[2] = encoding, out[3] = bits;
        out[8] = uint8_t(width - 1), out[9] = uint8_t((width - 1) >> 8);
        out[10] = uint8_t(height - 1), out[11] = uint8_t((height - 1) >> 8);
        out[12] = 72, out[14] = 72;
        std::copy(colorMap.begin(), colorMap.end(), out.begin() + 16);
        out[65] = planes;
        const uint16_t bpl = bytesPerLine ? bytesPerLine : uint16_t(((width * bits + 15) / 16) * 2);
        out[66] = uint8_t(bpl), out[67] = uint8_t(bpl >> 8);
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), trailer.begin(), trailer.end());
        return out;
    }
};

// Plain bytes as run-length data: every byte as a run of one.
Bytes Literal(const Bytes& raw)
{
    Bytes out;
    for (uint8_t b : raw) {
        out.push_back(0xC1);
        out.push_back(b);
    }
    return out;
}

CRaster Decoded(const Bytes& file)
{
    CRaster image;
    EXPECT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 8)) << image.GetLastError();
    return image;
}

struct PcxMagickCase {
    const char* name;
    std::vector<std::string> options;
    bool alpha;
};

void PrintTo(const PcxMagickCase& c, std::ostream* os)
{
    *os << c.name;
}

class PcxFromMagick : public ::testing::TestWithParam<PcxMagickCase> {};

TEST_P(PcxFromMagick, DecodesLikeMagick)
{
    if (!magick::Available())
        GTEST_SKIP() << "ImageMagick is not installed";
    const PcxMagickCase& c = GetParam();
    const Bytes file = magick::Convert(magick::RandomPam(13, 9, 4, c.alpha), "PAM", c.options, "PCX");
    ASSERT_FALSE(file.empty());
    CRaster image;
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 0)) << image.GetLastError();
    EXPECT_EQ(image.GetType(), 8u);
    EXPECT_TRUE(magick::SamePixels(magick::FromImage(image), magick::Decode(file, "PCX"), c.alpha));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PcxFromMagick,
                         ::testing::Values(PcxMagickCase{"true_colour", {"-type", "truecolor"}, false},
                                           PcxMagickCase{"palette", {"-type", "palette"}, false},
                                           PcxMagickCase{"sixteen", {"-colors", "16"}, false},
                                           PcxMagickCase{"mono", {"-monochrome"}, false},
                                           PcxMagickCase{"alpha", {}, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(RasterPCX, PlaneLayoutsBuiltByHandDecodeLikeMagick)
{
    if (!magick::Available())
        GTEST_SKIP() << "ImageMagick is not installed";
    const Bytes map = RandomBytes(48, 1);
    Pcx planes4; // four planes of 1 bit: 16 colours of the header
    planes4.bits = 1, planes4.planes = 4, planes4.width = 11, planes4.height = 3, planes4.colorMap = map;
    planes4.data = Literal(RandomBytes(2 * 4 * 3, 2));
    Pcx mono; // one plane of 1 bit: black and white
    mono.bits = 1, mono.width = 11, mono.height = 3, mono.data = Literal(RandomBytes(2 * 3, 3));
    Pcx nibbles; // one plane of 4 bits
    nibbles.bits = 4, nibbles.width = 7, nibbles.height = 3, nibbles.colorMap = map;
    nibbles.data = Literal(RandomBytes(4 * 3, 4));
    for (const Pcx* c : {&planes4, &nibbles}) {
        const Bytes file = c->File();
        const CRaster image = Decoded(file);
        EXPECT_TRUE(magick::SamePixels(magick::FromImage(image), magick::Decode(file, "PCX"), false));
    }
    EXPECT_EQ(Decoded(planes4.File()).GetBpp(), 4u);
    // One plane of 1 bit is black and white, a set bit white, whatever the
    // header's map (the reference shows set bits black, so it is not asked).
    const CRaster image = Decoded(mono.File());
    for (int x = 0; x < 8; ++x) {
        const bool set = mono.data[1] & (0x80 >> x);
        EXPECT_EQ(image.GetPixelColor(x, 2).rgbRed, set ? 255 : 0) << x;
    }
}

TEST(RasterPCX, RowDataShorterOrLongerThanThePicture)
{
    // 8-bit rows of 4 bytes for a picture 10 wide: pixels past the data are 0.
    Pcx narrow;
    narrow.width = 10, narrow.height = 2, narrow.bytesPerLine = 4;
    narrow.data = Literal({1, 2, 3, 4, 5, 6, 7, 8});
    narrow.trailer.push_back(12);
    for (int i = 0; i < 256; ++i)
        narrow.trailer.insert(narrow.trailer.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
    CRaster image = Decoded(narrow.File());
    EXPECT_EQ(image.GetPixelIndex(3, 1), 4);
    EXPECT_EQ(image.GetPixelIndex(4, 1), 0);
    EXPECT_EQ(image.GetPixelIndex(0, 0), 5);
    // 24 bits, 2 bytes a plane row for a picture 5 wide.
    Pcx narrowRgb;
    narrowRgb.planes = 3, narrowRgb.width = 5, narrowRgb.height = 1, narrowRgb.bytesPerLine = 2;
    narrowRgb.data = Literal({10, 11, 20, 21, 30, 31});
    image = Decoded(narrowRgb.File());
    EXPECT_EQ(image.GetPixelColor(1, 0).rgbBlue, 31);
    EXPECT_EQ(image.GetPixelColor(2, 0).rgbRed, 0);
    // Planes of one byte (8 pixels) for a picture 12 wide: the last 4 are 0.
    Pcx narrowPlanes;
    narrowPlanes.bits = 1, narrowPlanes.planes = 4, narrowPlanes.width = 12, narrowPlanes.height = 1;
    narrowPlanes.bytesPerLine = 1, narrowPlanes.data = Literal({0xFF, 0xFF, 0, 0});
    image = Decoded(narrowPlanes.File());
    EXPECT_EQ(image.GetPixelIndex(7, 0), 3);
    EXPECT_EQ(image.GetPixelIndex(8, 0), 0);
    EXPECT_EQ(image.GetPixelIndex(11, 0), 0);
    // Rows longer than the picture: the extra bytes are ignored.
    Pcx wide = narrow;
    wide.width = 2, wide.bytesPerLine = 4;
    image = Decoded(wide.File());
    EXPECT_EQ(image.GetPixelIndex(1, 0), 6);
    Pcx widePlanes;
    widePlanes.bits = 1, widePlanes.planes = 4, widePlanes.width = 3, widePlanes.height = 1;
    widePlanes.bytesPerLine = 6, widePlanes.data = Literal(RandomBytes(24, 5));
    EXPECT_EQ(Decoded(widePlanes.File()).GetWidth(), 3u);
}

// The run-length bytes written for one 8-bit row.
Bytes EncodedRow(const Bytes& row)
{
    CRaster image(uint32_t(row.size()), 1, 8);
    for (size_t x = 0; x < row.size(); ++x)
        image.SetPixelIndex(int32_t(x), 0, row[x]);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(image.Encode(buffer, size, 8));
    const Bytes out(buffer + 128, buffer + size - 769);
    CRaster::FreeMemory(buffer);
    return out;
}

TEST(RasterPCX, RunLengthCoding)
{
    EXPECT_EQ(EncodedRow(Bytes(100, 7)), (Bytes{0xFF, 7, 0xE5, 7}));
    EXPECT_EQ(EncodedRow({0xC5, 1}), (Bytes{0xC1, 0xC5, 1}));
    // An odd width: a padding byte ends each plane row.
    EXPECT_EQ(EncodedRow({3, 3, 3}), (Bytes{0xC3, 3, 0}));
    CRaster odd(3, 1, 24);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(odd.Encode(buffer, size, 8));
    EXPECT_EQ(buffer[66], 4); // bytes per line: width + 1
    EXPECT_EQ(Bytes(buffer + 128, buffer + size), (Bytes{0xC3, 0, 0, 0xC3, 0, 0, 0xC3, 0, 0}));
    CRaster::FreeMemory(buffer);
    // A 1-bit image whose first colour is the brighter is written inverted
    // under a black-and-white map.
    CRaster mono(8, 1, 1);
    mono.SetPaletteColor(0, 255, 255, 255);
    mono.SetPaletteColor(1, 0, 0, 0);
    mono.SetPixelIndex(0, 0, 1);
    buffer = nullptr;
    ASSERT_TRUE(mono.Encode(buffer, size, 8));
    EXPECT_EQ(Bytes(buffer + 16, buffer + 22), (Bytes{0, 0, 0, 255, 255, 255}));
    EXPECT_EQ(Bytes(buffer + 128, buffer + size), (Bytes{0x7F, 0}));
    CRaster::FreeMemory(buffer);
}

// The header holds the last column in 16 bits: a wider picture is refused
// instead of written with a wrong width, even where its rows would fit.
TEST(RasterPCX, WidthsPastTheHeaderAreRefused)
{
    for (uint32_t bpp : {1u, 4u}) {
        SCOPED_TRACE(bpp);
        CRaster widest(0x10000, 1, bpp);
        uint8_t* buffer = nullptr;
        int32_t size = 0;
        ASSERT_TRUE(widest.Encode(buffer, size, 8));
        CRaster back;
        EXPECT_TRUE(back.Decode(buffer, uint32_t(size), 8));
        EXPECT_EQ(back.GetWidth(), 0x10000u);
        CRaster::FreeMemory(buffer);

        CRaster wider(0x10001, 1, bpp);
        buffer = nullptr;
        EXPECT_FALSE(wider.Encode(buffer, size, 8));
        EXPECT_STREQ(wider.GetLastError(), "cannot write PCX header");
        CRaster::FreeMemory(buffer);
    }
}

TEST(RasterPCX, DamagedFilesFailWithTheirText)
{
    Pcx good;
    good.planes = 3, good.width = 2, good.height = 2, good.data = Literal(RandomBytes(12, 1));
    Pcx notPcx = good;
    notPcx.manufacturer = 11;
    Pcx encoding = good;
    encoding.encoding = 0;
    Pcx planes = good;
    planes.planes = 5;
    Pcx longRun = good;
    longRun.data = {0xCD, 1}; // 13 bytes where 12 remain
    Pcx noPlanes = good;
    noPlanes.planes = 0;
    Pcx runAfterAByte = good;
    runAfterAByte.data = {0xC1, 7, 0xCC, 1}; // then 12 bytes where 11 remain
    Pcx missing = good;
    missing.data.resize(10);
    Pcx noMark;
    noMark.width = 2, noMark.data = Literal({1, 2});
    noMark.trailer = Bytes(769, 0);
    Pcx huge = good;
    huge.width = 60000, huge.height = 60000, huge.bytesPerLine = 60000;
    Bytes noRowBytes = good.File();
    noRowBytes[66] = noRowBytes[67] = 0;
    codectest::ExpectFailures({
        {"short header", {10, 5, 1}, "Can't read PCX image"},
        {"manufacturer", notPcx.File(), "Error: Not a PCX file"},
        {"encoding", encoding.File(), "PCX file has unknown encoding scheme"},
        {"five planes", planes.File(), "Can't handle image with more than 4 planes"},
        {"run past the end", longRun.File(), "repeat count spans end of image"},
        {"run past the end after a byte", runAfterAByte.File(), "repeat count spans end of image"},
        {"data missing", missing.File(), "corrupted PCX"},
        {"palette mark", noMark.File(), "bad color map signature"},
        {"far more data than the file", huge.File(), "corrupted PCX"},
        {"rows of no bytes", noRowBytes, "corrupted PCX"},
        {"no planes", noPlanes.File(), "corrupted PCX"},
    }, 8);
}

// A header promising more rows than its data could hold even as runs of 63
// bytes is refused before the picture or its row data are allocated.
TEST(RasterPCX, ClaimBeyondTheDataIsRefusedBeforeAllocating)
{
    Pcx claim;
    claim.planes = 3, claim.width = 4000, claim.height = 4000, claim.data = Literal(RandomBytes(40, 2));
    const Bytes file = claim.File();
    bool decoded = true;
    std::string error;
    const uint64_t peak = codectest::PeakHeapDuring([&] {
        CRaster image;
        decoded = image.Decode(file.data(), uint32_t(file.size()), 8);
        error = image.GetLastError();
    });
    EXPECT_FALSE(decoded);
    EXPECT_EQ(error, "corrupted PCX");
    EXPECT_LT(peak, 1u << 20);
}

TEST(RasterPCX, RoundTrip)
{
    for (uint32_t bpp : {1u, 4u, 8u, 24u, 32u}) {
        SCOPED_TRACE(bpp);
        CRaster image = codectest::RandomImage(13, 6, bpp, bpp);
        if (bpp == 1) {
            image.SetPaletteColor(0, 0, 0, 0);
            image.SetPaletteColor(1, 255, 255, 255);
        }
        // The reference shows set bits of 1-bit files black: not asked there.
        codectest::ExpectRoundTrip(image, 8, bpp == 1 ? nullptr : "PCX", bpp == 32);
    }
    CRaster small(9, 9, 8);
    for (int64_t room : {0, 100, 128, 200}) {
        FailingRasterStream out(room);
        EXPECT_FALSE(small.Encode(&out, 8)) << room;
    }
}

} // namespace

// The JPEG-2000 family codec: JP2 and JPC files made losslessly by OpenJPEG
// decoded by ours, our files decoded by OpenJPEG (through the engine's
// decoder, which is OpenJPEG with a pixel conversion), PGX, PNM and Sun
// raster read and written, MIF refused, damaged files of each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "imagecodec/formats/RasterJAS.h"
#include "platform/J2k.h"
#include "tests/imagecodec/formats/CodecTestHelpers.h"
#include "tests/imagecodec/formats/PeakMemory.h"
#include "tests/support/J2kTestImage.h"

namespace {

using codectest::Bytes;

J2kTestImage Planes(int w, int h, int components, int precision)
{
    J2kTestImage img;
    img.width = w;
    img.height = h;
    img.components = components;
    img.precision = precision;
    const int max = (1 << precision) - 1;
    for (int c = 0; c < components; ++c) {
        std::vector<int> plane(static_cast<size_t>(w * h));
        for (int i = 0; i < w * h; ++i)
            plane[static_cast<size_t>(i)] = (i * (7 + c * 13) + (i / w) * 5) % (max + 1);
        img.planes.push_back(plane);
    }
    return img;
}

TEST(JasDecode, ThreeComponentsBecomeTrueColour)
{
    const J2kTestImage src = Planes(23, 17, 3, 8);
    for (bool jp2 : {true, false}) {
        CRaster image;
        ASSERT_TRUE(codectest::DecodeBytes(image, EncodeJ2k(src, jp2), jp2 ? 11 : 12)) << image.GetLastError();
        EXPECT_EQ(image.GetType(), jp2 ? 11u : 12u);
        ASSERT_EQ(image.GetBpp(), 24u);
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 23; ++x) {
                const size_t i = static_cast<size_t>(y * 23 + x);
                const CRaster::RGBQUAD c = image.GetPixelColor(x, 16 - y);
                ASSERT_EQ(c.rgbRed, src.planes[0][i]);
                ASSERT_EQ(c.rgbGreen, src.planes[1][i]);
                ASSERT_EQ(c.rgbBlue, src.planes[2][i]);
            }
        }
    }
}

// Four components are colour and alpha, as OpenJPEG's decode (through the
// engine's decoder) gives them, from a JP2 file and a bare code stream.
TEST(JasDecode, FourComponentsBecomeColourAndAlpha)
{
    const J2kTestImage src = Planes(23, 17, 4, 8);
    for (bool jp2 : {true, false}) {
        SCOPED_TRACE(jp2);
        const Bytes file = EncodeJ2k(src, jp2);
        J2K_Handle h = J2K_OpenMemory(file.data(), file.size());
        ASSERT_NE(h, nullptr);
        uint8_t* pixels = nullptr;
        uint32_t size = 0;
        int32_t pitch = 0;
        ASSERT_EQ(J2K_Decode(h, &pixels, &size, nullptr, &pitch), J2K_OK);
        CRaster image;
        ASSERT_TRUE(codectest::DecodeBytes(image, file, jp2 ? 11 : 12)) << image.GetLastError();
        ASSERT_EQ(image.GetBpp(), 24u);
        ASSERT_TRUE(image.AlphaIsValid());
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 23; ++x) {
                const uint8_t* p = pixels + y * pitch + 4 * x;
                const CRaster::RGBQUAD c = image.GetPixelColor(x, 16 - y, false);
                ASSERT_EQ(c.rgbBlue, p[0]) << x << "," << y;
                ASSERT_EQ(c.rgbGreen, p[1]);
                ASSERT_EQ(c.rgbRed, p[2]);
                ASSERT_EQ(image.AlphaGet(x, 16 - y), p[3]);
                ASSERT_EQ(image.AlphaGet(x, 16 - y), src.planes[3][static_cast<size_t>(y * 23 + x)]);
            }
        }
        J2K_Close(h);
    }
}

// Subsampled chroma (4:2:0 and one sample in three) is upsampled and turned
// from luma and chroma into RGB as OpenJPEG's own tools do, from the
// components OpenJPEG decodes.
TEST(JasDecode, SubsampledLumaChromaBecomesColour)
{
    for (int step : {2, 3}) {
        SCOPED_TRACE(step);
        J2kTestImage src = Planes(21, 13, 3, 8);
        src.chromaStep = step;
        const int cw = (21 + step - 1) / step, ch = (13 + step - 1) / step;
        for (int c = 1; c < 3; ++c) {
            src.planes[static_cast<size_t>(c)].resize(static_cast<size_t>(cw * ch));
            for (int i = 0; i < cw * ch; ++i)
                src.planes[static_cast<size_t>(c)][static_cast<size_t>(i)] = 40 + (i * (11 + 60 * c)) % 176;
        }
        for (bool jp2 : {true, false}) {
            CRaster image;
            ASSERT_TRUE(codectest::DecodeBytes(image, EncodeJ2k(src, jp2), jp2 ? 11 : 12)) << image.GetLastError();
            ASSERT_EQ(image.GetWidth(), 21u);
            ASSERT_EQ(image.GetHeight(), 13u);
            ASSERT_EQ(image.GetBpp(), 24u);
            int coloured = 0;
            for (int y = 0; y < 13; ++y) {
                for (int x = 0; x < 21; ++x) {
                    const int yv = src.planes[0][static_cast<size_t>(y * 21 + x)];
                    const float cb = float(src.planes[1][static_cast<size_t>((y / step) * cw + x / step)]) - 128.0f;
                    const float cr = float(src.planes[2][static_cast<size_t>((y / step) * cw + x / step)]) - 128.0f;
                    const int r = std::clamp(yv + int(1.402f * cr), 0, 255);
                    const int g = std::clamp(yv - int(0.344f * cb + 0.714f * cr), 0, 255);
                    const int b = std::clamp(yv + int(1.772f * cb), 0, 255);
                    const CRaster::RGBQUAD c = image.GetPixelColor(x, 12 - y);
                    ASSERT_EQ(c.rgbRed, r) << x << "," << y;
                    ASSERT_EQ(c.rgbGreen, g);
                    ASSERT_EQ(c.rgbBlue, b);
                    coloured += c.rgbRed != c.rgbGreen || c.rgbGreen != c.rgbBlue;
                }
            }
            EXPECT_GT(coloured, 200);
        }
    }
}

// The widest samples OpenJPEG takes (31 bits) as colour and alpha, and as
// luma with subsampled chroma: scaled to 8 bits without overflowing, the
// pixels OpenJPEG's decode (through the engine's decoder) gives.
TEST(JasDecode, ThirtyOneBitSamplesScaleDownAsOpenJpegDecodesThem)
{
    for (int step : {1, 2}) {
        SCOPED_TRACE(step);
        J2kTestImage src;
        src.width = 5;
        src.height = 3;
        src.components = step == 1 ? 4 : 3;
        src.precision = 31;
        src.chromaStep = step;
        const int top = 0x7FFFFFFF;
        const int values[] = {0, top, top / 2, 0x00FFFFFF, top - 1};
        for (int c = 0; c < src.components; ++c) {
            const size_t count = c == 0 || step == 1 ? 15 : 6;
            std::vector<int> plane(count);
            for (size_t i = 0; i < count; ++i)
                plane[i] = step == 1 || c == 0 ? values[(i + static_cast<size_t>(c)) % 5] : 1 << 30;
            src.planes.push_back(plane);
        }
        const Bytes file = EncodeJ2k(src, false);
        CRaster image;
        ASSERT_TRUE(codectest::DecodeBytes(image, file, 12)) << image.GetLastError();
        ASSERT_EQ(image.GetBpp(), 24u);
        ASSERT_EQ(image.AlphaIsValid(), step == 1);
        J2K_Handle h = J2K_OpenMemory(file.data(), file.size());
        ASSERT_NE(h, nullptr);
        uint8_t* pixels = nullptr;
        uint32_t size = 0;
        int32_t pitch = 0;
        ASSERT_EQ(J2K_Decode(h, &pixels, &size, nullptr, &pitch), J2K_OK);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                const uint8_t* p = pixels + y * pitch + 4 * x;
                const CRaster::RGBQUAD c = image.GetPixelColor(x, 2 - y, false);
                // Luma and chroma of 31 bits go through single-precision
                // products: a step of rounding apart at 8 bits.
                const int slack = step == 1 ? 0 : 1;
                EXPECT_NEAR(c.rgbBlue, p[0], slack) << x << "," << y;
                EXPECT_NEAR(c.rgbGreen, p[1], slack) << x << "," << y;
                EXPECT_NEAR(c.rgbRed, p[2], slack) << x << "," << y;
                if (step == 1) {
                    EXPECT_EQ(image.AlphaGet(x, 2 - y), p[3]) << x << "," << y;
                }
            }
        }
        J2K_Close(h);
    }
}

// Other layouts give one component, the frame, as a grey image; samples of
// more than 8 bits are scaled down, not cut to their low byte.
TEST(JasDecode, OtherLayoutsGiveOneComponentAsFrame)
{
    const J2kTestImage two = Planes(9, 7, 2, 8);
    const Bytes file = EncodeJ2k(two, false);
    for (int frame : {0, 1}) {
        CRaster image;
        image.SetFrame(frame);
        ASSERT_TRUE(codectest::DecodeBytes(image, file, 12)) << image.GetLastError();
        EXPECT_EQ(image.GetNumFrames(), 2);
        EXPECT_TRUE(image.IsGrayScale());
        EXPECT_EQ(image.GetPixelIndex(2, 6), two.planes[static_cast<size_t>(frame)][2]);
    }
    CRaster missing;
    missing.SetFrame(2);
    EXPECT_FALSE(codectest::DecodeBytes(missing, file, 12));
    EXPECT_STREQ(missing.GetLastError(), "wrong frame!");

    const J2kTestImage deep = Planes(9, 7, 1, 12);
    CRaster grey;
    ASSERT_TRUE(codectest::DecodeBytes(grey, EncodeJ2k(deep, true), 11));
    EXPECT_EQ(grey.GetBpp(), 8u);
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(grey.GetPixelIndex(x, 6), deep.planes[0][static_cast<size_t>(x)] >> 4);
}

// Our lossless file decoded by OpenJPEG gives the pixels back.
TEST(JasEncode, JpegTwoThousandReadByOpenJpeg)
{
    CRaster colour;
    codectest::FillColour(colour, 31, 22);
    colour.SetJpegQuality(100);
    for (uint32_t type : {11u, 12u}) {
        const Bytes file = codectest::EncodeBytes(colour, type);
        ASSERT_FALSE(file.empty()) << colour.GetLastError();
        J2K_Handle h = J2K_OpenMemory(file.data(), file.size());
        ASSERT_NE(h, nullptr) << type;
        uint8_t* pixels = nullptr;
        uint32_t size = 0;
        int32_t pitch = 0;
        ASSERT_EQ(J2K_Decode(h, &pixels, &size, nullptr, &pitch), J2K_OK);
        for (int y = 0; y < 22; ++y) {
            for (int x = 0; x < 31; ++x) {
                const uint8_t* p = pixels + y * pitch + 4 * x;
                const CRaster::RGBQUAD c = colour.GetPixelColor(x, 21 - y);
                ASSERT_EQ(p[0], c.rgbBlue);
                ASSERT_EQ(p[1], c.rgbGreen);
                ASSERT_EQ(p[2], c.rgbRed);
            }
        }
        J2K_Close(h);
    }
    EXPECT_EQ(CRasterJAS::EncodeOptions(75), "rate=0.750");

    CRaster lossy;
    codectest::FillColour(lossy, 64, 64);
    lossy.SetJpegQuality(10);
    const Bytes small = codectest::EncodeBytes(lossy, 12);
    EXPECT_LT(small.size(), 64u * 64 * 3 / 5);
}

struct RoundTrip {
    const char* name;
    uint32_t type;
    bool colour;
};

// Cases print as their names.
void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.name;
}

class JasRoundTripTest : public testing::TestWithParam<RoundTrip> {};

TEST_P(JasRoundTripTest, WritesAndReadsBackThePixels)
{
    const RoundTrip& r = GetParam();
    CRaster image;
    if (r.colour)
        codectest::FillColour(image, 13, 9);
    else
        codectest::FillGrey(image, 13, 9);
    image.SetJpegQuality(100);
    const Bytes file = codectest::EncodeBytes(image, r.type);
    ASSERT_FALSE(file.empty()) << image.GetLastError();
    CRaster back;
    ASSERT_TRUE(codectest::DecodeBytes(back, file, 0)) << back.GetLastError();
    EXPECT_EQ(back.GetType(), r.type);
    ASSERT_EQ(back.GetWidth(), 13u);
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 13; ++x) {
            const CRaster::RGBQUAD a = image.GetPixelColor(x, y);
            const CRaster::RGBQUAD b = back.GetPixelColor(x, y);
            ASSERT_EQ(a.rgbRed, b.rgbRed) << x << "," << y;
            ASSERT_EQ(a.rgbGreen, b.rgbGreen);
            ASSERT_EQ(a.rgbBlue, b.rgbBlue);
        }
    }
    for (const Bytes& bad : codectest::Damaged(file)) {
        CRaster damaged;
        if (!codectest::DecodeBytes(damaged, bad, r.type)) {
            EXPECT_STRNE(damaged.GetLastError(), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JasRoundTripTest,
                         testing::Values(RoundTrip{"jp2", 11, true}, RoundTrip{"jpcGrey", 12, false},
                                         RoundTrip{"pgx", 13, false}, RoundTrip{"pnmColour", 14, true},
                                         RoundTrip{"pnmGrey", 14, false}, RoundTrip{"rasColour", 15, true},
                                         RoundTrip{"rasGrey", 15, false}),
                         [](const auto& param) { return param.param.name; });

Bytes TextBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

TEST(JasDecode, HandWrittenPlainFiles)
{
    // Text grey maps with a comment: 4 bits stay a 4-bit grey image, other
    // depths are scaled to 8 bits.
    CRaster ascii;
    ASSERT_TRUE(codectest::DecodeBytes(ascii, TextBytes("P2\n# comment\n3 1\n15\n0 5 15\n"), 14)) << ascii.GetLastError();
    EXPECT_EQ(ascii.GetBpp(), 4u);
    EXPECT_EQ(ascii.GetPixelGray(1, 0), 5 * 17);
    EXPECT_EQ(ascii.GetPixelGray(2, 0), 255);
    CRaster seven;
    ASSERT_TRUE(codectest::DecodeBytes(seven, TextBytes("P2 2 1 100 50 100"), 14)) << seven.GetLastError();
    EXPECT_EQ(seven.GetBpp(), 8u);
    EXPECT_EQ(seven.GetPixelGray(0, 0), (50 * 127 / 100) * 255 / 127);
    EXPECT_EQ(seven.GetPixelGray(1, 0), 255);

    // 16-bit binary colour: the high byte survives, not the low one.
    Bytes deep = TextBytes("P6 1 1 65535\n");
    deep.insert(deep.end(), {0x12, 0x34, 0xAB, 0xCD, 0x00, 0xFF});
    CRaster colour;
    ASSERT_TRUE(codectest::DecodeBytes(colour, deep, 14)) << colour.GetLastError();
    EXPECT_EQ(colour.GetPixelColor(0, 0).rgbRed, 0x12);
    EXPECT_EQ(colour.GetPixelColor(0, 0).rgbGreen, 0xAB);
    EXPECT_EQ(colour.GetPixelColor(0, 0).rgbBlue, 0x00);

    // Bitmaps: 1 is black.
    for (const Bytes& pbm : {TextBytes("P1 4 1 1 0 0 1"), [] {
             Bytes b = TextBytes("P4 4 1\n");
             b.push_back(0x90);
             return b;
         }()}) {
        CRaster bits;
        ASSERT_TRUE(codectest::DecodeBytes(bits, pbm, 14)) << bits.GetLastError();
        EXPECT_EQ(bits.GetBpp(), 1u);
        EXPECT_EQ(bits.GetPixelGray(0, 0), 0);
        EXPECT_EQ(bits.GetPixelGray(1, 0), 255);
    }

    // Sun raster of 8 bits with a colour map.
    Bytes ras = {0x59, 0xA6, 0x6A, 0x95, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 8, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 6,
                 10, 20, 30, 40, 50, 60, 1, 0};
    CRaster mapped;
    ASSERT_TRUE(codectest::DecodeBytes(mapped, ras, 15)) << mapped.GetLastError();
    EXPECT_EQ(mapped.GetPixelColor(0, 0).rgbRed, 20);
    EXPECT_EQ(mapped.GetPixelColor(0, 0).rgbGreen, 40);
    EXPECT_EQ(mapped.GetPixelColor(0, 0).rgbBlue, 60);
    EXPECT_EQ(mapped.GetPixelColor(1, 0).rgbRed, 10);

    // Signed 12-bit PGX, little-endian.
    Bytes pgx = TextBytes("PG LM -12 2 1\n");
    pgx.insert(pgx.end(), {0x00, 0x08, 0xFF, 0x07});
    CRaster signedGrey;
    ASSERT_TRUE(codectest::DecodeBytes(signedGrey, pgx, 13)) << signedGrey.GetLastError();
    EXPECT_EQ(signedGrey.GetPixelIndex(0, 0), 0);   // -2048
    EXPECT_EQ(signedGrey.GetPixelIndex(1, 0), 255); // 2047
}

TEST(JasDecode, RefusalsAndLimits)
{
    CRaster mif;
    EXPECT_FALSE(codectest::DecodeBytes(mif, TextBytes("MIF\ncomponent tlx=0 data=/etc/passwd\nend\n"), 11));
    EXPECT_STREQ(mif.GetLastError(), "MIF files name other files to open and are not read");

    CRaster unknown;
    EXPECT_FALSE(codectest::DecodeBytes(unknown, TextBytes("not an image at all"), 11));
    EXPECT_STREQ(unknown.GetLastError(), "error: cannot load image data");

    CRaster huge;
    EXPECT_FALSE(codectest::DecodeBytes(huge, TextBytes("P5 900000000 900000000 255\n"), 14));
    EXPECT_STREQ(huge.GetLastError(), "RASTER_MAX_MEMORY exceeded");

    CRaster shortData;
    EXPECT_FALSE(codectest::DecodeBytes(shortData, TextBytes("P5 4 4 255\nab"), 14));
}

void PutBe(Bytes& b, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A grey code stream of `side` x `side` in one tile whose one packet is
// empty: a few dozen bytes that decode to a mid-grey picture.
Bytes EmptyGreyCodestream(uint32_t side)
{
    Bytes b = {0xFF, 0x4F, 0xFF, 0x51};
    PutBe(b, 41, 2); // SIZ, one component
    PutBe(b, 0, 2);
    for (uint32_t v : {side, side, 0u, 0u, side, side, 0u, 0u})
        PutBe(b, v, 4);
    PutBe(b, 1, 2);
    b.insert(b.end(), {7, 1, 1});                                    // 8 bits unsigned, no subsampling
    b.insert(b.end(), {0xFF, 0x52, 0, 12, 0, 0, 0, 1, 0, 0, 4, 4, 0, 1}); // COD: no decomposition, 5-3 wavelet
    b.insert(b.end(), {0xFF, 0x5C, 0, 4, 0x40, 9 << 3});                 // QCD: no quantisation
    b.insert(b.end(), {0xFF, 0x90, 0, 10, 0, 0, 0, 0, 0, 15, 0, 1}); // SOT: tile 0, 15 bytes
    b.insert(b.end(), {0xFF, 0x93, 0x00, 0xFF, 0xD9});               // SOD, an empty packet, EOC
    return b;
}

// The code stream's planes (32 bits a sample, held by OpenJPEG) and the
// picture made of them fit the memory cap together or the stream is
// refused from its header: 8000 x 8000 declared in 82 bytes take 256 MB of
// planes and 64 MB of picture, and never get them. Scaled down, a
// 1000 x 1000 stream takes 4 MB of planes and 1 MB of picture: refused
// under a cap of 4.5 MB without holding more than a fraction of it,
// decoded under 6 MB.
TEST(JasDecode, DeclaredSizeIsCheckedWithThePictureBeforeDecoding)
{
    const Bytes huge = EmptyGreyCodestream(8000);
    ASSERT_LT(huge.size(), 100u);
    const uint64_t hugePeak = codectest::PeakHeapDuring([&] {
        CRaster image;
        EXPECT_FALSE(codectest::DecodeBytes(image, huge, 11));
        EXPECT_STREQ(image.GetLastError(), "RASTER_MAX_MEMORY exceeded");
    });
    EXPECT_LT(hugePeak, 4u << 20);

    const Bytes file = EmptyGreyCodestream(1000);
    CRaster::SetMaxMemory(4500000);
    CRaster refused;
    const uint64_t refusedPeak = codectest::PeakHeapDuring([&] { codectest::DecodeBytes(refused, file, 11); });
    CRaster::SetMaxMemory(6000000);
    CRaster decoded;
    const bool decodedUnderSix = codectest::DecodeBytes(decoded, file, 11);
    CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_STREQ(refused.GetLastError(), "RASTER_MAX_MEMORY exceeded");
    EXPECT_LT(refusedPeak, 2u << 20);
    ASSERT_TRUE(decodedUnderSix) << decoded.GetLastError();
    EXPECT_EQ(decoded.GetWidth(), 1000u);
    EXPECT_EQ(decoded.GetPixelGray(500, 500), 128);
}

// The codec library's coding state (a record for every precinct and
// code-block, marks for every packet) is priced from the coding style
// markers and held under the cap with the planes: the hand-made streams
// that once took gigabytes are refused holding next to nothing, and the
// same styles on small pictures decode.
TEST(JasDecode, CodingStateIsCheckedBeforeTheLibraryAllocatesIt)
{
    for (const J2kHostileStyle& hostile : J2kHostileCodingStyles()) {
        SCOPED_TRACE(hostile.name);
        const Bytes file = J2kEmptyCodestream(hostile.style);
        const uint64_t peak = codectest::PeakHeapDuring([&] {
            CRaster image;
            EXPECT_FALSE(codectest::DecodeBytes(image, file, 11));
            EXPECT_STREQ(image.GetLastError(), "RASTER_MAX_MEMORY exceeded");
        });
        EXPECT_LT(peak, 4u << 20);

        J2kCodingStyle small = hostile.style;
        small.width = small.height = 24;
        CRaster decoded;
        ASSERT_TRUE(codectest::DecodeBytes(decoded, J2kEmptyCodestream(small), 11)) << decoded.GetLastError();
        EXPECT_EQ(decoded.GetWidth(), 24u);
    }
}

TEST(JasEncode, Refusals)
{
    CRaster colour;
    codectest::FillColour(colour, 4, 4);
    EXPECT_TRUE(codectest::EncodeBytes(colour, 13).empty());
    EXPECT_STREQ(colour.GetLastError(), "PGX can save only GrayScale images");

    CRaster palette(4, 4, 8);
    palette.SetPaletteColor(3, 1, 2, 3);
    EXPECT_TRUE(codectest::EncodeBytes(palette, 11).empty());
    EXPECT_STREQ(palette.GetLastError(), "JasPer can save only RGB or GrayScale images");

    for (uint32_t type : {11u, 14u, 15u}) {
        codectest::FailingFile file(20);
        EXPECT_FALSE(colour.Encode(&file, type)) << type;
    }
}

} // namespace

// The JPEG-2000 family codec's streams under OpenJPEG. Reading, OpenJPEG
// asks the stream to skip a box larger than its 1 MiB read buffer and to
// seek back in the codestream (at the end of a tile, or at its end):
// files with such boxes and with several tiles decode to the pixels of the
// plain file, damaged ones fail with a text. Writing a JP2 file, it skips
// the codestream box's header and seeks back to fill it in once the length
// is known: positions count from where the image starts in the file, so an
// image written or read after other bytes is the same image and the bytes
// before it stay as they were.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "imagecodec/core/Raster.h"
#include "imagecodec/core/RasterMemFile.h"
#include "tests/imagecodec/formats/CodecTestHelpers.h"
#include "tests/support/J2kTestImage.h"

namespace {

using codectest::Bytes;

constexpr size_t kJasReadChunk = size_t{1} << 20;
constexpr uint32_t kJp2Type = 11, kJpcType = 12;

J2kTestImage JasStreamPattern(int w, int h, int tileSize)
{
    J2kTestImage img{w, h, 3, 8, false, {}};
    img.tileSize = tileSize;
    for (int c = 0; c < 3; ++c) {
        std::vector<int> plane(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] = static_cast<int>((i * 23 + i / w * 11 + c * 97) % 256);
        img.planes.push_back(std::move(plane));
    }
    return img;
}

// The decoded image's rows, bottom first, without their padding; empty
// when the decode fails.
Bytes JasRows(CRaster& image)
{
    Bytes rows;
    if (!image.IsValid())
        return rows;
    const size_t used = (size_t{image.GetWidth()} * image.GetBpp() + 7) / 8;
    for (uint32_t y = 0; y < image.GetHeight(); ++y) {
        const uint8_t* row = image.GetBits(y);
        rows.insert(rows.end(), row, row + used);
    }
    return rows;
}

struct JasStreamCase {
    const char* name;
    bool jp2;
    int tileSize;            // 0: one tile
    size_t boxBefore;        // payload of an unknown box before the codestream (0: none)
    size_t boxAfter;         // payload of an unknown box after it (0: none)
    uint32_t declaredAfter;  // length written in the box after it (0: its true length)
};

void PrintTo(const JasStreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class JasStreamDecode : public testing::TestWithParam<JasStreamCase> {};

TEST_P(JasStreamDecode, GivesThePixelsOfThePlainFile)
{
    const JasStreamCase& c = GetParam();
    const uint32_t type = c.jp2 ? kJp2Type : kJpcType;
    CRaster plain;
    ASSERT_TRUE(codectest::DecodeBytes(plain, EncodeJ2k(JasStreamPattern(45, 31, 0), c.jp2), type))
        << plain.GetLastError();

    Bytes file = EncodeJ2k(JasStreamPattern(45, 31, c.tileSize), c.jp2);
    if (c.boxBefore > 0)
        file = J2kWithBox(file, J2kBox("uuid", c.boxBefore), true);
    if (c.boxAfter > 0)
        file = J2kWithBox(file, J2kBox("xml ", c.boxAfter, 0x5A, c.declaredAfter), false);
    CRaster image;
    ASSERT_TRUE(codectest::DecodeBytes(image, file, type)) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), 45u);
    EXPECT_EQ(JasRows(image), JasRows(plain));
}

INSTANTIATE_TEST_SUITE_P(
    Files, JasStreamDecode,
    testing::Values(JasStreamCase{"large_box_before", true, 0, 3 * kJasReadChunk, 0, 0},
                    JasStreamCase{"box_ending_past_the_first_buffer", true, 0, kJasReadChunk, 0, 0},
                    JasStreamCase{"large_box_after", true, 0, 0, 3 * kJasReadChunk, 0},
                    JasStreamCase{"box_after_longer_than_the_file", true, 0, 0, 20, 5000},
                    JasStreamCase{"tiles_jp2", true, 16, 0, 0, 0}, JasStreamCase{"tiles_codestream", false, 7, 0, 0, 0},
                    JasStreamCase{"tiles_after_large_box", true, 16, 3 * kJasReadChunk, 0, 0}),
    [](const testing::TestParamInfo<JasStreamCase>& param) { return std::string(param.param.name); });

TEST(JasStreamDecode, DamagedBoxesAndCutCodestreamsFail)
{
    const Bytes plain = EncodeJ2k(JasStreamPattern(45, 31, 0), true);
    Bytes cutAfterBox = J2kWithBox(plain, J2kBox("uuid", 3 * kJasReadChunk), true);
    cutAfterBox.resize(cutAfterBox.size() - 1000);
    Bytes tiled = EncodeJ2k(JasStreamPattern(45, 31, 16), true);
    tiled.resize(tiled.size() * 2 / 3);
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"box longer than the file", J2kWithBox(plain, J2kBox("uuid", 20, 0x5A, 1u << 30), true)},
        {"large box longer than the file",
         J2kWithBox(plain, J2kBox("uuid", 3 * kJasReadChunk, 0x5A, 4 * kJasReadChunk), true)},
        {"codestream cut after a large box", cutAfterBox},
        {"tiles cut short", tiled},
    };
    for (const auto& [name, file] : files) {
        CRaster image;
        EXPECT_FALSE(codectest::DecodeBytes(image, file, kJp2Type)) << name;
        EXPECT_FALSE(image.IsValid()) << name;
        EXPECT_STREQ(image.GetLastError(), "error: cannot load image data") << name;
    }
}

struct JasOffsetCase {
    const char* name;
    uint32_t type;
    size_t before;  // bytes in the file ahead of the image
};

void PrintTo(const JasOffsetCase& c, std::ostream* os)
{
    *os << c.name;
}

// Bytes that are not an image: a JP2 signature and codestream start among
// them, which must not be taken for the image's.
Bytes JasLeadingBytes(size_t size)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    const uint8_t signature[] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A, 0xFF, 0x4F};
    for (size_t i = 0; i < sizeof signature && i < size; ++i)
        b[i] = signature[i];
    return b;
}

class JasAtOffset : public testing::TestWithParam<JasOffsetCase> {};

// An image read from a stream that stands after other bytes gives the same
// pixels as the image alone.
TEST_P(JasAtOffset, ReadsTheSamePixels)
{
    const JasOffsetCase& c = GetParam();
    const Bytes alone = EncodeJ2k(JasStreamPattern(45, 31, 16), c.type == kJp2Type);
    CRaster want;
    ASSERT_TRUE(codectest::DecodeBytes(want, alone, c.type)) << want.GetLastError();

    Bytes file = JasLeadingBytes(c.before);
    file.insert(file.end(), alone.begin(), alone.end());
    CRasterMemFile stream(file.data(), static_cast<uint32_t>(file.size()));
    ASSERT_TRUE(stream.Seek(static_cast<int32_t>(c.before), 0));
    CRaster image;
    ASSERT_TRUE(image.Decode(&stream, c.type)) << image.GetLastError();
    EXPECT_EQ(JasRows(image), JasRows(want));
}

// An image written to a stream that stands after other bytes leaves them
// as they were and is byte for byte the image written alone.
TEST_P(JasAtOffset, WritesTheSameBytesAfterThem)
{
    const JasOffsetCase& c = GetParam();
    CRaster image;
    codectest::FillColour(image, 31, 22);
    image.SetJpegQuality(100);
    const Bytes alone = codectest::EncodeBytes(image, c.type);
    ASSERT_FALSE(alone.empty()) << image.GetLastError();

    const Bytes leading = JasLeadingBytes(c.before);
    CRasterMemFile stream;
    ASSERT_TRUE(stream.Open());
    ASSERT_EQ(stream.Write(leading.data(), 1, leading.size()), leading.size());
    ASSERT_TRUE(image.Encode(&stream, c.type)) << image.GetLastError();
    ASSERT_EQ(stream.Size(), static_cast<int32_t>(leading.size() + alone.size()));
    const uint8_t* written = stream.GetBuffer(false);
    EXPECT_EQ(Bytes(written, written + leading.size()), leading);
    EXPECT_EQ(Bytes(written + leading.size(), written + stream.Size()), alone);

    // And it reads back from there.
    ASSERT_TRUE(stream.Seek(static_cast<int32_t>(leading.size()), 0));
    CRaster back;
    ASSERT_TRUE(back.Decode(&stream, c.type)) << back.GetLastError();
    EXPECT_EQ(JasRows(back), JasRows(image));
}

INSTANTIATE_TEST_SUITE_P(Offsets, JasAtOffset,
                         testing::Values(JasOffsetCase{"jp2_after_one_byte", kJp2Type, 1},
                                         JasOffsetCase{"jp2_after_a_header_length", kJp2Type, 77},
                                         JasOffsetCase{"jp2_after_more_than_the_image", kJp2Type, 5003},
                                         JasOffsetCase{"codestream_after_some_bytes", kJpcType, 77}),
                         [](const testing::TestParamInfo<JasOffsetCase>& param) {
                             return std::string(param.param.name);
                         });

// A stream that moves only forward, as a pipe does: a position behind the
// current one cannot be reached again.
class JasForwardOnlyFile : public CRasterMemFile {
public:
    JasForwardOnlyFile() { Open(); }
    bool Seek(int32_t offset, int origin) override
    {
        const int64_t from = origin == 0 ? 0 : origin == 1 ? Tell() : Size();
        return from + offset >= Tell() && CRasterMemFile::Seek(offset, origin);
    }
};

// A JP2 file goes back to fill in its codestream box's header once the
// codestream's length is known: to a stream that cannot, the encode fails
// with a text instead of leaving a file without that header. A codestream
// alone never goes back and is written whole.
TEST(JasStreamEncode, Jp2ToAStreamThatCannotGoBackFails)
{
    CRaster image;
    codectest::FillColour(image, 31, 22);
    image.SetJpegQuality(100);
    JasForwardOnlyFile jp2;
    EXPECT_FALSE(image.Encode(&jp2, kJp2Type));
    EXPECT_STREQ(image.GetLastError(), "error: cannot encode image\n");

    JasForwardOnlyFile codestream;
    ASSERT_TRUE(image.Encode(&codestream, kJpcType)) << image.GetLastError();
    const uint8_t* written = codestream.GetBuffer(false);
    EXPECT_EQ(Bytes(written, written + codestream.Size()), codectest::EncodeBytes(image, kJpcType));
}

}  // namespace

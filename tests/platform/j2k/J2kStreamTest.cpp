// The decoder's memory stream under OpenJPEG. OpenJPEG reads a file a
// buffer at a time (1 MiB) and asks the stream to skip a box it has no use
// for when the box runs past what it holds, and to seek when it goes back
// in the codestream (after reading ahead at the end of a tile, or at its
// end). Files with such boxes, before and after the codestream, and with
// several tiles decode to the pixels of the plain file; boxes whose lengths
// run past the end and files cut short fail with an error code or, when the
// codestream is whole, still decode; nothing is read outside the bytes (the
// sanitized build checks).
#include "platform/J2k.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/J2kTestImage.h"

namespace {

// OpenJPEG's read buffer: a box larger than this is skipped by the stream.
constexpr size_t kReadChunk = size_t{1} << 20;

// Three 8-bit components, cut into tiles of `tileSize` (0: one tile).
J2kTestImage streamPattern(int w, int h, int tileSize)
{
    J2kTestImage img{w, h, 3, 8, false, {}};
    img.tileSize = tileSize;
    for (int c = 0; c < 3; ++c) {
        std::vector<int> plane(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] = static_cast<int>((i * 31 + i / w * 7 + c * 89) % 256);
        img.planes.push_back(std::move(plane));
    }
    return img;
}

struct StreamDecode {
    int result = -1;
    std::vector<uint8_t> pixels;
};

// Opens and decodes at the reduce factor `options` (null: full size); an
// open that fails gives its error code.
StreamDecode decodeStream(const std::vector<uint8_t>& bytes, const char* options = nullptr)
{
    StreamDecode out;
    J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
    if (!h) {
        out.result = J2K_getLastError();
        return out;
    }
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    int32_t pitch = 0;
    out.result = J2K_Decode(h, &buffer, &size, options, &pitch);
    if (out.result == J2K_OK)
        out.pixels.assign(buffer, buffer + size);
    J2K_Close(h);
    return out;
}

// A box put into a JP2 file that OpenJPEG reads past without using it.
struct PassedBoxCase {
    const char* name;
    const char* type;
    size_t payload;
    bool beforeCodestream;
    uint32_t declared;  // length written in the box (0: its true length)
    size_t cut;         // bytes taken off the end of the file
};

void PrintTo(const PassedBoxCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<uint8_t> withPassedBox(const std::vector<uint8_t>& jp2, const PassedBoxCase& c)
{
    char type[5] = {};
    std::copy(c.type, c.type + 4, type);
    std::vector<uint8_t> file = J2kWithBox(jp2, J2kBox(type, c.payload, 0x5A, c.declared), c.beforeCodestream);
    file.resize(file.size() - c.cut);
    return file;
}

class J2kPassedBox : public testing::TestWithParam<PassedBoxCase> {};

TEST_P(J2kPassedBox, DecodesToThePixelsOfThePlainFile)
{
    const std::vector<uint8_t> plain = EncodeJ2k(streamPattern(40, 30, 0), true);
    const StreamDecode want = decodeStream(plain);
    ASSERT_EQ(want.result, J2K_OK);

    const StreamDecode got = decodeStream(withPassedBox(plain, GetParam()));
    ASSERT_EQ(got.result, J2K_OK) << J2K_getErrorStr(got.result);
    EXPECT_EQ(got.pixels, want.pixels);
}

INSTANTIATE_TEST_SUITE_P(Boxes, J2kPassedBox,
                         testing::Values(
                             // Within the first buffer: passed over without the stream.
                             PassedBoxCase{"small_xml_before", "xml ", 20, true, 0, 0},
                             // Ends just past the first buffer: the stream skips the last bytes.
                             PassedBoxCase{"uuid_ending_past_the_first_buffer", "uuid", kReadChunk, true, 0, 0},
                             PassedBoxCase{"large_uuid_before", "uuid", 3 * kReadChunk, true, 0, 0},
                             PassedBoxCase{"large_free_before", "free", 2 * kReadChunk + 1, true, 0, 0},
                             // Read after the codestream: the stream skips to exactly its end.
                             PassedBoxCase{"large_uuid_after", "uuid", 3 * kReadChunk, false, 0, 0},
                             PassedBoxCase{"small_xml_after", "xml ", 20, false, 0, 0},
                             // Boxes after a whole codestream whose lengths run past the end:
                             // the skip stops at the end and the image is all there.
                             PassedBoxCase{"xml_after_longer_than_the_file", "xml ", 20, false, 5000, 0},
                             PassedBoxCase{"large_uuid_after_cut_short", "uuid", 3 * kReadChunk, false, 0, 1000}),
                         [](const testing::TestParamInfo<PassedBoxCase>& param) {
                             return std::string(param.param.name);
                         });

// A JP2 file with a box before its codestream box that is damaged or cut.
struct BrokenBoxCase {
    const char* name;
    size_t payload;
    uint32_t declared;  // length written in the box (0: its true length)
    size_t cut;         // bytes taken off the end of the file
    size_t kept;        // above 0: bytes of the codestream box left instead
    int expected;
};

void PrintTo(const BrokenBoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class J2kBrokenBox : public testing::TestWithParam<BrokenBoxCase> {};

TEST_P(J2kBrokenBox, FailsWithAnError)
{
    const BrokenBoxCase& c = GetParam();
    const std::vector<uint8_t> plain = EncodeJ2k(streamPattern(40, 30, 0), true);
    std::vector<uint8_t> file = J2kWithBox(plain, J2kBox("uuid", c.payload, 0x5A, c.declared), true);
    ASSERT_LT(c.cut, file.size());
    file.resize(c.kept > 0 ? J2kCodestreamBoxAt(file) + c.kept : file.size() - c.cut);
    const StreamDecode got = decodeStream(file);
    EXPECT_EQ(got.result, c.expected) << J2K_getErrorStr(got.result);
    EXPECT_TRUE(got.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, J2kBrokenBox,
    testing::Values(
        // The box claims more bytes than the file has: no codestream box
        // follows it.
        BrokenBoxCase{"small_box_longer_than_the_file", 20, 1u << 30, 0, 0, J2K_ERR_HEADER},
        BrokenBoxCase{"large_box_longer_than_the_file", 3 * kReadChunk, 4 * kReadChunk, 0, 0, J2K_ERR_HEADER},
        // Cut inside the box itself: the codestream box is gone.
        BrokenBoxCase{"file_cut_inside_the_large_box", 3 * kReadChunk, 0, 3000, 0, J2K_ERR_HEADER},
        // The large box is skipped whole, then the codestream runs out: in
        // its tile data, or inside its main header.
        BrokenBoxCase{"codestream_cut_after_the_large_box", 3 * kReadChunk, 0, 1000, 0, J2K_ERR_DECODE},
        BrokenBoxCase{"codestream_header_cut_after_the_large_box", 3 * kReadChunk, 0, 0, 8 + 60, J2K_ERR_HEADER}),
    [](const testing::TestParamInfo<BrokenBoxCase>& param) { return std::string(param.param.name); });

struct TileCase {
    int tileSize;
    bool jp2;
    size_t boxBefore;  // payload of an unknown box before the codestream (JP2 only; 0: none)
};

void PrintTo(const TileCase& c, std::ostream* os)
{
    *os << c.tileSize << "-point tiles, " << (c.jp2 ? "JP2" : "codestream") << ", box of " << c.boxBefore;
}

class J2kTiles : public testing::TestWithParam<TileCase> {};

// Several tiles decoded whole give the pixels of the same image in one
// tile.
TEST_P(J2kTiles, DecodeToThePixelsOfOneTile)
{
    const TileCase& c = GetParam();
    const std::vector<uint8_t> single = EncodeJ2k(streamPattern(45, 31, 0), c.jp2);
    std::vector<uint8_t> tiled = EncodeJ2k(streamPattern(45, 31, c.tileSize), c.jp2);
    if (c.boxBefore > 0)
        tiled = J2kWithBox(tiled, J2kBox("uuid", c.boxBefore), true);
    const StreamDecode want = decodeStream(single);
    ASSERT_EQ(want.result, J2K_OK);
    const StreamDecode got = decodeStream(tiled);
    ASSERT_EQ(got.result, J2K_OK) << J2K_getErrorStr(got.result);
    EXPECT_EQ(got.pixels, want.pixels);

    // The same handle decodes reduced (each tile's own wavelet: not the
    // one tile's reduced pixels), then whole again, restarting the codec
    // over the same bytes.
    J2K_Handle h = J2K_OpenMemory(tiled.data(), tiled.size());
    ASSERT_NE(h, nullptr);
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    int32_t pitch = 0;
    ASSERT_EQ(J2K_Decode(h, &buffer, &size, "1", &pitch), J2K_OK);
    EXPECT_EQ(size, 23u * 16u * 4u);
    ASSERT_EQ(J2K_Decode(h, &buffer, &size, nullptr, &pitch), J2K_OK);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + size), want.pixels);
    J2K_Close(h);
}

INSTANTIATE_TEST_SUITE_P(Grids, J2kTiles,
                         testing::Values(TileCase{16, false, 0}, TileCase{16, true, 0}, TileCase{7, false, 0},
                                         TileCase{8, true, 0}, TileCase{16, true, 3 * kReadChunk}),
                         [](const testing::TestParamInfo<TileCase>& param) {
                             const TileCase& c = param.param;
                             return "tiles" + std::to_string(c.tileSize) + (c.jp2 ? "_jp2" : "_j2k") +
                                    (c.boxBefore ? "_after_large_box" : "");
                         });

// Cut anywhere after its main header, a file of several tiles fails: the
// tiles it moves between are checked against the bytes that are there.
TEST(J2kTiles, EveryCutAfterTheHeaderFails)
{
    for (bool jp2 : {false, true}) {
        const std::vector<uint8_t> tiled = EncodeJ2k(streamPattern(45, 31, 16), jp2);
        for (size_t cut = tiled.size() - 1; cut > tiled.size() / 4; cut -= (cut > tiled.size() - 64 ? 1 : 29)) {
            const std::vector<uint8_t> part(tiled.begin(), tiled.begin() + static_cast<std::ptrdiff_t>(cut));
            const StreamDecode got = decodeStream(part);
            EXPECT_NE(got.result, J2K_OK) << "jp2=" << jp2 << " cut=" << cut;
            EXPECT_TRUE(got.pixels.empty());
        }
    }
}

}  // namespace

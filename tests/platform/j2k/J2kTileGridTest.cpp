// The JPEG-2000 layer checks the codestream's size marker before the codec
// reads the header: tile grids that would make the codec allocate a record per
// tiny tile, inconsistent or truncated size markers, and JP2 files whose
// codestream box uses the extended or open-ended length forms.
#include "platform/J2k.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/J2kTestImage.h"

namespace {

void append16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

void append32(std::vector<uint8_t>& b, uint32_t v)
{
    append16(b, v >> 16);
    append16(b, v & 0xFFFF);
}

void append64(std::vector<uint8_t>& b, uint64_t v)
{
    append32(b, static_cast<uint32_t>(v >> 32));
    append32(b, static_cast<uint32_t>(v));
}

// Fields of a size marker.
struct Siz {
    uint32_t width, height;            // Xsiz, Ysiz
    uint32_t tileWidth, tileHeight;    // XTsiz, YTsiz
    uint32_t offsetX = 0, offsetY = 0; // XOsiz, YOsiz
    uint32_t tileOriginX = 0, tileOriginY = 0;
    uint32_t components = 1;
    uint8_t stepX = 1, stepY = 1;      // XRsiz, YRsiz of every component
};

// Byte offset of Csiz inside a codestream; the components follow it.
constexpr size_t kCsizAt = 40;

// SOC and SIZ only.
std::vector<uint8_t> sizeMarker(const Siz& s)
{
    std::vector<uint8_t> b = {0xFF, 0x4F, 0xFF, 0x51};
    append16(b, 38 + 3 * s.components);
    append16(b, 0);
    for (uint32_t v : {s.width, s.height, s.offsetX, s.offsetY, s.tileWidth, s.tileHeight, s.tileOriginX,
                       s.tileOriginY})
        append32(b, v);
    append16(b, s.components);
    for (uint32_t c = 0; c < s.components; ++c)
        b.insert(b.end(), {7, s.stepX, s.stepY});
    return b;
}

// A codestream whose main header the codec reads: the size marker, coding
// style (no decomposition) and quantisation defaults, then one empty tile.
std::vector<uint8_t> codestream(const Siz& s)
{
    std::vector<uint8_t> b = sizeMarker(s);
    b.insert(b.end(), {0xFF, 0x52, 0, 12, 0, 0, 0, 1, 0, 0, 4, 4, 0, 1});      // COD
    b.insert(b.end(), {0xFF, 0x5C, 0, 4, 0x40, 0x40});                        // QCD
    b.insert(b.end(), {0xFF, 0x90, 0, 10, 0, 0, 0, 0, 0, 14, 0, 1, 0xFF, 0x93});  // SOT, SOD
    b.insert(b.end(), {0xFF, 0xD9});                                          // EOC
    return b;
}

int openResult(const std::vector<uint8_t>& bytes, J2K_Info* info = nullptr)
{
    J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
    const int result = J2K_getLastError();
    EXPECT_EQ(h != nullptr, result == J2K_OK);
    if (h && info) {
        EXPECT_EQ(J2K_GetInfoEx(h, info), J2K_OK);
    }
    J2K_Close(h);
    return result;
}

struct GridCase {
    const char* name;
    Siz siz;
    int expected;
};

void PrintTo(const GridCase& c, std::ostream* os)
{
    *os << c.name;
}

class J2kTileGrid : public testing::TestWithParam<GridCase> {};

TEST_P(J2kTileGrid, TileCountIsBoundedBeforeTheHeaderIsRead)
{
    const GridCase& c = GetParam();
    J2K_Info info{};
    ASSERT_EQ(openResult(codestream(c.siz), &info), c.expected) << J2K_getErrorStr(J2K_getLastError());
    if (c.expected == J2K_OK) {
        EXPECT_EQ(info.width, static_cast<int32_t>(c.siz.width - c.siz.offsetX));
        EXPECT_EQ(info.height, static_cast<int32_t>(c.siz.height - c.siz.offsetY));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Grids, J2kTileGrid,
    testing::Values(
        GridCase{"one_tile", {64, 48, 64, 48}, J2K_OK},
        GridCase{"pixel_tiles_at_the_cap", {4096, 1, 1, 1}, J2K_OK},
        GridCase{"pixel_tiles_one_over_the_cap", {4097, 1, 1, 1}, J2K_ERR_TOO_LARGE},
        GridCase{"pixel_tiles_on_the_largest_image", {8192, 8192, 1, 1}, J2K_ERR_TOO_LARGE},
        GridCase{"small_tiles_the_codec_would_allocate", {2048, 2048, 16, 16}, J2K_ERR_TOO_LARGE},
        GridCase{"tile_components_at_the_cap", {64, 64, 1, 1, 0, 0, 0, 0, 4}, J2K_OK},
        GridCase{"tile_components_over_the_cap", {64, 64, 1, 1, 0, 0, 0, 0, 5}, J2K_ERR_TOO_LARGE},
        // Tiles are counted on the grid from the tile origin: 2049 x 2 tiles
        // touch this 4096 x 2 image, though its own size holds only 2048 x 1.
        GridCase{"offset_image_counts_from_the_tile_origin", {4097, 3, 2, 2, 1, 1}, J2K_ERR_TOO_LARGE},
        GridCase{"offset_tile_origin_leaves_few_tiles", {100, 100, 1, 1, 90, 90, 90, 90}, J2K_OK},
        GridCase{"over_the_pixel_limit_in_one_tile", {8193, 8192, 8193, 8192}, J2K_ERR_TOO_LARGE}),
    [](const testing::TestParamInfo<GridCase>& param) { return std::string(param.param.name); });

struct BadSizCase {
    const char* name;
    Siz siz;
};

void PrintTo(const BadSizCase& c, std::ostream* os)
{
    *os << c.name;
}

class J2kBadSizeMarker : public testing::TestWithParam<BadSizCase> {};

TEST_P(J2kBadSizeMarker, IsAHeaderError)
{
    EXPECT_EQ(openResult(codestream(GetParam().siz)), J2K_ERR_HEADER);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, J2kBadSizeMarker,
    testing::Values(BadSizCase{"zero_width", {0, 8, 8, 8}}, BadSizCase{"zero_height", {8, 0, 8, 8}},
                    BadSizCase{"zero_tile_width", {8, 8, 0, 8}}, BadSizCase{"zero_tile_height", {8, 8, 8, 0}},
                    BadSizCase{"offset_at_width", {8, 8, 8, 8, 8, 0}},
                    BadSizCase{"offset_past_height", {8, 8, 8, 8, 0, 9}},
                    BadSizCase{"tile_origin_after_image_origin", {8, 8, 8, 8, 2, 2, 3, 2}},
                    BadSizCase{"first_tile_ends_before_the_image", {16, 16, 4, 4, 8, 8, 4, 4}},
                    BadSizCase{"no_components", {8, 8, 8, 8, 0, 0, 0, 0, 0}},
                    BadSizCase{"too_many_components", {8, 8, 8, 8, 0, 0, 0, 0, 16385}},
                    BadSizCase{"zero_horizontal_step", {8, 8, 8, 8, 0, 0, 0, 0, 3, 0, 1}},
                    BadSizCase{"zero_vertical_step", {8, 8, 8, 8, 0, 0, 0, 0, 3, 1, 0}}),
    [](const testing::TestParamInfo<BadSizCase>& param) { return std::string(param.param.name); });

TEST(J2kSizeMarker, LengthMustMatchTheComponentCount)
{
    for (int delta : {-3, -1, 1, 3}) {
        std::vector<uint8_t> bytes = codestream({8, 8, 8, 8, 0, 0, 0, 0, 3});
        const uint32_t lsiz = (bytes[4] << 8 | bytes[5]) + delta;
        bytes[4] = static_cast<uint8_t>(lsiz >> 8);
        bytes[5] = static_cast<uint8_t>(lsiz);
        EXPECT_EQ(openResult(bytes), J2K_ERR_HEADER) << delta;
    }
    // The component count alone changed: the length no longer fits it.
    std::vector<uint8_t> bytes = codestream({8, 8, 8, 8, 0, 0, 0, 0, 3});
    bytes[kCsizAt + 1] = 4;
    EXPECT_EQ(openResult(bytes), J2K_ERR_HEADER);
}

TEST(J2kSizeMarker, TruncatedMarkerIsAHeaderError)
{
    // Cut anywhere inside the size marker, even of a hostile grid.
    for (const Siz& siz : {Siz{64, 64, 64, 64, 0, 0, 0, 0, 3}, Siz{8192, 8192, 1, 1}}) {
        const std::vector<uint8_t> whole = sizeMarker(siz);
        for (size_t cut = 4; cut < whole.size(); ++cut) {
            const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_EQ(openResult(part), J2K_ERR_HEADER) << cut;
        }
    }
}

// Layout of the codestream box a JP2 file is rebuilt with.
enum class BoxForm { Plain, Extended, ToEnd, AfterExtendedFreeBox };

const char* formName(BoxForm form)
{
    switch (form) {
    case BoxForm::Plain: return "plain";
    case BoxForm::Extended: return "extended";
    case BoxForm::ToEnd: return "to_end";
    default: return "after_extended_free_box";
    }
}

void PrintTo(BoxForm form, std::ostream* os)
{
    *os << formName(form);
}

// Offset of the first top-level "jp2c" box of a file written with plain lengths.
size_t findCodestreamBox(const std::vector<uint8_t>& jp2)
{
    for (size_t at = 0; at + 8 <= jp2.size();) {
        const uint32_t length = get32(jp2, at);
        if (std::memcmp(&jp2[at + 4], "jp2c", 4) == 0)
            return at;
        if (length < 8)
            break;
        at += length;
    }
    ADD_FAILURE() << "no codestream box";
    return jp2.size();
}

// The same file with its codestream box written in another form.
std::vector<uint8_t> rewrap(const std::vector<uint8_t>& jp2, BoxForm form)
{
    const size_t at = findCodestreamBox(jp2);
    if (at >= jp2.size())
        return jp2;
    const std::vector<uint8_t> payload(jp2.begin() + static_cast<std::ptrdiff_t>(at + 8), jp2.end());
    std::vector<uint8_t> out(jp2.begin(), jp2.begin() + static_cast<std::ptrdiff_t>(at));
    if (form == BoxForm::AfterExtendedFreeBox) {
        append32(out, 1);
        out.insert(out.end(), {'f', 'r', 'e', 'e'});
        append64(out, 16 + 5);
        out.insert(out.end(), 5, 0xEE);
    }
    if (form == BoxForm::Extended) {
        append32(out, 1);
        out.insert(out.end(), {'j', 'p', '2', 'c'});
        append64(out, 16 + payload.size());
    } else {
        append32(out, form == BoxForm::ToEnd ? 0 : static_cast<uint32_t>(8 + payload.size()));
        out.insert(out.end(), {'j', 'p', '2', 'c'});
    }
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

J2kTestImage pattern(int w, int h)
{
    J2kTestImage img{w, h, 3, 8, false, {}};
    for (int c = 0; c < 3; ++c) {
        std::vector<int> plane(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < plane.size(); ++i)
            plane[i] = static_cast<int>((i * 29 + c * 83) % 256);
        img.planes.push_back(std::move(plane));
    }
    return img;
}

std::vector<uint8_t> decodePixels(const std::vector<uint8_t>& bytes, int& result)
{
    std::vector<uint8_t> pixels;
    J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
    result = J2K_getLastError();
    if (!h)
        return pixels;
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    int32_t pitch = 0;
    result = J2K_Decode(h, &buffer, &size, nullptr, &pitch);
    if (result == J2K_OK)
        pixels.assign(buffer, buffer + size);
    J2K_Close(h);
    return pixels;
}

class J2kBoxForms : public testing::TestWithParam<BoxForm> {};

TEST_P(J2kBoxForms, CodestreamIsFoundAndChecked)
{
    const std::vector<uint8_t> original = EncodeJ2k(pattern(12, 9), true);
    ASSERT_FALSE(original.empty());
    int result = -1;
    const std::vector<uint8_t> want = decodePixels(original, result);
    ASSERT_EQ(result, J2K_OK);

    // A real image decodes to the same pixels whatever the box form.
    const std::vector<uint8_t> rewrapped = rewrap(original, GetParam());
    EXPECT_EQ(decodePixels(rewrapped, result), want);
    EXPECT_EQ(result, J2K_OK) << J2K_getErrorStr(result);

    // One-pixel tiles on a large image are refused before the codec runs.
    std::vector<uint8_t> hostile = rewrapped;
    const size_t box = findCodestreamBox(original);  // same offset unless a free box precedes it
    const size_t header = box + (GetParam() == BoxForm::AfterExtendedFreeBox ? 21 : 0) +
                          (GetParam() == BoxForm::Extended ? 16 : 8);
    ASSERT_EQ(hostile[header], 0xFF);
    ASSERT_EQ(hostile[header + 1], 0x4F);
    put32(hostile, header + 8, 8192);   // Xsiz
    put32(hostile, header + 12, 8192);  // Ysiz
    put32(hostile, header + 24, 1);     // XTsiz
    put32(hostile, header + 28, 1);     // YTsiz
    EXPECT_EQ(openResult(hostile), J2K_ERR_TOO_LARGE);

    // A codestream box cut inside the size marker is a header error.
    const std::vector<uint8_t> cut(hostile.begin(), hostile.begin() + static_cast<std::ptrdiff_t>(header + 30));
    EXPECT_EQ(openResult(cut), J2K_ERR_HEADER);
}

INSTANTIATE_TEST_SUITE_P(Forms, J2kBoxForms,
                         testing::Values(BoxForm::Plain, BoxForm::Extended, BoxForm::ToEnd,
                                         BoxForm::AfterExtendedFreeBox),
                         [](const testing::TestParamInfo<BoxForm>& param) { return formName(param.param); });

TEST(J2kBoxForms, ImpossibleBoxLengthsAreHeaderErrors)
{
    const std::vector<uint8_t> original = EncodeJ2k(pattern(4, 4), true);
    const size_t box = findCodestreamBox(original);
    ASSERT_LT(box, original.size());
    const std::vector<uint8_t> before(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(box));
    const std::vector<uint8_t> rest(original.begin() + static_cast<std::ptrdiff_t>(box), original.end());

    // A box placed in front of the codestream box.
    auto withBox = [&](std::vector<uint8_t> inserted) {
        std::vector<uint8_t> out = before;
        out.insert(out.end(), inserted.begin(), inserted.end());
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    std::vector<uint8_t> shortBox;
    append32(shortBox, 4);
    shortBox.insert(shortBox.end(), {'f', 'r', 'e', 'e'});
    std::vector<uint8_t> shortExtended;
    append32(shortExtended, 1);
    shortExtended.insert(shortExtended.end(), {'f', 'r', 'e', 'e'});
    append64(shortExtended, 15);
    std::vector<uint8_t> hugeExtended;
    append32(hugeExtended, 1);
    hugeExtended.insert(hugeExtended.end(), {'f', 'r', 'e', 'e'});
    append64(hugeExtended, ~uint64_t{0} - 4);
    std::vector<uint8_t> toEnd;
    append32(toEnd, 0);
    toEnd.insert(toEnd.end(), {'f', 'r', 'e', 'e'});

    for (const auto& inserted : {shortBox, shortExtended, hugeExtended, toEnd})
        EXPECT_EQ(openResult(withBox(inserted)), J2K_ERR_HEADER);

    // No codestream box at all, and an extended length cut short.
    EXPECT_EQ(openResult(before), J2K_ERR_HEADER);
    std::vector<uint8_t> cutExtended = before;
    append32(cutExtended, 1);
    cutExtended.insert(cutExtended.end(), {'j', 'p', '2', 'c', 0, 0});
    EXPECT_EQ(openResult(cutExtended), J2K_ERR_HEADER);
}

}  // namespace

namespace {

// The coding state OpenJPEG would allocate for a codestream's precincts,
// code-blocks and packets is priced from its coding style markers before
// the codec reads them: the hand-made files that once decoded to blank
// pictures after seconds and gigabytes are refused at once, while the same
// styles on small pictures decode.
TEST(J2kCodingState, HostileStylesAreRefusedBeforeTheCodecRuns)
{
    for (const J2kHostileStyle& hostile : J2kHostileCodingStyles()) {
        SCOPED_TRACE(hostile.name);
        EXPECT_EQ(openResult(J2kEmptyCodestream(hostile.style)), J2K_ERR_TOO_LARGE);

        J2kCodingStyle small = hostile.style;
        small.width = small.height = 24;
        int result = -1;
        const std::vector<uint8_t> pixels = decodePixels(J2kEmptyCodestream(small), result);
        EXPECT_EQ(result, J2K_OK) << J2K_getErrorStr(result);
        EXPECT_EQ(pixels.size(), 24u * 24u * 4u);
    }
}

}  // namespace

// The JP2 box walker and size-marker check shared by the engine's texture
// decoder and the image library: every box length is held against the bytes
// that remain, and the codestream it returns lies inside the input.
#include "base/J2kHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/J2kTestImage.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

void put64(std::vector<uint8_t>& out, uint64_t v)
{
    put32(out, static_cast<uint32_t>(v >> 32));
    put32(out, static_cast<uint32_t>(v));
}

void putBox(std::vector<uint8_t>& out, uint32_t length, const char* type, size_t payload)
{
    put32(out, length);
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload, 0xAB);
}

struct WalkCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool found;
    size_t offset;  // of the codestream from the start of the input
    size_t size;
};

std::vector<WalkCase> walkCases()
{
    std::vector<WalkCase> cases;
    {
        std::vector<uint8_t> b;
        putBox(b, 12, "jP  ", 4);
        putBox(b, 8 + 5, "jp2c", 5);
        cases.push_back({"plain", b, true, 20, 5});
    }
    {
        std::vector<uint8_t> b;
        putBox(b, 12, "free", 4);
        put32(b, 1);
        b.insert(b.end(), {'j', 'p', '2', 'c'});
        put64(b, 16 + 3);
        b.insert(b.end(), 3, 0xCD);
        cases.push_back({"extended_length", b, true, 28, 3});
    }
    {
        std::vector<uint8_t> b;
        putBox(b, 0, "jp2c", 7);
        cases.push_back({"to_end", b, true, 8, 7});
    }
    {
        std::vector<uint8_t> b;
        putBox(b, 8 + 100, "jp2c", 6);  // cut short: what is there
        cases.push_back({"codestream_cut_to_input", b, true, 8, 6});
    }
    {
        std::vector<uint8_t> b;
        putBox(b, 8 + 100, "free", 6);  // runs past the end before any codestream
        cases.push_back({"box_past_end", b, false, 0, 0});
    }
    {
        // A length shorter than the box's own header: taken at its word, the
        // walk would land inside the header on what looks like a codestream.
        std::vector<uint8_t> b;
        put32(b, 4);
        putBox(b, 8 + 2, "jp2c", 2);
        cases.push_back({"length_below_header", b, false, 0, 0});
    }
    {
        std::vector<uint8_t> b;
        put32(b, 1);
        b.insert(b.end(), {'j', 'p', '2', 'c'});
        b.insert(b.end(), {0, 0, 0});  // extended length cut off
        cases.push_back({"extended_length_cut", b, false, 0, 0});
    }
    {
        std::vector<uint8_t> b;
        put32(b, 1);
        b.insert(b.end(), {'j', 'p', '2', 'c'});
        b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0});  // one byte short of the extended length
        cases.push_back({"extended_length_cut_by_one", b, false, 0, 0});
    }
    {
        // An extended length shorter than the 16-byte header it sits in.
        std::vector<uint8_t> b;
        put32(b, 1);
        b.insert(b.end(), {'j', 'p', '2', 'c'});
        put64(b, 12);
        b.insert(b.end(), 4, 0xCD);
        cases.push_back({"extended_length_below_header", b, false, 0, 0});
    }
    {
        std::vector<uint8_t> b;
        putBox(b, 12, "free", 4);
        putBox(b, 8, "jp2c", 0);  // a bare header, ending the input
        cases.push_back({"empty_codestream_at_the_end", b, true, 20, 0});
    }
    {
        std::vector<uint8_t> b;
        put32(b, 1);
        b.insert(b.end(), {'f', 'r', 'e', 'e'});
        put64(b, UINT64_MAX);  // far past the end
        putBox(b, 8 + 2, "jp2c", 2);
        cases.push_back({"extended_length_huge", b, false, 0, 0});
    }
    {
        std::vector<uint8_t> b;
        putBox(b, 12, "free", 4);
        b.insert(b.end(), {0, 0, 0});  // a partial header after the last box
        cases.push_back({"no_codestream", b, false, 0, 0});
    }
    return cases;
}

TEST(J2kHeader, BoxWalkerKeepsEveryLengthInsideTheInput)
{
    for (const WalkCase& c : walkCases()) {
        SCOPED_TRACE(c.name);
        // A copy of exactly the case's size, so that a read past it is an
        // out-of-bounds read the sanitizer reports.
        const std::vector<uint8_t> bytes(c.bytes);
        j2k::ByteSpan span;
        ASSERT_EQ(j2k::FindJp2Codestream(bytes.data(), bytes.size(), span), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(span.data, bytes.data() + c.offset);
        EXPECT_EQ(span.size, c.size);
        EXPECT_LE(c.offset + span.size, bytes.size());
    }
}

// A minimal SOC + SIZ with one component over a width x height canvas whose
// image starts at (x0, y0), in tiles of tileW x tileH from (tileX0, tileY0).
std::vector<uint8_t> sizeMarker(uint32_t width, uint32_t height, uint32_t tileW, uint32_t tileH, uint32_t x0 = 0,
                                uint32_t y0 = 0, uint32_t tileX0 = 0, uint32_t tileY0 = 0)
{
    std::vector<uint8_t> b = {0xFF, 0x4F, 0xFF, 0x51, 0, 41, 0, 0};
    for (uint32_t v : {width, height, x0, y0, tileW, tileH, tileX0, tileY0})
        put32(b, v);
    b.insert(b.end(), {0, 1, 7, 1, 1});
    return b;
}

TEST(J2kHeader, SizeMarkerChecksShapeAndLimits)
{
    const j2k::SizeLimits limits{1000, 4, 16, 4, 1u << 20};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        j2k::SizeCheck expected;
    };
    std::vector<uint8_t> cut = sizeMarker(10, 10, 10, 10);
    cut.pop_back();
    // Two components declared in a length that holds one: their fields
    // would run past the marker, here the end of the input.
    std::vector<uint8_t> twoInOne = sizeMarker(10, 10, 10, 10);
    twoInOne[41] = 2;
    std::vector<uint8_t> zeroStep = sizeMarker(10, 10, 10, 10);
    zeroStep[43] = 0;  // the component's horizontal step
    // A length longer than its one component, the bytes all there.
    std::vector<uint8_t> longer = sizeMarker(10, 10, 10, 10);
    longer[5] = 44;
    longer.insert(longer.end(), {7, 1, 1});
    const Case cases[] = {
        {"fits", sizeMarker(10, 10, 10, 10), j2k::SizeCheck::Ok},
        {"cut_short", cut, j2k::SizeCheck::BadHeader},
        {"components_past_the_length", twoInOne, j2k::SizeCheck::BadHeader},
        {"length_past_the_components", longer, j2k::SizeCheck::BadHeader},
        {"zero_width", sizeMarker(0, 10, 10, 10), j2k::SizeCheck::BadHeader},
        {"zero_tile", sizeMarker(10, 10, 0, 10), j2k::SizeCheck::BadHeader},
        {"too_many_pixels", sizeMarker(100, 100, 100, 100), j2k::SizeCheck::TooLarge},
        {"pixels_at_the_limit", sizeMarker(1000, 1, 1000, 1), j2k::SizeCheck::Ok},
        {"one_pixel_too_many", sizeMarker(1001, 1, 1001, 1), j2k::SizeCheck::TooLarge},
        // An image that starts where the canvas ends is empty; a tile grid
        // must start at or before the image and its first tile reach into it.
        {"image_offset_at_the_width", sizeMarker(10, 10, 20, 20, 10, 0), j2k::SizeCheck::BadHeader},
        {"image_offset_at_the_height", sizeMarker(10, 10, 20, 20, 0, 10), j2k::SizeCheck::BadHeader},
        {"tiles_start_after_the_image", sizeMarker(10, 10, 10, 10, 2, 2, 3, 2), j2k::SizeCheck::BadHeader},
        {"first_tile_ends_where_the_image_starts_across", sizeMarker(10, 10, 5, 6, 5, 5, 0, 0),
         j2k::SizeCheck::BadHeader},
        {"first_tile_ends_where_the_image_starts_down", sizeMarker(10, 10, 6, 5, 5, 5, 0, 0),
         j2k::SizeCheck::BadHeader},
        {"first_tile_reaches_into_the_image", sizeMarker(10, 10, 6, 6, 5, 5, 0, 0), j2k::SizeCheck::Ok},
        {"zero_component_step", zeroStep, j2k::SizeCheck::BadHeader},
        {"too_many_tiles", sizeMarker(10, 10, 2, 2), j2k::SizeCheck::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of exactly the case's size, as in the walker's cases.
        const std::vector<uint8_t> bytes(c.bytes);
        EXPECT_EQ(j2k::CheckSizeMarker({bytes.data(), bytes.size()}, limits), c.expected);
    }

    // The same codestream behind a JP2 box, and a JP2 file without one.
    std::vector<uint8_t> jp2;
    const std::vector<uint8_t> cs = sizeMarker(10, 10, 10, 10);
    putBox(jp2, static_cast<uint32_t>(8 + cs.size()), "jp2c", 0);
    jp2.insert(jp2.end(), cs.begin(), cs.end());
    EXPECT_EQ(j2k::CheckFile(jp2.data(), jp2.size(), true, limits), j2k::SizeCheck::Ok);
    EXPECT_EQ(j2k::CheckFile(cs.data(), cs.size(), true, limits), j2k::SizeCheck::BadHeader);
    EXPECT_EQ(j2k::CheckFile(cs.data(), cs.size(), false, limits), j2k::SizeCheck::Ok);
}

// The coding state is priced per object: a precinct of every band, a
// code-block, and the packet iterator's marks of each tile. Exact prices of
// small styles pin the sums; the hostile styles of under a hundred bytes
// that once took OpenJPEG gigabytes are priced past the cap, and ordinary
// ones far below it.
uint64_t codingPrice(const J2kCodingStyle& style)
{
    const std::vector<uint8_t> bytes = J2kEmptyCodestream(style);
    const j2k::ByteSpan cs{bytes.data(), bytes.size()};
    const j2k::SizeLimits limits{UINT64_MAX, 4096, 16384, 16384, UINT64_MAX};
    EXPECT_EQ(j2k::CheckSizeMarker(cs, limits), j2k::SizeCheck::Ok);
    return j2k::CodingStateBytes(cs);
}

TEST(J2kHeader, CodingStateIsPricedPerPrecinctCodeBlockAndPacket)
{
    using j2k::kCodeBlockBytes;
    using j2k::kPacketBytes;
    using j2k::kPrecinctBytes;
    struct Case {
        const char* name;
        J2kCodingStyle style;
        uint64_t expected;
    };
    auto style = [](uint32_t side, uint8_t levels, uint8_t blockExp, std::vector<uint8_t> precincts = {},
                    uint16_t layers = 1) {
        J2kCodingStyle s;
        s.width = s.height = side;
        s.levels = levels;
        s.blockWidthExp = s.blockHeightExp = blockExp;
        s.precincts = std::move(precincts);
        s.layers = layers;
        return s;
    };
    J2kCodingStyle inTilePart = style(4, 0, 6, {0x00});
    inTilePart.inTilePart = true;
    J2kCodingStyle threeComponents = style(4, 0, 6, {0x00});
    threeComponents.components = 3;
    J2kCodingStyle oneOfThree = threeComponents;
    oneOfThree.onlyComponent = 1;
    J2kCodingStyle oneOfThreeInTilePart = oneOfThree;
    oneOfThreeInTilePart.inTilePart = true;
    // One component of a one-pixel precinct grid on 4 x 4: 16 precincts of
    // one code-block each, 2 layer marks (one layer and one more) a precinct.
    const uint64_t pixelGrid = 16 * (kPrecinctBytes + kCodeBlockBytes) + 2 * 16 * kPacketBytes;
    // One component in one precinct and code-block.
    const uint64_t whole = kPrecinctBytes + kCodeBlockBytes + 2 * kPacketBytes;
    const Case cases[] = {
        {"one_block", style(64, 0, 6), whole},
        {"blocks_of_four", style(64, 0, 2), kPrecinctBytes + 16 * 16 * kCodeBlockBytes + 2 * kPacketBytes},
        {"pixel_precincts", style(4, 0, 6, {0x00}), pixelGrid},
        {"more_layers", style(4, 0, 6, {0x00}, 99), 16 * (kPrecinctBytes + kCodeBlockBytes) + 100 * 16 * kPacketBytes},
        // One decomposition of 4 x 4: the lowest resolution (2 x 2) in one
        // band, the next in three bands of 2 x 2, each of one precinct
        // (2 x 2 at the resolution, 1 x 1 in its bands) per code-block.
        {"one_decomposition", style(4, 1, 6, {0x11, 0x11}),
         kPrecinctBytes + kCodeBlockBytes + 3 * 4 * (kPrecinctBytes + kCodeBlockBytes) + 2 * 2 * 4 * kPacketBytes},
        {"style_of_a_tile_part", inTilePart, pixelGrid},
        {"every_component", threeComponents, 3 * 16 * (kPrecinctBytes + kCodeBlockBytes) + 2 * 3 * 16 * kPacketBytes},
        {"one_component_of_three", oneOfThree,
         16 * (kPrecinctBytes + kCodeBlockBytes) + 2 * whole - 4 * kPacketBytes + 2 * 3 * 16 * kPacketBytes},
        {"one_component_in_a_tile_part", oneOfThreeInTilePart,
         16 * (kPrecinctBytes + kCodeBlockBytes) + 2 * whole - 4 * kPacketBytes + 2 * 3 * 16 * kPacketBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codingPrice(c.style), c.expected);
    }
}

TEST(J2kHeader, HostileCodingStylesPassTheCapAndOrdinaryOnesDoNot)
{
    constexpr uint64_t cap = 256ull << 20;
    for (const J2kHostileStyle& hostile : J2kHostileCodingStyles()) {
        SCOPED_TRACE(hostile.name);
        EXPECT_LT(J2kEmptyCodestream(hostile.style).size(), 100u);
        EXPECT_GT(codingPrice(hostile.style), cap);
    }

    // A 4096 x 4096 picture of four components in five decompositions with
    // 64 x 64 code-blocks, and with 256 x 256 precincts in twenty layers.
    J2kCodingStyle ordinary;
    ordinary.width = ordinary.height = 4096;
    ordinary.components = 4;
    ordinary.levels = 5;
    EXPECT_LT(codingPrice(ordinary), 16u << 20);
    ordinary.precincts.assign(6, 0x88);
    ordinary.layers = 20;
    EXPECT_LT(codingPrice(ordinary), 24u << 20);
}

TEST(J2kHeader, CheckFileRefusesACodingStateOverItsLimit)
{
    J2kCodingStyle style;
    style.width = style.height = 4;
    style.precincts = {0x00};
    const std::vector<uint8_t> bytes = J2kEmptyCodestream(style);
    const uint64_t price = j2k::CodingStateBytes({bytes.data(), bytes.size()});
    j2k::SizeLimits limits{1000, 4, 16, 4, price};
    uint64_t charged = 0;
    EXPECT_EQ(j2k::CheckFile(bytes.data(), bytes.size(), false, limits, &charged), j2k::SizeCheck::Ok);
    EXPECT_EQ(charged, price);
    limits.maxCodingBytes = price - 1;
    EXPECT_EQ(j2k::CheckFile(bytes.data(), bytes.size(), false, limits), j2k::SizeCheck::TooLarge);

    // Coding style markers cut short, or naming a component that is not
    // there, end the walk (the codec refuses them); what was read is priced.
    for (size_t cut = bytes.size(); cut-- > 45;) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        const uint64_t partPrice = j2k::CodingStateBytes({part.data(), part.size()});
        EXPECT_LE(partPrice, price);
    }
    J2kCodingStyle wrongComponent = style;
    wrongComponent.onlyComponent = 0;
    std::vector<uint8_t> coc = J2kEmptyCodestream(wrongComponent);
    // Ccoc follows the main header's COC marker and its length.
    size_t at = 45;
    while (at + 4 < coc.size() && !(coc[at] == 0xFF && coc[at + 1] == 0x53))
        at += 2 + (coc[at + 2] << 8 | coc[at + 3]);
    ASSERT_LT(at + 4, coc.size());
    coc[at + 4] = 1;
    EXPECT_EQ(j2k::CodingStateBytes({coc.data(), coc.size()}),
              j2k::kPrecinctBytes + j2k::kCodeBlockBytes + 2 * j2k::kPacketBytes);
}

} // namespace


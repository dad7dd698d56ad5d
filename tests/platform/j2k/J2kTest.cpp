// The JPEG-2000 layer: images encoded here with OpenJPEG (lossless) decode
// to the same pixels; bad input fails with an error code.
#include "platform/J2k.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/support/J2kTestImage.h"

namespace {

using TestImage = J2kTestImage;

// A deterministic pattern with every value in range.
TestImage makePattern(int w, int h, int comps, int prec = 8, bool sgnd = false)
{
    // makePattern fills each plane with ((x*37 + y*11 + c*71)*13 + x*y) modulo 2^prec, so every
    // sample lies in [0, maxValue]; signed images then subtract half the range. Example: 8-bit
    // signed maps 0..255 to -128..127, and at x=1, y=0, c=0 the raw value is 481 % 256 = 225,
    // stored as 97.
    TestImage img{w, h, comps, prec, sgnd, {}};
    const int maxValue = (1 << prec) - 1;
    const int offset = sgnd ? (1 << (prec - 1)) : 0;
    for (int c = 0; c < comps; ++c) {
        std::vector<int> plane(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plane[static_cast<size_t>(y) * w + x] = ((x * 37 + y * 11 + c * 71) * 13 + x * y) % (maxValue + 1) - offset;
        img.planes.push_back(std::move(plane));
    }
    return img;
}

// Expected B, G, R, A bytes of one pixel for an 8-bit unsigned image.
std::array<uint8_t, 4> expectedPixel(const TestImage& img, int x, int y)
{
    auto v = [&](int c) { return static_cast<uint8_t>(img.planes[c][static_cast<size_t>(y) * img.width + x]); };
    // Gray (one component) is copied to B, G and R, and a second component becomes alpha. With
    // three or more components, components 0, 1 and 2 are written in reverse order as B, G and R.
    // The default branch takes component 3 as alpha and ignores any components past the fourth,
    // which the twenty-component test relies on.
    switch (img.components) {
    case 1: return {v(0), v(0), v(0), 255};
    case 2: return {v(0), v(0), v(0), v(1)};
    case 3: return {v(2), v(1), v(0), 255};
    default: return {v(2), v(1), v(0), v(3)};
    }
}

// result stays -1 until a call reports a code, and pixels stays empty unless J2K_Decode returns
// J2K_OK, so failure tests can check both fields.
struct Decoded {
    int result = -1;
    std::vector<uint8_t> pixels;
    int32_t pitch = 0;
};

// Opens, queries and decodes as the texture loader does.
Decoded decodeAll(const std::vector<uint8_t>& bytes, const char* options = nullptr)
{
    Decoded out;
    J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
    // A failed open returns no handle, so the code comes from J2K_getLastError and nothing is
    // closed.
    if (!h) {
        out.result = J2K_getLastError();
        return out;
    }
    J2K_Info info{};
    out.result = J2K_GetInfoEx(h, &info);
    // The info query must succeed before decoding, as in the loader's order of calls; its failure
    // code is kept and decoding is skipped.
    if (out.result == J2K_OK) {
        uint8_t* buffer = nullptr;
        uint32_t size = 0;
        out.result = J2K_Decode(h, &buffer, &size, options, &out.pitch);
        if (out.result == J2K_OK)
            out.pixels.assign(buffer, buffer + size);
    }
    J2K_Close(h);
    return out;
}

struct RoundTripCase {
    int width, height, components;
    bool jp2;
};

// Failure messages show the case in readable form, for example "3x5, 3 components, codestream",
// instead of raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.width << "x" << c.height << ", " << c.components << (c.components == 1 ? " component, " : " components, ")
        << (c.jp2 ? "JP2" : "codestream");
}

class J2kRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(J2kRoundTrip, LosslessPixelsComeBackAsBgra)
{
    const RoundTripCase c = GetParam();
    const TestImage img = makePattern(c.width, c.height, c.components);
    const std::vector<uint8_t> bytes = EncodeJ2k(img, c.jp2);
    ASSERT_FALSE(bytes.empty());

    J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
    ASSERT_NE(h, nullptr) << J2K_getErrorStr(J2K_getLastError());
    // A successful open leaves the last-error code at J2K_OK rather than a code from an earlier
    // call.
    EXPECT_EQ(J2K_getLastError(), J2K_OK);
    J2K_Info info{};
    ASSERT_EQ(J2K_GetInfoEx(h, &info), J2K_OK);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.components, c.components);
    EXPECT_EQ(info.precision, 8);
    EXPECT_EQ(info.jp2, c.jp2 ? 1 : 0);

    int32_t w = 0, hgt = 0;
    // Null options ask for full resolution, so the dimensions must equal the encoded size.
    EXPECT_EQ(J2K_GetResolutionDimensionsByStr(h, nullptr, &w, &hgt), J2K_OK);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(hgt, c.height);

    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    int32_t pitch = 0;
    ASSERT_EQ(J2K_Decode(h, &buffer, &size, nullptr, &pitch), J2K_OK);
    ASSERT_NE(buffer, nullptr);
    // Rows have no padding: the pitch is width*4, so a 33x20 image gives a pitch of 132 and a size
    // of 2640 bytes.
    EXPECT_EQ(pitch, c.width * 4);
    ASSERT_EQ(size, static_cast<uint32_t>(c.width * c.height * 4));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const uint8_t* px = buffer + y * pitch + x * 4;
            const auto want = expectedPixel(img, x, y);
            ASSERT_EQ((std::array<uint8_t, 4>{px[0], px[1], px[2], px[3]}), want) << "at " << x << "," << y;
        }

    // A second decode at the same resolution hands back the same pixels.
    uint8_t* again = nullptr;
    uint32_t againSize = 0;
    int32_t againPitch = 0;
    // An empty options text also means full size. Getting the same pointer back shows that the
    // handle keeps its decode buffer and does not hand out a new one.
    EXPECT_EQ(J2K_Decode(h, &again, &againSize, "", &againPitch), J2K_OK);
    EXPECT_EQ(again, buffer);
    J2K_Close(h);
}

// The cases cover 1x1 images, odd and very narrow sizes, every component count from one to four,
// and both the bare codestream and the JP2 container.
INSTANTIATE_TEST_SUITE_P(Images, J2kRoundTrip,
                         testing::Values(RoundTripCase{1, 1, 1, false}, RoundTripCase{1, 1, 4, true},
                                         RoundTripCase{3, 5, 3, false}, RoundTripCase{7, 2, 2, true},
                                         RoundTripCase{17, 9, 4, false}, RoundTripCase{33, 20, 3, true},
                                         RoundTripCase{64, 64, 4, true}, RoundTripCase{100, 3, 1, true}),
                         [](const testing::TestParamInfo<RoundTripCase>& param) {
                             const RoundTripCase& c = param.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_c" +
                                    std::to_string(c.components) + (c.jp2 ? "_jp2" : "_j2k");
                         });

// Each reduce level halves both sides and rounds up: 33 becomes 17 and then 9, while 21 becomes 11
// and then 6.
TEST(J2k, ReduceFactorHalvesEachSideRoundingUp)
{
    const TestImage img = makePattern(33, 21, 3);
    const std::vector<uint8_t> bytes = EncodeJ2k(img, true);
    J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
    ASSERT_NE(h, nullptr);
    J2K_Info info{};
    ASSERT_EQ(J2K_GetInfoEx(h, &info), J2K_OK);
    // At least three resolution levels are needed so that "2" is a real level below.
    ASSERT_GE(info.resolutions, 3);

    int32_t w = 0, hgt = 0;
    EXPECT_EQ(J2K_GetResolutionDimensionsByStr(h, "1", &w, &hgt), J2K_OK);
    EXPECT_EQ(w, 17);
    EXPECT_EQ(hgt, 11);
    EXPECT_EQ(J2K_GetResolutionDimensionsByStr(h, "2", &w, &hgt), J2K_OK);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(hgt, 6);

    // Unusable texts give the full size with the warning code.
    for (const char* bad : {"x", "-1", " 1", "99", "1000000000000"}) {
        w = hgt = 0;
        EXPECT_EQ(J2K_GetResolutionDimensionsByStr(h, bad, &w, &hgt), J2K_WARN_RESOLUTION) << bad;
        EXPECT_EQ(w, 33) << bad;
        EXPECT_EQ(hgt, 21) << bad;
    }

    // The last level is the smallest there is; the one past it is not a
    // level.
    const std::string last = std::to_string(info.resolutions - 1);
    const std::string past = std::to_string(info.resolutions);
    EXPECT_EQ(J2K_GetResolutionDimensionsByStr(h, last.c_str(), &w, &hgt), J2K_OK);
    EXPECT_LT(w, 33);
    w = hgt = 0;
    EXPECT_EQ(J2K_GetResolutionDimensionsByStr(h, past.c_str(), &w, &hgt), J2K_WARN_RESOLUTION);
    EXPECT_EQ(w, 33);
    EXPECT_EQ(hgt, 21);

    // Decoding reduced, then full again, restarts the decoder as needed.
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    int32_t pitch = 0;
    // Reduce level 1 gives 17x11, so the pitch is 68 and the size is 748 bytes.
    ASSERT_EQ(J2K_Decode(h, &buffer, &size, "1", &pitch), J2K_OK);
    EXPECT_EQ(pitch, 17 * 4);
    EXPECT_EQ(size, 17u * 11u * 4u);
    ASSERT_EQ(J2K_Decode(h, &buffer, &size, nullptr, &pitch), J2K_OK);
    EXPECT_EQ(pitch, 33 * 4);
    // The bottom-right pixel (32,20) only exists at full size, so matching it shows that the full
    // decode replaced the reduced one.
    const auto want = expectedPixel(img, 32, 20);
    EXPECT_EQ(0, std::memcmp(buffer + 20 * pitch + 32 * 4, want.data(), 4));

    // Decode refuses texts with J2K_ERR_ARGUMENT, unlike the dimension query, which falls back to
    // full size.
    EXPECT_EQ(J2K_Decode(h, &buffer, &size, "nope", &pitch), J2K_ERR_ARGUMENT);
    EXPECT_EQ(J2K_Decode(h, &buffer, &size, "9", &pitch), J2K_ERR_ARGUMENT);
    EXPECT_EQ(J2K_Decode(h, &buffer, &size, past.c_str(), &pitch), J2K_ERR_ARGUMENT);
    J2K_Close(h);
}

struct PrecisionCase {
    int precision;
    bool sgnd;
};

void PrintTo(const PrecisionCase& c, std::ostream* os)
{
    *os << c.precision << "-bit " << (c.sgnd ? "signed" : "unsigned");
}

class J2kPrecision : public testing::TestWithParam<PrecisionCase> {};

// Samples of 8 bits or more are shifted right by precision-8, so 12-bit 4095 becomes 255.
// Shallower samples are scaled with rounding: 4-bit 1 gives (255+7)/15 = 17, and 1-bit 1 gives
// 255.
TEST_P(J2kPrecision, SamplesAreScaledToEightBits)
{
    const PrecisionCase c = GetParam();
    const TestImage img = makePattern(9, 7, 1, c.precision, c.sgnd);
    const Decoded d = decodeAll(EncodeJ2k(img, false));
    ASSERT_EQ(d.result, J2K_OK);
    const int maxValue = (1 << c.precision) - 1;
    for (int i = 0; i < 9 * 7; ++i) {
        // Signed samples are shifted back up by half the range before scaling, so 8-bit signed
        // -128 maps to raw 0.
        const int raw = img.planes[0][i] + (c.sgnd ? 1 << (c.precision - 1) : 0);
        const int want = c.precision >= 8 ? raw >> (c.precision - 8) : (raw * 255 + maxValue / 2) / maxValue;
        // A one-component image repeats gray into B, G and R, so byte 0 stands for all three, and
        // alpha is always opaque.
        ASSERT_EQ(d.pixels[i * 4], want) << i;
        ASSERT_EQ(d.pixels[i * 4 + 3], 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, J2kPrecision,
                         testing::Values(PrecisionCase{1, false}, PrecisionCase{4, false}, PrecisionCase{8, true},
                                         PrecisionCase{12, false}, PrecisionCase{16, true}),
                         [](const testing::TestParamInfo<PrecisionCase>& param) {
                             return std::to_string(param.param.precision) + (param.param.sgnd ? "bit_signed" : "bit");
                         });

TEST(J2k, NotJpeg2000IsRefusedWithFormatError)
{
    const std::vector<std::vector<uint8_t>> inputs = {
        {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
        {0xFF, 0x4F},  // codestream start cut before the size marker
        {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50},
        std::vector<uint8_t>(64, 0),
    };
    // Each input fails at open with J2K_ERR_FORMAT, before any handle exists.
    for (const auto& bytes : inputs) {
        EXPECT_EQ(J2K_OpenMemory(bytes.data(), bytes.size()), nullptr);
        EXPECT_EQ(J2K_getLastError(), J2K_ERR_FORMAT);
    }
    // Null data or zero length is an argument error, checked before the format; the zero-length
    // case passes a non-null pointer so only the length is wrong.
    EXPECT_EQ(J2K_OpenMemory(nullptr, 10), nullptr);
    EXPECT_EQ(J2K_getLastError(), J2K_ERR_ARGUMENT);
    const uint8_t one = 0;
    EXPECT_EQ(J2K_OpenMemory(&one, 0), nullptr);
    EXPECT_EQ(J2K_getLastError(), J2K_ERR_ARGUMENT);
}

TEST(J2k, EveryTruncationFailsCleanly)
{
    for (bool jp2 : {false, true}) {
        const std::vector<uint8_t> bytes = EncodeJ2k(makePattern(20, 13, 4), jp2);
        // Step through the file; the last byte missing matters as much as the header.
        for (size_t cut = 1; cut < bytes.size(); cut += (cut < 200 ? 1 : 7)) {
            // The prefix is its own exact-size vector, so any read past `cut` lands outside its
            // allocation, where a sanitized build reports it.
            const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
            const Decoded d = decodeAll(part);
            EXPECT_NE(d.result, J2K_OK) << "jp2=" << jp2 << " cut=" << cut;
            EXPECT_TRUE(d.pixels.empty());
        }
    }
}

TEST(J2k, GarbageAfterValidSignaturesNeverCrashes)
{
    // A fixed seed makes each run flip the same bytes, so a failure can be reproduced.
    std::mt19937 rng(1234);
    const std::vector<uint8_t> good = EncodeJ2k(makePattern(16, 16, 3), false);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good;
        // Flip a few bytes after the signature; the result may or may not decode.
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < flips; ++i)
            bytes[4 + rng() % (bytes.size() - 4)] = static_cast<uint8_t>(rng());
        const Decoded d = decodeAll(bytes);
        // Random damage may still decode; then the output only has to be consistent, with whole
        // rows of a positive pitch.
        if (d.result == J2K_OK) {
            EXPECT_GT(d.pitch, 0);
            EXPECT_EQ(d.pixels.size() % d.pitch, 0u);
        }
    }
    for (bool jp2 : {false, true}) {
        std::vector<uint8_t> bytes(512);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(rng());
        // Only the leading signature bytes are real; the random bytes after them must be refused.
        if (jp2)
            std::memcpy(bytes.data(), "\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12);
        else
            std::memcpy(bytes.data(), "\xFF\x4F\xFF\x51", 4);
        EXPECT_NE(decodeAll(bytes).result, J2K_OK);
    }
}

TEST(J2k, HugeDeclaredSizeIsRefusedBeforeDecoding)
{
    std::vector<uint8_t> bytes = EncodeJ2k(makePattern(8, 8, 3), false);
    // SIZ follows SOC: FF51, Lsiz, Rsiz, then Xsiz, Ysiz, XOsiz, YOsiz, XTsiz, YTsiz.
    ASSERT_EQ(bytes[2], 0xFF);
    ASSERT_EQ(bytes[3], 0x51);
    // Offsets 8 and 12 are Xsiz and Ysiz, and offsets 24 and 28 are XTsiz and YTsiz. Setting the
    // tile size equal to the image keeps a single tile, so only the 1.6 billion pixel size
    // triggers the refusal, at open.
    put32(bytes, 8, 40000);
    put32(bytes, 12, 40000);
    put32(bytes, 24, 40000);
    put32(bytes, 28, 40000);
    EXPECT_EQ(J2K_OpenMemory(bytes.data(), bytes.size()), nullptr);
    EXPECT_EQ(J2K_getLastError(), J2K_ERR_TOO_LARGE);
}

TEST(J2k, DeclaredSizesWhoseByteCountWrapsAreRefused)
{
    // 2^31 x 2^31 pixels of 4 bytes is 2^64 bytes: zero once wrapped.
    std::vector<uint8_t> bytes = EncodeJ2k(makePattern(8, 8, 3), false);
    for (size_t at : {8u, 12u, 24u, 28u})
        put32(bytes, at, 0x80000000u);
    J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(J2K_getLastError(), J2K_ERR_TOO_LARGE);
    // h is null here, so the close also shows that J2K_Close accepts a null handle.
    J2K_Close(h);
}

// 4000 x 4000 x 20 components is 320 million samples, so all components count against the limit,
// not only the four that are output.
TEST(J2k, ManyComponentsBeyondTheFourUsedCountAgainstTheLimit)
{
    // 4000 x 4000 is within the pixel limit, but twenty components of it
    // would make the codec hold 320 million samples.
    std::vector<uint8_t> bytes = EncodeJ2k(makePattern(8, 8, 20), false);
    ASSERT_FALSE(bytes.empty());
    for (size_t at : {8u, 12u, 24u, 28u})
        put32(bytes, at, 4000);
    J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(J2K_getLastError(), J2K_ERR_TOO_LARGE);
    J2K_Close(h);

    // The same layout at its real size decodes from its first four components.
    const TestImage small = makePattern(8, 8, 20);
    const Decoded d = decodeAll(EncodeJ2k(small, false));
    ASSERT_EQ(d.result, J2K_OK);
    ASSERT_EQ(d.pixels.size(), 8u * 8u * 4u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const auto want = expectedPixel(small, x, y);
            ASSERT_EQ(0, std::memcmp(d.pixels.data() + (y * 8 + x) * 4, want.data(), 4)) << x << "," << y;
        }
}

// Adds a palette of three columns of `bits` bits each, with one entry, and
// its component mapping to the header box of a one-component JP2 file.
std::vector<uint8_t> withPalette(std::vector<uint8_t> jp2, int bits)
{
    // The pclr box starts with a placeholder length and its type, then a two-byte entry count of 1
    // and a column count of 3. Each column's depth byte holds bits-1.
    std::vector<uint8_t> boxes = {0, 0, 0, 0, 'p', 'c', 'l', 'r', 0, 1, 3};
    for (int i = 0; i < 3; ++i)
        boxes.push_back(static_cast<uint8_t>(bits - 1));
    // Entry width is the bit depth rounded up to whole bytes and capped at four: 8 bits gives 1
    // byte, and 64 bits gives 4.
    const int entryBytes = std::min(4, (bits + 7) / 8);
    for (int i = 0; i < 3 * entryBytes; ++i)
        boxes.push_back(0x7F);
    // The length is written only once the box's bytes are all appended.
    put32(boxes, 0, static_cast<uint32_t>(boxes.size()));
    const size_t cmap = boxes.size();
    boxes.insert(boxes.end(), {0, 0, 0, 0, 'c', 'm', 'a', 'p'});
    // Each cmap entry maps component 0 through the palette (type 1) to palette column 0, 1 or 2.
    for (uint8_t column = 0; column < 3; ++column)
        boxes.insert(boxes.end(), {0, 0, 1, column});
    put32(boxes, cmap, static_cast<uint32_t>(boxes.size() - cmap));

    // The scan walks top-level boxes after the 12-byte signature box. It stops at a length under
    // 8, which includes 0 for "to end of file", or at a box running past the end.
    for (size_t at = 12; at + 8 <= jp2.size();) {
        const uint32_t length = get32(jp2, at);
        if (length < 8 || at + length > jp2.size())
            break;
        if (std::memcmp(&jp2[at + 4], "jp2h", 4) == 0) {
            // The new boxes go at the end of the header box's contents, and the header's length
            // grows by their size so they stay inside it.
            jp2.insert(jp2.begin() + static_cast<std::ptrdiff_t>(at + length), boxes.begin(), boxes.end());
            put32(jp2, at, length + static_cast<uint32_t>(boxes.size()));
            return jp2;
        }
        at += length;
    }
    ADD_FAILURE() << "no header box";
    return jp2;
}

TEST(J2k, PaletteComponentsAreCheckedAfterDecoding)
{
    const std::vector<uint8_t> plain = EncodeJ2k(makePattern(4, 4, 1), true);
    // An 8-bit palette gives its colour to every pixel.
    const Decoded good = decodeAll(withPalette(plain, 8));
    ASSERT_EQ(good.result, J2K_OK);
    ASSERT_EQ(good.pixels.size(), 4u * 4u * 4u);
    // Pixel (0,0) has pattern sample 0, so it indexes the palette's only entry and gets 0x7F in B,
    // G and R with opaque alpha.
    EXPECT_EQ((std::vector<uint8_t>(good.pixels.begin(), good.pixels.begin() + 4)),
              (std::vector<uint8_t>{0x7F, 0x7F, 0x7F, 255}));
    // A palette deeper than any sample the conversion handles is refused.
    const Decoded deep = decodeAll(withPalette(plain, 64));
    EXPECT_EQ(deep.result, J2K_ERR_UNSUPPORTED);
    EXPECT_TRUE(deep.pixels.empty());
}

TEST(J2k, NullArgumentsAreErrors)
{
    const std::vector<uint8_t> bytes = EncodeJ2k(makePattern(4, 4, 1), true);
    J2K_Handle h = J2K_OpenMemory(bytes.data(), bytes.size());
    ASSERT_NE(h, nullptr);
    J2K_Info info{};
    int32_t w = 0, hgt = 0, pitch = 0;
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    // Each entry point returns J2K_ERR_ARGUMENT for a null handle or a required null output
    // pointer.
    EXPECT_EQ(J2K_GetInfoEx(nullptr, &info), J2K_ERR_ARGUMENT);
    EXPECT_EQ(J2K_GetInfoEx(h, nullptr), J2K_ERR_ARGUMENT);
    EXPECT_EQ(J2K_GetResolutionDimensionsByStr(nullptr, nullptr, &w, &hgt), J2K_ERR_ARGUMENT);
    EXPECT_EQ(J2K_GetResolutionDimensionsByStr(h, nullptr, nullptr, &hgt), J2K_ERR_ARGUMENT);
    EXPECT_EQ(J2K_Decode(nullptr, &buffer, &size, nullptr, &pitch), J2K_ERR_ARGUMENT);
    EXPECT_EQ(J2K_Decode(h, nullptr, &size, nullptr, &pitch), J2K_ERR_ARGUMENT);
    // A failed decode leaves the caller's buffer pointer untouched.
    EXPECT_EQ(buffer, nullptr);
    J2K_Close(h);
    J2K_Close(nullptr);
}

TEST(J2k, EveryCodeHasAText)
{
    // Unknown codes such as -1 and 12345 also get a non-empty text, and decode and header errors
    // are told apart.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 10, -1, 12345}) {
        const char* text = J2K_getErrorStr(code);
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::strlen(text), 0u);
    }
    EXPECT_STRNE(J2K_getErrorStr(J2K_ERR_DECODE), J2K_getErrorStr(J2K_ERR_HEADER));
}

}  // namespace

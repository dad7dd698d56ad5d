// The PNG codec, checked against libpng used directly: files of every colour
// type, depth and interlacing written by libpng and decoded by ours next to
// libpng's own decode with the same transformations; files written by ours
// read back by libpng; damaged and unwritable streams.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "imagecodec/formats/RasterPNG.h"
#include "tests/imagecodec/formats/CodecTestHelpers.h"
#include "tests/imagecodec/formats/PeakMemory.h"

namespace {

using codectest::Bytes;

// One kind of picture for libpng to write. Initialisers fill the fields in order: name, bit depth,
// colour type, interlacing, palette alpha, background, key. For example, {"grey8Key", 8, GRAY,
// false, {}, true, true} asks for both a bKGD chunk and a key.
struct PngSpec {
    const char* name;
    int bitDepth;
    int colorType;
    bool interlaced;
    std::vector<uint8_t> trans; // palette tRNS values
    bool background = false;    // write a bKGD chunk
    bool key = false;           // grey or colour key in tRNS: the first pixel's value
};

// Cases print as their names.
void PrintTo(const PngSpec& c, std::ostream* os)
{
    *os << c.name;
}

// Write callback for libpng. png_set_write_fn stored the output Bytes as the io pointer, so each
// block libpng emits is appended in order.
void Append(png_structp png, png_bytep data, png_size_t n)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// A picture of the given kind written by libpng.
Bytes LibWrite(const PngSpec& s, uint32_t w, uint32_t h)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, nullptr);
    // Only the depth, colour type and Adam7-or-not vary between cases; compression and filtering
    // stay at libpng's defaults.
    png_set_IHDR(png, info, w, h, s.bitDepth, s.colorType, s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // All 256 entries are built, but a palette file stores only 1 << bitDepth of them (4 entries
    // at depth 2). Other colour types get no PLTE.
    png_color palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = png_color{uint8_t(i * 3), uint8_t(255 - i), uint8_t(i * 7)};
    if (s.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, 1 << s.bitDepth);
    // Palette alpha values for the first trans.size() entries; entries past them stay opaque.
    if (!s.trans.empty())
        png_set_tRNS(png, info, s.trans.data(), static_cast<int>(s.trans.size()), nullptr);
    // Rows made before the header is written: a key takes the first pixel's
    // samples, so that it matches some pixels and not others.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<Bytes> rows(h, Bytes(rowBytes));
    for (uint32_t y = 0; y < h; ++y)
        for (size_t i = 0; i < rowBytes; ++i)
            rows[y][i] = static_cast<uint8_t>((i * 37 + y * 11 + (i * y) % 13) & 255);
    if (s.key) {
        // Reads sample n of the top row. At 16 bits it joins two big-endian bytes, so rgb16's key
        // becomes red 0x0025, green 0x4A6F, blue 0x94B9. Below 8 bits it takes the high bits of
        // byte 0, which is pixel 0 whatever n is.
        const auto sample = [&](int n) -> png_uint_16 {
            if (s.bitDepth == 16)
                return static_cast<png_uint_16>(rows[0][2 * n] << 8 | rows[0][2 * n + 1]);
            if (s.bitDepth == 8)
                return rows[0][n];
            return static_cast<png_uint_16>(rows[0][0] >> (8 - s.bitDepth));
        };
        // Zeroed so the fields not set for this colour type stay 0.
        png_color_16 key{};
        if (s.colorType == PNG_COLOR_TYPE_GRAY) {
            key.gray = sample(0);
        } else {
            key.red = sample(0);
            key.green = sample(1);
            key.blue = sample(2);
        }
        // With no palette alpha passed, the tRNS chunk carries the key colour instead.
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (s.background) {
        png_color_16 bg{};
        // 0x30 at 8 bits and 0x3000 at 16 both scale to 0x30 at 8 bits. Below 8 bits grey 1 is
        // used, because it fits every depth of 1, 2 or 4.
        bg.red = bg.green = bg.blue = bg.gray = static_cast<png_uint_16>(s.bitDepth == 16 ? 0x3000 : 0x30);
        if (s.bitDepth < 8)
            bg.gray = 1;
        png_set_bKGD(png, info, &bg);
    }
    // 3780 pixels per metre is 96 dots per inch, the value the decode test expects from GetXDPI.
    png_set_pHYs(png, info, 3780, 3780, PNG_RESOLUTION_METER);
    // Header chunks have to be written before any image data.
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (uint32_t y = 0; y < h; ++y)
        pointers.push_back(rows[y].data());
    // png_write_image runs the interlace passes itself, so whole rows are handed over even for
    // Adam7.
    png_write_image(png, pointers.data());
    // IEND goes out here. After png_destroy_write_struct only the collected bytes in out remain.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Rows as left by LibRead's transformations. pixelBits counts bits per pixel after those changes,
// not the file's own value.
struct PngDecoded {
    uint32_t width = 0, height = 0;
    int pixelBits = 0; // bits per pixel of the rows
    std::vector<Bytes> rows;
};

// Read callback. The io pointer pairs the source bytes with a read offset; each call copies n
// bytes from that offset and then advances it.
void ReadBytes(png_structp png, png_bytep data, png_size_t n)
{
    auto* in = static_cast<std::pair<const Bytes*, size_t>*>(png_get_io_ptr(png));
    std::memcpy(data, in->first->data() + in->second, n);
    in->second += n;
}

// libpng's own decode as an image library must give it: every picture with
// transparency (an alpha channel, or a grey or colour key) as 8-bit blue,
// green, red and alpha; the others composited over their background.
PngDecoded LibRead(const Bytes& file)
{
    std::pair<const Bytes*, size_t> src{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &src, ReadBytes);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    // Transparency means an alpha channel, or a tRNS key on a grey or colour file. A palette with
    // tRNS stays indexed, which matches the decoder keeping palette alpha (see
    // PalettesAndTransparency).
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 ||
                       (type != PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS) != 0);
    png_color_16p bg = nullptr;
    if (alpha) {
        // The expand call turns palettes and small grey depths into 8-bit samples and keys into an
        // alpha channel. Grey is then widened to colour, and bgr gives B, G, R, A: the four-byte
        // order the pixel test compares.
        png_set_expand(png);
        if ((type & PNG_COLOR_MASK_COLOR) == 0)
            png_set_gray_to_rgb(png);
        png_set_bgr(png);
    } else {
        // Pictures without transparency are given the file's bKGD. The final 1 says that colour is
        // in the file's own format and must be expanded.
        if (png_get_bKGD(png, info, &bg)) {
            png_set_background(png, bg, PNG_BACKGROUND_GAMMA_FILE, 1, 1.0);
        } else {
            // Fields are index, red, green, blue, grey: a grey of 192 already at screen depth,
            // hence the 0 for need_expand.
            png_color_16 grey{0, 192, 192, 192, 192};
            png_set_background(png, &grey, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
        }
    }
    // 16-bit samples are reduced to 8 bits, matching the 8-bit channels of the decoded image.
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    // Colour without alpha becomes B, G, R triples. Grey without alpha stays one packed sample and
    // is compared as a palette index.
    if (!alpha && (type & PNG_COLOR_MASK_COLOR))
        png_set_bgr(png);
    // Makes png_read_image deliver whole, deinterlaced rows for Adam7 files.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    PngDecoded d;
    d.width = png_get_image_width(png, info);
    d.height = png_get_image_height(png, info);
    // Example: rgba8 after the transformations gives 8 * 4 = 32. grey2 without a key gives 2 * 1 =
    // 2, which takes the Packed path.
    d.pixelBits = png_get_bit_depth(png, info) * png_get_channels(png, info);
    d.rows.assign(d.height, Bytes(png_get_rowbytes(png, info)));
    std::vector<png_bytep> pointers;
    for (Bytes& r : d.rows)
        pointers.push_back(r.data());
    png_read_image(png, pointers.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return d;
}

// Sample x of a row packed from the high bit down. Example: bits 2, x 5 gives bit 10, byte 1,
// shift 8 - 2 - 2 = 4, mask 3. At 8 bits it is simply byte x.
uint32_t Packed(const Bytes& row, uint32_t x, int bits)
{
    const uint32_t bit = x * static_cast<uint32_t>(bits);
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

class PngDecodeTest : public testing::TestWithParam<PngSpec> {};

// Format 4 is the type the decoder reports for PNG (see DetectionFindsPng).
TEST_P(PngDecodeTest, MatchesLibpngPixelForPixel)
{
    const PngSpec& s = GetParam();
    const Bytes file = LibWrite(s, 29, 19);
    const PngDecoded ref = LibRead(file);
    CRaster image;
    ASSERT_TRUE(codectest::DecodeBytes(image, file, 4)) << image.GetLastError();
    ASSERT_EQ(image.GetWidth(), 29u);
    ASSERT_EQ(image.GetHeight(), 19u);
    // Codec option 4 carries interlacing: 1 for Adam7, 0 for none.
    EXPECT_EQ(image.GetCodecOption(4), s.interlaced ? 1u : 0u);
    EXPECT_EQ(image.GetXDPI(), 96);
    for (uint32_t y = 0; y < 19; ++y) {
        // The decoded image stores rows bottom-up, so libpng's row y is image row 18 - y.
        const auto iy = static_cast<int32_t>(18 - y);
        for (uint32_t x = 0; x < 29; ++x) {
            const auto ix = static_cast<int32_t>(x);
            // Up to 8 bits per pixel the reference holds indexes; above that it holds B, G, R
            // bytes and sometimes alpha.
            if (ref.pixelBits <= 8) {
                ASSERT_EQ(image.GetPixelIndex(ix, iy), Packed(ref.rows[y], x, ref.pixelBits)) << x << "," << y;
            } else {
                const int n = ref.pixelBits / 8;
                const uint8_t* p = ref.rows[y].data() + x * static_cast<uint32_t>(n);
                const CRaster::RGBQUAD c = image.GetPixelColor(ix, iy);
                ASSERT_EQ(c.rgbBlue, p[0]);
                ASSERT_EQ(c.rgbGreen, p[1]);
                ASSERT_EQ(c.rgbRed, p[2]);
                // A fourth channel appears only for transparent files, which must then own an
                // alpha plane with the same values. Three channels mean no plane may exist.
                if (n == 4) {
                    ASSERT_TRUE(image.AlphaIsValid());
                    ASSERT_EQ(image.AlphaGet(ix, iy), p[3]) << x << "," << y;
                } else {
                    ASSERT_FALSE(image.AlphaIsValid());
                }
            }
        }
    }
}

// Where a positional background or key field is left out, it is false. grey16 sets only the
// background; rgb16KeyInterlaced sets only the key.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngDecodeTest,
    testing::Values(PngSpec{"grey1", 1, PNG_COLOR_TYPE_GRAY, false, {}}, PngSpec{"grey2", 2, PNG_COLOR_TYPE_GRAY, false, {}},
                    PngSpec{"grey4", 4, PNG_COLOR_TYPE_GRAY, false, {}}, PngSpec{"grey8", 8, PNG_COLOR_TYPE_GRAY, false, {}},
                    PngSpec{"grey16", 16, PNG_COLOR_TYPE_GRAY, false, {}, true},
                    PngSpec{"palette1", 1, PNG_COLOR_TYPE_PALETTE, false, {}},
                    PngSpec{"palette2", 2, PNG_COLOR_TYPE_PALETTE, false, {}},
                    PngSpec{"palette4", 4, PNG_COLOR_TYPE_PALETTE, false, {0, 128}},
                    PngSpec{"palette8", 8, PNG_COLOR_TYPE_PALETTE, false, {0}},
                    PngSpec{"rgb8", 8, PNG_COLOR_TYPE_RGB, false, {}}, PngSpec{"rgb16", 16, PNG_COLOR_TYPE_RGB, false, {}},
                    PngSpec{"rgba8", 8, PNG_COLOR_TYPE_RGB_ALPHA, false, {}},
                    PngSpec{"rgba16", 16, PNG_COLOR_TYPE_RGB_ALPHA, false, {}},
                    PngSpec{"greyAlpha8", 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, {}},
                    PngSpec{"greyAlpha16", 16, PNG_COLOR_TYPE_GRAY_ALPHA, false, {}},
                    PngSpec{"rgb8Interlaced", 8, PNG_COLOR_TYPE_RGB, true, {}},
                    PngSpec{"grey2Interlaced", 2, PNG_COLOR_TYPE_GRAY, true, {}},
                    PngSpec{"rgba8Interlaced", 8, PNG_COLOR_TYPE_RGB_ALPHA, true, {}},
                    PngSpec{"greyAlpha16Interlaced", 16, PNG_COLOR_TYPE_GRAY_ALPHA, true, {}},
                    PngSpec{"greyAlpha8Background", 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, {}, true},
                    PngSpec{"rgba16Background", 16, PNG_COLOR_TYPE_RGB_ALPHA, false, {}, true},
                    PngSpec{"grey2Key", 2, PNG_COLOR_TYPE_GRAY, false, {}, false, true},
                    PngSpec{"grey8Key", 8, PNG_COLOR_TYPE_GRAY, false, {}, true, true},
                    PngSpec{"grey16Key", 16, PNG_COLOR_TYPE_GRAY, false, {}, false, true},
                    PngSpec{"rgb8Key", 8, PNG_COLOR_TYPE_RGB, false, {}, true, true},
                    PngSpec{"rgb16KeyInterlaced", 16, PNG_COLOR_TYPE_RGB, true, {}, false, true}),
    [](const auto& param) { return param.param.name; });

// Two-bit grey decodes as 4 bits per pixel with a grey ramp. Palette files keep tRNS as a
// transparent index or as a palette alpha.
TEST(PngDecode, PalettesAndTransparency)
{
    CRaster grey2;
    // The name is empty because only the decode result is checked.
    ASSERT_TRUE(codectest::DecodeBytes(grey2, LibWrite({"", 2, PNG_COLOR_TYPE_GRAY, false, {}}, 8, 4), 4));
    EXPECT_EQ(grey2.GetBpp(), 4u);
    // Each 2-bit level scaled by 0x55: 0, 1, 2, 3 become 0, 85, 170, 255.
    const uint8_t levels[4] = {0, 0x55, 0xAA, 0xFF};
    for (uint8_t i = 0; i < 4; ++i)
        EXPECT_EQ(grey2.GetPaletteColor(i).rgbRed, levels[i]);

    CRaster single;
    ASSERT_TRUE(codectest::DecodeBytes(single, LibWrite({"", 8, PNG_COLOR_TYPE_PALETTE, false, {0}}, 8, 4), 4));
    EXPECT_EQ(single.GetTransIndex(), 0);
    // A single tRNS entry of 0 becomes a transparent index rather than palette alpha.
    EXPECT_FALSE(single.AlphaPaletteIsEnabled());

    CRaster two;
    ASSERT_TRUE(codectest::DecodeBytes(two, LibWrite({"", 8, PNG_COLOR_TYPE_PALETTE, false, {0, 128}}, 8, 4), 4));
    EXPECT_TRUE(two.AlphaPaletteIsEnabled());
    EXPECT_EQ(two.GetPaletteColor(1).rgbReserved, 128);
    // Entry 2 lies past the two tRNS values, so it reads as fully opaque.
    EXPECT_EQ(two.GetPaletteColor(2).rgbReserved, 255);
}

// Every picture that carries transparency keeps it: keyed pixels are clear,
// the others opaque, and partial alpha stays partial at every depth.
TEST(PngDecode, TransparencyIsKeptInTheAlphaPlane)
{
    // Every case carries transparency: two grey keys, a colour key, and alpha channels at 8 and 16
    // bits.
    const PngSpec cases[] = {
        {"grey8Key", 8, PNG_COLOR_TYPE_GRAY, false, {}, true, true},
        {"grey2Key", 2, PNG_COLOR_TYPE_GRAY, false, {}, true, true},
        {"rgb16Key", 16, PNG_COLOR_TYPE_RGB, false, {}, false, true},
        {"greyAlpha8", 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, {}},
        {"rgba16", 16, PNG_COLOR_TYPE_RGB_ALPHA, false, {}, true},
    };
    for (const PngSpec& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        ASSERT_TRUE(codectest::DecodeBytes(image, LibWrite(c, 29, 19), 4)) << image.GetLastError();
        ASSERT_TRUE(image.AlphaIsValid());
        // Transparent pictures decode to 24 bits plus a separate alpha plane, at any source depth.
        EXPECT_EQ(image.GetBpp(), 24u);
        // The background becomes the transparent colour, scaled to 8 bits
        // (grey 1 of 2 bits is 85).
        if (c.background) {
            // The 2-bit file's background is grey 1, and 1 * 85 = 85. The 8- and 16-bit files'
            // 0x30 and 0x3000 both give 0x30.
            EXPECT_EQ(image.GetTransColor().rgbBlue, c.bitDepth < 8 ? 85 : 0x30);
        }
        int clear = 0, partial = 0, opaque = 0;
        for (int32_t y = 0; y < 19; ++y) {
            for (int32_t x = 0; x < 29; ++x) {
                const uint8_t a = image.AlphaGet(x, y);
                (a == 0 ? clear : a == 255 ? opaque : partial)++;
            }
        }
        if (c.key) {
            // The first pixel of the top row is the key.
            EXPECT_EQ(image.AlphaGet(0, 18), 0);
            EXPECT_GT(opaque, 0);
            // A key is all or nothing: each pixel either matches it or does not.
            EXPECT_EQ(partial, 0);
        } else {
            // The byte pattern gives alpha channels many values between 0 and 255, across 29 * 19
            // = 551 pixels.
            EXPECT_GT(partial, 100);
        }
    }
}

// A small file whose ancillary chunk claims megabytes or up to 2 GiB is
// refused before anything near that size is asked for.
TEST(PngDecode, HugeAncillaryChunkFailsWithinAFewMegabytes)
{
    // Builds a chunk from a big-endian length, the four-letter type, the data and four zero bytes
    // where the CRC goes. The length may claim far more than the data actually holds.
    const auto chunk = [](Bytes& out, const char* type, uint32_t length, const Bytes& data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(uint8_t(length >> shift));
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        out.insert(out.end(), {0, 0, 0, 0});
    };
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP"}) {
        // About 7.9 million bytes, about 750 million, and 0x7FFFFFFF, the largest chunk length PNG
        // allows.
        for (uint32_t length : {7900000u, 0x2CCCCCCCu, 0x7FFFFFFFu}) {
            SCOPED_TRACE(type);
            Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
            // IHDR for a 16 by 16 picture of 8-bit RGB (colour type 2), not interlaced.
            chunk(file, "IHDR", 13, {0, 0, 0, 16, 0, 0, 0, 16, 8, 2, 0, 0, 0});
            Bytes text(200, 'a');
            // A NUL ends an eight-letter keyword, so a text chunk parses as keyword then text.
            text[8] = 0;
            chunk(file, type, length, text);
            // 8 signature bytes, 25 for IHDR and 212 for the claimed chunk come to 245.
            ASSERT_LT(file.size(), 260u);
            // The heap peak is measured during the decode; a second decode afterwards checks the
            // failure and its message.
            const uint64_t peak = codectest::PeakHeapDuring([&] {
                CRaster image;
                codectest::DecodeBytes(image, file, 4);
            });
            EXPECT_LT(peak, 4u << 20);
            CRaster image;
            EXPECT_FALSE(codectest::DecodeBytes(image, file, 4));
            EXPECT_FALSE(image.IsValid());
            EXPECT_STRNE(image.GetLastError(), "");
        }
    }
}

TEST(PngDecode, DamagedFilesFailCleanly)
{
    // An interlaced RGBA file and a 2-bit palette with tRNS give different paths to damage.
    // Damaged files that still decode are accepted; only failures must carry text.
    for (const PngSpec& s : {PngSpec{"", 8, PNG_COLOR_TYPE_RGB_ALPHA, true, {}}, PngSpec{"", 2, PNG_COLOR_TYPE_PALETTE, false, {0, 7}}}) {
        for (const Bytes& bad : codectest::Damaged(LibWrite(s, 40, 33))) {
            CRaster image;
            if (!codectest::DecodeBytes(image, bad, 4)) {
                EXPECT_STRNE(image.GetLastError(), "");
            }
        }
    }
}

// libpng's reading of our file, without transformations.
struct Raw {
    // Values read straight from the header and chunks of a file our encoder wrote.
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    std::vector<png_color> palette;
    // Palette alpha only: a key leaves no alpha array, hence the trans check below.
    std::vector<uint8_t> trans;
    png_uint_32 resX = 0;
    std::vector<Bytes> rows;
};

// Only interlace handling is requested, so rows stay as stored: packed indexes, or R, G, B(, A)
// bytes from the top down.
Raw LibReadRaw(const Bytes& file)
{
    std::pair<const Bytes*, size_t> src{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &src, ReadBytes);
    png_read_info(png, info);
    Raw r;
    r.width = png_get_image_width(png, info);
    r.height = png_get_image_height(png, info);
    r.bitDepth = png_get_bit_depth(png, info);
    r.colorType = png_get_color_type(png, info);
    r.interlace = png_get_interlace_type(png, info);
    png_colorp pal = nullptr;
    int n = 0;
    if (png_get_PLTE(png, info, &pal, &n))
        r.palette.assign(pal, pal + n);
    png_bytep trans = nullptr;
    int nt = 0;
    if (png_get_tRNS(png, info, &trans, &nt, nullptr) && trans)
        r.trans.assign(trans, trans + nt);
    png_uint_32 ry = 0;
    int unit = 0;
    // Only the horizontal density is kept. The unit is read but not checked.
    png_get_pHYs(png, info, &r.resX, &ry, &unit);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    r.rows.assign(r.height, Bytes(png_get_rowbytes(png, info)));
    std::vector<png_bytep> pointers;
    for (Bytes& row : r.rows)
        pointers.push_back(row.data());
    png_read_image(png, pointers.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return r;
}

TEST(PngEncode, PaletteImagesInEveryDepth)
{
    for (uint32_t bpp : {1u, 4u, 8u}) {
        CRaster image;
        // 300 * 250 = 75000 pixels is past 65535, so the full palette of 2, 16 or 256 entries is
        // written.
        codectest::FillGrey(image, 300, 250, bpp); // more than 65535 pixels: the whole palette
        image.SetPaletteColor(1, 10, 20, 30);
        const Raw r = LibReadRaw(codectest::EncodeBytes(image, 4));
        ASSERT_EQ(r.colorType, PNG_COLOR_TYPE_PALETTE);
        ASSERT_EQ(r.bitDepth, static_cast<int>(bpp));
        ASSERT_EQ(r.palette.size(), image.GetNumColors());
        EXPECT_EQ(r.palette[1].red, 10);
        EXPECT_EQ(r.palette[1].blue, 30);
        EXPECT_EQ(r.resX, 3780u);
        // Rows are checked every 7th and columns every 3rd; file row y is image row 249 - y.
        for (uint32_t y = 0; y < 250; y += 7)
            for (uint32_t x = 0; x < 300; x += 3)
                ASSERT_EQ(Packed(r.rows[y], x, static_cast<int>(bpp)),
                          image.GetPixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(249 - y)));
    }
}

TEST(PngEncode, UsedColoursOnlyForSmallImages)
{
    // Below 65536 pixels the palette ends at the highest index in use; from
    // there on it is written whole.
    const struct {
        int32_t width, height;
        size_t entries;
    } cases[] = {{16, 16, 10u}, {256, 255, 10u}, {256, 256, 256u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        CRaster image(uint32_t(c.width), uint32_t(c.height), 8);
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                image.SetPixelIndex(x, y, static_cast<uint8_t>((x + y) % 10));
        EXPECT_EQ(LibReadRaw(codectest::EncodeBytes(image, 4)).palette.size(), c.entries);
    }
}

TEST(PngEncode, TrueColourWithAlphaAndInterlacing)
{
    CRaster image;
    codectest::FillColour(image, 33, 20);
    image.AlphaCreate();
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 33; ++x)
            image.AlphaSet(x, y, static_cast<uint8_t>(x * 7 + y));
    for (bool interlaced : {false, true}) {
        // The first argument is the value and the second the format: interlaced or not for PNG.
        image.SetCodecOption(interlaced ? 1 : 0, 4);
        const Bytes file = codectest::EncodeBytes(image, 4);
        const Raw r = LibReadRaw(file);
        ASSERT_EQ(r.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
        EXPECT_EQ(r.interlace, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE);
        for (uint32_t y = 0; y < 20; ++y) {
            for (uint32_t x = 0; x < 33; ++x) {
                const CRaster::RGBQUAD c = image.GetPixelColor(static_cast<int32_t>(x), static_cast<int32_t>(19 - y));
                // Our file is written top-down in R, G, B, A order, whereas image rows run
                // bottom-up.
                const uint8_t* p = r.rows[y].data() + 4 * x;
                ASSERT_EQ(p[0], c.rgbRed);
                ASSERT_EQ(p[1], c.rgbGreen);
                ASSERT_EQ(p[2], c.rgbBlue);
                ASSERT_EQ(p[3], c.rgbReserved);
            }
        }
        CRaster back;
        ASSERT_TRUE(codectest::DecodeBytes(back, file, 4));
        // Decoding our own file reports interlacing the same way it was requested.
        EXPECT_EQ(back.GetCodecOption(4), interlaced ? 1u : 0u);
    }

    // Without an alpha plane a colour image is written as plain RGB.
    image.AlphaDelete();
    image.SetCodecOption(0, 4);
    const Raw rgb = LibReadRaw(codectest::EncodeBytes(image, 4));
    ASSERT_EQ(rgb.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(rgb.rows[0][0], image.GetPixelColor(0, 19).rgbRed);
    EXPECT_EQ(rgb.rows[0][2], image.GetPixelColor(0, 19).rgbBlue);
}

TEST(PngEncode, TransparentColourAndIndex)
{
    CRaster image(4, 2, 24);
    // Pixel (1, 1) is the top row, so it appears in file row 0 at bytes 4 to 7.
    image.SetPixelColor(1, 1, CRaster::RGBQUAD{1, 2, 3, 0});
    image.SetTransIndex(0);
    image.SetTransColor(CRaster::RGBQUAD{1, 2, 3, 0});
    // The transparent colour forces RGBA output: matching pixels get alpha 0, all others 255.
    const Raw r = LibReadRaw(codectest::EncodeBytes(image, 4));
    ASSERT_EQ(r.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(r.rows[0][4 * 1 + 3], 0);
    EXPECT_EQ(r.rows[0][3], 255);
    EXPECT_FALSE(image.AlphaIsValid()); // the plane was made for the call only

    // Index 5 is transparent but the encoder writes it as entry 0 with a single tRNS value of 0.
    // Pixels that used 5 become 0, and the image's own transparent index changes to 0 as well.
    CRaster palette(4, 1, 8);
    palette.SetPixelIndex(2, 0, 5);
    palette.SetTransIndex(5);
    const Raw p = LibReadRaw(codectest::EncodeBytes(palette, 4));
    ASSERT_EQ(p.trans.size(), 1u);
    EXPECT_EQ(p.trans[0], 0);
    EXPECT_EQ(Packed(p.rows[0], 2, 8), 0u); // the transparent entry moved to 0
    EXPECT_EQ(palette.GetTransIndex(), 0);
}

TEST(PngEncode, FailedWritesAreReported)
{
    CRaster image;
    codectest::FillColour(image, 120, 80);
    // Running out of room right away, inside the header, or later all give the same message.
    for (int32_t limit : {0, 10, 200}) {
        codectest::FailingFile file(limit);
        EXPECT_FALSE(image.Encode(&file, 4));
        EXPECT_STREQ(image.GetLastError(), "Error saving PNG file");
    }
}

TEST(PngDispatch, DetectionFindsPng)
{
    CRaster image;
    // Format 0 asks for detection, and detection must then report PNG's type 4.
    ASSERT_TRUE(codectest::DecodeBytes(image, LibWrite({"", 8, PNG_COLOR_TYPE_RGB, false, {}}, 5, 3), 0));
    EXPECT_EQ(image.GetType(), 4u);
}

} // namespace

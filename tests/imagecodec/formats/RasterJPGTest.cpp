// The JPEG codec, checked against libjpeg-turbo used directly: files written
// by the library decoded by ours, files written by ours decoded by the
// library, options, resolution, and damaged or unwritable streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "imagecodec/formats/RasterJPG.h"
#include "tests/imagecodec/formats/CodecTestHelpers.h"

namespace {

using codectest::Bytes;

// One decoded or source picture as libjpeg handles it, with samples row-major and interleaved, so
// sample c of pixel (x, y) sits at (y * width + x) * components + c.
struct Plain {
    uint32_t width = 0, height = 0;
    int components = 0;
    std::vector<uint8_t> samples; // top row first, as libjpeg gives them
};

// Writes samples with libjpeg directly.
Bytes LibWrite(const Plain& p, J_COLOR_SPACE space, bool progressive, int density_unit = 1, int density = 72)
{
    // jpeg_std_error installs libjpeg's default error handler, which ends the process instead of
    // returning, so a bad stream here stops the whole test binary rather than failing one test.
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // jpeg_mem_dest allocates the output buffer and grows it as needed; the caller owns it and
    // frees it with std::free once it is copied.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = p.width;
    c.image_height = p.height;
    c.input_components = p.components;
    c.in_color_space = space;
    // jpeg_set_defaults picks tables and sampling from in_color_space, so that field must be set
    // first, and quality, progression and density must come after because the defaults overwrite
    // them.
    jpeg_set_defaults(&c);
    // The TRUE argument forces baseline, clamping quantisation entries to 8 bits.
    jpeg_set_quality(&c, 85, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    // Unit 0 gives an aspect ratio only, 1 gives dots per inch and 2 gives dots per centimetre.
    c.density_unit = static_cast<UINT8>(density_unit);
    c.X_density = c.Y_density = static_cast<UINT16>(density);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < p.height) {
        // Rows are consecutive in samples, so row n starts at n * width * components; for a
        // 67-wide RGB picture row 2 starts at 402. The const_cast only satisfies JSAMPROW's type,
        // since writing only reads the row.
        JSAMPROW row = const_cast<uint8_t*>(p.samples.data()) + size_t{c.next_scanline} * p.width * p.components;
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes file(out, out + size);
    std::free(out);
    return file;
}

// Decodes with libjpeg directly into the given colour space.
Plain LibRead(const Bytes& file, J_COLOR_SPACE out, unsigned scaleDenom = 1)
{
    // Uses the same default error handling as LibWrite, so damaged input must never reach this
    // helper.
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    // jpeg_read_header fills in defaults for output colour space and scale, so they can be
    // overridden only after it returns.
    jpeg_read_header(&d, TRUE);
    d.out_color_space = out;
    d.scale_num = 1;
    // Output size is the input size times 1/scaleDenom, rounded up; 67 x 45 becomes 34 x 23 at 1/2
    // and 9 x 6 at 1/8.
    d.scale_denom = scaleDenom;
    jpeg_start_decompress(&d);
    Plain p;
    p.width = d.output_width;
    p.height = d.output_height;
    p.components = d.output_components;
    // Sized only after jpeg_start_decompress, since output_width, output_height and
    // output_components are final only from then on.
    p.samples.resize(size_t{p.width} * p.height * p.components);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = p.samples.data() + size_t{d.output_scanline} * p.width * p.components;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return p;
}

// A picture with gradients that differ per component plus a 7 by 5 checkerboard adding 90, so
// edges and colour errors show up; for x=8, y=0, c=0 the sample is 8*3 + 0 + 90 = 114.
Plain Pattern(uint32_t w, uint32_t h, int components)
{
    Plain p{w, h, components, {}};
    p.samples.resize(size_t{w} * h * components);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c)
                p.samples[(size_t{y} * w + x) * components + c] =
                    static_cast<uint8_t>((x * (3 + c) + y * (5 - c) + ((x / 7 + y / 5) & 1) * 90) & 255);
    return p;
}

// The image's rows, top first, as libjpeg's sample rows (BGR -> RGB).
void ExpectSameAs(const CRaster& image, const Plain& p)
{
    // These ASSERTs return only from this helper, so the first mismatch ends the comparison while
    // the calling test goes on.
    ASSERT_EQ(image.GetWidth(), p.width);
    ASSERT_EQ(image.GetHeight(), p.height);
    for (uint32_t y = 0; y < p.height; ++y) {
        // CRaster rows are stored bottom first, so top row y of the reference is raster row height
        // - 1 - y.
        const uint8_t* row = image.GetBits(p.height - 1 - y);
        const uint8_t* ref = p.samples.data() + size_t{y} * p.width * p.components;
        for (uint32_t x = 0; x < p.width; ++x) {
            if (p.components == 1) {
                ASSERT_EQ(row[x], ref[x]) << x << "," << y;
            } else {
                // Colour rasters hold blue, green, red, while libjpeg's rows are red, green, blue,
                // so the first and third bytes are swapped.
                ASSERT_EQ(row[3 * x], ref[3 * x + 2]) << x << "," << y;
                ASSERT_EQ(row[3 * x + 1], ref[3 * x + 1]) << x << "," << y;
                ASSERT_EQ(row[3 * x + 2], ref[3 * x]) << x << "," << y;
            }
        }
    }
}

// scale is given to the codec under test; libDenom is the denominator the reference decode uses
// for the same output size.
struct DecodeCase {
    const char* name;
    int components;
    bool progressive;
    uint8_t scale;
    unsigned libDenom;
};

// Cases print as their names.
void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(JpegDecodeTest, MatchesLibjpegPixelForPixel)
{
    // The reference is libjpeg's own decode at the same scale, so the check is against the
    // library's output, not the lossy source pattern.
    const DecodeCase& c = GetParam();
    const Plain src = Pattern(67, 45, c.components);
    const Bytes file = LibWrite(src, c.components == 1 ? JCS_GRAYSCALE : JCS_RGB, c.progressive);
    const Plain ref = LibRead(file, c.components == 1 ? JCS_GRAYSCALE : JCS_RGB, c.libDenom);

    CRaster image;
    // Set before decoding, since the decode reads it.
    image.SetJpegScale(c.scale);
    ASSERT_TRUE(codectest::DecodeBytes(image, file, 3)) << image.GetLastError();
    EXPECT_EQ(image.GetType(), 3u);
    // Grey files decode to 8 bits per pixel and colour files to 24.
    EXPECT_EQ(image.GetBpp(), c.components == 1 ? 8u : 24u);
    if (c.components == 1) {
        EXPECT_TRUE(image.IsGrayScale());
    }
    ExpectSameAs(image, ref);
}

// A scale of 0 decodes at full size (libjpeg-turbo alone would double it).
INSTANTIATE_TEST_SUITE_P(Cases, JpegDecodeTest,
                         testing::Values(DecodeCase{"colour", 3, false, 1, 1}, DecodeCase{"grey", 1, false, 1, 1},
                                         DecodeCase{"progressive", 3, true, 1, 1},
                                         DecodeCase{"scaleHalf", 3, false, 2, 2},
                                         DecodeCase{"scaleEighth", 1, true, 8, 8},
                                         DecodeCase{"scaleZeroIsFull", 3, false, 0, 1}),
                         [](const auto& param) { return param.param.name; });

TEST(JpegDecode, CmykIsInkTimesBlackInReversedOrder)
{
    // Four components so the file is written as CMYK.
    const Plain src = Pattern(16, 8, 4);
    const Bytes file = LibWrite(src, JCS_CMYK, false);
    // Compared against libjpeg's CMYK decode rather than the source, because compression changes
    // the samples.
    const Plain ref = LibRead(file, JCS_CMYK);
    CRaster image;
    ASSERT_TRUE(codectest::DecodeBytes(image, file, 3)) << image.GetLastError();
    ASSERT_EQ(image.GetBpp(), 24u);
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            const uint8_t* p = ref.samples.data() + (size_t{y} * 16 + x) * 4;
            const uint8_t* d = image.GetBits(7 - y) + 3 * x;
            // Each channel is ink times black over 255, truncated, with the first output byte
            // taken from the third ink; with ink 200 and black 128 that is 25600 / 255 = 100.
            EXPECT_EQ(d[0], p[2] * p[3] / 255);
            EXPECT_EQ(d[1], p[1] * p[3] / 255);
            EXPECT_EQ(d[2], p[0] * p[3] / 255);
        }
    }
}

// Decoding options under test: a grey decode of a colour file, and a decode that quantises to a
// palette.
TEST(JpegDecode, OptionsGreyAndQuantise)
{
    const Bytes file = LibWrite(Pattern(40, 30, 3), JCS_RGB, false);
    CRaster grey;
    grey.SetCodecOption(CRasterJPG::kDecodeGrayScale, 3);
    ASSERT_TRUE(codectest::DecodeBytes(grey, file, 3));
    EXPECT_EQ(grey.GetBpp(), 8u);
    // The grey option must give exactly what libjpeg gives when asked for grayscale output.
    ExpectSameAs(grey, LibRead(file, JCS_GRAYSCALE));

    CRaster quantised;
    quantised.SetCodecOption(CRasterJPG::kDecodeQuantize, 3);
    // Together with kDecodeQuantize the test expects every index below 16, the same count asked of
    // libjpeg below.
    quantised.SetJpegQuality(16);
    ASSERT_TRUE(codectest::DecodeBytes(quantised, file, 3)) << quantised.GetLastError();
    EXPECT_EQ(quantised.GetBpp(), 8u);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            EXPECT_LT(quantised.GetPixelIndex(x, y), 16);

    // The colours libjpeg's quantiser used, as its own decode reports them,
    // are the image's important colours, and the palette's leading entries.
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    jpeg_read_header(&d, TRUE);
    // quantize_colors with 16 desired colours; libjpeg builds its colormap during
    // jpeg_start_decompress, indexed as colormap[channel][entry].
    d.quantize_colors = TRUE;
    d.desired_number_of_colors = 16;
    jpeg_start_decompress(&d);
    // The quantiser may use fewer than the 16 colours asked for, so the comparison runs only over
    // the entries actually used.
    const int used = d.actual_number_of_colors;
    ASSERT_GT(used, 1);
    ASSERT_LE(used, 16);
    EXPECT_EQ(quantised.GetClrImportant(), uint32_t(used));
    for (int i = 0; i < used; ++i) {
        const CRaster::RGBQUAD c = quantised.GetPaletteColor(uint8_t(i));
        EXPECT_EQ(c.rgbRed, d.colormap[0][i]);
        EXPECT_EQ(c.rgbGreen, d.colormap[1][i]);
        EXPECT_EQ(c.rgbBlue, d.colormap[2][i]);
    }
    // No scanlines were read, so the decode is aborted instead of finished before the object is
    // destroyed.
    jpeg_abort_decompress(&d);
    jpeg_destroy_decompress(&d);
    // Nearest-colour matching never lands on an entry the quantiser left
    // unused (those are black).
    EXPECT_LT(quantised.GetNearestIndex(CRaster::RGBQUAD{0, 0, 0, 0}), uint32_t(used));
}

TEST(JpegDecode, DimensionsOnlyWithEscapeMinusOne)
{
    const Bytes file = LibWrite(Pattern(33, 21, 3), JCS_RGB, false);
    CRaster image;
    // An escape of -1 makes the decode stop after the header: it still succeeds, but leaves an
    // invalid image whose size is known.
    image.SetEscape(-1);
    ASSERT_TRUE(codectest::DecodeBytes(image, file, 3));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetWidth(), 33u);
    EXPECT_EQ(image.GetHeight(), 21u);
}

TEST(JpegDecode, ResolutionFromDensity)
{
    // Unit 2 is per centimetre, so 28 becomes 71 (28 * 2.54 = 71.12, truncated); unit 0 passes its
    // density of 1 through, and unit 1 is already per inch.
    struct Case {
        int unit, density, dpi;
    } cases[] = {{2, 28, 71}, {0, 1, 1}, {1, 300, 300}};
    for (const Case& c : cases) {
        const Bytes file = LibWrite(Pattern(8, 8, 1), JCS_GRAYSCALE, false, c.unit, c.density);
        CRaster image;
        ASSERT_TRUE(codectest::DecodeBytes(image, file, 3));
        EXPECT_EQ(image.GetXDPI(), c.dpi) << c.unit;
        EXPECT_EQ(image.GetYDPI(), c.dpi) << c.unit;
    }
}

TEST(JpegDecode, TruncatedFileStillDecodesEmptyFails)
{
    const Bytes file = LibWrite(Pattern(64, 64, 3), JCS_RGB, false);
    // Cut to two thirds of its length, so the header is intact but scan data and the end marker
    // are missing; the decode still succeeds at full width.
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() * 2 / 3));
    CRaster image;
    EXPECT_TRUE(codectest::DecodeBytes(image, cut, 3));
    EXPECT_EQ(image.GetWidth(), 64u);

    CRasterJPG codec;
    // A zero-length stream over a null buffer, opened before use, must fail with a non-empty
    // message.
    CRasterMemFile empty(static_cast<const uint8_t*>(nullptr), 0);
    empty.Open();
    EXPECT_FALSE(codec.Decode(&empty));
    EXPECT_STRNE(codec.GetLastError(), "");
}

TEST(JpegDecode, DamagedFilesFailCleanly)
{
    const Bytes file = LibWrite(Pattern(48, 40, 3), JCS_RGB, true);
    // Either outcome is allowed per damaged variant, but a success must leave a valid image and a
    // failure must leave a message.
    for (const Bytes& bad : codectest::Damaged(file)) {
        CRaster image;
        if (codectest::DecodeBytes(image, bad, 3)) {
            EXPECT_TRUE(image.IsValid());
        } else {
            EXPECT_STRNE(image.GetLastError(), "");
        }
    }
}

// A progressive file whose last scan is written again until the file has
// `scans` scans in all; empty when the file has fewer to start with.
Bytes WithScans(const Bytes& file, int scans)
{
    // Each scan starts with the marker bytes 0xFF 0xDA; entropy data never holds that pair, since
    // a 0xFF there is always followed by 0x00.
    std::vector<size_t> starts;
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA)
            starts.push_back(i);
    const int have = static_cast<int>(starts.size());
    // No scan found or already more scans than asked gives an empty result, which the caller's
    // ASSERT catches.
    if (have == 0 || have > scans || file.size() < 2)
        return {};
    const size_t last = starts.back();
    // Assumes the file ends with the two-byte end-of-image marker, which is cut off and appended
    // again after the copies.
    const size_t end = file.size() - 2; // the end-of-image marker
    Bytes out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end));
    // Appends scans - have copies of the last scan, from its marker up to the end marker; a file
    // with 10 scans asked for 33 gets 23 copies.
    for (int i = have; i < scans; ++i)
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(last),
                   file.begin() + static_cast<std::ptrdiff_t>(end));
    out.insert(out.end(), file.end() - 2, file.end());
    return out;
}

// Every scan is a pass over the whole picture: a file that repeats a scan
// thousands of times costs work far beyond its size, so a decode takes at
// most 32 scans for each component and refuses the file past them.
TEST(JpegDecode, ScansBeyondTheBoundAreRefused)
{
    struct Case {
        int components;
        int scans;
        bool decodes;
    };
    // The bound is 32 scans per component: one component decodes at 32 and fails at 33, three
    // decode at 96 and fail at 97, and 2000 is far past it.
    const Case cases[] = {{1, 32, true}, {1, 33, false}, {3, 96, true}, {3, 97, false}, {3, 2000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.components << " components, " << c.scans << " scans");
        const Bytes file = WithScans(LibWrite(Pattern(24, 16, c.components), c.components == 1 ? JCS_GRAYSCALE : JCS_RGB,
                                              true),
                                     c.scans);
        // Guards against a start file that already had more scans than the case asks for.
        ASSERT_FALSE(file.empty());
        CRaster image;
        EXPECT_EQ(codectest::DecodeBytes(image, file, 3), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(image.GetWidth(), 24u);
            EXPECT_EQ(image.GetHeight(), 16u);
        } else {
            EXPECT_FALSE(image.IsValid());
            // The refusal must name the scans in its message, telling it apart from other decode
            // failures.
            EXPECT_NE(std::strstr(image.GetLastError(), "scans"), nullptr) << image.GetLastError();
        }
    }
}

struct JpegEncodeCase {
    const char* name;
    // Encoder flags given to SetCodecOption and mirrored onto libjpeg's settings in the test.
    uint32_t options;
    uint8_t quality;
    bool grey;
};

// Cases print as their names.
void PrintTo(const JpegEncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegEncodeTest : public testing::TestWithParam<JpegEncodeCase> {};

// Our file and the library's own from the same pixels and settings decode
// to the same samples.
TEST_P(JpegEncodeTest, SameSamplesAsLibjpegWithTheSameSettings)
{
    const JpegEncodeCase& c = GetParam();
    CRaster image;
    if (c.grey)
        codectest::FillGrey(image, 50, 37);
    else
        codectest::FillColour(image, 50, 37);
    image.SetJpegQuality(c.quality);
    image.SetCodecOption(c.options, 3);
    const Bytes ours = codectest::EncodeBytes(image, 3);
    ASSERT_FALSE(ours.empty()) << image.GetLastError();

    // Rebuilds the raster's pixels top row first and in red, green, blue order, so libjpeg
    // compresses the same picture the codec did.
    Plain src{50, 37, c.grey ? 1 : 3, {}};
    for (uint32_t y = 0; y < 37; ++y) {
        const uint8_t* row = image.GetBits(36 - y);
        for (uint32_t x = 0; x < 50; ++x) {
            if (c.grey) {
                src.samples.push_back(row[x]);
            } else {
                src.samples.push_back(row[3 * x + 2]);
                src.samples.push_back(row[3 * x + 1]);
                src.samples.push_back(row[3 * x]);
            }
        }
    }
    jpeg_compress_struct jc{};
    jpeg_error_mgr err{};
    jc.err = jpeg_std_error(&err);
    jpeg_create_compress(&jc);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jc, &out, &size);
    jc.image_width = 50;
    jc.image_height = 37;
    jc.input_components = src.components;
    jc.in_color_space = c.grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&jc);
    // jpeg_set_colorspace after the defaults turns colour input into a one-component grey file, as
    // the grey option should.
    if (c.options & CRasterJPG::kEncodeGrayScale)
        jpeg_set_colorspace(&jc, JCS_GRAYSCALE);
    if (c.options & CRasterJPG::kEncodeOptimize)
        jc.optimize_coding = TRUE;
    // Quality comes after the colour space change, so it scales the tables that change picks.
    jpeg_set_quality(&jc, c.quality, (c.options & CRasterJPG::kEncodeForceBaseline) ? TRUE : FALSE);
    if (c.options & CRasterJPG::kEncodeProgressive)
        jpeg_simple_progression(&jc);
    jpeg_start_compress(&jc, TRUE);
    while (jc.next_scanline < 37) {
        JSAMPROW row = src.samples.data() + size_t{jc.next_scanline} * 50 * src.components;
        jpeg_write_scanlines(&jc, &row, 1);
    }
    jpeg_finish_compress(&jc);
    jpeg_destroy_compress(&jc);
    const Bytes theirs(out, out + size);
    std::free(out);

    // Both files are decoded, not compared byte for byte, so header fields such as density do not
    // affect the result.
    const J_COLOR_SPACE space = (c.grey || (c.options & CRasterJPG::kEncodeGrayScale)) ? JCS_GRAYSCALE : JCS_RGB;
    const Plain a = LibRead(ours, space);
    const Plain b = LibRead(theirs, space);
    EXPECT_EQ(a.samples, b.samples);
}

// At quality 10 the table scale is 5000 / 10 = 500%, so an entry of 99 becomes 495; force-baseline
// clamps it to 255, which makes that case show whether the flag is honoured.
INSTANTIATE_TEST_SUITE_P(Cases, JpegEncodeTest,
                         testing::Values(JpegEncodeCase{"colour", 0, 90, false}, JpegEncodeCase{"grey", 0, 75, true},
                                         JpegEncodeCase{"progressive", CRasterJPG::kEncodeProgressive, 60, false},
                                         JpegEncodeCase{"optimised", CRasterJPG::kEncodeOptimize, 95, false},
                                         JpegEncodeCase{"greyOption", CRasterJPG::kEncodeGrayScale, 80, false},
                                         JpegEncodeCase{"baseline", CRasterJPG::kEncodeForceBaseline, 10, false}),
                         [](const auto& param) { return param.param.name; });

// Grey images of 1 and 4 bits are written one sample a pixel from their
// indices; their packed rows are never read past.
TEST(JpegEncode, LowDepthGreyImagesWriteTheirIndices)
{
    for (uint32_t bpp : {1u, 4u}) {
        CRaster image;
        // The fourth argument gives the depth, so 1- and 4-bit rows are packed several pixels to a
        // byte.
        codectest::FillGrey(image, 37, 9, bpp);
        image.SetJpegQuality(85);
        image.SetCodecOption(CRasterJPG::kEncodeForceBaseline, 3);
        const Bytes file = codectest::EncodeBytes(image, 3);
        ASSERT_FALSE(file.empty()) << image.GetLastError();
        Plain src{37, 9, 1, {}};
        for (uint32_t y = 0; y < 9; ++y)
            for (uint32_t x = 0; x < 37; ++x)
                src.samples.push_back(image.GetPixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(8 - y)));
        // Our file and a libjpeg file of the same indices must decode to equal samples.
        EXPECT_EQ(LibRead(file, JCS_GRAYSCALE).samples, LibRead(LibWrite(src, JCS_GRAYSCALE, false), JCS_GRAYSCALE).samples)
            << bpp;
    }
}

TEST(JpegEncode, RefusesColourPalettesAndReportsFailedWrites)
{
    // An 8-bit palette image with a red entry is not grey, so encoding must produce nothing and
    // give this exact message.
    CRaster palette(8, 8, 8);
    palette.SetPaletteColor(1, 255, 0, 0);
    EXPECT_TRUE(codectest::EncodeBytes(palette, 3).empty());
    EXPECT_STREQ(palette.GetLastError(), "JPEG can save only RGB or GreyScale images");

    CRaster image;
    codectest::FillColour(image, 200, 200);
    // Each limit makes the output fail at a different point in the write, and every failure must
    // return false with a message.
    for (int32_t limit : {0, 100, 5000}) {
        codectest::FailingFile file(limit);
        EXPECT_FALSE(image.Encode(&file, 3)) << limit;
        EXPECT_STRNE(image.GetLastError(), "");
    }
}

TEST(JpegEncode, ResolutionRoundTrips)
{
    CRaster image;
    codectest::FillColour(image, 16, 16);
    // Different horizontal and vertical values, so a swap of the two would show.
    image.SetXDPI(300);
    image.SetYDPI(150);
    CRaster back;
    ASSERT_TRUE(codectest::DecodeBytes(back, codectest::EncodeBytes(image, 3), 3));
    EXPECT_EQ(back.GetXDPI(), 300);
    EXPECT_EQ(back.GetYDPI(), 150);
}

TEST(JpegDispatch, DetectionFindsJpeg)
{
    const Bytes file = LibWrite(Pattern(12, 10, 3), JCS_RGB, false);
    CRaster image;
    // Type 0 leaves the format to detection, which must pick the JPEG codec and report type 3.
    ASSERT_TRUE(codectest::DecodeBytes(image, file, 0));
    EXPECT_EQ(image.GetType(), 3u);
    EXPECT_EQ(image.GetWidth(), 12u);
}

} // namespace

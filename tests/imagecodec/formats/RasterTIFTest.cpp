// The TIFF codec, checked against libtiff used directly: pages of every
// depth, photometric, strip and tile layout written by libtiff and decoded by
// ours; files written by ours read back by libtiff; pages, orientation,
// resolution; damaged and unwritable streams.
#include <gtest/gtest.h>

#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <cstdlib>
#include <string>
#include <vector>

#include "imagecodec/formats/RasterTIF.h"
#include "tests/imagecodec/formats/CodecTestHelpers.h"
#include "tests/imagecodec/formats/PeakMemory.h"

namespace {

using codectest::Bytes;

// One page for libtiff to write. Cases build it positionally, so the order of the defaulted fields
// matters: compression, tiled, orientation, extra, planar, rowsPerStrip. Left as they are, these
// give LZW, strips of 5 rows, orientation 1, no extra sample and interleaved samples.
struct Page {
    const char* name;
    uint32_t width, height;
    uint16_t samples, bits, photometric;
    uint16_t compression = COMPRESSION_LZW;
    bool tiled = false;
    uint16_t orientation = 1;
    uint16_t extra = 0; // extra-sample kind of the last sample, when there is one
    bool planar = false;        // one plane a sample (strips only)
    uint32_t rowsPerStrip = 5;  // 0: the whole picture in one strip
};

// Cases print as their names.
void PrintTo(const Page& c, std::ostream* os)
{
    *os << c.name;
}

// Bytes of one stored row.
size_t RowBytes(const Page& p)
{
    // Bits are rounded up to whole bytes, with no padding between pixels. For example, grey2 at 37
    // wide takes (74 + 7) / 8 = 10 bytes, grey4 takes 19, and bilevel takes 5.
    return (size_t{p.samples} * p.bits * p.width + 7) / 8;
}

// The sample bytes of a page, top row first. With associated alpha the
// colours are stored multiplied by it, as such files hold them.
Bytes PageData(const Page& p)
{
    // The pattern changes along a row and from row to row, so a swapped row or column shows up as
    // a mismatch. Rows follow each other with no gap, and the tile and plane writers index them by
    // RowBytes.
    Bytes data(RowBytes(p) * p.height);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>((i * 29 + i / RowBytes(p) * 7) & 255);
    // Only the colour samples (every one but the last) are multiplied, truncating. For example,
    // colour 200 with alpha 128 is stored as 25600 / 255 = 100. 16-bit pages are left as raw
    // bytes.
    if (p.extra == EXTRASAMPLE_ASSOCALPHA && p.bits == 8) {
        // The step is one pixel, and the bound keeps a pixel from being read past the end of the
        // data.
        for (size_t i = 0; i + p.samples <= data.size(); i += p.samples)
            for (size_t c = 0; c + 1 < p.samples; ++c)
                data[i + c] = static_cast<uint8_t>(data[i + c] * data[i + p.samples - 1] / 255);
    }
    return data;
}

// A unique temporary file name that lives for the object's lifetime. The descriptor from mkstemp
// is closed at once because libtiff and stdio reopen the file by name, and the destructor deletes
// it.
class TempPath {
public:
    TempPath()
    {
        // This must be a writable array, because mkstemp rewrites the XXXXXX in place.
        char name[] = "/tmp/ppp_tiff_XXXXXX";
        const int fd = mkstemp(name);
        close(fd);
        m_path = name;
    }
    ~TempPath() { std::remove(m_path.c_str()); }
    const char* c_str() const { return m_path.c_str(); }

private:
    std::string m_path;
};

Bytes ReadFile(const char* path)
{
    Bytes out;
    FILE* f = std::fopen(path, "rb");
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
}

void WriteFile(const char* path, const Bytes& bytes)
{
    FILE* f = std::fopen(path, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Tags are set before any sample is written, because libtiff works out the tile and scanline sizes
// from them. The pixels then go out in one of three layouts: tiles, separate planes or interleaved
// strips.
void WritePage(TIFF* tif, const Page& p, const Bytes& data)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, p.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, p.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, p.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, p.compression);
    // This is libtiff's pseudo-tag that lets the writer hand over RGB rows and have libtiff
    // convert them to YCbCr for the JPEG codec.
    if (p.compression == COMPRESSION_JPEG && p.photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, p.orientation);
    // 100 pixels a centimetre is 254 dots an inch, which is the value the decode tests expect from
    // GetXDPI.
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 100.0);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 100.0);
    // The tag takes a count and an array, and here its single entry describes the last sample.
    if (p.extra) {
        const uint16_t kind = p.extra;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    // The colour map is three tables of 2^bits 16-bit values, red then green then blue. For 2 bits
    // that makes 12 values, 4 per table. The casts let large indices wrap, and the three tables
    // still differ at every index.
    if (p.photometric == PHOTOMETRIC_PALETTE) {
        std::vector<uint16_t> map(3u << p.bits);
        for (size_t i = 0; i < map.size() / 3; ++i) {
            map[i] = static_cast<uint16_t>(i * 997);
            map[map.size() / 3 + i] = static_cast<uint16_t>(65535 - i * 255);
            map[2 * map.size() / 3 + i] = static_cast<uint16_t>(i * 4099);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + map.size() / 3, map.data() + 2 * map.size() / 3);
    }
    const size_t rowBytes = RowBytes(p);
    // Tiles are 16 by 16. Each tile is zeroed first, so its part past the right or bottom edge
    // holds zeros. The byte offset tx * samples * bits / 8 is exact only for 8- and 16-bit
    // samples, which are what the tiled cases use.
    if (p.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
        const size_t tileRow = static_cast<size_t>(TIFFTileRowSize(tif));
        Bytes tile(static_cast<size_t>(TIFFTileSize(tif)));
        for (uint32_t ty = 0; ty < p.height; ty += 16) {
            for (uint32_t tx = 0; tx < p.width; tx += 16) {
                std::fill(tile.begin(), tile.end(), 0);
                for (uint32_t r = 0; r < 16 && ty + r < p.height; ++r) {
                    const size_t from = (ty + r) * rowBytes + tx * size_t{p.samples} * p.bits / 8;
                    // At the right edge a tile row is cut to what is left of the source row. For
                    // tiledGrey16 at 21 wide, rowBytes is 42, and at tx = 16 it copies 42 - 32 =
                    // 10 of the tile's 32 bytes.
                    const size_t n = std::min(tileRow, rowBytes - tx * size_t{p.samples} * p.bits / 8);
                    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(from), n, tile.begin() + static_cast<std::ptrdiff_t>(r * tileRow));
                }
                // The coordinates name any pixel inside the tile; depth 0 and sample 0 fit an
                // interleaved page.
                TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0);
            }
        }
    } else if (p.planar) {
        // Plane by plane, each sample of every row in turn (8 or 16 bits).
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, p.rowsPerStrip ? p.rowsPerStrip : p.height);
        const size_t bytes = p.bits / 8;
        Bytes row(size_t{p.width} * bytes);
        // All rows of sample 0 come first, then all rows of sample 1, and so on. This way the
        // strips are written in their file order, one plane after another.
        for (uint16_t s = 0; s < p.samples; ++s) {
            for (uint32_t y = 0; y < p.height; ++y) {
                // Sample s of pixel x starts at byte (x * samples + s) * bytes of the row. For 4
                // samples of 1 byte, pixel 2's alpha is byte 11.
                for (uint32_t x = 0; x < p.width; ++x)
                    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(y * rowBytes + (size_t{x} * p.samples + s) * bytes),
                                bytes, row.begin() + static_cast<std::ptrdiff_t>(x * bytes));
                TIFFWriteScanline(tif, row.data(), y, s);
            }
        }
    } else {
        // A rowsPerStrip of 0 puts the whole picture in one strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, p.rowsPerStrip ? p.rowsPerStrip : p.height);
        Bytes row(rowBytes);
        for (uint32_t y = 0; y < p.height; ++y) {
            // libtiff takes a writable buffer, so each row goes through this copy rather than
            // pointing into the const data.
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(y * rowBytes), rowBytes, row.begin());
            TIFFWriteScanline(tif, row.data(), y, 0);
        }
    }
}

// Each page becomes one directory in a temporary file. TIFFWriteDirectory ends a page before the
// next begins, and TIFFClose flushes the last one, so the bytes are read only after it.
Bytes LibWrite(const std::vector<Page>& pages)
{
    TempPath path;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    for (const Page& p : pages) {
        WritePage(tif, p, PageData(p));
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
    return ReadFile(path.c_str());
}

// This returns sample i of stored row y. 16-bit samples are read low byte first. Narrower samples
// are packed from the high bit down: for 2 bits and i = 5, the sample is bit 10, which is byte 1
// shifted right by 4 and masked with 3.
uint32_t SampleAt(const Bytes& data, size_t rowBytes, uint32_t y, uint64_t i, uint16_t bits)
{
    const uint8_t* row = data.data() + y * rowBytes;
    if (bits == 8)
        return row[i];
    if (bits == 16)
        return static_cast<uint32_t>(row[2 * i] | row[2 * i + 1] << 8);
    const uint64_t bit = i * bits;
    return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

class TiffDecodeTest : public testing::TestWithParam<Page> {};

// The picture's rows are bottom-up while the file's are top-first, so file row y is image row
// height - 1 - y. DPI and the reported compression option are checked as well as every sample.
TEST_P(TiffDecodeTest, MatchesTheStoredSamples)
{
    const Page& p = GetParam();
    const Bytes file = LibWrite({p});
    const Bytes data = PageData(p);
    const size_t rowBytes = RowBytes(p);
    CRaster image;
    ASSERT_TRUE(codectest::DecodeBytes(image, file, 6)) << image.GetLastError();
    ASSERT_EQ(image.GetWidth(), p.width);
    ASSERT_EQ(image.GetHeight(), p.height);
    EXPECT_EQ(image.GetXDPI(), 254);
    EXPECT_EQ(image.GetCodecOption(6), p.compression);
    for (uint32_t y = 0; y < p.height; ++y) {
        const auto iy = static_cast<int32_t>(p.height - 1 - y);
        for (uint32_t x = 0; x < p.width; ++x) {
            const auto ix = static_cast<int32_t>(x);
            const uint64_t s = uint64_t{x} * p.samples;
            // Pictures with three or more samples compare as RGB. Alpha is checked only with
            // exactly 4 samples, so the fourth and fifth samples of planarRgbTwoExtras are
            // ignored.
            if (p.samples >= 3) {
                const CRaster::RGBQUAD c = image.GetPixelColor(ix, iy);
                ASSERT_EQ(c.rgbRed, SampleAt(data, rowBytes, y, s, p.bits)) << x << "," << y;
                ASSERT_EQ(c.rgbGreen, SampleAt(data, rowBytes, y, s + 1, p.bits));
                ASSERT_EQ(c.rgbBlue, SampleAt(data, rowBytes, y, s + 2, p.bits));
                if (p.samples == 4) {
                    ASSERT_EQ(image.AlphaGet(ix, iy), SampleAt(data, rowBytes, y, s + 3, p.bits));
                }
                continue;
            }
            // One-sample pictures compare the palette index. 16-bit grey keeps its high byte, and
            // 2-bit grey is stretched to 0..255: 1 becomes 85, 2 becomes 170, 3 becomes 255. 4-bit
            // grey, 1-bit and palette values are compared as stored.
            uint32_t v = SampleAt(data, rowBytes, y, s, p.bits);
            if (p.bits == 16) {
                v >>= 8; // scaled to 8 bits by the high byte
            } else if (p.bits == 2 && p.photometric != PHOTOMETRIC_PALETTE) {
                v = v * 255 / 3;
            }
            ASSERT_EQ(image.GetPixelIndex(ix, iy), v) << x << "," << y;
            // For grey with alpha, the second sample is the alpha.
            if (p.samples == 2 && p.bits == 8) {
                ASSERT_EQ(image.AlphaGet(ix, iy), SampleAt(data, rowBytes, y, s + 1, p.bits));
            }
        }
    }
}

// 37 by 23 fills neither whole bytes at low depths nor whole strips: 23 rows in strips of 5 leave
// a last strip of 3. The single-strip cases put up to 1100 * 1000 * 4 = 4.4 MB in one strip.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiffDecodeTest,
    testing::Values(Page{"grey8", 37, 23, 1, 8, PHOTOMETRIC_MINISBLACK},
                    Page{"grey16", 37, 23, 1, 16, PHOTOMETRIC_MINISBLACK},
                    Page{"grey4", 37, 23, 1, 4, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE},
                    Page{"grey2", 37, 23, 1, 2, PHOTOMETRIC_MINISBLACK},
                    Page{"bilevel", 37, 23, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4},
                    Page{"palette8", 37, 23, 1, 8, PHOTOMETRIC_PALETTE},
                    Page{"palette2", 37, 23, 1, 2, PHOTOMETRIC_PALETTE},
                    Page{"greyAlpha", 37, 23, 2, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, false, 1, EXTRASAMPLE_UNASSALPHA},
                    Page{"rgb", 37, 23, 3, 8, PHOTOMETRIC_RGB},
                    Page{"rgbaStraight", 37, 23, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_DEFLATE, false, 1, EXTRASAMPLE_UNASSALPHA},
                    Page{"tiledGrey", 40, 30, 1, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, true},
                    Page{"tiledGrey16", 21, 35, 1, 16, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, true},
                    Page{"tiledRgb", 40, 30, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_NONE, true},
                    Page{"planarGrey", 37, 23, 1, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, false, 1, 0, true},
                    Page{"planarPalette", 37, 23, 1, 8, PHOTOMETRIC_PALETTE, COMPRESSION_LZW, false, 1, 0, true},
                    Page{"planarGreyAlpha", 37, 23, 2, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, false, 1,
                         EXTRASAMPLE_UNASSALPHA, true},
                    Page{"planarRgbaStraight", 37, 23, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_DEFLATE, false, 1,
                         EXTRASAMPLE_UNASSALPHA, true},
                    Page{"planarRgbTwoExtras", 37, 23, 5, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 1, 0, true},
                    Page{"singleStripRgba", 600, 500, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_DEFLATE, false, 1,
                         EXTRASAMPLE_UNASSALPHA, false, 0},
                    Page{"singleStripPlanarRgba", 1100, 1000, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 1,
                         EXTRASAMPLE_UNASSALPHA, true, 0}),
    [](const auto& param) { return param.param.name; });

// Other colour layouts give the colours of libtiff's RGBA reader.
TEST(TiffDecode, OtherColourLayoutsMatchLibtiffsRgbaReader)
{
    // These four layouts are not checked against the stored samples. They are compared with
    // libtiff's own RGBA conversion of the same file.
    for (const Page& p : {Page{"rgb16", 19, 11, 3, 16, PHOTOMETRIC_RGB}, Page{"cmyk", 19, 11, 4, 8, PHOTOMETRIC_SEPARATED},
                          Page{"planarRgb16", 19, 11, 3, 16, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 1, 0, true},
                          Page{"jpegYCbCr", 40, 32, 3, 8, PHOTOMETRIC_YCBCR, COMPRESSION_JPEG, false, 1, 0, false, 16}}) {
        const Bytes file = LibWrite({p});
        TempPath path;
        WriteFile(path.c_str(), file);
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        const auto w = static_cast<int32_t>(p.width), h = static_cast<int32_t>(p.height);
        std::vector<uint32_t> raster(p.width * p.height);
        // TIFFReadRGBAImage fills its raster from the bottom row up, the same row order
        // GetPixelColor uses, so y is not flipped below. The last argument stops it at the first
        // error.
        ASSERT_TRUE(TIFFReadRGBAImage(tif, p.width, p.height, raster.data(), 1));
        TIFFClose(tif);
        CRaster image;
        ASSERT_TRUE(codectest::DecodeBytes(image, file, 6)) << p.name << image.GetLastError();
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t v = raster[static_cast<size_t>(y * w + x)];
                const CRaster::RGBQUAD c = image.GetPixelColor(x, y);
                ASSERT_EQ(c.rgbRed, TIFFGetR(v)) << p.name;
                ASSERT_EQ(c.rgbGreen, TIFFGetG(v));
                ASSERT_EQ(c.rgbBlue, TIFFGetB(v));
            }
        }
    }
}

// Colours with alpha come back straight, whatever the file stores: libtiff's
// RGBA reader gives them multiplied by the alpha, and ours multiplied by the
// same alpha must match it.
TEST(TiffDecode, AlphaComesBackWithStraightColours)
{
    // These cover straight and associated alpha, 8 and 16 bits, and interleaved and separate
    // planes.
    const Page pages[] = {
        {"rgba8Straight", 19, 11, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 1, EXTRASAMPLE_UNASSALPHA},
        {"rgba8Associated", 19, 11, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 1, EXTRASAMPLE_ASSOCALPHA},
        {"rgba16Straight", 19, 11, 4, 16, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 1, EXTRASAMPLE_UNASSALPHA},
        {"planarRgba8Straight", 19, 11, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 1, EXTRASAMPLE_UNASSALPHA, true},
        {"planarRgba8Associated", 19, 11, 4, 8, PHOTOMETRIC_RGB, COMPRESSION_NONE, false, 1, EXTRASAMPLE_ASSOCALPHA,
         true},
        {"planarRgba16Straight", 19, 11, 4, 16, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 1, EXTRASAMPLE_UNASSALPHA,
         true},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        const Bytes file = LibWrite({p});
        TempPath path;
        WriteFile(path.c_str(), file);
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        std::vector<uint32_t> raster(p.width * p.height);
        ASSERT_TRUE(TIFFReadRGBAImage(tif, p.width, p.height, raster.data(), 1));
        TIFFClose(tif);
        CRaster image;
        ASSERT_TRUE(codectest::DecodeBytes(image, file, 6)) << image.GetLastError();
        ASSERT_TRUE(image.AlphaIsValid());
        // This counts pixels whose alpha is far from both 0 and 255, where premultiplying changes
        // the colour most. More than 50 of the 209 pixels have to be such pixels for the check to
        // mean anything.
        int partial = 0;
        for (int32_t y = 0; y < int32_t(p.height); ++y) {
            for (int32_t x = 0; x < int32_t(p.width); ++x) {
                const uint32_t v = raster[static_cast<size_t>(y * int32_t(p.width) + x)];
                const CRaster::RGBQUAD c = image.GetPixelColor(x, y, false);
                const uint32_t a = image.AlphaGet(x, y);
                ASSERT_EQ(a, TIFFGetA(v)) << x << "," << y;
                partial += a > 16 && a < 240;
                // The colour that was read is multiplied by alpha with rounding. For example, 200
                // at alpha 128 gives (25600 + 127) / 255 = 100.
                const auto premultiplied = [&](uint8_t straight) { return int((straight * a + 127) / 255); };
                // Rounding both ways: the straight value is within one step
                // of 255 / alpha.
                const int slack = a == 0 ? 255 : 1 + int(255 / std::max<uint32_t>(a, 1) / 2);
                // The allowed difference works out to 1 when alpha is 128 or more and 2 below
                // that. For alpha 127: 255 / 127 = 2, halved is 1, plus 1 is 2. For alpha 0 the
                // cap also gives 2.
                ASSERT_NEAR(premultiplied(c.rgbRed), int(TIFFGetR(v)), std::min(slack, 2)) << x << "," << y;
                ASSERT_NEAR(premultiplied(c.rgbGreen), int(TIFFGetG(v)), std::min(slack, 2));
                ASSERT_NEAR(premultiplied(c.rgbBlue), int(TIFFGetB(v)), std::min(slack, 2));
            }
        }
        EXPECT_GT(partial, 50);
        // Pixel 3 of the first stored row is image row height - 1. With 4 samples a pixel, its
        // colour sits at bytes 12 to 14 of the data.
        if (p.extra == EXTRASAMPLE_UNASSALPHA && p.bits == 8) {
            // Straight alpha files keep their colours exactly.
            const Bytes data = PageData(p);
            const CRaster::RGBQUAD c = image.GetPixelColor(3, int32_t(p.height) - 1, false);
            EXPECT_EQ(c.rgbRed, data[3 * 4]);
            EXPECT_EQ(c.rgbGreen, data[3 * 4 + 1]);
            EXPECT_EQ(c.rgbBlue, data[3 * 4 + 2]);
        }
    }
}

// A picture stored as one large strip is read in bands of bounded height:
// the decode holds little beyond the image itself, even where the image
// library's cap would let a strip of the whole picture be allocated.
TEST(TiffDecode, SingleStripIsReadInBoundedBands)
{
    // A 2400 by 1600 grey page of 3,840,000 bytes, stored as one deflated strip.
    const Page p{"", 2400, 1600, 1, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_DEFLATE, false, 1, 0, false, 0};
    const Bytes file = LibWrite({p});
    const uint64_t imageBytes = uint64_t{p.width} * p.height;
    const uint64_t peak = codectest::PeakHeapDuring([&] {
        CRaster image;
        codectest::DecodeBytes(image, file, 6);
    });
    // The budget is the image plus 3 MiB, 6,985,728 bytes in all. Holding the whole decoded strip
    // next to the image would need 7,680,000.
    EXPECT_LT(peak, imageBytes + (3u << 20));

    CRaster image;
    ASSERT_TRUE(codectest::DecodeBytes(image, file, 6)) << image.GetLastError();
    const Bytes data = PageData(p);
    // Every 97th row and 13th column is spot-checked; with one byte a pixel, data is indexed y *
    // width + x.
    for (uint32_t y = 0; y < p.height; y += 97) {
        for (uint32_t x = 0; x < p.width; x += 13) {
            ASSERT_EQ(image.GetPixelIndex(int32_t(x), int32_t(p.height - 1 - y)), data[size_t{y} * p.width + x])
                << x << "," << y;
        }
    }
}

// Layouts the codec does not read say so.
TEST(TiffDecode, UnsupportedPlanarLayoutsSaySo)
{
    // CIELAB samples in separate planes must be refused with this text.
    const Page lab{"", 9, 4, 3, 8, PHOTOMETRIC_CIELAB, COMPRESSION_NONE, false, 1, 0, true};
    CRaster image;
    EXPECT_FALSE(codectest::DecodeBytes(image, LibWrite({lab}), 6));
    EXPECT_STREQ(image.GetLastError(), "TIFF with separate planes is supported for RGB, grey and palette pictures only");
}

// In a WhiteIsZero file, bit 0 is white, so palette entry 0 comes back white and entry 1 black.
TEST(TiffDecode, BilevelWhiteIsZeroHasWhiteEntryZero)
{
    CRaster image;
    ASSERT_TRUE(codectest::DecodeBytes(image, LibWrite({Page{"", 9, 4, 1, 1, PHOTOMETRIC_MINISWHITE}}), 6));
    EXPECT_EQ(image.GetBpp(), 1u);
    EXPECT_EQ(image.GetPaletteColor(0).rgbRed, 255);
    EXPECT_EQ(image.GetPaletteColor(1).rgbRed, 0);
}

// Frames count from 0, so frame 2 is the third page, 7 wide. GetNumFrames gives 3 even when the
// requested page is missing. With escape -1 the decode succeeds with dimensions only, and the
// image is not valid.
TEST(TiffDecode, PagesAndDimensionsOnly)
{
    const Bytes file = LibWrite({Page{"", 5, 4, 1, 8, PHOTOMETRIC_MINISBLACK}, Page{"", 6, 4, 1, 8, PHOTOMETRIC_MINISBLACK},
                                 Page{"", 7, 3, 3, 8, PHOTOMETRIC_RGB}});
    CRaster third;
    third.SetFrame(2);
    ASSERT_TRUE(codectest::DecodeBytes(third, file, 6)) << third.GetLastError();
    EXPECT_EQ(third.GetWidth(), 7u);
    EXPECT_EQ(third.GetNumFrames(), 3);

    CRaster missing;
    missing.SetFrame(3);
    EXPECT_FALSE(codectest::DecodeBytes(missing, file, 6));
    EXPECT_STREQ(missing.GetLastError(), "Error: page not present in TIFF file");
    EXPECT_EQ(missing.GetNumFrames(), 3);

    CRaster dims;
    dims.SetFrame(1);
    dims.SetEscape(-1);
    ASSERT_TRUE(codectest::DecodeBytes(dims, file, 6));
    EXPECT_FALSE(dims.IsValid());
    EXPECT_EQ(dims.GetWidth(), 6u);
}

// Every orientation comes out upright. The stored rows are a b c / d e f;
// each case gives the displayed picture's rows, top first.
TEST(TiffDecode, OrientationTurnsThePictureUpright)
{
    // The stored page is 3 by 2, one byte a pixel, so digits 0 to 5 index the data row-major.
    // Orientations 5 to 8 swap the axes, giving a picture 2 wide and 3 tall.
    struct Case {
        uint16_t orientation;
        const char* rows; // indices into the stored samples, rows split by '/'
    } cases[] = {{1, "012/345"}, {2, "210/543"}, {3, "543/210"}, {4, "345/012"},
                 {5, "03/14/25"}, {6, "30/41/52"}, {7, "52/41/30"}, {8, "25/14/03"}};
    for (const Case& c : cases) {
        Page p{"", 3, 2, 1, 8, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, false, c.orientation};
        const Bytes data = PageData(p);
        CRaster image;
        ASSERT_TRUE(codectest::DecodeBytes(image, LibWrite({p}), 6)) << c.orientation;
        std::vector<std::string> rows;
        std::string text = c.rows;
        // After the last piece, at becomes npos, which ends the loop.
        for (size_t at = 0; at != std::string::npos;) {
            const size_t slash = text.find('/', at);
            rows.push_back(text.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
            at = slash == std::string::npos ? slash : slash + 1;
        }
        ASSERT_EQ(image.GetHeight(), rows.size()) << c.orientation;
        ASSERT_EQ(image.GetWidth(), rows[0].size()) << c.orientation;
        // Row r counted from the top is image row rows.size() - 1 - r.
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t x = 0; x < rows[r].size(); ++x)
                EXPECT_EQ(image.GetPixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(rows.size() - 1 - r)),
                          data[static_cast<size_t>(rows[r][x] - '0')])
                    << c.orientation << " row " << r << " col " << x;
        EXPECT_EQ(image.GetXDPI(), 254) << c.orientation;
    }
}

// A damaged file may still decode, but when it fails, the error text must not be empty.
TEST(TiffDecode, DamagedFilesFailCleanly)
{
    for (const Page& p : {Page{"", 40, 30, 3, 8, PHOTOMETRIC_RGB}, Page{"", 40, 30, 1, 16, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, true}}) {
        for (const Bytes& bad : codectest::Damaged(LibWrite({p}))) {
            CRaster image;
            if (!codectest::DecodeBytes(image, bad, 6)) {
                EXPECT_STRNE(image.GetLastError(), "");
            }
        }
    }
    // Samples wider than 16 bits are refused.
    const Page wide{"", 9, 4, 1, 32, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE};
    CRaster image;
    EXPECT_FALSE(codectest::DecodeBytes(image, LibWrite({wide}), 6));
    EXPECT_STREQ(image.GetLastError(), "Corrupted TIFF file!");
}

// libtiff's own reading of a file the codec wrote.
struct Opened {
    // The destructor body closes the handle before this member deletes the file.
    TempPath path;
    TIFF* tif = nullptr;
    explicit Opened(const Bytes& bytes)
    {
        WriteFile(path.c_str(), bytes);
        tif = TIFFOpen(path.c_str(), "r");
    }
    ~Opened()
    {
        if (tif)
            TIFFClose(tif);
    }
    // A tag missing from the file gives libtiff's default, and v stays 0 when there is neither.
    uint16_t Get16(uint32_t tag)
    {
        uint16_t v = 0;
        TIFFGetFieldDefaulted(tif, tag, &v);
        return v;
    }
    Bytes Row(uint32_t y)
    {
        Bytes row(static_cast<size_t>(TIFFScanlineSize(tif)));
        TIFFReadScanline(tif, row.data(), y, 0);
        return row;
    }
};

// Two palettes, white at 0 or at 1. Pixel (2, 2) is set to index 1. After encoding, the image's
// entry 0 has to be white in both cases.
TEST(TiffEncode, BilevelWhiteBecomesIndexZero)
{
    for (bool blackFirst : {false, true}) {
        CRaster image(12, 3, 1);
        image.SetPaletteColor(blackFirst ? 0 : 1, 0, 0, 0);
        image.SetPaletteColor(blackFirst ? 1 : 0, 255, 255, 255);
        image.SetPixelIndex(2, 2, 1);
        const uint8_t inkIndex = 1;
        const CRaster::RGBQUAD ink = image.GetPaletteColor(inkIndex);
        Opened o(codectest::EncodeBytes(image, 6));
        ASSERT_NE(o.tif, nullptr);
        EXPECT_EQ(o.Get16(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_MINISWHITE);
        EXPECT_EQ(o.Get16(TIFFTAG_COMPRESSION), COMPRESSION_CCITTFAX4);
        // The pixel keeps its colour; with white at 0 it reads 1 when black.
        const uint8_t bit = (o.Row(0)[0] >> 5) & 1;
        // Black ink is bit 1 and white ink is bit 0.
        EXPECT_EQ(bit, ink.rgbRed == 0 ? 1 : 0);
        EXPECT_EQ(image.GetPaletteColor(0).rgbRed, 255);
    }
}

// Rows are compared as file row y against image row 19 - y, and the writer has to choose
// horizontal differencing (predictor 2).
TEST(TiffEncode, GreyPaletteAndTrueColourReadBackByLibtiff)
{
    CRaster grey;
    codectest::FillGrey(grey, 30, 20);
    Opened g(codectest::EncodeBytes(grey, 6));
    ASSERT_NE(g.tif, nullptr);
    EXPECT_EQ(g.Get16(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(g.Get16(TIFFTAG_PREDICTOR), 2);
    for (uint32_t y = 0; y < 20; ++y) {
        const Bytes row = g.Row(y);
        for (uint32_t x = 0; x < 30; ++x)
            ASSERT_EQ(row[x], grey.GetPixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(19 - y)));
    }
    // The image handed to the encoder is not changed by libtiff's predictor.
    EXPECT_EQ(grey.GetPixelIndex(5, 5), (5 * 7 + 5 * 3) % 256);

    // One red entry makes the palette non-grey, so the file uses a colour map. The map's 8-bit 255
    // reads back as 65535 and 0 as 0.
    CRaster colourPalette;
    codectest::FillGrey(colourPalette, 10, 4, 4);
    colourPalette.SetPaletteColor(3, 255, 0, 0);
    Opened p(codectest::EncodeBytes(colourPalette, 6));
    EXPECT_EQ(p.Get16(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_PALETTE);
    uint16_t *r = nullptr, *gr = nullptr, *b = nullptr;
    ASSERT_TRUE(TIFFGetField(p.tif, TIFFTAG_COLORMAP, &r, &gr, &b));
    EXPECT_EQ(r[3], 65535);
    EXPECT_EQ(gr[3], 0);

    CRaster colour;
    codectest::FillColour(colour, 25, 18);
    // Codec option 6 picks the compression. The LZW rows hold red, green and blue interleaved,
    // with red at byte 3x and blue at 3x + 2.
    colour.SetCodecOption(COMPRESSION_LZW, 6);
    Opened c(codectest::EncodeBytes(colour, 6));
    EXPECT_EQ(c.Get16(TIFFTAG_SAMPLESPERPIXEL), 3);
    for (uint32_t y = 0; y < 18; ++y) {
        const Bytes row = c.Row(y);
        for (uint32_t x = 0; x < 25; ++x) {
            const CRaster::RGBQUAD q = colour.GetPixelColor(static_cast<int32_t>(x), static_cast<int32_t>(17 - y));
            ASSERT_EQ(row[3 * x], q.rgbRed);
            ASSERT_EQ(row[3 * x + 2], q.rgbBlue);
        }
    }
}

// Alpha goes out as a fourth 8-bit sample. With no compression option set, this colour image is
// written as JPEG.
TEST(TiffEncode, AlphaAsExtraSampleAndJpegByDefault)
{
    CRaster image;
    codectest::FillColour(image, 24, 16);
    image.AlphaCreate();
    image.AlphaSet(3, 3, 77);
    Opened o(codectest::EncodeBytes(image, 6));
    ASSERT_NE(o.tif, nullptr);
    EXPECT_EQ(o.Get16(TIFFTAG_SAMPLESPERPIXEL), 4);
    EXPECT_EQ(o.Get16(TIFFTAG_BITSPERSAMPLE), 8);
    EXPECT_EQ(o.Get16(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_RGB);
    EXPECT_EQ(o.Get16(TIFFTAG_COMPRESSION), COMPRESSION_JPEG);

    // Deflate is chosen so the round trip is exact for alpha and colour.
    image.SetCodecOption(COMPRESSION_ADOBE_DEFLATE, 6);
    CRaster back;
    ASSERT_TRUE(codectest::DecodeBytes(back, codectest::EncodeBytes(image, 6), 6));
    ASSERT_TRUE(back.AlphaIsValid());
    EXPECT_EQ(back.AlphaGet(3, 3), 77);
    EXPECT_EQ(back.GetPixelColor(7, 9).rgbGreen, image.GetPixelColor(7, 9).rgbGreen);

    // An indexed picture keeps both its alpha and its indices through a round trip.
    CRaster indexed;
    codectest::FillGrey(indexed, 8, 8);
    indexed.AlphaCreate();
    indexed.AlphaSet(1, 1, 9);
    CRaster back8;
    ASSERT_TRUE(codectest::DecodeBytes(back8, codectest::EncodeBytes(indexed, 6), 6));
    EXPECT_EQ(back8.AlphaGet(1, 1), 9);
    EXPECT_EQ(back8.GetPixelIndex(4, 6), indexed.GetPixelIndex(4, 6));
}

// Three images go into one file, and directory 1 is named "Page 2". Frame 1 decodes to the 6-wide
// page. A null entry in the page list fails with its own message.
TEST(TiffEncode, MultiPageFile)
{
    CRaster a, b, c;
    codectest::FillGrey(a, 5, 5);
    codectest::FillColour(b, 6, 4);
    codectest::FillGrey(c, 7, 3, 4);
    CRaster* pages[] = {&a, &b, &c};
    CRasterMemFile out;
    out.Open();
    CRaster any;
    ASSERT_TRUE(any.Encode(&out, pages, 3, 6)) << any.GetLastError();
    const Bytes bytes(out.GetBuffer(false), out.GetBuffer(false) + out.Size());
    Opened o(bytes);
    ASSERT_NE(o.tif, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(o.tif), 3);
    char* name = nullptr;
    ASSERT_TRUE(TIFFSetDirectory(o.tif, 1));
    ASSERT_TRUE(TIFFGetField(o.tif, TIFFTAG_PAGENAME, &name));
    EXPECT_STREQ(name, "Page 2");

    CRaster second;
    second.SetFrame(1);
    ASSERT_TRUE(codectest::DecodeBytes(second, bytes, 6));
    EXPECT_EQ(second.GetWidth(), 6u);

    CRaster* holes[] = {&a, nullptr};
    CRasterMemFile out2;
    out2.Open();
    EXPECT_FALSE(any.Encode(&out2, holes, 2, 6));
    EXPECT_STREQ(any.GetLastError(), "Bad image pointer");
}

// Saving opens the file for writing only (libtiff then starts a new file,
// the EXIF and JPEG-2000 writers never read back); every codec of this
// library saves and loads through a real file.
TEST(CodecFiles, SaveAndLoadThroughAFile)
{
    // Each codec type saves to a real file and loads it back, keeping the width and reporting the
    // same type.
    for (uint32_t type : {3u, 4u, 6u, 11u, 12u, 13u, 14u, 15u}) {
        CRaster image;
        codectest::FillGrey(image, 21, 13);
        TempPath path;
        ASSERT_TRUE(image.Save(path.c_str(), type)) << type << image.GetLastError();
        CRaster back;
        ASSERT_TRUE(back.Load(path.c_str(), type)) << type << back.GetLastError();
        EXPECT_EQ(back.GetWidth(), 21u) << type;
        EXPECT_EQ(back.GetType(), type);
    }
}

// The uncompressed 100 by 100 RGB pixels take 30,000 bytes, more than any of these limits, so
// every write must fail and leave an error text.
TEST(TiffEncode, FailedWritesAreReported)
{
    CRaster image;
    codectest::FillColour(image, 100, 100);
    image.SetCodecOption(COMPRESSION_NONE, 6);
    for (int32_t limit : {0, 8, 1000}) {
        codectest::FailingFile file(limit);
        EXPECT_FALSE(image.Encode(&file, 6)) << limit;
        EXPECT_STRNE(image.GetLastError(), "");
    }
}

} // namespace

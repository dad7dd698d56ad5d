// The metafile codec: a placeable WMF and an EMF built here, each a red
// rectangle on the white background, decoded at the size rules; header
// checks; writing refused; the format known only once its library has
// installed the codec.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "imagecodec/core/RasterMemFile.h"
#include "imagecodec/metafile/RasterWMF.h"
#include "tests/imagecodec/formats/CodecTestFiles.h"
#include "tests/imagecodec/formats/PeakMemory.h"

namespace {

using codectest::Bytes;
using codectest::Put16;
using codectest::Put32;
using codectest::RandomBytes;

// A placeable WMF of a box (left, top, right, bottom) in units of `inch` per
// inch, drawing a red rectangle over its middle (`copies` times).
Bytes Wmf(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch, int copies = 1)
{
    Bytes out;
    Put32(out, 0x9AC6CDD7);
    Put16(out, 0);
    Put16(out, uint16_t(left));
    Put16(out, uint16_t(top));
    Put16(out, uint16_t(right));
    Put16(out, uint16_t(bottom));
    Put16(out, inch);
    Put32(out, 0);
    uint16_t checksum = 0;
    for (size_t i = 0; i < 20; i += 2)
        checksum ^= uint16_t(out[i] | (out[i + 1] << 8));
    Put16(out, checksum);

    Bytes records;
    const auto record = [&](uint16_t function, std::initializer_list<uint16_t> params) {
        Put32(records, uint32_t(3 + params.size()));
        Put16(records, function);
        for (uint16_t p : params)
            Put16(records, p);
    };
    record(0x020B, {uint16_t(top), uint16_t(left)});                              // SetWindowOrg
    record(0x020C, {uint16_t(bottom - top), uint16_t(right - left)});             // SetWindowExt
    record(0x02FC, {0, 0x00FF, 0x0000, 0});                                        // CreateBrushIndirect red
    record(0x012D, {0});                                                           // SelectObject
    record(0x02FA, {5, 0, 0, 0, 0});                                               // CreatePenIndirect null
    record(0x012D, {1});                                                           // SelectObject
    const int16_t w = int16_t(right - left), h = int16_t(bottom - top);
    for (int i = 0; i < copies; ++i)
        record(0x041B, {uint16_t(top + 3 * h / 4), uint16_t(left + 3 * w / 4), uint16_t(top + h / 4),
                        uint16_t(left + w / 4)}); // Rectangle bottom, right, top, left
    record(0x0000, {});
    Bytes header;
    Put16(header, 1);
    Put16(header, 9);
    Put16(header, 0x0300);
    Put32(header, uint32_t((18 + records.size()) / 2));
    Put16(header, 2);
    Put32(header, 6);
    Put16(header, 0);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// An EMF whose bounds are (0, 0, right, bottom), a red rectangle over the
// middle half (`copies` times).
Bytes Emf(int32_t right, int32_t bottom, int copies = 1)
{
    Bytes records;
    const auto record = [&](uint32_t type, std::initializer_list<uint32_t> params) {
        Put32(records, type);
        Put32(records, uint32_t(8 + 4 * params.size()));
        for (uint32_t p : params)
            Put32(records, p);
    };
    record(39, {1, 0, 0x000000FF, 0});                                               // CreateBrushIndirect red
    record(37, {1});                                                                 // SelectObject
    record(37, {0x80000008});                                                        // SelectObject null pen
    for (int i = 0; i < copies; ++i)
        record(43, {uint32_t(right / 4), uint32_t(bottom / 4), uint32_t(3 * right / 4), uint32_t(3 * bottom / 4)});
    record(14, {0, 16, 20});                                                         // EOF
    Bytes out;
    Put32(out, 1);
    Put32(out, 88);
    for (int32_t v : {0, 0, right, bottom}) // bounds
        Put32(out, uint32_t(v));
    for (int32_t v : {0, 0, right * 2646 / 100, bottom * 2646 / 100}) // frame in 0.01 mm at 96 dpi
        Put32(out, uint32_t(v));
    Put32(out, 0x464D4520);
    Put32(out, 0x10000);
    Put32(out, uint32_t(88 + records.size()));
    Put32(out, 6);
    Put16(out, 3);
    Put16(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (uint32_t v : {1024u, 768u, 271u, 203u})
        Put32(out, v);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// Every test reads metafiles through CRaster's dispatch, which knows the
// format once the metafile library has installed its codec.
class RasterWMF : public ::testing::Test {
protected:
    void SetUp() override { CRasterWMF::Install(); }
};

// Red in the middle, the white background at the corners (rows bottom-up).
void ExpectRedBox(const CRaster& image)
{
    const int w = int(image.GetWidth()), h = int(image.GetHeight());
    const CRaster::RGBQUAD middle = image.GetPixelColor(w / 2, h / 2);
    EXPECT_GT(middle.rgbRed, 200);
    EXPECT_LT(middle.rgbGreen, 60);
    EXPECT_LT(middle.rgbBlue, 60);
    for (auto [x, y] : {std::pair{1, 1}, std::pair{w - 2, h - 2}}) {
        const CRaster::RGBQUAD corner = image.GetPixelColor(x, y);
        EXPECT_EQ(corner.rgbRed, 255);
        EXPECT_EQ(corner.rgbGreen, 255);
        EXPECT_EQ(corner.rgbBlue, 255);
    }
}

TEST_F(RasterWMF, PlaceableWmfRendersAtItsSize)
{
    // 1000 x 500 units at 1000 units per inch: 96 x 48 pixels.
    const Bytes file = Wmf(0, 0, 1000, 500, 1000);
    CRaster image;
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 0)) << image.GetLastError();
    EXPECT_EQ(image.GetType(), 10u);
    EXPECT_EQ(image.GetWidth(), 96u);
    EXPECT_EQ(image.GetHeight(), 48u);
    EXPECT_EQ(image.GetBpp(), 24u);
    ExpectRedBox(image);
}

TEST_F(RasterWMF, EmfRendersAtItsBounds)
{
    const Bytes file = Emf(120, 60);
    CRaster image;
    ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), 10)) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), 120u);
    EXPECT_EQ(image.GetHeight(), 60u);
    ExpectRedBox(image);
}

TEST_F(RasterWMF, SizeRules)
{
    // 8000 x 2000 pixels are drawn at 4000 x 1000.
    const Bytes large = Wmf(0, 0, 8000, 2000, 96);
    CRaster image;
    ASSERT_TRUE(image.Decode(large.data(), uint32_t(large.size()), 10)) << image.GetLastError();
    EXPECT_EQ(image.GetWidth(), 4000u);
    EXPECT_EQ(image.GetHeight(), 1000u);
    // A forced width keeps the metafile's own height.
    CRasterWMF forced;
    const Bytes file = Wmf(0, 0, 1000, 500, 1000);
    CRasterMemFile stream(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(forced.Decode(&stream, 100, 0));
    EXPECT_EQ(forced.GetWidth(), 100u);
    EXPECT_EQ(forced.GetHeight(), 48u);
    struct Case {
        int64_t w, h, expectW, expectH;
    } cases[] = {
        {8000, 2000, 4000, 1000}, {2000, 8000, 1000, 4000}, {4000, 4000, 4000, 4000},
        {32767LL * 2540, 3, 4000, 1}, {10, 100000, 1, 4000}, {5, 7, 5, 7},
    };
    for (const Case& c : cases) {
        int64_t w = c.w, h = c.h;
        CRasterWMF::FitMetafileSize(w, h);
        EXPECT_EQ(w, c.expectW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.expectH) << c.w << "x" << c.h;
    }
}

TEST_F(RasterWMF, HeaderChecks)
{
    Bytes badChecksum = Wmf(0, 0, 1000, 500, 1000);
    badChecksum[20] ^= 1;
    Bytes inchZero = Wmf(0, 0, 1000, 500, 0);
    Bytes inchTooMany = Wmf(0, 0, 1000, 500, 2541);
    Bytes recordsTooLong = Wmf(0, 0, 1000, 500, 1000);
    recordsTooLong[22 + 6] = 0xFF;
    Bytes notEmf = Emf(10, 10);
    notEmf[40] = 'X';
    // The header's description (units at 60, offset at 64) must lie in the
    // header, its terminating zero too: an offset past the header, or into
    // records whose bytes hold no zero, is refused before the converter
    // reads it.
    const auto description = [](uint32_t units, uint32_t at, uint8_t fill) {
        Bytes file = Emf(10, 10);
        for (int i = 0; i < 4; ++i) {
            file[size_t(60 + i)] = uint8_t(units >> (8 * i));
            file[size_t(64 + i)] = uint8_t(at >> (8 * i));
        }
        Bytes text(8, fill);  // four UTF-16 units, no zero unless `fill` is 0
        file.insert(file.begin() + 88, text.begin(), text.end());
        file[4] = 96;  // the header grows by them
        return file;
    };
    codectest::ExpectFailures({
        {"checksum", badChecksum, "corrupted WMF"},
        {"units per inch 0", inchZero, "corrupted WMF"},
        {"units per inch 2541", inchTooMany, "corrupted WMF"},
        {"records beyond the file", recordsTooLong, "corrupted WMF"},
        {"emf signature", notEmf, "corrupted WMF"},
        {"description past the header", description(4, 200, 0), "corrupted WMF"},
        {"description longer than the header", description(5, 88, 0), "corrupted WMF"},
        {"description with no zero in the header", description(0, 88, 'A'), "corrupted WMF"},
        {"description inside the fixed header", description(2, 40, 0), "corrupted WMF"},
        {"empty box", Wmf(0, 0, 0, 500, 1000), "empty WMF"},
        {"empty bounds", Emf(0, 10), "empty WMF"},
    }, 10);
    {
        // A description that lies in the header, its zero included, is read.
        const Bytes described = description(4, 88, 0);
        CRaster image;
        EXPECT_TRUE(image.Decode(described.data(), uint32_t(described.size()), 10)) << image.GetLastError();
        EXPECT_EQ(image.GetWidth(), 10u);
    }
    // Every prefix of a small file fails cleanly.
    for (const Bytes& file : {Wmf(0, 0, 1000, 500, 1000), Emf(40, 20)}) {
        for (size_t n = 0; n + 1 < file.size(); ++n) {
            const Bytes prefix(file.begin(), file.begin() + std::ptrdiff_t(n));
            CRaster image;
            image.Decode(prefix.data(), uint32_t(n), 10);
        }
    }
}

// A small metafile whose header or records claim more than the file holds
// is refused before the player allocates for the claim.
TEST_F(RasterWMF, HostileSizesFailWithinAFewMegabytes)
{
    const Bytes good = Wmf(0, 0, 1000, 500, 1000);
    ASSERT_LT(good.size(), 140u);
    const auto withLe32 = [&](size_t at, uint32_t v) {
        Bytes b = good;
        if (at + 4 <= b.size()) {
            for (size_t i = 0; i < 4; ++i)
                b.at(at + i) = uint8_t(v >> (8 * i));
        }
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"largest record 3.5 GB", withLe32(22 + 12, 0x68000000)},
        {"largest record past the file", withLe32(22 + 12, 60)},
        {"record past the file", withLe32(22 + 18, 0x40000000)},
        {"record shorter than its own header", withLe32(22 + 18, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t peak = codectest::PeakHeapDuring([&] {
            CRaster image;
            image.Decode(c.file.data(), uint32_t(c.file.size()), 10);
        });
        EXPECT_LT(peak, 4u << 20);
        CRaster image;
        EXPECT_FALSE(image.Decode(c.file.data(), uint32_t(c.file.size()), 10));
        EXPECT_FALSE(image.IsValid());
        EXPECT_STREQ(image.GetLastError(), "corrupted WMF");
    }
}

// The rendered picture stays under the image library's memory cap.
TEST_F(RasterWMF, RenderedSizeStaysUnderTheCap)
{
    const Bytes file = Wmf(0, 0, 4000, 4000, 96);
    CRaster::SetMaxMemory(4000u * 4000u * 3);
    CRaster image;
    const bool decoded = image.Decode(file.data(), uint32_t(file.size()), 10);
    const std::string error = image.GetLastError();
    CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory);
    EXPECT_FALSE(decoded);
    EXPECT_EQ(error, "RASTER_MAX_MEMORY exceeded");
}

// Every record may draw over the whole picture and takes memory on its way
// there: a metafile is refused before it is played when its records times
// its pixels pass 2^30, or when its records (8 KiB each), its drawing
// surface and the picture do not fit the memory cap together.
TEST_F(RasterWMF, RecordsAreBoundedByThePicture)
{
    struct Case {
        const char* name;
        Bytes file;
        uint64_t cap;
        const char* error; // null: decodes
    };
    // A 4000 x 1000 picture takes 268 records, the header and the three that
    // set the brush and pen among them.
    const Case cases[] = {
        {"EMF, 260 drawings over 4000 x 1000", Emf(4000, 1000, 260), CRaster::kDefaultMaxMemory, nullptr},
        {"EMF, 270 drawings over 4000 x 1000", Emf(4000, 1000, 270), CRaster::kDefaultMaxMemory,
         "WMF: too much drawing for the picture's size"},
        {"EMF, 10000 drawings over 1000 x 1000", Emf(1000, 1000, 10000), CRaster::kDefaultMaxMemory,
         "WMF: too much drawing for the picture's size"},
        {"WMF, 1000 drawings under an 8 MiB cap", Wmf(0, 0, 1000, 500, 1000, 1000), 8u << 20, nullptr},
        {"WMF, 1100 drawings under an 8 MiB cap", Wmf(0, 0, 1000, 500, 1000, 1100), 8u << 20,
         "RASTER_MAX_MEMORY exceeded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster::SetMaxMemory(c.cap);
        CRaster image;
        const bool decoded = image.Decode(c.file.data(), uint32_t(c.file.size()), 10);
        CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory);
        if (!c.error) {
            ASSERT_TRUE(decoded) << image.GetLastError();
            ExpectRedBox(image);
        } else {
            EXPECT_FALSE(decoded);
            EXPECT_FALSE(image.IsValid());
            EXPECT_STREQ(image.GetLastError(), c.error);
        }
    }
}

// A placeable WMF of a box of width x height units at 96 units per inch
// (one unit a pixel) whose window is the box, with the records given as
// (function, parameters).
Bytes WmfWith(int16_t width, int16_t height, const std::vector<std::pair<uint16_t, std::vector<uint16_t>>>& body)
{
    Bytes out;
    Put32(out, 0x9AC6CDD7);
    for (int v : {0, 0, 0, int(width), int(height), 96})
        Put16(out, uint32_t(v));
    Put32(out, 0);
    uint16_t checksum = 0;
    for (size_t i = 0; i < 20; i += 2)
        checksum ^= uint16_t(out[i] | (out[i + 1] << 8));
    Put16(out, checksum);
    Bytes records;
    uint32_t largest = 0;
    const auto record = [&](uint16_t function, const std::vector<uint16_t>& params) {
        const auto words = uint32_t(3 + params.size());
        largest = std::max(largest, words);
        Put32(records, words);
        Put16(records, function);
        for (uint16_t p : params)
            Put16(records, p);
    };
    record(0x020B, {0, 0});                                   // SetWindowOrg
    record(0x020C, {uint16_t(height), uint16_t(width)});      // SetWindowExt
    record(0x02FC, {0, 0x00FF, 0x0000, 0});                   // CreateBrushIndirect red
    record(0x012D, {0});                                      // SelectObject
    for (const auto& [function, params] : body)
        record(function, params);
    record(0x0000, {});
    for (uint32_t v : {1u, 9u, 0x0300u})
        Put16(out, v);
    Put32(out, uint32_t((18 + records.size()) / 2));
    Put16(out, 2);
    Put32(out, largest);
    Put16(out, 0);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// An EMF whose bounds are (0, 0, width, height), with the records given as
// (type, bytes after the type and length).
Bytes EmfWith(int32_t width, int32_t height, const std::vector<std::pair<uint32_t, Bytes>>& body)
{
    Bytes records;
    uint32_t count = 1;
    for (const auto& [type, data] : body) {
        Put32(records, type);
        Put32(records, uint32_t(8 + data.size()));
        records.insert(records.end(), data.begin(), data.end());
        ++count;
    }
    for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) // EOF
        Put32(records, v);
    Bytes out;
    for (int32_t v : {1, 88, 0, 0, width, height, 0, 0, width * 2646 / 100, height * 2646 / 100, 0x464D4520, 0x10000})
        Put32(out, uint32_t(v));
    Put32(out, uint32_t(88 + records.size()));
    Put32(out, count + 1);
    for (uint32_t v : {3u, 0u, 0u, 0u, 1024u, 768u, 271u, 203u})
        Put32(out, v);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

// `count` points of a polygon: zigzags between random points of a width x
// height box (every edge crosses most others), or a circle inscribed in it
// (no edge crosses another).
std::vector<std::pair<int, int>> PolygonPoints(int count, int width, int height, bool zigzag)
{
    std::mt19937 rng(5);
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < count; ++i) {
        if (zigzag) {
            points.emplace_back(int(rng() % unsigned(width)), int(rng() % unsigned(height)));
        } else {
            const double a = 6.283185307179586 * i / count;
            points.emplace_back(int(width / 2 + (width / 2 - 1) * std::cos(a)),
                                int(height / 2 + (height / 2 - 1) * std::sin(a)));
        }
    }
    return points;
}

// WMF records: one polygon, or a poly-polygon of `groups` polygons that share
// the points.
std::pair<uint16_t, std::vector<uint16_t>> WmfPolygon(const std::vector<std::pair<int, int>>& points, int groups = 1)
{
    std::vector<uint16_t> params;
    if (groups > 1) {
        params.push_back(uint16_t(groups));
        for (int i = 0; i < groups; ++i)
            params.push_back(uint16_t(points.size() / size_t(groups)));
    } else {
        params.push_back(uint16_t(points.size()));
    }
    for (const auto& [x, y] : points) {
        params.push_back(uint16_t(x));
        params.push_back(uint16_t(y));
    }
    return {uint16_t(groups > 1 ? 0x0538 : 0x0324), params};
}

// A WMF font of the height (negative: the glyphs' own height) and a text of
// `glyphs` letters (the alphabet over and over) at (10, y).
std::vector<std::pair<uint16_t, std::vector<uint16_t>>> WmfText(int16_t fontHeight, int glyphs, int16_t y)
{
    std::vector<uint16_t> font = {uint16_t(fontHeight), 0, 0, 0, 400, 0, 0, 0, 0};
    font.resize(9 + 16, 0);
    font[9] = 'S' | ('a' << 8);
    font[10] = 'n' | ('s' << 8);
    std::vector<uint16_t> text = {uint16_t(glyphs)};
    for (int i = 0; i < glyphs; i += 2)
        text.push_back(uint16_t(('A' + i % 26) | (('A' + (i + 1) % 26) << 8)));
    text.push_back(uint16_t(y));
    text.push_back(10);
    return {{0x02FB, font}, {0x012D, {1}}, {0x0521, text}};
}

// EMF records: a font of the height and a text of `glyphs` letters (the
// alphabet over and over) at (10, y) in it.
std::vector<std::pair<uint32_t, Bytes>> EmfText(int32_t fontHeight, int glyphs, int32_t y)
{
    Bytes font;
    for (uint32_t v : {1u, uint32_t(fontHeight), 0u, 0u, 0u, 400u, 0u})
        Put32(font, v);
    const char face[32] = "Sans";
    for (char c : face)
        Put16(font, uint8_t(c));
    Bytes text;
    for (uint32_t v : {0u, 0u, 100u, 100u, 1u, 0x3F800000u, 0x3F800000u, 10u, uint32_t(y), uint32_t(glyphs), 76u, 0u,
                       0u, 0u, 0u, 0u, 0u})
        Put32(text, v);
    for (int i = 0; i < glyphs + (glyphs & 1); ++i)
        Put16(text, uint32_t('A' + i % 26));
    Bytes select;
    Put32(select, 1);
    return {{82, font}, {37, select}, {84, text}};
}

// The work a metafile's records do is counted before they are played:
// a path's edges, each pair of which may cross (only where they share a
// band of the path's height), and a text's glyphs times their area at the
// scale the mapping gives. Each hostile kind is refused from its records;
// the same kinds within the bound are drawn.
TEST_F(RasterWMF, DrawingWorkIsCountedPerRecord)
{
    using WmfBody = std::vector<std::pair<uint16_t, std::vector<uint16_t>>>;
    const auto small = [](uint16_t x, uint16_t y) { return std::vector<uint16_t>{x, y}; };
    struct Case {
        const char* name;
        Bytes file;
        bool refused;
    };
    const Case cases[] = {
        {"WMF, one polygon of 60,000 crossing points", WmfWith(1000, 1000, {WmfPolygon(PolygonPoints(60000, 1000, 1000, true))}),
         true},
        {"WMF, one polygon of 3,000 crossing points", WmfWith(1000, 1000, {WmfPolygon(PolygonPoints(3000, 1000, 1000, true))}),
         true},
        {"WMF, 1,000 polygons of four crossing points as one path",
         WmfWith(1000, 1000, {WmfPolygon(PolygonPoints(4000, 1000, 1000, true), 1000)}), true},
        {"WMF, one polygon of 300 crossing points", WmfWith(1000, 1000, {WmfPolygon(PolygonPoints(300, 1000, 1000, true))}),
         false},
        {"WMF, a circle of 4,000 points", WmfWith(1000, 1000, {WmfPolygon(PolygonPoints(4000, 1000, 1000, false))}),
         false},
        {"WMF, 2,000 glyphs 20,000 pixels high", WmfWith(1000, 1000, WmfText(-20000, 2000, 500)), true},
        {"WMF, 2,000 glyphs 200 units high in a window of 10 x 10 units", [&] {
             WmfBody body = WmfText(-200, 2000, 5);
             body.insert(body.begin(), {0x020C, small(10, 10)});
             return WmfWith(1000, 1000, body);
         }(), true},
        {"WMF, 1,000 glyphs 20 pixels high", WmfWith(1000, 1000, WmfText(-20, 1000, 500)), false},
        {"EMF, 20,000 glyphs of height -20000", EmfWith(1000, 1000, EmfText(-20000, 20000, 500)), true},
        {"EMF, 2,000 glyphs of height -20000", EmfWith(1000, 1000, EmfText(-20000, 2000, 500)), true},
        {"EMF, 2,000 glyphs of height -200 under a world transform of 100", [] {
             Bytes world;
             for (uint32_t v : {0x42C80000u, 0u, 0u, 0x42C80000u, 0u, 0u}) // 100, 0, 0, 100, 0, 0
                 Put32(world, v);
             auto body = EmfText(-200, 2000, 5);
             body.insert(body.begin(), {35, world});
             return EmfWith(1000, 1000, body);
         }(), true},
        {"EMF, 200 glyphs of height -20", EmfWith(1000, 1000, EmfText(-20, 200, 500)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        const bool decoded = image.Decode(c.file.data(), uint32_t(c.file.size()), 10);
        if (c.refused) {
            EXPECT_FALSE(decoded);
            EXPECT_STREQ(image.GetLastError(), "WMF: too much drawing for the picture's size");
        } else {
            EXPECT_TRUE(decoded) << image.GetLastError();
        }
    }
}

// Until the codec is installed the dispatch has no metafile format: an
// explicit format 10 is unknown, detection passes over it and writing is
// refused as for any unknown format; installed, the same calls reach it.
TEST_F(RasterWMF, FormatIsKnownOnlyOnceInstalled)
{
    const Bytes file = Wmf(0, 0, 1000, 500, 1000);
    CRaster::InstallMetafileCodec(nullptr);
    for (uint32_t type : {10u, 0u}) {
        CRaster image;
        EXPECT_FALSE(image.Decode(file.data(), uint32_t(file.size()), type)) << type;
        EXPECT_STREQ(image.GetLastError(), "Decode: Unknown or wrong format") << type;
    }
    CRaster blank(4, 4, 24);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(blank.Encode(buffer, size, 10));
    EXPECT_STREQ(blank.GetLastError(), "Encode: Unknown format");

    CRasterWMF::Install();
    for (uint32_t type : {10u, 0u}) {
        CRaster image;
        ASSERT_TRUE(image.Decode(file.data(), uint32_t(file.size()), type)) << type << image.GetLastError();
        EXPECT_EQ(image.GetType(), 10u);
        ExpectRedBox(image);
    }
}

TEST_F(RasterWMF, WritingIsRefused)
{
    CRaster image(4, 4, 24);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(image.Encode(buffer, size, 10));
    EXPECT_STREQ(image.GetLastError(), "Save WMF not supported");
    CRaster other(4, 4, 24);
    EXPECT_FALSE(other.Encode(static_cast<CRasterFile*>(nullptr), 10));
    EXPECT_STREQ(other.GetLastError(), "");
}

} // namespace

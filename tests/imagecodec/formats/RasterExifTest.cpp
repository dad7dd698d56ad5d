// The EXIF reader and writer: EXIF blocks built here in both byte orders,
// read through the JPEG codec, written into a re-encoded file and read back;
// bad offsets, counts and directory links are refused without reading past
// the block or following a loop.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "imagecodec/core/RasterMemFile.h"
#include "imagecodec/formats/RasterExifInfo.h"
#include "imagecodec/formats/RasterJPG.h"
#include "tests/imagecodec/formats/CodecTestHelpers.h"

namespace {

using codectest::Bytes;

struct Entry {
    uint16_t tag;
    uint16_t format;
    uint32_t count;
    Bytes data;       // the value in the block's byte order
    int linkDir = -1; // the value is the offset of this directory instead
    uint32_t rawOffset = 0; // used as the value when data is empty and no link
};

class TiffBuilder {
public:
    explicit TiffBuilder(bool motorola) : m_mm(motorola) {}

    Bytes U16(uint16_t v) const
    {
        return m_mm ? Bytes{uint8_t(v >> 8), uint8_t(v)} : Bytes{uint8_t(v), uint8_t(v >> 8)};
    }
    Bytes U32(uint32_t v) const
    {
        return m_mm ? Bytes{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}
                    : Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    }
    Bytes Rational(uint32_t num, uint32_t den) const
    {
        Bytes b = U32(num);
        const Bytes d = U32(den);
        b.insert(b.end(), d.begin(), d.end());
        return b;
    }
    static Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s) + 1); }

    // Directories laid out one after the other from offset 8, values of
    // more than four bytes behind them. `next[i]` is the directory that
    // directory i links to (-1 none, or a raw offset through nextRaw).
    Bytes Build(const std::vector<std::vector<Entry>>& dirs, const std::vector<int>& next = {},
                const std::vector<uint32_t>& nextRaw = {}) const
    {
        std::vector<uint32_t> at;
        uint32_t pos = 8;
        for (const auto& d : dirs) {
            at.push_back(pos);
            pos += 2 + 12 * static_cast<uint32_t>(d.size()) + 4;
        }
        Bytes out = m_mm ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
        Append(out, U16(42));
        Append(out, U32(8));
        Bytes data;
        const uint32_t dataStart = pos;
        for (size_t i = 0; i < dirs.size(); ++i) {
            Append(out, U16(static_cast<uint16_t>(dirs[i].size())));
            for (const Entry& e : dirs[i]) {
                Append(out, U16(e.tag));
                Append(out, U16(e.format));
                Append(out, U32(e.count));
                if (e.linkDir >= 0) {
                    Append(out, U32(at[static_cast<size_t>(e.linkDir)]));
                } else if (e.data.empty()) {
                    Append(out, U32(e.rawOffset));
                } else if (e.data.size() <= 4) {
                    Bytes v = e.data;
                    v.resize(4, 0);
                    Append(out, v);
                } else {
                    Append(out, U32(dataStart + static_cast<uint32_t>(data.size())));
                    Append(data, e.data);
                }
            }
            uint32_t link = 0;
            if (i < next.size() && next[i] >= 0)
                link = at[static_cast<size_t>(next[i])];
            if (i < nextRaw.size() && nextRaw[i])
                link = nextRaw[i];
            Append(out, U32(link));
        }
        Append(out, data);
        return out;
    }

private:
    static void Append(Bytes& out, const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }
    bool m_mm;
};

// A small JPEG from the codec with an APP1 EXIF segment (and optionally a
// comment) right after the start of image.
Bytes JpegWithExif(const Bytes& tiff, const char* comment = nullptr)
{
    CRaster image;
    codectest::FillColour(image, 24, 16);
    const Bytes plain = codectest::EncodeBytes(image, 3);
    Bytes out{0xFF, 0xD8};
    Bytes payload{'E', 'x', 'i', 'f', 0, 0};
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    const size_t len = payload.size() + 2;
    out.insert(out.end(), {0xFF, 0xE1, uint8_t(len >> 8), uint8_t(len)});
    out.insert(out.end(), payload.begin(), payload.end());
    if (comment) {
        const size_t clen = std::strlen(comment) + 2;
        out.insert(out.end(), {0xFF, 0xFE, uint8_t(clen >> 8), uint8_t(clen)});
        out.insert(out.end(), comment, comment + std::strlen(comment));
    }
    out.insert(out.end(), plain.begin() + 2, plain.end());
    return out;
}

bool ReadExif(CRasterJPG& codec, const Bytes& file)
{
    CRasterMemFile stream(file.data(), static_cast<uint32_t>(file.size()));
    return codec.DecodeExif(&stream);
}

std::vector<Entry> CameraEntries(const TiffBuilder& t)
{
    return {
        {0x010F, 2, 6, TiffBuilder::Text("Canon")},
        {0x0110, 2, 11, TiffBuilder::Text("PowerShot1")},
        {0x0112, 3, 1, t.U16(6)},
        {0x011A, 5, 1, t.Rational(300, 1)},
        {0x011B, 5, 1, t.Rational(400, 2)},
        {0x0128, 3, 1, t.U16(2)},
    };
}

TEST(ExifRead, CameraRecordInBothByteOrders)
{
    for (bool mm : {false, true}) {
        const TiffBuilder t(mm);
        std::vector<Entry> ifd0 = CameraEntries(t);
        ifd0.push_back({0x8769, 4, 1, {}, 1});
        const std::vector<Entry> sub = {
            {0x829A, 5, 1, t.Rational(1, 250)},
            {0x829D, 5, 1, t.Rational(28, 10)},
            {0x8827, 3, 1, t.U16(4)},
            {0x9003, 2, 20, TiffBuilder::Text("2024:01:02 03:04:05")},
            {0x9209, 3, 1, t.U16(9)},
            {0x9286, 7, 16, Bytes{'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'h', 'e', 'l', 'l', 'o', ' ', ' ', ' '}},
        };
        const Bytes file = JpegWithExif(t.Build({ifd0, sub}));

        CRasterJPG codec;
        ASSERT_TRUE(ReadExif(codec, file)) << mm;
        const auto& e = codec.GetExifInfo();
        EXPECT_STREQ(e.CameraMake, "Canon");
        EXPECT_STREQ(e.CameraModel, "PowerShot1");
        EXPECT_STREQ(e.DateTime, "2024:01:02 03:04:05");
        EXPECT_STREQ(e.Comments, "hello");
        EXPECT_EQ(e.Orientation, 6);
        EXPECT_EQ(e.ISOequivalent, 800);
        EXPECT_EQ(e.FlashUsed, 1);
        EXPECT_FLOAT_EQ(e.ExposureTime, 0.004f);
        EXPECT_FLOAT_EQ(e.ApertureFNumber, 2.8f);
        EXPECT_EQ(e.Width, 24);
        EXPECT_EQ(e.Height, 16);

        // The decode takes its resolution from the EXIF block.
        CRaster image;
        ASSERT_TRUE(codectest::DecodeBytes(image, file, 3));
        EXPECT_EQ(image.GetXDPI(), 300);
        EXPECT_EQ(image.GetYDPI(), 200);
    }
}

TEST(ExifRead, RationalWithZeroDenominatorIsZero)
{
    const TiffBuilder t(true);
    const Bytes file = JpegWithExif(t.Build({{{0x011A, 5, 1, t.Rational(1, 0)}, {0x0128, 3, 1, t.U16(2)}}}));
    CRasterJPG codec;
    ASSERT_TRUE(ReadExif(codec, file));
    EXPECT_EQ(codec.GetExifInfo().Xresolution, 0.0f);
}

// A directory that links to itself, or two that link to each other, are
// read once each and the reading ends.
TEST(ExifRead, DirectoryLoopsAreNotFollowed)
{
    const TiffBuilder t(false);
    std::vector<Entry> self = CameraEntries(t);
    self.push_back({0x8769, 4, 1, {}, 0});
    CRasterJPG a;
    EXPECT_TRUE(ReadExif(a, JpegWithExif(t.Build({self}, {0}))));
    EXPECT_STREQ(a.GetExifInfo().CameraMake, "Canon");

    std::vector<Entry> first = CameraEntries(t);
    std::vector<Entry> second = {{0xA005, 4, 1, {}, 0}};
    CRasterJPG b;
    EXPECT_TRUE(ReadExif(b, JpegWithExif(t.Build({first, second}, {1, 0}))));
    EXPECT_EQ(b.GetExifInfo().Orientation, 6);
}

TEST(ExifRead, BadOffsetsAndCountsAreRefused)
{
    const TiffBuilder t(false);
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"valueOffsetPastBlock", {{0x010F, 2, 40, {}, -1, 5000}}, "Illegal pointer offset value in EXIF."},
        {"countOverflows", {{0x010F, 12, 0x40000000u, {}, -1, 8}}, "Illegal pointer offset value in EXIF."},
        {"badFormat", {{0x010F, 13, 1, t.U16(1)}}, "Illegal format code in EXIF dir"},
        {"subdirectoryPastBlock", {{0x8769, 4, 1, {}, -1, 0x7FFFFFF0u}}, "Illegal subdirectory link"},
    };
    for (const Case& c : cases) {
        CRasterJPG codec;
        const Bytes file = JpegWithExif(t.Build({c.entries}));
        EXPECT_FALSE(ReadExif(codec, file)) << c.name;
        ASSERT_NE(codec.GetExifReader(), nullptr);
        EXPECT_STREQ(codec.GetExifReader()->GetLastError(), c.error) << c.name;
        // The picture itself still decodes.
        CRaster image;
        EXPECT_TRUE(codectest::DecodeBytes(image, file, 3)) << c.name;
    }

    // A directory whose entry count runs past the block.
    Bytes tiff = t.Build({CameraEntries(t)});
    tiff[8] = 0xFF;
    tiff[9] = 0x7F;
    CRasterJPG codec;
    EXPECT_FALSE(ReadExif(codec, JpegWithExif(tiff)));
    EXPECT_STREQ(codec.GetExifReader()->GetLastError(), "Illegally sized directory");
}

Bytes Segment(uint8_t marker, const Bytes& body)
{
    const size_t len = body.size() + 2;
    Bytes out{0xFF, marker, uint8_t(len >> 8), uint8_t(len)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

TEST(ExifSections, PaddingCommentsAndSectionLimit)
{
    const auto read = [](const Bytes& file, CRasterExifInfo& reader) {
        CRasterMemFile stream(file.data(), static_cast<uint32_t>(file.size()));
        return reader.DecodeExif(&stream, CRasterExifInfo::kReadAll);
    };
    const Bytes sos = Segment(0xDA, {1, 2, 3});

    Bytes six{0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Bytes comment = Segment(0xFE, {'A', '\r', '\n', 'B', 0x01});
    six.insert(six.end(), comment.begin() + 1, comment.end());
    six.insert(six.end(), sos.begin(), sos.end());
    CRasterExifInfo ok;
    EXPECT_TRUE(read(six, ok)) << ok.GetLastError();
    EXPECT_STREQ(ok.GetInfo()->Comments, "A\nB?");

    Bytes seven{0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0, 2};
    CRasterExifInfo padded;
    EXPECT_FALSE(read(seven, padded));

    Bytes many{0xFF, 0xD8};
    for (int i = 0; i < 21; ++i) {
        const Bytes s = Segment(0xE2, {uint8_t(i)});
        many.insert(many.end(), s.begin(), s.end());
    }
    CRasterExifInfo full;
    EXPECT_FALSE(read(many, full));
    EXPECT_STREQ(full.GetLastError(), "Too many sections in jpg file");

    CRasterExifInfo notJpeg;
    EXPECT_FALSE(read(Bytes{0x00, 0xD8, 0xFF}, notJpeg));
    EXPECT_EQ(notJpeg.GetSectionCount(), 0);
}

// Decoding a file with EXIF data and encoding again with the same object
// keeps the EXIF section and the first comment, ahead of the new file's own
// sections and without a JFIF segment.
TEST(ExifWrite, ReadWriteReadBack)
{
    const TiffBuilder t(false);
    const Bytes original = JpegWithExif(t.Build({CameraEntries(t)}), "kept comment");
    CRasterJPG codec;
    CRasterMemFile in(original.data(), static_cast<uint32_t>(original.size()));
    ASSERT_TRUE(codec.Decode(&in)) << codec.GetLastError();
    ASSERT_TRUE(codec.GetExifInfo().IsExif);

    CRasterMemFile out;
    out.Open();
    ASSERT_TRUE(codec.Encode(&out)) << codec.GetLastError();
    const Bytes written(out.GetBuffer(false), out.GetBuffer(false) + out.Size());

    CRasterExifInfo reader;
    CRasterMemFile again(written.data(), static_cast<uint32_t>(written.size()));
    ASSERT_TRUE(reader.DecodeExif(&again, CRasterExifInfo::kReadAll)) << reader.GetLastError();
    EXPECT_TRUE(reader.GetInfo()->IsExif);
    EXPECT_STREQ(reader.GetInfo()->CameraMake, "Canon");
    EXPECT_STREQ(reader.GetInfo()->Comments, "kept comment");
    ASSERT_GE(reader.GetSectionCount(), 3);
    EXPECT_EQ(reader.GetSection(0).Type, 0xE1);
    EXPECT_EQ(written[2], 0xFF);
    EXPECT_EQ(written[3], 0xE1); // no JFIF segment in front

    CRaster image;
    ASSERT_TRUE(codectest::DecodeBytes(image, written, 3));
    EXPECT_EQ(image.GetWidth(), 24u);
    EXPECT_EQ(image.GetXDPI(), 300);
}

TEST(ExifWrite, NeedsTheWholeFile)
{
    CRasterExifInfo reader;
    CRasterMemFile out;
    out.Open();
    EXPECT_FALSE(reader.EncodeExif(&out));
    EXPECT_STREQ(reader.GetLastError(), "Can't write exif : didn't read all");
}

} // namespace

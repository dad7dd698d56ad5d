// The GIF codec, checked against giflib: files written by giflib decoded by
// ours, files written by ours decoded by giflib, and damaged input.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "imagecodec/formats/RasterGIF.h"
#include "imagecodec/core/RasterMemFile.h"
#include "tests/support/GifMemorySource.h"

namespace {

using Bytes = std::vector<uint8_t>;
using RGBQUAD = CRaster::RGBQUAD;

// An extension block: its label and its data sub-blocks (none: only the
// terminator follows the label).
struct Extension {
    // The label byte written after the extension introducer; 0xFE is a comment and 0xFF
    // application data.
    int label;
    // Each block becomes one data sub-block with a one-byte length, so a block must stay at or
    // below 255 bytes.
    std::vector<Bytes> blocks;
};

// One frame for giflib to write: indices top row first.
struct Frame {
    // The frame's rectangle on the screen; giflib writes it as given, so tests can place a frame
    // partly off the screen.
    int left = 0, top = 0, width = 0, height = 0;
    bool interlace = false;
    // Kept for the frame alone: WriteWithGiflib builds a giflib map for it and frees it after the
    // image descriptor.
    std::vector<GifColorType> localMap; // empty: none
    // Index painted as transparent, or -1; any value from 0 up also forces a graphic control
    // block.
    int transparent = -1;
    // GIF89a disposal method (0 to 3), written only inside a graphic control block.
    int disposal = 0;
    // Forces a graphic control block when there is no transparent index, so a disposal method can
    // be carried.
    bool withGce = false;
    // width x height indices, read row by row in file order, which for interlaced frames differs
    // from this order.
    std::vector<uint8_t> pixels;
    // Written before the frame's graphic control block.
    std::vector<Extension> extensions = {};
};

// giflib's output callback: EGifOpen stored the vector in UserData, and returning n tells giflib
// every byte was taken.
int WriteToVector(GifFileType* gif, const GifByteType* data, int n)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// An empty list gives null, which giflib writes as no colour table.
ColorMapObject* MakeMap(const std::vector<GifColorType>& colors)
{
    return colors.empty() ? nullptr : GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
}

// Frames become a GIF89a file through giflib; a giflib error is a test failure, but the bytes
// written so far are still returned.
Bytes WriteWithGiflib(int screenW, int screenH, const std::vector<GifColorType>& globalMap,
                      const std::vector<Frame>& frames, int background = 0)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    EXPECT_NE(gif, nullptr);
    // Asks giflib for GIF89a, the version that carries graphic control and other extensions.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(globalMap);
    // Colour resolution 8, with `background` as the screen's background index.
    EXPECT_EQ(EGifPutScreenDesc(gif, screenW, screenH, 8, background, global), GIF_OK);
    // giflib keeps its own copy of the table, so the one built here is freed at once.
    GifFreeMapObject(global);
    for (const Frame& f : frames) {
        for (const Extension& e : f.extensions) {
            EXPECT_EQ(EGifPutExtensionLeader(gif, e.label), GIF_OK);
            for (const Bytes& b : e.blocks)
                EXPECT_EQ(EGifPutExtensionBlock(gif, static_cast<int>(b.size()), b.data()), GIF_OK);
            EXPECT_EQ(EGifPutExtensionTrailer(gif), GIF_OK);
        }
        // Transparency needs the control block even when withGce is false, because the transparent
        // index lives there.
        if (f.withGce || f.transparent >= 0) {
            // Fields in giflib's order: disposal, no user input, a delay of 5 (hundredths of a
            // second) and the transparent index. The frame-delay tests expect that 5.
            GraphicsControlBlock gcb{f.disposal, false, 5, f.transparent};
            GifByteType ext[4];
            // Packs the control block into its four-byte extension body.
            const size_t n = EGifGCBToExtension(&gcb, ext);
            EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext), GIF_OK);
        }
        ColorMapObject* local = MakeMap(f.localMap);
        // giflib forgets its copy of the previous frame's local table,
        // without freeing it, when a frame has none.
        if (!local && gif->Image.ColorMap) {
            // Left in place, the old table would leak and giflib could treat it as this frame's
            // table.
            GifFreeMapObject(gif->Image.ColorMap);
            gif->Image.ColorMap = nullptr;
        }
        EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, local), GIF_OK);
        // The descriptor call took its own copy, as with the global table.
        GifFreeMapObject(local);
        std::vector<int> order;
        // EGifPutLine writes rows in file order, so interlaced frames need the four GIF passes.
        // For height 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        if (f.interlace) {
            for (int pass = 0; pass < 4; ++pass) {
                static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
                for (int y = start[pass]; y < f.height; y += step[pass])
                    order.push_back(y);
            }
        } else {
            for (int y = 0; y < f.height; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            // Copies row y into a mutable buffer, as EGifPutLine takes a non-const pointer.
            std::vector<GifPixelType> line(f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
            EXPECT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
        }
    }
    // Closing flushes the last LZW code and the trailer into `out`.
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    return out;
}

// The image encoded as a GIF file; a failure is a test failure and gives
// no bytes.
Bytes GifBytes(CRaster& image)
{
    // Encode allocates the buffer itself and wants it null on entry (see the buffer rules test);
    // format 2 is GIF.
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!image.Encode(buffer, size, 2)) {
        ADD_FAILURE() << "GIF encoding failed: " << image.GetLastError();
        return {};
    }
    Bytes file(buffer, buffer + size);
    // The buffer came from the codec, so it goes back through FreeMemory after the copy.
    CRaster::FreeMemory(buffer);
    return file;
}

// giflib's view of a file: every image's indices, top row first.
struct GiflibImage {
    int left, top, width, height;
    std::vector<uint8_t> pixels;
    std::vector<GifColorType> colors;
};
struct GiflibFile {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<GiflibImage> images;
    // Counts application extensions; the GIF encoder's loop count is written as one.
    int loopExtensions = 0;
};

GiflibFile ReadWithGiflib(const Bytes& data)
{
    GiflibFile file;
    // Feeds giflib from the vector through GifMemorySource::Read.
    GifMemorySource st{&data};
    int error = 0;
    GifFileType* gif = DGifOpen(&st, GifMemorySource::Read, &error);
    if (!gif)
        return file;
    // Images are copied only when DGifSlurp read the whole file, so `ok` false means an empty
    // image list.
    file.ok = DGifSlurp(gif) == GIF_OK;
    file.width = gif->SWidth;
    file.height = gif->SHeight;
    for (int i = 0; file.ok && i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        GiflibImage out{img.ImageDesc.Left, img.ImageDesc.Top, img.ImageDesc.Width, img.ImageDesc.Height, {}, {}};
        out.pixels.assign(img.RasterBits, img.RasterBits + out.width * out.height);
        // A frame without a local table uses the global one, as a viewer would.
        const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
        if (map)
            out.colors.assign(map->Colors, map->Colors + map->ColorCount);
        for (int e = 0; e < img.ExtensionBlockCount; ++e)
            if (img.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE)
                ++file.loopExtensions;
        file.images.push_back(std::move(out));
    }
    // Application blocks after the last image are kept at file level, so both lists are counted.
    for (int e = 0; e < gif->ExtensionBlockCount; ++e)
        if (gif->ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE)
            ++file.loopExtensions;
    // giflib owns all slurped data; everything needed was copied out before this call.
    DGifCloseFile(gif, &error);
    return file;
}

std::vector<GifColorType> RandomMap(int n, std::mt19937& rng)
{
    // Colours come straight from the generator, so a seed always gives the same table.
    std::vector<GifColorType> map(n);
    for (auto& c : map)
        c = GifColorType{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    return map;
}

// With `runs`, a new value is drawn only when a draw is divisible by 9, so runs are about nine
// pixels long; otherwise every pixel is fresh. Values always stay below `colors`.
std::vector<uint8_t> RandomPixels(int w, int h, int colors, std::mt19937& rng, bool runs = false)
{
    std::vector<uint8_t> px(w * h);
    uint8_t v = 0;
    for (auto& p : px) {
        if (!runs || rng() % 9 == 0)
            v = static_cast<uint8_t>(rng() % colors);
        p = v;
    }
    return px;
}

bool DecodeGif(CRaster& image, const Bytes& data)
{
    // Format 2 asks for the GIF decoder directly, with no detection.
    return image.Decode(data.data(), static_cast<uint32_t>(data.size()), 2);
}

// Our image's index at picture column x, row y counted from the top.
uint8_t IndexFromTop(const CRaster& image, int x, int y)
{
    // Our rows count from the bottom: in a 5-row image, row 0 from the top is stored row 4.
    return image.GetPixelIndex(x, static_cast<int32_t>(image.GetHeight()) - 1 - y);
}

// ---------------------------------------------------------------------------

struct SingleCase {
    int colors;
    int width, height;
    bool local, interlace;
    int transparent;
    // Bit depth our decoder is expected to choose for this many colours.
    uint32_t wantBpp;
};

// gtest prints each case with this text instead of raw bytes.
void PrintTo(const SingleCase& c, std::ostream* os)
{
    *os << c.colors << " colours, " << c.width << "x" << c.height << (c.local ? ", local palette" : "")
        << (c.interlace ? ", interlaced" : "");
    if (c.transparent >= 0)
        *os << ", transparent " << c.transparent;
}

class GiflibWritten : public testing::TestWithParam<SingleCase> {};

TEST_P(GiflibWritten, DecodesLikeGiflib)
{
    const SingleCase& c = GetParam();
    // The seed depends on the case, so each case always gets the same table and pixels.
    std::mt19937 rng(c.colors * 1000 + c.width);
    const auto map = RandomMap(c.colors, rng);
    Frame f;
    f.width = c.width;
    f.height = c.height;
    f.interlace = c.interlace;
    f.transparent = c.transparent;
    // Only frames wider than 50 get runs, giving LZW long strings; narrower ones get noise.
    f.pixels = RandomPixels(c.width, c.height, c.colors, rng, c.width > 50);
    if (c.local)
        f.localMap = map;
    // Each case has exactly one table: local when asked, else global.
    const Bytes file = WriteWithGiflib(c.width, c.height, c.local ? std::vector<GifColorType>{} : map, {f});

    CRaster image;
    ASSERT_TRUE(DecodeGif(image, file)) << image.GetLastError();
    ASSERT_EQ(image.GetWidth(), uint32_t(c.width));
    ASSERT_EQ(image.GetHeight(), uint32_t(c.height));
    EXPECT_EQ(image.GetBpp(), c.wantBpp);
    EXPECT_EQ(image.GetNumFrames(), 1);
    // The frame's transparent index is expected as is, and -1 when there is none.
    EXPECT_EQ(image.GetTransIndex(), c.transparent);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(IndexFromTop(image, x, y), f.pixels[y * c.width + x]) << x << "," << y;
    // Compares only entries present in both the file's table and our palette, which can be larger
    // (4 colours give a 4-bit palette).
    for (int i = 0; i < std::min<int>(c.colors, image.GetNumColors()); ++i) {
        const RGBQUAD q = image.GetPaletteColor(uint8_t(i));
        EXPECT_EQ(q.rgbRed, map[i].Red);
        EXPECT_EQ(q.rgbGreen, map[i].Green);
        EXPECT_EQ(q.rgbBlue, map[i].Blue);
    }
    // With a transparent index the entries beyond the table are white.
    if (c.transparent >= 0 && c.colors < int(image.GetNumColors())) {
        EXPECT_EQ(image.GetPaletteColor(uint8_t(c.colors)).rgbGreen, 255);
    }
}

// Expected depths: 2 colours 1 bit, 4 to 16 colours 4 bits, 32 or more 8 bits; so a 4-colour table
// gives 4 bits, not 2.
INSTANTIATE_TEST_SUITE_P(
    Frames, GiflibWritten,
    testing::Values(SingleCase{2, 13, 7, false, false, -1, 1}, SingleCase{4, 9, 5, false, false, -1, 4},
                    SingleCase{16, 31, 3, false, false, -1, 4}, SingleCase{32, 17, 9, false, false, -1, 8},
                    SingleCase{256, 64, 48, false, false, -1, 8}, SingleCase{256, 301, 203, false, false, -1, 8},
                    SingleCase{8, 21, 10, true, false, -1, 4}, SingleCase{256, 33, 10, true, true, -1, 8},
                    SingleCase{2, 7, 1, false, true, -1, 1}, SingleCase{16, 5, 3, false, true, -1, 4},
                    SingleCase{64, 11, 37, false, true, 5, 8}, SingleCase{4, 6, 6, true, false, 2, 4}));

TEST(RasterGIFDecode, InterlacedRowsLandInOrder)
{
    // Row y of a 10-row interlaced frame holds the value y.
    Frame f;
    f.width = 3;
    f.height = 10;
    f.interlace = true;
    // Any row landing in the wrong pass shows up as a wrong value.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 3; ++x)
            f.pixels.push_back(uint8_t(y));
    std::mt19937 rng(1);
    // 16 colours so the values 0 to 9 are all valid indices.
    const Bytes file = WriteWithGiflib(3, 10, RandomMap(16, rng), {f});
    CRaster image;
    ASSERT_TRUE(DecodeGif(image, file));
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(IndexFromTop(image, 1, y), y);
}

TEST(RasterGIFDecode, FramesComposeByDisposal)
{
    // Index 0 black, which is also the background and the transparent index below; 1 red, 2 green,
    // 3 blue.
    std::vector<GifColorType> map(4, GifColorType{0, 0, 0});
    map[1] = {255, 0, 0};
    map[2] = {0, 255, 0};
    map[3] = {0, 0, 255};
    Frame first;
    first.width = 4;
    first.height = 4;
    first.withGce = true;
    first.transparent = 0;
    // Frame 0 paints the whole 4 x 4 screen with index 1, so nothing of it is transparent.
    first.pixels.assign(16, 1);
    Frame second;
    second.left = 1;
    second.top = 1;
    second.width = 2;
    second.height = 2;
    second.withGce = true;
    second.transparent = 0;
    // Pixels (1,1)=2 and (2,2)=3; the two zeros are transparent, so the screen below shows
    // through.
    second.pixels = {2, 0, 0, 3};

    // Disposal 1 keeps frame 0 under frame 1; disposal 2 clears its rectangle, the whole screen,
    // to background index 0.
    for (int disposal : {1, 2}) {
        first.disposal = disposal;
        const Bytes file = WriteWithGiflib(4, 4, map, {first, second});
        CRaster image;
        // Asks for the second frame composed on what frame 0 left.
        image.SetFrame(1);
        ASSERT_TRUE(DecodeGif(image, file)) << image.GetLastError();
        EXPECT_EQ(image.GetNumFrames(), 2);
        ASSERT_EQ(image.GetWidth(), 4u);
        const uint8_t keep = disposal == 2 ? 0 : 1;
        EXPECT_EQ(IndexFromTop(image, 0, 0), keep);
        EXPECT_EQ(IndexFromTop(image, 1, 1), 2);
        EXPECT_EQ(IndexFromTop(image, 2, 1), keep); // transparent pixel of frame 1
        EXPECT_EQ(IndexFromTop(image, 2, 2), 3);
        EXPECT_EQ(IndexFromTop(image, 3, 3), keep);

        // Without SetFrame, frame 0 alone is decoded.
        CRaster frame0;
        ASSERT_TRUE(DecodeGif(frame0, file));
        EXPECT_EQ(IndexFromTop(frame0, 1, 1), 1);

        CRaster beyond;
        beyond.SetFrame(2);
        // Frame 2 does not exist, so the decode fails, though both frames were counted.
        EXPECT_FALSE(DecodeGif(beyond, file));
        EXPECT_EQ(beyond.GetNumFrames(), 2);
    }
}

TEST(RasterGIFDecode, FrameOutsideScreenIsSkippedAndDimensionsOnly)
{
    std::mt19937 rng(3);
    // Aggregate order: left, top, width, height, interlace, local table, transparent, disposal,
    // withGce, pixels.
    Frame inside{0, 0, 4, 4, false, {}, -1, 0, false, RandomPixels(4, 4, 4, rng)};
    // At (3,3) a 4 x 4 frame reaches column 6 of a 5-wide screen, so the decoder drops it and
    // counts only `inside`.
    Frame outside{3, 3, 4, 4, false, {}, -1, 0, false, RandomPixels(4, 4, 4, rng)};
    const Bytes file = WriteWithGiflib(5, 5, RandomMap(4, rng), {outside, inside});
    CRaster image;
    ASSERT_TRUE(DecodeGif(image, file));
    EXPECT_EQ(image.GetNumFrames(), 1);
    // inside.pixels is row-major, so row 1, column 2 is element 6.
    EXPECT_EQ(IndexFromTop(image, 2, 1), inside.pixels[1 * 4 + 2]);

    CRaster dims;
    // An escape of -1 reads only the screen size: width and height are set, but no picture is
    // made.
    dims.SetEscape(-1);
    ASSERT_TRUE(DecodeGif(dims, file));
    EXPECT_EQ(dims.GetWidth(), 5u);
    EXPECT_EQ(dims.GetHeight(), 5u);
    EXPECT_FALSE(dims.IsValid());

    // A single frame smaller than the screen with a transparent index: the
    // rest of the screen takes that index, so it is transparent too.
    Frame small{0, 0, 4, 4, false, {}, 3, 0, true, RandomPixels(4, 4, 3, rng)};
    const Bytes one = WriteWithGiflib(5, 5, RandomMap(4, rng), {small});
    CRaster clear;
    ASSERT_TRUE(DecodeGif(clear, one));
    EXPECT_EQ(clear.GetTransIndex(), 3);
    // (4,4) is outside the frame, so it holds the transparent index 3.
    EXPECT_EQ(IndexFromTop(clear, 4, 4), 3);
    EXPECT_EQ(IndexFromTop(clear, 3, 3), small.pixels[3 * 4 + 3]);
}

// The texture loader's path: a grey mask decoded from memory with an image of
// no type, read as grey values with rows counted from the bottom.
TEST(RasterGIFDecode, TextureMaskGreyValues)
{
    // Index i is the grey level i, so reading an index as grey gives the same number.
    std::vector<GifColorType> grey(256);
    for (int i = 0; i < 256; ++i)
        grey[i] = GifColorType{uint8_t(i), uint8_t(i), uint8_t(i)};
    Frame f;
    f.width = 37;
    f.height = 23;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            f.pixels.push_back(uint8_t((x * 7 + y * 11) & 0xFF));
    const Bytes file = WriteWithGiflib(f.width, f.height, grey, {f});

    // An image built with type 0, decoded with an explicit GIF format.
    CRaster mask(0);
    mask.Decode(file.data(), uint32_t(file.size()), 2);
    ASSERT_TRUE(mask.IsValid());
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            // GetPixelGray counts rows from the bottom, so row y matches source row height-1-y.
            const int fromTop = f.height - 1 - y;
            ASSERT_EQ(mask.GetPixelGray(x, y), f.pixels[fromTop * f.width + x]);
        }
    }
    // Destroy succeeds and leaves the image invalid.
    EXPECT_TRUE(mask.Destroy());
    EXPECT_FALSE(mask.IsValid());
}

// ---------------------------------------------------------------------------
// Our encoder, read back by giflib and by our decoder.

struct EncodeCase {
    uint32_t compression;
    uint32_t bpp;
    int width, height;
    bool runs;
};

void PrintTo(const EncodeCase& c, std::ostream* os)
{
    // Names the compression in gtest output; any other value prints as LZW.
    const char* compression = c.compression == CRasterGIF::kCompressNone  ? "none"
                              : c.compression == CRasterGIF::kCompressRLE ? "RLE"
                                                                           : "LZW";
    *os << compression << ", " << c.bpp << " bpp, " << c.width << "x" << c.height << (c.runs ? ", runs" : ", noise");
}

class OwnEncoder : public testing::TestWithParam<EncodeCase> {};

TEST_P(OwnEncoder, GiflibReadsWhatWeWrite)
{
    const EncodeCase& c = GetParam();
    // Seeded per case, so tables and pixels repeat between runs.
    std::mt19937 rng(c.width * 31 + c.bpp + c.compression);
    CRaster image(c.width, c.height, c.bpp);
    ASSERT_TRUE(image.IsValid());
    // The palette size follows the bit depth (2, 16 or 256), and pixel values are drawn below it.
    const int colors = int(image.GetNumColors());
    for (int i = 0; i < colors; ++i)
        image.SetPaletteColor(uint8_t(i), uint8_t(rng()), uint8_t(rng()), uint8_t(rng()));
    const auto pixels = RandomPixels(c.width, c.height, colors, rng, c.runs);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            image.SetPixelIndex(x, c.height - 1 - y, pixels[y * c.width + x]);
    // Sets compression for format 2 only.
    image.SetCodecOption(c.compression, 2);

    const Bytes file = GifBytes(image);
    ASSERT_FALSE(file.empty());

    const GiflibFile theirs = ReadWithGiflib(file);
    ASSERT_TRUE(theirs.ok);
    ASSERT_EQ(theirs.images.size(), 1u);
    // giflib gives indices top row first, so they compare with the source directly.
    EXPECT_EQ(theirs.images[0].pixels, pixels);
    ASSERT_EQ(theirs.images[0].colors.size(), size_t(colors));
    // Entry 1 exists in every palette, even the 1-bit one.
    EXPECT_EQ(theirs.images[0].colors[1].Red, image.GetPaletteColor(1).rgbRed);

    CRaster back;
    ASSERT_TRUE(DecodeGif(back, file));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(IndexFromTop(back, x, y), pixels[y * c.width + x]);
}

// Every compression at 1, 4 and 8 bits, with noise and runs; 2000 x 3 gives long rows, 400 x 300 a
// large LZW stream.
INSTANTIATE_TEST_SUITE_P(
    Compressions, OwnEncoder,
    testing::Values(EncodeCase{CRasterGIF::kCompressNone, 1, 19, 7, false},
                    EncodeCase{CRasterGIF::kCompressNone, 8, 200, 120, false},
                    EncodeCase{CRasterGIF::kCompressRLE, 1, 33, 9, true},
                    EncodeCase{CRasterGIF::kCompressRLE, 4, 150, 90, true},
                    EncodeCase{CRasterGIF::kCompressRLE, 8, 320, 200, true},
                    EncodeCase{CRasterGIF::kCompressRLE, 8, 97, 61, false},
                    EncodeCase{CRasterGIF::kCompressRLE, 8, 2000, 3, true},
                    EncodeCase{CRasterGIF::kCompressLZW, 1, 5, 3, false},
                    EncodeCase{CRasterGIF::kCompressLZW, 4, 77, 41, true},
                    EncodeCase{CRasterGIF::kCompressLZW, 8, 400, 300, false},
                    EncodeCase{CRasterGIF::kCompressLZW, 8, 400, 300, true}));

TEST(RasterGIFEncode, LongRunsOfOneValue)
{
    // Runs long enough to fill the decoder's table several times.
    for (uint32_t compression : {CRasterGIF::kCompressNone, CRasterGIF::kCompressRLE, CRasterGIF::kCompressLZW}) {
        CRaster image(1000, 200, 8);
        // All index 7 except every third pixel of stored row 100, which becomes 9.
        image.Clear(7);
        for (int x = 0; x < 1000; x += 3)
            image.SetPixelIndex(x, 100, 9);
        image.SetCodecOption(compression, 2);
        const Bytes file = GifBytes(image);
        ASSERT_FALSE(file.empty());
        const GiflibFile theirs = ReadWithGiflib(file);
        ASSERT_TRUE(theirs.ok) << compression;
        const auto& px = theirs.images[0].pixels;
        EXPECT_EQ(px[0], 7);
        // Stored row 100 of 200 is row 99 from the top; column 3 is a multiple of 3 (9), column 4
        // is not (7).
        EXPECT_EQ(px[99 * 1000 + 3], 9);
        EXPECT_EQ(px[99 * 1000 + 4], 7);
    }
}

TEST(RasterGIFEncode, TrueColourBecomesTiles)
{
    CRaster image(40, 20, 24);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            image.SetPixelColor(x, y, RGBQUAD{uint8_t(x * 6), uint8_t(y * 12), uint8_t(x + y), 0});
    const Bytes file = GifBytes(image);
    ASSERT_FALSE(file.empty());

    const GiflibFile theirs = ReadWithGiflib(file);
    ASSERT_TRUE(theirs.ok);
    // Six frames at these sizes mean tiles of 17 x 15 (255 pixels, so each tile fits a 256-colour
    // table), three across (17+17+6) and two down (15+5).
    ASSERT_EQ(theirs.images.size(), 6u);
    EXPECT_EQ(theirs.images[2].width, 6);
    EXPECT_EQ(theirs.images[2].left, 34);
    EXPECT_EQ(theirs.images[3].height, 5);
    EXPECT_EQ(theirs.images[3].top, 15);

    CRaster back;
    ASSERT_TRUE(DecodeGif(back, file)) << back.GetLastError();
    // Decoding composes the tiles back into a 24-bit picture with every colour exact.
    EXPECT_EQ(back.GetBpp(), 24u);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const RGBQUAD a = image.GetPixelColor(x, y), b = back.GetPixelColor(x, y);
            ASSERT_EQ(a.rgbBlue, b.rgbBlue) << x << "," << y;
            ASSERT_EQ(a.rgbGreen, b.rgbGreen);
            ASSERT_EQ(a.rgbRed, b.rgbRed);
        }
    }
}

TEST(RasterGIFEncode, MultiFrameWithLoops)
{
    CRaster a(8, 6, 4), b(8, 6, 4);
    // Both pages share one standard palette, so their indices mean the same colours.
    a.SetStdPalette();
    b.SetStdPalette();
    a.Clear(3);
    b.Clear(5);
    // Stored row 5 of 6 is the top row, so this is the top-left pixel.
    b.SetPixelIndex(0, 5, 1);
    CRaster* pages[] = {&a, &b};
    for (int loops : {0, 1, 4}) {
        CRasterGIF gif;
        gif.SetLoops(loops);
        gif.SetComment("two pages");
        CRasterMemFile out;
        ASSERT_TRUE(out.Open());
        ASSERT_TRUE(gif.Encode(&out, pages, 2, true));
        const Bytes file(out.GetBuffer(false), out.GetBuffer(false) + out.Size());
        const GiflibFile theirs = ReadWithGiflib(file);
        ASSERT_TRUE(theirs.ok);
        ASSERT_EQ(theirs.images.size(), 2u);
        // Loop counts 0 and 4 give one application block; 1 gives none.
        EXPECT_EQ(theirs.loopExtensions, loops == 1 ? 0 : 1);
        // giflib's index 0 of page 1 is the top-left pixel set to 1; the next pixel keeps 5.
        EXPECT_EQ(theirs.images[1].pixels[0], 1);
        EXPECT_EQ(theirs.images[1].pixels[1], 5);
        CRaster second;
        second.SetFrame(1);
        ASSERT_TRUE(DecodeGif(second, file));
        EXPECT_EQ(IndexFromTop(second, 0, 0), 1);
    }
    CRasterGIF gif;
    CRasterMemFile out;
    ASSERT_TRUE(out.Open());
    // Each misuse fails with its own message, checked right after the call.
    EXPECT_FALSE(gif.Encode(&out, pages, 0));
    EXPECT_STREQ(gif.GetLastError(), "multipage GIF, no images!");
    CRaster* withNull[] = {&a, nullptr};
    EXPECT_FALSE(gif.Encode(&out, withNull, 2));
    EXPECT_STREQ(gif.GetLastError(), "Bad image pointer");
    EXPECT_FALSE(gif.Encode(static_cast<CRasterFile*>(nullptr), pages, 2));
    EXPECT_STREQ(gif.GetLastError(), "invalid file pointer");
    // A side of more than 16 bits cannot be written, alone or as a page.
    CRaster wide(65536, 1, 1);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_FALSE(wide.Encode(buffer, size, 2));
    EXPECT_STREQ(wide.GetLastError(), "GIF: image too large for the format");
    CRaster tall(1, 65536, 1);
    CRaster* withTall[] = {&a, &tall};
    EXPECT_FALSE(gif.Encode(&out, withTall, 2));
    EXPECT_STREQ(gif.GetLastError(), "GIF: image too large for the format");
}

// ---------------------------------------------------------------------------
// Damaged and hostile input.

// A 2 x 2 frame with a 4-colour global table and the given LZW bytes.
Bytes CraftedGif(uint16_t screenW, uint16_t screenH, uint16_t frameW, uint16_t frameH, uint8_t codeSize,
                 const Bytes& data)
{
    // Packed byte 0x81: global table present, 2^(1+1) = 4 entries; background index 0 and aspect 0
    // follow.
    Bytes f = {'G', 'I', 'F', '8', '9', 'a', uint8_t(screenW), uint8_t(screenW >> 8), uint8_t(screenH),
               uint8_t(screenH >> 8), 0x81, 0, 0};
    for (int i = 0; i < 4; ++i)
        f.insert(f.end(), {uint8_t(i * 60), uint8_t(i * 60), uint8_t(i * 60)});
    // Image descriptor at (0,0), no local table, not interlaced, then the LZW minimum code size.
    f.insert(f.end(), {',', 0, 0, 0, 0, uint8_t(frameW), uint8_t(frameW >> 8), uint8_t(frameH),
                       uint8_t(frameH >> 8), 0, codeSize});
    // One sub-block with a one-byte length, so `data` must stay at or below 255 bytes.
    f.push_back(uint8_t(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    // A zero-length block ends the image data; ';' ends the file.
    f.insert(f.end(), {0, ';'});
    return f;
}

// Packs codes least significant bit first, at `bits` bits each, from code
// number `widenAt` on at one bit more.
Bytes PackCodes(const std::vector<int>& codes, int bits, size_t widenAt = SIZE_MAX)
{
    // GIF packs codes from the least significant bit; any bits left at the end go out in a last
    // partial byte.
    Bytes out;
    uint32_t acc = 0;
    int n = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int c = codes[i];
        // The width grows before code `widenAt` is written: ({4,1,2,3,0,5}, 3, 4) writes 4, 1, 2,
        // 3 in 3 bits and 0, 5 in 4 bits.
        if (i == widenAt)
            ++bits;
        acc |= uint32_t(c) << n;
        n += bits;
        while (n >= 8) {
            out.push_back(uint8_t(acc));
            acc >>= 8;
            n -= 8;
        }
    }
    if (n)
        out.push_back(uint8_t(acc));
    return out;
}

TEST(RasterGIFHostile, CodeBeyondNextSlotEndsTheFrame)
{
    // clear, 1, then code 7 where the next free slot is 6: a decoder that
    // followed it would chain through entries that do not exist yet.
    const Bytes file = CraftedGif(2, 2, 2, 2, 2, PackCodes({4, 1, 7, 7, 7, 5}, 3));
    CRaster image;
    ASSERT_TRUE(DecodeGif(image, file));
    // Only the first pixel is painted; the pixels after the refused code keep 0.
    EXPECT_EQ(IndexFromTop(image, 0, 0), 1);
    EXPECT_EQ(IndexFromTop(image, 1, 0), 0);
    EXPECT_EQ(IndexFromTop(image, 1, 1), 0);
}

// Codes packed the way a decoder reads them: after the first code following
// a clear every code defines a table entry, and the width grows when the
// next entry no longer fits, up to 12 bits.
Bytes PackLikeDecoder(const std::vector<int>& codes, int codeSize)
{
    // Reproduces the decoder's width rules so codes written here are read at the widths a decoder
    // expects.
    const int clear = 1 << codeSize;
    Bytes out;
    uint64_t acc = 0;
    int n = 0;
    int bits = codeSize + 1;
    int nextSlot = clear + 2;
    bool afterClear = true;
    for (int c : codes) {
        // Each code is written at the current width before the table grows, so the code that fills
        // a width still uses it.
        acc |= uint64_t(c) << n;
        n += bits;
        while (n >= 8) {
            out.push_back(uint8_t(acc));
            acc >>= 8;
            n -= 8;
        }
        if (c == clear) {
            bits = codeSize + 1;
            nextSlot = clear + 2;
            afterClear = true;
            continue;
        }
        // The first code after a clear makes no entry; each later one adds one until 4096. For
        // code size 2, slots reach 8 after clear, 1, 2, 3, so the next code is 4 bits wide.
        if (!afterClear && nextSlot < 4096)
            ++nextSlot;
        afterClear = false;
        if (nextSlot >= (1 << bits) && bits < 12)
            ++bits;
    }
    if (n)
        out.push_back(uint8_t(acc));
    return out;
}

// Splits LZW bytes into data sub-blocks of 255 bytes.
Bytes SubBlocks(const Bytes& data)
{
    // Each chunk gets a length byte; 600 bytes become blocks of 255, 255 and 90. The caller adds
    // the zero terminator.
    Bytes out;
    for (size_t i = 0; i < data.size(); i += 255) {
        const size_t k = std::min<size_t>(255, data.size() - i);
        out.push_back(uint8_t(k));
        out.insert(out.end(), data.begin() + long(i), data.begin() + long(i + k));
    }
    return out;
}

TEST(RasterGIFDecode, DamagedExtensionEndsTheFrameCount)
{
    // Two frames with a malformed graphic control block (size 5) between
    // them: the decode stops there, so only the first frame is counted and
    // asking for the second fails instead of returning the first.
    const Bytes one = CraftedGif(2, 2, 2, 2, 2, PackCodes({4, 1, 2, 3, 0, 5}, 3, 4));
    // Drops the trailer so a second frame can follow.
    Bytes file(one.begin(), one.end() - 1);
    // A graphic control extension with a length byte of 5, where the one WriteWithGiflib writes
    // has 4, then five bytes and a terminator.
    file.insert(file.end(), {'!', 0xF9, 5, 0, 0, 0, 0, 0, 0});
    // Skips the 13-byte header and the 12-byte table, so the first frame's descriptor and data
    // follow again, with the trailer.
    file.insert(file.end(), one.begin() + 13 + 12, one.end());
    CRaster first;
    ASSERT_TRUE(DecodeGif(first, file));
    EXPECT_EQ(first.GetNumFrames(), 1);
    CRaster second;
    second.SetFrame(1);
    EXPECT_FALSE(DecodeGif(second, file));
    EXPECT_EQ(second.GetNumFrames(), 1);
}

TEST(RasterGIFDecode, DataEndingWithoutAnEndCodeKeepsTheNextFrame)
{
    // The first frame's codes stop after one pixel, with no end code, just
    // before its terminator; the second frame sets pixel (0, 0) to 2.
    const Bytes one = CraftedGif(2, 2, 2, 2, 2, PackCodes({4, 1}, 3));
    // The first frame's data, with no end code, ends at its zero block; the trailer is dropped.
    Bytes file(one.begin(), one.end() - 1);
    const Bytes codes = PackCodes({4, 2, 5}, 3);
    // A second 2 x 2 descriptor at (0,0) with code size 2, then the length of its one sub-block.
    file.insert(file.end(), {',', 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, uint8_t(codes.size())});
    file.insert(file.end(), codes.begin(), codes.end());
    file.insert(file.end(), {0, ';'});
    CRaster image;
    image.SetFrame(1);
    ASSERT_TRUE(DecodeGif(image, file));
    EXPECT_EQ(image.GetNumFrames(), 2);
    EXPECT_EQ(IndexFromTop(image, 0, 0), 2);
}

TEST(RasterGIFDecode, FullTableWithoutClearKeepsDecoding)
{
    // 5000 literal codes without a clear: the table fills at 4096 entries,
    // codes stay 12 bits wide and keep their literal meaning.
    constexpr int kW = 100, kH = 50;
    // The file starts with a clear code (4 for code size 2).
    std::vector<int> codes{4};
    // Every value is a literal from 0 to 3, so no code ever refers to a table entry.
    for (int i = 0; i < kW * kH; ++i)
        codes.push_back((i * 7 + i / 13) % 4);
    // End code 5 after the 5000 pixels.
    codes.push_back(5);
    // The stream exceeds 255 bytes, so it is split into sub-blocks and packed at the decoder's
    // widths.
    const Bytes data = SubBlocks(PackLikeDecoder(codes, 2));
    // Same header as CraftedGif: 0x81 means a 4-entry global table; 100 and 50 fit the low size
    // bytes.
    Bytes file = {'G', 'I', 'F', '8', '9', 'a', kW, 0, kH, 0, 0x81, 0, 0};
    for (int i = 0; i < 4; ++i)
        file.insert(file.end(), {uint8_t(i * 60), uint8_t(i * 60), uint8_t(i * 60)});
    file.insert(file.end(), {',', 0, 0, 0, 0, kW, 0, kH, 0, 0, 2});
    file.insert(file.end(), data.begin(), data.end());
    file.insert(file.end(), {0, ';'});

    CRaster image;
    ASSERT_TRUE(DecodeGif(image, file));
    for (int i = 0; i < kW * kH; ++i)
        ASSERT_EQ(IndexFromTop(image, i % kW, i / kW), codes[size_t(i) + 1]) << i;
}

TEST(RasterGIFDecode, StringsLongerThanARowWrapAcrossRows)
{
    // Long runs in narrow frames make strings that span many rows.
    std::mt19937 rng(11);
    for (int width : {1, 2, 3, 7}) {
        for (bool interlace : {false, true}) {
            Frame f;
            f.width = width;
            // Heights 3000, 1500, 1000 and 428, all near 3000 pixels.
            f.height = 3000 / width;
            f.interlace = interlace;
            for (int i = 0; i < f.width * f.height; ++i)
                f.pixels.push_back(uint8_t(i < 2500 ? 3 : (i / 37) % 4));
            const Bytes file = WriteWithGiflib(f.width, f.height, RandomMap(4, rng), {f});
            CRaster image;
            ASSERT_TRUE(DecodeGif(image, file));
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x)
                    ASSERT_EQ(IndexFromTop(image, x, y), f.pixels[size_t(y * f.width + x)])
                        << width << " " << interlace << " " << x << "," << y;
        }
    }
}

TEST(RasterGIFHostile, BadFilesFailCleanly)
{
    // Resets the memory limit so the huge-screen case meets the default limit.
    CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory);
    // After clear, 1, 2, 3 the decoder's table reaches 8 entries and codes
    // widen to 4 bits.
    const Bytes good = CraftedGif(2, 2, 2, 2, 2, PackCodes({4, 1, 2, 3, 0, 5}, 3, 4));
    {
        CRaster image;
        ASSERT_TRUE(DecodeGif(image, good));
        EXPECT_EQ(IndexFromTop(image, 1, 1), 0);
        // Pixels 1, 2 on the top row and 3, 0 below: (1,1) is 0 and (0,1) is 3.
        EXPECT_EQ(IndexFromTop(image, 0, 1), 3);
    }
    // Every truncation of a valid file decodes or fails without harm.
    std::mt19937 rng(5);
    // Interlaced, transparent index 3, 64 colours, written twice so cuts fall in both frames.
    Frame f{0, 0, 30, 20, true, {}, 3, 0, false, RandomPixels(30, 20, 64, rng)};
    const Bytes big = WriteWithGiflib(30, 20, RandomMap(64, rng), {f, f});
    // Every prefix from empty to one byte short; only finishing matters, so the result is ignored.
    for (size_t n = 0; n < big.size(); ++n) {
        CRaster image;
        const Bytes cut(big.begin(), big.begin() + n);
        DecodeGif(image, cut);
    }
    struct Case {
        const char* name;
        Bytes file;
        const char* text;
    };
    // 65535 x 65535 is over the memory limit; a zero width, or a frame larger than the 2 x 2
    // screen, leaves no frame to show.
    const Case cases[] = {
        {"not a gif", Bytes{'P', 'N', 'G', '8', 0, 0, 0, 0, 0, 0, 0, 0, 0}, "GIF: not a GIF file"},
        {"huge screen", CraftedGif(65535, 65535, 2, 2, 2, PackCodes({4, 1, 2, 3, 0, 5}, 3)),
         "RASTER_MAX_MEMORY exceeded"},
        {"zero-size frame", CraftedGif(2, 2, 0, 2, 2, PackCodes({4, 1, 5}, 3)), "GIF: no usable frame"},
        {"frame too wide", CraftedGif(2, 2, 3, 2, 2, PackCodes({4, 1, 5}, 3)), "GIF: no usable frame"},
        {"frame too tall", CraftedGif(2, 2, 2, 3, 2, PackCodes({4, 1, 5}, 3)), "GIF: no usable frame"},
    };
    for (const Case& c : cases) {
        // A valid 3 x 3 picture exists before each failed decode.
        CRaster image(3, 3, 8);
        EXPECT_FALSE(DecodeGif(image, c.file)) << c.name;
        EXPECT_STREQ(image.GetLastError(), c.text) << c.name;
        // A failed decode leaves the earlier picture in place.
        EXPECT_TRUE(image.IsValid()) << c.name;
    }
    // Code sizes outside 2..9 cannot be decoded: the file is refused, never
    // shown as an empty frame.
    for (uint8_t size : {1, 10, 11, 12}) {
        CRaster image;
        EXPECT_FALSE(DecodeGif(image, CraftedGif(2, 2, 2, 2, size, PackCodes({4, 1, 2, 3, 0, 5}, 3)))) << int(size);
        EXPECT_FALSE(image.IsValid()) << int(size);
        EXPECT_STREQ(image.GetLastError(), "GIF: LZW minimum code size not supported") << int(size);
    }
}

// ---------------------------------------------------------------------------
// Animation: frames composed as GIF89a describes, checked against giflib's
// frames composed the same way here.

struct Rgba {
    // Colour with opacity; a = 0 is transparent.
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
using Picture = std::vector<Rgba>; // top row first

// giflib's decode of `file`, frames 0 to `frame` composed: the canvas starts
// at the background (transparent when one of these frames has a transparent
// index, else the global table's background colour); each frame paints its
// opaque pixels in its own table's colours; before the next frame, disposal
// 2 restores the frame's rectangle to the background and 3 to what was
// there before it.
Picture ComposeWithGiflib(const Bytes& data, int frame)
{
    GifMemorySource st{&data};
    int error = 0;
    GifFileType* gif = DGifOpen(&st, GifMemorySource::Read, &error);
    EXPECT_NE(gif, nullptr);
    if (!gif)
        return {};
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    const int w = gif->SWidth, h = gif->SHeight;
    // One graphic control block per image; frames without one become disposal 0 with no
    // transparency.
    std::vector<GraphicsControlBlock> gcbs(size_t(gif->ImageCount));
    bool transparent = false;
    for (int i = 0; i < gif->ImageCount; ++i) {
        if (DGifSavedExtensionToGCB(gif, i, &gcbs[size_t(i)]) != GIF_OK)
            gcbs[size_t(i)] = GraphicsControlBlock{0, false, 0, NO_TRANSPARENT_COLOR};
        // Only frames up to `frame` count, so a later frame's transparency does not change an
        // earlier picture.
        if (i <= frame && gcbs[size_t(i)].TransparentColor != NO_TRANSPARENT_COLOR)
            transparent = true;
    }
    // Opaque black unless a global table holds the background index.
    Rgba background{0, 0, 0, 255};
    if (transparent) {
        background = Rgba{};
    } else if (gif->SColorMap && gif->SBackGroundColor < gif->SColorMap->ColorCount) {
        const GifColorType c = gif->SColorMap->Colors[gif->SBackGroundColor];
        background = Rgba{c.Red, c.Green, c.Blue, 255};
    }
    Picture canvas(size_t(w * h), background);
    for (int i = 0; i <= frame && i < gif->ImageCount; ++i) {
        const SavedImage& img = gif->SavedImages[i];
        const GifImageDesc& d = img.ImageDesc;
        const GraphicsControlBlock& gcb = gcbs[size_t(i)];
        // The canvas before this frame, restored by disposal 3 (DISPOSE_PREVIOUS).
        const Picture before = canvas;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                // RasterBits is row-major in display order, since DGifSlurp undoes interlacing.
                const int p = img.RasterBits[y * d.Width + x];
                if (p == gcb.TransparentColor)
                    continue;
                const GifColorType c = map->Colors[p];
                canvas[size_t((d.Top + y) * w + d.Left + x)] = Rgba{c.Red, c.Green, c.Blue, 255};
            }
        }
        // The requested frame is shown as painted; its disposal would only matter for the next
        // frame.
        if (i == frame)
            break;
        for (int y = d.Top; y < d.Top + d.Height; ++y) {
            for (int x = d.Left; x < d.Left + d.Width; ++x) {
                // Only methods 2 and 3 change the canvas; 0 and 1 leave the frame in place.
                if (gcb.DisposalMode == DISPOSE_BACKGROUND)
                    canvas[size_t(y * w + x)] = background;
                else if (gcb.DisposalMode == DISPOSE_PREVIOUS)
                    canvas[size_t(y * w + x)] = before[size_t(y * w + x)];
            }
        }
    }
    DGifCloseFile(gif, &error);
    return canvas;
}

// Our decoded image as colours with opacity, top row first.
Picture OurPicture(const CRaster& image)
{
    const int w = int(image.GetWidth()), h = int(image.GetHeight());
    Picture out;
    for (int top = 0; top < h; ++top) {
        // Walks our bottom-up rows from the top to match the reference.
        const int y = h - 1 - top;
        for (int x = 0; x < w; ++x) {
            Rgba px;
            // Paletted images take opacity from the transparent index: 0 for that index, 255 for
            // any other.
            if (image.GetBpp() <= 8) {
                const uint8_t i = image.GetPixelIndex(x, y);
                const RGBQUAD c = image.GetPaletteColor(i);
                px = Rgba{c.rgbRed, c.rgbGreen, c.rgbBlue, uint8_t(i == image.GetTransIndex() ? 0 : 255)};
            } else {
                const RGBQUAD c = image.GetPixelColor(x, y, false);
                // Without a valid alpha channel, every pixel is opaque.
                px = Rgba{c.rgbRed, c.rgbGreen, c.rgbBlue, image.AlphaIsValid() ? image.AlphaGet(x, y) : uint8_t(255)};
            }
            out.push_back(px);
        }
    }
    return out;
}

// Same opacity everywhere, same colour where opaque.
testing::AssertionResult SamePicture(const Picture& ours, const Picture& want, int width)
{
    // Different sizes fail at once, before any pixel is read.
    if (ours.size() != want.size())
        return testing::AssertionFailure() << "size " << ours.size() << " != " << want.size();
    for (size_t i = 0; i < ours.size(); ++i) {
        const Rgba& a = ours[i];
        const Rgba& b = want[i];
        // Opacity must match everywhere, but colour only where the reference is opaque, since a
        // transparent pixel's colour is never shown. The first mismatch is reported as x,y.
        if (a.a != b.a || (b.a != 0 && (a.r != b.r || a.g != b.g || a.b != b.b)))
            return testing::AssertionFailure()
                   << "pixel " << i % size_t(width) << "," << i / size_t(width) << ": ours (" << int(a.r) << ","
                   << int(a.g) << "," << int(a.b) << "," << int(a.a) << ") want (" << int(b.r) << "," << int(b.g)
                   << "," << int(b.b) << "," << int(b.a) << ")";
    }
    return testing::AssertionSuccess();
}

Frame Rect(int left, int top, int width, int height, std::vector<uint8_t> pixels, int disposal = 0,
           int transparent = -1)
{
    Frame f;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    f.pixels = std::move(pixels);
    f.disposal = disposal;
    // The control block is written only when disposal or transparency needs it.
    f.withGce = disposal != 0 || transparent >= 0;
    f.transparent = transparent;
    return f;
}

Bytes Text(const char* s)
{
    // Unlike a C string, no terminating zero, so application identifiers are exactly 11 bytes.
    return Bytes(s, s + std::strlen(s));
}

std::vector<GifColorType> Colours(int n, int seed)
{
    // A fixed seed per call, so a table is the same in every case that asks for it.
    std::mt19937 rng(static_cast<unsigned>(seed));
    return RandomMap(n, rng);
}

// A comment extension with no sub-blocks: only its terminator follows the label.
const Extension kEmptyComment{0xFE, {}};
// An application extension holding only its 11-byte identifier.
const Extension kEmptyXmp{0xFF, {Text("XMP DataXMP")}};

struct ComposeCase {
    std::string name;
    int width, height;
    std::vector<GifColorType> global;
    std::vector<Frame> frames;
    int background;
    // Checked only on the last frame's picture.
    uint32_t wantBpp; // of the last frame's picture
};

std::vector<ComposeCase> ComposeCases()
{
    // One generator serves all cases in order, so adding a case changes the pixels of every later
    // one.
    std::mt19937 rng(21);
    const auto map4 = Colours(4, 1);
    const auto map2 = Colours(2, 2);
    const auto map256 = Colours(256, 3);
    const auto full = [&](int colours) { return RandomPixels(6, 5, colours, rng); };
    std::vector<ComposeCase> cases;

    Frame commented = Rect(0, 0, 6, 5, full(4));
    commented.extensions = {kEmptyComment};
    // The fields are name, screen size, global table, frames, background index and expected depth.
    cases.push_back({"empty comment before the only frame", 6, 5, map4, {commented}, 0, 4});

    std::vector<Frame> three = {Rect(0, 0, 6, 5, full(4)), Rect(1, 1, 3, 2, RandomPixels(3, 2, 4, rng)),
                                Rect(2, 0, 4, 5, RandomPixels(4, 5, 4, rng))};
    three[1].extensions = {kEmptyComment};
    three[2].extensions = {kEmptyXmp, kEmptyComment};
    cases.push_back({"empty comment and application data between frames", 6, 5, map4, three, 0, 4});

    Frame xmpFirst = Rect(0, 0, 6, 5, full(4));
    xmpFirst.extensions = {kEmptyXmp};
    cases.push_back({"empty application data before the only frame", 6, 5, map4, {xmpFirst}, 0, 4});

    for (int disposal : {2, 3}) {
        for (int transparent : {-1, 3}) {
            // The first frame covers the screen; the second is disposed of
            // before the third, which overlaps it.
            std::vector<Frame> frames = {
                Rect(0, 0, 6, 5, full(3), 1, transparent),
                Rect(1, 1, 3, 3, {0, 1, 2, 3, 3, 0, 1, 2, 0}, disposal, transparent),
                Rect(2, 2, 4, 3, RandomPixels(4, 3, 4, rng), 0, transparent),
            };
            cases.push_back({"disposal " + std::to_string(disposal) +
                                 (transparent >= 0 ? " with transparency" : " without transparency"),
                             6, 5, map4, frames, 2, 4});
        }
    }

    // Packed 1-bit rows: disposal touches part of a byte.
    cases.push_back({"disposal 3 and 2 on a 1-bit canvas", 11, 4, map2,
                     {Rect(0, 0, 11, 4, RandomPixels(11, 4, 2, rng), 1),
                      Rect(3, 1, 6, 2, {1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1}, 3),
                      Rect(1, 2, 9, 2, RandomPixels(9, 2, 2, rng), 2), Rect(0, 0, 2, 2, {1, 1, 0, 1})},
                     1, 1});

    // Disposal 2 of a frame smaller than the screen as the first frame: the
    // background shows around and after it.
    cases.push_back({"first frame disposed to the background", 6, 5, map4,
                     {Rect(1, 1, 2, 2, {1, 2, 3, 1}, 2), Rect(3, 2, 2, 2, {2, 2, 1, 1}, 3),
                      Rect(0, 0, 2, 1, {3, 3})},
                     1, 4});

    // Transparency belongs to one frame: the second paints index 0 opaque.
    cases.push_back({"transparent index of one frame only", 6, 5, map4,
                     {Rect(0, 0, 6, 5, full(4), 1, 0), Rect(0, 0, 6, 5, full(4))}, 0, 24});

    Frame localA = Rect(0, 0, 6, 5, full(4));
    localA.localMap = Colours(4, 7);
    Frame localB = Rect(2, 1, 3, 3, RandomPixels(3, 3, 4, rng), 0, 1);
    localB.localMap = Colours(4, 8);
    Frame globalAfter = Rect(0, 3, 2, 2, {0, 1, 2, 3});
    cases.push_back({"two local tables, then the global one", 6, 5, map4, {localA, localB, globalAfter}, 0, 24});

    // Differing tables without transparency: disposal 2 restores the
    // global background colour, 3 the picture before.
    Frame localC = Rect(1, 0, 4, 3, RandomPixels(4, 3, 4, rng), 2);
    localC.localMap = Colours(4, 10);
    Frame localD = Rect(0, 2, 3, 3, RandomPixels(3, 3, 4, rng), 3);
    localD.localMap = Colours(4, 11);
    cases.push_back({"local tables disposed without transparency", 6, 5, map4,
                     {Rect(0, 0, 6, 5, full(4), 1), localC, localD, Rect(2, 1, 2, 2, {3, 2, 1, 0})}, 3, 24});

    Frame oneBit = Rect(0, 0, 6, 5, full(2), 1);
    oneBit.localMap = map2;
    // 256 local colours with transparent index 200, after a 1-bit frame and with no global table.
    Frame eightBit = Rect(1, 1, 4, 3, RandomPixels(4, 3, 256, rng), 0, 200);
    eightBit.localMap = map256;
    cases.push_back({"1-bit frame then 8-bit frame", 6, 5, {}, {oneBit, eightBit}, 0, 24});
    return cases;
}

TEST(RasterGIFCompose, FramesLookAsGiflibComposesThem)
{
    for (const ComposeCase& c : ComposeCases()) {
        SCOPED_TRACE(c.name);
        // The tested file still has its extensions; only the reference drops them.
        const Bytes file = WriteWithGiflib(c.width, c.height, c.global, c.frames, c.background);
        // giflib reads the byte after an empty first sub-block as a length
        // too, so its reference is the same file without the extensions,
        // which hold no picture.
        std::vector<Frame> bare = c.frames;
        for (Frame& f : bare)
            f.extensions.clear();
        const Bytes reference = WriteWithGiflib(c.width, c.height, c.global, bare, c.background);
        for (int frame = 0; frame < int(c.frames.size()); ++frame) {
            SCOPED_TRACE(frame);
            CRaster image;
            // Each frame in turn, in a fresh image, composed from frame 0.
            image.SetFrame(frame);
            ASSERT_TRUE(DecodeGif(image, file)) << image.GetLastError();
            EXPECT_EQ(image.GetNumFrames(), int(c.frames.size()));
            ASSERT_EQ(image.GetWidth(), uint32_t(c.width));
            ASSERT_EQ(image.GetHeight(), uint32_t(c.height));
            // Compared with the reference composed up to the same frame.
            EXPECT_TRUE(SamePicture(OurPicture(image), ComposeWithGiflib(reference, frame), c.width));
            if (frame == int(c.frames.size()) - 1) {
                // Depth is checked only for the last frame, the one wantBpp describes.
                EXPECT_EQ(image.GetBpp(), c.wantBpp);
            }
        }
    }
}

TEST(RasterGIFCompose, FrameDelayAndDisposalAreTheShownFrames)
{
    const auto map = Colours(4, 5);
    // Disposal 2 forces a control block on a; b has none.
    Frame a = Rect(0, 0, 2, 2, {0, 1, 2, 3}, 2);
    Frame b = Rect(0, 0, 2, 2, {3, 2, 1, 0});
    a.extensions = {Extension{0xFE, {Text("first")}}};
    b.extensions = {Extension{0xFE, {Text("second")}}};
    const Bytes file = WriteWithGiflib(2, 2, map, {a, b});
    CRasterGIF gif;
    gif.SetFrame(1);
    CRasterMemFile in(file.data(), uint32_t(file.size()));
    ASSERT_TRUE(gif.Decode(&in));
    // Frame 1 has no control block, so it reports disposal 0 and delay 0.
    EXPECT_EQ(gif.GetDisposalMethod(), 0);
    EXPECT_EQ(gif.GetFrameDelay(), 0u);
    char comment[256];
    // Each decode reports the comment placed before the frame it showed.
    gif.GetComment(comment);
    EXPECT_STREQ(comment, "second");
    CRasterMemFile again(file.data(), uint32_t(file.size()));
    gif.SetFrame(0);
    ASSERT_TRUE(gif.Decode(&again));
    EXPECT_EQ(gif.GetDisposalMethod(), 2);
    // Frame 0's delay is the 5 written by WriteWithGiflib.
    EXPECT_EQ(gif.GetFrameDelay(), 5u);
    gif.GetComment(comment);
    EXPECT_STREQ(comment, "first");
}

TEST(RasterGIFCompose, LoopCountOnlyFromTheLoopBlock)
{
    struct Case {
        const char* name;
        Extension app;
        int32_t loops;
    };
    // The loop sub-block starts with 1, then a 16-bit little-endian count: {1, 7, 1} is 7 + 256 =
    // 263. A sub-block starting with 2 sets no count.
    const Case cases[] = {
        {"netscape", {0xFF, {Text("NETSCAPE2.0"), {1, 7, 1}}}, 263},
        {"animexts", {0xFF, {Text("ANIMEXTS1.0"), {1, 3, 0}}}, 3},
        {"netscape buffering block", {0xFF, {Text("NETSCAPE2.0"), {2, 0, 16, 0, 0}}}, 0},
        {"xmp", {0xFF, {Text("XMP DataXMP"), Text("<x:xmpmeta xmlns:x='adobe:ns:meta/'>")}}, 0},
        {"icc", {0xFF, {Text("ICCRGBG1012"), {0, 0, 2, 0x30}}}, 0},
        {"empty", kEmptyXmp, 0},
    };
    for (const Case& c : cases) {
        Frame f = Rect(0, 0, 2, 2, {0, 1, 2, 3});
        f.extensions = {c.app};
        const Bytes file = WriteWithGiflib(2, 2, Colours(4, 6), {f});
        CRasterGIF gif;
        CRasterMemFile in(file.data(), uint32_t(file.size()));
        ASSERT_TRUE(gif.Decode(&in)) << c.name;
        EXPECT_EQ(gif.GetLoops(), c.loops) << c.name;
        // Each file still decodes: pixel (1,1) is index 3.
        EXPECT_EQ(IndexFromTop(gif, 1, 1), 3) << c.name;
    }
}

TEST(RasterGIFCompose, ReusedImageStartsFromACleanInfoBlock)
{
    const auto map = Colours(4, 9);
    // Two frames with a transparent index, then a plain single frame.
    const Bytes animated = WriteWithGiflib(4, 4, map,
                                           {Rect(0, 0, 4, 4, std::vector<uint8_t>(16, 1), 1, 2),
                                            Rect(1, 1, 2, 2, {2, 3, 3, 2}, 0, 2)});
    const Bytes plain = WriteWithGiflib(4, 4, map, {Rect(0, 0, 4, 4, std::vector<uint8_t>(16, 2))});

    CRaster image;
    image.SetFrame(1);
    // Frame 1 of the animation sets transparent index 2 and delay 5.
    ASSERT_TRUE(DecodeGif(image, animated));
    EXPECT_EQ(image.GetTransIndex(), 2);
    EXPECT_EQ(image.GetFrameDelay(), 5u);
    image.SetFrame(0);
    // The second decode reuses the image, and the checks below expect none of the first file's
    // values.
    ASSERT_TRUE(DecodeGif(image, plain));
    EXPECT_EQ(image.GetTransIndex(), -1);
    EXPECT_EQ(image.GetNumFrames(), 1);
    EXPECT_EQ(image.GetFrameDelay(), 0u);
    // Pixel 5 of the 4-wide picture is (1,1), opaque, since the plain file has no transparency.
    EXPECT_EQ(OurPicture(image)[5].a, 255);

    // A tiled true-colour picture decodes all of its frames without
    // changing the frame the caller asked for.
    CRaster tiles(40, 20, 24);
    const Bytes tiled = GifBytes(tiles);
    CRaster reused;
    ASSERT_TRUE(DecodeGif(reused, tiled));
    EXPECT_EQ(reused.GetFrame(), 0);
    EXPECT_EQ(reused.GetBpp(), 24u);
    // Decoding another file after the tiled one succeeds.
    ASSERT_TRUE(DecodeGif(reused, plain)) << reused.GetLastError();

    // The codec object itself forgets the comment and loop count.
    Frame withInfo = Rect(0, 0, 4, 4, std::vector<uint8_t>(16, 0));
    // A comment and a loop block with count 4 before the only frame.
    withInfo.extensions = {Extension{0xFE, {Text("hello")}}, Extension{0xFF, {Text("NETSCAPE2.0"), {1, 4, 0}}}};
    const Bytes commented = WriteWithGiflib(4, 4, map, {withInfo});
    CRasterGIF gif;
    CRasterMemFile first(commented.data(), uint32_t(commented.size()));
    ASSERT_TRUE(gif.Decode(&first));
    EXPECT_EQ(gif.GetLoops(), 4);
    CRasterMemFile second(plain.data(), uint32_t(plain.size()));
    ASSERT_TRUE(gif.Decode(&second));
    // The plain file sets no loop count, so the value from the first file is gone.
    EXPECT_EQ(gif.GetLoops(), 0);
    char comment[256];
    gif.GetComment(comment);
    EXPECT_STREQ(comment, "");
}

// `count` frames of one pixel each, with no more data than the format
// needs, on a screen of the given size.
Bytes ManyTinyFrames(uint16_t screenW, uint16_t screenH, int count, uint16_t frameW, uint16_t frameH)
{
    // Packed 0x80 is a 2-entry global table, black and white; background and aspect are 0.
    Bytes f = {'G', 'I', 'F', '8', '9', 'a', uint8_t(screenW), uint8_t(screenW >> 8), uint8_t(screenH),
               uint8_t(screenH >> 8), 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    for (int i = 0; i < count; ++i) {
        // Places frame i at (i*163, i*97) reduced to the room left, so every frame lies inside the
        // screen.
        const auto l = uint16_t((i * 163) % (screenW - frameW + 1));
        const auto t = uint16_t((i * 97) % (screenH - frameH + 1));
        f.insert(f.end(), {',', uint8_t(l), uint8_t(l >> 8), uint8_t(t), uint8_t(t >> 8), uint8_t(frameW),
                           uint8_t(frameW >> 8), uint8_t(frameH), uint8_t(frameH >> 8), 0, 2});
        // clear, pixel 1, end
        const Bytes codes = PackCodes({4, 1, 5}, 3);
        f.push_back(uint8_t(codes.size()));
        f.insert(f.end(), codes.begin(), codes.end());
        // The zero block ends each frame's data.
        f.push_back(0);
    }
    f.push_back(';');
    return f;
}

TEST(RasterGIFCompose, ManyFramesCostTheirOwnRectangles)
{
    // 100 one-pixel frames on the largest screen: the last frame shows all
    // of them on one canvas.
    const Bytes file = ManyTinyFrames(16383, 16383, 100, 1, 1);
    // Under 3000 bytes: about 16 bytes per frame, while the screen is 16383 x 16383.
    ASSERT_LT(file.size(), 3000u);
    CRaster image;
    image.SetFrame(99);
    ASSERT_TRUE(DecodeGif(image, file)) << image.GetLastError();
    EXPECT_EQ(image.GetNumFrames(), 100);
    EXPECT_EQ(image.GetBpp(), 1u);
    // frameW is 1, so the placement reduces by 16383, the screen side.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(IndexFromTop(image, (i * 163) % 16383, (i * 97) % 16383), 1) << i;
    // No frame lands on (1,0), so it keeps index 0.
    EXPECT_EQ(IndexFromTop(image, 1, 0), 0);
}

TEST(RasterGIFCompose, FramesFarLargerThanTheirDataHitTheWorkLimit)
{
    // Frames of a whole 2048 x 2048 screen, each with one pixel of data.
    const Bytes file = ManyTinyFrames(2048, 2048, 200, 2048, 2048);
    CRaster image;
    image.SetFrame(199);
    EXPECT_FALSE(DecodeGif(image, file));
    EXPECT_STREQ(image.GetLastError(),
                 "GIF: work limit exceeded (the frames cover far more pixels than the file holds)");
    // The frame count stays 200 when the work limit stops the decode.
    EXPECT_EQ(image.GetNumFrames(), 200);
    // Four canvases of frames are within the limit, a fifth is not.
    CRaster early;
    early.SetFrame(3);
    ASSERT_TRUE(DecodeGif(early, file)) << early.GetLastError();
    // Every frame paints index 1 only at its first pixel, (0,0).
    EXPECT_EQ(IndexFromTop(early, 0, 0), 1);
    CRaster fifth;
    fifth.SetFrame(4);
    EXPECT_FALSE(DecodeGif(fifth, file));
}

// `count` frames of frameW x frameH at the top left of the screen, each
// with a graphic control block of the disposal method and one pixel of
// data, after a comment of `padding` bytes that lets the frames pass the
// limit of pixels per byte of the file. `bits` is the global table's depth.
Bytes LargeFramesPadded(uint16_t screenW, uint16_t screenH, int count, uint16_t frameW, uint16_t frameH,
                        int disposal, size_t padding, int bits)
{
    // Global table flag plus depth bits-1 in the low bits, so the table has 2^bits entries.
    Bytes f = {'G', 'I', 'F', '8', '9', 'a', uint8_t(screenW), uint8_t(screenW >> 8), uint8_t(screenH),
               uint8_t(screenH >> 8), uint8_t(0x80 | (bits - 1)), 0, 0};
    // 2 << (bits-1) is 2^bits: 256 grey entries for bits 8, two for bits 1.
    for (int i = 0; i < (2 << (bits - 1)); ++i)
        f.insert(f.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
    f.insert(f.end(), {'!', 0xFE});
    // The padding is rounded up to whole 255-byte sub-blocks of 'x', then ended by the zero at the
    // next line.
    for (size_t i = 0; i < padding; i += 255) {
        f.push_back(255);
        f.insert(f.end(), 255, 'x');
    }
    f.push_back(0);
    const Bytes codes = PackCodes({4, 1, 5}, 3); // clear, pixel 1, end
    for (int i = 0; i < count; ++i) {
        // Block size 4, disposal in bits 2 to 4 of the packed byte, no transparency, delay 0.
        f.insert(f.end(), {'!', 0xF9, 4, uint8_t(disposal << 2), 0, 0, 0, 0});
        // Every frame at (0,0), not interlaced, code size 2.
        f.insert(f.end(), {',', 0, 0, 0, 0, uint8_t(frameW), uint8_t(frameW >> 8), uint8_t(frameH),
                           uint8_t(frameH >> 8), 0, 2});
        f.push_back(uint8_t(codes.size()));
        f.insert(f.end(), codes.begin(), codes.end());
        f.push_back(0);
    }
    f.push_back(';');
    return f;
}

// Frames that pass the limit of pixels per byte (their file is large
// enough) still cost what composing them takes: 175 frames of 2000 x 2000
// that restore what was under them (within the limit but for the restoring),
// or 400 of 1600 x 2000 on a canvas of packed 1-bit pixels, are refused
// before the first is decoded. The early frames are within the limit.
TEST(RasterGIFCompose, ComposingWorkIsBoundedWhateverTheFileSize)
{
    struct Case {
        const char* name;
        uint16_t frameW;
        int disposal, bits, count;
    } cases[] = {
        {"restore previous, 8 bits", 2000, 3, 8, 175},
        {"restore previous, packed 1 bit", 1600, 3, 1, 400},
        {"restore background, packed 1 bit", 1600, 2, 1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = LargeFramesPadded(2000, 2000, c.count, c.frameW, 2000, c.disposal,
                                             size_t(c.count) * c.frameW * 2000 / 4096 + 4096, c.bits);
        CRaster image;
        image.SetFrame(c.count - 1);
        EXPECT_FALSE(DecodeGif(image, file));
        EXPECT_STREQ(image.GetLastError(), "GIF: work limit exceeded (too many large frames to compose)");
        EXPECT_EQ(image.GetNumFrames(), c.count);
        // The early-frame check runs only for the 8-bit case.
        if (c.bits < 8)
            continue;
        CRaster early;
        early.SetFrame(1);
        ASSERT_TRUE(DecodeGif(early, file)) << early.GetLastError();
        EXPECT_EQ(IndexFromTop(early, 0, 0), 1);
        // Each frame paints index 1 at (0,0) only; the rest stays 0.
        EXPECT_EQ(IndexFromTop(early, 1, 0), 0);
    }
}

// ---------------------------------------------------------------------------
// Dispatch around the codec.

TEST(RasterDispatch, DetectionTextsAndBufferRules)
{
    std::mt19937 rng(9);
    Frame f{0, 0, 6, 4, false, {}, -1, 0, false, RandomPixels(6, 4, 4, rng)};
    const Bytes file = WriteWithGiflib(6, 4, RandomMap(4, rng), {f});
    CRaster detected;
    // Format 0 detects GIF from the bytes; GetType then reports 2.
    ASSERT_TRUE(detected.Decode(file.data(), uint32_t(file.size()), 0));
    EXPECT_EQ(detected.GetType(), 2u);
    // Pixel (5,3) from the top of a 6-wide frame is element 3*6 + 5 = 23.
    EXPECT_EQ(IndexFromTop(detected, 5, 3), f.pixels[23]);

    CRaster image;
    // Asking for format 16 with these bytes fails as a wrong format.
    EXPECT_FALSE(image.Decode(file.data(), uint32_t(file.size()), 16));
    EXPECT_STREQ(image.GetLastError(), "Decode: Unknown or wrong format");
    EXPECT_FALSE(image.Decode(nullptr, 0, 2));
    const Bytes junk(100, 0x42);
    EXPECT_FALSE(image.Decode(junk.data(), uint32_t(junk.size()), 0));
    EXPECT_STREQ(image.GetLastError(), "Decode: Unknown or wrong format");

    uint8_t byte = 0;
    // A non-null buffer is refused and left untouched.
    uint8_t* buffer = &byte;
    int32_t size = 0;
    EXPECT_FALSE(detected.Encode(buffer, size, 2));
    EXPECT_STREQ(detected.GetLastError(), "the buffer must be empty");
    EXPECT_EQ(buffer, &byte);
    buffer = nullptr;
    EXPECT_FALSE(detected.Encode(buffer, size, 99));
    EXPECT_STREQ(detected.GetLastError(), "Encode: Unknown format");
    // `image` has no picture after its failed decodes.
    EXPECT_FALSE(image.Encode(buffer, size, 2));
    EXPECT_STREQ(image.GetLastError(), "null image!!!");
    CRaster* pages[] = {&detected};
    CRasterMemFile out;
    out.Open();
    // Format 3 has no multi-page encode.
    EXPECT_FALSE(detected.Encode(&out, pages, 1, 3));
    EXPECT_STREQ(detected.GetLastError(), "Multipage Encode, Unsupported operation for this format");

    ASSERT_TRUE(detected.Encode2RGBA(buffer, size));
    // Four bytes per pixel: 6 x 4 x 4 = 96.
    EXPECT_EQ(size, 6 * 4 * 4);
    CRaster::FreeMemory(buffer);
}

// A stream that accepts a fixed number of bytes and then fails every write.
class FailingStream : public CRasterMemFile {
public:
    // The stream accepts `room` bytes in all; Open gives it a buffer.
    explicit FailingStream(int32_t room) : m_room(room) { Open(); }
    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        // A write that does not fit is refused whole: nothing is stored and 0 is returned.
        if (int64_t(size * count) > m_room)
            return 0;
        m_room -= int32_t(size * count);
        return CRasterMemFile::Write(buffer, size, count);
    }
    // Single-byte writes go through Write, so they count against the room too.
    bool PutC(uint8_t c) override { return Write(&c, 1, 1) == 1; }

private:
    int32_t m_room;
};

TEST(RasterDispatch, FailedWritesAreFailedEncodes)
{
    CRaster image(50, 50, 8);
    image.SetGrayPalette();
    std::mt19937 rng(2);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            image.SetPixelIndex(x, y, uint8_t(rng()));
    // Random 8-bit pixels make every file longer than 1000 bytes, so each encode meets a failed
    // write, even at room 0.
    for (int32_t room : {0, 5, 100, 900, 1000}) {
        for (uint32_t compression : {1u, 2u, 0u}) {
            // Each compression value, 1, 2 and 0, is tried at every room size.
            image.SetCodecOption(compression, 2);
            FailingStream out(room);
            EXPECT_FALSE(image.Encode(&out, 2)) << room;
            EXPECT_STREQ(image.GetLastError(), "Write Error in GIF file");
        }
    }
    // 50 x 50 RGBA output is 10000 bytes against 10 bytes of room.
    FailingStream rgba(10);
    EXPECT_FALSE(image.Encode2RGBA(&rgba));
}

} // namespace

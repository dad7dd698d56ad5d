/*
 * These tests check how CTexture turns a game picture into an engine texture, using a recording
 * engine that holds files in memory and logs every call. A plain Load prefers a PNG, which the
 * engine loads itself, and otherwise decodes a JPEG-2000 file and writes its pixels into a created
 * texture, taking alpha from a matching GIF mask when one exists. Preload decodes a PNG ahead and
 * Load hands those pixels over in one create call. Each case adds files, clears the engine's
 * records, loads, then checks the texture, the log lines, outstanding resources and the report
 * from GF::TakeDamagedData.
 */
#include "framework/media/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/DamagedData.h"
#include "framework/core/Holder.h"
#include "platform/PngImage.h"
#include "tests/media/ImageFixtures.h"
#include "tests/support/J2kTestImage.h"
#include "tests/support/ScopedEngine.h"

using GF::THolder;
using GF::Eng::CTexture;

namespace {

constexpr int kWidth = 5;   // not a power of two
// Fifteen pixels in all; every expected-pixel vector below holds kWidth*kHeight entries, row by
// row.
constexpr int kHeight = 3;

// Distinct colours per pixel, top row first, with a partial alpha.
std::vector<Rgba8> Picture()
{
    // Red rises with x and green with y, so no two pixels match; e.g. pixel (4,2) is r=170, g=160,
    // b=200-40-60=100, a=106, and every channel stays within a byte.
    std::vector<Rgba8> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back({static_cast<uint8_t>(10 + x * 40), static_cast<uint8_t>(20 + y * 70),
                              static_cast<uint8_t>(200 - x * 10 - y * 30), static_cast<uint8_t>(100 + x + y)});
    return pixels;
}

// Mask greys, top row first: every row and column different, black and
// white included.
std::vector<uint8_t> MaskGreys()
{
    std::vector<uint8_t> greys;
    // The rows come out as 0,17,34,51,68 / 80,97,114,131,148 / 160,177,194,211,255, so a mask
    // applied at a shifted or mirrored position would show up as a wrong alpha.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            greys.push_back(static_cast<uint8_t>(y == 0 && x == 0 ? 0 : y == 2 && x == 4 ? 255 : 17 * x + 80 * y));
    return greys;
}

// A PNG file of the pixels (top row first), with their alpha.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<Rgba8>& pixels)
{
    // Each pixel packs with blue in the low byte and alpha in the top byte; e.g. r=10, g=20,
    // b=200, a=100 packs to 0x640A14C8.
    std::vector<uint32_t> bgra;
    for (const Rgba8& p : pixels)
        bgra.push_back(static_cast<uint32_t>(p.b) | static_cast<uint32_t>(p.g) << 8 |
                       static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.a) << 24);
    std::vector<uint8_t> png;
    // The row stride is width*4 bytes, one uint32 per pixel; EXPECT is used because gtest's ASSERT
    // macros only work in functions that return void.
    EXPECT_TRUE(PngImage::Encode(bgra.data(), width, height, static_cast<size_t>(width) * 4, true, png));
    return png;
}

// The RecordingEngineTest base supplies `engine`, which every test here fills with files and then
// queries.
class TextureTest : public RecordingEngineTest {
protected:
    // Registers an encoded kWidth x kHeight JPEG-2000 file under the given name; the texture code
    // finds it by adding ".jp2" to the name it is given.
    void AddJp2(const std::string& name, const std::vector<Rgba8>& pixels = Picture())
    {
        engine.AddFile(name, EncodeJp2(kWidth, kHeight, pixels));
    }

    // The loaded texture's pixels, top row first (image area only).
    std::vector<Rgba8> Pixels(EngTexture tex, int width = kWidth, int height = kHeight)
    {
        // Reads one engine pixel at a time and converts it from BGRA, so columns beyond `width` in
        // a wider engine texture are never looked at.
        std::vector<Rgba8> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(FromBgra(engine.TexturePixel(tex, x, y)));
        return out;
    }
};

TEST(TextureNames, MaskNameKeepsTheFolderAndPrefixesTheFile)
{
    // Only the part after the last backslash gets the "m_" prefix, and ".gif" is always appended;
    // a name with no backslash is prefixed whole.
    const struct {
        const char* file;
        const char* mask;
    } cases[] = {
        {"Texture\\12", "Texture\\m_12.gif"},
        {"Font\\3\\3_001", "Font\\3\\m_3_001.gif"},
        {"plain", "m_plain.gif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTexture::MaskName(c.file), c.mask) << c.file;
}

TEST_F(TextureTest, PngWinsOverJpeg2000AndNoMaskIsRead)
{
    // The engine can load this PNG by itself, at a size other than the JPEG-2000's, so TextureName
    // proves which file was used.
    engine.AddTexture("Texture\\7.png", 8, 4);
    AddJp2("Texture\\7.jp2");
    engine.AddFile("Texture\\m_7.gif", EncodeGreyGif(kWidth, kHeight, MaskGreys()));

    // The second constructor argument is the group, returned as given by GetGroup.
    THolder<CTexture> texture(new CTexture("Texture\\7", "logo"));
    EXPECT_EQ(texture->GetGroup(), "logo");
    texture->Load();
    ASSERT_NE(texture->GetTexture(), 0u);
    EXPECT_EQ(engine.TextureName(texture->GetTexture()), "Texture\\7.png");
    // No resource request means neither the .jp2 nor the mask was opened once the PNG was found.
    EXPECT_TRUE(engine.ResourceRequests().empty());
    EXPECT_EQ(engine.CountCalls("Texture_Create"), 0);
}

TEST_F(TextureTest, PreloadedPngIsHandedToTheEngineWithItsOwnPixels)
{
    engine.AddFile("Texture\\7.png", EncodePng(kWidth, kHeight, Picture()));
    THolder<CTexture> texture(new CTexture("Texture\\7"));
    // Preload decodes the PNG into memory but makes no engine texture; Load consumes those pixels,
    // so IsPreloaded turns false afterwards.
    ASSERT_TRUE(texture->Preload());
    EXPECT_TRUE(texture->IsPreloaded());
    EXPECT_EQ(engine.CountCalls("Texture_Create"), 0);  // nothing of the engine's own before Load
    // Clearing here makes the counts below cover Load alone.
    engine.ClearRecords();

    texture->Load();
    ASSERT_NE(texture->GetTexture(), 0u);
    EXPECT_FALSE(texture->IsPreloaded());
    EXPECT_EQ(engine.Texture_GetWidth(texture->GetTexture(), true), kWidth);
    EXPECT_EQ(engine.Texture_GetHeight(texture->GetTexture(), true), kHeight);
    EXPECT_EQ(Pixels(texture->GetTexture()), Picture());
    // Handed over in one call: no lock whose buffer the rows are copied into.
    EXPECT_EQ(engine.CountCalls("Texture_CreateWith"), 1);
    EXPECT_EQ(engine.CountCalls("Texture_Lock"), 0);
    // The file is not read again, nor decoded by the engine.
    EXPECT_TRUE(engine.ResourceRequests().empty());
    EXPECT_TRUE(engine.TextureLoads().empty());
    EXPECT_EQ(engine.OutstandingResources(), 0u);
    EXPECT_TRUE(engine.Misuses().empty());
}

TEST_F(TextureTest, PictureThatDoesNotPreloadLoadsAsWithoutPreload)
{
    const std::vector<uint8_t> png = EncodePng(kWidth, kHeight, Picture());
    const struct {
        const char* what;
        // The truncated case keeps 40 bytes: the 8-byte signature and the 25-byte IHDR chunk fit,
        // so the header reads but no image data follows.
        std::vector<uint8_t> png;  // empty: no PNG file
    } cases[] = {
        {"no PNG, a JPEG-2000", {}},
        {"not a PNG", {'h', 'e', 'l', 'l', 'o'}},
        {"PNG cut after its header", std::vector<uint8_t>(png.begin(), png.begin() + 40)},
    };
    // The .jp2 stays through every case, so a load without a usable PNG can still fall back to it.
    AddJp2("Texture\\6.jp2");
    for (const auto& c : cases) {
        // Each case starts without a PNG and adds only its own bytes, so nothing carries over from
        // the previous case.
        engine.RemoveFile("Texture\\6.png");
        if (!c.png.empty())
            engine.AddFile("Texture\\6.png", c.png);
        // What a texture that was never preloaded comes to.
        engine.ClearRecords();
        // The baseline is a texture that was never preloaded: its engine loads, whether it loaded
        // and its pixels are recorded. It is then freed before the preloaded one is made.
        THolder<CTexture> plain(new CTexture("Texture\\6"));
        plain->Load();
        const std::vector<std::string> plainLoads = engine.TextureLoads();
        const bool plainLoaded = plain->GetTexture() != 0;
        const std::vector<Rgba8> plainPixels = plainLoaded ? Pixels(plain->GetTexture()) : std::vector<Rgba8>();
        plain.Reset();

        engine.ClearRecords();
        THolder<CTexture> texture(new CTexture("Texture\\6"));
        // A failed Preload must leave nothing held, and the following Load must match the baseline
        // exactly.
        EXPECT_FALSE(texture->Preload()) << c.what;
        EXPECT_FALSE(texture->IsPreloaded()) << c.what;
        EXPECT_EQ(engine.OutstandingResources(), 0u) << c.what;
        engine.ClearRecords();
        texture->Load();
        EXPECT_EQ(engine.TextureLoads(), plainLoads) << c.what;
        ASSERT_EQ(texture->GetTexture() != 0, plainLoaded) << c.what;
        if (plainLoaded) {
            EXPECT_EQ(Pixels(texture->GetTexture()), plainPixels) << c.what;
        }
        EXPECT_EQ(engine.OutstandingResources(), 0u) << c.what;
    }
}

TEST_F(TextureTest, DroppedPreloadLoadsTheUsualWay)
{
    engine.AddFile("Texture\\7.png", EncodePng(kWidth, kHeight, Picture()));
    THolder<CTexture> texture(new CTexture("Texture\\7"));
    ASSERT_TRUE(texture->Preload());
    // DropPreload discards the decoded pixels, so Load below goes through the engine's own PNG
    // load, as TextureLoads shows.
    texture->DropPreload();
    EXPECT_FALSE(texture->IsPreloaded());
    engine.ClearRecords();
    texture->Load();
    ASSERT_NE(texture->GetTexture(), 0u);
    EXPECT_EQ(engine.TextureLoads(), std::vector<std::string>{"Texture\\7.png"});
    // A loaded texture is not preloaded again.
    EXPECT_FALSE(texture->Preload());
    EXPECT_FALSE(texture->IsPreloaded());
}

TEST_F(TextureTest, Jpeg2000TakesItsAlphaFromTheMaskAtTheSameVisualPosition)
{
    AddJp2("Texture\\7.jp2");
    engine.AddFile("Texture\\m_7.gif", EncodeGreyGif(kWidth, kHeight, MaskGreys()));

    THolder<CTexture> texture(new CTexture("Texture\\7"));
    texture->Load();
    ASSERT_NE(texture->GetTexture(), 0u);
    EXPECT_EQ(engine.Texture_GetWidth(texture->GetTexture(), true), kWidth);
    EXPECT_EQ(engine.Texture_GetHeight(texture->GetTexture(), true), kHeight);

    const std::vector<Rgba8> picture = Picture();
    const std::vector<uint8_t> greys = MaskGreys();
    const std::vector<Rgba8> got = Pixels(texture->GetTexture());
    for (size_t i = 0; i < got.size(); ++i) {
        Rgba8 expected = picture[i];
        // Only alpha changes: pixel 0 goes from 100 to the mask's 0, and pixel 14 (x=4, y=2) to
        // 255.
        expected.a = greys[i];
        // The index is split back into x,y for the message; e.g. i=7 prints 2,1.
        EXPECT_EQ(got[i], expected) << "pixel " << i % kWidth << "," << i / kWidth;
    }
    EXPECT_EQ(engine.OutstandingResources(), 0u);
    EXPECT_TRUE(engine.Misuses().empty());
}

TEST_F(TextureTest, MaskAlphaIsTheGreyValueOfThePaletteColour)
{
    // Index 0 black, 1 white, 2 a colour whose grey is
    // (306*200 + 601*100 + 117*50) / 1024 = 124.
    const std::vector<Rgba8> palette = {{0, 0, 0, 255}, {255, 255, 255, 255}, {200, 100, 50, 255}};
    // Every pixel uses palette index 2 except the first two, so pixels 2 to 14 must all read 124;
    // the weights 306+601+117 add up to 1024, so white maps to exactly 255.
    std::vector<uint8_t> indices(kWidth * kHeight, 2);
    indices[0] = 0;
    indices[1] = 1;
    AddJp2("Texture\\2.jp2");
    engine.AddFile("Texture\\m_2.gif", EncodeGif(kWidth, kHeight, indices, palette));

    THolder<CTexture> texture(new CTexture("Texture\\2"));
    texture->Load();
    ASSERT_NE(texture->GetTexture(), 0u);
    const std::vector<Rgba8> got = Pixels(texture->GetTexture());
    EXPECT_EQ(got[0].a, 0);
    EXPECT_EQ(got[1].a, 255);
    for (size_t i = 2; i < got.size(); ++i)
        EXPECT_EQ(got[i].a, 124) << i;
}

// A mask that is there but does not decode is damaged game data as well:
// the picture would show without its transparency.
TEST_F(TextureTest, MissingOrUnreadableMaskKeepsTheDecodedAlpha)
{
    // A missing mask logs one line and reports nothing. A present but undecodable mask logs a
    // second line and reports damaged data. In every case the JPEG-2000's own alpha is kept.
    const std::vector<uint8_t> gif = EncodeGreyGif(kWidth, kHeight, MaskGreys());
    const struct {
        const char* what;
        std::vector<uint8_t> mask;  // empty: no mask file
        const char* logged;
        bool damaged;
    } cases[] = {
        {"no mask", {}, "mask Texture\\m_4.gif not found", false},
        {"not a GIF", {'h', 'e', 'l', 'l', 'o'}, "mask Texture\\m_4.gif does not decode", true},
        {"cut GIF", std::vector<uint8_t>(gif.begin(), gif.begin() + 12), "mask Texture\\m_4.gif does not decode",
         true},
    };
    for (const auto& c : cases) {
        engine.RemoveFile("Texture\\m_4.gif");
        if (!c.mask.empty())
            engine.AddFile("Texture\\m_4.gif", c.mask);
        AddJp2("Texture\\4.jp2");
        engine.ClearRecords();
        // Takes and discards any earlier report, so the call after Load sees only this load's
        // report.
        GF::TakeDamagedData();

        THolder<CTexture> texture(new CTexture("Texture\\4"));
        texture->Load();
        ASSERT_NE(texture->GetTexture(), 0u) << c.what;
        EXPECT_EQ(Pixels(texture->GetTexture()), Picture()) << c.what;
        EXPECT_FALSE(engine.ContainsLog("Can't load")) << c.what;
        EXPECT_TRUE(engine.ContainsLog(c.logged)) << c.what;
        // Two lines when damaged, the second presumably the damaged-data message; only the line
        // count and the text of `logged` are checked.
        EXPECT_EQ(engine.LogLines().size(), c.damaged ? 2u : 1u) << c.what;
        EXPECT_EQ(engine.OutstandingResources(), 0u) << c.what;
        const std::optional<std::string> told = GF::TakeDamagedData();
        ASSERT_EQ(told.has_value(), c.damaged) << c.what;
        if (told) {
            EXPECT_NE(told->find("\"Texture\\m_4.gif\" is damaged (the picture does not decode)"), std::string::npos)
                << *told;
        }
    }
}

TEST_F(TextureTest, UndecodableJpeg2000IsLoggedAndLeavesNoTexture)
{
    const std::vector<uint8_t> good = EncodeJp2(kWidth, kHeight, Picture());
    std::vector<uint8_t> damaged = good;
    // The first half of a good file is kept and the rest overwritten with i*7 mod 256, so the
    // header parses but the tile data is wrong.
    for (size_t i = damaged.size() / 2; i < damaged.size(); ++i)
        damaged[i] = static_cast<uint8_t>(i * 7);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"garbage", std::vector<uint8_t>(64, 0xAB)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"half the file", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"damaged data", damaged},
        {"one byte", {0}},
    };
    for (const auto& c : cases) {
        engine.AddFile("Texture\\3.jp2", c.bytes);
        engine.ClearRecords();
        THolder<CTexture> texture(new CTexture("Texture\\3"));
        texture->Load();
        // Some damage may still decode; such a texture must have the full width rather than a
        // partial picture.
        if (texture->GetTexture() != 0) {
            // A damaged tile may still decode; then it must be a whole image.
            EXPECT_EQ(engine.Texture_GetWidth(texture->GetTexture(), true), kWidth) << c.what;
            continue;
        }
        EXPECT_TRUE(engine.ContainsLog("Can't load Texture\\3.jp2")) << c.what;
        EXPECT_TRUE(engine.ContainsLog("Damaged game data: Texture\\3.jp2: the picture does not decode")) << c.what;
        // A failed decode must leave no engine texture alive and no resource open.
        EXPECT_EQ(engine.LiveTextureCount(), 0u) << c.what;
        EXPECT_EQ(engine.OutstandingResources(), 0u) << c.what;
    }
}

// A JPEG-2000 codestream of the picture whose header says width x height
// (one tile), its data left as it is.
std::vector<uint8_t> CodestreamClaiming(uint32_t width, uint32_t height)
{
    // The encoded picture is a flat grey 5x3 in three planes of 15 samples each. Only the sizes in
    // the header are rewritten afterwards.
    J2kTestImage img{kWidth, kHeight, 3, 8, false, std::vector<std::vector<int>>(3)};
    for (auto& plane : img.planes)
        plane.assign(kWidth * kHeight, 90);
    std::vector<uint8_t> file = EncodeJ2k(img, false);
    // 0xFF51 is the JPEG-2000 SIZ marker. Its image width and height sit 6 and 10 bytes on, and
    // its tile width and height 22 and 26 bytes on, so the i+30 bound keeps the tile height's last
    // byte inside the file.
    for (size_t i = 0; i + 30 <= file.size(); ++i) {
        if (file[i] != 0xFF || file[i + 1] != 0x51)
            continue;
        // Image size at 6 and 10, tile size at 22 and 26 (big-endian).
        for (size_t at : {i + 6, i + 22})
            for (int b = 0; b < 4; ++b) {
                // Big-endian write: 8000 = 0x00001F40 is stored as 00 00 1F 40.
                file[at + b] = static_cast<uint8_t>(width >> (24 - 8 * b));
                file[at + 4 + b] = static_cast<uint8_t>(height >> (24 - 8 * b));
            }
        return file;
    }
    // A non-fatal failure, so the unchanged file is still returned and the test continues.
    ADD_FAILURE() << "no size marker";
    return file;
}

// A picture larger than the engine may make a texture of is refused from
// its header, before it is decoded: one line names it and its size, the
// texture stays unloaded, and the picture is reported as damaged data (the
// game ends with the message), alike for both formats. Neither format is
// kept ahead by Preload.
TEST_F(TextureTest, PictureLargerThanATextureMayBeIsRefusedBeforeDecoding)
{
    const struct {
        const char* what;
        const char* file;
        std::vector<uint8_t> bytes;
        int maxSide;
        const char* logged;  // null: loads
    } cases[] = {
        {"JPEG-2000 of 8000 x 8000 in a few hundred bytes", "Texture\\5.jp2", CodestreamClaiming(8000, 8000), 8192,
         "Texture Texture\\5: Texture\\5.jp2 is 8000x8000, larger than a texture may be; not loaded"},
        {"JPEG-2000 wider than the renderer's largest side", "Texture\\5.jp2", EncodeJp2(kWidth, kHeight, Picture()),
         kWidth - 1, "Texture Texture\\5: Texture\\5.jp2 is 5x3, larger than a texture may be; not loaded"},
        {"JPEG-2000 at the largest side", "Texture\\5.jp2", EncodeJp2(kWidth, kHeight, Picture()), kWidth, nullptr},
        {"PNG wider than the renderer's largest side", "Texture\\5.png", EncodePng(kWidth, kHeight, Picture()),
         kWidth - 1, "Texture Texture\\5: Texture\\5.png is 5x3, larger than a texture may be; not loaded"},
        {"PNG at the largest side", "Texture\\5.png", EncodePng(kWidth, kHeight, Picture()), kWidth, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every input is under 1000 bytes, so refusing an 8000 x 8000 claim cannot depend on
        // decoding the data.
        ASSERT_LT(c.bytes.size(), 1000u);
        engine.AddFile(c.file, c.bytes);
        // The JPEG-2000 and PNG cases at exactly kWidth load, while kWidth-1 is refused, so a side
        // equal to the limit is accepted.
        engine.SetMaxTextureSide(c.maxSide);
        engine.ClearRecords();
        GF::TakeDamagedData();
        THolder<CTexture> texture(new CTexture("Texture\\5"));
        texture->Load();
        const std::optional<std::string> told = GF::TakeDamagedData();
        if (!c.logged) {
            ASSERT_NE(texture->GetTexture(), 0u);
            // The recording engine decodes no PNG of its own.
            if (std::string(c.file).ends_with(".jp2")) {
                EXPECT_EQ(Pixels(texture->GetTexture()), Picture());
            }
            EXPECT_FALSE(told);
        } else {
            EXPECT_EQ(texture->GetTexture(), 0u);
            EXPECT_TRUE(engine.ContainsLog(c.logged));
            EXPECT_FALSE(engine.ContainsLog("Can't load"));
            // No Texture_Create means the refusal came before any texture was made.
            EXPECT_EQ(engine.CountCalls("Texture_Create"), 0);
            ASSERT_TRUE(told);
            EXPECT_NE(told->find(std::string("\"") + c.file + "\" is damaged (the picture is "),
                      std::string::npos)
                << *told;
            EXPECT_NE(told->find("larger than this computer's textures may be"), std::string::npos) << *told;
        }
        EXPECT_EQ(engine.OutstandingResources(), 0u);
        // Each case's file is removed before the next, so only one picture for Texture\5 is
        // present at a time.
        engine.RemoveFile(c.file);
    }

    // A PNG that does not fit is not decoded ahead.
    engine.AddFile("Texture\\8.png", EncodePng(kWidth, kHeight, Picture()));
    // Preload also checks the PNG's size against the limit. The same object may preload once the
    // limit allows it.
    engine.SetMaxTextureSide(kWidth - 1);
    THolder<CTexture> wide(new CTexture("Texture\\8"));
    EXPECT_FALSE(wide->Preload());
    EXPECT_EQ(engine.OutstandingResources(), 0u);
    engine.SetMaxTextureSide(kWidth);
    EXPECT_TRUE(wide->Preload());
}

// A picture the game cannot show is damaged game data, told by the file's
// name: missing, or a PNG that is there but does not decode.
TEST_F(TextureTest, NoImageAtAllStaysUnloadedWithOneLineNamingTheFiles)
{
    const struct {
        const char* what;
        std::string png;  // empty: no file
        const char* told;
    } cases[] = {
        {"no file", "", "\"Texture\\99.png\" is damaged (it is missing or cannot be read)"},
        {"not a PNG", "\x89PNG but not one", "\"Texture\\99.png\" is damaged (the picture does not decode)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine.RemoveFile("Texture\\99.png");
        if (!c.png.empty())
            engine.AddFile("Texture\\99.png", c.png);
        engine.ClearRecords();
        GF::TakeDamagedData();
        THolder<CTexture> texture(new CTexture("Texture\\99"));
        texture->Load();
        EXPECT_EQ(texture->GetTexture(), 0u);
        EXPECT_FALSE(texture->IsLoaded());
        // Asserted first so that LogLines()[0] in the messages below is in range.
        ASSERT_EQ(engine.LogLines().size(), 2u);
        EXPECT_TRUE(engine.ContainsLog("Texture\\99.png")) << engine.LogLines()[0];
        EXPECT_TRUE(engine.ContainsLog("Texture\\99.jp2")) << engine.LogLines()[0];
        EXPECT_EQ(engine.CountCalls("Texture_Create"), 0);
        EXPECT_EQ(engine.OutstandingResources(), 0u);
        const std::optional<std::string> told = GF::TakeDamagedData();
        ASSERT_TRUE(told);
        EXPECT_NE(told->find(c.told), std::string::npos) << *told;
    }
}

TEST_F(TextureTest, DestructorAndFreeGiveTheEngineTextureBack)
{
    engine.AddTexture("Texture\\1.png", 4, 4);
    THolder<CTexture> texture(new CTexture("Texture\\1"));
    texture->Load();
    const EngTexture first = texture->GetTexture();
    ASSERT_NE(first, 0u);
    // A second Load on a loaded texture leaves the handle as it is and makes no new Texture_Load
    // call.
    texture->Load();  // already loaded: nothing happens
    EXPECT_EQ(texture->GetTexture(), first);
    EXPECT_EQ(engine.CountCalls("Texture_Load"), 1);

    // Free returns the engine texture and zeroes the handle; Load works again afterwards, and
    // destroying the holder frees the second texture.
    texture->Free();
    EXPECT_EQ(texture->GetTexture(), 0u);
    EXPECT_FALSE(engine.IsTextureLive(first));
    texture->Load();
    const EngTexture second = texture->GetTexture();
    EXPECT_NE(second, 0u);
    texture.Reset();
    EXPECT_FALSE(engine.IsTextureLive(second));
    EXPECT_EQ(engine.LiveTextureCount(), 0u);
}

// An engine whose textures are wider than asked (as a power-of-two engine
// makes them), or that refuses to create or lock them.
class QuirkyEngine : public RecordingEngine {
public:
    // Added only to the width Texture_Create makes, not to Texture_CreateWith, so preloaded pixels
    // are unaffected.
    int extraWidth = 0;
    // Makes both create calls return 0.
    bool refuseCreate = false;
    bool refuseLock = false;
    // Only the non-original width is overridden; the tests treat it as the row stride of the
    // locked buffer.
    int reportedWidth = -1;  // Texture_GetWidth(false) reports this when >= 0

    EngTexture Texture_Create(int width, int height) override
    {
        return refuseCreate ? 0 : RecordingEngine::Texture_Create(width + extraWidth, height);
    }
    EngTexture Texture_CreateWith(int width, int height, const uint32_t* pixels) override
    {
        return refuseCreate ? 0 : RecordingEngine::Texture_CreateWith(width, height, pixels);
    }
    uint32_t* Texture_Lock(EngTexture tex, bool readOnly, int left, int top, int width, int height) override
    {
        return refuseLock ? nullptr : RecordingEngine::Texture_Lock(tex, readOnly, left, top, width, height);
    }
    int Texture_GetWidth(EngTexture tex, bool original) override
    {
        if (!original && reportedWidth >= 0)
            return reportedWidth;
        return RecordingEngine::Texture_GetWidth(tex, original);
    }
};

class QuirkyTextureTest : public ::testing::Test {
protected:
    // `engine` is declared before `installed`, so it is built first and destroyed last, outliving
    // the ScopedEngine that refers to it; the file is added in the constructor body, after both
    // exist.
    QuirkyTextureTest() { engine.AddFile("Texture\\5.jp2", EncodeJp2(kWidth, kHeight, Picture())); }
    QuirkyEngine engine;
    ScopedEngine installed{engine};
};

TEST_F(QuirkyTextureTest, RowsLandAtTheEngineStrideOfAWiderTexture)
{
    // The engine texture becomes 8 wide, so the five image pixels of each row must land at an
    // 8-pixel stride.
    engine.extraWidth = 3;
    THolder<CTexture> texture(new CTexture("Texture\\5"));
    texture->Load();
    const EngTexture tex = texture->GetTexture();
    ASSERT_NE(tex, 0u);
    const std::vector<Rgba8> picture = Picture();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth + 3; ++x) {
            const Rgba8 got = FromBgra(engine.TexturePixel(tex, x, y));
            // Columns 5 to 7 of each row lie outside the image and must read as transparent black.
            if (x < kWidth)
                EXPECT_EQ(got, picture[static_cast<size_t>(y * kWidth + x)]) << x << "," << y;
            else
                EXPECT_EQ(got, (Rgba8{0, 0, 0, 0})) << "padding " << x << "," << y;
        }
    }
}

TEST_F(QuirkyTextureTest, RefusedCreateLockOrNarrowStrideLeavesTheTextureUnloaded)
{
    const struct {
        const char* what;
        bool refuseCreate;
        bool refuseLock;
        int reportedWidth;
    } cases[] = {
        {"create refused", true, false, -1},
        {"lock refused", false, true, -1},
        {"stride narrower than the image", false, false, kWidth - 2},
        {"no stride", false, false, 0},
    };
    for (const auto& c : cases) {
        engine.refuseCreate = c.refuseCreate;
        engine.refuseLock = c.refuseLock;
        engine.reportedWidth = c.reportedWidth;
        engine.ClearRecords();
        THolder<CTexture> texture(new CTexture("Texture\\5"));
        texture->Load();
        EXPECT_EQ(texture->GetTexture(), 0u) << c.what;
        EXPECT_EQ(engine.LiveTextureCount(), 0u) << c.what;
        // No Texture_Unlock shows that a failed or rejected lock is not followed by an unlock.
        EXPECT_EQ(engine.CountCalls("Texture_Unlock"), 0) << c.what;
        EXPECT_EQ(engine.OutstandingResources(), 0u) << c.what;
        // Each failure must leave at least one log line, and no texture created on the way may
        // stay alive.
        EXPECT_FALSE(engine.LogLines().empty()) << c.what;
    }
}

TEST_F(QuirkyTextureTest, PreloadedPixelsAreHandedOverWholeOrFallBackToTheUsualLoad)
{
    engine.AddFile("Texture\\8.png", EncodePng(kWidth, kHeight, Picture()));
    const struct {
        const char* what;
        int extraWidth;
        bool refuseCreate;
        bool refuseLock;
        // When CreateWith is refused, the fallback is the engine's Texture_Load, which
        // QuirkyEngine does not override, so that load still succeeds.
        bool usualLoad;  // the engine's own PNG load makes the texture
    } cases[] = {
        // The pixels go over with the texture's making: neither the engine's
        // stride nor a lock comes into it.
        {"texture wider than the image", 3, false, false, false},
        {"create refused", 0, true, false, true},
        {"lock refused", 0, false, true, false},
    };
    for (const auto& c : cases) {
        engine.extraWidth = c.extraWidth;
        engine.refuseCreate = c.refuseCreate;
        engine.refuseLock = c.refuseLock;
        THolder<CTexture> texture(new CTexture("Texture\\8"));
        ASSERT_TRUE(texture->Preload()) << c.what;
        engine.ClearRecords();
        texture->Load();
        ASSERT_NE(texture->GetTexture(), 0u) << c.what;
        EXPECT_FALSE(texture->IsPreloaded()) << c.what;
        // The engine's own load appears in TextureLoads only for the refused-create case.
        EXPECT_EQ(engine.TextureLoads().size(), c.usualLoad ? 1u : 0u) << c.what;
        // Only the texture in use is left: a refused one is freed.
        EXPECT_EQ(engine.LiveTextureCount(), 1u) << c.what;
        if (!c.usualLoad) {
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    EXPECT_EQ(FromBgra(engine.TexturePixel(texture->GetTexture(), x, y)), Picture()[y * kWidth + x])
                        << c.what << " " << x << "," << y;
        }
        // Destroying the holder must free the one texture in use, whichever path made it.
        texture.Reset();
        EXPECT_EQ(engine.LiveTextureCount(), 0u) << c.what;
    }
}

}  // namespace

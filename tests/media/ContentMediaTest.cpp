// Textures and fonts of the sample content through the real engine, run
// headless (offscreen video, silent sound).
#include <gtest/gtest.h>

#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/media/Font.h"
#include "framework/media/Texture.h"
#include "imagecodec/core/Raster.h"
#include "platform/J2k.h"
#include "platform/PngImage.h"
#include "tests/media/ImageFixtures.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

using GF::THolder;
using GF::Eng::CFont;
using GF::Eng::CTexture;

namespace {

// Starts a real engine for each test, attaches the content's resource.dat, and shuts it down
// afterwards. The ScopedEnv members are built when the fixture is constructed, before SetUp, so
// engCreate already sees the offscreen video driver, the dummy audio driver and the temporary data
// folder. They are destroyed after TearDown.
class ContentMediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string dir = ContentDir();
        pack_ = std::filesystem::path(dir) / "resource.dat";
        // The pack must exist; the message prints the path it looked for.
        ASSERT_TRUE(std::filesystem::exists(pack_)) << pack_;
        engine_ = engCreate(ENG_VERSION);
        ASSERT_NE(engine_, nullptr);
        // On failure, the engine's own error text is printed.
        ASSERT_TRUE(engine_->System_Initiate()) << engine_->System_GetErrorMessage();
        ASSERT_TRUE(engine_->Resource_AttachPack(pack_.c_str(), nullptr));
    }

    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp fails, so engine_ may still be null here.
        // The pack is detached before the engine is shut down and released.
        if (engine_) {
            engine_->Resource_AttachPack(nullptr, nullptr);
            engine_->System_Shutdown();
            engine_->Release();
        }
    }

    // Copies one pack entry into a vector and returns the engine's buffer to it at once. An entry
    // that fails to load yields an empty vector, which callers treat as absent.
    std::vector<uint8_t> Entry(const char* name)
    {
        uint32_t size = 0;
        void* data = engine_->Resource_Load(name, &size);
        if (!data)
            return {};
        std::vector<uint8_t> bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        engine_->Resource_Free(data);
        return bytes;
    }

    // The texture's pixels (BGRA), top row first, image area only.
    std::vector<uint32_t> ReadBack(EngTexture tex)
    {
        // The width read with true is the image width and the one read with false is the row
        // length of the locked memory. For example, if that row length is 8 and the image is 7
        // wide, each row skips one padding pixel.
        const int w = engine_->Texture_GetWidth(tex, true);
        const int h = engine_->Texture_GetHeight(tex, true);
        const int stride = engine_->Texture_GetWidth(tex, false);
        std::vector<uint32_t> out;
        const uint32_t* p = engine_->Texture_Lock(tex, true, 0, 0, w, h);
        // A failed lock yields an empty vector, which then fails the comparison with the expected
        // pixels.
        if (!p)
            return out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(p[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)]);
        engine_->Texture_Unlock(tex);
        return out;
    }

    // Members are initialised in declaration order: data_ has to come before dataEnv_, which reads
    // its path.
    ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
    TempDir data_;
    ScopedEnv dataEnv_{"PPP_DATA_DIR", data_.path().string()};
    std::filesystem::path pack_;
    IEngine* engine_ = nullptr;
};

TEST_F(ContentMediaTest, PngTextureLoadsThroughTheEngineWithItsPixels)
{
    PngImage png;
    // The engine-loaded texture must have the PNG decoder's size and the same pixels.
    ASSERT_TRUE(png.Decode(Entry("Texture\\0.png").data(), Entry("Texture\\0.png").size()));

    THolder<CTexture> texture(new CTexture("Texture\\0", "background"));
    texture->Load();
    ASSERT_NE(texture->GetTexture(), 0u);
    EXPECT_EQ(engine_->Texture_GetWidth(texture->GetTexture(), true), png.Width());
    EXPECT_EQ(engine_->Texture_GetHeight(texture->GetTexture(), true), png.Height());
    EXPECT_EQ(ReadBack(texture->GetTexture()), png.Pixels());
}

TEST_F(ContentMediaTest, Jpeg2000TextureOfThePackMatchesItsDecodedPixelsAndMask)
{
    const std::vector<uint8_t> jp2 = Entry("Texture\\5.jp2");
    ASSERT_FALSE(jp2.empty()) << "the content's JPEG-2000 texture";
    J2K_Handle handle = J2K_OpenMemory(jp2.data(), jp2.size());
    ASSERT_NE(handle, nullptr);
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    int32_t pitch = 0;
    ASSERT_EQ(J2K_Decode(handle, &buffer, &size, nullptr, &pitch), J2K_OK);
    J2K_Info info{};
    ASSERT_EQ(J2K_GetInfoEx(handle, &info), J2K_OK);
    std::vector<uint32_t> expected;
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) {
            // Each decoded pixel is 4 bytes at x * 4 inside a row pitch bytes long. The bytes are
            // packed from the lowest byte up, in the order the texture read-back uses.
            const uint8_t* p = buffer + static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x) * 4;
            expected.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        }
    J2K_Close(handle);
    // When the pack has a mask, its grey values (rows stored bottom-up) are
    // the alpha.
    const std::vector<uint8_t> maskBytes = Entry("Texture\\m_5.gif");
    if (!maskBytes.empty()) {
        CRaster mask(0);
        ASSERT_TRUE(mask.Decode(maskBytes.data(), static_cast<uint32_t>(maskBytes.size()), 2));
        for (int y = 0; y < info.height; ++y)
            for (int x = 0; x < info.width; ++x) {
                uint32_t& pixel = expected[static_cast<size_t>(y) * static_cast<size_t>(info.width) + static_cast<size_t>(x)];
                // The mask's grey level replaces only the top byte, the alpha; the other three
                // channels are kept.
                pixel = (pixel & 0x00FFFFFFu) | uint32_t(mask.GetPixelGray(x, info.height - 1 - y)) << 24;
            }
    }

    THolder<CTexture> texture(new CTexture("Texture\\5"));
    texture->Load();
    ASSERT_NE(texture->GetTexture(), 0u);
    EXPECT_EQ(ReadBack(texture->GetTexture()), expected);
}

// Writes a generated JPEG-2000 image and a grey GIF named m_9 into the temporary data folder.
// CTexture("Extra\\9") must find both there, take its colours from the first and its alpha from
// the second.
TEST_F(ContentMediaTest, Jpeg2000WithMaskFromTheDataFolder)
{
    const int w = 7, h = 5;  // not a power of two
    std::vector<Rgba8> pixels;
    std::vector<uint8_t> greys;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            pixels.push_back({static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 90, 255});
            greys.push_back(static_cast<uint8_t>(x * 36 + y * 3));
        }
    const std::vector<uint8_t> jp2 = EncodeJp2(w, h, pixels);
    const std::vector<uint8_t> gif = EncodeGreyGif(w, h, greys);
    data_.WriteFile("Extra/9.jp2", std::string(jp2.begin(), jp2.end()));
    data_.WriteFile("Extra/m_9.gif", std::string(gif.begin(), gif.end()));

    THolder<CTexture> texture(new CTexture("Extra\\9"));
    texture->Load();
    ASSERT_NE(texture->GetTexture(), 0u);
    const std::vector<uint32_t> got = ReadBack(texture->GetTexture());
    ASSERT_EQ(got.size(), pixels.size());
    for (size_t i = 0; i < got.size(); ++i) {
        Rgba8 expected = pixels[i];
        expected.a = greys[i];
        // Each pixel must keep the encoded colour, with the grey of the same position as its
        // alpha.
        EXPECT_EQ(FromBgra(got[i]), expected) << i;
    }
}

// Both content fonts must load with at least one page, each page with a texture, and a textured
// glyph for upper- and lower-case letters, digits, space, punctuation and an accented letter.
TEST_F(ContentMediaTest, ContentFontsLoadWithTheirPagesAndGlyphs)
{
    for (int number : {0, 1}) {
        THolder<CFont> font(new CFont());
        ASSERT_TRUE(font->Load(number)) << number;
        ASSERT_GE(font->GetPageCount(), 1u) << number;
        for (size_t page = 0; page < font->GetPageCount(); ++page)
            EXPECT_NE(font->GetPage(page)->GetTexture(), 0u) << number << " page " << page;
        for (char16_t c : std::u16string(u"AZaz09 .,!?\u00e9")) {
            const GF::Eng::tagChar* glyph = font->GetGlyph(c);
            ASSERT_NE(glyph, nullptr) << number << " code " << int(c);
            EXPECT_NE(glyph->sprite->Sprite().GetTexture(), 0u);
        }
        EXPECT_GT(font->GetLineHeight(), 10.0f) << number;
        // A longer string must measure wider than its own prefix.
        EXPECT_GT(font->GetWidth(u"Pan Pan Pasta"), font->GetWidth(u"Pan"));
    }
}

}  // namespace

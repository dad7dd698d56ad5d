// The demonstration animation of the sample content, played by the media
// players on the real engine (offscreen video, silent sound) into a render
// target whose pixels are read back: a sprite, a text and a clipped panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/media/CustomCursor.h"
#include "framework/media/GameSound.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/Music.h"
#include "framework/media/ParticleList.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "tests/support/LoadedTextures.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace GF;
using namespace GF::Eng;

class DemoRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path pack = std::filesystem::path(ContentDir()) / "resource.dat";
        ASSERT_TRUE(std::filesystem::exists(pack)) << pack << " (the built sample content)";
        engine_ = engCreate(ENG_VERSION);
        ASSERT_NE(engine_, nullptr);
        engine_->System_SetStateInt(ENG_STATE_SCREENWIDTH, 800);
        engine_->System_SetStateInt(ENG_STATE_SCREENHEIGHT, 600);
        engine_->System_SetStateBool(ENG_STATE_WINDOWED, true);
        ASSERT_TRUE(engine_->System_Initiate()) << engine_->System_GetErrorMessage();
        ASSERT_TRUE(engine_->Resource_AttachPack(pack.c_str(), nullptr));
        THolder<CGameProperties> properties = GetGameProperties();
        properties->virtualWidth = 800;
        properties->virtualHeight = 600;
        InstallMediaPlayers();
        CResource::Instance()->SetTextureSink(&textures_);
        CResource::Instance()->LoadAll();
    }

    void TearDown() override
    {
        // The scene and its players hold each other until the scene lets go.
        scene_->Reset();
        scene_.Reset();
        CParticleList::Instance().Clear();
        CGameSound::ReleaseInstance();
        CMusic::ReleaseInstance();
        CCustomCursor::ReleaseInstance();
        CResource::Instance()->Clear();
        textures_.Clear();
        ReleaseCoreSingletons();
        if (engine_) {
            if (target_)
                engine_->Target_Free(target_);
            engine_->Resource_AttachPack(nullptr, nullptr);
            engine_->System_Shutdown();
            engine_->Release();
        }
    }

    // One frame of the scene drawn into an 800 x 600 target; its pixels
    // (BGRA, top row first) are kept.
    void RenderFrame()
    {
        if (!target_)
            target_ = engine_->Target_Create(800, 600, false);
        ASSERT_NE(target_, 0u);
        ASSERT_TRUE(engine_->Gfx_BeginScene(target_));
        engine_->Gfx_Clear(0xFF000000);
        scene_->Render();
        engine_->Gfx_EndScene();
        const EngTexture tex = engine_->Target_GetTexture(target_);
        const int stride = engine_->Texture_GetWidth(tex, false);
        const uint32_t* p = engine_->Texture_Lock(tex, true, 0, 0, 800, 600);
        ASSERT_NE(p, nullptr);
        pixels_.assign(800 * 600, 0);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                pixels_[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] =
                    p[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
        engine_->Texture_Unlock(tex);
    }
    uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; }
    static int Red(uint32_t bgra) { return static_cast<int>((bgra >> 16) & 0xFF); }
    static int Green(uint32_t bgra) { return static_cast<int>((bgra >> 8) & 0xFF); }
    static int Blue(uint32_t bgra) { return static_cast<int>(bgra & 0xFF); }
    static bool IsBlack(uint32_t bgra) { return Red(bgra) < 8 && Green(bgra) < 8 && Blue(bgra) < 8; }
    // Pixels of a rectangle that are not black.
    int Lit(int x0, int y0, int x1, int y1) const
    {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                lit += !IsBlack(Pixel(x, y));
        return lit;
    }

    ScopedEnv video_{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
    TempDir data_;
    ScopedEnv dataEnv_{"PPP_DATA_DIR", data_.path().string()};
    IEngine* engine_ = nullptr;
    LoadedTextures textures_;
    THolder<CScene> scene_{new CScene()};
    EngTarget target_ = 0;
    std::vector<uint32_t> pixels_;
};

TEST_F(DemoRenderTest, DrawsTheSpriteTheTextAndTheClippedPanel)
{
    TAnimationPtr demo = scene_->CreateAnimationObject("media_demo.demo");
    ASSERT_TRUE(demo) << "the sample content has the demonstration animation";
    demo->PlayByName("all", 0, false);
    for (int i = 0; i < 3; ++i)
        scene_->Update(20.0f);
    RenderFrame();

    // The plate (128 x 128, centred on (200, 300)): its light rim.
    const uint32_t plate = Pixel(200, 300 - 55);
    EXPECT_GT(Red(plate), 200);
    EXPECT_GT(Green(plate), 200);
    EXPECT_GT(Blue(plate), 200);
    EXPECT_TRUE(IsBlack(Pixel(200, 300 - 70)));

    // The caption's glyphs around (600, 100).
    EXPECT_GT(Lit(450, 70, 750, 130), 50);
    EXPECT_EQ(Lit(450, 150, 750, 200), 0);

    // The panel (420 x 260 round (450, 300)) shows only through the window
    // (400, 250)-(500, 350); sparks stay inside it too.
    const uint32_t panel = Pixel(410, 260);
    EXPECT_GT(Red(panel), 200);
    EXPECT_GT(Green(panel), 200);
    EXPECT_EQ(Lit(260, 180, 395, 245), 0);  // panel area left of and above the window
    EXPECT_EQ(Lit(505, 355, 655, 425), 0);  // and below right of it
    EXPECT_EQ(Lit(400, 250, 500, 350), 100 * 100);

    // The window (third part; clipping areas keep no name) reports its
    // rectangle.
    const TSmartIPtr<IDrawable, IID_DRAWABLE> window = demo->ChildByIndex(2);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetBoundingRect(), (TRect<int>{400, 250, 500, 350}));
}

}  // namespace

// The game's particle effects of the sample content, drawn on the real
// engine (offscreen video) into a render target whose pixels are read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/common/effects/ParticleManager.h"
#include "game/common/effects/Speech.h"
#include "platform/Engine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace {

// A bare engine with the sample pack attached, without the kitchen fixture's resources, scene or
// game singletons; each test loads effect files, textures and sounds straight from the pack.
class EffectRenderTest : public ::testing::Test {
protected:
    // A failed assertion ends SetUp early, so TearDown must cope with an engine that was never
    // created or never initiated.
    void SetUp() override
    {
        const std::filesystem::path pack = std::filesystem::path(ContentDir()) / "resource.dat";
        ASSERT_TRUE(std::filesystem::exists(pack)) << pack << " (the built sample content)";
        m_engine = engCreate(ENG_VERSION);
        ASSERT_NE(m_engine, nullptr);
        m_engine->System_SetStateInt(ENG_STATE_SCREENWIDTH, 800);
        m_engine->System_SetStateInt(ENG_STATE_SCREENHEIGHT, 600);
        m_engine->System_SetStateBool(ENG_STATE_WINDOWED, true);
        ASSERT_TRUE(m_engine->System_Initiate()) << m_engine->System_GetErrorMessage();
        ASSERT_TRUE(m_engine->Resource_AttachPack(pack.c_str(), nullptr));
    }
    // Frees in reverse order of creation: the texture and the render target go while the engine
    // still runs, then the pack is detached before shutdown and release.
    void TearDown() override
    {
        if (!m_engine)
            return;
        if (m_texture)
            m_engine->Texture_Free(m_texture);
        if (m_target)
            m_engine->Target_Free(m_target);
        m_engine->Resource_AttachPack(nullptr, nullptr);
        m_engine->System_Shutdown();
        m_engine->Release();
    }

    // Members are built in declaration order, so the SDL drivers and the data folder are set
    // before SetUp creates the engine, and restored only after TearDown has run.
    ScopedEnv m_video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv m_audio{"SDL_AUDIODRIVER", "dummy"};
    TempDir m_data;
    // m_data is declared before m_dataEnv, so its folder exists by the time the variable is set.
    ScopedEnv m_dataEnv{"PPP_DATA_DIR", m_data.path().string()};
    IEngine* m_engine = nullptr;
    EngTexture m_texture = 0;
    EngTarget m_target = 0;
};

TEST_F(EffectRenderTest, StarAwardBurstLightsPixelsAroundItsEmitterOnly)
{
    CParticleManager effect;
    ASSERT_TRUE(effect.Load("Particle\\star_show.fgp"));
    // The file names its texture by number; the texture cache's slot is that
    // number less 8.
    const std::string textureName = "Texture\\" + std::to_string(effect.GetHeader().textureNumber - 8) + ".png";
    m_texture = m_engine->Texture_Load(textureName.c_str(), 0);
    ASSERT_NE(m_texture, 0u) << textureName;
    effect.SetTexture(m_texture);
    effect.SetEmitterPosition(400.0f, 300.0f);
    // Twenty steps of 0.016 s, about a third of a second, let the burst spawn its particles before
    // anything is drawn.
    for (int frame = 0; frame < 20; ++frame)
        effect.UpdateParticles(0.016f);
    ASSERT_GT(effect.GetLiveCount(), 10);

    m_target = m_engine->Target_Create(800, 600, false);
    ASSERT_NE(m_target, 0u);
    ASSERT_TRUE(m_engine->Gfx_BeginScene(m_target));
    m_engine->Gfx_Clear(0xFF000000);
    effect.DrawParticles();
    m_engine->Gfx_EndScene();

    // A row of the target's texture can be wider than 800 pixels, so pixels are indexed by its
    // stride, not by the screen width.
    const EngTexture tex = m_engine->Target_GetTexture(m_target);
    const int stride = m_engine->Texture_GetWidth(tex, false);
    const uint32_t* p = m_engine->Texture_Lock(tex, true, 0, 0, 800, 600);
    ASSERT_NE(p, nullptr);
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Read as BGRA, bits 16 to 23 hold the red channel.
                const uint32_t bgra = p[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
                count += ((bgra >> 16) & 0xFF) > 40;  // red: the burst is golden
            }
        return count;
    };
    // The 200 by 200 square centred on the emitter at (400, 300) must light up, while the two
    // 150-pixel corners far from it must stay black.
    const int near = lit(300, 200, 500, 400);
    const int far = lit(0, 0, 150, 150) + lit(650, 450, 800, 600);
    // Unlocked only after both counts, since p points into the texture only while it is locked.
    m_engine->Texture_Unlock(tex);
    EXPECT_GT(near, 100);
    EXPECT_EQ(far, 0);
}

TEST_F(EffectRenderTest, EveryEffectTheGameNamesIsInThePackWithItsTexture)
{
    const char* const names[] = {"fire_small", "fog1", "fog3", "fog_plate", "fontain_6", "fontan3", "get_object",
                                 "hint", "hint_icon", "many", "oven_7", "pers_move", "ring", "show_build",
                                 "show_rang", "show_trofy", "star_map", "star_show", "stars", "congr_1", "congr_2",
                                 "congr_3", "congr_4"};
    for (const char* name : names) {
        const std::string path = std::string("Particle\\") + name + ".fgp";
        uint32_t size = 0;
        // Gives the entry's bytes and sets size; a path missing from the pack gives null and stops
        // the test.
        void* data = m_engine->Resource_Load(path.c_str(), &size);
        ASSERT_NE(data, nullptr) << path;
        CParticleManager effect;
        EXPECT_TRUE(effect.LoadFromMemory(static_cast<const uint8_t*>(data), size, path)) << path;
        // The file's size must equal the header plus its fixed-size records, so an entry with
        // extra or missing bytes fails; for example 2 segments, 1 bounce line and 3 guide points
        // give kHeaderSize + 48 + 24 + 60.
        EXPECT_EQ(size, CParticleManager::kHeaderSize + 24u * static_cast<uint32_t>(effect.GetSegmentCount()) +
                            24u * static_cast<uint32_t>(effect.GetBounceLineCount()) +
                            20u * static_cast<uint32_t>(effect.GetGuidePointCount()))
            << path;
        m_engine->Resource_Free(data);
        // size is overwritten here by the texture's load, so the effect file's size is no longer
        // at hand after this line.
        const std::string texture = "Texture\\" + std::to_string(effect.GetHeader().textureNumber - 8) + ".png";
        void* image = m_engine->Resource_Load(texture.c_str(), &size);
        EXPECT_NE(image, nullptr) << path << " needs " << texture;
        if (image)
            m_engine->Resource_Free(image);
    }
}

TEST_F(EffectRenderTest, EverySpeechSoundIsInThePack)
{
    // Each speech key must resolve to a list of sound names, and each name to an Ogg file in the
    // pack larger than 1000 bytes, so an empty or stub file fails.
    for (const char* key : {"zacaz_complete", "get_ingridient", "level_complete", "bed_ingridient", "waiting", "map_sound"}) {
        const std::vector<std::string>* sounds = FindSpeech(key);
        ASSERT_NE(sounds, nullptr) << key;
        for (const std::string& name : *sounds) {
            const std::string path = "Sound\\" + name + ".ogg";
            uint32_t size = 0;
            void* data = m_engine->Resource_Load(path.c_str(), &size);
            EXPECT_NE(data, nullptr) << path;
            EXPECT_GT(size, 1000u) << path;
            if (data)
                m_engine->Resource_Free(data);
        }
    }
}

}  // namespace

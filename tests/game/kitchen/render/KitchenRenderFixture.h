// The fixture of the tests that load the sample content on the real engine
// (offscreen video, silent sound): the first level's kitchen as the game
// screen sets it up, frames of the field and the scene, and a rendered frame
// read back as pixels and saved as a PNG (PPP_KITCHEN_SHOT names the file)
// for a person to look at. The engine runs on its fixed clock, as a scripted
// game run does: each frame steps it (Step) by the time the field and the
// scene are given, so that effects, sounds and the engine's frame time keep
// one clock whatever the machine's speed, and its random numbers are seeded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/animation/AnimationObject.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/Mouse.h"
#include "framework/core/ProcessWide.h"
#include "framework/media/CustomCursor.h"
#include "framework/media/GameSound.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/Music.h"
#include "framework/media/ParticleList.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "framework/resources/ResourceCache.h"
#include "game/common/files/KitchenFilePaths.h"
#include "game/common/files/LevelFile.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/kitchen/field/CookObject.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "game/kitchen/field/Pers.h"
#include "platform/PngImage.h"
#include "tests/game/kitchen/render/TestFieldInput.h"
#include "tests/support/LoadedTextures.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace kitchen_render {

using namespace GF;

inline TAnimationPtr FindContent(const TAnimationPtr& parent, const std::string& name)
{
    TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER> part(parent->FindChildByName(name).Get());
    return part ? TAnimationPtr(part->GetSubstAnimation(0)) : TAnimationPtr();
}
using namespace GF::Eng;

class KitchenRenderTest : public ::testing::Test {
protected:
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
        THolder<CGameProperties> properties = GetGameProperties();
        properties->virtualWidth = 800;
        properties->virtualHeight = 600;
        InstallMediaPlayers();
        CResource::Instance()->SetTextureSink(&m_textures);
        ASSERT_TRUE(CResource::Instance()->LoadAll());
        LoadObjectDescripts();
    }

    void TearDown() override
    {
        m_objects.clear();
        m_cook.Reset();
        if (m_field)
            m_field->DetachInterface();
        m_field.Reset();
        m_kitchen.Reset();
        m_display.Reset();
        m_scene->Reset();
        m_scene.Reset();
        ReleaseObjectDescripts();
        CParticleList::Instance().Clear();
        CGameSound::ReleaseInstance();
        CMusic::ReleaseInstance();
        CCustomCursor::ReleaseInstance();
        CResource::Instance()->Clear();
        m_textures.Clear();
        ReleaseProcessWide();
        ReleaseCoreSingletons();
        if (m_engine) {
            if (m_target)
                m_engine->Target_Free(m_target);
            m_engine->Resource_AttachPack(nullptr, nullptr);
            m_engine->System_Shutdown();
            m_engine->Release();
        }
    }

    // The level's kitchen as the game screen sets it up.
    void LoadKitchen(int level)
    {
        m_display = m_scene->CreateAnimationObject("interfaces.interface");
        ASSERT_TRUE(m_display) << "the level's display";
        m_display->SetPosition(400.0f, 300.0f);
        m_display->PlayByName("all", 0, false);
        m_field = new CGameFieldBase(THolder<IScene>(m_scene));
        m_field->SetInput(&m_input);
        m_field->SetHintTable(GetHintTable());
        m_field->BuildInterface(m_display, nullptr);
        ASSERT_TRUE(m_field->LoadLevel(LevelRecord(level), level));
        // The level names its restaurant's kitchen.
        m_kitchen = m_scene->CreateAnimationObject(m_field->GetLevel().name);
        ASSERT_TRUE(m_kitchen) << "the kitchen \"" << m_field->GetLevel().name << "\" of level " << level;
        m_kitchen->SetPosition(400.0f, 300.0f);
        m_field->PrepareScene(m_kitchen);
        for (const ObjectRecord& record : m_field->GetLevel().objects)
            m_objects.push_back(CreateCookObject(record, THolder<IScene>(m_scene)));
        m_cook = CPers::Create(m_field->GetGeometry(), THolder<IScene>(m_scene));
        m_field->HideStarSigns();
        m_field->UpdateRankDisplay();
    }

    // The record of level number `level` of the sample content, read as the
    // game screen reads it (an empty record, after a failure, when it cannot
    // be).
    static LevelData LevelRecord(int level)
    {
        LevelData record;
        EXPECT_TRUE(ReadLevelFile(LevelFilePath(level), record)) << "level " << level;
        return record;
    }

    // The engine's frame of `dtMs` milliseconds, before the game's.
    void Step(float dtMs) { m_engine->Timer_Step(dtMs / 1000.0f); }

    void Frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            Step(dt);
            m_field->Update(dt);
            if (m_cook)
                m_cook->Update(dt);
            m_scene->Update(dt);
        }
    }

    void RenderFrame(const char* defaultShot)
    {
        if (!m_target)
            m_target = m_engine->Target_Create(800, 600, false);
        ASSERT_NE(m_target, 0u);
        ASSERT_TRUE(m_engine->Gfx_BeginScene(m_target));
        m_engine->Gfx_Clear(0xFF000000);
        m_scene->Render();
        m_engine->Gfx_EndScene();
        const EngTexture tex = m_engine->Target_GetTexture(m_target);
        const int stride = m_engine->Texture_GetWidth(tex, false);
        const uint32_t* p = m_engine->Texture_Lock(tex, true, 0, 0, 800, 600);
        ASSERT_NE(p, nullptr);
        m_pixels.assign(800 * 600, 0);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                m_pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] =
                    p[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
        m_engine->Texture_Unlock(tex);
        const char* shot = std::getenv("PPP_KITCHEN_SHOT");
        // PPP_KITCHEN_SHOT names the file to keep, or, ending in '/', the
        // folder that keeps every shot under its own name.
        std::string path = (m_shots.path() / defaultShot).string();
        if (shot && *shot)
            path = std::string(shot).back() == '/' ? std::string(shot) + defaultShot : std::string(shot);
        EXPECT_TRUE(PngImage::WriteFile(path, m_pixels.data(), 800, 600, 800 * 4, false)) << path;
    }
    uint32_t Pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)]; }
    static int Red(uint32_t bgra) { return static_cast<int>((bgra >> 16) & 0xFF); }
    static int Green(uint32_t bgra) { return static_cast<int>((bgra >> 8) & 0xFF); }
    static int Blue(uint32_t bgra) { return static_cast<int>(bgra & 0xFF); }
    // Pixels of a rectangle close to a colour (each channel within 40).
    int Near(int x0, int y0, int x1, int y1, int r, int g, int b) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = Pixel(x, y);
                count += std::abs(Red(c) - r) < 40 && std::abs(Green(c) - g) < 40 && std::abs(Blue(c) - b) < 40;
            }
        return count;
    }

    ScopedEnv m_video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv m_audio{"SDL_AUDIODRIVER", "dummy"};
    // The fixed clock (Step gives each frame its own time) and the seed of
    // the engine's random numbers.
    ScopedEnv m_fixedClock{"PPP_FIXED_DT_MS", "40"};
    ScopedEnv m_seed{"PPP_SEED", "7"};
    TempDir m_data;
    TempDir m_shots;
    ScopedEnv m_dataEnv{"PPP_DATA_DIR", m_data.path().string()};
    IEngine* m_engine = nullptr;
    LoadedTextures m_textures;
    THolder<CScene> m_scene{new CScene()};
    // The input the fields of the tests are given (the player's pointer and
    // clicks).
    TestFieldInput m_input;
    THolder<CGameFieldBase> m_field;
    TAnimationPtr m_display;
    TAnimationPtr m_kitchen;
    THolder<CPers> m_cook;
    std::vector<THolder<CCookObject>> m_objects;
    EngTarget m_target = 0;
    std::vector<uint32_t> m_pixels;
};

}  // namespace kitchen_render

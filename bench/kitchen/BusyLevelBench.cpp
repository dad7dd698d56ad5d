// A busy frame of a restaurant level: the second level of the sample content
// on its restaurant field with three customers waiting, the cook walking to
// and fro, two devices working with their effects, fifteen coins in flight
// to the money counter, the display and the wall clock; the field (which
// updates its panel, actions, flights, effects and cook) and the scene are
// updated and the scene rendered.
//
//   BusyLevel_Recording   on the recording engine: CPU per frame, goal below
//                         0.5 ms (about 140 us measured on a loaded
//                         machine). "allocs_field" and "allocs_scene" count
//                         the allocations of the two updates of one steady
//                         frame: the field's are none; the scene's few come
//                         from the working devices' looping animations,
//                         whose parameter tracks make a strategy at each new
//                         span.
//   BusyLevel_RealEngine  the same on the real engine, headless (offscreen
//                         video), a frame drawn and presented; to read next
//                         to bench_engine's Engine_2000Quads figures (about
//                         25 ms real and 1.3 ms CPU a frame here, against
//                         35 ms and 1.1 ms for the 2,000 quads in one batch,
//                         measured side by side).
//
// The pack (PPP_CONTENT_DIR or the build's content folder) is read with
// libzip for the recording engine and attached for the real one.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bench/support/CountingNew.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/ProcessWide.h"
#include "framework/media/GameSound.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "game/kitchen/actions/FieldActions.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/field/GameScene.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/files/ObjectDescriptRegistry.h"
#include "game/kitchen/files/ReceptRegistry.h"
#include "game/kitchen/orders/Zacaz.h"
#include "tests/support/LoadedTextures.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/ServePack.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace GF;
using namespace GF::Eng;

constexpr float kFrameMs = 16.0f;
constexpr int kCoins = 15;
// Frames measured: about a minute of the level's time, well inside it.
constexpr int kIterations = 3000;

std::string PackPath()
{
    return (std::filesystem::path(ContentDir()) / "resource.dat").string();
}

// The busy level on whatever engine is installed.
class BusyLevel {
public:
    bool Build(std::string& error)
    {
        {
            THolder<CGameProperties> properties = GetGameProperties();
            properties->virtualWidth = 800;
            properties->virtualHeight = 600;
        }
        InstallMediaPlayers();
        CResource::Instance()->SetTextureSink(&m_textures);
        CResource::Instance()->LoadAll();
        SetSceneManager(THolder<IScene>(m_scene));
        LoadObjectDescripts();
        LoadRecepts();
        m_display = m_scene->CreateAnimationObject("interfaces.interface");
        m_kitchen = m_scene->CreateAnimationObject("restaurant_1.kitchen");
        if (!m_display || !m_kitchen) {
            error = "the kitchen's resources are missing";
            return false;
        }
        m_display->SetPosition(400.0f, 300.0f);
        m_display->PlayByName("all", 0, false);
        m_kitchen->SetPosition(400.0f, 300.0f);
        m_field = CreateGameField();
        m_field->BuildInterface(m_display, nullptr);
        if (!m_field->LoadLevel(2)) {
            error = "level 2 cannot be read";
            return false;
        }
        m_field->PrepareScene(m_kitchen);
        for (int i = 0; i < 4000 && m_field->GetPanel().GetOrderCount() < 3; ++i)
            Frame(false);
        if (m_field->GetPanel().GetOrderCount() < 3) {
            error = "three customers never came";
            return false;
        }
        // Coins that stay in the air for the whole measurement.
        for (int i = 0; i < kCoins; ++i) {
            TAnimationPtr coin = m_scene->CreateAnimationObject("interfaces.gold_many");
            if (!coin)
                break;
            coin->PlayByName("all", -1, false);
            THolder<CFlyObject> flight = CreateFlyObject();
            flight->SetDuration(1.0e9f);
            flight->SetFreeFall({700.0f, 300.0f + 10.0f * static_cast<float>(i)}, {38.0f, 22.0f}, {0.0f, 0.0005f});
            flight->AttachAnimation(coin);
            m_field->AddPayingFlyObject(flight, 1);
        }
        for (int i = 0; i < 200; ++i)
            Frame(false);
        return true;
    }

    // Keeps two devices working for the waiting orders and the cook walking.
    void KeepBusy()
    {
        const THolder<CPers>& cook = m_field->GetCook();
        if (cook && cook->GetState() == CPers::State::Idle) {
            cook->WalkTo({m_right ? 14.5f : 1.5f, m_right ? 13.5f : 2.5f});
            m_right = !m_right;
        }
        if (m_field->ParallelCount() >= 2)
            return;
        // Each order's first device step, on its own device, for the
        // step's work time (seconds).
        for (const THolder<CZacaz>& order : m_field->GetPanel().GetOrders()) {
            if (m_field->ParallelCount() >= 2)
                break;
            for (int step = 0; step < order->GetStepCount(); ++step) {
                const ReceptIngredient& ingredient = order->GetIngredient(step);
                const THolder<CCookObject> device = m_field->FindObject(ingredient.objectName, false);
                if (ingredient.workTime == 0 || !device || !device->IsUsable())
                    continue;
                m_field->AddParallelAction(CreateWorkObjectAction(device, order, step));
                break;
            }
        }
    }

    void Frame(bool render = true)
    {
        KeepBusy();
        m_field->Update(kFrameMs);
        m_scene->Update(kFrameMs);
        if (render)
            m_scene->Render();
    }

    // The allocations of one steady frame's two updates.
    void CountAllocations(benchmark::State& state)
    {
        for (int i = 0; i < 5; ++i)
            Frame();
        long long before = bench::g_allocations.load();
        m_field->Update(kFrameMs);
        state.counters["allocs_field"] = static_cast<double>(bench::g_allocations.load() - before);
        before = bench::g_allocations.load();
        m_scene->Update(kFrameMs);
        state.counters["allocs_scene"] = static_cast<double>(bench::g_allocations.load() - before);
        state.counters["orders"] = static_cast<double>(m_field->GetPanel().GetOrderCount());
        state.counters["working"] = static_cast<double>(m_field->ParallelCount());
        state.counters["flights"] = static_cast<double>(m_field->FlyObjectCount());
    }

    void Release()
    {
        if (m_field)
            m_field->DetachInterface();
        m_field.Reset();
        m_kitchen.Reset();
        m_display.Reset();
        m_scene->Reset();
        m_scene.Reset();
        SetSceneManager(THolder<IScene>());
        ReleaseObjectDescripts();
        ReleaseRecepts();
        CGameSound::ReleaseInstance();
        CResource::Instance()->Clear();
        m_textures.Clear();
        ReleaseProcessWide();
        ReleaseCoreSingletons();
    }

private:
    LoadedTextures m_textures;
    THolder<CScene> m_scene{new CScene()};
    THolder<CGameField> m_field;
    TAnimationPtr m_display;
    TAnimationPtr m_kitchen;
    bool m_right = true;
};

void BM_BusyLevel_Recording(benchmark::State& state)
{
    RecordingEngine engine;
    ScopedEngine installed(engine);
    engine.SetUnknownTextureSize(64, 64);
    if (!ServePack(engine, PackPath())) {
        state.SkipWithError("the sample content pack cannot be read");
        return;
    }
    BusyLevel level;
    std::string error;
    if (!level.Build(error)) {
        state.SkipWithError(error.c_str());
        level.Release();
        return;
    }
    for (auto _ : state)
        level.Frame();
    level.CountAllocations(state);
    level.Release();
}
BENCHMARK(BM_BusyLevel_Recording)->Unit(benchmark::kMicrosecond)->Iterations(kIterations);

void BM_BusyLevel_RealEngine(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    IEngine* engine = engCreate(ENG_VERSION);
    engine->System_SetStateInt(ENG_STATE_SCREENWIDTH, 800);
    engine->System_SetStateInt(ENG_STATE_SCREENHEIGHT, 600);
    engine->System_SetStateBool(ENG_STATE_WINDOWED, true);
    if (!engine->System_Initiate() || !engine->Resource_AttachPack(PackPath().c_str(), nullptr)) {
        state.SkipWithError("the real engine or the pack cannot be started");
        engine->Release();
        return;
    }
    {
        BusyLevel level;
        std::string error;
        if (!level.Build(error)) {
            state.SkipWithError(error.c_str());
        } else {
            for (auto _ : state) {
                level.KeepBusy();
                engine->Gfx_BeginScene(0);
                engine->Gfx_Clear(0xFF000000);
                level.Frame();
                engine->Gfx_EndScene();
            }
        }
        level.Release();
    }
    engine->Resource_AttachPack(nullptr, nullptr);
    engine->System_Shutdown();
    engine->Release();
}
BENCHMARK(BM_BusyLevel_RealEngine)->Unit(benchmark::kMillisecond)->Iterations(kIterations)->UseRealTime();

}  // namespace

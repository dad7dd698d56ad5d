// A busy frame of a restaurant level: a level of the sample content on its
// restaurant field with three customers waiting, the cook walking to and
// fro, two devices working with their effects, fifteen coins in flight to
// the money counter, the display and the wall clock; the field (which
// updates its panel, actions, flights, effects and cook) and the scene are
// updated and the scene rendered.
//
//   BusyLevel_Recording   level 2 on the recording engine (whose records are
//                         cleared every frame, so that they do not pile up
//                         inside the timed loop): the game's own CPU per
//                         frame, goal below 0.5 ms. "allocs_field" and
//                         "allocs_scene" count the allocations of the two
//                         updates of one steady frame.
//   BusyLevel_RealEngine  level 40 on the real engine, headless (offscreen
//                         video, silent sound driver), with its sound: the
//                         level's music streams, the game's sound effects
//                         play as the frames call for them, and the sound
//                         player and the music are updated every frame as
//                         the game manager does. Its frames take turns with
//                         a plain SDL2 + OpenGL program that draws the quads
//                         of a level frame, where the frame draws them, with
//                         one texture in one upload and one draw call
//                         (bench/support/Interleaved.h).
//                         The engine draws on its render thread: its
//                         frames are waited for (drawn by the GL) before
//                         the next round, as the plain program's are.
//                         Counters: both sides' median wall and main-thread
//                         CPU per frame and their ratios (goal ratio_cpu
//                         <= 1.2); "draws" and "quads", the GL draw calls
//                         and quads of a level frame (goal draws <= 10);
//                         "allocs_frame", the allocations of the whole frame
//                         (update, rendering, presenting and sound; the
//                         GL driver allocates with malloc, which is not
//                         counted), averaged over the measured frames
//                         (goal 0); "sound_loads" the sounds read and
//                         decoded while measuring; "allocs_sound",
//                         "allocs_game" and "allocs_drawing" its parts;
//                         "cpu_sound", "cpu_game", "cpu_drawing" (recording
//                         the frame's drawing calls) and "cpu_finish" the
//                         main thread's milliseconds of the same parts and
//                         of the wait for the frame, and
//                         "cpu_render_thread" the render thread's (the GL
//                         calls, the swap and the frame's fence; means
//                         over the measured frames), to tell the game's
//                         own work from the drawing's.
//
// The pack (PPP_CONTENT_DIR or the build's content folder) is read with
// libzip for the recording engine and attached for the real one.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bench/platform/PlainGlWindow.h"
#include "bench/support/CountingNew.h"
#include "bench/support/Interleaved.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/ProcessWide.h"
#include "framework/media/GameSound.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/Music.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/kitchen/actions/FieldActions.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/field/GameScene.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/Zacaz.h"
#include "platform/SdlEngine.h"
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

// Waits for the current context's frame to be drawn, as a real window's
// swap would.
void FinishFrame()
{
    using FinishFn = void (*)();
    if (const auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish")))
        finish();
}

std::string PackPath()
{
    return (std::filesystem::path(ContentDir()) / "resource.dat").string();
}

// The busy level on whatever engine is installed.
class BusyLevel {
public:
    bool Build(int levelNumber, const std::string& kitchen, std::string& error)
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
        m_kitchen = m_scene->CreateAnimationObject(kitchen);
        if (!m_display || !m_kitchen) {
            error = "the kitchen's resources are missing";
            return false;
        }
        m_display->SetPosition(400.0f, 300.0f);
        m_display->PlayByName("all", 0, false);
        m_kitchen->SetPosition(400.0f, 300.0f);
        m_field = CreateGameField();
        m_field->BuildInterface(m_display, nullptr);
        if (!m_field->LoadLevel(levelNumber)) {
            error = "the level cannot be read";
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
            for (int step = 0; step < order->Rules().GetStepCount(); ++step) {
                const ReceptIngredient& ingredient = order->Rules().GetIngredient(step);
                const THolder<CCookObject> device = m_field->FindObject(ingredient.objectName, false);
                if (ingredient.workTime == 0 || !device || !device->IsUsable())
                    continue;
                m_field->AddParallelAction(CreateWorkObjectAction(m_field.Get(), device, order, step));
                break;
            }
        }
    }

    void Render() { m_scene->Render(); }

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

    size_t OrderCount() const { return m_field->GetPanel().GetOrderCount(); }
    size_t Working() const { return m_field->ParallelCount(); }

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
    if (!level.Build(2, "restaurant_1.kitchen", error)) {
        state.SkipWithError(error.c_str());
        level.Release();
        return;
    }
    for (auto _ : state) {
        level.Frame();
        engine.ClearRecords();
    }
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
    auto* sdl = dynamic_cast<SdlEngine*>(engine);
    if (!sdl || !engine->System_Initiate() || !engine->Resource_AttachPack(PackPath().c_str(), nullptr)) {
        state.SkipWithError("the real engine or the pack cannot be started");
        engine->Release();
        return;
    }
    {
        BusyLevel level;
        std::string error;
        if (!level.Build(40, "restaurant_6.kitchen", error)) {
            state.SkipWithError(error.c_str());
        } else {
            THolder<CMusic> music = CMusic::Create();
            music->Play("music_6", true);
            THolder<CGameSound> sound = CGameSound::Instance();
            // The allocations of the frame's parts: the sound (the music's
            // and the sound player's updates, and the effects they start),
            // the game (the field's and the scene's updates) and the
            // drawing (the scene's rendering and the engine's frame).
            long long allocsSound = 0, allocsGame = 0, allocsDrawing = 0;
            double cpuSound = 0, cpuGame = 0, cpuDrawing = 0, cpuFinish = 0;
            auto levelFrame = [&] {
                long long mark = bench::g_allocations.load();
                auto tally = [&](long long& bucket) {
                    const long long now = bench::g_allocations.load();
                    bucket += now - mark;
                    mark = now;
                };
                const double cpuStart = bench::ThreadCpuMs();
                music->Update(kFrameMs);
                sound->Update(kFrameMs);
                tally(allocsSound);
                const double cpuSounded = bench::ThreadCpuMs();
                cpuSound += cpuSounded - cpuStart;
                level.Frame(false);
                tally(allocsGame);
                const double cpuUpdated = bench::ThreadCpuMs();
                cpuGame += cpuUpdated - cpuSounded;
                engine->Gfx_BeginScene(0);
                engine->Gfx_Clear(0xFF000000);
                level.Render();
                engine->Gfx_EndScene();
                tally(allocsDrawing);
                cpuDrawing += bench::ThreadCpuMs() - cpuUpdated;
            };
            // Steady frames first: every sound the level plays has been
            // loaded once.
            for (int i = 0; i < 300; ++i)
                levelFrame();
            const uint64_t drawsBefore = sdl->DrawCalls();
            const uint64_t quadsBefore = sdl->QuadsQueued();
            constexpr int kCounted = 100;
            for (int i = 0; i < kCounted; ++i)
                levelFrame();
            const double draws = static_cast<double>(sdl->DrawCalls() - drawsBefore) / kCounted;
            const double quads = static_cast<double>(sdl->QuadsQueued() - quadsBefore) / kCounted;

            // The plain program draws the quads of one level frame, where
            // they lie, in one call.
            std::vector<float> corners;
            sdl->RecordQuadCorners(&corners);
            levelFrame();
            sdl->RecordQuadCorners(nullptr);
            const int plainQuads = std::clamp(static_cast<int>(corners.size() / 8), 1, 16384);
            PlainGlWindow plain;
            if (corners.size() < 8 || !plain.Open(800, 600) || !plain.PrepareQuadCorners(corners.data(), plainQuads)) {
                state.SkipWithError("no plain GL context");
            } else {
                double cpuRenderThread = 0;
                auto engineStep = [&] {
                    const double renderStart = sdl->RenderThreadCpuMs();
                    levelFrame();
                    const double cpuDrawn = bench::ThreadCpuMs();
                    sdl->FinishFrames();
                    cpuFinish += bench::ThreadCpuMs() - cpuDrawn;
                    cpuRenderThread += sdl->RenderThreadCpuMs() - renderStart;
                };
                auto plainStep = [&] {
                    plain.MakeCurrent();
                    plain.FrameOneBatch();
                    FinishFrame();
                };
                // The plain program's first frames compile its shaders:
                // drawn before the measured rounds, like the level's.
                for (int i = 0; i < 10; ++i)
                    plainStep();
                allocsSound = allocsGame = allocsDrawing = 0;
                cpuRenderThread = 0;
                cpuSound = cpuGame = cpuDrawing = cpuFinish = 0;
                const uint64_t decodesBefore = sdl->Sound().Decodes();
                bench::RunInterleaved(state, engineStep, plainStep, 10, "engine", "plain");
                const double levelFrames = static_cast<double>(state.iterations()) * 10;
                state.counters["allocs_frame"] =
                    static_cast<double>(allocsSound + allocsGame + allocsDrawing) / levelFrames;
                state.counters["allocs_sound"] = static_cast<double>(allocsSound) / levelFrames;
                state.counters["allocs_game"] = static_cast<double>(allocsGame) / levelFrames;
                state.counters["allocs_drawing"] = static_cast<double>(allocsDrawing) / levelFrames;
                state.counters["cpu_sound"] = cpuSound / levelFrames;
                state.counters["cpu_game"] = cpuGame / levelFrames;
                state.counters["cpu_drawing"] = cpuDrawing / levelFrames;
                state.counters["cpu_finish"] = cpuFinish / levelFrames;
                state.counters["cpu_render_thread"] = cpuRenderThread / levelFrames;
                state.counters["sound_loads"] = static_cast<double>(sdl->Sound().Decodes() - decodesBefore);
                plain.Close();
            }
            state.counters["draws"] = draws;
            state.counters["quads"] = quads;
            state.counters["orders"] = static_cast<double>(level.OrderCount());
            state.counters["working"] = static_cast<double>(level.Working());
            music->Stop("music_6", false);
        }
        level.Release();
    }
    CMusic::ReleaseInstance();
    engine->Resource_AttachPack(nullptr, nullptr);
    engine->System_Shutdown();
    engine->Release();
}
BENCHMARK(BM_BusyLevel_RealEngine)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

// A busy frame of a restaurant level: a level of the sample content on its
// restaurant field and its screen (the display's layout with the screen's
// buttons) with three customers waiting, the cook walking to and fro, two
// devices working with their effects, fifteen coins in flight to the money
// counter, the display and the wall clock; the field (which updates its
// panel, actions, flights, effects and cook) and the screen (its controls
// and the scene) are updated and the scene rendered.
//
// Allocations are counted at malloc, calloc, realloc and the aligned
// allocations (bench/support/CountingMalloc.h), by thread, so that the
// libraries' allocations count as the game's own do.
//
//   BusyLevel_Recording   level 40 in the last restaurant, the level the
//                         real engine's case plays, on the recording
//                         engine (whose records are cleared every frame,
//                         so that they do not pile up inside the timed
//                         loop): the game's own CPU per frame, goal below
//                         0.5 ms. "allocs_field" and "allocs_screen" count
//                         the allocations of the two updates of one steady
//                         frame. Left out: the engine's side of the
//                         drawing (the recording engine keeps the calls).
//   BusyLevel_RealEngine  level 40 (the argument; level 12 of the third
//                         restaurant beside it) on the real engine,
//                         headless (offscreen video, silent sound
//                         driver), with its sound: the
//                         level's music streams from the level's load, the
//                         game's sound effects play as the frames call for
//                         them, and the sound player and the music are
//                         updated every frame as the game manager does.
//                         Every frame of the level is drawn and waited for
//                         (drawn by the GL on the engine's render thread),
//                         from the first frame after the level's load.
//                         After 300 + 100 frames its frames take turns with
//                         a plain SDL2 + OpenGL program that draws the quads
//                         of a level frame as the GL received them (where
//                         they lie, their colours, colour modes, blends and
//                         texture coordinates), from checker textures of
//                         the sizes the engine drew them from (its atlas
//                         pages and its textures of their own), with one
//                         upload and a draw call for each run of quads of
//                         one texture and blend (bench/support/
//                         Interleaved.h). The plain program does nothing
//                         but draw: the ratio is what the whole game frame
//                         costs over the drawing it needs.
//                         Counters: both sides' median wall and CPU per
//                         frame and their ratios. The headline ratio_cpu
//                         (goal <= 1.2) counts every thread of ours: the
//                         main thread and the engine's render thread;
//                         beside it driver_cpu_ms, Mesa's rasteriser
//                         threads on each side, main_cpu_ms the main
//                         thread alone, and process_cpu_ms every thread
//                         (the mixer's too). "plain_quads" and
//                         "plain_draws" are the plain program's quads and
//                         draw calls a frame ("draws_not_replayed" the
//                         engine's lines, points and draws into render
//                         targets, which it leaves out);
//                         "draws" and "quads", the GL draw calls
//                         and quads of a level frame (goal draws <= 10);
//                         "allocs_frame", the allocations of our threads
//                         (main, render and the mixer's) per frame over
//                         every frame from the level's first ("level_frames"
//                         of them; goal 0), split into "allocs_main",
//                         "allocs_render_thread" and "allocs_mixer", with
//                         "allocs_other_threads" beside (the GL driver's
//                         rasteriser threads and SDL's, during the level's
//                         frames); "steady_allocs_main",
//                         "steady_allocs_render_thread" and
//                         "steady_allocs_mixer" the same over the measured
//                         frames only; beside them "plain_allocs_frame",
//                         the allocations a frame of the plain program's
//                         drawing thread, all of them Mesa's own (the
//                         plain program allocates nothing itself): the
//                         render thread's goal is
//                         "steady_allocs_render_thread" at most that, and
//                         "render_thread_allocs_over_plain" is the
//                         difference, what our render thread allocates
//                         beyond the GL driver's own (goal 0);
//                         "allocs_sound", "allocs_game" and
//                         "allocs_drawing" the main thread's by part;
//                         "sound_loads" the sounds read and decoded after
//                         the level's load (goal 0); "cpu_sound",
//                         "cpu_game", "cpu_drawing" (recording the frame's
//                         drawing calls) and "cpu_finish" the main thread's
//                         milliseconds of the same parts and of the wait
//                         for the frame, and "cpu_render_thread" the render
//                         thread's (the GL calls, the swap and the frame's
//                         fence), means over 500 frames of their own
//                         after the measured rounds (reading a thread's
//                         clock is a system call, and the measured frames
//                         read none between their parts), to tell
//                         the game's own work from the drawing's.
//                         "slowest_main_ms" and "slowest_render_thread_ms"
//                         the CPU milliseconds of each thread's slowest
//                         frame after the level's load, and
//                         "hitches_main" and "hitches_render_thread" the
//                         frames over 4 ms (goal none), out of
//                         "hitch_frames" frames: the main thread's frame is
//                         its sound, game and drawing calls (not its wait
//                         for the frame to be drawn), the render thread's
//                         all it did for the frame (the GL calls, the swap,
//                         the fence and the wait for the GL to finish).
//                         Each frame over 4 ms is written to the standard
//                         error stream (the level, the frame's number from
//                         the level's first and each thread's ms), so that
//                         a hitch that comes back on the same frame in
//                         every run can be told from the machine's noise.
//                         They watch every frame of the level from its
//                         first except those timed against the plain
//                         program, which read no clocks between frames.
//                         Left out: the level's load itself, the plain
//                         program's frames, and allocations of other
//                         threads between the level's frames.
//
// The pack (PPP_CONTENT_DIR or the build's content folder) is read with
// libzip for the recording engine and attached for the real one.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "bench/platform/PlainGlWindow.h"
#include "bench/support/CountingMalloc.h"
#include "bench/support/Interleaved.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/ProcessWide.h"
#include "framework/media/GameSound.h"
#include "framework/media/MediaPlayers.h"
#include "framework/media/Music.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "framework/ui/Button.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/files/KitchenFilePaths.h"
#include "game/common/files/LevelFile.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/kitchen/actions/FieldActions.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/orders/Zacaz.h"
#include "platform/HeapPages.h"
#include "platform/RenderThread.h"
#include "platform/SdlEngine.h"
#include "tests/support/LoadedTextures.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/ServePack.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace GF;
using namespace GF::Eng;

// The game's heap, set as the game's start sets it, before the
// benchmarks allocate.
[[maybe_unused]] const bool kGameHeap = (SetGameHeapPolicy(), true);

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
        LoadObjectDescripts();
        LoadRecepts();
        // The level's screen, as the game makes it: its layout is the
        // display, with the screen's buttons; it updates them and the scene.
        m_screen = THolder<CScreenAbstract>(new CScreenAbstract());
        m_screen->Init("interfaces.interface", m_scene.Get(), nullptr);
        for (const char* button : {"hint", "menu", "help"})
            m_screen->CreateButton(button);
        m_display = m_screen->GetRootObject();
        m_kitchen = m_scene->CreateAnimationObject(kitchen);
        if (!m_display || !m_kitchen) {
            error = "the kitchen's resources are missing";
            return false;
        }
        m_screen->Show();
        m_kitchen->SetPosition(400.0f, 300.0f);
        m_kitchen->PlayByName("all", 0, false);
        m_field = CreateGameField(THolder<IScene>(m_scene));
        m_field->SetHintTable(GetHintTable());
        m_field->BuildInterface(m_display, m_screen.Get());
        LevelData level;
        if (!ReadLevelFile(LevelFilePath(levelNumber), level) || !m_field->LoadLevel(std::move(level), levelNumber)) {
            error = "the level cannot be read";
            return false;
        }
        m_field->PrepareScene(m_kitchen);
        // The interface's textures load with the level, as the game's level
        // screen loads those its start has not loaded yet.
        m_textures.LoadGroup("interfaces");
        if (m_loaded)
            m_loaded();
        for (int i = 0; i < 4000 && m_field->GetPanel().GetOrderCount() < 3; ++i)
            NextFrame();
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
            NextFrame();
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
        if (m_field->Actions().ParallelCount() >= 2)
            return;
        // Each order's first device step, on its own device, for the
        // step's work time (seconds).
        for (const THolder<CZacaz>& order : m_field->GetPanel().GetOrders()) {
            if (m_field->Actions().ParallelCount() >= 2)
                break;
            for (int step = 0; step < order->Rules().GetStepCount(); ++step) {
                const RecipeIngredient& ingredient = order->Rules().GetIngredient(step);
                const THolder<CCookObject> device = m_field->FindObject(ingredient.objectName, false);
                if (ingredient.workTime == 0 || !device || !device->IsUsable())
                    continue;
                m_field->Actions().AddParallelAction(
                    CreateWorkObjectAction(m_field->ActionParts(), device, order, step));
                break;
            }
        }
    }

    void Render() { m_scene->Render(); }

    void Frame(bool render = true)
    {
        KeepBusy();
        m_field->Update(kFrameMs);
        m_screen->Update(kFrameMs);
        if (render)
            m_scene->Render();
    }

    // What Build calls once the level is loaded, before its first frame,
    // and what plays each of the level's frames while Build waits for its
    // customers (a frame without drawing when none is set).
    void SetLoaded(std::function<void()> loaded) { m_loaded = std::move(loaded); }
    void SetFrame(std::function<void()> frame) { m_frame = std::move(frame); }

    // The allocations of one steady frame's two updates.
    void CountAllocations(benchmark::State& state)
    {
        for (int i = 0; i < 5; ++i)
            Frame();
        long long before = bench::g_allocations.load();
        m_field->Update(kFrameMs);
        state.counters["allocs_field"] = static_cast<double>(bench::g_allocations.load() - before);
        before = bench::g_allocations.load();
        m_screen->Update(kFrameMs);
        state.counters["allocs_screen"] = static_cast<double>(bench::g_allocations.load() - before);
        state.counters["orders"] = static_cast<double>(m_field->GetPanel().GetOrderCount());
        state.counters["working"] = static_cast<double>(m_field->Actions().ParallelCount());
        state.counters["flights"] = static_cast<double>(m_field->Flights().FlyObjectCount());
    }

    size_t OrderCount() const { return m_field->GetPanel().GetOrderCount(); }
    size_t Working() const { return m_field->Actions().ParallelCount(); }

    void Release()
    {
        if (m_field)
            m_field->DetachInterface();
        m_field.Reset();
        if (m_screen)
            m_screen->Destroy();
        m_screen.Reset();
        m_kitchen.Reset();
        m_display.Reset();
        m_scene->Reset();
        m_scene.Reset();
        ReleaseObjectDescripts();
        ReleaseRecepts();
        CGameSound::ReleaseInstance();
        CResource::Instance()->Clear();
        m_textures.Clear();
        ReleaseProcessWide();
        ReleaseCoreSingletons();
    }

private:
    void NextFrame()
    {
        if (m_frame)
            m_frame();
        else
            Frame(false);
    }

    LoadedTextures m_textures;
    THolder<CScene> m_scene{new CScene()};
    THolder<CGameField> m_field;
    THolder<CScreenAbstract> m_screen;
    std::function<void()> m_loaded;
    std::function<void()> m_frame;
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
    if (!level.Build(40, "restaurant_6.kitchen", error)) {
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
    // The level's kitchen and music, as the game's level screen picks them
    // for a level of the first six restaurants.
    const int levelNumber = static_cast<int>(state.range(0));
    const int restaurant = RestaurantOfLevel(levelNumber);
    const std::string kitchen = "restaurant_" + std::to_string(restaurant) + ".kitchen";
    const std::string musicName = "music_" + std::to_string(restaurant);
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
        THolder<CMusic> music = CMusic::Create();
        THolder<CGameSound> sound = CGameSound::Instance();
        // The allocations of the frame's parts on the main thread: the sound
        // (the music's and the sound player's updates, and the effects they
        // start), the game (the field's and the screen's updates) and the
        // drawing (the scene's rendering and the engine's frame).
        long long allocsSound = 0, allocsGame = 0, allocsDrawing = 0;
        double cpuSound = 0, cpuGame = 0, cpuDrawing = 0, cpuFinish = 0, cpuRenderThread = 0;
        // Every thread's allocations during the level's frames, from its
        // first frame on, and the frames counted.
        bench::AllocationSnapshot levelAllocations;
        long long levelFrames = 0;
        uint64_t decodesAtLoad = 0;
        // Whether a frame reads the threads' clocks between its parts. Each
        // read is a system call of about 2 us here, seven a frame: frames
        // timed against the plain program leave them out; every other
        // frame of the level reads them, for its slowest frames, and the
        // parts are timed over frames of their own after the rounds.
        bool timeParts = true;
        auto clock = [&timeParts] { return timeParts ? bench::ThreadCpuMs() : 0.0; };
        auto renderClock = [&timeParts, sdl] { return timeParts ? sdl->RenderThreadCpuMs() : 0.0; };
        // Each thread's slowest frame after the level's load and the frames
        // over the hitch limit, in CPU milliseconds: on the main thread the
        // frame's sound, game and drawing calls (not the wait for the frame
        // to be drawn), on the render thread all its work for the frame
        // (the GL calls, the swap, the fence and the wait for the GL).
        constexpr double kHitchMs = 4.0;
        double slowestMain = 0, slowestRender = 0;
        long long hitchesMain = 0, hitchesRender = 0, watchedFrames = 0;
        auto levelFrame = [&] {
            const bench::AllocationSnapshot frameStart = bench::TakeAllocationSnapshot();
            const double renderStart = renderClock();
            long long mark = bench::ThisThreadAllocations();
            auto tally = [&](long long& bucket) {
                const long long now = bench::ThisThreadAllocations();
                bucket += now - mark;
                mark = now;
            };
            const double cpuStart = clock();
            music->Update(kFrameMs);
            sound->Update(kFrameMs);
            tally(allocsSound);
            const double cpuSounded = clock();
            cpuSound += cpuSounded - cpuStart;
            level.Frame(false);
            tally(allocsGame);
            const double cpuUpdated = clock();
            cpuGame += cpuUpdated - cpuSounded;
            // As the game draws a frame: the scene's start clears the
            // screen, and nothing clears it again.
            engine->Gfx_BeginScene(0);
            level.Render();
            engine->Gfx_EndScene();
            const double cpuDrawn = clock();
            cpuDrawing += cpuDrawn - cpuUpdated;
            // Waits for the frame to be drawn, as the game's frame pacing
            // does before the next one, so that the render thread's work
            // and allocations belong to their frame.
            sdl->FinishFrames();
            tally(allocsDrawing);
            cpuFinish += clock() - cpuDrawn;
            const double renderMs = renderClock() - renderStart;
            cpuRenderThread += renderMs;
            if (timeParts) {
                const double mainMs = cpuDrawn - cpuStart;
                slowestMain = std::max(slowestMain, mainMs);
                slowestRender = std::max(slowestRender, renderMs);
                hitchesMain += mainMs > kHitchMs ? 1 : 0;
                hitchesRender += renderMs > kHitchMs ? 1 : 0;
                if (mainMs > kHitchMs || renderMs > kHitchMs)
                    std::fprintf(stderr, "hitch: level %d frame %lld main %.2f ms render thread %.2f ms\n", levelNumber,
                                 levelFrames, mainMs, renderMs);
                ++watchedFrames;
            }
            const bench::AllocationSnapshot frameEnd = bench::TakeAllocationSnapshot();
            for (size_t i = 0; i < frameEnd.counts.size(); ++i)
                levelAllocations.counts[i] += frameEnd.counts[i] - frameStart.counts[i];
            ++levelFrames;
        };
        // As the game screen starts a level: its music plays from the
        // level's load, and every frame from the first is counted.
        level.SetLoaded([&] {
            music->Play(musicName, true);
            decodesAtLoad = sdl->Sound().Decodes();
        });
        level.SetFrame(levelFrame);
        std::string error;
        if (!level.Build(levelNumber, kitchen, error)) {
            state.SkipWithError(error.c_str());
        } else {
            for (int i = 0; i < 300; ++i)
                levelFrame();
            const uint64_t drawsBefore = sdl->DrawCalls();
            const uint64_t quadsBefore = sdl->QuadsQueued();
            constexpr int kCounted = 100;
            for (int i = 0; i < kCounted; ++i)
                levelFrame();
            const double draws = static_cast<double>(sdl->DrawCalls() - drawsBefore) / kCounted;
            const double quads = static_cast<double>(sdl->QuadsQueued() - quadsBefore) / kCounted;

            // The plain program draws the quads of one level frame as the
            // GL received them: where they lie, with their colours, colour
            // modes and texture coordinates, from textures of the sizes the
            // engine drew them from (its atlas pages and the textures of
            // their own), a draw call for each run of one texture and blend.
            GlRenderer::RecordedQuads recorded;
            sdl->RecordQuads(&recorded);
            levelFrame();
            sdl->RecordQuads(nullptr);
            PlainQuadFrame replay;
            for (const EngineVertex& v : recorded.vertices)
                replay.vertices.push_back({v.x, v.y, v.z, v.col, v.tx, v.ty});
            for (const GlRenderer::RecordedDraw& draw : recorded.draws)
                replay.draws.push_back({draw.texture, draw.textureWidth, draw.textureHeight, draw.alphaBlend,
                                        draw.firstQuad, draw.quads});
            PlainGlWindow plain;
            if (!plain.Open(800, 600) || !plain.PrepareFrame(replay)) {
                state.SkipWithError("no plain GL context, or no quads to replay");
            } else {
                // The allocations of the plain program's thread (it draws on
                // the main thread) over its measured frames: those of its GL
                // calls, that is Mesa's, as the render thread's GL calls
                // make on the engine's side.
                long long plainAllocations = 0, plainFrames = 0;
                bool countPlain = false;
                auto plainStep = [&] {
                    const long long before = bench::ThisThreadAllocations();
                    plain.MakeCurrent();
                    plain.FrameReplay();
                    FinishFrame();
                    if (countPlain) {
                        plainAllocations += bench::ThisThreadAllocations() - before;
                        ++plainFrames;
                    }
                };
                // The plain program's first frames compile its shaders:
                // drawn before the measured rounds, like the level's.
                for (int i = 0; i < 10; ++i)
                    plainStep();
                const long long framesBefore = levelFrames;
                const bench::AllocationSnapshot allocationsBefore = levelAllocations;
                bench::ThreadClocks clocks;
                clocks.ours = [sdl] { return sdl->RenderThreadCpuMs(); };
                countPlain = true;
                timeParts = false;
                bench::RunInterleaved(state, levelFrame, plainStep, 10, "engine", "plain", clocks);
                state.counters["plain_quads"] = static_cast<double>(replay.vertices.size() / 4);
                state.counters["plain_draws"] = plain.ReplayDraws();
                state.counters["draws_not_replayed"] = recorded.otherDraws;
                const double measured = static_cast<double>(levelFrames - framesBefore);
                // The same allocations over the measured frames only.
                const bench::AllocationsByThread steady =
                    bench::AllocationsBetween(allocationsBefore, levelAllocations, RenderThread::kThreadName);
                // The parts, timed over frames of their own.
                constexpr int kTimedParts = 500;
                timeParts = true;
                cpuRenderThread = 0;
                cpuSound = cpuGame = cpuDrawing = cpuFinish = 0;
                for (int i = 0; i < kTimedParts; ++i)
                    levelFrame();
                timeParts = false;
                state.counters["cpu_sound"] = cpuSound / kTimedParts;
                state.counters["cpu_game"] = cpuGame / kTimedParts;
                state.counters["cpu_drawing"] = cpuDrawing / kTimedParts;
                state.counters["cpu_finish"] = cpuFinish / kTimedParts;
                state.counters["cpu_render_thread"] = cpuRenderThread / kTimedParts;
                state.counters["steady_allocs_main"] = static_cast<double>(steady.main) / measured;
                state.counters["steady_allocs_render_thread"] = static_cast<double>(steady.named) / measured;
                state.counters["steady_allocs_mixer"] = static_cast<double>(steady.mixer) / measured;
                const double plainPerFrame =
                    static_cast<double>(plainAllocations) / static_cast<double>(std::max<long long>(plainFrames, 1));
                state.counters["plain_allocs_frame"] = plainPerFrame;
                state.counters["render_thread_allocs_over_plain"] =
                    static_cast<double>(steady.named) / measured - plainPerFrame;
                plain.Close();
            }
            // Allocations from the level's first frame on: per frame on the
            // main thread, the render thread, the mixer's thread and the
            // others (the GL driver's), and the main thread's by part.
            const bench::AllocationsByThread byThread =
                bench::AllocationsBetween(bench::AllocationSnapshot{}, levelAllocations, RenderThread::kThreadName);
            const double frames = static_cast<double>(std::max<long long>(levelFrames, 1));
            state.counters["level_frames"] = static_cast<double>(levelFrames);
            state.counters["allocs_frame"] =
                static_cast<double>(byThread.main + byThread.named + byThread.mixer) / frames;
            state.counters["allocs_main"] = static_cast<double>(byThread.main) / frames;
            state.counters["allocs_render_thread"] = static_cast<double>(byThread.named) / frames;
            state.counters["allocs_mixer"] = static_cast<double>(byThread.mixer) / frames;
            state.counters["allocs_other_threads"] = static_cast<double>(byThread.others) / frames;
            state.counters["allocs_sound"] = static_cast<double>(allocsSound) / frames;
            state.counters["allocs_game"] = static_cast<double>(allocsGame) / frames;
            state.counters["allocs_drawing"] = static_cast<double>(allocsDrawing) / frames;
            state.counters["slowest_main_ms"] = slowestMain;
            state.counters["slowest_render_thread_ms"] = slowestRender;
            state.counters["hitches_main"] = static_cast<double>(hitchesMain);
            state.counters["hitches_render_thread"] = static_cast<double>(hitchesRender);
            state.counters["hitch_frames"] = static_cast<double>(watchedFrames);
            state.counters["sound_loads"] = static_cast<double>(sdl->Sound().Decodes() - decodesAtLoad);
            state.counters["draws"] = draws;
            state.counters["quads"] = quads;
            state.counters["orders"] = static_cast<double>(level.OrderCount());
            state.counters["working"] = static_cast<double>(level.Working());
            music->Stop(musicName, false);
        }
        level.SetFrame(nullptr);
        level.SetLoaded(nullptr);
        music.Reset();
        sound.Reset();
        level.Release();
    }
    CMusic::ReleaseInstance();
    engine->Resource_AttachPack(nullptr, nullptr);
    engine->System_Shutdown();
    engine->Release();
}
BENCHMARK(BM_BusyLevel_RealEngine)->Arg(40)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

// The real engine against a plain SDL2 + OpenGL program (PlainGlWindow),
// headless by default (SDL_VIDEODRIVER=offscreen: Mesa's software renderer;
// set it to x11 to measure a real window).
//
// The comparisons run both sides in one benchmark, in turns (see
// bench/support/Interleaved.h): the engine and the plain program each have
// their own window and context, and every round draws a block of frames on
// one and then on the other. Each frame is finished with glFinish on both
// sides (the engine's on its render thread, which holds its context), as a
// swap to a real window would wait: the offscreen driver's swap does not.
// Counters: each side's median wall and CPU milliseconds per frame and the
// ratios engine / plain (Interleaved.h). The headline ratio_cpu counts
// every thread of ours: the main thread and the engine's render thread,
// where its GL calls run (the plain program makes its GL calls on the main
// thread). Mesa's rasteriser threads, which do the drawing on the software
// renderer for both sides, are reported beside it (driver_cpu_ms), and the
// whole process's time as process_cpu_ms.
//
//   Ratio_IdleFrame                 one textured quad over an 800 x 600
//                                   window, as an idle screen with its
//                                   background; goal ratio_wall <= 1.1
//   Ratio_IdleFrame_FullScreen      the same with the engine full screen
//                                   (the default for a new player: the
//                                   frame is drawn scaled straight into the
//                                   window), against the plain program
//                                   drawing straight into a window of the
//                                   same size: the scaled frame's cost
//   Ratio_2000Quads_OneBatch        2,000 alpha-blended 32 x 32 quads of one
//                                   texture, through Gfx_StartBatch, against
//                                   one upload and one draw call
//   Ratio_2000Quads_SingleCalls     the same quads by single Gfx_RenderQuad
//                                   calls, against the same one draw call
//   Ratio_2000Quads_TextureChangePerQuad
//                                   a texture change between any two quads,
//                                   against one upload, bind and draw call
//                                   per quad. The two textures are 544 x 32,
//                                   too wide for the engine's atlas pages,
//                                   so that the engine too draws each quad
//                                   on its own (counter engine_draws, per
//                                   frame); each quad shows the textures'
//                                   first 32 x 32 texels on both sides
//   Ratio_FirstFrame                engCreate, System_Initiate, one frame
//                                   and System_Shutdown, against an SDL
//                                   window and GL context that clear, swap
//                                   once and close; goal ratio_wall <= 1.5.
//                                   Threads start and end inside each
//                                   block here: read ratio_process_cpu
//   Engine_FramePeriod/fps          System_Start capped at 60 and 200 frames
//                                   a second with frames that take about a
//                                   millisecond: the median period of five
//                                   two-second runs against the cap (ratio);
//                                   goal within 1 %
//   Engine_MemoryOverFrames/windowed
//                                   10,000 idle frames without glFinish (the
//                                   offscreen swap never waits), windowed
//                                   (1) and full screen (0): the resident
//                                   memory after 1,000 frames and after
//                                   10,000; goal growth_mb about 0
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <vector>

#include <SDL2/SDL.h>

#include "PlainGlWindow.h"
#include "bench/support/Interleaved.h"
#include "platform/Engine.h"
#include "platform/SdlEngine.h"

namespace {

constexpr int kQuads = 2000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Waits for the engine's frames to be drawn (they are drawn on its render
// thread, which holds its context).
void FinishEngineFrame(IEngine* engine)
{
    if (auto* sdl = dynamic_cast<SdlEngine*>(engine))
        sdl->FinishFrames();
}

// Waits for the current context's frame to be drawn. Looked up each time:
// the GL library goes away with the video system between benchmarks.
void FinishFrame()
{
    using FinishFn = void (*)();
    const auto finish = reinterpret_cast<FinishFn>(SDL_GL_GetProcAddress("glFinish"));
    if (finish)
        finish();
}

void HeadlessByDefault()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Where the benchmarks' 2,000 quads of 32 x 32 lie.
float QuadX(int i)
{
    return static_cast<float>((i * 37) % 768);
}

float QuadY(int i)
{
    return static_cast<float>((i * 53) % 568);
}

std::vector<float> QuadPositions()
{
    std::vector<float> xy;
    for (int i = 0; i < kQuads; ++i) {
        xy.push_back(QuadX(i));
        xy.push_back(QuadY(i));
    }
    return xy;
}

// The two textures of the texture-change benchmark: wider than the largest
// texture the engine puts on an atlas page, so each is a GL texture of its
// own.
constexpr int kWideTextureWidth = 544;

EngTexture MakeChecker(IEngine* engine, uint32_t a, uint32_t b, int width = 32, int height = 32)
{
    EngTexture tex = engine->Texture_Create(width, height);
    if (uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, width, height)) {
        const int stride = engine->Texture_GetWidth(tex, false);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                p[y * stride + x] = ((x ^ y) & 4) ? a : b;
        engine->Texture_Unlock(tex);
    }
    return tex;
}

// A quad showing the texture from (0, 0) to (maxU, maxV).
EngineQuad Quad(float x, float y, float w, float h, EngTexture tex, float maxU = 1, float maxV = 1)
{
    EngineQuad q{};
    q.v[0] = {x, y, 0.5f, 0xFFFFFFFF, 0, 0};
    q.v[1] = {x + w, y, 0.5f, 0xFFFFFFFF, maxU, 0};
    q.v[2] = {x + w, y + h, 0.5f, 0xFFFFFFFF, maxU, maxV};
    q.v[3] = {x, y + h, 0.5f, 0xFFFFFFFF, 0, maxV};
    q.tex = tex;
    q.blend = BLEND_DEFAULT;
    return q;
}

// An initiated engine with two textures, for one benchmark, and its window.
// Its context stays on its render thread, so a plain window's context can
// be current on this one beside it.
class EngineSession {
public:
    explicit EngineSession(bool windowed = true)
    {
        HeadlessByDefault();
        m_engine = engCreate(ENG_VERSION);
        if (!m_engine)
            return;
        m_engine->System_SetStateInt(ENG_STATE_SCREENWIDTH, kWidth);
        m_engine->System_SetStateInt(ENG_STATE_SCREENHEIGHT, kHeight);
        m_engine->System_SetStateBool(ENG_STATE_WINDOWED, windowed);
        if (!m_engine->System_Initiate())
            return;
        m_window = static_cast<SDL_Window*>(m_engine->System_GetStateHwnd(ENG_STATE_HWND));
        m_textures[0] = MakeChecker(m_engine, 0xC0FF8040u, 0x8040C0FFu);
        m_textures[1] = MakeChecker(m_engine, 0xC040FF80u, 0x80FF40C0u);
        m_wideTextures[0] = MakeChecker(m_engine, 0xC0FF8040u, 0x8040C0FFu, kWideTextureWidth, 32);
        m_wideTextures[1] = MakeChecker(m_engine, 0xC040FF80u, 0x80FF40C0u, kWideTextureWidth, 32);
        for (int i = 0; i < kQuads; ++i)
            m_quads.push_back(Quad(QuadX(i), QuadY(i), 32, 32, m_textures[0]));
    }
    ~EngineSession()
    {
        if (!m_engine)
            return;
        m_engine->System_Shutdown();
        m_engine->Release();
    }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    bool Ready() const { return m_textures[0] != 0; }
    IEngine* Engine() const { return m_engine; }
    EngTexture Texture(int i) const { return m_textures[i]; }
    EngTexture WideTexture(int i) const { return m_wideTextures[i]; }
    SdlEngine* Sdl() const { return dynamic_cast<SdlEngine*>(m_engine); }
    const std::vector<EngineQuad>& Quads() const { return m_quads; }
    void FinishFrames() const { FinishEngineFrame(m_engine); }
    // The window's drawable.
    void WindowSize(int* w, int* h) const { SDL_GL_GetDrawableSize(m_window, w, h); }

private:
    IEngine* m_engine = nullptr;
    SDL_Window* m_window = nullptr;
    EngTexture m_textures[2] = {0, 0};
    EngTexture m_wideTextures[2] = {0, 0};
    std::vector<EngineQuad> m_quads;
};

// The frames of one comparison in a round.
constexpr int kFramesPerBlock = 10;

// Engine frames against plain frames, in turns.
template <class EngineFrame, class PlainFrame>
void Compare(benchmark::State& state, const EngineSession& s, PlainGlWindow& plain, EngineFrame engineFrame,
             PlainFrame plainFrame, int framesPerBlock = kFramesPerBlock)
{
    auto engineStep = [&] {
        engineFrame();
        s.FinishFrames();
    };
    auto plainStep = [&] {
        plain.MakeCurrent();
        plainFrame();
        FinishFrame();
    };
    bench::ThreadClocks clocks;
    if (SdlEngine* sdl = s.Sdl())
        clocks.ours = [sdl] { return sdl->RenderThreadCpuMs(); };
    bench::RunInterleaved(state, engineStep, plainStep, framesPerBlock, "engine", "plain", clocks);
}

void BM_Ratio_IdleFrame(benchmark::State& state, bool windowed)
{
    EngineSession s(windowed);
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    int w = kWidth, h = kHeight;
    s.WindowSize(&w, &h);
    PlainGlWindow plain;
    if (!plain.Open(w, h) || !plain.PrepareQuad()) {
        state.SkipWithError("no GL context");
        return;
    }
    IEngine* engine = s.Engine();
    const EngineQuad background = Quad(0, 0, kWidth, kHeight, s.Texture(0));
    Compare(
        state, s, plain,
        [&] {
            engine->Gfx_BeginScene(0);
            engine->Gfx_RenderQuad(&background);
            engine->Gfx_EndScene();
        },
        [&] { plain.Frame(); });
    state.counters["window_w"] = w;
    state.counters["window_h"] = h;
}
BENCHMARK_CAPTURE(BM_Ratio_IdleFrame, Windowed, true)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK_CAPTURE(BM_Ratio_IdleFrame, FullScreen, false)->Unit(benchmark::kMillisecond)->Iterations(30);

enum class QuadsWay { OneBatch, SingleCalls, TextureChangePerQuad };

void BM_Ratio_2000Quads(benchmark::State& state, QuadsWay way)
{
    EngineSession s;
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    const bool changes = way == QuadsWay::TextureChangePerQuad;
    const std::vector<float> xy = QuadPositions();
    PlainGlWindow plain;
    const int textureWidth = changes ? kWideTextureWidth : 32;
    if (!plain.Open(kWidth, kHeight) || !plain.PrepareSmallQuads(xy.data(), kQuads, textureWidth, 32)) {
        state.SkipWithError("no GL context");
        return;
    }
    IEngine* engine = s.Engine();
    std::vector<EngineQuad> quads = s.Quads();
    if (changes) {
        const float maxU = 32.0f / static_cast<float>(kWideTextureWidth);
        for (size_t i = 0; i < quads.size(); ++i)
            quads[i] = Quad(QuadX(static_cast<int>(i)), QuadY(static_cast<int>(i)), 32, 32,
                            s.WideTexture(static_cast<int>(i % 2)), maxU, 1);
        SdlEngine* sdl = s.Sdl();
        if (!sdl || sdl->OnAtlasPage(s.WideTexture(0)) || sdl->OnAtlasPage(s.WideTexture(1))) {
            state.SkipWithError("the engine put the wide textures on an atlas page");
            return;
        }
    }
    auto engineFrame = [&] {
        engine->Gfx_BeginScene(0);
        if (way == QuadsWay::OneBatch) {
            int max = 0;
            auto* v = static_cast<EngineVertex*>(engine->Gfx_StartBatch(ENG_PRIM_QUADS, s.Texture(0), BLEND_DEFAULT, &max));
            const int n = std::min(max, kQuads);
            for (int i = 0; i < n; ++i)
                std::copy(quads[static_cast<size_t>(i)].v, quads[static_cast<size_t>(i)].v + 4, v + i * 4);
            engine->Gfx_FinishBatch(n);
        } else {
            for (const EngineQuad& q : quads)
                engine->Gfx_RenderQuad(&q);
        }
        engine->Gfx_EndScene();
    };
    const uint64_t drawsBefore = s.Sdl() ? s.Sdl()->DrawCalls() : 0;
    const int framesPerBlock = 4;
    if (changes)
        Compare(state, s, plain, engineFrame, [&] { plain.FrameTextureChangePerQuad(); }, framesPerBlock);
    else
        Compare(state, s, plain, engineFrame, [&] { plain.FrameOneBatch(); }, framesPerBlock);
    if (s.Sdl() && state.iterations() > 0)
        state.counters["engine_draws"] = static_cast<double>(s.Sdl()->DrawCalls() - drawsBefore) /
                                         static_cast<double>(state.iterations() * framesPerBlock);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK_CAPTURE(BM_Ratio_2000Quads, OneBatch, QuadsWay::OneBatch)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Ratio_2000Quads, SingleCalls, QuadsWay::SingleCalls)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_Ratio_2000Quads, TextureChangePerQuad, QuadsWay::TextureChangePerQuad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_Ratio_FirstFrame(benchmark::State& state)
{
    HeadlessByDefault();
    bool failed = false;
    auto engineStart = [&] {
        IEngine* engine = engCreate(ENG_VERSION);
        if (!engine || !engine->System_Initiate()) {
            failed = true;
            if (engine)
                engine->Release();
            return;
        }
        engine->Gfx_BeginScene(0);
        engine->Gfx_EndScene();
        FinishEngineFrame(engine);
        engine->System_Shutdown();
        engine->Release();
    };
    auto bareStart = [&] {
        PlainGlWindow window;
        if (!window.Open(kWidth, kHeight)) {
            failed = true;
            return;
        }
        window.Frame();
        FinishFrame();
        window.Close();
    };
    bench::RunInterleaved(state, engineStart, bareStart, 1, "engine", "bare");
    if (failed)
        state.SkipWithError("no GL context");
}
BENCHMARK(BM_Ratio_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The paced loop's frames: each draws a cleared screen and spins about a
// millisecond, as a game frame's work, and notes when it started; the loop
// ends after the frames wanted.
int g_framesLeft = 0;
IEngine* g_pacedEngine = nullptr;
uint64_t g_firstFrame = 0;
uint64_t g_lastFrame = 0;
uint64_t g_workTicks = 0;

bool PacedFrame()
{
    const uint64_t now = SDL_GetPerformanceCounter();
    if (g_firstFrame == 0)
        g_firstFrame = now;
    g_lastFrame = now;
    const uint64_t end = now + SDL_GetPerformanceFrequency() / 1000;
    g_pacedEngine->Gfx_BeginScene(0);
    g_pacedEngine->Gfx_Clear(0xFF102030u);
    g_pacedEngine->Gfx_EndScene();
    while (SDL_GetPerformanceCounter() < end) {
    }
    g_workTicks += SDL_GetPerformanceCounter() - now;
    return --g_framesLeft <= 0;
}

void BM_Engine_FramePeriod(benchmark::State& state)
{
    const int fps = static_cast<int>(state.range(0));
    EngineSession s;
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    IEngine* engine = s.Engine();
    g_pacedEngine = engine;
    engine->System_SetStateInt(ENG_STATE_FPS, fps);
    engine->System_SetStateFunc(ENG_STATE_FRAMEFUNC, PacedFrame);
    // Two seconds of frames per iteration; the period is the time from the
    // first frame's start to the last one's over the frames between.
    // The median of the runs: a machine too busy to run the loop for a
    // tenth of a second makes it start its schedule again, which is lost
    // time that is not the pacing's.
    const int frames = fps * 2;
    std::vector<double> periods;
    g_workTicks = 0;
    for (auto _ : state) {
        g_framesLeft = frames;
        g_firstFrame = g_lastFrame = 0;
        engine->System_Start();
        periods.push_back(static_cast<double>(g_lastFrame - g_firstFrame) * 1000.0 /
                          static_cast<double>(SDL_GetPerformanceFrequency()) / (frames - 1));
    }
    const double period = bench::Median(periods);
    state.counters["period_ms"] = period;
    state.counters["cap_ms"] = 1000.0 / fps;
    state.counters["ratio"] = period * fps / 1000.0;
    // The frames' own time: a period longer than the cap while this is
    // shorter is the pacing's fault; a machine too busy to do the work in
    // time is not.
    state.counters["work_ms"] = static_cast<double>(g_workTicks) * 1000.0 /
                                static_cast<double>(SDL_GetPerformanceFrequency()) /
                                (static_cast<double>(frames) * static_cast<double>(state.iterations()));
    engine->System_SetStateFunc(ENG_STATE_FRAMEFUNC, nullptr);
}
BENCHMARK(BM_Engine_FramePeriod)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);

double ResidentMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_Engine_MemoryOverFrames(benchmark::State& state)
{
    EngineSession s(state.range(0) != 0);
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    IEngine* engine = s.Engine();
    const EngineQuad background = Quad(0, 0, kWidth, kHeight, s.Texture(0));
    double early = 0, late = 0;
    for (auto _ : state) {
        for (int frame = 1; frame <= 10000; ++frame) {
            engine->Gfx_BeginScene(0);
            engine->Gfx_RenderQuad(&background);
            engine->Gfx_EndScene();
            if (frame == 1000)
                early = ResidentMb();
        }
        late = ResidentMb();
    }
    state.counters["rss_1000_mb"] = early;
    state.counters["rss_10000_mb"] = late;
    state.counters["growth_mb"] = late - early;
}
BENCHMARK(BM_Engine_MemoryOverFrames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

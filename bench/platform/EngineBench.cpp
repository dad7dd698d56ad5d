// The real engine against a plain SDL2 + OpenGL program (PlainGlWindow),
// headless by default (SDL_VIDEODRIVER=offscreen: Mesa's software renderer;
// set it to x11 to measure a real window).
//
// Every frame benchmark reports wall time per frame (the first column) and
// two counters (each frame is finished with glFinish on both sides, as a
// swap to a real window would: the offscreen driver's swap does not wait
// for the picture, and the software renderer drops a frame that a later
// clear covers): main_cpu_ms, the CPU time of the calling thread per frame,
// and process_cpu_ms, that of the whole process per frame. On the software
// renderer the rasterising runs on Mesa's worker threads, which only the
// process column includes; compare wall times between engine and anchor.
//
//   Engine_2000Quads/*          an 800 x 600 frame of 2,000 alpha-blended
//                               32 x 32 textured quads: one batch, single
//                               Gfx_RenderQuad calls, or a texture change
//                               per quad (2,000 flushes)
//   PlainGl_2000Quads_TextureChangePerQuad
//                               the anchor drawing the same 2,000 quads with
//                               one upload, texture bind and draw call each
//   Engine_IdleFrame            one textured quad over the screen, as an
//                               idle screen with its background draws
//   PlainGl_IdleFrame           the anchor drawing the same quad
//   Engine_FirstFrame           engCreate, System_Initiate and one frame
//                               (System_Shutdown runs untimed, and outside
//                               the CPU columns)
//   BareWindow_FirstFrame       an SDL window and GL context that clear and
//                               swap once (closing untimed)
//
// Goals (ratios from one run): Engine_IdleFrame within 1.1x of
// PlainGl_IdleFrame; Engine_FirstFrame within 1.5x of BareWindow_FirstFrame.
// Engine_2000Quads_TextureChangePerQuad beside its anchor shows what the
// engine's flushes add to the same GL calls. On a busy machine the wall
// times of the start-up pair scatter widely; their main_cpu_ms ratio is the
// steadier reading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <SDL2/SDL.h>

#include "PlainGlWindow.h"
#include "platform/Engine.h"

namespace {

constexpr int kQuads = 2000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;

double CpuMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Main-thread and process CPU over the timed loop, per iteration. Where
// the loop pauses its timer, Pause and Resume leave that part out here too.
class CpuMeter {
public:
    CpuMeter() : m_thread(CpuMs(CLOCK_THREAD_CPUTIME_ID)), m_process(CpuMs(CLOCK_PROCESS_CPUTIME_ID)) {}
    void Pause()
    {
        m_pausedThread = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        m_pausedProcess = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    }
    void Resume()
    {
        m_thread += CpuMs(CLOCK_THREAD_CPUTIME_ID) - m_pausedThread;
        m_process += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - m_pausedProcess;
    }
    void Report(benchmark::State& state) const
    {
        const double n = std::max<double>(static_cast<double>(state.iterations()), 1.0);
        state.counters["main_cpu_ms"] = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - m_thread) / n;
        state.counters["process_cpu_ms"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - m_process) / n;
    }

private:
    double m_thread;
    double m_process;
    double m_pausedThread = 0;
    double m_pausedProcess = 0;
};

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

EngTexture MakeChecker(IEngine* engine, uint32_t a, uint32_t b)
{
    EngTexture tex = engine->Texture_Create(32, 32);
    if (uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 32, 32)) {
        const int stride = engine->Texture_GetWidth(tex, false);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                p[y * stride + x] = ((x ^ y) & 4) ? a : b;
        engine->Texture_Unlock(tex);
    }
    return tex;
}

EngineQuad Quad(float x, float y, float w, float h, EngTexture tex)
{
    EngineQuad q{};
    q.v[0] = {x, y, 0.5f, 0xFFFFFFFF, 0, 0};
    q.v[1] = {x + w, y, 0.5f, 0xFFFFFFFF, 1, 0};
    q.v[2] = {x + w, y + h, 0.5f, 0xFFFFFFFF, 1, 1};
    q.v[3] = {x, y + h, 0.5f, 0xFFFFFFFF, 0, 1};
    q.tex = tex;
    q.blend = BLEND_DEFAULT;
    return q;
}

// An initiated engine with two textures, for one benchmark.
class EngineSession {
public:
    EngineSession()
    {
        HeadlessByDefault();
        m_engine = engCreate(ENG_VERSION);
        if (!m_engine || !m_engine->System_Initiate())
            return;
        m_textures[0] = MakeChecker(m_engine, 0xC0FF8040u, 0x8040C0FFu);
        m_textures[1] = MakeChecker(m_engine, 0xC040FF80u, 0x80FF40C0u);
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
    const std::vector<EngineQuad>& Quads() const { return m_quads; }

private:
    IEngine* m_engine = nullptr;
    EngTexture m_textures[2] = {0, 0};
    std::vector<EngineQuad> m_quads;
};

void BM_Engine_2000Quads_OneBatch(benchmark::State& state)
{
    EngineSession s;
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    IEngine* engine = s.Engine();
    const CpuMeter cpu;
    for (auto _ : state) {
        engine->Gfx_BeginScene(0);
        int max = 0;
        auto* v = static_cast<EngineVertex*>(engine->Gfx_StartBatch(ENG_PRIM_QUADS, s.Texture(0), BLEND_DEFAULT, &max));
        const int n = std::min(max, kQuads);
        for (int i = 0; i < n; ++i)
            std::copy(s.Quads()[static_cast<size_t>(i)].v, s.Quads()[static_cast<size_t>(i)].v + 4, v + i * 4);
        engine->Gfx_FinishBatch(n);
        engine->Gfx_EndScene();
        FinishFrame();
    }
    cpu.Report(state);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Engine_2000Quads_OneBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Engine_2000Quads_SingleCalls(benchmark::State& state)
{
    EngineSession s;
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    IEngine* engine = s.Engine();
    const CpuMeter cpu;
    for (auto _ : state) {
        engine->Gfx_BeginScene(0);
        for (const EngineQuad& q : s.Quads())
            engine->Gfx_RenderQuad(&q);
        engine->Gfx_EndScene();
        FinishFrame();
    }
    cpu.Report(state);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Engine_2000Quads_SingleCalls)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Engine_2000Quads_TextureChangePerQuad(benchmark::State& state)
{
    EngineSession s;
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    IEngine* engine = s.Engine();
    std::vector<EngineQuad> quads = s.Quads();
    for (size_t i = 0; i < quads.size(); ++i)
        quads[i].tex = s.Texture(static_cast<int>(i % 2));
    const CpuMeter cpu;
    for (auto _ : state) {
        engine->Gfx_BeginScene(0);
        for (const EngineQuad& q : quads)
            engine->Gfx_RenderQuad(&q);
        engine->Gfx_EndScene();
        FinishFrame();
    }
    cpu.Report(state);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Engine_2000Quads_TextureChangePerQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainGl_2000Quads_TextureChangePerQuad(benchmark::State& state)
{
    HeadlessByDefault();
    std::vector<float> xy;
    for (int i = 0; i < kQuads; ++i) {
        xy.push_back(QuadX(i));
        xy.push_back(QuadY(i));
    }
    PlainGlWindow window;
    if (!window.Open(kWidth, kHeight) || !window.PrepareSmallQuads(xy.data(), kQuads)) {
        state.SkipWithError("no GL context");
        return;
    }
    const CpuMeter cpu;
    for (auto _ : state) {
        window.FrameTextureChangePerQuad();
        FinishFrame();
    }
    cpu.Report(state);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_PlainGl_2000Quads_TextureChangePerQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Engine_IdleFrame(benchmark::State& state)
{
    EngineSession s;
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    IEngine* engine = s.Engine();
    const EngineQuad background = Quad(0, 0, kWidth, kHeight, s.Texture(0));
    const CpuMeter cpu;
    for (auto _ : state) {
        engine->Gfx_BeginScene(0);
        engine->Gfx_RenderQuad(&background);
        engine->Gfx_EndScene();
        FinishFrame();
    }
    cpu.Report(state);
}
BENCHMARK(BM_Engine_IdleFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainGl_IdleFrame(benchmark::State& state)
{
    HeadlessByDefault();
    PlainGlWindow window;
    if (!window.Open(kWidth, kHeight) || !window.PrepareQuad()) {
        state.SkipWithError("no GL context");
        return;
    }
    const CpuMeter cpu;
    for (auto _ : state) {
        window.Frame();
        FinishFrame();
    }
    cpu.Report(state);
}
BENCHMARK(BM_PlainGl_IdleFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Engine_FirstFrame(benchmark::State& state)
{
    HeadlessByDefault();
    CpuMeter cpu;
    for (auto _ : state) {
        IEngine* engine = engCreate(ENG_VERSION);
        if (!engine || !engine->System_Initiate()) {
            state.SkipWithError("no engine (GL context)");
            if (engine)
                engine->Release();
            return;
        }
        engine->Gfx_BeginScene(0);
        engine->Gfx_EndScene();
        FinishFrame();
        state.PauseTiming();
        cpu.Pause();
        engine->System_Shutdown();
        engine->Release();
        cpu.Resume();
        state.ResumeTiming();
    }
    cpu.Report(state);
}
BENCHMARK(BM_Engine_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_BareWindow_FirstFrame(benchmark::State& state)
{
    HeadlessByDefault();
    CpuMeter cpu;
    for (auto _ : state) {
        PlainGlWindow window;
        if (!window.Open(kWidth, kHeight)) {
            state.SkipWithError("no GL context");
            return;
        }
        window.Frame();
        FinishFrame();
        state.PauseTiming();
        cpu.Pause();
        window.Close();
        cpu.Resume();
        state.ResumeTiming();
    }
    cpu.Report(state);
}
BENCHMARK(BM_BareWindow_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

// CPU time of one 800 x 600 frame of 2,000 alpha-blended 32 x 32 textured
// quads, drawn as one batch and as single Gfx_RenderQuad calls. Runs on the
// offscreen video driver (Mesa's software renderer without a GPU).
#include "platform/Engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kQuads = 2000;

struct Scene {
    IEngine* engine = nullptr;
    EngTexture tex = 0;
    std::vector<EngineQuad> quads;

    Scene()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine = engCreate(ENG_VERSION);
        if (!engine || !engine->System_Initiate())
            return;
        tex = engine->Texture_Create(32, 32);
        if (uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 32, 32)) {
            int stride = engine->Texture_GetWidth(tex, false);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    p[y * stride + x] = ((x ^ y) & 4) ? 0xC0FF8040u : 0x8040C0FFu;
            engine->Texture_Unlock(tex);
        }
        quads.resize(kQuads);
        for (int i = 0; i < kQuads; ++i) {
            float x = static_cast<float>((i * 37) % 768), y = static_cast<float>((i * 53) % 568);
            EngineQuad& q = quads[static_cast<size_t>(i)];
            q.v[0] = {x, y, 0.5f, 0xFFFFFFFF, 0, 0};
            q.v[1] = {x + 32, y, 0.5f, 0xFFFFFFFF, 1, 0};
            q.v[2] = {x + 32, y + 32, 0.5f, 0xFFFFFFFF, 1, 1};
            q.v[3] = {x, y + 32, 0.5f, 0xFFFFFFFF, 0, 1};
            q.tex = tex;
            q.blend = BLEND_DEFAULT;
        }
    }
    bool Ready() const { return tex != 0; }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_FrameOneBatch(benchmark::State& state)
{
    Scene& s = TheScene();
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    for (auto _ : state) {
        s.engine->Gfx_BeginScene(0);
        int max = 0;
        auto* v = static_cast<EngineVertex*>(s.engine->Gfx_StartBatch(ENG_PRIM_QUADS, s.tex, BLEND_DEFAULT, &max));
        int n = std::min(max, kQuads);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k)
                v[i * 4 + k] = s.quads[static_cast<size_t>(i)].v[k];
        s.engine->Gfx_FinishBatch(n);
        s.engine->Gfx_EndScene();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_FrameOneBatch)->Unit(benchmark::kMillisecond);

void BM_FrameSingleQuads(benchmark::State& state)
{
    Scene& s = TheScene();
    if (!s.Ready()) {
        state.SkipWithError("no engine (GL context)");
        return;
    }
    for (auto _ : state) {
        s.engine->Gfx_BeginScene(0);
        for (const EngineQuad& q : s.quads)
            s.engine->Gfx_RenderQuad(&q);
        s.engine->Gfx_EndScene();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_FrameSingleQuads)->Unit(benchmark::kMillisecond);

}  // namespace

// Scene frame cost: 200 animations of 10 drawables each (2,000 drawables)
// updated and rendered per frame on the recording engine. Each drawable
// evaluates its tracks, composes its placement and draws one quad. The
// "allocs_per_frame" counter shows that a steady frame allocates nothing;
// the only allocation left is the recording engine keeping the frame-rate
// log line, once every five seconds of frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "framework/animation/DrawableAbstract.h"
#include "framework/media/Scene.h"
#include "framework/resources/AnimationData.h"
#include "framework/resources/NamedPart.h"
#include "framework/resources/Resource.h"
#include "tests/animation/DrawableFakes.h"
#include "tests/support/RecordingEngine.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// The replaced pair below counts every allocation of the process; GCC cannot
// see that the two match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using namespace GF;

constexpr int kAnimations = 200;
constexpr int kDrawablesPerAnimation = 10;
constexpr float kFrameMs = 16.0f;

// A drawable that turns its placement into one engine quad.
class QuadDrawable : public CDrawableAbstract {
public:
    explicit QuadDrawable(IEngine* engine) : m_engine(engine) {}
    bool QueryInterface(const int& id, void** out) override { return QueryDrawableInterface(id, out); }
    void ApplyModifier() override {}
    TRect<int> GetBoundingRect() override { return {}; }
    void Draw() override
    {
        const CPropertiesTransform& t = GetTransform();
        EngineQuad quad{};
        const float corners[4][2] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
        for (int i = 0; i < 4; ++i) {
            const float x = corners[i][0] * t.scaleX;
            const float y = corners[i][1] * t.scaleY;
            quad.v[i] = {t.x + x * t.cos - y * t.sin, t.y + x * t.sin + y * t.cos, 0.5f, 0xFFFFFFFFu, 0, 0};
        }
        quad.blend = BLEND_DEFAULT;
        m_engine->Gfx_RenderQuad(&quad);
    }

private:
    IEngine* m_engine;
};

class QuadData : public drawfakes::DrawableData {
public:
    QuadData(std::string name, IEngine* engine) : DrawableData(std::move(name)), m_engine(engine) {}
    THolder<IObjectAnimation> CreateObjectAnimation() override
    {
        THolder<IObjectAnimation> player(static_cast<IObjectAnimation*>(new QuadDrawable(m_engine)));
        player->SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(this)));
        return player;
    }

private:
    IEngine* m_engine;
};

void BM_SceneFrame2000Drawables(benchmark::State& state)
{
    RecordingEngine engine;
    engInstall(&engine);
    {
        // One description: ten drawables on different layers whose keys
        // outlast the endless part, so no span changes in steady frames.
        THolder<Eng::CAnimationData> data(new Eng::CAnimationData("swarm"));
        data->AddNamedPart(THolder<INamedPart>(new Eng::CNamedPart(0.0f, 1000.0f, -1, "all")));
        for (int i = 0; i < kDrawablesPerAnimation; ++i) {
            THolder<QuadData> part(new QuadData(std::to_string(i), &engine));
            part->offset->Get() = {
                drawfakes::MakeKey<OffsetKey>(TPoint<float>{0.0f, 0.0f}, PARAM_MODE_LINE, 2000.0f),
                drawfakes::MakeKey<OffsetKey>(TPoint<float>{400.0f, 300.0f}, PARAM_MODE_HOLD, 2000.0f)};
            part->rotate->Get() = {drawfakes::MakeKey<RotateKey>(0.0f, PARAM_MODE_LINE, 2000.0f),
                                   drawfakes::MakeKey<RotateKey>(3.0f, PARAM_MODE_HOLD, 2000.0f)};
            part->layer->Get() = {drawfakes::MakeKey<LayerKey>(i % 4, PARAM_MODE_HOLD, 4000.0f)};
            data->AddObjectData(THolder<IObjectData>(static_cast<IObjectData*>(part.Get())));
        }
        Eng::CResource::Instance()->CreateModule("bench").Set("swarm", THolder<IAnimationData>(data.Get()));
    }

    THolder<Eng::CScene> scene(new Eng::CScene());
    for (int i = 0; i < kAnimations; ++i) {
        TAnimationPtr a = scene->CreateAndPlay("bench.swarm", {float(i % 20) * 40.0f, float(i / 20) * 60.0f},
                                               "all", -1, 0.0f);
        a->SetSpeed(1.0f + float(i % 7) * 0.1f);
    }
    const float dt = kFrameMs;
    // Warm up: sort, first spans, the engine's record capacity.
    for (int i = 0; i < 8; ++i) {
        scene->Update(dt);
        engine.Gfx_BeginScene(0);
        scene->Render();
        engine.Gfx_EndScene();
        engine.ClearRecords();
    }

    long long allocations = 0;
    long long frames = 0;
    long long updateAllocations = 0;
    for (auto _ : state) {
        const long long before = g_allocations.load();
        scene->Update(dt);
        const long long afterUpdate = g_allocations.load();
        engine.Gfx_BeginScene(0);
        scene->Render();
        engine.Gfx_EndScene();
        allocations += g_allocations.load() - before;
        updateAllocations += afterUpdate - before;
        ++frames;
        state.PauseTiming();
        engine.ClearRecords();
        state.ResumeTiming();
    }
    state.counters["update_allocs_per_frame"] = frames ? double(updateAllocations) / double(frames) : 0.0;
    state.counters["drawables"] = double(scene->GetDrawableCount());
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;

    scene->Reset();
    scene = nullptr;
    Eng::CResource::Instance()->Clear();
    engInstall(nullptr);
}
BENCHMARK(BM_SceneFrame2000Drawables)->Unit(benchmark::kMicrosecond);

}  // namespace

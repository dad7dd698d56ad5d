// Scene costs on the recording engine.
//
// SceneFrame2000Drawables: 200 animations of 10 drawables each (2,000
// drawables) updated and rendered per frame. Each drawable evaluates its
// tracks, composes its placement and draws one quad. The "allocs_per_frame"
// counter shows that a steady frame allocates nothing; the only allocation
// left is the recording engine keeping the frame-rate log line, once every
// five seconds of frames.
//
// SceneFrameEndedSubstitutions: 200 animations of four still drawables,
// each drawable with a two-drawable animation substituted into it that has
// ended (2,400 drawables): a frame in which nothing moves, which the update
// passes over while the substituted animations stand still.
//
// The list operations at 1,000 and 10,000 drawables (goal: each under 5 ms
// at 10,000): SceneFirstSort, the first update after N drawables of mixed
// layers were registered; SceneRemoveEach, every drawable removed one by one
// in registration order; SceneReset, Reset of a scene whose drawables leave
// it as they detach; SceneMassExpiry, the update in which N animations with
// one drawable each end together. Most of that update is the update pass
// itself and the animations' and drawables' teardown (releasing links,
// destructors, freeing); the scene's own list work (finding and emptying
// entries, the sweep) is a small part. At 10,000 the objects no longer stay
// in cache between the update pass and the release pass, so each animation
// costs more than at 1,000: the size of a drawable (its parameter tracks)
// and the cache misses of the index look-ups are what that time follows.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/CountingNew.h"
#include "framework/animation/DrawableAbstract.h"
#include "framework/media/Scene.h"
#include "framework/resources/AnimationData.h"
#include "framework/resources/NamedPart.h"
#include "framework/resources/Resource.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/RecordingEngine.h"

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
    bool StepsEveryFrame() const override { return false; }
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

// Times frames of the scene (its update and its rendering), after a few
// frames of warming up (the sort, the first spans, the engine's record
// capacity), with their allocations as counters.
void RunFrames(benchmark::State& state, RecordingEngine& engine, const THolder<Eng::CScene>& scene)
{
    const float dt = kFrameMs;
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
        const long long before = bench::g_allocations.load();
        scene->Update(dt);
        const long long afterUpdate = bench::g_allocations.load();
        engine.Gfx_BeginScene(0);
        scene->Render();
        engine.Gfx_EndScene();
        allocations += bench::g_allocations.load() - before;
        updateAllocations += afterUpdate - before;
        ++frames;
        state.PauseTiming();
        engine.ClearRecords();
        state.ResumeTiming();
    }
    state.counters["update_allocs_per_frame"] = frames ? double(updateAllocations) / double(frames) : 0.0;
    state.counters["drawables"] = double(scene->GetDrawableCount());
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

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
        TAnimationPtr a =
            scene->CreateAndPlay("bench.swarm", {float(i % 20) * 40.0f, float(i / 20) * 60.0f}, "all", -1, 0.0f);
        a->SetSpeed(1.0f + float(i % 7) * 0.1f);
    }
    RunFrames(state, engine, scene);
    scene->Reset();
    scene = nullptr;
    Eng::CResource::Instance()->Clear();
    engInstall(nullptr);
}
BENCHMARK(BM_SceneFrame2000Drawables)->Unit(benchmark::kMicrosecond);

// A frame of 200 animations of four drawables held still, each drawable
// with an animation of two drawables substituted into it that has played
// its part and ended (a badge or an icon shown once, then kept): 2,400
// drawables, of which the 1,600 substituted ones draw. Nothing moves, so
// an update leaves every drawable alone.
void BM_SceneFrameEndedSubstitutions(benchmark::State& state)
{
    constexpr int kHolders = 4;
    constexpr int kBadgeDrawables = 2;
    RecordingEngine engine;
    engInstall(&engine);
    {
        auto held = [](QuadData& part, float x) {
            part.offset->Get() = {drawfakes::MakeKey<OffsetKey>(TPoint<float>{x, 0.0f}, PARAM_MODE_HOLD, 4000.0f)};
        };
        THolder<Eng::CAnimationData> badge(new Eng::CAnimationData("badge"));
        badge->AddNamedPart(THolder<INamedPart>(new Eng::CNamedPart(0.0f, 100.0f, 1, "all")));
        for (int i = 0; i < kBadgeDrawables; ++i) {
            THolder<QuadData> part(new QuadData(std::to_string(i), &engine));
            held(*part, float(i) * 8.0f);
            badge->AddObjectData(THolder<IObjectData>(static_cast<IObjectData*>(part.Get())));
        }
        THolder<Eng::CAnimationData> shelf(new Eng::CAnimationData("shelf"));
        shelf->AddNamedPart(THolder<INamedPart>(new Eng::CNamedPart(0.0f, 1000.0f, -1, "all")));
        for (int i = 0; i < kHolders; ++i) {
            THolder<QuadData> part(new QuadData(std::to_string(i), &engine));
            held(*part, float(i) * 40.0f);
            part->Substitute("bench", "badge");
            shelf->AddObjectData(THolder<IObjectData>(static_cast<IObjectData*>(part.Get())));
        }
        Eng::CResource::Instance()->CreateModule("bench").Set("badge", THolder<IAnimationData>(badge.Get()));
        Eng::CResource::Instance()->CreateModule("bench").Set("shelf", THolder<IAnimationData>(shelf.Get()));
    }

    THolder<Eng::CScene> scene(new Eng::CScene());
    for (int i = 0; i < kAnimations; ++i)
        scene->CreateAndPlay("bench.shelf", {float(i % 20) * 40.0f, float(i / 20) * 60.0f}, "all", -1, 0.0f);
    // Past the badges' part.
    for (int i = 0; i < 20; ++i)
        scene->Update(kFrameMs);
    RunFrames(state, engine, scene);
    scene->Reset();
    scene = nullptr;
    Eng::CResource::Instance()->Clear();
    engInstall(nullptr);
}
BENCHMARK(BM_SceneFrameEndedSubstitutions)->Unit(benchmark::kMicrosecond);

// A drawable that only has a layer, and leaves its scene when detached.
class ListDrawable : public TRefCounted<IDrawable> {
public:
    explicit ListDrawable(int layer) : m_layer(layer) {}
    bool QueryInterface(const int& id, void** out) override
    {
        if (id == IID_BASE)
            return ProvideInterface<IBase>(this, out);
        if (id == IID_DRAWABLE)
            return ProvideInterface<IDrawable>(this, out);
        *out = nullptr;
        return false;
    }
    void Detach() override
    {
        if (THolder<IScene> scene = std::exchange(m_scene, {}))
            scene->RemoveDrawable(THolder<IDrawable>(this));
    }
    void Draw() override {}
    int GetLayer() override { return m_layer; }
    TRect<int> GetBoundingRect() override { return {}; }
    THolder<IScene> GetScene() override { return m_scene; }
    bool IsVisible() override { return true; }
    void SetScene(const THolder<IScene>& scene) override
    {
        m_scene = scene;
        if (scene)
            scene->RegisterDrawable(TSmartIPtr<IDrawable, IID_DRAWABLE>(static_cast<IDrawable*>(this)));
    }
    void SetVisible(bool) override {}

private:
    int m_layer;
    THolder<IScene> m_scene;
};

// N drawables of scrambled layers (0 to 99) joined to a fresh scene.
std::vector<THolder<ListDrawable>> Populate(const THolder<Eng::CScene>& scene, int n)
{
    std::vector<THolder<ListDrawable>> drawables;
    drawables.reserve(static_cast<size_t>(n));
    unsigned seed = 7;
    for (int i = 0; i < n; ++i) {
        seed = seed * 214013u + 2531011u;
        drawables.emplace_back(new ListDrawable(static_cast<int>((seed >> 16) % 100)));
        drawables.back()->SetScene(THolder<IScene>(scene.Get()));
    }
    return drawables;
}

void BM_SceneFirstSort(benchmark::State& state)
{
    RecordingEngine engine;
    engInstall(&engine);
    for (auto _ : state) {
        state.PauseTiming();
        THolder<Eng::CScene> scene(new Eng::CScene());
        std::vector<THolder<ListDrawable>> drawables = Populate(scene, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        scene->Update(16.0f);
        state.PauseTiming();
        scene->Reset();
        drawables.clear();
        scene = nullptr;
        engine.ClearRecords();
        state.ResumeTiming();
    }
    engInstall(nullptr);
}
BENCHMARK(BM_SceneFirstSort)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SceneRemoveEach(benchmark::State& state)
{
    RecordingEngine engine;
    engInstall(&engine);
    for (auto _ : state) {
        state.PauseTiming();
        THolder<Eng::CScene> scene(new Eng::CScene());
        std::vector<THolder<ListDrawable>> drawables = Populate(scene, static_cast<int>(state.range(0)));
        scene->Update(16.0f);
        state.ResumeTiming();
        for (const THolder<ListDrawable>& d : drawables)
            scene->RemoveDrawable(THolder<IDrawable>(d.Get()));
        state.PauseTiming();
        scene->Reset();
        drawables.clear();
        scene = nullptr;
        state.ResumeTiming();
    }
    engInstall(nullptr);
}
BENCHMARK(BM_SceneRemoveEach)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SceneReset(benchmark::State& state)
{
    RecordingEngine engine;
    engInstall(&engine);
    for (auto _ : state) {
        state.PauseTiming();
        THolder<Eng::CScene> scene(new Eng::CScene());
        std::vector<THolder<ListDrawable>> drawables = Populate(scene, static_cast<int>(state.range(0)));
        scene->Update(16.0f);
        state.ResumeTiming();
        scene->Reset();
        state.PauseTiming();
        drawables.clear();
        scene = nullptr;
        engine.ClearRecords();
        state.ResumeTiming();
    }
    engInstall(nullptr);
}
BENCHMARK(BM_SceneReset)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SceneMassExpiry(benchmark::State& state)
{
    RecordingEngine engine;
    engInstall(&engine);
    {
        // One drawable whose animation plays once for 100 ms.
        THolder<Eng::CAnimationData> data(new Eng::CAnimationData("spark"));
        data->AddNamedPart(THolder<INamedPart>(new Eng::CNamedPart(0.0f, 100.0f, 1, "all")));
        THolder<QuadData> part(new QuadData("0", &engine));
        part->layer->Get() = {drawfakes::MakeKey<LayerKey>(1, PARAM_MODE_HOLD, 100.0f)};
        data->AddObjectData(THolder<IObjectData>(static_cast<IObjectData*>(part.Get())));
        Eng::CResource::Instance()->CreateModule("bench").Set("spark", THolder<IAnimationData>(data.Get()));
    }
    long long ended = 0;
    for (auto _ : state) {
        state.PauseTiming();
        THolder<Eng::CScene> scene(new Eng::CScene());
        for (int64_t i = 0; i < state.range(0); ++i)
            scene->CreateAndPlay("bench.spark", {0.0f, 0.0f}, "all", 1, 0.0f);
        scene->Update(40.0f);
        scene->Update(200.0f);  // every clock stands at its end
        const int before = scene->GetAnimationCount();
        state.ResumeTiming();
        scene->Update(16.0f);  // every animation ends in this update
        state.PauseTiming();
        ended += before - scene->GetAnimationCount();
        scene->Reset();
        scene = nullptr;
        engine.ClearRecords();
        state.ResumeTiming();
    }
    state.counters["ended_per_update"] = state.iterations() ? double(ended) / double(state.iterations()) : 0.0;
    Eng::CResource::Instance()->Clear();
    engInstall(nullptr);
}
BENCHMARK(BM_SceneMassExpiry)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

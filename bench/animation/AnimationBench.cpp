// One frame of 1,000 animated objects, each with one player that evaluates
// five parameter tracks (offset, opacity, rotation, scale, colour) and
// composes its placement, as the scene does every frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/support/CountingNew.h"
#include "framework/animation/AnimationObject.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IAnimationData.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/IObjectData.h"
#include "framework/animation/ObjectAnimationAbstract.h"
#include "framework/animation/ParamTrack.h"
#include "framework/animation/PropertiesTransform.h"

namespace {

using namespace GF;

// Builds one key list of three keys, a then b with PARAM_MODE_LINE and 400, then a again with
// PARAM_MODE_HOLD and 200; the three numbers add up to 1000, the end time that Part gives the
// named part "all".
template <class Name>
THolder<typename CParamTrack<Name>::KeyListRef> MakeKeys(const typename Name::Value& a, const typename Name::Value& b)
{
    auto list = CreateContainerRef<typename CParamTrack<Name>::KeyList>();
    list->Get() = {{a, PARAM_MODE_LINE, 400.0f}, {b, PARAM_MODE_LINE, 400.0f}, {a, PARAM_MODE_HOLD, 200.0f}};
    return list;
}

// One key list per parameter; every player binds to these same lists, so making a player builds no
// keys of its own.
struct SharedKeys {
    THolder<CParamTrack<Param::Offset>::KeyListRef> offset = MakeKeys<Param::Offset>({0, 0}, {100, 50});
    THolder<CParamTrack<Param::Opaque>::KeyListRef> opaque = MakeKeys<Param::Opaque>(0.0f, 1.0f);
    THolder<CParamTrack<Param::Rotate>::KeyListRef> rotate = MakeKeys<Param::Rotate>(0.0f, 3.14f);
    THolder<CParamTrack<Param::Scale>::KeyListRef> scale = MakeKeys<Param::Scale>({1, 1}, {2, 2});
    THolder<CParamTrack<Param::Color>::KeyListRef> color =
        MakeKeys<Param::Color>(engColor(1, 1, 1, 1), engColor(0, 0, 0, 1));
};

// A function-local static, so the lists are built once, on the first TrackPlayer's construction,
// and live until the program ends.
SharedKeys& Keys()
{
    static SharedKeys keys;
    return keys;
}

// The animation of one object: five parameter tracks bound to the shared keys and one transform
// that Update rewrites each frame.
class TrackPlayer : public CObjectAnimationAbstract<THolder<IObjectData>>, public IDrawable {
public:
    TrackPlayer()
    {
        m_offset.Bind(Keys().offset);
        m_opaque.Bind(Keys().opaque);
        m_rotate.Bind(Keys().rotate);
        m_scale.Bind(Keys().scale);
        m_color.Bind(Keys().color);
    }
    // IBase is reached by casting through IObjectAnimation first, so every IBase request gets the
    // pointer of that base; an unknown id clears `out` and answers false.
    bool QueryInterface(const int& id, void** out) override
    {
        if (id == IID_BASE)
            return ProvideInterface<IBase>(static_cast<IObjectAnimation*>(this), out);
        if (id == IID_OBJECT_ANIMATION)
            return ProvideInterface<IObjectAnimation>(this, out);
        if (id == IID_DRAWABLE)
            return ProvideInterface<IDrawable>(this, out);
        *out = nullptr;
        return false;
    }
    void SetObjectData(const THolder<IObjectData>& data) override { m_objectData = data; }
    void Detach() override { DropAnimation(); }
    // The step argument is ignored: the time comes from the owning animation's clock, so every
    // track is evaluated at the animation's current time and not at a time of the player's own.
    bool Update(const float&) override
    {
        const float time = m_animation->GetCurrentTime();
        m_offset.Update(time);
        m_opaque.Update(time);
        m_rotate.Update(time);
        m_scale.Update(time);
        m_color.Update(time);
        m_transform.x = m_offset.GetValue().x;
        m_transform.y = m_offset.GetValue().y;
        m_transform.alpha = m_opaque.GetValue();
        m_transform.SetAngle(m_rotate.GetValue());
        m_transform.scaleX = m_scale.GetValue().x;
        m_transform.scaleY = m_scale.GetValue().y;
        // The tracks' values are written into m_transform first and then composed with the
        // animation's transform, so the placement follows both the tracks and the animation's
        // position.
        CPropertiesTransform::Compose(m_transform, m_animation->GetTransform());
        return true;
    }
    // The drawable side is empty, so the benchmark's time is spent in Update alone.
    void Draw() override {}
    int GetLayer() override { return m_transform.layer; }
    TRect<int> GetBoundingRect() override { return {}; }
    THolder<IScene> GetScene() override { return {}; }
    bool IsVisible() override { return true; }
    void SetScene(const THolder<IScene>&) override {}
    void SetVisible(bool) override {}

private:
    CParamTrack<Param::Offset> m_offset;
    CParamTrack<Param::Opaque> m_opaque;
    CParamTrack<Param::Rotate> m_rotate;
    CParamTrack<Param::Scale> m_scale;
    CParamTrack<Param::Color> m_color;
    CPropertiesTransform m_transform;
};

class PlayerData : public CRefCount, public IObjectData {
public:
    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }
    // Each call makes a fresh TrackPlayer, so each of the 1,000 animation objects gets a player of
    // its own.
    THolder<IObjectAnimation> CreateObjectAnimation() override { return THolder<IObjectAnimation>(new TrackPlayer()); }
    const std::string& GetName() override { return m_name; }
    THolder<IDResourceKeys> GetIDResourceKeys() override { return {}; }

private:
    std::string m_name = "player";
};

class Part : public INamedPart {
public:
    float GetStartTime() override { return 0; }
    float GetEndTime() override { return 1000; }
    int GetRepeatCount() override { return -1; }
    const char* GetName() override { return "all"; }
};

class Data : public IAnimationData {
public:
    THolder<CAnimationObject> CreateAnimationObject() override { return GF::CreateAnimationObject(this); }
    const char* GetName() override { return "bench"; }
    // Every name finds the same part and every index the same object data, so each animation plays
    // one player over "all".
    THolder<INamedPart> FindNamedPart(const char*) override { return m_part; }
    THolder<IObjectData> GetObjectData(int) override { return m_object; }
    int GetObjectDataCount() override { return 1; }

private:
    THolder<INamedPart> m_part{new Part()};
    THolder<IObjectData> m_object{new PlayerData()};
};

void BM_UpdateThousandAnimations(benchmark::State& state)
{
    THolder<IAnimationData> data(new Data());
    std::vector<THolder<CAnimationObject>> animations;
    // Positions wrap over an 800 by 600 area: animation 805 sits at (5, 205).
    for (int i = 0; i < 1000; ++i) {
        animations.push_back(data->CreateAnimationObject());
        animations.back()->PlayByName("all", -1, false);
        // Animation i runs i % 7 extra steps of 37 before timing: animation 10 starts 3 × 37 = 111
        // ahead, so the clocks sit in different key spans.
        animations.back()->SetPosition(static_cast<float>(i % 800), static_cast<float>(i % 600));
        // Spread the clocks over the time line.
        for (int k = 0; k < i % 7; ++k)
            animations.back()->Update(37.0f);
    }
    const float dt = 16.0f;
    // One frame first, so that whatever a first update sets up is in place.
    for (auto& animation : animations)
        animation->Update(dt);
    // Counted after the warm-up frame, so the counter holds only the timed frames' allocations,
    // spread evenly over the iterations.
    const long allocationsBefore = bench::g_allocations.load();
    for (auto _ : state) {
        for (auto& animation : animations)
            animation->Update(dt);
    }
    // The steady state is meant to allocate nothing; every line span a
    // parameter track begins still makes its own interpolation strategy,
    // which this counter shows (about ten per animation and pass).
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    // One item is one animation's update, so the reported rate is per animation and not per frame.
    state.SetItemsProcessed(state.iterations() * 1000);
    // Each animation is disposed before the holders go out of scope with the vector.
    for (auto& animation : animations)
        animation->Dispose();
}
BENCHMARK(BM_UpdateThousandAnimations);

}  // namespace

// Test doubles for the drawable base: drawable object data with every key
// list, a concrete drawable and a look-up of animation descriptions by
// module and name.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/DrawableAbstract.h"
#include "framework/resources/DrawableObjectData.h"
#include "framework/resources/ObjectData.h"
#include "tests/support/AnimationFakes.h"

namespace drawfakes {

using namespace GF;

// A concrete drawable that counts its draws and modifier runs; interface queries go to the base's
// own drawable look-up.
class Drawable : public CDrawableAbstract {
public:
    bool QueryInterface(const int& id, void** out) override { return QueryDrawableInterface(id, out); }
    void Draw() override { ++draws; }
    TRect<int> GetBoundingRect() override { return {}; }
    // Each call shifts the transform's x by modifierX: with modifierX 2, three calls add 6 to x
    // unless something else sets it in between.
    void ApplyModifier() override
    {
        ++modifierCalls;
        Transform().x += modifierX;
    }

    // The fake's modifier runs every frame unless a test says it does not.
    bool StepsEveryFrame() const override { return stepsEveryFrame; }

    using CDrawableAbstract::TrackEvaluations;

    // Counters a test reads after driving the drawable: one per Draw, one per ApplyModifier.
    int draws = 0;
    int modifierCalls = 0;
    float modifierX = 0.0f;
    bool stepsEveryFrame = true;
};

// Object data for one drawable part, holding every key list, the substitutions, the parameter
// modifiers and the commands a test fills in before players are created.
class DrawableData : public Eng::TObjectData<IDrawableObjectData> {
public:
    explicit DrawableData(std::string name) : TObjectData(std::move(name)) {}

    THolder<IObjectAnimation> CreateObjectAnimation() override
    {
        // Each call makes a new Drawable and points it back at this data, so the player reads the
        // lists held here.
        THolder<IObjectAnimation> player(static_cast<IObjectAnimation*>(new Drawable()));
        player->SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(this)));
        return player;
    }
    THolder<ISubstAnimationDescription> GetSubstAnimation(int index) override
    {
        // A negative or too large index gives an empty holder.
        if (index < 0 || static_cast<size_t>(index) >= substitutions.size())
            return {};
        return substitutions[static_cast<size_t>(index)];
    }
    int GetSubstAnimationCount() override { return static_cast<int>(substitutions.size()); }
    TKeyListHolder<ColorKey> GetColorKeys() override { return color; }
    TKeyListHolder<BlendKey> GetBlendKeys() override { return blend; }
    TKeyListHolder<FlipKey> GetFlipKeys() override { return flip; }
    TKeyListHolder<HotspotKey> GetHotspotKeys() override { return hotspot; }
    TKeyListHolder<OffsetKey> GetOffsetKeys() override { return offset; }
    TKeyListHolder<LayerKey> GetLayerKeys() override { return layer; }
    TKeyListHolder<OpaqueKey> GetOpaqueKeys() override { return opaque; }
    TKeyListHolder<RotateKey> GetRotateKeys() override { return rotate; }
    TKeyListHolder<ScaleKey> GetScaleKeys() override { return scale; }
    THolder<Eng::ParamModifierList> GetParamModifiers() override { return modifiers; }
    THolder<CommandSubstList> GetCommandSubstAnimations() override { return commands; }

    // Appends a substitution naming an animation of a module; GetSubstAnimation and
    // GetSubstAnimationCount see substitutions in the order added.
    void Substitute(const std::string& module, const std::string& animation)
    {
        substitutions.emplace_back(new Eng::CSubstAnimationDescription(module, animation));
    }
    // Appends a named command at `time`; entries stay in the order added, with no sorting by time.
    void Command(float time, const std::string& name) { commands->Get().push_back({time, name}); }
    // Leaves the data without key lists (as the description script leaves
    // a part's parameters it gives no keys), the commands' list kept.
    void DropKeyLists()
    {
        color.Reset();
        blend.Reset();
        flip.Reset();
        hotspot.Reset();
        offset.Reset();
        scale.Reset();
        layer.Reset();
        opaque.Reset();
        rotate.Reset();
    }

    std::vector<THolder<ISubstAnimationDescription>> substitutions;
    // Every key list starts as an empty container rather than none; DropKeyLists turns each into
    // none.
    TKeyListHolder<ColorKey> color = CreateContainerRef<std::vector<ColorKey>>();
    TKeyListHolder<BlendKey> blend = CreateContainerRef<std::vector<BlendKey>>();
    TKeyListHolder<FlipKey> flip = CreateContainerRef<std::vector<FlipKey>>();
    TKeyListHolder<HotspotKey> hotspot = CreateContainerRef<std::vector<HotspotKey>>();
    TKeyListHolder<OffsetKey> offset = CreateContainerRef<std::vector<OffsetKey>>();
    TKeyListHolder<LayerKey> layer = CreateContainerRef<std::vector<LayerKey>>();
    TKeyListHolder<OpaqueKey> opaque = CreateContainerRef<std::vector<OpaqueKey>>();
    TKeyListHolder<RotateKey> rotate = CreateContainerRef<std::vector<RotateKey>>();
    TKeyListHolder<ScaleKey> scale = CreateContainerRef<std::vector<ScaleKey>>();
    THolder<Eng::ParamModifierList> modifiers = CreateContainerRef<std::vector<Eng::CParamModifierData>>();
    THolder<CommandSubstList> commands = CreateContainerRef<std::vector<CCommandSubstAnimation>>();
};

// Descriptions by module and name, installed as the drawables' look-up for
// the lifetime of the object.
class Registry {
public:
    // Installs a look-up that logs every request in `requests` and returns the first entry, in the
    // map's order of module then name, whose name matches and whose module matches or was asked
    // for as empty; no match gives an empty holder. With entries (a, x) and (b, x), a request for
    // ("", x) gives a's.
    Registry()
    {
        CDrawableAbstract::SetAnimationDataLookup([this](const std::string& module, const std::string& name) {
            requests.emplace_back(module, name);
            for (const auto& [key, data] : entries) {
                if ((module.empty() || key.first == module) && key.second == name)
                    return data;
            }
            return THolder<IAnimationData>();
        });
    }
    // Removing the look-up on destruction keeps drawables from calling a lambda bound to a dead
    // object; copying is deleted because the installed lambda captures this object's address.
    ~Registry() { CDrawableAbstract::SetAnimationDataLookup(nullptr); }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Makes animation data named `name` under the module and name pair, replacing any earlier
    // entry with the same pair, and returns it for the test to fill.
    fakes::AnimationData& Add(const std::string& module, const std::string& name)
    {
        THolder<fakes::AnimationData> data(new fakes::AnimationData(name));
        entries[{module, name}] = THolder<IAnimationData>(data.Get());
        return *data;
    }

    std::map<std::pair<std::string, std::string>, THolder<IAnimationData>> entries;
    std::vector<std::pair<std::string, std::string>> requests;
};

// Builds a key of any type with value, mode and duration fields, leaving its other fields as its
// default constructor sets them.
template <class Key, class V>
Key MakeKey(V value, int mode, float duration)
{
    Key key;
    key.value = value;
    key.mode = mode;
    key.duration = duration;
    return key;
}

}  // namespace drawfakes

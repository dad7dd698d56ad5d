// Fake animation data: descriptions, named parts, object data and players
// (drawable, text, sound) and a container.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "framework/animation/AnimationObject.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IAnimationData.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/IObjectData.h"
#include "framework/animation/IScene.h"
#include "framework/animation/ObjectAnimationAbstract.h"
#include "framework/animation/Sound.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/animation/TextSprite.h"
#include "tests/support/RecordingScene.h"

namespace fakes {

using namespace GF;

// Returns the times, repeat count and name given at construction. The name pointer is valid while
// the part lives.
class NamedPart : public INamedPart {
public:
    NamedPart(std::string name, float start, float end, int repeat)
        : m_name(std::move(name)), m_start(start), m_end(end), m_repeat(repeat)
    {
    }
    float GetStartTime() override { return m_start; }
    float GetEndTime() override { return m_end; }
    int GetRepeatCount() override { return m_repeat; }
    const char* GetName() override { return m_name.c_str(); }

private:
    std::string m_name;
    float m_start, m_end;
    int m_repeat;
};

// Selects which interfaces a Player answers to. With Neither, ObjectData creates no player at all.
enum class Kind { Drawable, Text, Sound, Neither };

class ObjectData : public CRefCount, public IObjectData {
public:
    ObjectData(std::string name, Kind kind) : m_name(std::move(name)), m_kind(kind) {}
    // Forwards to CRefCount so that one count serves the IObjectData reference methods.
    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }
    THolder<IObjectAnimation> CreateObjectAnimation() override;
    const std::string& GetName() override { return m_name; }
    // Hands out a new, empty key container on every call.
    THolder<IDResourceKeys> GetIDResourceKeys() override { return CreateContainerRef<IDResourceKeys::Container>(); }

    std::string m_name;
    Kind m_kind;
};

// A player that records what its animation does to it.
class Player : public CObjectAnimationAbstract<THolder<IObjectData>>,
               public IDrawable,
               public ISound,
               public ITextSprite {
public:
    // Each constructor and destructor moves live, so tests can check that players were freed.
    explicit Player(Kind kind) : m_kind(kind) { ++live; }
    ~Player() override { --live; }

    // Players alive in the process, for the lifetime tests.
    static inline int live = 0;

    // IID_BASE goes through the IObjectAnimation base so that one IBase is chosen. A Text player
    // also answers as IDrawable. Every refused query sets *out to null and returns false.
    bool QueryInterface(const int& id, void** out) override
    {
        switch (id) {
        case IID_BASE:
            return ProvideInterface<IBase>(static_cast<IObjectAnimation*>(this), out);
        case IID_OBJECT_ANIMATION:
            return ProvideInterface<IObjectAnimation>(this, out);
        case IID_DRAWABLE:
            if (m_kind == Kind::Drawable || m_kind == Kind::Text)
                return ProvideInterface<IDrawable>(this, out);
            break;
        case IID_TEXT_SPRITE:
            if (m_kind == Kind::Text)
                return ProvideInterface<ITextSprite>(this, out);
            break;
        case IID_SOUND:
            if (m_kind == Kind::Sound)
                return ProvideInterface<ISound>(this, out);
            break;
        default:
            break;
        }
        *out = nullptr;
        return false;
    }

    void SetObjectData(const THolder<IObjectData>& data) override { m_objectData = data; }
    void Detach() override
    {
        // Counts each call, then drops the animation and clears the scene, so a later GetScene
        // returns an empty holder.
        ++detaches;
        DropAnimation();
        SetScene(THolder<IScene>());
    }
    bool Update(const float& dt) override
    {
        // Records each step and the animation's time at that step, or -1 when no animation is
        // attached. It always reports success.
        updates.push_back(dt);
        seenTimes.push_back(m_animation ? m_animation->GetCurrentTime() : -1.0f);
        if (onUpdate)
            onUpdate(*this);
        return true;
    }

    // IDrawable
    void Draw() override {}
    int GetLayer() override { return 0; }
    TRect<int> GetBoundingRect() override { return rect; }
    THolder<IScene> GetScene() override { return scene; }
    bool IsVisible() override { return visible; }
    void SetScene(const THolder<IScene>& s) override { scene = s; }
    void SetVisible(bool v) override { visible = v; }

    // ISound
    void Play() override {}
    // Each call appends one letter, so soundLog keeps the call order. For example, Pause, Resume,
    // Stop gives "PRS".
    void Resume() override { soundLog += "R"; }
    void Stop() override { soundLog += "S"; }
    void Pause() override { soundLog += "P"; }

    // ITextSprite
    const std::u16string& GetText() override { return text; }
    void SetText(const std::u16string& t) override { text = t; }
    void SetText(const char16_t* t) override { text = t; }
    void SetNumber(int32_t) override {}
    uint32_t GetColor() override { return 0; }
    void SetColor(uint32_t) override {}
    // Not used by animations; the font and text-description types belong to
    // the media layer.
    THolder<ITextDescrition> GetTextDescription() override { std::abort(); }
    THolder<IFont> GetFont() override { std::abort(); }

    Kind m_kind;
    // Run at the end of each update.
    std::function<void(Player&)> onUpdate;
    int detaches = 0;
    std::vector<float> updates;
    std::vector<float> seenTimes;
    // These public fields let tests set the bounds and visibility the player reports, and read
    // back the scene and text set on it.
    TRect<int> rect{};
    THolder<IScene> scene;
    bool visible = true;
    std::string soundLog;
    std::u16string text;
};

class AnimationData : public IAnimationData {
public:
    explicit AnimationData(std::string name) : m_name(std::move(name)) {}
    // Each call creates a new animation object over this data.
    THolder<CAnimationObject> CreateAnimationObject() override { return GF::CreateAnimationObject(this); }
    const char* GetName() override { return m_name.c_str(); }
    // Searches the parts by name in insertion order and returns the first match, or an empty
    // holder when no part has that name.
    THolder<INamedPart> FindNamedPart(const char* name) override
    {
        for (auto& part : parts) {
            if (std::string(part->GetName()) == name)
                return part;
        }
        return {};
    }
    // at() throws std::out_of_range for an index outside the object list.
    THolder<IObjectData> GetObjectData(int index) override { return objects.at(static_cast<size_t>(index)); }
    int GetObjectDataCount() override { return static_cast<int>(objects.size()); }

    void AddPart(const std::string& name, float start, float end, int repeat)
    {
        parts.emplace_back(new NamedPart(name, start, end, repeat));
    }
    // The added object's kind decides what CreateObjectAnimation later builds for it.
    void AddObject(const std::string& name, Kind kind) { objects.emplace_back(new ObjectData(name, kind)); }

    std::string m_name;
    std::vector<THolder<INamedPart>> parts;
    std::vector<THolder<IObjectData>> objects;
};

// A container with a settable transform and substituted animations.
class Container : public CRefCount, public ISubstitutedContainer, public IDrawable {
public:
    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }
    // Answers only for IID_BASE and IID_SUBSTITUTED_CONTAINER, and not for IID_DRAWABLE, though
    // the class derives from IDrawable.
    bool QueryInterface(const int& id, void** out) override
    {
        if (id == IID_BASE)
            return ProvideInterface<IBase>(static_cast<ISubstitutedContainer*>(this), out);
        if (id == IID_SUBSTITUTED_CONTAINER)
            return ProvideInterface<ISubstitutedContainer>(this, out);
        *out = nullptr;
        return false;
    }
    THolder<IAnimation> CreateSubstAnimation(const std::string&, const std::string&) override { return {}; }
    THolder<IAnimation> CreateSubstAnimation(const std::string&) override { return {}; }
    void Detach() override {}
    THolder<IAnimation> GetSubstAnimation(int index) override
    {
        // Both a negative index and one past the end give an empty holder instead of indexing the
        // vector.
        if (index < 0 || static_cast<size_t>(index) >= substituted.size())
            return {};
        return substituted[static_cast<size_t>(index)];
    }
    THolder<IAnimation> FindSubstAnimation(const std::string&) override { return {}; }
    const CPropertiesTransform& GetTransform() override { return transform; }
    bool RemoveSubstAnimation(const std::string&) override { return false; }
    bool RemoveSubstAnimationObject(const THolder<IAnimation>&) override { return false; }
    void Draw() override {}
    int GetLayer() override { return 0; }
    TRect<int> GetBoundingRect() override { return {}; }
    THolder<IScene> GetScene() override { return {}; }
    bool IsVisible() override { return true; }
    void SetScene(const THolder<IScene>&) override {}
    void SetVisible(bool) override {}

    // Tests set these fields directly. GetTransform returns this transform by reference, so later
    // changes show through it.
    CPropertiesTransform transform;
    std::vector<THolder<IAnimation>> substituted;
};

inline THolder<IObjectAnimation> ObjectData::CreateObjectAnimation()
{
    // Gives an empty holder for Neither, so callers must handle a missing player.
    if (m_kind == Kind::Neither)
        return {};
    THolder<IObjectAnimation> player(new Player(m_kind));
    // The player gets a holder to this ObjectData, and SetObjectData stores it in m_objectData.
    player->SetObjectData(THolder<IObjectData>(this));
    return player;
}

}  // namespace fakes

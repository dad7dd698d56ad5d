// GF::CDrawableAbstract: the common base of the sprite and text-sprite
// players. Each frame it evaluates those of its parameter tracks that have
// keys at its animation's time (unless every one of them still holds the key
// it held, when the tracks and the placement they give are left as they
// are), builds its placement, lets the derived class
// add its modifier and composes the result with the animation's placement. It registers with the
// scene that draws it while visible, and it is a container: animations
// substituted into it are placed relative to it and started at given times
// by its command-substitution track. Its tracks live in a block of their
// own, made when it is first bound to a key list or given a key: a drawable
// that never has keys (most of a scene's drawables key few parameters, and
// many none) answers every track's starting value without one, and the
// members an update and a draw read share a few cache lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IAnimationData.h"
#include "framework/animation/IDrawableObjectData.h"
#include "framework/animation/IPropertiesTransform.h"
#include "framework/animation/IScene.h"
#include "framework/animation/ObjectAnimationAbstract.h"
#include "framework/animation/ParamNames.h"
#include "framework/animation/ParamTrack.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/Holder.h"
#include "framework/core/SmallBlocks.h"

namespace GF {

class CBlockPool;

class CDrawableAbstract : public CObjectAnimationAbstract<THolder<IDrawableObjectData>>,
                          public IDrawable,
                          public ISubstitutedContainer,
                          public IPropertiesTransform {
public:
    // Finds an animation description by module and name (an empty module
    // searches every module). The resource registry installs it.
    using AnimationDataLookup =
        std::function<THolder<IAnimationData>(const std::string& module, const std::string& name)>;
    using SubstPtr = TSmartIPtr<IAnimation, IID_ANIMATION>;

    // The name a command record without a part plays.
    static constexpr const char* kWholePart = "all";

    static void SetAnimationDataLookup(AnimationDataLookup lookup);
    static bool HasAnimationDataLookup();

    ~CDrawableAbstract() override;

    // Player.
    void SetObjectData(const THolder<IObjectData>& data) override;
    void Detach() override;
    bool Update(const float& dt) override;
    void SetPlaying(bool playing) override;
    bool QuietWindow(float& from, float& until) override;
    // The derived class adds its parameter modifier to the transform.
    virtual void ApplyModifier() = 0;
    // Whether ApplyModifier changes something every frame (a modifier that
    // steps): such a drawable is never quiet.
    virtual bool StepsEveryFrame() const = 0;

    // Drawable.
    int GetLayer() override { return m_transform.layer; }
    THolder<IScene> GetScene() override { return m_scene; }
    bool IsVisible() override { return m_visible; }
    void SetScene(const THolder<IScene>& scene) override;
    void SetVisible(bool visible) override;

    // Container.
    THolder<IAnimation> CreateSubstAnimation(const std::string& module, const std::string& name) override;
    THolder<IAnimation> CreateSubstAnimation(const std::string& resourceName) override;
    THolder<IAnimation> GetSubstAnimation(int index) override;
    THolder<IAnimation> FindSubstAnimation(const std::string& name) override;
    const CPropertiesTransform& GetTransform() override { return m_transform; }
    bool RemoveSubstAnimation(const std::string& name) override;
    bool RemoveSubstAnimationObject(const THolder<IAnimation>& animation) override;
    void SubstitutedChanged() override;

    // Placement tracks.
    const CParamTrack<Param::Offset>* GetPositionParam() const override { return &ReadTracks().offset; }
    const CParamTrack<Param::Hotspot>* GetHotspotParam() const override { return &ReadTracks().hotspot; }
    const CParamTrack<Param::Layer>* GetLayerParam() const override { return &ReadTracks().layer; }
    const CParamTrack<Param::Opaque>* GetAlphaParam() const override { return &ReadTracks().opaque; }
    const CParamTrack<Param::Rotate>* GetAngleParam() const override { return &ReadTracks().rotate; }
    const CParamTrack<Param::Scale>* GetScaleParam() const override { return &ReadTracks().scale; }

    // Tracks the derived classes read directly. Without a block each is a
    // shared track at its starting value, without keys or a change.
    const CParamTrack<Param::Blend>& GetBlendTrack() const { return ReadTracks().blend; }
    const CParamTrack<Param::Color>& GetColorTrack() const { return ReadTracks().color; }
    const CParamTrack<Param::Hotspot>& GetHotspotTrack() const { return ReadTracks().hotspot; }
    const CParamTrack<Param::IDResource>& GetIDResourceTrack() const { return ReadTracks().idResource; }
    const CParamTrack<Param::CommandSubstAnimation>& GetCommandSubstTrack() const { return ReadTracks().commandSubst; }
    int GetSubstAnimationCount() const { return static_cast<int>(m_substituted.size()); }
    // Whether the tracks have their block (made on the first list bound or
    // key given, kept until the drawable goes).
    bool HasTrackBlock() const { return m_tracks != nullptr; }

protected:
    // Answers the ids this base offers (0, 1, 3, 4); derived classes call it
    // from QueryInterface for every id they do not handle themselves.
    bool QueryDrawableInterface(const int& id, void** out);

    CPropertiesTransform& Transform() { return m_transform; }

    // Whether the last update changed the track's value (its changed flag),
    // read without touching the track.
    bool IDResourceChanged() const { return m_changedTracks & kTrackIDResource; }
    bool ColorChanged() const { return m_changedTracks & kTrackColor; }
    bool BlendChanged() const { return m_changedTracks & kTrackBlend; }
    bool HotspotChanged() const { return m_changedTracks & kTrackHotspot; }
    // How many updates evaluated the tracks (for tests): an update inside
    // the steady window does not.
    uint64_t TrackEvaluations() const { return m_trackEvaluations; }

    // Whether an update may run code outside this drawable (its substituted
    // animations, their listeners, the commands that start them), which may
    // drop the last holder of this drawable or of its animation. Only then
    // does an update hold them.
    bool MayCallOut() const { return !m_substituted.empty() || m_commandKeys; }
    // A holder of this drawable for an update that may call out; empty
    // otherwise.
    THolder<IObjectAnimation> HoldSelfForUpdate()
    {
        return MayCallOut() ? THolder<IObjectAnimation>(static_cast<IObjectAnimation*>(this))
                            : THolder<IObjectAnimation>();
    }

    CPropertiesTransform m_transform;
    // Memory from the small-block pools: a list made with every drawable.
    std::vector<SubstPtr, TSmallBlockAllocator<SubstPtr>> m_substituted;
    bool m_visible = true;
    THolder<IScene> m_scene;

private:
    // Whether the command track has keys. Its list is this drawable's own,
    // changed only here, and every change ends in NoteTrackKeys, which
    // notes it: an update asks this instead of reading the block and the list.
    bool m_commandKeys = false;
    // The tracks' bits, in the order of the block's key lists.
    enum : uint16_t {
        kTrackBlend = 1 << 0,
        kTrackColor = 1 << 1,
        kTrackOffset = 1 << 2,
        kTrackHotspot = 1 << 3,
        kTrackIDResource = 1 << 4,
        kTrackLayer = 1 << 5,
        kTrackOpaque = 1 << 6,
        kTrackRotate = 1 << 7,
        kTrackScale = 1 << 8,
        kTrackCommandSubst = 1 << 9,
        kAllTracks = (1 << 10) - 1,
    };
    static constexpr int kTrackCount = 10;
    // The tracks and what only bound tracks need, in a block of their own.
    struct Tracks {
        // Its blocks come from a pool, as the drawables come and go with
        // every substituted animation.
        static void* operator new(size_t size);
        static void operator delete(void* block, size_t size) noexcept;
        static CBlockPool& Blocks();

        CParamTrack<Param::Blend> blend;
        CParamTrack<Param::Color> color;
        CParamTrack<Param::Offset> offset;
        CParamTrack<Param::Hotspot> hotspot;
        CParamTrack<Param::IDResource> idResource;
        CParamTrack<Param::Layer> layer;
        CParamTrack<Param::Opaque> opaque;
        CParamTrack<Param::Rotate> rotate;
        CParamTrack<Param::Scale> scale;
        CParamTrack<Param::CommandSubstAnimation> commandSubst;
        // The key list each track is bound to (its CContainerRef; null:
        // none), by track bit: an update evaluates the tracks whose lists
        // hold keys and leaves the others, which keep their value and report
        // no change, untouched. The lists are shared, so keys given to one
        // after it was bound play from the next update.
        const void* keyLists[kTrackCount] = {};
        // Each bound list's own edit count (CContainerRef::Edits) when the
        // tracks last took it in: a list edited since, whatever its length
        // now, is played anew (its spans' total taken again) at the next
        // update.
        uint32_t listEdits[kTrackCount] = {};
    };
    // The block, or the shared one of starting values while there is none.
    const Tracks& ReadTracks() const { return m_tracks ? *m_tracks : StartingTracks(); }
    static const Tracks& StartingTracks();
    // The block, made (its tracks at their starting values, as the drawable
    // showed them without one) if there is none yet.
    Tracks& MakeTracks();
    // Binds the tracks to the object data's key lists; a drawable without
    // a block is given one only when the data has a list.
    void BindTracks();
    // Calls `visit(track, index)` with each track whose bit is in `mask`;
    // without a block, with none (no track has a list, keys or a change).
    template <class Visit>
    void VisitTracks(uint16_t mask, const Visit& visit);
    // Notes the key lists the tracks are bound to, after they were bound or
    // their keys edited here; every track's changed flag is cleared at the
    // next update.
    void NoteTrackKeys();
    // Tells the animation that this drawable changed outside its update.
    void TellAnimation();
    // The tracks whose key lists hold keys now.
    uint16_t KeyedTracks();
    bool UpdateWith(const float& dt, IAnimation* owner);
    void UpdateTracks(float time);
    void ClearTrackChanges();
    // Whether evaluating the tracks at `time` would change nothing: the
    // time lies inside the steady window the last evaluation found and no
    // bound list changed its length since.
    bool Steady(float time);
    // Notes the steady window and the lists' lengths after an evaluation.
    void NoteSteadyWindow(float time);
    // The placement the tracks give (FromProperties), kept while their
    // values stand, or taken from them anew.
    void PlaceFromTracks();
    void BuildCommandKeys();
    void RunCommand();
    void ResyncCommandTrack();
    THolder<IAnimation> Substitute(const THolder<IAnimationData>& data);

    // The animation time at which the tracks were last evaluated.
    float m_trackTime = 0.0f;
    // Tracks whose changed flag the next update clears although they may
    // have no keys then: those evaluated by the last update, or all of them
    // after they were bound anew.
    uint16_t m_staleTracks = 0;
    // Tracks whose changed flag is set: those the last update changed.
    uint16_t m_changedTracks = 0;
    // The steady window in the animation's time, [from, until): while the
    // animation's time stays inside it, every track with keys holds its
    // key, so an update leaves the tracks and the placement they give as
    // they are (most drawables hold a key most of the time). Valid only
    // with m_steady.
    bool m_steady = false;
    // Whether m_placement holds what the tracks' values give.
    bool m_placementKept = false;
    // Whether the last update started or stopped the tracks (its animation
    // ended or began): the next one runs on the new state.
    bool m_playingSynced = false;
    float m_steadyFrom = 0.0f;
    float m_steadyUntil = 0.0f;
    // The edit count (EditCount.h) at which the lists last had the edits
    // the block notes: while it stands, no list can have changed and none
    // is read.
    uint64_t m_steadyEdits = 0;
    // Notes every bound list's edit count.
    void NoteListEdits();
    // The placement the tracks' values give, without changed bits.
    struct Placement {
        float x, y, sin, cos, alpha, angle, scaleX, scaleY;
        int32_t layer;
    };
    Placement m_placement{};
    uint64_t m_trackEvaluations = 0;
    // The layer as of the last update: the scene is asked to sort when it
    // moves (a scene sorts a drawable it registers anyway).
    int32_t m_sortedLayer = 0;
    // Whether the last answer to QuietWindow was quiet: the animation may
    // be leaving this drawable, and the animations substituted into it,
    // alone, and must be told when one of those changes.
    bool m_leftAlone = false;
    // Whether every animation substituted into it stands still and no
    // command may start one (IAnimation::StandsStill).
    bool SubstitutedStandStill();

    // The tracks' block (null until the first list or key): an update of a
    // drawable that holds still reads only the members above, and the
    // block only when the tracks are evaluated.
    std::unique_ptr<Tracks> m_tracks;
};

}  // namespace GF

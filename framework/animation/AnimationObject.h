// GF::CAnimationObject: the animated object, the node everything on screen
// hangs from. Bound to an animation description, it creates one player per
// part, runs a clock over the description's time line (named parts played
// once, N times or endlessly), carries its placement and hands it to its
// children, and may sit in a container and belong to one scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IAnimationData.h"
#include "framework/animation/IScene.h"
#include "framework/animation/ObjectAnimation.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "framework/core/SmallBlocks.h"

namespace GF {

class CAnimationObject : public CRefCount, public IAnimation {
public:
    // Animations are made and dropped all through a level (every
    // substituted icon, face and line): the memory of dropped ones is kept
    // for the next.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    using ChildPtr = TSmartIPtr<IObjectAnimation, IID_OBJECT_ANIMATION>;
    using ContainerPtr = TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER>;

    // Substituted animations nest at most this deep, and one object (with
    // everything substituted inside it) makes at most this many.
    static constexpr size_t kMaxSubstitutionDepth = 16;
    static constexpr size_t kMaxSubstitutions = 4096;

    CAnimationObject() = default;
    ~CAnimationObject() override;

    // Asked by a drawable before it substitutes an animation of `data`
    // while objects are being built: false (logged) when `data` is already
    // being built further out (a description substituted into itself, or
    // two into each other), or when the limits above are reached.
    static bool MaySubstitute(IAnimationData* data);

    int AddRef() override { return CRefCount::AddRef(); }
    int Release() override { return CRefCount::Release(); }
    bool QueryInterface(const int& id, void** out) override;

    bool AddChildObject(const THolder<IObjectAnimation>& object) override;
    void UpdateTransform() override;
    void Dispose() override;
    void ReleaseLinks() override;
    bool GetChildrenVisible() override { return m_childrenVisible; }
    bool IsVisible() override { return m_visible; }
    THolder<IAnimationData> GetObjectData() override { return m_objectData; }
    TFinishedListeners& GetFinishedListeners() override { return m_finishedListeners; }
    const float& GetCurrentTime() override { return m_currentTime; }
    int ChildCount() override { return static_cast<int>(m_drawables.size()); }
    TSmartIPtr<IDrawable, IID_DRAWABLE> ChildByIndex(int index) override;
    TSmartIPtr<IDrawable, IID_DRAWABLE> FindChildByName(const std::string& name) override;
    const float& GetEndTime() override { return m_endTime; }
    int GetLayer() override { return m_absolute.layer; }
    const char* GetName() override;
    THolder<IObjectAnimation> FindObjectByName(const std::string& name) override;
    const char16_t* GetPartText(const std::string& name) override;
    const CPropertiesTransform& GetTransform() override { return m_absolute; }
    const float& GetAlpha() override { return m_absolute.alpha; }
    TRect<int> GetBoundingRect() override;
    float GetAngle() override { return m_absolute.angle; }
    TPoint<float> GetScale() override { return {m_absolute.scaleX, m_absolute.scaleY}; }
    THolder<IScene> GetScene() override { return m_scene; }
    const float& GetStartTime() override { return m_startTime; }
    ContainerPtr GetContainer() override { return m_container; }
    bool IsDone() override { return m_done; }
    bool IsFinished() override { return m_finished; }
    bool PlayByName(const std::string& part, int repeat, bool stopAfter) override;
    bool PlayByNameNow(const std::string& part, int repeat, bool stopAfter) override;
    bool RemoveChildObject(const THolder<IObjectAnimation>& object) override;
    void ShowFrame(float time) override;
    void ResumeSounds() override;
    void SetVisible(bool visible) override;
    void SetObjectData(const THolder<IAnimationData>& data) override;
    void ShowAfter(float delay, bool show) override;
    void PlayTo(float time) override;
    void HideWhenFinished() override;
    void SetLayer(int layer) override;
    void SetParticlesFlag(bool flag) override;
    void SetPartVisible(const std::string& name, bool visible) override;
    void SetPosition(float x, float y) override;
    void SetPosition(const TPoint<float>& position) override { SetPosition(position.x, position.y); }
    void SetX(float x) override;
    void SetY(float y) override;
    bool SetPartTextByKey(const std::string& name, const std::string& key) override;
    bool SetPartText(const std::string& name, const std::u16string& text) override;
    void SetAlpha(float alpha) override;
    void Stop() override;
    void FinishAfterThisPass() override;
    void SetAngle(float radians) override;
    void SetScale(float x, float y) override;
    void SetScaleX(float x) override;
    void SetScaleY(float y) override;
    void SetDrawablesScene(const THolder<IScene>& scene) override;
    void PlayFrom(float time) override;
    void StopSounds() override;
    // The speed matters only to a running clock, which never stands still.
    void SetSpeed(float speed) override { m_speed = speed; }
    void SetContainer(const ContainerPtr& container, bool keep) override;
    void SetScene(const THolder<IScene>& scene) override;
    void SetChildrenVisible(bool visible) override;
    void PauseSounds() override;
    bool Update(const float& dt) override;
    void ChildChanged() override
    {
        // Counted as a change of the list: a walk under way when it comes
        // keeps nothing of what it found.
        ++m_childListChanges;
        m_quiet.valid = false;
        m_childWindowsValid = false;
        Touched();
    }
    bool StandsStill() override;

    // The local placement (authoritative while a container is set).
    const CPropertiesTransform& GetLocalTransform() const { return m_local; }
    int SoundChildCount() const { return static_cast<int>(m_sounds.size()); }
    int GetRepeatCount() const { return m_repeatCount; }
    float GetSpeed() const { return m_speed; }

private:
    // The placement the drawables compose with, bit for bit.
    struct Placement {
        float x, y;
        int32_t layer;
        float sin, cos, alpha, angle, scaleX, scaleY;
    };
    static Placement PlacementOf(const CPropertiesTransform& t);

    void AdvanceClock(float step);
    void ComposeFromContainer();
    void DetachAllChildren();
    void UpdateChildren(const float& dt, bool withSounds);
    // Whether updating the drawables now would change none of them (see
    // m_quiet).
    bool DrawablesStandStill() const;
    // Updates every drawable, but those quiet at the last walk whose
    // window holds (see m_childWindows), and notes whether they all hold
    // still.
    void WalkDrawables(const float& dt);
    // The list of drawables changed: the next update walks it.
    void NoteChildListChanged()
    {
        ++m_childListChanges;
        m_quiet.valid = false;
        m_childWindowsValid = false;
        Touched();
    }
    // Tells the container that this animation was changed from outside its
    // update (see StandsStill): a container that has left it alone since it
    // stood still updates it again.
    void Touched()
    {
        if (m_container)
            m_container->SubstitutedChanged();
    }
    // Touched, for a setter of the placement, when it marked a change: a
    // value set again as it was changes nothing the next update would do.
    void TouchedIfMarked()
    {
        if ((m_absolute.changed | m_local.changed) != 0)
            Touched();
    }
    // Keeps a child taken out of the lists until the children's walk ends
    // (drops it at once outside a walk).
    void Retire(ChildPtr child);
    void OnFinishedHide(TAnimationPtr animation);
    void UniteBoundingRect(TRect<int>& into, int depth);

    // Small lists made and dropped with every animation: their memory comes
    // from the small-block pools.
    using ChildList = std::vector<ChildPtr, TSmallBlockAllocator<ChildPtr>>;
    ChildList m_drawables;
    ChildList m_sounds;
    // Children taken out during a walk over the children, and how many such
    // walks are under way (a child's update may update this animation again).
    ChildList m_retired;
    int m_childWalks = 0;
    uint32_t m_childListChanges = 0;
    // What the last walk over the drawables found: every one of them quiet
    // (IObjectAnimation::QuietWindow) while the clock stays in [from,
    // until), at that edit count, placement and finished state. While all
    // of these stand, an update leaves the drawables alone: each would
    // take the same values again. A drawable that steps every frame, calls
    // out or has just changed keeps its animation walking.
    struct QuietWalk {
        bool valid = false;
        bool finished = false;
        float from = 0.0f;
        float until = 0.0f;
        uint64_t edits = 0;
        Placement placement{};
    };
    QuietWalk m_quiet;
    // What the last walk found of each drawable, by its place in
    // m_drawables: whether it was quiet and its window. While the walk's
    // edit count, placement and finished state stand (m_walked), the next
    // walk leaves a quiet drawable alone while the clock is inside its
    // window, as m_quiet does for the whole list when every drawable is
    // quiet; the others are updated. Valid only after an outermost walk
    // that no change of a child or of the list (nor a walk inside it) came
    // through.
    struct ChildWindow {
        bool quiet = false;
        float from = 0.0f;
        float until = 0.0f;
    };
    std::vector<ChildWindow, TSmallBlockAllocator<ChildWindow>> m_childWindows;
    QuietWalk m_walked;
    bool m_childWindowsValid = false;
    uint32_t m_drawableWalks = 0;
    // Whether the drawables' windows of the last walk hold for a walk that
    // noted `walk` before it began.
    bool MaySkipQuietChildren(const QuietWalk& walk) const;
    THolder<IAnimationData> m_objectData;
    CPropertiesTransform m_absolute;
    CPropertiesTransform m_local;
    THolder<IScene> m_scene;
    bool m_finished = true;
    bool m_done = false;
    bool m_stopAfter = false;
    bool m_visible = true;
    bool m_childrenVisible = true;
    float m_startTime = 0.0f;
    float m_endTime = 0.0f;
    float m_currentTime = 0.0f;
    float m_speed = 1.0f;
    int m_repeatCount = 0;
    ContainerPtr m_container;
    float m_visibilityTimer = 0.0f;
    TFinishedListeners m_finishedListeners;
};

// A new animated object bound to `data` (an empty holder gives an unbound one).
THolder<CAnimationObject> CreateAnimationObject(const THolder<IAnimationData>& data);

}  // namespace GF

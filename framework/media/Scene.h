// GF::Eng::CScene: what one screen shows. It creates animations by resource
// name and updates them until a stop-after play has ended, keeps the
// drawables they put on screen in a stable layer order, renders them, and
// every five seconds writes a frame-rate line to the engine's log.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/Drawable.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"

namespace GF::Eng {

class CScene : public IScene {
public:
    using DrawablePtr = TSmartIPtr<IDrawable, IID_DRAWABLE>;
    using DrawableList = std::list<DrawablePtr>;
    using AnimationList = std::list<TAnimationPtr>;

    // Frames are counted over more than this many milliseconds before the
    // frame rate is computed and logged.
    static constexpr float kStatisticsPeriodMs = 5000.0f;

    // Connects the drawables' look-up of substituted animations to the
    // resource registry when nothing else has connected it yet.
    CScene();
    ~CScene() override;

    void RegisterAnimation(const TAnimationPtr& animation) override;
    void RegisterDrawable(const DrawablePtr& drawable) override;
    TAnimationPtr CreateAnimationObject(const std::string& name) override;
    TAnimationPtr CreateAndPlayAt(const std::string& name, const float& x, const float& y, const std::string& part,
                                  int repeat, const float& delay) override;
    TAnimationPtr CreateAndPlay(const std::string& name, const TPoint<float>& position, const std::string& part,
                                int repeat, const float& delay) override;
    void Render() override;
    void Sort() override;
    void RemoveAnimation(const THolder<IAnimation>& animation) override;
    void RemoveDrawable(const THolder<IDrawable>& drawable) override;
    bool Update(const float& dt) override;
    void Reset() override;
    void PauseSounds() override;
    void ResumeSounds() override;
    void StopSounds() override;
    void SetUpdateEnabled(bool enabled) override { m_updateEnabled = enabled; }
    void RequestSort() override { m_sortNeeded = true; }
    void SetRenderEnabled(bool enabled) override { m_renderEnabled = enabled; }
    FrameListeners& GetFrameListeners() override { return m_frameListeners; }
    THolder<CRefCount>& GetAttachment() override { return m_attachment; }
    void SetAttachment(const THolder<CRefCount>& attachment) override { m_attachment = attachment; }

    int GetAnimationCount() const;
    int GetDrawableCount() const;
    bool IsUpdateEnabled() const { return m_updateEnabled; }
    bool IsRenderEnabled() const { return m_renderEnabled; }
    bool IsSortNeeded() const { return m_sortNeeded; }
    bool IsFirstUpdatePending() const { return m_firstUpdatePending; }
    // The lists in their current order (removed entries not yet swept are
    // empty pointers).
    const DrawableList& GetDrawables() const { return m_drawables; }
    const AnimationList& GetAnimations() const { return m_animations; }

    // The frame statistics shared by every scene.
    struct FrameStatistics {
        int32_t frames = 0;
        float accumulatedMs = 0.0f;
        int32_t lastFps = 0;
    };
    static const FrameStatistics& GetFrameStatistics();
    static void ResetFrameStatistics();

private:
    // While a list is walked, removals only empty their entries; the walk's
    // owner sweeps them out when the outermost walk ends.
    class WalkGuard;

    // Where each object stands in its list, so that removing it costs the
    // same however long the list is. An object listed twice has two entries.
    using DrawableIndex = std::unordered_multimap<const IDrawable*, DrawableList::iterator>;
    using AnimationIndex = std::unordered_multimap<const IAnimation*, AnimationList::iterator>;

    void CountFrame(float dt);
    void SweepRemoved();
    // Takes an animation out of the index whose entry is being emptied.
    void Unindex(AnimationList::iterator entry);
    THolder<IScene> Self() { return THolder<IScene>(this); }

    bool m_sortNeeded = true;
    DrawableList m_drawables;
    AnimationList m_animations;
    DrawableIndex m_drawableIndex;
    AnimationIndex m_animationIndex;
    // Layers and entries of the drawables while they are sorted, kept to
    // spare an allocation per sort.
    std::vector<std::pair<int, DrawableList::iterator>> m_sortScratch;
    bool m_updateEnabled = true;
    bool m_renderEnabled = true;
    FrameListeners m_frameListeners;
    THolder<CRefCount> m_attachment;
    bool m_firstUpdatePending = true;

    int m_walking = 0;
    bool m_hasRemoved = false;
};

}  // namespace GF::Eng

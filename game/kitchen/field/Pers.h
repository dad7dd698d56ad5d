// CPers: the cook as the field shows her. Her walk is a CookWalk (the model:
// the floor grid, the routes, the step timing, the state, the blink timer);
// CPers turns what it answers into one of eleven named animations
// ("lily.*"), scaled by depth and mirrored by the step's direction, and into
// the walking sound; she stands at devices, blinks when the walk says it is
// time, and now and then says something while she idles.
//
// The walk she shows is either her own (a bonus level's: CPers runs it,
// forwarding her commands to it; Update moves it each frame) or one that
// its owner runs and she follows (Follow: the restaurant level's session
// owns the cook's walk and moves it; the field hands each frame's answer to
// ShowFrame and a walk's start to ShowWalkStarted, and her commands change
// only her picture). The game field makes one per level and drives her
// through the field actions. The floor and the step time come from the
// field geometry (the field's, given when she is made), the animations from
// the game scene.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/Rect.h"
#include "framework/core/RefCount.h"
#include "game/kitchen/field/FieldGeometry.h"
#include "game/kitchen/session/Cook.h"
#include "game/kitchen/session/CookWalk.h"

class CPers : public GF::CRefCount {
public:
    // Animation indexes (the session's cook keeps her pose by the same).
    enum : int {
        kWork = Cook::kWork,
        kIdle = Cook::kIdle,
        kLeft = Cook::kLeft,
        kDiagonalDown = Cook::kDiagonalDown,
        kDiagonalUp = Cook::kDiagonalUp,
        kCancel = Cook::kCancel,
        kWait = Cook::kWait,
        kHide = Cook::kHide,
        kBlink = 10,
        kAnimationCount = 11,
    };
    using State = CookWalk::State;

    // Idle this long, she says something.
    static constexpr float kIdleSpeechMs = 10000.0f;

    // The cook at cell (8, 5) of the field's floor `geometry`, idle, her
    // animations made in `scene` (the field's).
    static GF::THolder<CPers> Create(const GF::THolder<CFieldGeometry>& geometry, const GF::THolder<GF::IScene>& scene);
    // Makes the sounds the cook plays ready, as a level loads.
    static void PrepareSounds();

    // The eleven animation names by index ("" where an index has none).
    static const std::vector<std::string>& AnimationNames();

    // Shows the walk `walk` (its owner runs it; it outlives the cook or is
    // followed no more first) in place of her own; null: her own again.
    void Follow(const CookWalk* walk) { m_followed = walk; }
    bool IsFollowing() const { return m_followed != nullptr; }

    // The per-frame update of her own walk: its frame (CookWalk::Update)
    // shown (ShowFrame).
    void Update(float dt);
    // Shows a frame of the walk: what it answered, and while it was idle
    // before the frame the time towards her next words.
    void ShowFrame(float dt, CookWalk::Change change, bool wasIdle);
    // Plans a walk over the geometry's floor to the grid point and takes the
    // first step (CookWalk::WalkTo), the walking sound on; nothing while
    // hidden. An unreachable target ends the walk at once (idle again).
    // Following a walk, its owner has planned it: ShowWalkStarted.
    void WalkTo(const GF::TPoint<float>& target);
    // Shows a walk its owner has just planned (a step, or idle at once), the
    // walking sound on; nothing while hidden.
    void ShowWalkStarted();
    // Ends a walk or a work pose: idle animation and state.
    void StopWalking();
    // Stands still in pose `index` (working at a device, waiting): no walk,
    // no idling, the idle time restarted.
    void Stand(int index);
    // Shows animation `index` (the current one keeps playing when unchanged).
    void SetAnimation(int index);
    // Puts the cook at the grid point (CookWalk::Place; a followed walk is
    // placed by its owner) and the figure on its screen point, scaled and
    // raised for its depth.
    void SetGridPosition(const GF::TPoint<float>& grid);
    // Halts (true) or resumes (false) the current animation; the walking
    // sound stops either way.
    void Pause(bool halt);
    // True when the point lies in one of the body rectangles around the
    // figure's position (edges inside).
    bool HitTest(const GF::TPoint<float>& point) const;
    // Height of the current animation's bounding rectangle.
    float GetHeight() const;

    int GetAnimationIndex() const { return m_animationIndex; }
    State GetState() const { return GetWalk().GetState(); }
    // The field stands the hidden cook still with State::None (her own
    // walk; a followed one its owner stands).
    void SetState(State state)
    {
        if (!m_followed)
            m_walk.SetState(state);
    }
    const GF::TPoint<float>& GetGridPosition() const { return GetWalk().GetPosition(); }
    GF::TPoint<int> GetCell() const { return GetWalk().GetCell(); }
    // The walk she shows: the followed one, else her own.
    const CookWalk& GetWalk() const { return m_followed ? *m_followed : m_walk; }
    bool IsMirrored() const { return m_mirrored; }
    const GF::TAnimationPtr& GetAnimation() const { return m_current; }
    const GF::TAnimationPtr& GetAnimationObject(int index) const;
    // Time within the current step while walking, else the idle time.
    float GetStateTime() const { return GetState() == State::Walking ? GetWalk().GetStepTime() : m_idleTime; }

    ~CPers() override;

private:
    CPers();
    void CreateAnimations(const GF::THolder<GF::IScene>& scene);
    // Shows what the walk answered.
    void Show(CookWalk::Change change);
    // A new step: the animation of its direction, mirrored to match.
    void ShowStep();
    // The walk's position on the screen.
    void Place();
    // Idle: the time towards her next words, and the words.
    void UpdateIdle(float dt);

    std::vector<GF::TRect<float>> m_bodyRects;
    int m_animationIndex = kIdle;
    // Her own walk, and the one she follows in its place (none: her own).
    CookWalk m_walk;
    const CookWalk* m_followed = nullptr;
    bool m_mirrored = false;
    // Time idle since the last walk, pose or words.
    float m_idleTime = 0.0f;
    GF::THolder<CFieldGeometry> m_geometry;
    GF::TAnimationPtr m_current;
    std::vector<GF::TAnimationPtr> m_animations;
};

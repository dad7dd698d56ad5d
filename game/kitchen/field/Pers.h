// CPers: the cook as the field shows her. Her walk is a CookWalk (the model:
// the floor grid, the routes, the step timing, the state, the blink timer);
// CPers forwards the walk's commands to it and turns what it answers into
// one of eleven named animations ("lily.*"), scaled by depth and mirrored by
// the step's direction, and into the walking sound; she stands at devices,
// blinks when the walk says it is time, and now and then says something
// while she idles. The game field makes one per level, calls Update every
// frame and drives her through the field actions. The floor and the step
// time come from the field geometry (the field's, given when she is made),
// the animations from the game scene.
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
#include "game/kitchen/session/CookWalk.h"

class CPers : public GF::CRefCount {
public:
    // Animation indexes.
    enum : int {
        kWork = 0,
        kIdle = 1,
        kLeft = 4,
        kDiagonalDown = 5,
        kDiagonalUp = 6,
        kCancel = 7,
        kWait = 8,
        kHide = 9,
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

    // The per-frame update: the walk's (CookWalk::Update) shown, and while
    // idle the time towards her next words.
    void Update(float dt);
    // Plans a walk over the geometry's floor to the grid point and takes the
    // first step (CookWalk::WalkTo), the walking sound on; nothing while
    // hidden. An unreachable target ends the walk at once (idle again).
    void WalkTo(const GF::TPoint<float>& target);
    // Ends a walk or a work pose: idle animation and state.
    void StopWalking();
    // Stands still in pose `index` (working at a device, waiting): no walk,
    // no idling, the idle time restarted.
    void Stand(int index);
    // Shows animation `index` (the current one keeps playing when unchanged).
    void SetAnimation(int index);
    // Puts the cook at the grid point (CookWalk::Place) and the figure on
    // its screen point, scaled and raised for its depth.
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
    State GetState() const { return m_walk.GetState(); }
    // The field stands the hidden cook still with State::None.
    void SetState(State state) { m_walk.SetState(state); }
    const GF::TPoint<float>& GetGridPosition() const { return m_walk.GetPosition(); }
    GF::TPoint<int> GetCell() const { return m_walk.GetCell(); }
    const CookWalk& GetWalk() const { return m_walk; }
    bool IsMirrored() const { return m_mirrored; }
    const GF::TAnimationPtr& GetAnimation() const { return m_current; }
    const GF::TAnimationPtr& GetAnimationObject(int index) const;
    // Time within the current step while walking, else the idle time.
    float GetStateTime() const { return GetState() == State::Walking ? m_walk.GetStepTime() : m_idleTime; }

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
    CookWalk m_walk;
    bool m_mirrored = false;
    // Time idle since the last walk, pose or words.
    float m_idleTime = 0.0f;
    GF::THolder<CFieldGeometry> m_geometry;
    GF::TAnimationPtr m_current;
    std::vector<GF::TAnimationPtr> m_animations;
};

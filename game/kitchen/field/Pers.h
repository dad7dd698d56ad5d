// CPers: the cook. She walks over the kitchen floor, a 16 x 16 grid laid into
// the level's floor quad, from cell to cell along a shortest route around
// blocked cells, drawn by one of eleven named animations ("lily.*") that is
// scaled by depth and mirrored by direction; she stands at devices, idles,
// blinks and now and then says something while she waits. The game field
// makes one per level, calls its state function every frame (Update) and
// drives it through the field actions. The floor comes from the field
// geometry (the field's, given when she is made), the animations from the game scene.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/animation/LineCalcStrategy.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/Rect.h"
#include "framework/core/RefCount.h"
#include "game/kitchen/field/FieldGeometry.h"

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
    enum class State { Idle, Walking, None };

    static constexpr float kIdleSpeechMs = 10000.0f;
    static constexpr float kBlinkBaseMs = 6000.0f;
    static constexpr int kBlinkSpreadMs = 3000;
    static constexpr int kGrid = CFieldGeometry::kGridSize;
    static constexpr int kCells = CFieldGeometry::kFloorBlockSize;
    // Route distance of a cell no route reaches.
    static constexpr int kUnreached = 0;

    using Distances = std::array<int32_t, kCells>;

    // The cook at cell (8, 5) of the field's floor `geometry`, idle, her
    // animations made in `scene` (the field's).
    static GF::THolder<CPers> Create(const GF::THolder<CFieldGeometry>& geometry, const GF::THolder<GF::IScene>& scene);
    // Makes the sounds the cook plays ready, as a level loads.
    static void PrepareSounds();

    // The eleven animation names by index ("" where an index has none).
    static const std::vector<std::string>& AnimationNames();

    // Route distances towards the target cell (tx, ty) over `floor` (0 free):
    // the target gets 2, and every free cell reachable from it its least
    // cost, a straight step costing 1 and a diagonal one 2; blocked and
    // unreachable cells keep kUnreached. A blocked target reaches nothing.
    static void ComputeDistances(const CFieldGeometry::FloorBlock& floor, int tx, int ty, Distances& out);
    // The target cell a walk to `p` (grid units) heads for: p clamped to the
    // grid; a blocked cell gives way to the nearest free cell of its row
    // (a tie goes right), column 8 when the row has none.
    static GF::TPoint<int> TargetCell(const CFieldGeometry::FloorBlock& floor, GF::TPoint<float> p);

    // The per-frame update: the current state function.
    void Update(float dt);
    // Plans a walk to the grid point and takes the first step; nothing while
    // hidden. An unreachable target ends the walk at once (idle again).
    void WalkTo(const GF::TPoint<float>& target);
    // Ends a walk or a work pose: idle animation and state.
    void StopWalking();
    // Stands still in pose `index` (working at a device, waiting): no walk,
    // no idling, the idle time restarted.
    void Stand(int index);
    // Shows animation `index` (the current one keeps playing when unchanged).
    void SetAnimation(int index);
    // Moves the figure to the grid point, scaled and raised for its depth.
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
    State GetState() const { return m_state; }
    // Work and wait actions stand the cook still with State::None.
    void SetState(State state) { m_state = state; }
    const GF::TPoint<float>& GetGridPosition() const { return m_gridPosition; }
    GF::TPoint<int> GetCell() const { return m_cell; }
    bool IsMirrored() const { return m_mirrored; }
    const GF::TAnimationPtr& GetAnimation() const { return m_current; }
    const GF::TAnimationPtr& GetAnimationObject(int index) const;
    float GetStateTime() const { return m_stateTime; }

    ~CPers() override;

private:
    CPers();
    void CreateAnimations(const GF::THolder<GF::IScene>& scene);
    void NextStep();
    void UpdateWalk(float dt);
    void UpdateIdle(float dt);

    std::vector<GF::TRect<float>> m_bodyRects;
    int m_animationIndex = kIdle;
    GF::DoLineCalcStrategy<GF::TPoint<float>> m_segment;
    GF::TPoint<float> m_gridPosition;
    GF::TPoint<int> m_cell;
    bool m_mirrored = false;
    float m_stateTime = 0.0f;
    float m_blinkTimer = 0.0f;
    GF::THolder<CFieldGeometry> m_geometry;
    CFieldGeometry::FloorBlock m_floor{};
    Distances m_distances{};
    State m_state = State::Idle;
    GF::TAnimationPtr m_current;
    std::vector<GF::TAnimationPtr> m_animations;
};

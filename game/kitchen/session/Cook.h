// Cook: the cook of a restaurant level as its rules move her: her walk over
// the level's floor (CookWalk: the routes, the steps, her state and the
// idle blink's draws) and the two facts of her pose that her walk depends
// on: whether she stands at a standing device (a pose with the cook's
// queue waits in place of its own then) and whether she has left the
// kitchen (she walks no more until a pose brings her back). The session
// owns her and moves her at the points of the frame where the field has
// always moved its picture of her: her walk's frame after the input's, a
// walk as its task starts, a pose as a device's work or a wait starts and
// ends, her leaving as the level ends. Each command answers what changed
// for the view (CPers) to show.
//
// Depends on: the cook's walk.
#pragma once

#include "game/kitchen/session/CookWalk.h"

class Cook {
public:
    // At CookWalk::kStartPosition, idle, on an open floor.
    Cook() = default;
    // On `floor`, `stepTimeMs` a cell; `draw` gives the blink intervals
    // their random part (none: 0).
    Cook(const CookWalk::Floor& floor, float stepTimeMs, CookWalk::Draw draw);

    // The draws of the idle blink (none: 0).
    void SetDraw(CookWalk::Draw draw) { m_walk.SetDraw(std::move(draw)); }

    // A walk to cell (x, y) starts (CookWalk::WalkTo: Stepped, or Stopped at
    // once); Nothing while she has left the kitchen.
    CookWalk::Change WalkTo(int x, int y);
    // Her frame (CookWalk::Update); a walk that stops stands her down.
    CookWalk::Change Advance(float dt);
    // She stands at a standing device while it works.
    void StandAtWork();
    // She stands in a pose (a wait's), unless she stands at work: that pose
    // stays. True when she took the pose.
    bool StandInPose();
    // A walk, a work or a pose ends: idle.
    void StandDown();
    // She leaves the kitchen as the level ends: she stands still and is no
    // longer seen.
    void Leave();

    const CookWalk& GetWalk() const { return m_walk; }
    CookWalk::State GetState() const { return m_walk.GetState(); }
    GF::TPoint<int> GetCell() const { return m_walk.GetCell(); }
    const CookWalk::Floor& GetFloor() const { return m_floor; }
    bool IsAtWork() const { return m_atWork; }
    bool HasLeft() const { return m_left; }

private:
    CookWalk m_walk;
    CookWalk::Floor m_floor{};
    bool m_atWork = false;
    bool m_left = false;
};

// CookWalk: the cook's walk over the kitchen floor, without a picture. The
// floor is a 16 x 16 grid of cells (byte x * 16 + y: 0 free, else blocked);
// a walk heads for a target cell (TargetCell), follows the least route
// distances towards it (ComputeDistances) one neighbouring cell at a time,
// straight or diagonal, each step taking the level's step time, and ends
// idle on the target or at once when no route leads there. It also owns the
// idle blink's timer, because each new interval is a draw from the game's
// random sequence that later draws depend on.
//
// The state is Idle (made, or a walk or pose ended), Walking, or None (the
// cook stands still at work or waiting; only Stop leaves it). Each command
// and Update answer what changed (Change), which the view (CPers) turns into
// its animation, mirroring, depth scale and sounds.
//
// Depends on: the point type (framework/core).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "framework/core/Point.h"

class CookWalk {
public:
    static constexpr int kGridSize = 16;
    static constexpr int kCells = kGridSize * kGridSize;
    // Route distance of a cell no route reaches.
    static constexpr int kUnreached = 0;
    // The game's step time: milliseconds for one cell, straight or diagonal.
    static constexpr float kStepTimeMs = 60.0f;
    // An idle blink comes this long after the last one, plus a draw modulo
    // kBlinkSpreadMs.
    static constexpr float kBlinkBaseMs = 6000.0f;
    static constexpr int kBlinkSpreadMs = 3000;
    // Where the cook stands when the level begins.
    static constexpr GF::TPoint<float> kStartPosition{8.0f, 5.0f};

    using Floor = std::array<uint8_t, kCells>;
    using Distances = std::array<int32_t, kCells>;
    // A random draw of 0 or more (the game's sequence).
    using Draw = std::function<int()>;

    enum class State { Idle, Walking, None };

    // What a command or an update changed, for the view to show.
    enum class Change {
        // Nothing to show.
        Nothing,
        // The position moved along the current step (GetPosition).
        Moved,
        // A new step began: GetStep is its direction, GetCell the cell it
        // leads to; the position stays until the next update.
        Stepped,
        // The walk ended (the target reached, or no route to it): Idle.
        Stopped,
        // The idle blink's time came (the next interval is drawn).
        BlinkDue,
    };

    // Idle at kStartPosition; `stepTimeMs` per cell; `draw` gives the blink
    // intervals their random part (none: 0).
    explicit CookWalk(float stepTimeMs = kStepTimeMs, Draw draw = {});

    // Route distances towards the target cell (tx, ty) over `floor`: the
    // target gets 2, and every free cell reachable from it its least cost, a
    // straight step costing 1 and a diagonal one 2; blocked and unreachable
    // cells keep kUnreached. A blocked target reaches nothing.
    static void ComputeDistances(const Floor& floor, int tx, int ty, Distances& out);
    // The target cell a walk to `p` (grid units) heads for: p clamped to the
    // grid; a blocked cell gives way to the nearest free cell of its row (a
    // tie goes right), column 8 when the row has none.
    static GF::TPoint<int> TargetCell(const Floor& floor, GF::TPoint<float> p);

    // Plans a walk over `floor` to the grid point and takes the first step
    // from the cell nearest the position: Stepped, or Stopped at once when
    // the cook already stands on the target or no route leads there.
    Change WalkTo(const Floor& floor, const GF::TPoint<float>& target);
    // One frame of `dt` milliseconds. Walking: the time within the step
    // grows; past the step time the next step begins (Stepped or Stopped;
    // the time beyond is dropped), else the position follows the step
    // (Moved). Idle: the blink timer runs down (BlinkDue when it runs out).
    // None: nothing.
    Change Update(float dt);
    // Ends a walk or a pose: Idle, the step time back at 0.
    void Stop();
    // Stands still (work, wait): None, the step time back at 0.
    void Stand();
    // The draws of the blink intervals from now on (none: 0).
    void SetDraw(Draw draw) { m_draw = std::move(draw); }
    // Sets the state alone (the cook who has left stands with None).
    void SetState(State state) { m_state = state; }
    // Puts the cook at the grid point (the cell of a walk is taken from it).
    void Place(const GF::TPoint<float>& position) { m_position = position; }

    State GetState() const { return m_state; }
    const GF::TPoint<float>& GetPosition() const { return m_position; }
    // The cell the current step leads to (the last one reached once idle).
    GF::TPoint<int> GetCell() const { return m_cell; }
    // The direction of the current step: -1, 0 or 1 on each axis.
    GF::TPoint<int> GetStep() const { return m_step; }
    // Time within the current step.
    float GetStepTime() const { return m_stepTime; }
    // Time left until the next blink.
    float GetBlinkTimer() const { return m_blinkTimer; }
    float GetStepDuration() const { return m_stepDuration; }

private:
    Change NextStep();

    float m_stepDuration = kStepTimeMs;
    Draw m_draw;
    State m_state = State::Idle;
    GF::TPoint<float> m_position = kStartPosition;
    GF::TPoint<int> m_cell;
    GF::TPoint<int> m_step;
    // The current step as a line: start + slope * fraction of the step.
    GF::TPoint<float> m_stepStart;
    GF::TPoint<float> m_stepSlope;
    float m_stepTime = 0.0f;
    float m_blinkTimer = 0.0f;
    Distances m_distances{};
};

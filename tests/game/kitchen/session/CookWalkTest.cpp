// The cook's walk without a picture: the route distances over the floor
// grid, the target cell a walk heads for, the steps a walk takes and their
// timing at the step time, the walk's end, a cook standing on a blocked
// cell, and the idle blink's draws from the game's random sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "game/kitchen/session/CookWalk.h"

namespace {

using GF::TPoint;
using Change = CookWalk::Change;
using State = CookWalk::State;

// A floor drawn as 16 strings of 16 cells, row y top to bottom, '#' blocked.
CookWalk::Floor Floor(const std::vector<std::string>& rows)
{
    CookWalk::Floor floor{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            floor[static_cast<size_t>(x * 16 + y)] = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
    return floor;
}

const CookWalk::Floor kOpen{};

// A winding floor: a wall with a gap at the bottom, a second with a gap at
// the top, a closed-off room in the corner.
const std::vector<std::string> kMaze = {
    "....#......#....", "....#...........", "....#......#....", "....#......#....",
    "....#......#....", "....#......#....", "....#......#....", "....#......#....",
    "....#......#....", "....#......#....", "....#......#....", "....#......#####",
    "....#......#....", "....#......#.#..", "...........#.#..", "...........#.#..",
};

int32_t At(const CookWalk::Distances& d, int x, int y)
{
    return d[static_cast<size_t>(x * 16 + y)];
}

CookWalk StandingAt(int x, int y, float stepMs = CookWalk::kStepTimeMs)
{
    CookWalk walk(stepMs);
    walk.Place({static_cast<float>(x), static_cast<float>(y)});
    return walk;
}

// Walks in frames of `dt` until the walk is idle again; the cells it
// passes, its first cell included.
std::vector<TPoint<int>> Walk(CookWalk& walk, const CookWalk::Floor& floor, TPoint<float> target, float dt = 31.0f)
{
    const TPoint<float> at = walk.GetPosition();
    std::vector<TPoint<int>> path{{static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f)}};
    const auto record = [&](Change change) {
        if (change == Change::Stepped)
            path.push_back(walk.GetCell());
    };
    record(walk.WalkTo(floor, target));
    for (int frame = 0; frame < 2000 && walk.GetState() == State::Walking; ++frame)
        record(walk.Update(dt));
    return path;
}

TEST(CookRoutes, DistancesCountStraightStepsOneAndDiagonalStepsTwo)
{
    struct Case {
        const char* what;
        std::vector<std::string> floor;
        TPoint<int> target;
        std::vector<std::pair<TPoint<int>, int32_t>> expected;
    };
    const std::vector<std::string> open(16, "................");
    std::vector<std::string> boxed = open;  // the straight neighbours of (5, 5) blocked
    boxed[4][5] = boxed[6][5] = boxed[5][4] = boxed[5][6] = '#';
    std::vector<std::string> corner = open;  // (0, 0) shut in by its three neighbours
    corner[0][1] = corner[1][0] = corner[1][1] = '#';
    const Case cases[] = {
        {"open floor",
         open,
         {5, 5},
         {{{5, 5}, 2}, {{6, 5}, 3}, {{5, 4}, 3}, {{6, 6}, 4}, {{4, 4}, 4}, {{7, 6}, 5}, {{8, 8}, 8}, {{15, 5}, 12}}},
        {"blocked target", boxed, {5, 4}, {{{5, 4}, CookWalk::kUnreached}, {{5, 5}, CookWalk::kUnreached}}},
        {"target in a box: out by the diagonals",
         boxed,
         {5, 5},
         {{{5, 5}, 2},
          {{4, 4}, 4},
          {{6, 6}, 4},
          {{4, 5}, CookWalk::kUnreached},
          {{3, 5}, 6},
          {{5, 3}, 6},
          {{5, 7}, 6}}},
        {"a shut-in cell is unreached",
         corner,
         {8, 8},
         {{{0, 0}, CookWalk::kUnreached}, {{1, 1}, CookWalk::kUnreached}, {{2, 2}, 14}}},
        // Down the wall at x 4 and round its end at row 14: 10 either side.
        {"around a wall", kMaze, {3, 5}, {{{5, 5}, 2 + 10 + 10}, {{4, 14}, 2 + 10}}},
        {"target outside the grid", open, {16, 3}, {{{15, 3}, CookWalk::kUnreached}}},
    };
    for (const Case& c : cases) {
        CookWalk::Distances d{};
        d.fill(-7);
        CookWalk::ComputeDistances(Floor(c.floor), c.target.x, c.target.y, d);
        for (const auto& [cell, distance] : c.expected)
            EXPECT_EQ(At(d, cell.x, cell.y), distance) << c.what << " at " << cell.x << "," << cell.y;
    }
}

TEST(CookRoutes, BlockedTargetsGiveWayInTheirRow)
{
    const CookWalk::Floor floor = Floor(kMaze);
    CookWalk::Floor fullRow = floor;
    for (int x = 0; x < 16; ++x)
        fullRow[static_cast<size_t>(x * 16 + 7)] = 1;
    struct Case {
        const CookWalk::Floor* floor;
        TPoint<float> target;
        TPoint<int> cell;
    };
    const Case cases[] = {
        {&floor, {2.7f, 5.2f}, {2, 5}},      // free: the cell under the point
        {&floor, {4.5f, 5.0f}, {5, 5}},      // wall at x 4: left 3 is 1.5 away, right 5 is 0.5
        {&floor, {4.0f, 5.0f}, {5, 5}},      // a tie (1.0 either way) goes right
        {&floor, {3.9f, 5.0f}, {3, 5}},      // just left of the tie
        {&floor, {-5.0f, 20.0f}, {0, 15}},   // outside the grid: clamped first
        {&floor, {15.2f, 11.0f}, {10, 11}},  // the wall runs to the edge: left only
        {&fullRow, {3.0f, 7.0f}, {8, 7}},    // no free cell in the row: column 8
        {&floor, {NAN, NAN}, {0, 0}},        // not a number: the first cell
    };
    for (const Case& c : cases) {
        const TPoint<int> cell = CookWalk::TargetCell(*c.floor, c.target);
        EXPECT_EQ(cell.x, c.cell.x) << c.target.x << "," << c.target.y;
        EXPECT_EQ(cell.y, c.cell.y) << c.target.x << "," << c.target.y;
    }
}

TEST(CookRoutes, AWalkReachesEveryReachableCellByAShortestRouteAndNoOther)
{
    const CookWalk::Floor floor = Floor(kMaze);
    CookWalk::Distances fromStart{};
    CookWalk::ComputeDistances(floor, 1, 1, fromStart);
    int reachable = 0;
    for (int tx = 0; tx < 16; ++tx) {
        for (int ty = 0; ty < 16; ++ty) {
            if (floor[static_cast<size_t>(tx * 16 + ty)])
                continue;
            CookWalk walk = StandingAt(1, 1);
            const std::vector<TPoint<int>> path = Walk(walk, floor, {tx + 0.5f, ty + 0.5f});
            ASSERT_EQ(walk.GetState(), State::Idle) << tx << "," << ty;
            const int32_t distance = At(fromStart, tx, ty);
            if (distance == CookWalk::kUnreached) {
                // The closed room: no walk at all.
                EXPECT_EQ(path.size(), 1u) << tx << "," << ty;
                continue;
            }
            ++reachable;
            EXPECT_EQ(walk.GetCell(), (TPoint<int>{tx, ty}));
            // Every step goes to a free neighbour; the steps' costs add up to
            // the least cost from the start.
            int cost = 0;
            for (size_t i = 1; i < path.size(); ++i) {
                const int dx = std::abs(path[i].x - path[i - 1].x);
                const int dy = std::abs(path[i].y - path[i - 1].y);
                ASSERT_LE(dx, 1);
                ASSERT_LE(dy, 1);
                ASSERT_EQ(floor[static_cast<size_t>(path[i].x * 16 + path[i].y)], 0);
                cost += dx + dy;
            }
            EXPECT_EQ(cost, distance - 2) << tx << "," << ty;
        }
    }
    EXPECT_EQ(reachable, 256 - 36 - 13);  // less the walls and the closed room
}

TEST(CookRoutes, WalksThatEndAtOnce)
{
    CookWalk::Floor fullRow = kOpen;
    for (int x = 0; x < 16; ++x)
        fullRow[static_cast<size_t>(x * 16 + 7)] = 1;
    struct Case {
        const char* what;
        const CookWalk::Floor* floor;
        TPoint<float> at;
        TPoint<float> target;
    };
    const Case cases[] = {
        {"to the cell she stands on", &kOpen, {2.0f, 3.0f}, {2.2f, 3.4f}},
        {"rounded to the cell she stands nearest", &kOpen, {2.6f, 3.4f}, {3.1f, 3.9f}},
        {"to a row with no free cell", &fullRow, {1.0f, 1.0f}, {3.0f, 7.5f}},
    };
    for (const Case& c : cases) {
        CookWalk walk;
        walk.Place(c.at);
        EXPECT_EQ(walk.WalkTo(*c.floor, c.target), Change::Stopped) << c.what;
        EXPECT_EQ(walk.GetState(), State::Idle) << c.what;
        EXPECT_EQ(walk.GetPosition(), c.at) << c.what;                // not moved
        EXPECT_EQ(walk.Update(1000.0f), Change::BlinkDue) << c.what;  // idle: no more steps
    }
}

TEST(CookRoutes, ACookOnABlockedCellStepsOffOntoTheCheapestRoute)
{
    struct Case {
        TPoint<int> at;
        TPoint<float> target;
        TPoint<int> first;
    };
    // Column 4 of the maze is a wall; its gap is at the bottom rows 14, 15.
    const Case cases[] = {
        {{4, 5}, {5.5f, 5.5f}, {5, 5}},  // straight onto the target
        {{4, 5}, {2.5f, 5.5f}, {3, 5}},
        {{4, 5}, {5.5f, 3.5f}, {5, 4}},  // a diagonal step off
        {{4, 13}, {6.5f, 14.5f}, {5, 14}},
    };
    const CookWalk::Floor floor = Floor(kMaze);
    for (const Case& c : cases) {
        CookWalk walk = StandingAt(c.at.x, c.at.y);
        EXPECT_EQ(walk.WalkTo(floor, c.target), Change::Stepped) << c.at.x << "," << c.at.y;
        EXPECT_EQ(walk.GetCell(), c.first) << c.target.x << "," << c.target.y;
        Walk(walk, floor, c.target);
        EXPECT_EQ(walk.GetCell(), (TPoint<int>{static_cast<int>(c.target.x), static_cast<int>(c.target.y)}));
        EXPECT_EQ(walk.GetState(), State::Idle);
    }
    // Shut in on a blocked cell with no neighbour on a route: no walk.
    std::vector<std::string> rows(16, "................");
    rows[0] = "#.#.............";
    rows[1] = "###.............";
    CookWalk walk = StandingAt(0, 0);
    EXPECT_EQ(walk.WalkTo(Floor(rows), {9.0f, 9.0f}), Change::Stopped);
    EXPECT_EQ(walk.GetState(), State::Idle);
}

TEST(CookRoutes, OfEquallyShortStepsTheFirstByColumnThenRowIsTaken)
{
    // A wall across row 8 from x 4 to x 8, the target below its middle: round
    // the left end or the right end is as far.
    std::vector<std::string> rows(16, "................");
    rows[8] = "....#####.......";
    struct Case {
        TPoint<int> at;
        TPoint<float> target;
        TPoint<int> first;
    };
    const Case cases[] = {
        {{6, 6}, {6.5f, 10.5f}, {5, 7}},    // (5, 7) and (7, 7) tie: column 5 first
        {{6, 10}, {6.5f, 6.5f}, {5, 9}},    // (5, 9) and (7, 9) tie
        {{10, 3}, {12.5f, 1.5f}, {11, 2}},  // open floor: the diagonal alone is best
    };
    for (const Case& c : cases) {
        CookWalk walk = StandingAt(c.at.x, c.at.y);
        ASSERT_EQ(walk.WalkTo(Floor(rows), c.target), Change::Stepped);
        EXPECT_EQ(walk.GetCell(), c.first) << c.at.x << "," << c.at.y;
    }
}

TEST(CookSteps, EachStepTakesTheStepTimeAndMovesAlongItsLine)
{
    struct Frame {
        float dt;
        Change change;
        TPoint<float> position;
        TPoint<int> cell;
    };
    struct Case {
        const char* what;
        float stepMs;
        TPoint<int> at;
        TPoint<float> target;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"one diagonal cell",
         60.0f,
         {2, 2},
         {3.5f, 3.5f},
         {
             {30.0f, Change::Moved, {2.5f, 2.5f}, {3, 3}},
             {30.0f, Change::Moved, {3.0f, 3.0f}, {3, 3}},   // at the step time: still this step
             {1.0f, Change::Stopped, {3.0f, 3.0f}, {3, 3}},  // past it: the next step ends the walk
         }},
        {"two cells along the row, the time past a step dropped",
         60.0f,
         {6, 6},
         {4.5f, 6.5f},
         {
             {15.0f, Change::Moved, {5.75f, 6.0f}, {5, 6}},
             {100.0f, Change::Stepped, {5.75f, 6.0f}, {4, 6}},  // not moved in the frame of the step
             {6.0f, Change::Moved, {4.9f, 6.0f}, {4, 6}},
             {60.0f, Change::Stopped, {4.9f, 6.0f}, {4, 6}},
         }},
        {"a longer step time",
         100.0f,
         {9, 9},
         {9.5f, 8.5f},
         {
             {60.0f, Change::Moved, {9.0f, 8.4f}, {9, 8}},
             {40.0f, Change::Moved, {9.0f, 8.0f}, {9, 8}},
             {0.5f, Change::Stopped, {9.0f, 8.0f}, {9, 8}},
         }},
    };
    for (const Case& c : cases) {
        CookWalk walk = StandingAt(c.at.x, c.at.y, c.stepMs);
        ASSERT_EQ(walk.WalkTo(kOpen, c.target), Change::Stepped) << c.what;
        EXPECT_EQ(walk.GetPosition(), (TPoint<float>{static_cast<float>(c.at.x), static_cast<float>(c.at.y)}))
            << c.what;
        int frame = 0;
        for (const Frame& f : c.frames) {
            EXPECT_EQ(walk.Update(f.dt), f.change) << c.what << ", frame " << frame;
            EXPECT_FLOAT_EQ(walk.GetPosition().x, f.position.x) << c.what << ", frame " << frame;
            EXPECT_FLOAT_EQ(walk.GetPosition().y, f.position.y) << c.what << ", frame " << frame;
            EXPECT_EQ(walk.GetCell(), f.cell) << c.what << ", frame " << frame;
            ++frame;
        }
        EXPECT_EQ(walk.GetState(), State::Idle) << c.what;
        EXPECT_EQ(walk.GetStepTime(), 0.0f) << c.what;
    }
}

// Frames of negative, huge or no number length, odd step times and a cook
// put far off the grid: the position stays on the step's line between its
// cells, and every cell is one of the grid's.
TEST(CookSteps, OddFramesStepTimesAndPlacesKeepTheCookOnTheGrid)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto onGrid = [](TPoint<int> cell) { return cell.x >= 0 && cell.y >= 0 && cell.x < 16 && cell.y < 16; };
    const auto between = [](float v, float a, float b) { return v >= std::min(a, b) && v <= std::max(a, b); };

    // A step from (6, 6) towards (7, 7) under frames of any length.
    for (const float stepMs : {60.0f, 0.0f, -60.0f, nan, inf}) {
        for (const float dt : {-1e30f, -1.0f, nan, 0.0f, -inf}) {
            CookWalk walk = StandingAt(6, 6, stepMs);
            ASSERT_EQ(walk.WalkTo(kOpen, {9.5f, 9.5f}), Change::Stepped);
            EXPECT_EQ(walk.Update(dt), Change::Moved) << stepMs << " " << dt;
            EXPECT_TRUE(between(walk.GetPosition().x, 6.0f, 7.0f) && between(walk.GetPosition().y, 6.0f, 7.0f))
                << stepMs << " " << dt << ": " << walk.GetPosition().x << "," << walk.GetPosition().y;
            EXPECT_EQ(walk.GetCell(), (TPoint<int>{7, 7}));
            // Time went nowhere: a frame of the step time still walks on.
            EXPECT_EQ(walk.GetStepTime(), 0.0f) << stepMs << " " << dt;
        }
    }
    // A step time that is not a time is the game's; none walks a cell at once.
    EXPECT_EQ(CookWalk(nan).GetStepDuration(), CookWalk::kStepTimeMs);
    EXPECT_EQ(CookWalk(-5.0f).GetStepDuration(), CookWalk::kStepTimeMs);
    {
        CookWalk walk = StandingAt(6, 6, 0.0f);
        ASSERT_EQ(walk.WalkTo(kOpen, {9.5f, 6.5f}), Change::Stepped);
        EXPECT_EQ(walk.Update(0.0f), Change::Moved);
        EXPECT_EQ(walk.GetPosition(), (TPoint<float>{7.0f, 6.0f}));
        EXPECT_EQ(walk.Update(1.0f), Change::Stepped);
    }

    // Put anywhere, the cook walks from the nearest cell of the grid.
    const TPoint<float> places[] = {{1e31f, 1e31f}, {-1e31f, 3.0f}, {nan, nan}, {inf, -inf}, {15.6f, -0.6f}};
    for (const TPoint<float>& place : places) {
        CookWalk walk;
        walk.Place(place);
        const Change change = walk.WalkTo(kOpen, {8.5f, 8.5f});
        EXPECT_TRUE(change == Change::Stepped || change == Change::Stopped);
        EXPECT_TRUE(onGrid(walk.GetCell())) << walk.GetCell().x << "," << walk.GetCell().y;
        for (int frame = 0; frame < 40 && walk.GetState() == State::Walking; ++frame) {
            walk.Update(61.0f);
            ASSERT_TRUE(onGrid(walk.GetCell())) << walk.GetCell().x << "," << walk.GetCell().y;
        }
        EXPECT_EQ(walk.GetState(), State::Idle);
        EXPECT_EQ(walk.GetCell(), (TPoint<int>{8, 8}));
    }
}

TEST(CookSteps, TheStepGivesItsDirection)
{
    struct Case {
        TPoint<float> target;
        TPoint<int> step;
    };
    const Case cases[] = {
        {{7.5f, 7.5f}, {1, 1}}, {{5.5f, 5.5f}, {-1, -1}}, {{7.5f, 5.5f}, {1, -1}}, {{5.5f, 7.5f}, {-1, 1}},
        {{9.5f, 6.5f}, {1, 0}}, {{3.5f, 6.5f}, {-1, 0}},  {{6.5f, 9.5f}, {0, 1}},  {{6.5f, 3.5f}, {0, -1}},
    };
    for (const Case& c : cases) {
        CookWalk walk = StandingAt(6, 6);
        ASSERT_EQ(walk.WalkTo(kOpen, c.target), Change::Stepped);
        EXPECT_EQ(walk.GetStep(), c.step) << c.target.x << "," << c.target.y;
        EXPECT_EQ(walk.GetCell(), (TPoint<int>{6 + c.step.x, 6 + c.step.y}));
    }
}

TEST(CookSteps, StandingStillTakesNoStepsAndDrawsNothingUntilStopped)
{
    int draws = 0;
    CookWalk walk(CookWalk::kStepTimeMs, [&] { return ++draws; });
    walk.Place({2.0f, 2.0f});
    ASSERT_EQ(walk.WalkTo(kOpen, {9.5f, 2.5f}), Change::Stepped);
    walk.Update(20.0f);
    walk.Stand();
    EXPECT_EQ(walk.GetState(), State::None);
    EXPECT_EQ(walk.GetStepTime(), 0.0f);
    const TPoint<float> at = walk.GetPosition();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(walk.Update(100.0f), Change::Nothing);
    EXPECT_EQ(walk.GetPosition(), at);
    EXPECT_EQ(draws, 0);
    walk.Stop();
    EXPECT_EQ(walk.GetState(), State::Idle);
    EXPECT_EQ(walk.Update(1.0f), Change::BlinkDue);
    EXPECT_EQ(draws, 1);
}

TEST(CookBlink, EachIntervalIsSixSecondsAndADrawModuloThree)
{
    std::vector<int> draws = {7, 3000 + 250, 32767};
    size_t next = 0;
    CookWalk walk(CookWalk::kStepTimeMs, [&] { return draws[next++ % draws.size()]; });
    // The first idle frame draws at once.
    EXPECT_EQ(walk.Update(16.0f), Change::BlinkDue);
    EXPECT_EQ(next, 1u);
    EXPECT_FLOAT_EQ(walk.GetBlinkTimer(), 6007.0f);
    // Runs down by the frames; on reaching 0 the next draw.
    EXPECT_EQ(walk.Update(6000.0f), Change::Nothing);
    EXPECT_EQ(walk.Update(7.0f), Change::BlinkDue);
    EXPECT_EQ(next, 2u);
    EXPECT_FLOAT_EQ(walk.GetBlinkTimer(), 6250.0f);
    EXPECT_EQ(walk.Update(10000.0f), Change::BlinkDue);
    EXPECT_FLOAT_EQ(walk.GetBlinkTimer(), 6000.0f + 32767 % 3000);
    // A walk draws nothing and keeps the timer where it was.
    ASSERT_EQ(walk.WalkTo(kOpen, {15.5f, 5.5f}), Change::Stepped);  // seven steps from (8, 5)
    for (int i = 0; i < 6; ++i)
        walk.Update(500.0f);
    EXPECT_EQ(walk.GetState(), State::Walking);
    EXPECT_EQ(next, 3u);
    EXPECT_FLOAT_EQ(walk.GetBlinkTimer(), 6000.0f + 32767 % 3000);
    // Nor does standing still.
    walk.Stand();
    for (int i = 0; i < 30; ++i)
        walk.Update(500.0f);
    walk.Stop();
    EXPECT_EQ(walk.Update(1.0f), Change::Nothing);
    EXPECT_EQ(next, 3u);
    EXPECT_FLOAT_EQ(walk.GetBlinkTimer(), 6000.0f + 32767 % 3000 - 1.0f);
    // Without a draw the interval is the base.
    CookWalk plain;
    EXPECT_EQ(plain.Update(1.0f), Change::BlinkDue);
    EXPECT_FLOAT_EQ(plain.GetBlinkTimer(), CookWalk::kBlinkBaseMs);
}

}  // namespace

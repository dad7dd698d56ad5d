// The floor helpers over the level's floor quad, the cook's routes over the
// 16 x 16 floor grid and the wall clock's hand angles. The cook walks here
// without a scene: her cell and state are what the routes decide.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "framework/core/ProcessWide.h"
#include "game/kitchen/field/FieldEffects.h"
#include "game/kitchen/field/FieldGeometry.h"
#include "game/kitchen/field/Pers.h"
#include "game/kitchen/field/WallClock.h"
#include "tests/support/ScopedEngine.h"

namespace {

using GF::TPoint;

// The first level's quad: top edge 460 wide, bottom edge 620 wide.
const CFieldGeometry::Quad kQuad = {170, 300, 630, 300, 90, 560, 710, 560};

TEST(FloorHelpers, CornersAreNotOnTheFloorAndTheMiddleIs)
{
    for (int corner = 0; corner < 4; ++corner) {
        const TPoint<float> p{kQuad[static_cast<size_t>(corner * 2)], kQuad[static_cast<size_t>(corner * 2 + 1)]};
        const TPoint<float> grid = FloorMath::FloorToGrid(kQuad, p);
        EXPECT_NEAR(grid.x, corner % 2 ? 16.0f : 0.0f, 1e-4f) << corner;
        EXPECT_NEAR(grid.y, corner / 2 ? 16.0f : 0.0f, 1e-4f) << corner;
        EXPECT_FALSE(FloorMath::IsOnFloor(grid)) << corner;
    }
    const TPoint<float> middle = FloorMath::FloorToGrid(kQuad, {400.0f, 430.0f});
    EXPECT_NEAR(middle.x, 8.0f, 1e-4f);
    EXPECT_NEAR(middle.y, 8.0f, 1e-4f);
    EXPECT_TRUE(FloorMath::IsOnFloor(middle));
    // Grid to screen and back.
    const TPoint<float> screen = FloorMath::GridToScreen(kQuad, {4.0f, 12.0f});
    const TPoint<float> back = FloorMath::FloorToGrid(kQuad, screen);
    EXPECT_NEAR(back.x, 4.0f, 1e-3f);
    EXPECT_NEAR(back.y, 12.0f, 1e-3f);
}

TEST(FloorHelpers, DegenerateQuadsAreNeverOnTheFloorAndNeverNaN)
{
    const CFieldGeometry::Quad cases[] = {
        {170, 300, 630, 300, 90, 300, 710, 300},  // no height
        {400, 300, 400, 300, 400, 560, 400, 560},  // no width
        {0, 0, 0, 0, 0, 0, 0, 0},                  // nothing at all
    };
    for (const CFieldGeometry::Quad& q : cases) {
        for (const TPoint<float> p : {TPoint<float>{400, 300}, TPoint<float>{400, 430}, TPoint<float>{0, 0}}) {
            const TPoint<float> grid = FloorMath::FloorToGrid(q, p);
            EXPECT_TRUE(std::isfinite(grid.x) && std::isfinite(grid.y));
            EXPECT_FALSE(FloorMath::IsOnFloor(grid));
            EXPECT_TRUE(std::isfinite(FloorMath::FloorScale(q, p)));
        }
    }
}

TEST(FloorHelpers, ScaleRunsFromTheEdgeRatioAtTheBackToOnePointOneAtTheFront)
{
    const CFieldGeometry::Quad even = {100, 300, 700, 300, 100, 560, 700, 560};
    EXPECT_FLOAT_EQ(FloorMath::FloorScale(even, {400, 300}), 1.1f);
    EXPECT_FLOAT_EQ(FloorMath::FloorScale(even, {400, 450}), 1.1f);
    const CFieldGeometry::Quad half = {250, 300, 550, 300, 100, 560, 700, 560};
    EXPECT_NEAR(FloorMath::FloorScale(half, {400, 300}), 0.715f, 1e-5f);
    EXPECT_NEAR(FloorMath::FloorScale(half, {400, 560}), 1.1f, 1e-5f);
}

// A floor drawn as 16 strings of 16 cells, row y top to bottom, '#' blocked.
CFieldGeometry::FloorBlock Floor(const std::vector<std::string>& rows)
{
    CFieldGeometry::FloorBlock floor{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            floor[static_cast<size_t>(x * 16 + y)] = rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
    return floor;
}

// A winding floor: a wall with a gap at the bottom, a second with a gap at
// the top, a closed-off room in the corner.
const std::vector<std::string> kMaze = {
    "....#......#....",
    "....#...........",
    "....#......#....",
    "....#......#....",
    "....#......#....",
    "....#......#....",
    "....#......#....",
    "....#......#....",
    "....#......#....",
    "....#......#....",
    "....#......#....",
    "....#......#####",
    "....#......#....",
    "....#......#.#..",
    "...........#.#..",
    "...........#.#..",
};

class CookWalkTest : public RecordingEngineTest {
protected:
    void SetUp() override
    {
        m_geometry = GF::THolder<CFieldGeometry>(new CFieldGeometry());
        m_geometry->quad = kQuad;
        m_geometry->floor = Floor(kMaze);
        m_cook = CPers::Create(m_geometry, GF::THolder<GF::IScene>());
    }
    void TearDown() override
    {
        m_cook.Reset();
        m_geometry.Reset();
        GF::ReleaseProcessWide();
    }
    // Walks until the cook stands idle again; the cells she passes.
    std::vector<TPoint<int>> Walk(TPoint<float> target)
    {
        const TPoint<float> at = m_cook->GetGridPosition();
        std::vector<TPoint<int>> path{{static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f)}};
        const auto record = [&] {
            const TPoint<int> cell = m_cook->GetCell();
            if (!(cell.x == path.back().x && cell.y == path.back().y))
                path.push_back(cell);
        };
        m_cook->WalkTo(target);
        record();
        for (int frame = 0; frame < 2000 && m_cook->GetState() == CPers::State::Walking; ++frame) {
            m_cook->Update(31.0f);
            record();
        }
        return path;
    }
    void StandAt(int x, int y)
    {
        m_cook->StopWalking();
        m_cook->SetGridPosition({static_cast<float>(x), static_cast<float>(y)});
    }

    GF::THolder<CFieldGeometry> m_geometry;
    GF::THolder<CPers> m_cook;
};

TEST_F(CookWalkTest, ReachesEveryReachableCellByAShortestRouteAndNoOther)
{
    const CFieldGeometry::FloorBlock floor = Floor(kMaze);
    CPers::Distances fromStart{};
    CPers::ComputeDistances(floor, 1, 1, fromStart);
    int reachable = 0;
    for (int tx = 0; tx < 16; ++tx) {
        for (int ty = 0; ty < 16; ++ty) {
            if (floor[static_cast<size_t>(tx * 16 + ty)])
                continue;
            StandAt(1, 1);
            const std::vector<TPoint<int>> path = Walk({tx + 0.5f, ty + 0.5f});
            ASSERT_EQ(m_cook->GetState(), CPers::State::Idle) << tx << "," << ty;
            const int32_t distance = fromStart[static_cast<size_t>(tx * 16 + ty)];
            if (distance == CPers::kUnreached) {
                // The closed room: no walk at all.
                EXPECT_EQ(path.size(), 1u) << tx << "," << ty;
                continue;
            }
            ++reachable;
            EXPECT_EQ(m_cook->GetCell().x, tx);
            EXPECT_EQ(m_cook->GetCell().y, ty);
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

TEST_F(CookWalkTest, BlockedTargetsGiveWayInTheirRow)
{
    const CFieldGeometry::FloorBlock floor = Floor(kMaze);
    struct Case {
        TPoint<float> target;
        TPoint<int> cell;
    };
    const Case cases[] = {
        {{4.5f, 5.0f}, {5, 5}},     // wall at x 4: left 3 is 1.5 away, right 5 is 0.5
        {{4.0f, 5.0f}, {5, 5}},     // a tie (1.0 either way) goes right
        {{3.9f, 5.0f}, {3, 5}},     // just left of the tie
        {{-5.0f, 20.0f}, {0, 15}},  // outside the grid: clamped first
        {{15.2f, 11.0f}, {10, 11}}, // the wall runs to the edge: left only
    };
    for (const Case& c : cases) {
        const TPoint<int> cell = CPers::TargetCell(floor, c.target);
        EXPECT_EQ(cell.x, c.cell.x) << c.target.x << "," << c.target.y;
        EXPECT_EQ(cell.y, c.cell.y) << c.target.x << "," << c.target.y;
    }
    // A row with no free cell heads for column 8, which is blocked too: the
    // walk ends at once.
    CFieldGeometry::FloorBlock full = floor;
    for (int x = 0; x < 16; ++x)
        full[static_cast<size_t>(x * 16 + 7)] = 1;
    EXPECT_EQ(CPers::TargetCell(full, {3.0f, 7.0f}).x, 8);
    m_geometry->floor = full;
    StandAt(1, 1);
    EXPECT_EQ(Walk({3.0f, 7.5f}).size(), 1u);
    EXPECT_EQ(m_cook->GetState(), CPers::State::Idle);
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kIdle);
}

TEST_F(CookWalkTest, WalkToTheCurrentCellEndsAtOnceAndHiddenCookDoesNotWalk)
{
    StandAt(2, 3);
    EXPECT_EQ(Walk({2.2f, 3.4f}).size(), 1u);
    EXPECT_EQ(m_cook->GetState(), CPers::State::Idle);
    m_cook->SetAnimation(CPers::kHide);
    m_cook->WalkTo({10.0f, 10.0f});
    EXPECT_EQ(m_cook->GetState(), CPers::State::Idle);
}

TEST_F(CookWalkTest, OneCellTakesOneStepTimeAndDirectionPicksTheAnimation)
{
    StandAt(2, 2);
    m_cook->WalkTo({3.5f, 3.5f});  // diagonal down to the right
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kDiagonalDown);
    EXPECT_FALSE(m_cook->IsMirrored());
    m_cook->Update(30.0f);
    EXPECT_NEAR(m_cook->GetGridPosition().x, 2.5f, 1e-5f);
    m_cook->Update(30.0f);
    EXPECT_NEAR(m_cook->GetGridPosition().x, 3.0f, 1e-5f);
    m_cook->Update(1.0f);  // past the step time: the next step ends the walk
    EXPECT_EQ(m_cook->GetState(), CPers::State::Idle);

    StandAt(6, 6);
    m_cook->WalkTo({5.5f, 6.5f});  // along the row to the left
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kLeft);
    EXPECT_TRUE(m_cook->IsMirrored());
    StandAt(6, 6);
    m_cook->WalkTo({6.5f, 4.5f});  // straight up on the left half
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kDiagonalUp);
    EXPECT_FALSE(m_cook->IsMirrored());
}

TEST(WallClockAngles, HoursFoldAfterNoonButNotAtNoon)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    struct Case {
        LocalClockTime time;
        float hour, minute, second;
    };
    const Case cases[] = {
        {{12, 30, 0}, 0.5f * kPi / 6, 30 * kPi / 30, 0},
        {{12, 0, 0}, 12 * kPi / 6, 0, 0},
        {{0, 45, 30}, 0.75f * kPi / 6, 45.5f * kPi / 30, 30 * kPi / 30},
        {{15, 0, 15}, 3 * kPi / 6, 0.25f * kPi / 30, 15 * kPi / 30},
    };
    for (const Case& c : cases) {
        const WallClock::HandAngles angles = WallClock::AnglesAt(c.time);
        EXPECT_NEAR(angles.hour, c.hour, 1e-5f) << c.time.hours << ":" << c.time.minutes;
        EXPECT_NEAR(angles.minute, c.minute, 1e-5f);
        EXPECT_NEAR(angles.second, c.second, 1e-5f);
    }
}

TEST(WallClockScene, WithoutPartsTheTimerStillCounts)
{
    WallClock clock;
    CFieldEffects effects;
    clock.Setup(GF::TAnimationPtr(), GF::THolder<GF::IScene>(), effects);
    EXPECT_FLOAT_EQ(clock.GetTimer(), WallClock::kStartTimerMs);
    clock.Update(100.0f, {});
    EXPECT_FLOAT_EQ(clock.GetTimer(), WallClock::kStartTimerMs + 100.0f);
    EXPECT_EQ(effects.Count(), 0u);
}

}  // namespace

// The floor helpers over the level's floor quad, the cook's figure over her
// walk and the wall clock's hand angles.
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

// The quad lists its corners as x,y pairs: top left, top right, bottom left, bottom right. corner
// % 2 picks grid x 16 for the right corners and corner / 2 picks grid y 16 for the bottom ones,
// and grid edges are not on the floor.
TEST(FloorHelpers, CornersAreNotOnTheFloorAndTheMiddleIs)
{
    for (int corner = 0; corner < 4; ++corner) {
        const TPoint<float> p{kQuad[static_cast<size_t>(corner * 2)], kQuad[static_cast<size_t>(corner * 2 + 1)]};
        const TPoint<float> grid = FloorMath::FloorToGrid(kQuad, p);
        EXPECT_NEAR(grid.x, corner % 2 ? 16.0f : 0.0f, 1e-4f) << corner;
        EXPECT_NEAR(grid.y, corner / 2 ? 16.0f : 0.0f, 1e-4f) << corner;
        EXPECT_FALSE(FloorMath::IsOnFloor(grid)) << corner;
    }
    // The point (400, 430) lies halfway down from 300 to 560, and x 400 is the centre of both
    // edges, so it maps to grid (8, 8).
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
    // Each quad is tried at three points; grid and scale must stay finite, and no point counts as
    // on the floor.
    const CFieldGeometry::Quad cases[] = {
        {170, 300, 630, 300, 90, 300, 710, 300},   // no height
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
    // Equal top and bottom edges give 1.1 at any depth; with a top edge half the width of the
    // bottom one, the back row gives 0.715 and the front row 1.1.
    const CFieldGeometry::Quad even = {100, 300, 700, 300, 100, 560, 700, 560};
    EXPECT_FLOAT_EQ(FloorMath::FloorScale(even, {400, 300}), 1.1f);
    EXPECT_FLOAT_EQ(FloorMath::FloorScale(even, {400, 450}), 1.1f);
    const CFieldGeometry::Quad half = {250, 300, 550, 300, 100, 560, 700, 560};
    EXPECT_NEAR(FloorMath::FloorScale(half, {400, 300}), 0.715f, 1e-5f);
    EXPECT_NEAR(FloorMath::FloorScale(half, {400, 560}), 1.1f, 1e-5f);
}

// The cook as the field shows her, without a scene: her walk is CookWalk's
// (its routes and timing are tested with it, test_kitchen_session); here the
// animation and mirroring each step picks, and what the figure forwards.
class CookFigureTest : public RecordingEngineTest {
protected:
    // The cook is made with no scene, over a geometry that holds only the first level's quad.
    void SetUp() override
    {
        m_geometry = GF::THolder<CFieldGeometry>(new CFieldGeometry());
        m_geometry->quad = kQuad;
        m_cook = CPers::Create(m_geometry, GF::THolder<GF::IScene>());
    }
    void TearDown() override
    {
        // The cook is released before the geometry it was made with, and process-wide state is
        // released last so the next test starts clean.
        m_cook.Reset();
        m_geometry.Reset();
        GF::ReleaseProcessWide();
    }
    // Stopping first means each case starts from a standing cook on the given cell.
    void StandAt(int x, int y)
    {
        m_cook->StopWalking();
        m_cook->SetGridPosition({static_cast<float>(x), static_cast<float>(y)});
    }

    GF::THolder<CFieldGeometry> m_geometry;
    GF::THolder<CPers> m_cook;
};

TEST_F(CookFigureTest, EachStepsDirectionPicksTheAnimationAndTheMirroring)
{
    struct Case {
        const char* what;
        TPoint<int> at;
        TPoint<float> target;
        int animation;
        bool mirrored;
    };
    // Targets are cell centres. For straight steps the mirroring depends on the half: up is
    // mirrored only right of column 8 (column 8 counts as the left), while down is mirrored only
    // on the left.
    const Case cases[] = {
        {"diagonal down to the right", {2, 2}, {3.5f, 3.5f}, CPers::kDiagonalDown, false},
        {"diagonal down to the left", {6, 6}, {5.5f, 7.5f}, CPers::kDiagonalDown, true},
        {"diagonal up to the right", {6, 6}, {7.5f, 5.5f}, CPers::kDiagonalUp, false},
        {"diagonal up to the left", {6, 6}, {5.5f, 5.5f}, CPers::kDiagonalUp, true},
        {"along the row to the right", {6, 6}, {7.5f, 6.5f}, CPers::kLeft, false},
        {"along the row to the left", {6, 6}, {5.5f, 6.5f}, CPers::kLeft, true},
        {"straight up on the left half", {6, 6}, {6.5f, 4.5f}, CPers::kDiagonalUp, false},
        {"straight up on the right half", {10, 6}, {10.5f, 4.5f}, CPers::kDiagonalUp, true},
        {"straight up in column 8", {8, 6}, {8.5f, 4.5f}, CPers::kDiagonalUp, false},
        {"straight down on the left half", {6, 6}, {6.5f, 8.5f}, CPers::kDiagonalDown, true},
        {"straight down on the right half", {10, 6}, {10.5f, 8.5f}, CPers::kDiagonalDown, false},
    };
    for (const Case& c : cases) {
        StandAt(c.at.x, c.at.y);
        m_cook->WalkTo(c.target);
        EXPECT_EQ(m_cook->GetState(), CPers::State::Walking) << c.what;
        EXPECT_EQ(m_cook->GetAnimationIndex(), c.animation) << c.what;
        EXPECT_EQ(m_cook->IsMirrored(), c.mirrored) << c.what;
    }
}

TEST_F(CookFigureTest, TheFigureGoesWhereTheWalkGoesAndStandsIdleAtItsEnd)
{
    StandAt(2, 2);
    m_cook->WalkTo({3.5f, 3.5f});
    const CookWalk& walk = m_cook->GetWalk();
    // After each update the figure's position and cell equal the walk's.
    for (float dt : {30.0f, 30.0f}) {
        m_cook->Update(dt);
        EXPECT_EQ(m_cook->GetGridPosition(), walk.GetPosition());
        EXPECT_EQ(m_cook->GetCell(), walk.GetCell());
    }
    EXPECT_NEAR(m_cook->GetGridPosition().x, 3.0f, 1e-5f);
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kDiagonalDown);
    // Two updates of 30 reached x 3.0; one more past the step time ends the walk and shows the
    // idle animation.
    m_cook->Update(1.0f);  // past the step time: the next step ends the walk
    EXPECT_EQ(m_cook->GetState(), CPers::State::Idle);
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kIdle);
    // Standing at work: no walk, and Update moves nothing.
    m_cook->Stand(CPers::kWork);
    EXPECT_EQ(m_cook->GetState(), CPers::State::None);
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kWork);
    m_cook->Update(500.0f);
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kWork);
}

TEST_F(CookFigureTest, WalksThatEndAtOnceShowTheIdleAnimationAndAHiddenCookDoesNotWalk)
{
    // To the cell she stands on, and to a row with no free cell.
    StandAt(2, 3);
    m_cook->Stand(CPers::kWait);
    m_cook->WalkTo({2.2f, 3.4f});
    EXPECT_EQ(m_cook->GetState(), CPers::State::Idle);
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kIdle);
    // Marks floor index x * 16 + 7 for every x, filling row 7 so the walk to (3, 7.5) has no free
    // cell to end on.
    for (int x = 0; x < 16; ++x)
        m_geometry->floor[static_cast<size_t>(x * 16 + 7)] = 1;
    m_cook->Stand(CPers::kWait);
    m_cook->WalkTo({3.0f, 7.5f});
    EXPECT_EQ(m_cook->GetState(), CPers::State::Idle);
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kIdle);
    EXPECT_EQ(m_cook->GetCell(), (TPoint<int>{2, 3}));

    // A hidden cook is not moved by WalkTo and keeps the hide animation.
    m_cook->SetAnimation(CPers::kHide);
    m_cook->WalkTo({10.0f, 10.0f});
    EXPECT_EQ(m_cook->GetState(), CPers::State::Idle);
    EXPECT_EQ(m_cook->GetAnimationIndex(), CPers::kHide);
}

TEST(WallClockAngles, HoursFoldAfterNoonButNotAtNoon)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    struct Case {
        LocalClockTime time;
        float hour, minute, second;
    };
    // Hours fold after noon (15 gives 3), but 12 stays 12, giving 2π. The hour hand takes minutes
    // but not seconds: 0:45:30 gives 0.75 hours. The minute hand takes seconds: 45.5 minutes.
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
    // Set up with no animation and no scene: the timer starts at kStartTimerMs, an update adds its
    // 100, and no effects are made.
    WallClock clock;
    CFieldEffects effects;
    clock.Setup(GF::TAnimationPtr(), GF::THolder<GF::IScene>(), effects);
    EXPECT_FLOAT_EQ(clock.GetTimer(), WallClock::kStartTimerMs);
    clock.Update(100.0f, {});
    EXPECT_FLOAT_EQ(clock.GetTimer(), WallClock::kStartTimerMs + 100.0f);
    EXPECT_EQ(effects.Count(), 0u);
}

}  // namespace

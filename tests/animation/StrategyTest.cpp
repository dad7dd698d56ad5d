/*
 * Checks the value strategies the animation tracks hand out, each driven by Apply(value, time).
 * DoLine blends from one key's value to the next over the first key's duration and holds the end
 * after it. Interpolate does the blending for each value type, and DoNothing leaves the value
 * alone. DoLineCalcStrategy moves a value at a constant rate from a start with no time limit.
 * DoParabolaCalcStrategy runs a point through a start, a middle and an end after SetDuration and
 * SetPoints, falling back to a straight path when the points give no parabola.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "framework/animation/DoLine.h"
#include "framework/animation/DoNothing.h"
#include "framework/animation/LineCalcStrategy.h"
#include "framework/animation/ParabolaCalcStrategy.h"
#include "framework/animation/ParamNames.h"

namespace {

using namespace GF;

TEST(DoLine, FloatSpanTable)
{
    const Param::Opaque::Key from{0.0f, PARAM_MODE_LINE, 200.0f};
    const Param::Opaque::Key to{100.0f, PARAM_MODE_HOLD, 0.0f};
    // The span takes 200 ms from the first key's duration, and 0 and 100 come from the two keys'
    // values.
    THolder<DoLine<Param::Opaque::Key, float>> line(new DoLine<Param::Opaque::Key, float>(from, to));
    const struct {
        float t;
        float expected;
    } rows[] = {{0, 0}, {100, 50}, {200, 100}, {300, 100}, {-100, -50}};
    // Times past the end hold at 100, but a negative time is not clamped: at -100 the value is 0 +
    // 100 * (-100 / 200) = -50.
    for (const auto& row : rows) {
        float v = -1;
        line->Apply(v, row.t);
        EXPECT_FLOAT_EQ(v, row.expected) << "t=" << row.t;
    }
}

TEST(DoLine, ZeroDurationInterpolatesOverOneMillisecond)
{
    const Param::Rotate::Key from{0.0f, PARAM_MODE_LINE, 0.0f};
    const Param::Rotate::Key to{10.0f, PARAM_MODE_HOLD, 0.0f};
    DoLine<Param::Rotate::Key, float> line(from, to);
    // A zero duration is treated as 1 ms, so time 0.5 is half way (5) and time 3 is past the end,
    // holding 10.
    EXPECT_FLOAT_EQ(line.Duration(), 1.0f);
    float v = 0;
    line.Apply(v, 0.5f);
    EXPECT_FLOAT_EQ(v, 5.0f);
    line.Apply(v, 3.0f);
    EXPECT_FLOAT_EQ(v, 10.0f);
}

TEST(DoLine, IntegersTruncateTowardZero)
{
    const struct {
        int from, to;
        float t;
        int expected;
    } rows[] = {
        {0, 10, 99, 9}, {10, 0, 99, 0}, {3, 4, 0, 3}, {3, 4, 99.9f, 3}, {3, 4, 100, 4}, {0, -10, 55, -5},
    };
    for (const auto& row : rows) {
        // v starts at 1234, so each row also shows that Apply writes the value.
        DoLine<Param::Layer::Key, float> line({row.from, PARAM_MODE_LINE, 100.0f}, {row.to, PARAM_MODE_HOLD, 0.0f});
        int v = 1234;
        // Worked: 0 to -10 at 55 ms gives -5.5, which truncates to -5 (flooring would give -6).
        // Likewise 3 to 4 at 99.9 ms gives 3.999, which becomes 3.
        line.Apply(v, row.t);
        EXPECT_EQ(v, row.expected) << row.from << "->" << row.to << " at " << row.t;
    }
}

TEST(DoLine, ColourHalfWay)
{
    DoLine<Param::Color::Key, float> line({engColor(1, 1, 1, 1), PARAM_MODE_LINE, 100.0f},
                                          {engColor(0, 0, 0, 0), PARAM_MODE_HOLD, 0.0f});
    engColor c;
    line.Apply(c, 50.0f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

TEST(DoLine, PointsAndCommandSubstitution)
{
    DoLine<Param::Offset::Key, float> line({{0, 10}, PARAM_MODE_LINE, 10.0f}, {{20, 0}, PARAM_MODE_HOLD, 0.0f});
    TPoint<float> p;
    line.Apply(p, 5.0f);
    EXPECT_EQ(p, TPoint<float>(10, 5));

    Param::CommandSubstAnimation::Key a;
    a.value.name = "a";
    Param::CommandSubstAnimation::Key b;
    b.value.name = "b";
    // Command substitution keys are not blended at all.
    DoLine<Param::CommandSubstAnimation::Key, float> subst(a, b);
    CCommandSubst value;
    value.name = "kept";
    // Even well past the span, Apply leaves a command substitution value as the caller set it.
    subst.Apply(value, 1000.0f);
    EXPECT_EQ(value.name, "kept");
}

// Each colour component blends on its own; an integer blend stays inside the
// int range for wild fractions and keeps its value for a fraction that is
// not a number.
TEST(Interpolate, ComponentsApartAndIntegersInRange)
{
    engColor c;
    Interpolate(c, engColor(1.0f, 0.5f, 0.25f, 0.8f), engColor(0, 0, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    EXPECT_FLOAT_EQ(c.b, 0.125f);
    EXPECT_FLOAT_EQ(c.a, 0.4f);

    const struct {
        float f;
        int32_t expected;
    } rows[] = {
        {0.5f, 5},
        {1e30f, std::numeric_limits<int32_t>::max()},
        {-1e30f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 1234},
    };
    for (const auto& row : rows) {
        int32_t v = 1234;
        // Worked: 0 + 10 * 0.5 = 5. Fractions of 1e30 and -1e30 land far outside the int32 range
        // and are held at its limits.
        Interpolate(v, 0, 10, row.f);
        EXPECT_EQ(v, row.expected) << row.f;
    }
}

TEST(DoNothing, LeavesValue)
{
    DoNothing<Param::Opaque::Key, float> hold;
    float v = 0.25f;
    hold.Apply(v, 50.0f);
    EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST(DoLineCalcStrategy, FloatAndPoint)
{
    // The arguments are the rate and then the start: 10 + 0.5 * 4 = 12.
    THolder<DoLineCalcStrategy<float>> line(new DoLineCalcStrategy<float>(0.5f, 10.0f));
    float v = 0;
    line->Apply(v, 4.0f);
    EXPECT_FLOAT_EQ(v, 12.0f);
    line->Apply(v, 1000.0f);  // nothing limits the time
    EXPECT_FLOAT_EQ(v, 510.0f);
    // last keeps the most recent value that Apply wrote.
    EXPECT_FLOAT_EQ(line->last, 510.0f);

    // Worked: the start (0, 100) moved by the rate (1, -1) for 10 ms gives (10, 90).
    DoLineCalcStrategy<TPoint<float>> point({1, -1}, {0, 100});
    TPoint<float> p;
    point.Apply(p, 10.0f);
    EXPECT_EQ(p, TPoint<float>(10, 90));
    EXPECT_EQ(point.last, p);
}

TEST(DoParabolaCalcStrategy, ThroughThreePoints)
{
    DoParabolaCalcStrategy parabola;
    parabola.SetDuration(1000.0f);
    // SetPoints takes the start, the end and then the middle. The middle is reached at half the
    // duration, and the end holds once the duration has passed.
    parabola.SetPoints({0, 0}, {100, 0}, {50, -50});
    const struct {
        float t;
        TPoint<float> expected;
    } rows[] = {{0, {0, 0}}, {500, {50, -50}}, {1000, {100, 0}}, {2000, {100, 0}}};
    for (const auto& row : rows) {
        TPoint<float> p;
        parabola.Apply(p, row.t);
        EXPECT_NEAR(p.x, row.expected.x, 1e-3) << row.t;
        EXPECT_NEAR(p.y, row.expected.y, 1e-3) << row.t;
        // Last gives back the point that the latest Apply wrote.
        EXPECT_EQ(parabola.Last(), p);
    }
}

// Paths that start away from the origin pass through their own three points
// (the middle one's x between the ends), or run straight from start to end
// where the middle point shares the start's x.
TEST(DoParabolaCalcStrategy, PathsAwayFromTheOriginPassThroughTheirPoints)
{
    const struct {
        const char* what;
        TPoint<float> start, end, middle;
        float t;
        TPoint<float> expected;
    } cases[] = {
        {"parabola, start", {10, 20}, {110, 20}, {60, -30}, 0, {10, 20}},
        {"parabola, top", {10, 20}, {110, 20}, {60, -30}, 50, {60, -30}},
        {"parabola, a quarter", {10, 20}, {110, 20}, {60, -30}, 25, {35, -17.5f}},
        {"parabola, end", {10, 20}, {110, 20}, {60, -30}, 100, {110, 20}},
        {"line, half way", {10, 5}, {110, 55}, {10, -20}, 50, {60, 30}},
        {"line, end", {10, 5}, {110, 55}, {10, -20}, 100, {110, 55}},
    };
    for (const auto& c : cases) {
        DoParabolaCalcStrategy path;
        path.SetDuration(100.0f);
        path.SetPoints(c.start, c.end, c.middle);
        TPoint<float> p;
        // Worked for the quarter case: x moves evenly, 10 + 100 * 0.25 = 35. The parabola through
        // the three points then gives y = 20 - 50 * (1 - 0.5 * 0.5) = -17.5.
        path.Apply(p, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.what;
    }
}

TEST(DoParabolaCalcStrategy, DegeneratePointsStayFinite)
{
    DoParabolaCalcStrategy parabola;
    parabola.SetDuration(100.0f);
    // The middle point shares the start's x: the path is the line start-end.
    parabola.SetPoints({0, 0}, {100, 50}, {0, -20});
    TPoint<float> p;
    // On the straight path, half the time is half way: (100 * 0.5, 50 * 0.5) = (50, 25).
    parabola.Apply(p, 50.0f);
    EXPECT_FLOAT_EQ(p.x, 50);
    EXPECT_FLOAT_EQ(p.y, 25);
    // Start and end share x: the point moves straight from start to end.
    parabola.SetPoints({10, 5}, {10, 80}, {30, 0});
    // With the start and end sharing x, y moves evenly: 5 + (80 - 5) * 0.5 = 42.5.
    parabola.Apply(p, 50.0f);
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 42.5f);
    parabola.Apply(p, 100.0f);
    EXPECT_FLOAT_EQ(p.y, 80);
    // A later fit through three good points leaves the straight path again.
    parabola.SetPoints({0, 0}, {100, 0}, {50, -50});
    parabola.Apply(p, 50.0f);
    EXPECT_NEAR(p.y, -50, 1e-3);
    // No duration: the end at once.
    DoParabolaCalcStrategy instant;
    instant.SetPoints({0, 0}, {100, 0}, {50, -50});
    instant.Apply(p, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_NEAR(p.y, 0, 1e-3);
}

}  // namespace

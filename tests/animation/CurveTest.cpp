/*
 * Drives a CCurve through its Update clock against a fake animation object and checks what it
 * writes. Time advances by each step up to the duration. Strategies turn that time into position,
 * alpha, angle and scale, and only values that moved are written to the target. The listener
 * registered in SetUp counts finishes and checks it is handed this same curve.
 */
#include <gtest/gtest.h>

#include "framework/animation/Curve.h"
#include "framework/animation/LineCalcStrategy.h"
#include "framework/animation/ParabolaCalcStrategy.h"
#include "tests/support/AnimationFakes.h"

namespace {

using namespace GF;

class CurveTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts with one target attached and the listener registered; each test picks
        // its own strategies and duration.
        curve = THolder<CCurve>(new CCurve());
        target = CreateAnimationObject(THolder<IAnimationData>());
        curve->AttachAnimation(TAnimationPtr(target.Get()));
        curve->GetFinishedListeners().Add(CreateDelegate(this, &CurveTest::OnFinished));
    }
    void OnFinished(THolder<ICurve> c)
    {
        ++finished;
        EXPECT_EQ(c.Get(), static_cast<ICurve*>(curve.Get()));
    }

    THolder<CCurve> curve;
    THolder<CAnimationObject> target;
    int finished = 0;
};

TEST_F(CurveTest, StepsToEndAndFinishesOnTheNextUpdate)
{
    // The line strategy yields first * time + second, so with slope {1, 0} x equals the elapsed
    // time: 40, then 80, then clamped to the duration, 100.
    curve->SetPositionStrategy(THolder<ICurve::PointStrategy>(new DoLineCalcStrategy<TPoint<float>>({1, 0}, {0, 0})));
    curve->SetDuration(100);
    curve->SetRunning(true);
    const float expected[] = {40, 80, 100};
    for (float t : expected) {
        curve->Update(40);
        EXPECT_FLOAT_EQ(curve->GetTime(), t);
        EXPECT_FLOAT_EQ(target->GetTransform().x, t);
        EXPECT_EQ(finished, 0);
    }
    // Only the step after reaching the end stops the curve and fires the listener; once stopped,
    // further updates fire nothing.
    curve->Update(40);
    EXPECT_FALSE(curve->IsRunning());
    EXPECT_EQ(finished, 1);
    curve->Update(40);
    EXPECT_EQ(finished, 1);
}

TEST_F(CurveTest, ZeroDurationFinishesWithoutWriting)
{
    curve->SetPositionStrategy(THolder<ICurve::PointStrategy>(new DoLineCalcStrategy<TPoint<float>>({1, 1}, {7, 7})));
    // No duration was set, so the first update finishes the curve and x stays at its starting 0,
    // though the strategy would give 7.
    curve->SetRunning(true);
    curve->Update(16);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(target->GetTransform().x, 0);
}

TEST_F(CurveTest, PositionsAreRounded)
{
    const struct {
        float value, written;
    } rows[] = {{10.4f, 10}, {10.5f, 11}, {-3.7f, -4}, {-50.0f, -50}, {-2.5f, -2}};
    for (const auto& row : rows) {
        curve->SetPositionStrategy(
            THolder<ICurve::PointStrategy>(new DoLineCalcStrategy<TPoint<float>>({0, 0}, {row.value, 0})));
        // Time and duration are reset each round so every row is evaluated afresh at time 10; the
        // zero slope makes the written value the offset itself.
        curve->ResetTime();
        curve->SetDuration(100);
        curve->SetRunning(true);
        curve->Update(10);
        EXPECT_FLOAT_EQ(target->GetTransform().x, row.written) << row.value;
    }
}

TEST_F(CurveTest, WritesOnlyWhatChanged)
{
    curve->SetAlphaStrategy(THolder<ICurve::FloatStrategy>(new DoLineCalcStrategy<float>(0, 1)));
    curve->SetAngleStrategy(THolder<ICurve::FloatStrategy>(new DoLineCalcStrategy<float>(0.01f, 0)));
    curve->SetScaleStrategy(THolder<ICurve::PointStrategy>(new DoLineCalcStrategy<TPoint<float>>({0, 0.01f}, {1, 1})));
    target->SetAlpha(0.3f);
    curve->SetDuration(100);
    curve->SetRunning(true);
    // The target's alpha was preset to 0.3 so a stray write would show; at time 50 the angle is
    // 0.01 * 50 = 0.5 and scaleY is 1 + 0.01 * 50 = 1.5.
    curve->Update(50);
    EXPECT_EQ(curve->GetState().changed, CPropertiesTransform::ChangedAngle | CPropertiesTransform::ChangedScale);
    EXPECT_FLOAT_EQ(target->GetTransform().alpha, 0.3f);  // alpha 1 equals the state's: not written
    EXPECT_FLOAT_EQ(target->GetTransform().angle, 0.5f);
    EXPECT_FLOAT_EQ(target->GetTransform().scaleY, 1.5f);
}

// Each frame writes only what moved in it: a value the curve set before and
// has not moved since is left to whoever set it after.
TEST_F(CurveTest, EachFrameWritesOnlyWhatMovedInIt)
{
    curve->SetAlphaStrategy(THolder<ICurve::FloatStrategy>(new DoLineCalcStrategy<float>(0, 0.5f)));
    curve->SetScaleStrategy(
        THolder<ICurve::PointStrategy>(new DoLineCalcStrategy<TPoint<float>>({0.01f, 0.02f}, {1, 1})));
    curve->SetDuration(100);
    curve->SetRunning(true);
    curve->Update(10);
    EXPECT_EQ(curve->GetState().changed, CPropertiesTransform::ChangedAlpha | CPropertiesTransform::ChangedScale);
    EXPECT_FLOAT_EQ(target->GetTransform().alpha, 0.5f);
    EXPECT_FLOAT_EQ(target->GetTransform().scaleX, 1.1f);
    EXPECT_FLOAT_EQ(target->GetTransform().scaleY, 1.2f);

    // Alpha is changed from outside; the curve's alpha is constant, so the next frame leaves 0.9
    // while scale moves on to 1.2 and 1.4 at time 20.
    target->SetAlpha(0.9f);
    curve->Update(10);
    EXPECT_EQ(curve->GetState().changed, CPropertiesTransform::ChangedScale);
    EXPECT_FLOAT_EQ(target->GetTransform().alpha, 0.9f);
    EXPECT_FLOAT_EQ(target->GetTransform().scaleX, 1.2f);
    EXPECT_FLOAT_EQ(target->GetTransform().scaleY, 1.4f);
}

TEST_F(CurveTest, ParabolaPath)
{
    THolder<DoParabolaCalcStrategy> parabola(new DoParabolaCalcStrategy());
    curve->SetDuration(1000);
    // The parabola keeps its own duration, so it is copied from the curve; at half that duration
    // it stands on the third point.
    parabola->SetDuration(curve->GetDuration());
    parabola->SetPoints({0, 0}, {100, 0}, {50, -50});
    curve->SetPositionStrategy(parabola);
    curve->SetRunning(true);
    curve->Update(500);
    EXPECT_FLOAT_EQ(target->GetTransform().x, 50);
    EXPECT_FLOAT_EQ(target->GetTransform().y, -50);
    // This step passes the 1000 duration; time is clamped, so the path ends on its second point.
    curve->Update(600);
    EXPECT_FLOAT_EQ(target->GetTransform().x, 100);
    EXPECT_FLOAT_EQ(target->GetTransform().y, 0);
}

TEST_F(CurveTest, ClearAnimationsAndStrategies)
{
    curve->SetAlphaStrategy(THolder<ICurve::FloatStrategy>(new DoLineCalcStrategy<float>(0, 1)));
    // After an empty pointer is attached, the count reads one.
    curve->AttachAnimation(TAnimationPtr());
    EXPECT_EQ(curve->AnimationCount(), 1u);
    curve->ClearAnimations(true);
    EXPECT_EQ(curve->AnimationCount(), 0u);
    // With strategies released and no animations left, Update still advances the time.
    curve->ReleaseStrategies();
    curve->SetDuration(10);
    curve->SetRunning(true);
    curve->Update(5);
    EXPECT_FLOAT_EQ(curve->GetTime(), 5);
}

}  // namespace

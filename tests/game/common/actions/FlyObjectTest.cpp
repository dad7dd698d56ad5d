/*
 * Tests TFreeFall's path between two points, and CFlyObject's time, delay, interpolated lines and
 * arrival report. They also test CFlyObjectWorker, which updates its flights, drops those that
 * have ended and can end all running flights at once. ArrivalCounter is registered as a fly
 * listener through a delegate and counts the reports, keeping the last flight reported. Every
 * flight is timed by the dt given to Update. It finishes, and reports, on the Update after its
 * time has reached the duration. In the worker, a flight is dropped one Update after that.
 */
#include "game/common/actions/FlyObject.h"
#include "game/common/actions/FlyObjectWorker.h"
#include "game/common/actions/FreeFall.h"

#include "framework/animation/AnimationObject.h"

#include <gtest/gtest.h>

namespace {

using Point = GF::TPoint<float>;

// Counts the arrivals a flying object reports.
struct ArrivalCounter {
    // Keeping the raw pointer lets a test check that the report names the flight itself.
    void OnArrived(GF::THolder<CFlyObject> flyObject)
    {
        ++count;
        last = flyObject.Get();
    }
    int count = 0;
    CFlyObject* last = nullptr;
};

TEST(FreeFall, LeavesTheStartAndReachesTheEndAtTheDuration)
{
    TFreeFall<Point> fall(Point(10.0f, 500.0f), Point(300.0f, 100.0f), Point(-0.001f, 0.002f), 800.0f);
    Point p;
    // At time 0 the path is exactly at the start point.
    fall.Apply(p, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 500.0f);
    fall.Apply(p, 800.0f);
    EXPECT_NEAR(p.x, 300.0f, 1e-3f);
    EXPECT_NEAR(p.y, 100.0f, 1e-3f);
    // Accelerated: the second half covers more of the way down than the first.
    Point mid;
    fall.Apply(mid, 400.0f);
    EXPECT_LT(mid.y - 500.0f, (100.0f - 500.0f) / 2.0f);
}

TEST(FreeFall, WithoutTimeStaysAtTheStart)
{
    // Zero duration: even at time 50, Apply still gives the start point.
    TFreeFall<Point> fall(Point(1.0f, 2.0f), Point(9.0f, 9.0f), Point(0.0f, 1.0f), 0.0f);
    Point p;
    fall.Apply(p, 50.0f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
}

TEST(FlyObject, NewFlightIsRunningAndReportsOnceWhenItEnds)
{
    GF::THolder<CFlyObject> fly = CreateFlyObject();
    EXPECT_TRUE(fly->IsRunning());
    ArrivalCounter counter;
    fly->GetFlyListeners().Add(GF::CreateDelegate(&counter, &ArrivalCounter::OnArrived));
    fly->SetDuration(100.0f);
    fly->SetLine(Point(0.0f, 0.0f), Point(100.0f, 0.0f));
    // With 60 ms steps on a 100 ms flight, time goes 60, then 120 clamped to 100, and the third
    // Update is the one that reports.
    fly->Update(60.0f);
    fly->Update(60.0f);  // time clamped to the duration
    EXPECT_EQ(counter.count, 0);
    fly->Update(60.0f);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.last, fly.Get());
    EXPECT_FALSE(fly->IsRunning());
    // Once it is not running, further updates report nothing.
    fly->Update(60.0f);
    EXPECT_EQ(counter.count, 1);
}

TEST(FlyObject, LinesGoFromTheirStartToTheirEndOverTheDuration)
{
    GF::THolder<CFlyObject> fly = CreateFlyObject();
    // A flight moves only what it carries.
    const GF::THolder<GF::CAnimationObject> carried(new GF::CAnimationObject());
    // The test's holder keeps the carried object, and the flight gets a pointer to it.
    fly->AttachAnimation(GF::TAnimationPtr(carried.Get()));
    fly->SetDuration(100.0f);
    fly->SetLine(Point(10.0f, 20.0f), Point(110.0f, -20.0f));
    fly->SetAlphaLine(1.0f, 0.0f);
    fly->SetAngleLine(0.0f, 2.0f);
    fly->SetScaleLine(1.0f, 3.0f);
    const struct {
        float dt, x, y, alpha, angle, scale;
    } steps[] = {{50.0f, 60.0f, 0.0f, 0.5f, 1.0f, 2.0f}, {50.0f, 110.0f, -20.0f, 0.0f, 2.0f, 3.0f}};
    for (const auto& s : steps) {
        fly->Update(s.dt);
        const CPropertiesTransform& t = fly->GetState();
        EXPECT_NEAR(t.x, s.x, 1e-3f);
        EXPECT_NEAR(t.y, s.y, 1e-3f);
        EXPECT_NEAR(t.alpha, s.alpha, 1e-4f);
        EXPECT_NEAR(t.angle, s.angle, 1e-4f);
        EXPECT_NEAR(t.scaleX, s.scale, 1e-4f);
        EXPECT_NEAR(t.scaleY, s.scale, 1e-4f);
    }
    fly->ClearAnimations(false);
}

TEST(FlyObject, ZeroDurationFinishesOnTheFirstUpdateEvenWhileDelayed)
{
    GF::THolder<CFlyObject> fly = CreateFlyObject();
    ArrivalCounter counter;
    fly->GetFlyListeners().Add(GF::CreateDelegate(&counter, &ArrivalCounter::OnArrived));
    // No duration was set, so the flight ends on its first Update although the 100 ms delay has
    // not run out.
    fly->SetDelay(100.0f);
    fly->Update(16.0f);
    EXPECT_EQ(counter.count, 1);
}

TEST(FlyObject, DelayHoldsTheFlightForItsCountdownFrames)
{
    GF::THolder<CFlyObject> fly = CreateFlyObject();
    fly->SetDuration(1000.0f);
    fly->SetLine(Point(0.0f, 0.0f), Point(1000.0f, 0.0f));
    fly->SetDelay(100.0f);
    // 100 ms of delay with 40 ms frames: three countdown frames, then a
    // normal one.
    for (int frame = 0; frame < 3; ++frame) {
        fly->Update(40.0f);
        EXPECT_FLOAT_EQ(fly->GetTime(), 0.0f) << "frame " << frame;
    }
    fly->Update(40.0f);
    EXPECT_FLOAT_EQ(fly->GetTime(), 40.0f);
}

TEST(FlyObjectWorker, DropsAFlightOnTheFrameAfterItEnded)
{
    CFlyObjectWorker worker;
    GF::THolder<CFlyObject> fly = CreateFlyObject();
    ArrivalCounter counter;
    fly->GetFlyListeners().Add(GF::CreateDelegate(&counter, &ArrivalCounter::OnArrived));
    fly->SetDuration(10.0f);
    worker.AddFlyObject(fly);
    // 16 ms passes the 10 ms duration, but the report waits for the next Update.
    worker.Update(16.0f);  // time reaches the duration
    worker.Update(16.0f);  // finishes, listeners told
    EXPECT_EQ(counter.count, 1);
    // Having reported, the flight is still held until the following Update.
    EXPECT_EQ(worker.FlyObjectCount(), 1u);
    worker.Update(16.0f);
    EXPECT_EQ(worker.FlyObjectCount(), 0u);

    // A finished flight added again is dropped without a second report.
    worker.AddFlyObject(fly);
    worker.Update(16.0f);
    EXPECT_EQ(worker.FlyObjectCount(), 0u);
    EXPECT_EQ(counter.count, 1);
}

// The field's reset: a coin still in the air pays at once. Each running
// flight stops and reports once, an ended one reports nothing again, and a
// flight added by a report is ended in the same call.
TEST(FlyObjectWorker, FinishEndsEveryRunningFlightAndReportsItOnce)
{
    CFlyObjectWorker worker;
    ArrivalCounter counter;
    const auto flight = [&counter] {
        GF::THolder<CFlyObject> fly = CreateFlyObject();
        fly->GetFlyListeners().Add(GF::CreateDelegate(&counter, &ArrivalCounter::OnArrived));
        fly->SetDuration(1000.0f);
        return fly;
    };
    // Marked not running before it is added, so FinishFlyObjects must not report it.
    const GF::THolder<CFlyObject> ended = flight();
    ended->SetRunning(false);
    const GF::THolder<CFlyObject> first = flight();
    const GF::THolder<CFlyObject> second = flight();
    const GF::THolder<CFlyObject> late = flight();
    // Adds `late` to the worker from within second's report; resetting next makes it add only
    // once.
    struct Chain {
        void OnArrived(GF::THolder<CFlyObject>)
        {
            if (next) {
                worker->AddFlyObject(next);
                next.Reset();
            }
        }
        CFlyObjectWorker* worker;
        GF::THolder<CFlyObject> next;
    } chain{&worker, late};
    second->GetFlyListeners().Add(GF::CreateDelegate(&chain, &Chain::OnArrived));
    worker.AddFlyObject(ended);
    worker.AddFlyObject(first);
    worker.AddFlyObject(second);
    worker.Update(16.0f);

    worker.FinishFlyObjects();
    // Three reports: first, second and late; `ended` adds none, and late being last shows that the
    // flight added during the call was finished after second.
    EXPECT_EQ(counter.count, 3);
    EXPECT_EQ(counter.last, late.Get());
    EXPECT_FALSE(first->IsRunning());
    EXPECT_FALSE(second->IsRunning());
    EXPECT_FALSE(late->IsRunning());
    EXPECT_EQ(worker.FlyObjectCount(), 0u);
    // All flights have been ended and removed, so a later Update reports nothing.
    worker.Update(16.0f);
    EXPECT_EQ(counter.count, 3);
}

}  // namespace

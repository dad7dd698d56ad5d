// The session's frame without a view's pictures: its steps and the view's
// places in their order, the play's states (waiting for the cook's queue,
// ready, over), and what the frame decides itself: the reveal during play,
// the idle time with its hint and the walk back to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "game/kitchen/session/KitchenSession.h"

namespace {

using PlayState = KitchenSession::PlayState;
constexpr float kFrameMs = 40.0f;

// Notes each place of the frame it is called at.
class FrameRecorder : public IKitchenFrameView {
public:
    void FlightsBegin() override { Note("FlightsBegin"); }
    void PaymentLanded() override { Note("PaymentLanded"); }
    void FlightsMoved(float) override { Note("FlightsMoved"); }
    void QueueRan(float) override { Note("QueueRan"); }
    const OrderBook::CardView& Cards() const override
    {
        Note("Cards");
        return IKitchenFrameView::Cards();
    }
    void LayoutMoved(float, bool) override { Note("LayoutMoved"); }
    void ReadyInput(float, int) override { Note("ReadyInput"); }
    Facts FrameFacts() const override
    {
        Note("FrameFacts");
        return {};
    }
    void IdleHint() override { Note("IdleHint"); }
    void ClockRan(const std::vector<KitchenEvent>&) override
    {
        Note("ClockRan");
        if (endOnClock)
            session->SetPlayState(PlayState::LevelOver);
    }
    void OfferHints() override { Note("OfferHints"); }
    void ChargeShown(float, HintButtonChange) override { Note("ChargeShown"); }
    void ReturnedToRest() override { Note("ReturnToRest"); }
    void ReadyShown(float) override { Note("ReadyShown"); }
    void PlayOver() override { Note("PlayOver"); }
    void CookMoved(float, CookWalk::Change, bool) override { Note("CookMoved"); }
    void BeforeAnimations(float) override { Note("BeforeAnimations"); }

    int Count(const std::string& name) const { return static_cast<int>(std::count(calls.begin(), calls.end(), name)); }

    KitchenSession* session = nullptr;
    mutable std::vector<std::string> calls;
    bool endOnClock = false;

private:
    void Note(const char* name) const { calls.emplace_back(name); }
};

// The cook starts on cell (0, 0): her rest cell there, or away from it.
LevelData FrameLevel(bool away = false)
{
    LevelData level;
    level.restColumn = away ? 3 : 0;
    level.restRow = away ? 3 : 0;
    level.time = 600000.0f;
    level.threshold1 = 100;
    level.threshold2 = 200;
    level.threshold3 = 300;
    return level;
}

struct FrameFixture {
    explicit FrameFixture(const Timings& timings = {}, bool away = false) : session(FrameLevel(away), 2, timings)
    {
        view.session = &session;
    }
    // Frames until play is ready (the first one, with an empty queue).
    void Start()
    {
        session.Frame(kFrameMs, view);
        ASSERT_EQ(session.GetPlayState(), PlayState::Ready);
        view.calls.clear();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            session.Frame(kFrameMs, view);
    }

    KitchenSession session;
    FrameRecorder view;
};

CookTask WaitTask(float ms)
{
    CookTask task;
    task.kind = CookTask::Kind::Wait;
    task.ms = ms;
    return task;
}

TEST(KitchenFrame, RunsItsStepsAndTheViewsPlacesInOrder)
{
    FrameFixture f;
    // Waiting: the queue is empty, so play turns ready, and the ready part
    // waits for the next frame.
    f.session.Frame(kFrameMs, f.view);
    EXPECT_EQ(f.session.GetPlayState(), PlayState::Ready);
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"FlightsBegin", "FlightsMoved", "QueueRan", "Cards", "CookMoved",
                                                      "BeforeAnimations"}));
    f.view.calls.clear();
    f.session.Frame(kFrameMs, f.view);
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"FlightsBegin", "FlightsMoved", "QueueRan", "Cards", "ReadyInput",
                                                      "FrameFacts", "ClockRan", "OfferHints", "ChargeShown",
                                                      "ReadyShown", "CookMoved", "BeforeAnimations"}));
    EXPECT_FLOAT_EQ(f.session.GetClock().GetElapsed(), kFrameMs);

    // While the panel's cards move, the layout's frame takes the orders'.
    f.session.GetOrders().StartLayout();
    f.view.calls.clear();
    f.session.Frame(kFrameMs, f.view);
    EXPECT_EQ(f.view.Count("LayoutMoved"), 1);
    EXPECT_EQ(f.view.Count("Cards"), 0);
}

TEST(KitchenFrame, WaitsForTheCooksQueueBeforePlay)
{
    FrameFixture f;
    f.session.QueueTask(WaitTask(100.0f));
    int frames = 0;
    while (f.session.GetPlayState() == PlayState::Waiting && frames < 10) {
        EXPECT_FALSE(f.session.GetQueue().IsQueueEmpty()) << "frame " << frames;
        f.session.Frame(kFrameMs, f.view);
        ++frames;
    }
    EXPECT_EQ(f.session.GetPlayState(), PlayState::Ready);
    EXPECT_TRUE(f.session.GetQueue().IsQueueEmpty());
    EXPECT_GE(frames, 3);
    // No clock ran meanwhile.
    EXPECT_EQ(f.view.Count("ClockRan"), 0);
    EXPECT_FLOAT_EQ(f.session.GetClock().GetElapsed(), 0.0f);
}

TEST(KitchenFrame, RevealsTheKitchenEveryRevealInterval)
{
    Timings timings;
    timings.showObjectsMs = 100.0f;
    FrameFixture f(timings);
    f.Start();
    const auto reveals = [&f] {
        const std::list<CookTask>& parallel = f.session.GetQueue().GetParallel();
        return std::count_if(parallel.begin(), parallel.end(),
                             [](const CookTask& task) { return task.kind == CookTask::Kind::Reveal; });
    };
    // 40, 80, 120: the third ready frame starts it, then 40, 80, 120 again
    // (the first still sweeping).
    f.Frames(2);
    EXPECT_EQ(reveals(), 0);
    f.Frames(1);
    EXPECT_EQ(reveals(), 1);
    // In the parallel list: the cook's queue stays free for the player.
    EXPECT_TRUE(f.session.GetQueue().IsQueueEmpty());
    f.Frames(2);
    EXPECT_EQ(reveals(), 1);
    f.Frames(1);
    EXPECT_EQ(reveals(), 2);
}

TEST(KitchenFrame, IdleTimeGivesTheHintOrSendsTheCookToRest)
{
    Timings timings;
    timings.idleHintMs = 100.0f;
    timings.returnToRestMs = 60.0f;
    timings.showObjectsMs = 1e9f;
    {
        SCOPED_TRACE("at rest: the idle hint at 100 ms, and again 100 ms later");
        FrameFixture f(timings);
        f.Start();
        f.Frames(2);
        EXPECT_EQ(f.view.Count("IdleHint"), 0);
        f.Frames(1);
        EXPECT_EQ(f.view.Count("IdleHint"), 1);
        EXPECT_FLOAT_EQ(f.session.GetIdleTime(), 0.0f);
        f.Frames(3);
        EXPECT_EQ(f.view.Count("IdleHint"), 2);
        EXPECT_EQ(f.view.Count("ReturnToRest"), 0);
    }
    {
        SCOPED_TRACE("away from rest: back to rest after more than 60 ms, before the hint");
        FrameFixture f(timings, true);
        f.Start();
        f.Frames(1);
        EXPECT_EQ(f.view.Count("ReturnToRest"), 0);
        f.Frames(1);
        EXPECT_EQ(f.view.Count("ReturnToRest"), 1);
        EXPECT_FLOAT_EQ(f.session.GetIdleTime(), 0.0f);
        // Her walk back is queued.
        ASSERT_FALSE(f.session.GetQueue().IsQueueEmpty());
        EXPECT_EQ(f.session.GetQueue().GetQueue().front().kind, CookTask::Kind::Walk);
        f.Frames(4);
        EXPECT_EQ(f.view.Count("IdleHint"), 0);
        // Between the hint charge and the rest of the ready frame.
        const auto at = std::find(f.view.calls.begin(), f.view.calls.end(), "ReturnToRest");
        ASSERT_NE(at, f.view.calls.begin());
        EXPECT_EQ(*(at - 1), "ChargeShown");
        EXPECT_EQ(*(at + 1), "ReadyShown");
    }
    {
        SCOPED_TRACE("a task in the queue keeps the idle time at 0; a command resets it");
        FrameFixture f(timings, true);
        f.Start();
        f.Frames(1);
        ASSERT_GT(f.session.GetIdleTime(), 0.0f);
        f.session.QueueTask(WaitTask(1000.0f));
        f.Frames(10);
        EXPECT_EQ(f.view.Count("ReturnToRest"), 0);
        EXPECT_FLOAT_EQ(f.session.GetIdleTime(), 0.0f);
    }
    {
        FrameFixture f(timings, true);
        f.Start();
        f.Frames(1);
        f.session.ResetIdleTime();
        f.Frames(1);
        EXPECT_EQ(f.view.Count("ReturnToRest"), 0);
    }
}

TEST(KitchenFrame, PlayStopsOnceTheClosingTasksAreDone)
{
    FrameFixture f;
    f.Start();
    // The view ends the play as it shows the clock's events, and queues the
    // closing's wait: the rest of the ready frame does not run.
    f.view.endOnClock = true;
    f.session.QueueTask(WaitTask(100.0f));
    f.Frames(1);
    EXPECT_EQ(f.session.GetPlayState(), PlayState::LevelOver);
    EXPECT_EQ(f.view.Count("ClockRan"), 1);
    EXPECT_EQ(f.view.Count("OfferHints"), 0);
    EXPECT_EQ(f.view.Count("ReadyShown"), 0);
    EXPECT_FALSE(f.session.IsPlayOver());
    f.Frames(1);
    EXPECT_EQ(f.view.Count("PlayOver"), 0);
    f.Frames(5);
    EXPECT_TRUE(f.session.IsPlayOver());
    EXPECT_EQ(f.view.Count("PlayOver"), 1);
    // No more ready frames, no clock.
    EXPECT_EQ(f.view.Count("ClockRan"), 1);
}

}  // namespace

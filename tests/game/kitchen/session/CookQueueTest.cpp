// The cook's queue in the level session, without a scene or an engine: one
// task retired and the next started per frame (the started one gets no frame
// of its own), the parallel tasks first, the frame each task ends in at 40 ms
// and 16 ms frames, the animation clock's end as the scene's, the serving's
// and the take's events, a take whose order left, the level's opening and
// closing sequences, and odd frames and lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/kitchen/session/Cook.h"
#include "game/kitchen/session/CookQueue.h"
#include "game/kitchen/session/CookWalk.h"
#include "game/kitchen/session/KitchenSession.h"
#include "tests/game/kitchen/session/TestDish.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace cook_queue {

using Kind = CookTask::Kind;
using EventKind = CookQueueEvent::Kind;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// "dish": a tomato, then a saucepan that works 1 s.
OrderBook::RecipeLookup Recipes()
{
    return [](const std::string& name) {
        return name == "dish" ? TestDish(name, {{"tomato", 0}, {"saucepan", 1000}}) : GF::THolder<CRecept>();
    };
}

constexpr int kTomato = 0;
constexpr int kSaucepan = 1;

LevelData Level()
{
    LevelData level;
    level.time = 60000.0f;
    level.threshold1 = 10;
    level.threshold2 = 20;
    level.threshold3 = 30;
    for (const char* name : {"tomato", "saucepan"}) {
        ObjectRecord record;
        record.name = name;
        level.objects.push_back(record);
    }
    OrderRecord order;
    order.recipe = "dish";
    order.patienceA = 7;
    order.patienceB = 7;
    order.customer = 1;
    level.orders.push_back(order);
    return level;
}

KitchenSession Session(const Timings& timings = {})
{
    return KitchenSession(Level(), 1, timings, Recipes(), [](const std::string& name) {
        return name == "tomato" ? KitchenObjects::Kind::Store : KitchenObjects::Kind::Device;
    });
}

int ReleaseOrder(KitchenSession& s)
{
    OrderRecord record;
    record.recipe = "dish";
    record.patienceA = 7;
    record.patienceB = 7;
    record.customer = 1;
    return s.GetOrders().Release(record);
}

// A view that notes each event with its frame.
struct Recorder : ICookQueueView {
    struct Seen {
        int frame = 0;
        int task = 0;
        EventKind kind = EventKind::Started;
        Kind taskKind = Kind::Wait;
        bool done = false;
        bool delivered = false;
        float progress = 0.0f;
        size_t orderEvents = 0;
    };
    std::vector<Seen> seen;
    int frame = 0;

    // The tasks told they joined, before they start (not among `seen`).
    std::vector<int> added;

    void Show(const CookTask& task, const CookQueueEvent& event) override
    {
        if (event.kind == EventKind::Added) {
            EXPECT_EQ(FrameOf(event.task, EventKind::Started), -1) << "told it joined after it started";
            added.push_back(event.task);
            return;
        }
        seen.push_back({frame, event.task, event.kind, event.taskKind, event.done, event.delivered, event.progress,
                        event.orderEvents.size()});
    }
    // The frame the task was told `kind` in first; -1 when never.
    int FrameOf(int task, EventKind kind) const
    {
        for (const Seen& s : seen)
            if (s.task == task && s.kind == kind)
                return s.frame;
        return -1;
    }
    int Count(int task, EventKind kind) const
    {
        int n = 0;
        for (const Seen& s : seen)
            n += s.task == task && s.kind == kind;
        return n;
    }
    const Seen* Find(int task, EventKind kind) const
    {
        for (const Seen& s : seen)
            if (s.task == task && s.kind == kind)
                return &s;
        return nullptr;
    }
};

// One frame of play at the queue's three places.
void Frame(KitchenSession& s, Recorder& r, float dt)
{
    ++r.frame;
    s.AdvanceQueueFlights(dt);
    s.AdvanceQueue(dt);
    s.AdvanceQueueAnimations(dt);
}

CookTask Task(Kind kind, float ms = 0.0f, int tag = -1)
{
    CookTask task;
    task.kind = kind;
    task.ms = ms;
    task.tag = tag;
    return task;
}

CookTask Take(int object, int order, int slot)
{
    CookTask task;
    task.kind = Kind::Take;
    task.object = object;
    task.order = order;
    task.slot = slot;
    return task;
}

// Adds `task` (in the frame's input place, after the queue's frame, as a
// click adds it), then runs frames of `dt` until it is finished (at most
// `limit`): the frame it was told Finished in, -1 when never.
int RunAlone(KitchenSession& s, Recorder& r, const CookTask& task, float dt, int limit = 1000)
{
    const int id = s.QueueTask(task);
    // The animations of the frame the task was added in move at its end.
    s.AdvanceQueueAnimations(dt);
    for (int i = 0; i < limit && r.FrameOf(id, EventKind::Finished) < 0; ++i)
        Frame(s, r, dt);
    return r.FrameOf(id, EventKind::Finished);
}

TEST(CookQueueTest, OneTaskLeavesAndTheNextStartsPerFrameWithoutAFrameOfItsOwn)
{
    KitchenSession s = Session();
    Recorder r;
    s.SetQueueView(&r);
    const int a = s.QueueTask(Task(Kind::Wait, 40.0f));
    const int b = s.QueueTask(Task(Kind::Wait, 40.0f));
    const int c = s.QueueTask(Task(Kind::Cue));
    // The first starts as it is added to the empty queue; the others wait.
    EXPECT_EQ(r.FrameOf(a, EventKind::Started), 0);
    EXPECT_EQ(r.FrameOf(b, EventKind::Started), -1);
    for (int i = 0; i < 8; ++i)
        Frame(s, r, 40.0f);
    // a: its frame ends it (frame 1); it leaves and b starts (frame 2); b's
    // own first frame ends it (frame 3); it leaves and the cue starts and
    // ends as it starts (frame 4); the cue leaves in frame 5.
    EXPECT_EQ(r.FrameOf(a, EventKind::Finished), 1);
    EXPECT_EQ(r.FrameOf(b, EventKind::Started), 2);
    EXPECT_EQ(r.FrameOf(b, EventKind::Finished), 3);
    EXPECT_EQ(r.FrameOf(c, EventKind::Started), 4);
    EXPECT_EQ(r.FrameOf(c, EventKind::Finished), 4);
    EXPECT_TRUE(s.GetQueue().IsQueueEmpty());
    for (const int id : {a, b, c}) {
        EXPECT_EQ(r.Count(id, EventKind::Started), 1) << id;
        EXPECT_EQ(r.Count(id, EventKind::Finished), 1) << id;
    }
}

TEST(CookQueueTest, TheParallelTasksRunBeforeTheHeadAndADeviceTakeStartsItsWorkThere)
{
    KitchenSession s = Session();
    Recorder r;
    s.SetQueueView(&r);
    const int reveal = s.QueueParallelTask(Task(Kind::Reveal));
    const int wait = s.QueueTask(Task(Kind::Wait, 40.0f));
    Frame(s, r, 40.0f);
    // Each was told it joined, before it started.
    EXPECT_EQ(r.added, (std::vector<int>{reveal, wait}));
    // The reveal's frame comes before the head's end.
    ASSERT_EQ(r.seen.size(), 4u);
    EXPECT_EQ(r.seen[2].task, reveal);
    EXPECT_EQ(r.seen[2].kind, EventKind::Frame);
    EXPECT_EQ(r.seen[3].task, wait);
    EXPECT_EQ(r.seen[3].kind, EventKind::Finished);

    // A device take: the work starts in the parallel list as the take starts
    // and the take ends there; the work runs from the next frame on.
    KitchenSession t = Session();
    Recorder w;
    t.SetQueueView(&w);
    const int id = ReleaseOrder(t);
    const int take = t.QueueTask(Take(kSaucepan, id, 1));
    ASSERT_EQ(t.GetQueue().ParallelCount(), 1u);
    const int work = t.GetQueue().GetParallel().front().id;
    EXPECT_EQ(w.seen.size(), 3u);
    EXPECT_EQ(w.seen[0].task, take);
    EXPECT_EQ(w.seen[1].task, work);
    EXPECT_EQ(w.seen[1].kind, EventKind::Started);
    EXPECT_EQ(w.seen[2].task, take);
    EXPECT_EQ(w.seen[2].kind, EventKind::Finished);
    EXPECT_EQ(t.GetObjects().Find(kSaucepan)->device, KitchenObjects::DeviceState::Working);
    // 1 s of work ends one frame past its time: frame 26 at 40 ms.
    for (int i = 0; i < 30; ++i)
        Frame(t, w, 40.0f);
    EXPECT_EQ(w.FrameOf(work, EventKind::Finished), 26);
    const auto last = std::find_if(w.seen.rbegin(), w.seen.rend(), [&](const Recorder::Seen& seen) {
        return seen.task == work && seen.kind == EventKind::Frame;
    });
    EXPECT_TRUE(last->done && last->delivered);
    EXPECT_EQ(t.GetObjects().Find(kSaucepan)->device, KitchenObjects::DeviceState::Off);
    EXPECT_EQ(t.GetOrders().Find(id)->GetStepsDone(), 1);
}

// The frame each task ends in, counted from the frame it was added in (0),
// at the game's two frame lengths.
TEST(CookQueueTest, EachTaskEndsInItsFrameAtFortyAndSixteenMillisecondFrames)
{
    struct Case {
        const char* what;
        CookTask task;
        float dt;
        int frame;
    };
    const Case cases[] = {
        // A wait ends in the frame its time runs out: 1000 / 40 = 25,
        // 1000 / 16 = 62.5.
        {"wait", Task(Kind::Wait, 1000.0f), 40.0f, 25},
        {"wait", Task(Kind::Wait, 1000.0f), 16.0f, 63},
        // The reveal's 2 s sweep: in the frame that reaches its time.
        {"reveal", Task(Kind::Reveal), 40.0f, 50},
        {"reveal", Task(Kind::Reveal), 16.0f, 125},
        // An animation of 1000 ms: the scene's clock runs 0 .. 999, held
        // there; the step that finds it at 999 ends it (the end of frame
        // ceil(999 / dt)), and the wait sees it in the next frame.
        {"animation", Task(Kind::AnimationWait, 1000.0f), 40.0f, 26},
        {"animation", Task(Kind::AnimationWait, 1000.0f), 16.0f, 64},
        // One of 1001 ms at 40 ms frames: 1000 is reached exactly, so it
        // ends in the same step as one of 1000.
        {"animation", Task(Kind::AnimationWait, 1001.0f), 40.0f, 26},
        {"animation", Task(Kind::AnimationWait, 1002.0f), 40.0f, 27},
        // A store's ingredient flies 500 ms: it lands in the frame after its
        // time has run out (13 and 32 frames of flight).
        {"take", Take(kTomato, 0, 0), 40.0f, 14},
        {"take", Take(kTomato, 0, 0), 16.0f, 33},
    };
    for (const Case& c : cases) {
        KitchenSession s = Session();
        Recorder r;
        s.SetQueueView(&r);
        EXPECT_EQ(RunAlone(s, r, c.task, c.dt), c.frame) << c.what << " at " << c.dt;
    }
}

// The clock is the scene's: its time from the part's start, held at one
// millisecond before its end, and the step that finds it there ends it.
TEST(CookQueueTest, TheAnimationClockEndsInTheStepThatFindsItAtItsLastMillisecond)
{
    struct Case {
        float length;
        float dt;
        int steps;
    };
    const Case cases[] = {
        {1000.0f, 40.0f, 26}, {1000.0f, 16.0f, 64}, {40.0f, 40.0f, 2}, {41.0f, 40.0f, 2},
        {42.0f, 40.0f, 3},    {1.0f, 40.0f, 1},     {0.5f, 16.0f, 2},
    };
    for (const Case& c : cases) {
        AnimationClock clock;
        clock.PlayFor(c.length);
        int steps = 0;
        while (!clock.finished && steps < 10000) {
            clock.Step(c.dt);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.length << " at " << c.dt;
    }
    // No part (0), no animation (below 0) or not a number: ended already.
    for (const float length : {0.0f, -1.0f, kNaN}) {
        AnimationClock clock;
        clock.PlayFor(length);
        EXPECT_TRUE(clock.finished) << length;
    }
}

// The serving: the plate opens (its length the timings'), the dish flies,
// the order is paid as it lands (the frame after), and the card leaves once
// the pay wait's timer, counted twice a frame from the frame after the pay
// (once in the pay's own frame), passes twice its length.
TEST(CookQueueTest, AServingOpensThePlateFliesThePaysAndLetsTheCardGo)
{
    Timings timings;
    timings.animations.plateOpenMs = 200.0f;
    timings.actions.dishFlightMs = 500.0f;
    timings.actions.servePayWaitMs = 1000.0f;
    KitchenSession s = Session(timings);
    Recorder r;
    s.SetQueueView(&r);
    CookTask serve = Task(Kind::Serve);
    serve.order = ReleaseOrder(s);
    ASSERT_EQ(RunAlone(s, r, serve, 40.0f), 45);
    const int id = r.seen.front().task;
    // The plate's 200 ms: the clock reaches 199 at the end of frame 4 and
    // ends at the end of frame 5; the dish flies from frame 6.
    EXPECT_EQ(r.FrameOf(id, EventKind::DishFlying), 6);
    // 500 ms of flight: 13 frames, landed in the 14th: paid in frame 20.
    EXPECT_EQ(r.FrameOf(id, EventKind::DishPaid), 20);
    // The pay's frame counts 40 ms, each after it 2 x 40 ms: past
    // 2 x 1000 ms 25 frames later.
    EXPECT_EQ(r.FrameOf(id, EventKind::ServedOrderLeaves), 45);
    EXPECT_EQ(r.FrameOf(id, EventKind::Finished), 45);
    // A frame is shown for each frame the dish is in flight, the one it
    // leaves in too.
    EXPECT_EQ(r.Count(id, EventKind::Frame), 14);
    // The dish in the air holds the level's end until the frame after it
    // lands.
    KitchenSession t = Session(timings);
    Recorder w;
    t.SetQueueView(&w);
    t.QueueTask(serve);
    t.AdvanceQueueAnimations(40.0f);
    std::vector<int> inAir;
    for (int frame = 1; frame <= 21; ++frame) {
        Frame(t, w, 40.0f);
        inAir.push_back(t.GetQueue().FlightsInAir());
    }
    EXPECT_EQ(inAir[4], 0);
    EXPECT_EQ(inAir[5], 1);
    EXPECT_EQ(inAir[19], 1);
    EXPECT_EQ(inAir[20], 0);
}

// A store's ingredient: taken as the take starts (the store away
// restocking), the step done as it lands; an order whose customer left
// meanwhile is not delivered to (its card, still leaving, shows the step),
// and the take still ends.
TEST(CookQueueTest, ATakenIngredientGivesItsStepToAnOrderStillThereAndNothingToOneGone)
{
    for (const bool gone : {false, true}) {
        KitchenSession s = Session();
        Recorder r;
        s.SetQueueView(&r);
        const int order = ReleaseOrder(s);
        const int take = s.QueueTask(Take(kTomato, order, 0));
        const KitchenObjects::Object& store = *s.GetObjects().Find(kTomato);
        EXPECT_TRUE(store.restocking && !store.active);
        EXPECT_EQ(r.FrameOf(take, EventKind::IngredientTaken), 0);
        EXPECT_EQ(s.GetQueue().FlightsInAir(), 1);
        if (gone)
            s.GetOrders().Remove(order);
        for (int i = 0; i < 20; ++i)
            Frame(s, r, 40.0f);
        EXPECT_EQ(r.FrameOf(take, EventKind::IngredientLanded), 14) << gone;
        EXPECT_EQ(r.FrameOf(take, EventKind::Finished), 14) << gone;
        const Recorder::Seen* landed = r.Find(take, EventKind::IngredientLanded);
        ASSERT_TRUE(landed);
        EXPECT_EQ(landed->delivered, !gone);
        EXPECT_EQ(s.GetOrders().IsActive(order), !gone);
        // The book keeps a gone order's rules for its card still leaving,
        // which shows the step; nothing runs on it any more.
        EXPECT_EQ(landed->orderEvents, 1u);
        EXPECT_EQ(s.GetOrders().Find(order)->GetStepsDone(), 1);
        EXPECT_EQ(s.GetQueue().FlightsInAir(), 0);
    }
}

// An object a click claimed is not clicked again until its take starts;
// then it is free again: a store once it is back from restocking, a device
// once its work is over (which ends in its first frame when the order has
// left meanwhile), or at once when no order is there to work for.
TEST(CookQueueTest, AClaimedObjectIsFreeAgainOnceItsTakeHasRun)
{
    struct Case {
        const char* what;
        int object;
        bool orderLeaves;
        bool noOrder;
        bool works;
    } cases[] = {
        {"a store", kTomato, false, false, false},
        {"a device", kSaucepan, false, false, true},
        {"a device whose order left meanwhile", kSaucepan, true, false, true},
        {"a device for an order the book never had", kSaucepan, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitchenSession s = Session();
        Recorder r;
        s.SetQueueView(&r);
        OrderBook& book = s.GetOrders();
        const int order = ReleaseOrder(s);
        book.SetShownStepLines(order, {true, true});
        book.StartSteps(order);
        if (c.object == kSaucepan) {
            book.SetStepClaimed(order, 0);
            book.SetStepDone(order, 0);
        }
        ObjectUse use;
        if (c.noOrder) {
            // Claimed as a click claims it.
            s.GetObjects().SetUsable(c.object, false);
            use.takeTask = s.QueueTask(Take(c.object, order + 1, 1));
        } else {
            use = s.UseObject(order, c.object, 40.0f);
            ASSERT_EQ(use.result, ObjectUse::Result::Use);
            EXPECT_FALSE(s.GetObjects().IsClickable(c.object)) << "claimed while she walks there";
        }
        if (c.orderLeaves)
            book.SendOff(order);
        bool worked = false;
        for (int i = 0; i < 200 && !(s.GetQueue().IsQueueEmpty() && s.GetQueue().ParallelCount() == 0); ++i) {
            worked = worked || !s.GetObjects().GetWorks().empty();
            Frame(s, r, 40.0f);
            s.AdvanceCook(40.0f);
        }
        ASSERT_GE(r.FrameOf(use.takeTask, EventKind::Finished), 0);
        EXPECT_EQ(worked, c.works);
        // A store is back with the next reveal.
        s.QueueTask(Task(Kind::Reveal));
        for (int i = 0; i < 60 && !s.GetQueue().IsQueueEmpty(); ++i)
            Frame(s, r, 40.0f);
        EXPECT_TRUE(s.GetObjects().IsClickable(c.object));
        EXPECT_EQ(s.GetObjects().Find(c.object)->device, KitchenObjects::DeviceState::Off);
    }
}

// The level's opening: the reveal, the first customer, the plate's "_show"
// and the flap's "_work"; its closing: the level-complete picture's "all"
// and the wait behind it.
TEST(CookQueueTest, TheLevelsOpeningAndClosingRunInTurn)
{
    Timings timings;
    timings.animations.plateShowMs = 400.0f;
    timings.animations.flapWorkMs = 120.0f;
    KitchenSession s = Session(timings);
    Recorder r;
    s.SetQueueView(&r);
    const int reveal = s.QueueTask(Task(Kind::Reveal));
    const int release = s.QueueTask(Task(Kind::ReleaseOrder));
    const int plate = s.QueueTask(Task(Kind::AnimationWait, timings.animations.plateShowMs, 1));
    const int flap = s.QueueTask(Task(Kind::AnimationWait, timings.animations.flapWorkMs, 2));
    for (int i = 0; i < 80 && !s.GetQueue().IsQueueEmpty(); ++i)
        Frame(s, r, 40.0f);
    EXPECT_EQ(r.FrameOf(reveal, EventKind::Finished), 50);
    EXPECT_EQ(r.FrameOf(release, EventKind::Started), 51);
    EXPECT_EQ(r.FrameOf(release, EventKind::Finished), 51);
    EXPECT_EQ(r.FrameOf(plate, EventKind::Started), 52);
    // 400 ms: 399 reached at the end of frame 61, ended at the end of 62.
    EXPECT_EQ(r.FrameOf(plate, EventKind::Finished), 63);
    EXPECT_EQ(r.FrameOf(flap, EventKind::Started), 64);
    EXPECT_EQ(r.FrameOf(flap, EventKind::Finished), 68);
    EXPECT_EQ(r.frame, 69);

    // The closing: the picture of 2500 ms (the pack's), then the 1.5 s
    // wait; the cook, who left as the level ended, stays away meanwhile.
    KitchenSession e = Session();
    Recorder c;
    e.SetQueueView(&c);
    e.EndLevel();
    const int picture = e.QueueTask(Task(Kind::AnimationWait, e.GetTimings().animations.LevelCompleteMs(2)));
    const int hold = e.QueueTask(Task(Kind::Wait, e.GetTimings().levelEndWaitMs));
    e.AdvanceQueueAnimations(40.0f);
    for (int i = 0; i < 200 && !e.GetQueue().IsQueueEmpty(); ++i)
        Frame(e, c, 40.0f);
    // 2499 reached at the end of frame 62, ended at the end of 63.
    EXPECT_EQ(c.FrameOf(picture, EventKind::Finished), 64);
    EXPECT_EQ(c.FrameOf(hold, EventKind::Started), 65);
    EXPECT_EQ(c.FrameOf(hold, EventKind::Finished), 65 + 38);
    EXPECT_EQ(e.GetCook().GetPose(), Cook::kHide);
}

// A walk starts the session's cook on her walk as it starts and ends in the
// frame after her walk is idle, at once when she stands on its cell, and
// once the cook has left the level; a cook who has left walks no more.
TEST(CookQueueTest, AWalkEndsWhenTheCooksWalkIsIdle)
{
    KitchenSession s = Session();
    Recorder r;
    s.SetQueueView(&r);
    CookTask to = Task(Kind::Walk);
    to.x = 8;
    to.y = 9;
    const int id = s.QueueTask(to);
    EXPECT_EQ(s.GetCook().GetState(), CookWalk::State::Walking);
    int frame = 0;
    while (r.FrameOf(id, EventKind::Finished) < 0 && frame < 100) {
        Frame(s, r, 40.0f);
        ++frame;
        // The cook's own frame comes after the queue's.
        if (s.AdvanceCook(40.0f) == CookWalk::Change::Stopped) {
            EXPECT_LT(r.FrameOf(id, EventKind::Finished), 0);
        }
    }
    EXPECT_EQ(s.GetCook().GetCell(), (GF::TPoint<int>{8, 9}));
    EXPECT_GT(r.FrameOf(id, EventKind::Finished), 1);

    // Already there: the first frame ends it.
    KitchenSession n = Session();
    Recorder q;
    n.SetQueueView(&q);
    CookTask here = to;
    here.x = static_cast<int>(CookWalk::kStartPosition.x);
    here.y = static_cast<int>(CookWalk::kStartPosition.y);
    EXPECT_EQ(RunAlone(n, q, here, 40.0f), 1);

    // On her way as the level ends: she leaves, the walk ends in the next
    // frame, and a later walk does not move her.
    KitchenSession g = Session();
    Recorder u;
    g.SetQueueView(&u);
    const int held = g.QueueTask(to);
    for (int i = 0; i < 3; ++i) {
        Frame(g, u, 40.0f);
        g.AdvanceCook(40.0f);
    }
    EXPECT_EQ(g.GetCook().GetState(), CookWalk::State::Walking);
    EXPECT_LT(u.FrameOf(held, EventKind::Finished), 0);
    g.EndLevel();
    EXPECT_EQ(g.GetCook().GetState(), CookWalk::State::None);
    EXPECT_TRUE(g.GetCook().HasLeft());
    Frame(g, u, 40.0f);
    EXPECT_EQ(u.FrameOf(held, EventKind::Finished), 4);
    const GF::TPoint<float> left = g.GetCook().GetWalk().GetPosition();
    const int after = g.QueueTask(to);
    EXPECT_EQ(g.GetCook().GetState(), CookWalk::State::None);
    Frame(g, u, 40.0f);
    Frame(g, u, 40.0f);
    EXPECT_EQ(u.FrameOf(after, EventKind::Started), 5);
    EXPECT_EQ(u.FrameOf(after, EventKind::Finished), 6);
    EXPECT_EQ(g.AdvanceCook(40.0f), CookWalk::Change::Nothing);
    EXPECT_EQ(g.GetCook().GetWalk().GetPosition(), left);
}

// A frame that is negative or not a number moves nothing; lengths of no
// time end at their first look, not-a-number ones too, and nothing is
// stuck.
TEST(CookQueueTest, OddFramesMoveNothingAndOddLengthsEndAtOnce)
{
    for (const float odd : {-40.0f, kNaN, std::numeric_limits<float>::infinity() * -1.0f}) {
        KitchenSession s = Session();
        Recorder r;
        s.SetQueueView(&r);
        const int order = ReleaseOrder(s);
        const int wait = s.QueueTask(Task(Kind::Wait, 100.0f));
        s.QueueTask(Take(kTomato, order, 0));
        const int reveal = s.QueueParallelTask(Task(Kind::Reveal));
        for (int i = 0; i < 10; ++i)
            Frame(s, r, odd);
        EXPECT_EQ(r.FrameOf(wait, EventKind::Finished), -1) << odd;
        const CookTask* running = s.GetQueue().Find(reveal);
        ASSERT_TRUE(running) << odd;
        EXPECT_EQ(running->timer, 0.0f) << odd;
        // Real frames then run it as if the odd ones had not been.
        for (int i = 0; i < 3; ++i)
            Frame(s, r, 40.0f);
        EXPECT_EQ(r.FrameOf(wait, EventKind::Finished), 13) << odd;
    }

    struct Case {
        const char* what;
        CookTask task;
        Timings timings;
        int frame;
    };
    Timings none;
    none.actions.revealMs = 0.0f;
    none.actions.ingredientFlightMs = 0.0f;
    Timings notANumber;
    notANumber.actions.revealMs = kNaN;
    notANumber.actions.ingredientFlightMs = kNaN;
    Timings below;
    below.actions.revealMs = -100.0f;
    below.actions.ingredientFlightMs = -100.0f;
    const Case cases[] = {
        {"wait of none", Task(Kind::Wait, 0.0f), {}, 1},
        {"wait of NaN", Task(Kind::Wait, kNaN), {}, 1},
        {"wait below none", Task(Kind::Wait, -5.0f), {}, 1},
        {"reveal of none", Task(Kind::Reveal), none, 1},
        {"reveal of NaN", Task(Kind::Reveal), notANumber, 1},
        {"reveal below none", Task(Kind::Reveal), below, 1},
        // A flight of no time lands in the first flights' step after it.
        {"take of none", Take(kTomato, 0, 0), none, 1},
        {"take of NaN", Take(kTomato, 0, 0), notANumber, 1},
        {"take below none", Take(kTomato, 0, 0), below, 1},
        // No animation: ends as it starts; no part: at its first look.
        {"no animation", Task(Kind::AnimationWait, -1.0f), {}, 0},
        {"NaN animation", Task(Kind::AnimationWait, kNaN), {}, 0},
        {"no part", Task(Kind::AnimationWait, 0.0f), {}, 1},
        // A take of an object the level does not have ends as it starts.
        {"take of nothing", Take(99, 0, 0), {}, 0},
        {"take below nothing", Take(-1, 0, 0), {}, 0},
    };
    for (const Case& c : cases) {
        KitchenSession s = Session(c.timings);
        Recorder r;
        s.SetQueueView(&r);
        EXPECT_EQ(RunAlone(s, r, c.task, 40.0f), c.frame) << c.what;
    }
    // Without a view nothing is told and the queue runs the same.
    KitchenSession quiet = Session();
    quiet.QueueTask(Task(Kind::Wait, 80.0f));
    Recorder none2;
    for (int i = 0; i < 3; ++i)
        Frame(quiet, none2, 40.0f);
    EXPECT_TRUE(quiet.GetQueue().IsQueueEmpty());
}

// The reveal: a store away restocking is hidden as the sweep starts and
// shown again, with every hidden object, as it ends.
TEST(CookQueueTest, TheRevealBringsTheRestockingStoresBackAtItsEnd)
{
    KitchenSession s = Session();
    Recorder r;
    s.SetQueueView(&r);
    KitchenObjects& objects = s.GetObjects();
    ASSERT_TRUE(objects.Take(kTomato));
    objects.SetActive(kSaucepan, false);
    const int reveal = s.QueueTask(Task(Kind::Reveal));
    EXPECT_FALSE(objects.Find(kTomato)->restocking);
    EXPECT_FALSE(objects.Find(kTomato)->active);
    for (int i = 0; i < 49; ++i)
        Frame(s, r, 40.0f);
    EXPECT_FALSE(objects.Find(kSaucepan)->active);
    Frame(s, r, 40.0f);
    EXPECT_EQ(r.FrameOf(reveal, EventKind::Finished), 50);
    EXPECT_TRUE(objects.Find(kTomato)->active && objects.Find(kSaucepan)->active);
    const auto last = std::find_if(r.seen.rbegin(), r.seen.rend(),
                                   [&](const Recorder::Seen& seen) { return seen.kind == EventKind::Frame; });
    ASSERT_NE(last, r.seen.rend());
    EXPECT_TRUE(last->done);
    EXPECT_EQ(last->progress, 1.0f);
}

// The level does not end while an ingredient the cook took is in the air,
// up to the frame after it lands (as a landed flight stays among the
// flights until the next frame).
TEST(CookQueueTest, TheLevelWaitsForTheQueuesFlights)
{
    LevelData level = Level();
    level.time = 100.0f;
    KitchenSession s(level, 1, {}, Recipes(), [](const std::string&) { return KitchenObjects::Kind::Store; });
    Recorder r;
    s.SetQueueView(&r);
    s.QueueTask(Take(kTomato, 0, 0));
    int ended = -1;
    for (int frame = 1; frame <= 30 && ended < 0; ++frame) {
        Frame(s, r, 40.0f);
        s.Advance(40.0f, KitchenSession::ViewFacts{});
        if (s.IsEnded())
            ended = frame;
    }
    // 500 ms of flight: landed in frame 14, in the air until frame 15.
    EXPECT_EQ(ended, 15);
}

}  // namespace cook_queue
}  // namespace

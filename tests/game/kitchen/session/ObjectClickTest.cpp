// The player's clicks as session commands, without a scene or an engine:
// where the cook stands to use each kitchen object (below its place by half
// her picture at its depth, the mixer beside it), what a click on an object
// comes to for the selected order (the step she goes for, or why not) and
// what it queues, the floor's and the rest cell's walks, the wrong click's
// pause, and the cook's walk run by the session alone to the stand cell.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/kitchen/session/KitchenSession.h"
#include "tests/game/kitchen/session/TestDish.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace object_click {

using Result = ObjectUse::Result;

// A square floor 160 px wide from (0, 0): a grid cell is 10 px, and the
// depth scale is 1.1 everywhere.
constexpr FloorMath::Quad kSquare = {0.0f, 0.0f, 160.0f, 0.0f, 0.0f, 160.0f, 160.0f, 160.0f};
// A floor whose back edge is half as wide as its front: 0.715 at the back.
constexpr FloorMath::Quad kDeep = {40.0f, 0.0f, 120.0f, 0.0f, 0.0f, 160.0f, 160.0f, 160.0f};

// "dish": a tomato, a saucepan that works 1 s, then cheese.
OrderBook::RecipeLookup Recipes()
{
    return [](const std::string& name) {
        return name == "dish" ? TestDish(name, {{"tomato", 0}, {"saucepan", 1000}, {"cheese", 0}})
                              : GF::THolder<CRecept>();
    };
}

constexpr int kTomato = 0;
constexpr int kSaucepan = 1;
constexpr int kCheese = 2;
constexpr int kPepper = 3;
constexpr int kMixer = 4;

struct Place {
    const char* name;
    float x;
    float y;
};

LevelData Level(const FloorMath::Quad& quad, const std::vector<Place>& places)
{
    LevelData level;
    level.time = 60000.0f;
    level.threshold1 = 10;
    level.threshold2 = 20;
    level.threshold3 = 30;
    level.floorQuad = quad;
    level.restColumn = 8;
    level.restRow = 9;
    for (const Place& place : places) {
        ObjectRecord record;
        record.name = place.name;
        record.x = place.x;
        record.y = place.y;
        level.objects.push_back(record);
    }
    return level;
}

KitchenSession Session(const FloorMath::Quad& quad = kSquare, bool standing = false)
{
    const std::vector<Place> places = {{"tomato", 45.0f, 50.0f},
                                       {"saucepan", 95.0f, 30.0f},
                                       {"cheese", 125.0f, 50.0f},
                                       {"pepper", 20.0f, 20.0f},
                                       {KitchenSession::kMixer, 45.0f, 50.0f}};
    return KitchenSession(Level(quad, places), 1, {}, Recipes(), [standing](const std::string& name) {
        if (name == "saucepan")
            return standing ? KitchenObjects::Kind::StandingDevice : KitchenObjects::Kind::Device;
        return KitchenObjects::Kind::Store;
    });
}

// An order of "dish" on the panel, its steps started and their lines shown,
// as its card does.
int Order(KitchenSession& s)
{
    OrderRecord record;
    record.recipe = "dish";
    record.patienceA = 7;
    record.patienceB = 7;
    record.customer = 1;
    const int id = s.GetOrders().Release(record);
    s.GetOrders().SetShownStepLines(id, {true, true, true});
    s.GetOrders().StartSteps(id);
    return id;
}

TEST(ObjectClickTest, TheCookStandsBelowAnObjectByHalfHerPictureAtItsDepth)
{
    struct Case {
        const char* what;
        FloorMath::Quad quad;
        int object;
        float height;
        GF::TPoint<int> cell;
    };
    const Case cases[] = {
        // (45, 50) + half of 40 px at 1.1: (45, 72), cell (4.5, 7.2).
        {"square floor", kSquare, kTomato, 40.0f, {4, 7}},
        {"no height: the object's own cell", kSquare, kTomato, 0.0f, {4, 5}},
        {"a taller picture reaches further down", kSquare, kTomato, 100.0f, {4, 10}},
        {"the mixer: two cells to the left", kSquare, kMixer, 40.0f, {2, 7}},
        // (95, 30) + half of 100 px at the depth scale there (0.787): y
        // 69.4 of 160, where the floor runs from x 22.7 to 137.3.
        {"deep floor: the depth scale", kDeep, kSaucepan, 100.0f, {10, 6}},
        // Far off the floor, kFarCells off the grid: still a whole cell.
        {"a height no picture has", kDeep, kSaucepan, 1e30f, {8, 1000000}},
        {"no such object", kSquare, 9, 40.0f, {0, 0}},
        {"no such object below 0", kSquare, -1, 40.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KitchenSession s = Session(c.quad);
        EXPECT_EQ(s.StandCell(c.object, c.height), c.cell);
    }

    // An object placed far to a side of the floor (a damaged record) gives
    // a cell kFarCells off the grid on that side, a whole number that fits;
    // the mixer's offset does not move it past that.
    const struct {
        Place place;
        GF::TPoint<int> cell;
    } far[] = {
        {{"tomato", 1e30f, 50.0f}, {1000000, 7}},
        {{"tomato", -1e30f, 50.0f}, {-1000000, 7}},
        {{KitchenSession::kMixer, 1e30f, 50.0f}, {1000000, 7}},
        {{KitchenSession::kMixer, -1e30f, 50.0f}, {-1000000, 7}},
    };
    for (const auto& c : far) {
        const KitchenSession s(Level(kSquare, {c.place}), 1, {}, Recipes());
        EXPECT_EQ(s.StandCell(0, 40.0f), c.cell) << c.place.name << " at " << c.place.x << ", " << c.place.y;
    }
}

// The height of her picture as the view's scene boxes it: her figure at
// the depth scale of her place, on the row the view raised her to, in whole
// pixels (an edge above the screen's top rounds towards it). At her start
// on the deep floor (row 50 on the screen, scale 0.835: half her figure is
// 58.47 pixels) her picture is placed from a first box made at the screen's
// top (-57 to 58: 115) 46 pixels up, on row 4, where her box is -53 to 62:
// 115. The standing poses keep it; the walking poses bob 2 pixels (1.67 at
// her scale) down in the second half of their part, from 150 ms on until it
// starts again, which moves the box to -55 to 61: 116.
TEST(ObjectClickTest, HerPictureIsBoxedAsTheViewsSceneBoxesIt)
{
    struct Case {
        const char* what;
        int pose;
        std::vector<float> heights;
    };
    const Case cases[] = {
        {"waiting", Cook::kWait, {115, 115, 115, 115, 115, 115, 115, 115, 115, 115, 115, 115}},
        {"at work", Cook::kWork, {115, 115, 115, 115, 115, 115, 115, 115, 115, 115, 115, 115}},
        // Its clock at 40 ms frames: 0 .. 120, 160 .. 280, 299, 0 again.
        {"walking", Cook::kLeft, {115, 115, 115, 115, 116, 116, 116, 116, 116, 115, 115, 115}},
        // Turned 4 degrees either way at 0, 200 and 399 ms, upright at 100
        // and 300: the box around the turned corners is 121 pixels at the
        // most, 117 at 80 and 120 ms (0.8 degrees).
        {"turning to and fro", Cook::kCancel, {121, 119, 117, 117, 119, 121, 119, 117, 117, 119, 121, 121}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cook cook(CookWalk::Floor{}, kDeep, CookWalk::kStepTimeMs, {});
        EXPECT_EQ(cook.GetPictureRow(), 4.0f);
        if (c.pose == Cook::kWork)
            cook.StandAtWork();
        else
            cook.StandInPose(c.pose);
        std::vector<float> heights;
        for (size_t i = 0; i < c.heights.size(); ++i) {
            heights.push_back(cook.PictureHeight());
            cook.AdvancePicture(40.0f);
        }
        EXPECT_EQ(heights, c.heights);
    }
    // The session's cook is such a picture.
    EXPECT_EQ(Session(kDeep).CookPictureHeight(), 115.0f);

    // At work she keeps her pose through a wait's (the wrong click's pause
    // while a device she stands at works), and stands down after either.
    Cook cook(CookWalk::Floor{}, kDeep, CookWalk::kStepTimeMs, {});
    cook.StandAtWork();
    EXPECT_FALSE(cook.StandInPose(Cook::kCancel));
    EXPECT_EQ(cook.GetPose(), Cook::kWork);
    EXPECT_EQ(cook.GetState(), CookWalk::State::None);
    cook.StandDown();
    EXPECT_EQ(cook.GetPose(), Cook::kIdle);
    EXPECT_EQ(cook.GetState(), CookWalk::State::Idle);
    EXPECT_TRUE(cook.StandInPose(Cook::kCancel));
    EXPECT_EQ(cook.GetPose(), Cook::kCancel);
}

// While play stops her picture stands on its frame; as play resumes her pose
// plays again from its start, but the picture shows the held frame until
// the scene's first frame after that has passed (the parts of a picture
// that stood still follow its clock again from the frame after the one
// that finds it playing). A pose left meanwhile shows that frame again when
// it comes back, until a frame has passed. Her place as in the test above:
// the turned pose's box is 117 pixels at 120 ms, 119 at 40 and 160, 121 at
// 0; a walking pose's is 116 in its bob (from 150 ms), 115 before it.
TEST(ObjectClickTest, HerPictureHoldsItsFrameWhilePlayStopsAndPlaysAgainAfter)
{
    // Each step, then her picture's height: 'c' the turning pose, 'w' a
    // walking pose, 'i' standing down, idle; 'f' a 40 ms frame of the
    // scene, 'h' play stops, 'r' play resumes.
    struct Case {
        const char* what;
        const char* steps;
        std::vector<float> heights;
    };
    const Case cases[] = {
        {"turned, held at 120 ms, then from its start",
         "cfffhffrfffff",
         {121, 119, 117, 117, 117, 117, 117, 117, 117, 117, 117, 119, 121}},
        {"walking, held in the bob, then from its start",
         "wffffhffrfff",
         {115, 115, 115, 115, 116, 116, 116, 116, 116, 116, 115, 115}},
        {"walking, resumed without a stop", "wffffrf", {115, 115, 115, 115, 116, 116, 115}},
        {"walking, resumed before a frame has passed held", "wffffhrf", {115, 115, 115, 115, 116, 116, 116, 115}},
        // The second stop draws the held frame again, and its parts follow
        // the clock at the next frame.
        {"stopped twice", "cfffhfhrf", {121, 119, 117, 117, 117, 117, 117, 117, 119}},
        {"turned, left as play resumes, back later",
         "cfffhfrifcf",
         {121, 119, 117, 117, 117, 117, 117, 115, 115, 117, 119}},
        {"a new pose while held plays", "cfhfwffff", {121, 119, 119, 119, 115, 115, 115, 115, 116}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cook cook(CookWalk::Floor{}, kDeep, CookWalk::kStepTimeMs, {});
        std::vector<float> heights;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
            case 'c': cook.StandInPose(Cook::kCancel); break;
            case 'w': cook.StandInPose(Cook::kLeft); break;
            case 'i': cook.StandDown(); break;
            case 'f': cook.AdvancePicture(40.0f); break;
            case 'h': cook.HoldPicture(true); break;
            case 'r': cook.HoldPicture(false); break;
            default: ADD_FAILURE() << "no step " << *step; break;
            }
            heights.push_back(cook.PictureHeight());
        }
        EXPECT_EQ(heights, c.heights);
    }

    // The session's command holds her picture; a cook who has left the
    // kitchen is not held.
    KitchenSession s = Session(kDeep);
    s.HoldCookPicture(true);
    EXPECT_TRUE(s.GetCook().IsPictureHeld());
    s.HoldCookPicture(false);
    EXPECT_FALSE(s.GetCook().IsPictureHeld());
    Cook gone(CookWalk::Floor{}, kDeep, CookWalk::kStepTimeMs, {});
    gone.Leave();
    gone.HoldPicture(true);
    EXPECT_FALSE(gone.IsPictureHeld());
}

TEST(ObjectClickTest, AClickOnAnObjectGoesForTheOrdersStepOrSaysWhyNot)
{
    struct Case {
        const char* what;
        // Claimed before the click: the tomato's step, all steps and the
        // serving.
        bool tomatoClaimed;
        bool served;
        int queued;
        int object;
        Result result;
        int step;
    };
    const Case cases[] = {
        {"the current group's ingredient", false, false, 0, kTomato, Result::Use, 0},
        {"the device before its ingredients are claimed", false, false, 0, kSaucepan, Result::NotYet, -1},
        {"the device once they are claimed", true, false, 0, kSaucepan, Result::Use, 1},
        {"an ingredient of a later group", false, false, 0, kCheese, Result::NotYet, -1},
        {"something the dish does not take", false, false, 0, kPepper, Result::NotNeeded, -1},
        {"the dish is served", false, true, 0, kTomato, Result::DishDone, -1},
        {"a queue with room for one task", false, false, 31, kTomato, Result::QueueFull, 0},
        {"a queue with room for two", false, false, 30, kTomato, Result::Use, 0},
        {"no such object", false, false, 0, 9, Result::Nothing, -1},
        {"a claimed object", true, false, 0, kTomato, Result::Nothing, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitchenSession s = Session();
        const int order = Order(s);
        if (c.tomatoClaimed) {
            ASSERT_EQ(s.UseObject(order, kTomato, 40.0f).result, Result::Use);
        }
        if (c.served) {
            for (int step = 0; step < 3; ++step)
                s.GetOrders().SetStepClaimed(order, step);
            s.GetOrders().AddClaimedStep(order);
        }
        CookTask wait;
        wait.kind = CookTask::Kind::Wait;
        wait.ms = 1000.0f;
        for (int i = 0; i < c.queued; ++i)
            s.QueueTask(wait);
        const size_t before = s.GetQueue().QueueSize();
        const int claimed = s.GetOrders().Find(order)->GetClaimedSteps();

        const ObjectUse check = s.CheckObjectUse(order, c.object);
        EXPECT_EQ(check.result, c.result);
        EXPECT_EQ(check.step, c.step);
        const ObjectUse use = s.UseObject(order, c.object, 40.0f);
        EXPECT_EQ(use.result, c.result);
        EXPECT_EQ(use.step, c.step);
        if (c.result != Result::Use) {
            // Nothing is claimed or queued.
            EXPECT_EQ(s.GetQueue().QueueSize(), before);
            EXPECT_EQ(s.GetOrders().Find(order)->GetClaimedSteps(), claimed);
            continue;
        }
        // The step claimed, the object taken out of use, the walk to its
        // stand cell and the take after it queued; the take waits.
        EXPECT_EQ(s.GetOrders().Find(order)->GetClaimedSteps(), claimed + 1);
        EXPECT_TRUE(s.GetOrders().Find(order)->IsStepFlagSet(c.step));
        EXPECT_FALSE(s.GetObjects().Find(c.object)->usable);
        ASSERT_EQ(s.GetQueue().QueueSize(), before + 2);
        EXPECT_EQ(use.standCell, s.StandCell(c.object, 40.0f));
        const CookTask* walk = s.GetQueue().Find(use.walkTask);
        const CookTask* take = s.GetQueue().Find(use.takeTask);
        ASSERT_TRUE(walk && take);
        EXPECT_EQ(walk->kind, CookTask::Kind::Walk);
        EXPECT_EQ(walk->x, use.standCell.x);
        EXPECT_EQ(walk->y, use.standCell.y);
        EXPECT_EQ(take->kind, CookTask::Kind::Take);
        EXPECT_EQ(take->object, c.object);
        EXPECT_EQ(take->order, order);
        EXPECT_EQ(take->slot, c.step);
        EXPECT_FALSE(take->started);
        EXPECT_EQ(s.GetQueue().GetQueue().back().id, use.takeTask);
    }

    // No order selected, or one that has left: nothing.
    KitchenSession s = Session();
    const int order = Order(s);
    EXPECT_EQ(s.UseObject(0, kTomato, 40.0f).result, Result::Nothing);
    s.GetOrders().Remove(order);
    EXPECT_EQ(s.UseObject(order, kTomato, 40.0f).result, Result::Nothing);
    EXPECT_TRUE(s.GetQueue().IsQueueEmpty());
}

// The cook goes for a used object on her own: the session's frames alone
// walk her to the stand cell, where the take starts.
TEST(ObjectClickTest, TheSessionWalksTheCookToTheStandCell)
{
    KitchenSession s = Session();
    const int order = Order(s);
    const ObjectUse use = s.UseObject(order, kTomato, 40.0f);
    ASSERT_EQ(use.result, Result::Use);
    EXPECT_EQ(s.GetCook().GetState(), CookWalk::State::Walking);
    int frames = 0;
    for (; frames < 200 && s.GetQueue().Find(use.takeTask) && !s.GetQueue().Find(use.takeTask)->started; ++frames) {
        s.AdvanceQueueFlights(40.0f);
        s.AdvanceQueue(40.0f);
        s.AdvanceCook(40.0f);
        s.AdvanceQueueAnimations(40.0f);
    }
    EXPECT_LT(frames, 200);
    EXPECT_EQ(s.GetCook().GetCell(), use.standCell);
    EXPECT_EQ(s.GetCook().GetState(), CookWalk::State::Idle);
}

// One frame of play at the session's places: the flights, the queue, the
// cook after the input, the animations at the end.
void Frame(KitchenSession& s)
{
    s.AdvanceQueueFlights(40.0f);
    s.AdvanceQueue(40.0f);
    s.AdvanceCook(40.0f);
    s.AdvanceQueueAnimations(40.0f);
}

// At a device she stands at, the cook stands in her working pose while it
// works and is idle again as it ends; at another device she does not wait.
TEST(ObjectClickTest, AtAStandingDeviceSheStandsWhileItWorks)
{
    for (const bool standing : {true, false}) {
        SCOPED_TRACE(standing ? "a device she stands at" : "a device that works alone");
        KitchenSession s = Session(kSquare, standing);
        const int order = Order(s);
        ASSERT_EQ(s.UseObject(order, kTomato, 40.0f).result, Result::Use);
        ASSERT_EQ(s.UseObject(order, kSaucepan, 40.0f).result, Result::Use);
        int frames = 0;
        while (frames < 300 && s.GetObjects().Find(kSaucepan)->device == KitchenObjects::DeviceState::Off) {
            Frame(s);
            ++frames;
        }
        ASSERT_LT(frames, 300);
        EXPECT_EQ(s.GetCook().GetPose(), standing ? Cook::kWork : Cook::kIdle);
        EXPECT_EQ(s.GetCook().GetState(), standing ? CookWalk::State::None : CookWalk::State::Idle);
        while (frames < 300 && s.GetObjects().Find(kSaucepan)->device != KitchenObjects::DeviceState::Off) {
            Frame(s);
            ++frames;
            if (s.GetObjects().Find(kSaucepan)->device != KitchenObjects::DeviceState::Off) {
                EXPECT_EQ(s.GetCook().IsAtWork(), standing);
            }
        }
        ASSERT_LT(frames, 300);
        EXPECT_EQ(s.GetCook().GetPose(), Cook::kIdle);
        EXPECT_EQ(s.GetCook().GetState(), CookWalk::State::Idle);
    }
}

TEST(ObjectClickTest, FloorRestAndWrongClickWalks)
{
    KitchenSession s = Session();
    // Off the floor: nothing; on it: a walk to its whole cell.
    EXPECT_FALSE(s.ClickFloor({-0.5f, 3.0f}));
    EXPECT_FALSE(s.ClickFloor({3.0f, 16.0f}));
    EXPECT_TRUE(s.GetQueue().IsQueueEmpty());
    EXPECT_TRUE(s.ClickFloor({3.7f, 12.2f}));
    ASSERT_EQ(s.GetQueue().QueueSize(), 1u);
    EXPECT_EQ(s.GetQueue().GetQueue().front().kind, CookTask::Kind::Walk);
    EXPECT_EQ(s.GetQueue().GetQueue().front().x, 3);
    EXPECT_EQ(s.GetQueue().GetQueue().front().y, 12);
    // Not at rest yet: a walk there.
    EXPECT_FALSE(s.IsCookAtRest());
    EXPECT_TRUE(s.WalkToRest());
    EXPECT_EQ(s.GetQueue().GetQueue().back().x, 8);
    EXPECT_EQ(s.GetQueue().GetQueue().back().y, 9);
    // A wrong click's pause waits for an empty queue.
    EXPECT_EQ(s.PauseAfterWrongClick(), 0);
    // A full queue takes no walk.
    CookTask wait;
    wait.kind = CookTask::Kind::Wait;
    while (s.GetQueue().QueueSize() < KitchenSession::kMaxQueuedTasks)
        s.QueueTask(wait);
    EXPECT_FALSE(s.ClickFloor({3.7f, 12.2f}));
    EXPECT_FALSE(s.WalkToRest());
    EXPECT_EQ(s.GetQueue().QueueSize(), KitchenSession::kMaxQueuedTasks);

    // The pause: her cancel pose for the wrong click's wait, then idle.
    KitchenSession p = Session();
    const int pause = p.PauseAfterWrongClick();
    ASSERT_NE(pause, 0);
    const CookTask* task = p.GetQueue().Find(pause);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->kind, CookTask::Kind::Wait);
    EXPECT_EQ(task->tag, KitchenSession::kWrongClickPose);
    EXPECT_EQ(task->ms, p.GetTimings().wrongClickWaitMs);
    EXPECT_EQ(p.GetCook().GetState(), CookWalk::State::None);
    for (int i = 0; i < 30 && p.GetQueue().Find(pause) && !p.GetQueue().Find(pause)->finished; ++i)
        p.AdvanceQueue(40.0f);
    EXPECT_EQ(p.GetCook().GetState(), CookWalk::State::Idle);
}

}  // namespace object_click
}  // namespace

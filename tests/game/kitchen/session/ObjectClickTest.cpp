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
        if (name != "dish")
            return GF::THolder<CRecept>();
        GF::THolder<CRecept> recept(new CRecept());
        recept->name = name;
        for (const auto& [object, work] :
             std::vector<std::pair<std::string, int>>{{"tomato", 0}, {"saucepan", 1000}, {"cheese", 0}}) {
            RecipeIngredient step;
            step.objectName = object;
            step.workTime = work;
            recept->ingredients.push_back(step);
        }
        recept->price = 30;
        return recept;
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

KitchenSession Session(const FloorMath::Quad& quad = kSquare)
{
    const std::vector<Place> places = {{"tomato", 45.0f, 50.0f},
                                       {"saucepan", 95.0f, 30.0f},
                                       {"cheese", 125.0f, 50.0f},
                                       {"pepper", 20.0f, 20.0f},
                                       {KitchenSession::kMixer, 45.0f, 50.0f}};
    return KitchenSession(Level(quad, places), 1, {}, Recipes(), [](const std::string& name) {
        return name == "saucepan" ? KitchenObjects::Kind::Device : KitchenObjects::Kind::Store;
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
        {"no such object", kSquare, 9, 40.0f, {0, 0}},
        {"no such object below 0", kSquare, -1, 40.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KitchenSession s = Session(c.quad);
        EXPECT_EQ(s.StandCell(c.object, c.height), c.cell);
    }
}

// The height of her picture where she stands: her figure at the depth of
// her place.
TEST(ObjectClickTest, HerPictureIsHerFigureAtTheDepthOfHerPlace)
{
    EXPECT_FLOAT_EQ(Session(kSquare).CookPictureHeight(), KitchenSession::kCookFigureHeight * 1.1f);
    // At the start cell, row 5 of 16 on the deep floor: 1.1 (0.3 + 0.7
    // (t + (1 - t) 0.5)) at t = 5 / 16.
    const float t = CookWalk::kStartPosition.y / 16.0f;
    EXPECT_NEAR(Session(kDeep).CookPictureHeight(),
                KitchenSession::kCookFigureHeight * 1.1f * (0.3f + 0.7f * (t + (1.0f - t) * 0.5f)), 1e-3f);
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

// The kitchen objects in the level session, without a scene or an engine:
// the objects made from the level's records and their kinds, what each
// command does to each kind, a device's work and its end at the step's
// work time (one frame past it), the step marked done in the order book or
// nothing for an order gone meanwhile, the restocking stores back at the
// reveal, and indices and ids that name nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/kitchen/session/KitchenObjects.h"
#include "game/kitchen/session/KitchenSession.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace kitchen_objects {

using Kind = KitchenObjects::Kind;
using DeviceState = KitchenObjects::DeviceState;
using EventKind = KitchenObjectEvent::Kind;

// A tomato, a saucepan that works `panMs`, a cheese, an oven that works
// 2 s.
GF::THolder<CRecept> Dish(const std::string& name, int panMs)
{
    GF::THolder<CRecept> recept(new CRecept());
    recept->name = name;
    for (const auto& [object, work] :
         std::vector<std::pair<std::string, int>>{{"tomato", 0}, {"saucepan", panMs}, {"cheese", 0}, {"oven", 2000}}) {
        RecipeIngredient step;
        step.objectName = object;
        step.workTime = work;
        recept->ingredients.push_back(step);
    }
    recept->price = 30;
    return recept;
}

// "dish" has a saucepan of 1 s; "quick" of none; "dish_<ms>" of that long.
OrderBook::RecipeLookup Recipes()
{
    return [](const std::string& name) {
        if (name == "dish")
            return Dish(name, 1000);
        if (name == "quick")
            return Dish(name, 0);
        if (name.rfind("dish_", 0) == 0)
            return Dish(name, std::stoi(name.substr(5)));
        return GF::THolder<CRecept>();
    };
}

OrderRecord Order(const std::string& recipe = "dish")
{
    OrderRecord record;
    record.recipe = recipe;
    record.patienceA = 7;
    record.patienceB = 7;
    record.customer = 1;
    return record;
}

// The level's objects: a store, a device, a standing device, a prop.
const char* const kNames[] = {"tomato", "saucepan", "oven", "plant"};
constexpr int kTomato = 0;
constexpr int kSaucepan = 1;
constexpr int kOven = 2;
constexpr int kPlant = 3;

Kind KindOf(const std::string& name)
{
    if (name == "tomato" || name == "cheese")
        return Kind::Store;
    if (name == "saucepan")
        return Kind::Device;
    if (name == "oven")
        return Kind::StandingDevice;
    return Kind::Prop;
}

LevelData Level()
{
    LevelData level;
    level.time = 60000.0f;
    level.threshold1 = 10;
    level.threshold2 = 20;
    level.threshold3 = 30;
    for (const char* name : kNames) {
        ObjectRecord record;
        record.name = name;
        level.objects.push_back(record);
    }
    return level;
}

KitchenSession Session()
{
    return KitchenSession(Level(), 1, {}, Recipes(), KindOf);
}

// Starts `object` on `slot` of order `id` in the session; the work's id,
// 0 when refused.
int Start(KitchenSession& s, int object, int id, int slot)
{
    const COrderRules* rules = s.GetOrders().Find(id);
    if (!rules)
        return 0;
    const KitchenObjects::Events events = s.GetObjects().StartWork(object, id, slot, *rules);
    return events.empty() ? 0 : events.front().work;
}

// Runs work `work` in frames of `dt` until it ends (at most `limit`): the
// frames run and the finishing event.
std::pair<int, KitchenObjectEvent> RunWork(KitchenSession& s, int work, float dt, int limit = 1000)
{
    for (int frame = 1; frame <= limit; ++frame) {
        const KitchenObjects::Events events = s.GetObjects().AdvanceWork(work, dt, &s.GetOrders());
        if (!events.empty())
            return {frame, events.front()};
    }
    return {0, KitchenObjectEvent()};
}

TEST(KitchenObjectsTest, TheSessionMakesOneObjectPerRecordOfTheKindItIsGiven)
{
    const KitchenSession s = Session();
    const KitchenObjects& objects = s.GetObjects();
    ASSERT_EQ(objects.Count(), 4);
    const Kind kinds[] = {Kind::Store, Kind::Device, Kind::StandingDevice, Kind::Prop};
    for (int i = 0; i < 4; ++i) {
        const KitchenObjects::Object* object = objects.Find(i);
        ASSERT_TRUE(object) << i;
        EXPECT_EQ(object->name, kNames[i]);
        EXPECT_EQ(object->kind, kinds[i]) << i;
        EXPECT_TRUE(object->active && object->usable && !object->restocking) << i;
        EXPECT_EQ(object->device, DeviceState::Off) << i;
        EXPECT_TRUE(objects.IsClickable(i)) << i;
    }
    // Without a look-up of the kinds every object is a prop; an empty
    // session has none.
    const KitchenSession plain(Level(), 1, {}, Recipes());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(plain.GetObjects().Find(i)->kind, Kind::Prop) << i;
    EXPECT_EQ(KitchenSession().GetObjects().Count(), 0);
}

// Each command on each kind: what it is refused and what it leaves.
TEST(KitchenObjectsTest, EachKindTakesTheCommandsItIsFor)
{
    struct Case {
        int object;
        bool taken;
        bool started;
    };
    const Case cases[] = {
        {kTomato, true, false},
        {kSaucepan, false, true},
        {kOven, false, true},
        {kPlant, false, false},
    };
    for (const Case& c : cases) {
        KitchenSession s = Session();
        KitchenObjects& objects = s.GetObjects();
        EXPECT_EQ(objects.Take(c.object), c.taken) << kNames[c.object];
        const KitchenObjects::Object& object = *objects.Find(c.object);
        EXPECT_EQ(object.active, !c.taken) << kNames[c.object];
        EXPECT_EQ(object.restocking, c.taken) << kNames[c.object];

        const int id = s.GetOrders().Release(Order());
        // The order's step on the object: the saucepan's and the oven's are
        // device steps; the store and the prop are asked for the pan's.
        const int slot = c.object == kOven ? 3 : 1;
        const int work = Start(s, c.object, id, slot);
        EXPECT_EQ(work != 0, c.started) << kNames[c.object];
        EXPECT_EQ(object.device, c.started ? DeviceState::Working : DeviceState::Off) << kNames[c.object];
        EXPECT_EQ(object.usable, !c.started) << kNames[c.object];
        EXPECT_EQ(objects.GetWorks().size(), c.started ? 1u : 0u) << kNames[c.object];
        if (c.started) {
            const KitchenObjects::Work* running = objects.FindWork(work);
            ASSERT_TRUE(running);
            EXPECT_EQ(running->object, c.object);
            EXPECT_EQ(running->order, id);
            EXPECT_EQ(running->slot, slot);
            EXPECT_FLOAT_EQ(running->duration, c.object == kOven ? 2000.0f : 1000.0f);
        }
    }
}

TEST(KitchenObjectsTest, ClicksClaimAndFreeAnObjectAndTheDeviceStateDecidesItsUse)
{
    KitchenSession s = Session();
    KitchenObjects& objects = s.GetObjects();
    objects.SetUsable(kTomato, false);
    EXPECT_FALSE(objects.IsClickable(kTomato));
    objects.SetUsable(kTomato, true);
    objects.SetActive(kTomato, false);
    EXPECT_FALSE(objects.IsClickable(kTomato));
    objects.SetActive(kTomato, true);
    EXPECT_TRUE(objects.IsClickable(kTomato));
    // A device working is held; shown off again, it is free, even when a
    // click had claimed it.
    objects.SetDeviceState(kSaucepan, DeviceState::Working);
    EXPECT_FALSE(objects.IsClickable(kSaucepan));
    objects.SetDeviceState(kSaucepan, DeviceState::Off);
    EXPECT_TRUE(objects.IsClickable(kSaucepan));
    objects.SetUsable(kSaucepan, false);
    objects.SetDeviceState(kSaucepan, DeviceState::Off);
    EXPECT_TRUE(objects.IsClickable(kSaucepan));
    // Only a device works: a store or a prop told so stays off and free.
    for (const int other : {kTomato, kPlant}) {
        objects.SetDeviceState(other, DeviceState::Working);
        EXPECT_EQ(objects.Find(other)->device, DeviceState::Off) << kNames[other];
        EXPECT_TRUE(objects.IsClickable(other)) << kNames[other];
    }
}

// The work ends in the frame its time runs past the step's work time: a
// frame that reaches it exactly leaves it running one frame more.
TEST(KitchenObjectsTest, AWorkEndsOneFramePastItsTimeAndMarksTheStepDone)
{
    struct Case {
        const char* recipe;
        float dt;
        int frames;
    };
    const Case cases[] = {
        {"dish", 20.0f, 51},        // 1000 ms: 50 frames reach it, the 51st passes it
        {"dish", 40.0f, 26},        // 25 frames reach it
        {"dish", 30.0f, 34},        // 33 frames stay short of it
        {"dish", 2000.0f, 1},       // one long frame
        {"dish_4000", 20.0f, 201},  // the carbonara's saucepan
        {"quick", 20.0f, 1},        // a step of no time ends in its first frame
    };
    for (const Case& c : cases) {
        KitchenSession s = Session();
        OrderBook& book = s.GetOrders();
        const int id = book.Release(Order(c.recipe));
        book.SetStepClaimed(id, 0);
        book.SetStepDone(id, 0);
        book.SetStepClaimed(id, 1);
        const int work = Start(s, kSaucepan, id, 1);
        ASSERT_NE(work, 0) << c.recipe;
        // One frame before the end the step is not done yet.
        for (int frame = 1; frame < c.frames; ++frame)
            ASSERT_TRUE(s.GetObjects().AdvanceWork(work, c.dt, &book).empty()) << c.recipe << " frame " << frame;
        EXPECT_EQ(book.Find(id)->GetStepsDone(), 1) << c.recipe;
        EXPECT_EQ(s.GetObjects().Find(kSaucepan)->device, DeviceState::Working) << c.recipe;
        const KitchenObjects::Events events = s.GetObjects().AdvanceWork(work, c.dt, &book);
        ASSERT_EQ(events.size(), 1u) << c.recipe;
        const KitchenObjectEvent& end = events.front();
        EXPECT_EQ(end.kind, EventKind::DeviceFinished) << c.recipe;
        EXPECT_EQ(end.object, kSaucepan);
        EXPECT_EQ(end.work, work);
        EXPECT_EQ(end.order, id);
        EXPECT_EQ(end.slot, 1);
        EXPECT_TRUE(end.delivered) << c.recipe;
        ASSERT_EQ(end.orderEvents.size(), 1u) << c.recipe;
        EXPECT_EQ(end.orderEvents.front().kind, OrderEvent::Kind::StepDone);
        // A step of no time is the recipe's ingredient, not a device's.
        EXPECT_EQ(end.orderEvents.front().step.groupFinished, std::string(c.recipe) != "quick") << c.recipe;
        EXPECT_TRUE(book.Find(id)->IsStepFlagSet(1)) << c.recipe;
        EXPECT_EQ(book.Find(id)->GetStepsDone(), 2) << c.recipe;
        // The device is off and free, the work gone.
        EXPECT_EQ(s.GetObjects().Find(kSaucepan)->device, DeviceState::Off) << c.recipe;
        EXPECT_TRUE(s.GetObjects().IsClickable(kSaucepan)) << c.recipe;
        EXPECT_FALSE(s.GetObjects().FindWork(work)) << c.recipe;
        EXPECT_TRUE(s.GetObjects().AdvanceWork(work, c.dt, &book).empty()) << c.recipe;
    }
}

// An order that leaves while its device works (served, lost, taken off the
// panel), or whose card has no book any more, ends the work at once and
// gets nothing.
TEST(KitchenObjectsTest, AnOrderGoneMeanwhileEndsTheWorkWithNothing)
{
    enum class Gone { Removed, NoBook };
    for (const Gone gone : {Gone::Removed, Gone::NoBook}) {
        KitchenSession s = Session();
        OrderBook& book = s.GetOrders();
        const int id = book.Release(Order());
        const int work = Start(s, kSaucepan, id, 1);
        ASSERT_NE(work, 0);
        EXPECT_TRUE(s.GetObjects().AdvanceWork(work, 20.0f, &book).empty());
        if (gone == Gone::Removed)
            book.Remove(id);
        const KitchenObjects::Events events =
            s.GetObjects().AdvanceWork(work, 20.0f, gone == Gone::Removed ? &book : nullptr);
        ASSERT_EQ(events.size(), 1u) << static_cast<int>(gone);
        EXPECT_EQ(events.front().kind, EventKind::DeviceFinished);
        EXPECT_FALSE(events.front().delivered);
        EXPECT_TRUE(events.front().orderEvents.empty());
        EXPECT_FALSE(book.Find(id)->IsStepFlagSet(1));
        EXPECT_EQ(book.Find(id)->GetStepsDone(), 0);
        EXPECT_TRUE(s.GetObjects().IsClickable(kSaucepan));
        EXPECT_TRUE(s.GetObjects().GetWorks().empty());
    }
}

// The reveal: as it starts a store away restocking is a plain hidden
// object; as it ends every hidden object is back.
TEST(KitchenObjectsTest, ARestockingStoreComesBackAtTheReveal)
{
    KitchenSession s = Session();
    KitchenObjects& objects = s.GetObjects();
    ASSERT_TRUE(objects.Take(kTomato));
    EXPECT_FALSE(objects.IsClickable(kTomato));
    objects.SetActive(kTomato, false);
    EXPECT_FALSE(objects.Find(kTomato)->restocking);
    EXPECT_FALSE(objects.Find(kTomato)->active);
    objects.SetActive(kTomato, true);
    EXPECT_TRUE(objects.IsClickable(kTomato));
    // Taken again, it restocks again; shown at once, it is back too.
    ASSERT_TRUE(objects.Take(kTomato));
    EXPECT_TRUE(objects.Find(kTomato)->restocking);
    objects.SetActive(kTomato, true);
    EXPECT_FALSE(objects.Find(kTomato)->restocking);
    EXPECT_TRUE(objects.IsClickable(kTomato));
}

// The field claims a device at the click, but two takes queued for one
// device both start it: the works run side by side, each ends at its own
// time and gives its step, and the first end frees the device.
TEST(KitchenObjectsTest, ADeviceStartedTwiceRunsBothWorks)
{
    KitchenSession s = Session();
    OrderBook& book = s.GetOrders();
    const int first = book.Release(Order());
    const int second = book.Release(Order("dish_2000"));
    const int a = Start(s, kSaucepan, first, 1);
    ASSERT_NE(a, 0);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(s.GetObjects().AdvanceWork(a, 20.0f, &book).empty());
    const int b = Start(s, kSaucepan, second, 1);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(s.GetObjects().GetWorks().size(), 2u);
    const auto [framesA, endA] = RunWork(s, a, 20.0f);
    EXPECT_EQ(framesA, 41);
    EXPECT_TRUE(endA.delivered);
    EXPECT_TRUE(s.GetObjects().IsClickable(kSaucepan));
    const auto [framesB, endB] = RunWork(s, b, 20.0f);
    EXPECT_EQ(framesB, 101);
    EXPECT_TRUE(endB.delivered);
    EXPECT_TRUE(book.Find(first)->IsStepFlagSet(1));
    EXPECT_TRUE(book.Find(second)->IsStepFlagSet(1));
}

TEST(KitchenObjectsTest, IndicesIdsAndFramesThatNameNothingChangeNothing)
{
    KitchenSession s = Session();
    KitchenObjects& objects = s.GetObjects();
    OrderBook& book = s.GetOrders();
    const int id = book.Release(Order());
    const COrderRules& rules = *book.Find(id);
    for (const int index : {-1, 4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        EXPECT_FALSE(objects.Find(index)) << index;
        EXPECT_FALSE(objects.IsClickable(index)) << index;
        objects.SetActive(index, false);
        objects.SetUsable(index, false);
        objects.SetDeviceState(index, DeviceState::Working);
        EXPECT_FALSE(objects.Take(index)) << index;
        EXPECT_TRUE(objects.StartWork(index, id, 1, rules).empty()) << index;
    }
    // Steps outside the recipe.
    for (const int slot : {-1, 4, 100})
        EXPECT_TRUE(objects.StartWork(kSaucepan, id, slot, rules).empty()) << slot;
    EXPECT_TRUE(objects.GetWorks().empty());
    for (int i = 0; i < objects.Count(); ++i) {
        EXPECT_TRUE(objects.IsClickable(i)) << i;
        EXPECT_EQ(objects.Find(i)->device, DeviceState::Off) << i;
    }
    // Works that never were.
    for (const int work : {0, -1, 1, 99})
        EXPECT_TRUE(objects.AdvanceWork(work, 5000.0f, &book).empty()) << work;
    // A frame that is negative, endless or not a number counts as none.
    const int work = Start(s, kSaucepan, id, 1);
    ASSERT_NE(work, 0);
    for (const float dt : {-5000.0f, std::nanf(""), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::infinity(), 1000.0f})
        EXPECT_TRUE(objects.AdvanceWork(work, dt, &book).empty()) << dt;
    ASSERT_NE(objects.FindWork(work), nullptr);
    EXPECT_FLOAT_EQ(objects.FindWork(work)->elapsed, 1000.0f);
    EXPECT_EQ(objects.AdvanceWork(work, 0.5f, &book).size(), 1u);
}

// The session is a value: a copy holds the objects' states and the works
// as they were, and its own book.
TEST(KitchenObjectsTest, ACopyOfTheSessionKeepsTheKitchenAsItWas)
{
    KitchenSession s = Session();
    const int id = s.GetOrders().Release(Order());
    ASSERT_TRUE(s.GetObjects().Take(kTomato));
    const int work = Start(s, kSaucepan, id, 1);
    ASSERT_NE(work, 0);
    KitchenSession copy = s;
    EXPECT_EQ(RunWork(s, work, 20.0f).first, 51);
    EXPECT_TRUE(copy.GetObjects().Find(kTomato)->restocking);
    EXPECT_EQ(copy.GetObjects().Find(kSaucepan)->device, DeviceState::Working);
    EXPECT_FALSE(copy.GetOrders().Find(id)->IsStepFlagSet(1));
    EXPECT_EQ(RunWork(copy, work, 20.0f).first, 51);
    EXPECT_TRUE(copy.GetOrders().Find(id)->IsStepFlagSet(1));
}

}  // namespace kitchen_objects
}  // namespace

// The customers' orders in the level session, without a scene or an engine:
// the release of an order and its id, the patience run order by order with
// the bar's change and the turn of the face as events, the closing with its
// speed and the grace time after which a customer is lost, the steps
// claimed and done, the readiness to serve and the payment at the book's own
// level number.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/kitchen/session/KitchenSession.h"
#include "game/kitchen/session/OrderBook.h"
#include "tests/game/kitchen/session/TestDish.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace order_book {

using Kind = OrderEvent::Kind;

// A tomato, a saucepan that works 1 s, a cheese: price 30, special 100.
GF::THolder<CRecept> Dish(const std::string& name)
{
    return TestDish(name, {{"tomato", 0}, {"saucepan", 1000}, {"cheese", 0}}, 30, 100);
}

// The recipes "dish" and "other"; any other name is not found.
OrderBook::RecipeLookup Recipes()
{
    return
        [](const std::string& name) { return name == "dish" || name == "other" ? Dish(name) : GF::THolder<CRecept>(); };
}

OrderRecord Record(const char* recipe = "dish", int open = 7, int closed = 7, OrderKind kind = OrderKind::Ordinary)
{
    OrderRecord record;
    record.recipe = recipe;
    record.patienceA = open;
    record.patienceB = closed;
    record.customer = 3;
    record.kind = kind;
    return record;
}

// An order as its card leaves it once shown: a bar of seven parts, its list
// built with every line on view.
int Shown(OrderBook& book, const OrderRecord& record = Record(), bool open = false)
{
    const int id = book.Release(record);
    book.SetPatienceBar(id, 7);
    book.SetOpen(id, open);
    book.StartSteps(id);
    book.SetShownStepLines(id, {true, true, true});
    return id;
}

std::vector<Kind> Kinds(const OrderEvents& events)
{
    std::vector<Kind> kinds;
    for (const OrderEvent& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

// A picked card is the one open card afterwards, even when commands opened
// two others beside it.
TEST(OrderBookTest, APickedCardIsTheOnlyOpenOne)
{
    OrderBook book(Recipes(), 1);
    const int first = book.Place(Record());
    const int second = book.Place(Record());
    const int third = book.Place(Record());
    ASSERT_NE(third, 0);
    book.OpenCard(second);
    ASSERT_TRUE(book.Find(first)->IsOpen() && book.Find(second)->IsOpen());
    book.Select(third);
    EXPECT_EQ(book.GetOpenCard(), third);
    for (const int id : {first, second})
        EXPECT_FALSE(book.Find(id)->IsOpen()) << id;
    EXPECT_TRUE(book.IsLayingOut());
}

TEST(OrderBookTest, AReleasedOrderGetsTheNextIdAndItsRecipeFromTheLookUp)
{
    OrderBook book(Recipes(), 1);
    EXPECT_EQ(book.Release(Record("dish")), 1);
    EXPECT_EQ(book.Release(Record("nowhere")), 0) << "a recipe the look-up does not find";
    EXPECT_EQ(book.Release(Record("other", 7, 7, OrderKind::Gold)), 2);
    ASSERT_NE(book.Find(2), nullptr);
    EXPECT_EQ(book.Find(2)->GetRecept()->name, "other");
    EXPECT_EQ(book.Find(2)->GetKind(), OrderKind::Gold);
    EXPECT_EQ(book.Find(2)->GetStepCount(), 3);
    for (const int id : {0, -1, 3}) {
        EXPECT_EQ(book.Find(id), nullptr) << id;
        // Commands for an order that is not there change nothing.
        EXPECT_FALSE(book.SetBusy(id, true)) << id;
        EXPECT_TRUE(book.SetStepDone(id, 0).empty()) << id;
        EXPECT_FALSE(book.IsReadyToServe(id)) << id;
    }
    EXPECT_TRUE(book.IsActive(1));
    book.Remove(1);
    EXPECT_FALSE(book.IsActive(1));
    EXPECT_NE(book.Find(1), nullptr) << "a card that still shows it reads its rules";

    OrderBook none;
    EXPECT_EQ(none.Release(Record("dish")), 0) << "no look-up, no order";
}

TEST(OrderBookTest, TheSessionsBookFindsRecipesThroughWhatItIsGivenAndKnowsTheLevel)
{
    LevelData level;
    level.time = 60000.0f;
    level.orders = {Record("dish")};
    KitchenSession without(level, 7);
    EXPECT_EQ(without.GetOrders().Release(Record("dish")), 0);
    KitchenSession session(level, 7, {}, Recipes());
    EXPECT_EQ(session.GetOrders().Release(Record("dish")), 1);
    EXPECT_EQ(session.GetOrders().GetLevelNumber(), 7);
}

TEST(OrderBookTest, PatienceRunsPerOrderAndItsBarChangesAndTheFaceTurnAreEvents)
{
    OrderBook book(Recipes(), 1);
    const int open = Shown(book, Record("dish", 7, 16), true);
    const int closed = Shown(book, Record("dish", 7, 16), false);
    // Seven parts over 7 s open, 16 s closed: a second takes a part of the
    // open order and 7/16 of a part of the closed one.
    std::map<int, std::vector<int>> after;
    std::map<int, int> turnedAt;
    for (int second = 1; second <= 7; ++second) {
        for (const int id : {open, closed}) {
            for (const OrderEvent& event : book.AdvancePatience(id, 1000.0f)) {
                ASSERT_EQ(event.kind, Kind::PatienceChanged);
                EXPECT_EQ(event.order, id);
                after[id].push_back(event.patience.after);
                if (event.patience.turned)
                    turnedAt[id] = event.patience.after;
            }
        }
    }
    EXPECT_EQ(after[open], (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(after[closed], (std::vector<int>{6, 5, 4})) << "trunc(7 p + 0.5) at p = 14/16, 12/16, 10/16";
    EXPECT_EQ(turnedAt[open], COrderRules::kImpatientSegments);
    EXPECT_EQ(turnedAt.count(closed), 0u) << "four parts left: still calm";
    EXPECT_FALSE(book.Find(open)->IsCalm());
    EXPECT_TRUE(book.Find(closed)->IsCalm());
    EXPECT_NEAR(book.Find(open)->GetPatience(), 0.0f, 1e-6f);
    EXPECT_EQ(book.Find(closed)->GetPatience(), 9.0f / 16.0f);

    // An order that left runs no more; nor does an unknown one.
    book.Remove(closed);
    EXPECT_TRUE(book.AdvancePatience(closed, 7000.0f).empty());
    EXPECT_EQ(book.Find(closed)->GetPatience(), 9.0f / 16.0f);
    EXPECT_TRUE(book.AdvancePatience(99, 1000.0f).empty());
}

TEST(OrderBookTest, FramesThatAreNotSaneRunNoPatienceAndNoGrace)
{
    const float odd[] = {-1000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (const float dt : odd) {
        OrderBook book(Recipes(), 1);
        const int id = Shown(book);
        EXPECT_TRUE(book.AdvancePatience(id, dt).empty()) << dt;
        EXPECT_EQ(book.Find(id)->GetPatience(), 1.0f) << dt;
        book.AdvancePatience(id, 7000.0f);
        book.Close(1.0f);
        EXPECT_TRUE(book.DrainGrace(id, dt).empty()) << dt;
        EXPECT_EQ(book.Find(id)->GetGraceTime(), OrderTimings{}.graceMs) << dt;
        EXPECT_TRUE(book.IsActive(id)) << dt;
    }
    // A bar of fewer than no parts is a bar of none: nothing to show, no tip.
    OrderBook book(Recipes(), 1);
    const int id = book.Release(Record());
    book.SetPatienceBar(id, -3);
    EXPECT_EQ(book.Find(id)->GetSegmentCount(), 0);
    book.AdvancePatience(id, 3500.0f);
    EXPECT_EQ(book.Payment(id).tip, 0);
    // A bar of more parts than a whole number of shown parts can hold is a
    // bar of the most parts: its parts and the tip stay whole numbers.
    const int huge = book.Release(Record());
    book.SetPatienceBar(huge, std::numeric_limits<int>::max());
    EXPECT_EQ(book.Find(huge)->GetSegmentCount(), COrderRules::kMostSegments);
    const OrderEvents events = book.AdvancePatience(huge, 3500.0f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].patience.after, COrderRules::kMostSegments / 2);
    EXPECT_GT(book.Payment(huge).tip, 0);
}

TEST(OrderBookTest, AfterTheClosingACustomerWithNoPatienceWaitsHisGraceThenIsLost)
{
    const struct {
        const char* what;
        bool closed;
        float patienceMs;  // run before the grace (7 s empties it)
        bool served;
        float graceMs;  // drained after, in frames of 100 ms
        bool lost;
        float givenGraceMs = OrderTimings{}.graceMs;  // the book's timings
    } cases[] = {
        {"lost once the grace ran out", true, 7000.0f, false, OrderTimings{}.graceMs, true},
        {"waits a frame short of it", true, 7000.0f, false, OrderTimings{}.graceMs - 100.0f, false},
        {"not before the closing", false, 7000.0f, false, 20000.0f, false},
        {"not while patience is left", true, 6000.0f, false, 20000.0f, false},
        {"not while a little patience is left", true, 6990.0f, false, 20000.0f, false},
        {"not while being served", true, 7000.0f, true, 20000.0f, false},
        {"a shorter grace given", true, 7000.0f, false, 2500.0f, true, 2500.0f},
        {"a frame short of the grace given", true, 7000.0f, false, 2400.0f, false, 2500.0f},
        {"a grace that is no length: lost at once", true, 7000.0f, false, 100.0f, true, -1.0f},
        {"an endless grace: lost at once", true, 7000.0f, false, 100.0f, true, std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        OrderTimings timings;
        timings.graceMs = c.givenGraceMs;
        OrderBook book(Recipes(), 1, timings);
        const int id = Shown(book);
        book.AdvancePatience(id, c.patienceMs);
        if (c.closed)
            book.Close(1.0f);
        if (c.served) {
            for (int step = 0; step < 3; ++step)
                book.SetStepClaimed(id, step);
            book.AddClaimedStep(id);
        }
        int lostEvents = 0;
        for (float drained = 0.0f; drained < c.graceMs; drained += 100.0f) {
            for (const OrderEvent& event : book.DrainGrace(id, 100.0f)) {
                EXPECT_EQ(event.kind, Kind::Lost) << c.what;
                EXPECT_EQ(event.order, id) << c.what;
                ++lostEvents;
            }
        }
        EXPECT_EQ(lostEvents, c.lost ? 1 : 0) << c.what;
        EXPECT_EQ(book.IsActive(id), !c.lost) << c.what;
        if (c.lost) {
            EXPECT_TRUE(book.DrainGrace(id, 100000.0f).empty()) << c.what << ": lost once";
        }
    }
}

TEST(OrderBookTest, TheClosingSetsTheSpeedTheSessionGivesAtItsRank)
{
    const struct {
        float speed;
        float factor;
    } cases[] = {
        {1.0f, 1.0f}, {2.0f, 2.0f}, {0.0f, 1.0f}, {-2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& c : cases) {
        OrderBook book(Recipes(), 1);
        EXPECT_FALSE(book.IsClosed());
        EXPECT_EQ(book.GetSpeedFactor(), 1.0f);
        book.Close(c.speed);
        EXPECT_TRUE(book.IsClosed());
        EXPECT_EQ(book.GetSpeedFactor(), c.factor) << c.speed;
    }
    // The session closes its book with the level's time, at gold twice as
    // fast.
    for (const int money : {0, 300}) {
        LevelData level;
        level.time = 1000.0f;
        level.threshold1 = 100;
        level.threshold2 = 200;
        level.threshold3 = 300;
        // No award text holds the clock here.
        Timings timings;
        for (float& ms : timings.animations.starTextMs)
            ms = -1.0f;
        KitchenSession session(level, 2, timings, Recipes());
        session.AddMoney(money);
        session.AddMoney(0);
        session.AddMoney(0);
        EXPECT_FALSE(session.GetOrders().IsClosed());
        for (int frame = 0; frame < 60; ++frame)
            session.Advance(20.0f, KitchenSession::ViewFacts{});
        EXPECT_TRUE(session.GetOrders().IsClosed()) << money;
        EXPECT_EQ(session.GetOrders().GetSpeedFactor(), money >= 300 ? CMoneyRank::kGoldClosingSpeed : 1.0f) << money;
    }
}

TEST(OrderBookTest, StepsAreClaimedAndDoneInTheRecipesOrderUntilTheDishMayBeServed)
{
    OrderBook book(Recipes(), 1);
    const int id = Shown(book, Record(), true);
    const COrderRules& rules = *book.Find(id);
    EXPECT_EQ(rules.GetCurrentStep(), 1) << "the saucepan, after its tomato";
    EXPECT_EQ(rules.NextStepForSupplier("tomato"), 0);
    EXPECT_EQ(rules.NextStepForSupplier("cheese"), -1) << "after the saucepan";
    // Step, claim, what is done shows: the tomato brings the saucepan up;
    // the saucepan's work opens the cheese; the cheese is the last.
    const struct {
        int step;
        bool device;
        int nextStep;
        bool groupFinished;
        bool allDone;
        bool readyAfter;
    } steps[] = {
        {0, false, 1, false, false, false},
        {1, true, -1, true, false, false},
        {2, false, -1, false, true, true},
    };
    for (const auto& s : steps) {
        EXPECT_FALSE(book.IsReadyToServe(id)) << s.step;
        book.SetStepClaimed(id, s.step);
        if (s.device) {
            ASSERT_TRUE(book.SetBusy(id, true));
            ASSERT_TRUE(book.SetBusy(id, false));
        }
        const OrderEvents events = book.SetStepDone(id, s.step);
        ASSERT_EQ(Kinds(events), std::vector<Kind>{Kind::StepDone}) << s.step;
        EXPECT_EQ(events[0].order, id);
        EXPECT_EQ(events[0].step.nextStep, s.nextStep) << s.step;
        EXPECT_EQ(events[0].step.groupFinished, s.groupFinished) << s.step;
        EXPECT_EQ(events[0].step.allDone, s.allDone) << s.step;
        EXPECT_EQ(book.IsReadyToServe(id), s.readyAfter) << s.step;
    }
    EXPECT_TRUE(book.SetStepDone(id, 3).empty()) << "a step outside the recipe shows nothing";
    book.SetOpen(id, false);
    EXPECT_FALSE(book.IsReadyToServe(id)) << "a closed card";
    book.SetOpen(id, true);
    book.AddClaimedStep(id);
    EXPECT_FALSE(book.IsReadyToServe(id)) << "served once";
    EXPECT_TRUE(rules.IsBeingServed());
    EXPECT_FALSE(book.IsReadyToServe(99));
}

TEST(OrderBookTest, APaymentIsPricedAtTheBooksLevelAndTippedByThePatienceLeft)
{
    const struct {
        const char* what;
        int level;
        OrderKind kind;
        float drainMs;  // of 7 s, closed card
        int32_t base;
        int32_t tip;
    } cases[] = {
        {"first restaurant, full patience", 1, OrderKind::Ordinary, 0.0f, 35, 7},
        {"second restaurant", 6, OrderKind::Ordinary, 0.0f, 40, 8},
        {"last restaurant", 50, OrderKind::Ordinary, 0.0f, 70, 14},
        {"half the patience", 1, OrderKind::Ordinary, 3500.0f, 35, 3},
        {"none left", 1, OrderKind::Ordinary, 7000.0f, 35, 0},
        {"special pays its own price", 1, OrderKind::Special, 0.0f, 120, 24},
    };
    for (const auto& c : cases) {
        OrderBook book(Recipes(), c.level);
        const int id = Shown(book, Record("dish", 7, 7, c.kind));
        book.AdvancePatience(id, c.drainMs);
        const OrderPayment pay = book.Payment(id);
        EXPECT_EQ(pay.base, c.base) << c.what;
        EXPECT_EQ(pay.tip, c.tip) << c.what;
    }
    EXPECT_EQ(OrderBook(Recipes(), 1).Payment(1).base, 0) << "no such order";
}

TEST(OrderBookTest, ThePanelsLayoutEndsInTheFrameItsTimePassesItsLengthAndAnOddLengthEndsAtOnce)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float layoutMs;
        float dt;
        int frames;
    } cases[] = {
        // Fifteen frames reach 300 ms; the layout ends once it is passed.
        {300.0f, 20.0f, 16}, {300.0f, 40.0f, 8}, {300.0f, 7.0f, 43}, {0.0f, 20.0f, 1},
        {-5.0f, 20.0f, 1},   {kNaN, 20.0f, 1},   {kInf, 20.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layoutMs << " ms in frames of " << c.dt);
        OrderTimings timings;
        timings.panelLayoutMs = c.layoutMs;
        OrderBook book(Recipes(), 1, timings);
        EXPECT_FALSE(book.IsLayingOut());
        EXPECT_FALSE(book.AdvanceLayout(c.dt)) << "no layout to end";
        book.StartLayout();
        int frame = 0;
        bool ended = false;
        while (!ended && frame < 100) {
            ++frame;
            ended = book.AdvanceLayout(c.dt);
            EXPECT_EQ(book.IsLayingOut(), !ended);
        }
        EXPECT_EQ(frame, c.frames);
        EXPECT_EQ(book.GetLayoutTime(), book.GetLayoutMs()) << "the cards stand at their places";
        EXPECT_FALSE(book.AdvanceLayout(c.dt)) << "it ends once";
    }
    // Frames that are not sane move nothing; a change starts it over.
    OrderBook book(Recipes(), 1);
    book.StartLayout();
    for (const float dt : {kNaN, -20.0f, kInf, -kInf, 0.0f})
        EXPECT_FALSE(book.AdvanceLayout(dt)) << dt;
    EXPECT_EQ(book.GetLayoutTime(), 0.0f);
    EXPECT_FALSE(book.AdvanceLayout(200.0f));
    book.StartLayout();
    EXPECT_EQ(book.GetLayoutTime(), 0.0f);
    for (int frame = 0; frame < 15; ++frame)
        EXPECT_FALSE(book.AdvanceLayout(20.0f)) << frame;
    EXPECT_TRUE(book.AdvanceLayout(20.0f));
}

}  // namespace order_book
}  // namespace

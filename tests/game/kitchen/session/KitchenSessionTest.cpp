// The restaurant level's session without a scene or an engine: the release
// of the customers and its bookkeeping, the money and the rank steps with
// the seventh restaurant's rule, the clock held by an award, the closing and
// the end waiting for what the view still shows, the result it writes, the
// hint charge; and that the program links no SDL or GL library.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "game/kitchen/session/KitchenSession.h"
#include "tests/support/EngineLibraries.h"

namespace {

using Kind = KitchenEvent::Kind;

// The first level of the sixth and of the seventh restaurant.
constexpr int kSixthRestaurant = 43;
constexpr int kSeventhRestaurant = 44;
constexpr float kLevelMs = 60000.0f;

OrderRecord Order(const char* recipe, OrderKind kind = OrderKind::Ordinary)
{
    OrderRecord record;
    record.recipe = recipe;
    record.kind = kind;
    return record;
}

LevelData Level(std::vector<OrderRecord> orders = {Order("a"), Order("b"), Order("c")})
{
    LevelData level;
    level.time = kLevelMs;
    level.threshold1 = 100;
    level.threshold2 = 200;
    level.threshold3 = 300;
    level.orders = std::move(orders);
    return level;
}

std::vector<Kind> Kinds(const std::vector<KitchenEvent>& events)
{
    std::vector<Kind> kinds;
    for (const KitchenEvent& event : events)
        kinds.push_back(event.kind);
    return kinds;
}

bool Has(const std::vector<KitchenEvent>& events, Kind kind)
{
    return std::any_of(events.begin(), events.end(), [kind](const KitchenEvent& e) { return e.kind == kind; });
}

// A recipe of one step for every name.
OrderBook::RecipeLookup AnyRecipe()
{
    return [](const std::string& name) {
        GF::THolder<CRecept> recept(new CRecept());
        recept->name = name;
        recept->ingredients.emplace_back();
        return recept;
    };
}

// The panel holds `cards` cards: orders are released into the book, or
// leave it without a card flying off.
void SetCards(KitchenSession& session, int cards)
{
    OrderBook& book = session.GetOrders();
    while (book.GetCardCount() > cards)
        book.Remove(book.GetCards().front());
    while (book.GetCardCount() < cards)
        ASSERT_NE(book.Release(Order("a")), 0);
}

// Runs the clock with no view: `ms` in steps of `step`, `cards` on the
// panel (their orders' frame not run); the events of the whole run.
std::vector<KitchenEvent> PlayFor(KitchenSession& session, float ms, int cards = 1, float step = 20.0f)
{
    std::vector<KitchenEvent> all;
    KitchenSession::ViewFacts facts;
    SetCards(session, cards);
    for (float t = 0.0f; t < ms; t += step) {
        session.Advance(step, facts);
        for (const KitchenEvent& event : session.TakeEvents())
            all.push_back(event);
    }
    return all;
}

TEST(KitchenSessionTest, CustomersAreDueAtOnceWithNoCardElseAfterTheIntervalAndOnlyWhileThereIsRoom)
{
    const struct {
        int level;
        int cards;
        bool lastRefused;
        float ms;
        bool due;
        bool taken;
    } cases[] = {
        // No card waits: due at once (unless the panel refused the last).
        {2, 0, false, 20.0f, true, true},
        {2, 0, true, 20.0f, false, true},
        {2, 0, true, CLevelClock::kOrderIntervalMs + 20.0f, true, true},
        // Cards wait: due only after the interval. A record is taken (when
        // due, or as the level starts) while there is room.
        {2, 1, false, CLevelClock::kOrderIntervalMs - 20.0f, false, true},
        {2, 2, false, CLevelClock::kOrderIntervalMs + 20.0f, true, true},
        {2, 3, false, CLevelClock::kOrderIntervalMs + 20.0f, true, false},
        // The first level has one customer at a time.
        {1, 1, false, CLevelClock::kOrderIntervalMs + 20.0f, true, false},
        {1, 0, false, 20.0f, true, true},
    };
    for (const auto& c : cases) {
        KitchenSession session(Level(), c.level, {}, AnyRecipe());
        session.OrderPlaced(!c.lastRefused);
        const std::vector<KitchenEvent> events = PlayFor(session, c.ms, c.cards);
        EXPECT_EQ(Has(events, Kind::OrderDue), c.due) << "level " << c.level << ", cards " << c.cards;
        const OrderRecord* record = session.TakeOrderForRelease(c.cards);
        EXPECT_EQ(record != nullptr, c.taken) << "level " << c.level << ", cards " << c.cards;
        if (record) {
            EXPECT_EQ(record->recipe, "a");
            EXPECT_EQ(session.GetClock().GetOrderTimer(), 0.0f) << "a record taken starts the interval again";
            EXPECT_EQ(session.GetNextOrder(), 1);
        }
    }
}

TEST(KitchenSessionTest, TheRecordsCycleTheSpecialOrderComesOnceAndARefusedOneWaitsTheInterval)
{
    KitchenSession session(Level({Order("a"), Order("s", OrderKind::Special), Order("b")}), 2, {}, AnyRecipe());
    std::string released;
    for (int i = 0; i < 5; ++i) {
        const OrderRecord* record = session.TakeOrderForRelease(0);
        ASSERT_TRUE(record);
        released += record->recipe;
    }
    EXPECT_EQ(released, "asbab");
    EXPECT_TRUE(session.IsSpecialReleased());

    session.OrderPlaced(false);
    EXPECT_TRUE(session.IsReleaseFailed());
    EXPECT_FALSE(Has(PlayFor(session, 1000.0f, 0), Kind::OrderDue)) << "a refused record is not retried every frame";
    session.OrderPlaced(true);
    EXPECT_TRUE(Has(PlayFor(session, 20.0f, 0), Kind::OrderDue));

    KitchenSession none(Level({}), 2, {}, AnyRecipe());
    EXPECT_EQ(none.TakeOrderForRelease(0), nullptr);

    // With no record left to take (none at all, or only the special order
    // already given), the interval runs on: nothing was released.
    const struct {
        const char* what;
        std::vector<OrderRecord> records;
        int taken;
    } left[] = {
        {"no records", {}, 0},
        {"the special order given", {Order("s", OrderKind::Special)}, 1},
    };
    for (const auto& c : left) {
        KitchenSession drained(Level(c.records), 2, {}, AnyRecipe());
        for (int i = 0; i < c.taken; ++i)
            ASSERT_NE(drained.TakeOrderForRelease(0), nullptr) << c.what;
        PlayFor(drained, 1000.0f, 1);
        const float timer = drained.GetClock().GetOrderTimer();
        ASSERT_GT(timer, 0.0f) << c.what;
        EXPECT_EQ(drained.TakeOrderForRelease(0), nullptr) << c.what;
        EXPECT_EQ(drained.GetClock().GetOrderTimer(), timer) << c.what;
    }
}

TEST(KitchenSessionTest, MoneyStepsTheRankOneStarPerPaymentAndTheLastRestaurantCountsOnlyGold)
{
    const struct {
        int level;
        std::vector<int> payments;
        std::vector<int> ranks;  // after each payment
        int finalRank;
    } cases[] = {
        {1, {50, 50, 150, 0, 50}, {0, 1, 2, 2, 3}, 3},
        // One step a payment, however much it pays; the next payment (even
        // of nothing) takes the next.
        {1, {1000, 0, 0, 0}, {1, 2, 3, 3}, 3},
        {1, {150, -100}, {1, 1}, 1},
        {kSixthRestaurant, {300, 0, 0}, {1, 2, 3}, 3},
        // Silver is given at the start; gold becomes the chef's hat.
        {kSeventhRestaurant, {0, 250, 50}, {2, 2, 4}, 4},
        // Ended without gold, the seventh restaurant's level is lost.
        {kSeventhRestaurant, {0, 299}, {2, 2}, 0},
    };
    for (const auto& c : cases) {
        KitchenSession session(Level(), c.level, {}, AnyRecipe());
        session.Start();
        int money = 0;
        for (size_t i = 0; i < c.payments.size(); ++i) {
            const int before = session.GetRank();
            session.AddMoney(c.payments[i]);
            money += c.payments[i];
            EXPECT_EQ(session.GetRank(), c.ranks[i]) << "level " << c.level << ", payment " << i;
            const std::vector<KitchenEvent> events = session.TakeEvents();
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events[0].kind, Kind::MoneyChanged);
            EXPECT_EQ(events[0].value, money);
            EXPECT_EQ(events[0].amount, c.payments[i]);
            if (c.ranks[i] != before) {
                ASSERT_EQ(Kinds(events), (std::vector<Kind>{Kind::MoneyChanged, Kind::RankChanged}));
                EXPECT_EQ(events[1].value, c.ranks[i]);
            } else {
                EXPECT_EQ(events.size(), 1u) << "level " << c.level << ", payment " << i;
            }
        }
        EXPECT_EQ(session.GetMoney(), money);
        session.EndLevel();
        EXPECT_EQ(session.GetRank(), c.finalRank) << "level " << c.level;
        EXPECT_EQ(session.GetResult().rank, c.finalRank) << "level " << c.level;
    }
}

TEST(KitchenSessionTest, MoneyWrapsRatherThanTrapsAndTheBarFollowsIt)
{
    KitchenSession session(Level(), 1, {}, AnyRecipe());
    session.AddMoney(150);
    EXPECT_FLOAT_EQ(session.BarPosition(), 1.5f);
    session.AddMoney(2147483647);
    EXPECT_LT(session.GetMoney(), 0) << "a wrapping sum";
    EXPECT_EQ(session.GetRank(), 1);
    // Money within a threshold of the lowest int: the bar's difference is
    // taken without overflow, at the foot of the band.
    session.AddMoney(-100);
    EXPECT_FLOAT_EQ(session.BarPosition(), 1.0f);
}

// A handed-back list gives only its room to the next events: those emitted
// while it was handled stay, and its own events are not given again.
TEST(KitchenSessionTest, EventsHandedBackAreNotGivenAgainAndThoseEmittedMeanwhileStay)
{
    KitchenSession session(Level(), 1, {}, AnyRecipe());
    session.AddMoney(10);
    session.AddMoney(20);
    std::vector<KitchenEvent> handled = session.TakeEvents();
    ASSERT_EQ(Kinds(handled), (std::vector<Kind>{Kind::MoneyChanged, Kind::MoneyChanged}));
    // Emitted while the first two are handled.
    session.AddMoney(30);
    session.ReturnEvents(std::move(handled));
    std::vector<KitchenEvent> next = session.TakeEvents();
    ASSERT_EQ(Kinds(next), std::vector<Kind>{Kind::MoneyChanged});
    EXPECT_EQ(next.front().value, 60);
    session.ReturnEvents(std::move(next));
    EXPECT_TRUE(session.TakeEvents().empty());
    session.AddMoney(5);
    EXPECT_EQ(Kinds(session.TakeEvents()), std::vector<Kind>{Kind::MoneyChanged});
}

TEST(KitchenSessionTest, TheRankIsFinalOnceTheLevelEndsAndAStartOutOfTurnLowersNone)
{
    // A start after the chef's hat keeps it.
    KitchenSession seventh(Level(), kSeventhRestaurant, {}, AnyRecipe());
    seventh.Start();
    seventh.AddMoney(300);
    ASSERT_EQ(seventh.GetRank(), CMoneyRank::kChefsHat);
    seventh.Start();
    EXPECT_EQ(seventh.GetRank(), CMoneyRank::kChefsHat);
    // Ended below gold, the seventh restaurant's rank is none, and stays so.
    KitchenSession lost(Level(), kSeventhRestaurant, {}, AnyRecipe());
    lost.Start();
    lost.EndLevel();
    lost.Start();
    EXPECT_EQ(lost.GetRank(), 0);
    EXPECT_EQ(lost.GetResult().rank, 0);
    // Money paid after the end (a coin landing late) steps no rank.
    KitchenSession ended(Level(), 2, {}, AnyRecipe());
    ended.AddMoney(150);
    ended.EndLevel();
    ended.TakeEvents();
    ended.AddMoney(1000);
    ended.StepRank();
    EXPECT_FALSE(Has(ended.TakeEvents(), Kind::RankChanged));
    EXPECT_EQ(ended.GetRank(), 1);
    EXPECT_EQ(ended.GetResult().rank, 1);
}

TEST(KitchenSessionTest, FramesHoldsAndServedNumbersThatAreNotSaneAreTakenSafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A frame or an award hold that is no time changes no clock.
    for (const float odd : {-500.0f, nan, inf, -inf}) {
        KitchenSession session(Level(), 2, {}, AnyRecipe());
        session.Advance(1000.0f, {});
        session.Advance(odd, {});
        EXPECT_EQ(session.GetClock().GetElapsed(), 1000.0f) << odd;
        EXPECT_EQ(session.GetHintCharge().GetMs(), 1000.0f) << odd;
        session.HoldClock(odd);
        session.Advance(100.0f, {});
        EXPECT_EQ(session.GetClock().GetElapsed(), 1100.0f) << "a hold of " << odd << " holds nothing";
    }
    // Patience outside 0 .. 1 counts as its nearest end, not a number as 0.
    const struct {
        float patience;
        int hearts;
        int quick;
    } served[] = {
        {nan, 0, 0}, {2.0f, CServeTally::kHeartsPerOrder, 1}, {-1.0f, 0, 0}, {inf, CServeTally::kHeartsPerOrder, 1}};
    for (const auto& c : served) {
        KitchenSession session(Level(), 2, {}, AnyRecipe());
        session.OrderServed(c.patience);
        EXPECT_EQ(session.GetTally().GetHearts(), c.hearts) << c.patience;
        EXPECT_EQ(session.GetTally().GetQuickOrders(), c.quick) << c.patience;
    }
    // A dish's amount that is not a number or negative pays nothing, and the
    // sums stay within the result's whole numbers.
    KitchenSession session(Level(), 2, {}, AnyRecipe());
    session.DishPaid(nan, -3);
    session.DishPaid(inf, 2);
    session.DishPaid(-5.0f, 0);
    EXPECT_EQ(session.GetTally().GetServedValue(), 0.0f) << "no amount was paid yet";
    EXPECT_EQ(session.GetTally().GetServedIngredients(), 2);
    session.DishPaid(1e30f, std::numeric_limits<int>::max());
    session.DishPaid(10.0f, 5);
    session.EndLevel();
    EXPECT_EQ(session.GetResult().servedValue, 1000000000);
    EXPECT_EQ(session.GetResult().ingredients, std::numeric_limits<int>::max());
}

TEST(KitchenSessionTest, AnAwardHoldsTheClockAndTheLastQuarterSlowsTheCustomers)
{
    KitchenSession session(Level(), 2, {}, AnyRecipe());
    session.HoldClock(500.0f);
    PlayFor(session, 500.0f);
    EXPECT_EQ(session.GetClock().GetElapsed(), 0.0f) << "the clock stands while the award text plays";
    PlayFor(session, 100.0f);
    EXPECT_FLOAT_EQ(session.GetClock().GetElapsed(), 100.0f);

    const std::vector<KitchenEvent> events = PlayFor(session, 0.75f * kLevelMs, 3);
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(), [](const KitchenEvent& e) { return e.kind == Kind::HurryBegan; }),
        1);
    const float before = session.GetClock().GetOrderTimer();
    PlayFor(session, 200.0f, 3);
    EXPECT_NEAR(session.GetClock().GetOrderTimer() - before, 200.0f * CLevelClock::kHurryPace, 0.01f);
}

TEST(KitchenSessionTest, TheOrdersCloseOnceAndTheLevelEndsOnlyWhenTheViewIsDone)
{
    const struct {
        int cards;
        bool panelIdle;
        bool flights;
        bool award;
        bool ends;
    } cases[] = {
        {0, true, false, false, true}, {1, true, false, false, false}, {0, false, false, false, false},
        {0, true, true, false, false}, {0, true, false, true, false},
    };
    for (const auto& c : cases) {
        KitchenSession session(Level(), 2, {}, AnyRecipe());
        // An award text that has not played yet (its frames are not run):
        // the clock stands its first frame.
        if (c.award)
            session.StartAward(20.0f);
        PlayFor(session, c.award ? kLevelMs : kLevelMs - 20.0f, 1);
        // The panel's cards move: the book's layout runs.
        if (!c.panelIdle)
            session.GetOrders().StartLayout();
        SetCards(session, c.cards);
        KitchenSession::ViewFacts facts{c.flights};
        const float charge = session.GetHintCharge().GetMs();
        session.Advance(20.0f, facts);
        std::vector<KitchenEvent> events = session.TakeEvents();
        EXPECT_EQ(session.GetHintCharge().GetMs(), c.ends ? charge : charge + 20.0f)
            << "the frame that ends the level charges no hint";
        ASSERT_TRUE(Has(events, Kind::OrdersClosed));
        EXPECT_FALSE(Has(events, Kind::OrderDue)) << "no customer comes once the time is up";
        EXPECT_EQ(Has(events, Kind::LevelEnded), c.ends) << c.cards << c.panelIdle << c.flights << c.award;
        EXPECT_EQ(session.IsEnded(), c.ends);
        session.Advance(20.0f, facts);
        events = session.TakeEvents();
        EXPECT_FALSE(Has(events, Kind::OrdersClosed)) << "the orders close once";
        if (!c.ends) {
            session.GetOrders().AdvanceLayout(session.GetTimings().orders.panelLayoutMs + 1.0f);
            SetCards(session, 0);
            session.AdvanceAward(20.0f);
            session.AdvanceAward(20.0f);
            session.Advance(20.0f, KitchenSession::ViewFacts{});
            EXPECT_EQ(Kinds(session.TakeEvents()), std::vector<Kind>{Kind::LevelEnded}) << "once the view is done";
        }
        const float elapsed = session.GetClock().GetElapsed();
        session.Advance(20.0f, KitchenSession::ViewFacts{});
        EXPECT_TRUE(session.TakeEvents().empty()) << "an ended level stands";
        EXPECT_EQ(session.GetClock().GetElapsed(), elapsed);
    }
}

TEST(KitchenSessionTest, ThePanelDrainsTwiceAsFastWhenTheOrdersCloseAtGold)
{
    // No award text holds the clock here.
    Timings timings;
    for (float& ms : timings.animations.starTextMs)
        ms = -1.0f;
    for (const int money : {0, 100, 200, 300}) {
        KitchenSession session(Level(), 2, timings, AnyRecipe());
        for (int i = 0; i < 3; ++i)
            session.AddMoney(i == 0 ? money : 0);
        session.TakeEvents();
        const std::vector<KitchenEvent> events = PlayFor(session, kLevelMs, 1);
        const auto closed = std::find_if(events.begin(), events.end(),
                                         [](const KitchenEvent& e) { return e.kind == Kind::OrdersClosed; });
        ASSERT_NE(closed, events.end());
        EXPECT_EQ(closed->value, session.GetRank());
        EXPECT_EQ(closed->speed, money >= 300 ? CMoneyRank::kGoldClosingSpeed : 1.0f) << money;
    }
}

TEST(KitchenSessionTest, TheResultCountsTheLevelsCustomersMoneyAndHints)
{
    KitchenSession session(Level(), 2, {}, AnyRecipe());
    session.OrderServed(1.0f);
    session.DishPaid(12.75f, 3);
    session.AddMoney(150);
    session.OrderServed(0.25f);
    session.DishPaid(10.5f, 2);
    PlayFor(session, CHintCharge::kFullMs, 1);
    EXPECT_TRUE(session.UseHint());
    session.HintGiven();
    EXPECT_FALSE(session.UseHint()) << "an empty charge gives no hint";
    PlayFor(session, kLevelMs, 1);
    // Served after the level's time: not in time.
    session.OrderServed(0.6f);
    session.EndLevel();
    EXPECT_TRUE(Has(session.TakeEvents(), Kind::LevelEnded));
    const LevelResult& result = session.GetResult();
    EXPECT_FALSE(result.bonus);
    EXPECT_EQ(result.orders, 3);
    EXPECT_EQ(result.score, 150);
    EXPECT_EQ(result.rank, 1);
    EXPECT_EQ(result.ordersServed, 3);
    EXPECT_EQ(result.ordersInTime, 2);
    EXPECT_EQ(result.quickOrders, 2);
    EXPECT_EQ(result.hearts, 7 + 1 + 4);
    EXPECT_EQ(result.servedValue, 23);
    EXPECT_EQ(result.ingredients, 5);
    EXPECT_EQ(result.hintsUsed, 1);

    // Ending again changes nothing and says nothing.
    session.AddMoney(1000);
    session.TakeEvents();
    session.EndLevel();
    EXPECT_TRUE(session.TakeEvents().empty());
    EXPECT_EQ(session.GetResult().score, 150);
}

TEST(KitchenSessionTest, TheHintChargeFillsWithPlayUntilTheLevelEnds)
{
    KitchenSession session(Level(), 2, {}, AnyRecipe());
    EXPECT_FALSE(session.UseHint());
    PlayFor(session, CHintCharge::kFullMs - 20.0f, 1);
    EXPECT_FALSE(session.GetHintCharge().IsFull());
    EXPECT_FALSE(session.UseHint());
    PlayFor(session, 20.0f, 1);
    EXPECT_TRUE(session.GetHintCharge().IsFull());
    EXPECT_TRUE(session.UseHint());
    EXPECT_TRUE(session.UseHint()) << "the charge empties only when a hint is given";
    EXPECT_EQ(session.GetTally().GetHintsUsed(), 2);
    session.HintGiven();
    EXPECT_EQ(session.GetHintCharge().GetMs(), 0.0f);
    session.EndLevel();
    PlayFor(session, 100.0f, 1);
    EXPECT_EQ(session.GetHintCharge().GetMs(), 0.0f);
}

TEST(KitchenSessionTest, TheTimingsAreTheGamesUnlessGiven)
{
    EXPECT_EQ(KitchenSession(Level(), 2).GetTimings().levelEndWaitMs, 1500.0f);
    Timings quick;
    quick.levelEndWaitMs = 0.0f;
    EXPECT_EQ(KitchenSession(Level(), 2, quick).GetTimings().levelEndWaitMs, 0.0f);
    // The orders wait as the session's timings say.
    quick.orders.graceMs = 1234.0f;
    EXPECT_EQ(KitchenSession(Level(), 2, quick).GetOrders().GetTimings().graceMs, 1234.0f);
    const KitchenSession empty;
    EXPECT_EQ(empty.GetMoney(), 0);
    EXPECT_EQ(empty.GetRank(), 0);
    EXPECT_TRUE(empty.GetClock().IsTimeUp()) << "no level, no time";
}

// The session's program is linked with --as-needed and only the session
// library: none of the engine's shared libraries may be in its memory.
TEST(KitchenSessionLinkTest, NoSdlOrGlLibraryIsLoaded)
{
    bool mapsRead = false;
    for (const std::string& line : EngineLibrariesLoaded(mapsRead))
        ADD_FAILURE() << "an engine library is loaded: " << line;
    EXPECT_TRUE(mapsRead) << "/proc/self/maps";
}

}  // namespace

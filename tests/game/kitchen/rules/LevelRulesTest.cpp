// The level rules without a scene: the thresholds and the price of the next
// star, the rank steps of a restaurant level (and of the seventh
// restaurant), the level clock with its hurry and the customers' pace, the
// order closing and the level's end, the hearts and quick orders, the hint
// button's charge, and the bonus level's count rank, goal, per cent, clock,
// throws, end and sums.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/common/files/RestaurantLevels.h"
#include "game/kitchen/rules/BonusClock.h"
#include "game/kitchen/rules/BonusRules.h"
#include "game/kitchen/rules/HintCharge.h"
#include "game/kitchen/rules/LevelClock.h"
#include "game/kitchen/rules/MoneyRank.h"
#include "game/kitchen/rules/RankThresholds.h"
#include "game/kitchen/rules/ServeTally.h"
#include "game/kitchen/session/LevelResult.h"

namespace {

// Rank 1 comes at 100, rank 2 at 200 and rank 3 at 300. The money cases below step ranks against
// these thresholds, and the bar cases use them as the edges of each band.
constexpr RankThresholds kSteps = {100, 200, 300};
// The last level of the sixth restaurant and the first of the seventh.
constexpr int kSixth = GlobalLevelNumber(kRestaurantCount, 0);
// Level 50 gives the same answers as kSeventh in every case below. Levels past the seventh
// restaurant's first therefore follow its rules.
constexpr int kSeventh = GlobalLevelNumber(kRestaurantCount, 1);

// LevelThresholds keeps the record's three thresholds in order. NextStarPrice returns the money of
// the star after `rank`: the first threshold for rank 0 or below, the second for rank 1, the third
// for rank 2. For rank 3 or above it returns -1, meaning there is no further star.
TEST(RankThresholdsTest, TheLevelsThresholdsInRankOrderAndThePriceOfTheNextStar)
{
    LevelData level;
    level.threshold1 = 150;
    level.threshold2 = 400;
    level.threshold3 = 900;
    const RankThresholds thresholds = LevelThresholds(level);
    EXPECT_EQ(thresholds, (RankThresholds{150, 400, 900}));
    const struct {
        int rank;
        int32_t price;
    } cases[] = {{-1, 150}, {0, 150}, {1, 400}, {2, 900}, {3, -1}, {4, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(NextStarPrice(thresholds, c.rank), c.price) << "rank " << c.rank;
}

TEST(MoneyRankTest, OneStepPerCallAtEachThresholdAndTheLastRestaurantCountsOnlyGold)
{
    const struct {
        int level;
        int rank;
        int32_t money;
        int next;
    } cases[] = {
        {1, 0, 99, 0},         {1, 0, 100, 1},          {1, 0, 1000, 1},         {1, 1, 199, 1},
        {1, 1, 200, 2},        {1, 2, 299, 2},          {1, 2, 300, 3},          {1, 3, 100000, 3},
        {kSixth, 2, 300, 3},   {kSixth, 0, -50, 0},     {kSeventh, 0, 100, 0},   {kSeventh, 1, 200, 1},
        {kSeventh, 2, 299, 2}, {kSeventh, 2, 300, 4},   {kSeventh, 4, 100000, 4}, {50, 2, 300, 4},
    };
    // StepRank moves at most one rank per call. Rank 0 with 1000 reaches only rank 1, though 1000
    // passes all three thresholds. Negative money keeps rank 0.
    for (const auto& c : cases) {
        const CMoneyRank rules(kSteps, c.level);
        // In the seventh restaurant the first two thresholds step nothing: rank 0 at 100 stays 0
        // and rank 1 at 200 stays 1. From rank 2, reaching 300 jumps straight to rank 4, and rank
        // 4 is kept.
        EXPECT_EQ(rules.StepRank(c.rank, c.money), c.next)
            << "level " << c.level << ", rank " << c.rank << ", money " << c.money;
    }
}

TEST(MoneyRankTest, TheSeventhRestaurantStartsAtSilverAndEndsWithTheChefsHatOrNothing)
{
    const struct {
        int level;
        bool last;
        int start;
        int endFrom[5];
    } cases[] = {
        {1, false, 0, {0, 1, 2, 3, 4}},
        {kSixth, false, 0, {0, 1, 2, 3, 4}},
        {kSeventh, true, 2, {0, 0, 0, 4, 4}},
        {50, true, 2, {0, 0, 0, 4, 4}},
    };
    // In the last restaurant play starts at rank 2. FinalRank turns ranks 0 to 2 into 0, and ranks
    // 3 and 4 into 4. Earlier restaurants start at 0 and keep whatever rank was reached.
    for (const auto& c : cases) {
        const CMoneyRank rules(kSteps, c.level);
        EXPECT_EQ(rules.IsLastRestaurant(), c.last) << "level " << c.level;
        EXPECT_EQ(rules.StartRank(), c.start) << "level " << c.level;
        for (int rank = 0; rank <= 4; ++rank)
            EXPECT_EQ(rules.FinalRank(rank), c.endFrom[rank]) << "level " << c.level << ", rank " << rank;
    }
}

TEST(MoneyRankTest, TheBarStandsAtTheRankPlusTheShareOfItsBand)
{
    const struct {
        RankThresholds thresholds;
        int rank;
        int32_t money;
        float position;
    } cases[] = {
        {kSteps, 0, 0, 0.0f},     {kSteps, 0, 50, 0.5f},   {kSteps, 0, 150, 1.0f},  {kSteps, 1, 150, 1.5f},
        {kSteps, 1, 100, 1.0f},   {kSteps, 2, 250, 2.5f},  {kSteps, 2, 100, 2.0f},  {kSteps, 2, 300, 3.0f},
        {kSteps, 0, -40, 0.0f},   {{100, 100, 300}, 1, 100, 2.0f},
    };
    // BarPosition is the rank plus the share of its band that has been earned, clamped to 0..1.
    // For rank 2 with 250, the band is 200..300, so 2 + 50/100 = 2.5. For rank 2 with 100 the bar
    // stays at 2.0, and rank 0 with 150 stops at 1.0. With thresholds {100, 100, 300}, rank 1's
    // band has no width, and 100 already fills it: 2.0.
    for (const auto& c : cases) {
        const CMoneyRank rules(c.thresholds, 1);
        EXPECT_FLOAT_EQ(rules.BarPosition(c.rank, c.money), c.position)
            << "rank " << c.rank << ", money " << c.money;
    }
}

TEST(MoneyRankTest, TheLastCustomersDrainTwiceAsFastOnlyAtGold)
{
    const float speeds[5] = {1.0f, 1.0f, 1.0f, 2.0f, 1.0f};
    // Only rank 3 doubles the closing speed. Rank 4 drains at the normal pace again.
    for (int rank = 0; rank <= 4; ++rank)
        EXPECT_EQ(CMoneyRank::ClosingSpeed(rank), speeds[rank]) << "rank " << rank;
}

TEST(LevelClockTest, AnAwardHoldsTheClockAndTheLastQuarterSlowsTheCustomers)
{
    CLevelClock clock;
    // The order timer runs beside the level time. The Fraction is elapsed time over the level
    // time: 1000 / 10000 = 0.1.
    clock.Start(10000.0f);
    EXPECT_EQ(clock.Fraction(), 0.0f);
    clock.Advance(1000.0f);
    EXPECT_FLOAT_EQ(clock.Fraction(), 0.1f);
    EXPECT_FLOAT_EQ(clock.GetOrderTimer(), 1000.0f);
    // The award's pause drains before the level time runs on; the release
    // timer runs meanwhile.
    clock.Pause(500.0f);
    // The first 300 ms cut the 500 ms pause to 200. The second 300 ms drains the remaining 200,
    // but its extra 100 ms is not added to the elapsed time. Only the third advance moves elapsed
    // time from 1000 to 1300. The order timer counts all 900 ms: 1000 + 900 = 1900.
    clock.Advance(300.0f);
    EXPECT_FLOAT_EQ(clock.GetElapsed(), 1000.0f);
    EXPECT_FLOAT_EQ(clock.GetPause(), 200.0f);
    clock.Advance(300.0f);
    EXPECT_FLOAT_EQ(clock.GetElapsed(), 1000.0f);
    clock.Advance(300.0f);
    EXPECT_FLOAT_EQ(clock.GetElapsed(), 1300.0f);
    EXPECT_FLOAT_EQ(clock.GetOrderTimer(), 1900.0f);
    clock.OrderReleased();
    EXPECT_EQ(clock.GetOrderTimer(), 0.0f);
    // Three quarters in, the hurry starts and the timer runs at 0.6.
    clock.Advance(7500.0f - 1300.0f);
    EXPECT_FALSE(clock.IsHurry());
    clock.OrderReleased();
    clock.Advance(100.0f);
    EXPECT_TRUE(clock.IsHurry());
    EXPECT_FLOAT_EQ(clock.GetOrderTimer(), 60.0f);
    EXPECT_TRUE(clock.IsInTime());
    // Past the time: the fraction stays at 1, the timer stops, the orders
    // close once.
    EXPECT_FALSE(clock.CloseOrders());
    // Elapsed time is 7600 + 2300 = 9900, so the time is not yet up. The next 100 ms reaches
    // 10000, which counts as up. That step leaves the order timer where it stood at 9900.
    clock.Advance(2300.0f);
    EXPECT_FALSE(clock.IsTimeUp());
    const float timer = clock.GetOrderTimer();
    clock.Advance(100.0f);
    EXPECT_TRUE(clock.IsTimeUp());
    EXPECT_FALSE(clock.IsInTime());
    EXPECT_EQ(clock.Fraction(), 1.0f);
    EXPECT_EQ(clock.GetOrderTimer(), timer);
    EXPECT_TRUE(clock.CloseOrders());
    EXPECT_FALSE(clock.CloseOrders());
    EXPECT_TRUE(clock.AreOrdersClosed());
}

TEST(LevelClockTest, ALevelWithoutTimeIsUpAtOnce)
{
    // With no level time, the fraction is already 1. The first advance brings the hurry but adds
    // nothing to the order timer.
    CLevelClock clock;
    clock.Start(0.0f);
    EXPECT_EQ(clock.Fraction(), 1.0f);
    clock.Advance(16.0f);
    EXPECT_TRUE(clock.IsHurry());
    EXPECT_EQ(clock.GetOrderTimer(), 0.0f);
    EXPECT_TRUE(clock.CloseOrders());
}

TEST(LevelClockTest, TheNextCustomerIsDueAtOnceWithNoCardElseAfterTheInterval)
{
    const struct {
        float waited;
        int cards;
        bool failed;
        bool due;
    } cases[] = {
        {0.0f, 0, false, true},     {0.0f, 0, true, false},   {0.0f, 1, false, false}, {5000.0f, 2, false, false},
        {5001.0f, 2, false, true},  {5001.0f, 0, true, true}, {4999.0f, 3, false, false},
    };
    // IsOrderDue fires at once only when no card is up and nothing has failed; a failure blocks
    // that shortcut. Otherwise the wait must be over 5000 ms: 5000 is not enough, 5001 is. That
    // holds whatever the card count or the failure.
    for (const auto& c : cases) {
        CLevelClock clock;
        clock.Start(100000.0f);
        clock.Advance(c.waited);
        EXPECT_EQ(clock.IsOrderDue(c.cards, c.failed), c.due)
            << c.waited << " ms, " << c.cards << " cards, failed " << c.failed;
    }
    const struct {
        int level;
        int waiting;
        bool room;
    } rooms[] = {{1, 0, true}, {1, 1, false}, {2, 0, true}, {2, 2, true}, {2, 3, false}, {50, 2, true}, {50, 4, false}};
    // HasRoom depends on the level. Level 1 has room only with nobody waiting. Level 2 still has
    // room with two waiting, but not with three. Level 50 has room with two and none with four.
    for (const auto& c : rooms)
        EXPECT_EQ(CLevelClock::HasRoom(c.level, c.waiting), c.room) << "level " << c.level << ", " << c.waiting;
}

TEST(LevelClockTest, TheLevelEndsOnlyWhenEverythingIsDone)
{
    // MayEnd needs the orders closed, which takes the time to run out and then CloseOrders. It
    // also needs no card left, an idle panel, no coin in flight and no award playing. Any one of
    // these alone blocks the end.
    CLevelClock clock;
    clock.Start(100.0f);
    EXPECT_FALSE(clock.MayEnd(0, true, false, false)) << "the orders are still open";
    clock.Advance(100.0f);
    clock.CloseOrders();
    EXPECT_TRUE(clock.MayEnd(0, true, false, false));
    EXPECT_FALSE(clock.MayEnd(1, true, false, false)) << "a card is left";
    EXPECT_FALSE(clock.MayEnd(0, false, false, false)) << "the panel is busy";
    EXPECT_FALSE(clock.MayEnd(0, true, true, false)) << "a coin flies";
    EXPECT_FALSE(clock.MayEnd(0, true, false, true)) << "an award still plays";
}

TEST(ServeTallyTest, HeartsAndQuickOrdersFollowThePatienceLeft)
{
    const struct {
        float patience;
        int hearts;
        int quick;
    } cases[] = {{1.0f, 7, 1}, {0.99f, 6, 1}, {0.5f, 3, 1}, {0.49f, 3, 0}, {0.2f, 1, 0}, {0.1f, 0, 0}, {0.0f, 0, 0}};
    CServeTally total;
    int hearts = 0;
    // Each case serves one order into a fresh tally. Hearts fall with patience: 1.0 gives 7, 0.99
    // gives 6, 0.5 gives 3, 0.2 gives 1, and 0.1 gives none. A quick order needs patience of at
    // least 0.5, so 0.49 gets none.
    for (const auto& c : cases) {
        CServeTally one;
        one.Serve(c.patience, true);
        EXPECT_EQ(one.GetHearts(), c.hearts) << "patience " << c.patience;
        EXPECT_EQ(one.GetQuickOrders(), c.quick) << "patience " << c.patience;
        EXPECT_EQ(one.GetOrdersServed(), 1);
        // Here the in-time flag is patience above 0.3. That makes 1.0, 0.99, 0.5 and 0.49 count in
        // time, four orders, while all seven count as served.
        total.Serve(c.patience, c.patience > 0.3f);
        hearts += c.hearts;
    }
    EXPECT_EQ(total.GetHearts(), hearts);
    EXPECT_EQ(total.GetOrdersServed(), 7);
    EXPECT_EQ(total.GetOrdersInTime(), 4);
    // AddDish sums both values and ingredient counts: 35 + 40 = 75 and 3 + 4 = 7.
    total.AddDish(35.0f, 3);
    total.AddDish(40.0f, 4);
    total.HintUsed();
    EXPECT_EQ(total.GetServedValue(), 75.0f);
    EXPECT_EQ(total.GetServedIngredients(), 7);
    EXPECT_EQ(total.GetHintsUsed(), 1);
    // The results give the served amounts with the fraction cut off.
    const struct {
        std::vector<float> values;
        int whole;
    } amounts[] = {{{35.6f, 40.7f}, 76}, {{0.9f}, 0}, {{}, 0}, {{12.0f}, 12}};
    // 35.6 + 40.7 = 76.3 gives 76, and 0.9 gives 0. A tally with no dishes also gives 0.
    for (const auto& c : amounts) {
        CServeTally tally;
        for (const float value : c.values)
            tally.AddDish(value, 1);
        EXPECT_EQ(tally.GetServedValueWhole(), c.whole) << c.values.size() << " dishes";
    }
}

TEST(HintChargeTest, TheButtonIsReadyAfterThirtySecondsOfPlayAndAHintEmptiesIt)
{
    const struct {
        std::vector<float> frames;
        bool full;
    } cases[] = {
        {{}, false},
        {{29999.0f}, false},
        {{30000.0f}, true},
        {{20000.0f, 9999.0f}, false},
        {{20000.0f, 10000.0f}, true},
    };
    // The charge adds up frame times across calls: 20000 + 9999 is short of 30000, while 20000 +
    // 10000 fills it. Empty sets the count back to 0, so the button needs thirty seconds again.
    for (const auto& c : cases) {
        CHintCharge charge;
        float total = 0.0f;
        for (const float dt : c.frames) {
            charge.Advance(dt);
            total += dt;
        }
        EXPECT_EQ(charge.IsFull(), c.full) << total << " ms";
        EXPECT_EQ(charge.GetMs(), total);
        charge.Empty();
        EXPECT_FALSE(charge.IsFull());
        EXPECT_EQ(charge.GetMs(), 0.0f);
    }
}

TEST(BonusRulesTest, TheGoalIsTheTopThresholdTheLevelHas)
{
    const struct {
        RankThresholds thresholds;
        int goal;
    } cases[] = {{{10, 20, 30}, 30}, {{10, 20, 0}, 20}, {{25, 20, -1}, 25}, {{0, 0, 0}, 0}, {{-5, -1, -2}, 0}};
    // Goal is the largest of the three thresholds, so {25, 20, -1} gives 25. Thresholds of zero or
    // below do not count, so all-negative thresholds give a goal of 0.
    for (const auto& c : cases)
        EXPECT_EQ(CBonusRules::Goal(c.thresholds), c.goal);
}

TEST(BonusRulesTest, ThresholdsTheLevelLacksCountAsNoneAndTheSearchCapsThemByItsList)
{
    const struct {
        RankThresholds thresholds;
        int list;
        int expected[5];  // thresholds 0 to 4
    } cases[] = {
        {{10, 20, 30}, -1, {0, 10, 20, 30, 0}},
        {{10, 20, 30}, 25, {0, 10, 20, 25, 0}},
        {{10, 20, 30}, 5, {0, 5, 5, 5, 0}},
        {{10, 0, 30}, -1, {0, 10, 0, 30, 0}},
        {{-3, 20, 30}, 30, {0, 0, 20, 30, 0}},
    };
    for (const auto& c : cases) {
        // Thresholds 0 and 4 read 0 in every case. A threshold of zero or below reads as 0. A list
        // of -1 caps nothing. A list of 25 lowers the top threshold from 30 to 25, and a list of 5
        // lowers all three to 5.
        const CBonusRules rules(c.thresholds, c.list);
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(rules.Threshold(i), c.expected[i]) << "list " << c.list << ", threshold " << i;
    }
}

TEST(BonusRulesTest, TheCountStepsTheRankAndFillsTheBar)
{
    const CBonusRules rules({10, 20, 30}, -1);
    const CBonusRules gap({10, 0, 30}, -1);
    // Two stars at the same count: the band between them has no width.
    const CBonusRules same({10, 10, 30}, -1);
    const struct {
        const CBonusRules* rules;
        int rank;
        int done;
        int next;
        float position;
    } cases[] = {
        {&rules, 0, 0, 0, 0.0f},  {&rules, 0, 5, 0, 0.5f},  {&rules, 0, 10, 1, 1.0f}, {&rules, 1, 15, 1, 1.5f},
        {&rules, 1, 20, 2, 2.0f}, {&rules, 2, 29, 2, 2.9f}, {&rules, 2, 30, 3, 3.0f}, {&rules, 3, 40, 3, 3.0f},
        {&gap, 1, 25, 1, 1.0f},   {&gap, 0, 12, 1, 1.0f},   {&same, 1, 10, 2, 1.0f},  {&same, 2, 20, 2, 2.5f},
    };
    // With `gap`, threshold 2 is missing. Rank 1 does not step at 25, and its bar stays at 1.0.
    // Rank 0 at 12 steps only to 1. With `same`, rank 1 at 10 steps to 2 while its bar reads 1.0.
    // Rank 2 at 20 is halfway through the band from 10 to 30: 2.5. Past the goal, rank 3 at 40
    // stays at 3.0.
    for (const auto& c : cases) {
        EXPECT_EQ(c.rules->StepRank(c.rank, c.done), c.next) << "rank " << c.rank << ", done " << c.done;
        EXPECT_FLOAT_EQ(c.rules->BarPosition(c.rank, c.done), c.position) << "rank " << c.rank << ", done " << c.done;
    }
}

TEST(BonusRulesTest, PerCentDoneAndTheSumsByRestaurant)
{
    const struct {
        int goal;
        int remaining;
        int percent;
    } cases[] = {{10, 10, 0}, {10, 5, 50}, {10, 0, 100}, {10, -1, 100}, {3, 2, 33}, {0, 0, 0}, {10, 12, 0}};
    // Percent is the share of the goal done, with the fraction cut off: goal 3 with 2 remaining
    // gives 33. A negative remaining gives 100. Remaining above the goal gives 0, and so does a
    // goal of 0.
    for (const auto& c : cases)
        EXPECT_EQ(CBonusRules::Percent(c.goal, c.remaining), c.percent) << c.goal << ", " << c.remaining;
    const struct {
        int level;
        int money;
        int customer;
    } sums[] = {{0, 100, 15},  {1, 100, 15},  {5, 100, 15},  {6, 200, 14},  {18, 300, 13}, {23, 400, 12},
                {33, 500, 11}, {41, 600, 10}, {44, 700, 16}, {50, 700, 16}, {99, 700, 16}};
    // BonusMoney and SearchCustomer change together by level band. Levels 0 to 5 give 100 and 15,
    // level 6 gives 200 and 14, and so on. From level 44 on they give 700 and 16, which still
    // holds at 99.
    for (const auto& c : sums) {
        EXPECT_EQ(CBonusRules::BonusMoney(c.level), c.money) << "level " << c.level;
        EXPECT_EQ(CBonusRules::SearchCustomer(c.level), c.customer) << "level " << c.level;
    }
}

TEST(BonusRulesTest, TheCatchGameCountsItsFirstStepBeforePlay)
{
    const struct {
        bool catchGame;
        int total;
        int start;
    } cases[] = {{false, 9, 9}, {true, 9, 8}, {false, 1, 1}, {true, 1, 0}, {false, 0, 0}};
    // The catch game starts one lower than its total, so 9 gives 8 and 1 gives 0. The search game
    // starts at the total.
    for (const auto& c : cases)
        EXPECT_EQ(CBonusRules::StartRemaining(c.catchGame, c.total), c.start)
            << (c.catchGame ? "catch" : "search") << " of " << c.total;
}

TEST(BonusRulesTest, ThrowsComeWhileFewerFlyThanRemainAndTheLevelEndsAtTheTimeOrAtZero)
{
    const struct {
        int remaining;
        int inAir;
        bool mayThrow;
    } throws[] = {{3, 0, true}, {3, 2, true},  {3, 3, false}, {3, 4, false},
                  {1, 0, true}, {0, 0, false}, {-1, 0, false}};
    // A throw is allowed only while fewer items fly than remain. Nothing is thrown once nothing
    // remains, even with nothing in the air.
    for (const auto& c : throws)
        EXPECT_EQ(CBonusRules::MayThrow(c.remaining, c.inAir), c.mayThrow) << c.remaining << " left, " << c.inAir;
    const struct {
        int draw;
        float nextMs;
        float flightMs;
    } draws[] = {{0, 700.0f, 2000.0f},    {699, 1399.0f, 2699.0f}, {700, 700.0f, 2700.0f},
                 {2999, 899.0f, 4999.0f}, {3000, 900.0f, 2000.0f}, {32767, 1267.0f, 4767.0f}};
    // The cases fit a wait of 700 plus the draw modulo 700: 2999 gives 700 + 199 = 899. They fit a
    // flight of 2000 plus the draw modulo 3000: 32767 gives 2000 + 2767 = 4767.
    for (const auto& c : draws) {
        EXPECT_EQ(CBonusRules::NextThrowMs(c.draw), c.nextMs) << "draw " << c.draw;
        EXPECT_EQ(CBonusRules::ThrowFlightMs(c.draw), c.flightMs) << "draw " << c.draw;
    }
    const struct {
        bool timeUp;
        int remaining;
        bool over;
    } ends[] = {{false, 1, false}, {false, 5, false}, {true, 1, true},
                {false, 0, true},  {false, -1, true}, {true, 0, true}};
    // The bonus level is over when the time is up or nothing remains, zero or below. Either
    // condition alone is enough.
    for (const auto& c : ends)
        EXPECT_EQ(CBonusRules::IsOver(c.timeUp, c.remaining), c.over) << "time up " << c.timeUp << ", " << c.remaining;
}

TEST(BonusRulesTest, AFindPaysTwentyACatchFiveCoinsOfTwoAndThePayOutTwoACoin)
{
    EXPECT_EQ(CBonusRules::kFoundMoney, 20);
    EXPECT_EQ(CBonusRules::kCatchCoins, 5);
    EXPECT_EQ(CBonusRules::kCoinValue, 2);
}

TEST(BonusClockTest, TheTimeLeftIsPaidOutOneCoinPer100MsAtTwentyFoldSpeed)
{
    CBonusClock clock;
    clock.Start(10000.0f);
    // The last quarter starts only after 7500 ms: 7500.5 is in it. The 2499.5 ms left are given as
    // a whole 2499.
    clock.Advance(7500.0f);
    EXPECT_FALSE(clock.IsLastQuarter());
    clock.Advance(0.5f);
    EXPECT_TRUE(clock.IsLastQuarter());
    EXPECT_EQ(clock.TimeLeftMs(), 2499);
    // 5 s left: the clock runs twenty frames' time a frame, a coin every
    // 100 ms of real time with the remainder kept, none once the time is up.
    struct Case {
        float frameMs;
        std::vector<bool> coins;
    } cases[] = {
        {60.0f, {false, true, false, true, false}},
        // Two 50 ms frames make exactly the interval: the coin is due then.
        {50.0f, {false, true, false, true, false}},
        // 140 ms pay a coin and keep 40, which the next frame's 70 tops up.
        {70.0f, {false, true, true, false}},
    };
    // Take the 60 ms frames. Frame 1 has 60 < 100, so no coin. Frame 2 makes 120, which pays a
    // coin and keeps 20. Frame 3 has 80, so no coin. Frame 4 makes 140, which pays and keeps 40.
    // By frame 5, five frames of 1200 ms have used up the 5000 ms, so it pays nothing even though
    // its 100 ms would be due.
    for (const Case& c : cases) {
        clock.Start(10000.0f);
        clock.Advance(5000.0f);
        std::vector<bool> coins;
        for (size_t frame = 0; frame < c.coins.size(); ++frame)
            coins.push_back(clock.AdvancePayout(c.frameMs));
        EXPECT_EQ(coins, c.coins) << c.frameMs << " ms frames";
        EXPECT_TRUE(clock.IsTimeUp());
        EXPECT_EQ(clock.TimeLeftMs(), 0);
    }
    clock.Start(0.0f);
    EXPECT_TRUE(clock.IsTimeUp());
}

// A level time no clock can run (none, below zero, not a number) is up at
// once, pays nothing and leaves no time; one past what an int holds leaves
// the most an int holds of it, and one that never ends never runs out.
TEST(BonusClockTest, ALevelTimeNoClockCanRunIsUpAtOnceAndOneTooLongLeavesTheMostAnIntHolds)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float levelTime;
        bool up;
        int timeLeft;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), true, 0},
        {0.0f, true, 0},
        {-1000.0f, true, 0},
        {-inf, true, 0},
        {1e30f, false, 2000000000},
        {inf, false, 2000000000},
    };
    // In every case, IsLastQuarter agrees with IsTimeUp. A level time of 1e30 or infinity is not
    // up after 100 ms and reports 2000000000 ms left.
    for (const auto& c : cases) {
        CBonusClock clock;
        clock.Start(c.levelTime);
        clock.Advance(100.0f);
        EXPECT_EQ(clock.IsTimeUp(), c.up) << c.levelTime;
        EXPECT_EQ(clock.IsLastQuarter(), c.up) << c.levelTime;
        EXPECT_EQ(clock.TimeLeftMs(), c.timeLeft) << c.levelTime;
        // Payout frames are tried only for the times that are up at once. A time that is up at
        // once pays no coin and leaves 0 ms.
        if (!c.up)
            continue;
        for (int frame = 0; frame < 5; ++frame)
            EXPECT_FALSE(clock.AdvancePayout(60.0f)) << c.levelTime << ": no coin for time there never was";
        EXPECT_EQ(clock.TimeLeftMs(), 0) << c.levelTime;
    }
}

// The level's log line (and the replays' digests made from it) names each
// result as the statistics are known, in name order.
TEST(LevelResultTest, ThePairsNameEachResultInNameOrder)
{
    LevelResult level;
    level.rank = 3;
    level.score = 420;
    level.orders = 11;
    level.ordersServed = 7;
    level.ordersInTime = 6;
    level.quickOrders = 5;
    level.hearts = 33;
    level.ingredients = 21;
    level.servedValue = 330;
    level.hintsUsed = 1;
    level.timeLeftMs = 99;
    // Each pair starts with a space, and the keys come in alphabetical order. The level's time
    // left (99) is not in the level line.
    EXPECT_EQ(level.Pairs(), " heart_count=33 hint_count=1 ingridient_count=21 int_time_zacaz=6 quick_zacaz_count=5 "
                             "rang=3 score=420 zacaz_complete_cost=330 zacaz_complete_count=7 zacaz_count=11");
    LevelResult bonus;
    bonus.bonus = true;
    bonus.rank = 2;
    bonus.score = 354;
    bonus.timeLeftMs = 75200;
    bonus.percent = 100;
    bonus.hearts = 4;
    // A bonus result shows only percent, time left, rank and score. Its hearts (4) are not shown.
    EXPECT_EQ(bonus.Pairs(), " bonus_procent=100 bonus_time_left=75200 rang=2 score=354");
}

}  // namespace

// The bonus level's session without a scene or an engine: the count and the
// rank it reaches, the search's list, the catch game's throws, the level
// clock and its end, the pay-out, the closing and the result, the throw
// clock, and bad input (a bonus level that does not exist, an empty level,
// frame times that are not times, commands out of turn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/kitchen/session/BonusSession.h"

namespace {
// The helpers' names stay apart from those of the other files a unity build
// of this program compiles with this one.
namespace bonus_session {

using Type = BonusEvent::Type;
using Events = BonusSession::Events;

constexpr BonusViewFacts kViewIdle{};
constexpr BonusViewFacts kShowRunning{true, false};
constexpr BonusViewFacts kFlightsInAir{false, true};

LevelData BonusLevel(int t1, int t2, int t3, float timeMs)
{
    LevelData level;
    level.threshold1 = t1;
    level.threshold2 = t2;
    level.threshold3 = t3;
    level.time = timeMs;
    return level;
}

std::vector<std::string> Names(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("store_" + std::to_string(i));
    return names;
}

// Whether one of the session's problem lines mentions `part`.
bool Mentions(const std::vector<std::string>& problems, const std::string& part)
{
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::vector<Type> TypesOf(const Events& events)
{
    std::vector<Type> types;
    for (const BonusEvent& event : events)
        types.push_back(event.type);
    return types;
}

const BonusEvent* Find(const Events& events, Type type)
{
    for (const BonusEvent& event : events)
        if (event.type == type)
            return &event;
    return nullptr;
}

// A session of `kind` on bonus level 1 after level 5 (the first restaurant),
// drawing 0 for every throw.
BonusSession MakeSession(const LevelData& level, BonusKind kind)
{
    return BonusSession(level, 1, 5, kind, [] { return 0; });
}

// The intro played: the session is in play.
void ToPlay(BonusSession& session)
{
    session.StartIntro();
    ASSERT_EQ(TypesOf(session.Advance(20.0f, kViewIdle)), std::vector<Type>{Type::PlayStarted});
    ASSERT_EQ(session.Phase(), BonusPhase::Play);
}

// --- The count and the rank ---

TEST(BonusSessionTest, EachFindPaysThenStepsTheRankAtItsThresholdThenCountsAndTheLastEndsPlay)
{
    BonusSession session = MakeSession(BonusLevel(3, 6, 9, 60000.0f), BonusKind::Search);
    const Events start = session.StartSearch(Names(12));
    ASSERT_EQ(TypesOf(start), std::vector<Type>{Type::CountChanged});
    EXPECT_EQ(start[0].remaining, 9);
    EXPECT_EQ(start[0].bar, 0.0f);
    EXPECT_EQ(session.Total(), 9);
    EXPECT_EQ(session.Goal(), 9);
    ToPlay(session);
    EXPECT_EQ(TypesOf(session.Advance(1000.0f, kViewIdle)), std::vector<Type>{});

    const struct {
        int rank;
        bool stepped;
        float bar;  // below 0: the bar stays
    } finds[] = {{0, false, 1.0f / 3},     {0, false, 2.0f / 3},     {1, true, 1.0f},
                 {1, false, 1 + 1.0f / 3}, {1, false, 1 + 2.0f / 3}, {2, true, 2.0f},
                 {2, false, 2 + 1.0f / 3}, {2, false, 2 + 2.0f / 3}, {3, true, -1.0f}};
    int found = 0;
    for (const auto& want : finds) {
        ++found;
        SCOPED_TRACE("find " + std::to_string(found));
        const Events events = session.Found();
        std::vector<Type> order{Type::MoneyChanged, Type::CountChanged};
        if (want.stepped)
            order.insert(order.begin() + 1, Type::RankChanged);
        ASSERT_EQ(TypesOf(events), order);
        EXPECT_EQ(events[0].amount, CBonusRules::kFoundMoney);
        EXPECT_EQ(events[0].money, found * CBonusRules::kFoundMoney);
        if (want.stepped) {
            EXPECT_EQ(events[1].rank, want.rank);
        }
        EXPECT_EQ(events.back().remaining, 9 - found);
        EXPECT_NEAR(events.back().bar, want.bar, 1e-5f);
        EXPECT_EQ(session.Rank(), want.rank);
        EXPECT_EQ(session.Money(), found * CBonusRules::kFoundMoney);
    }
    // Nothing remains: the frame's clock step ends play with the time left.
    EXPECT_EQ(session.Phase(), BonusPhase::Play);
    const Events end = session.Advance(500.0f, kViewIdle);
    ASSERT_EQ(TypesOf(end), std::vector<Type>{Type::PlayEnded});
    EXPECT_FALSE(end[0].timeUp);
    EXPECT_EQ(session.Phase(), BonusPhase::PayOut);
    EXPECT_EQ(session.Result().rank, 3);
    EXPECT_EQ(session.Result().percent, 100);
    EXPECT_EQ(session.Result().timeLeftMs, 60000 - 1500);
    EXPECT_TRUE(session.Result().bonus);
}

TEST(BonusSessionTest, TheSearchListsAsManyAsTheLevelAsksOrAllItHasAndTheThresholdsFollowTheList)
{
    const struct {
        int candidates;
        RankThresholds thresholds;
        int listed;
        int threshold1, threshold3;
        bool logged;
    } cases[] = {
        {12, {3, 6, 9}, 9, 3, 9, false}, {9, {3, 6, 9}, 9, 3, 9, false}, {3, {4, 7, 10}, 3, 3, 3, true},
        {5, {2, 4, 0}, 4, 2, 0, false},  {0, {2, 4, 6}, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.candidates) + " candidates");
        BonusSession session =
            MakeSession(BonusLevel(c.thresholds[0], c.thresholds[1], c.thresholds[2], 60000.0f), BonusKind::Search);
        session.StartSearch(Names(c.candidates));
        const std::vector<std::string> problems = session.TakeProblems();
        const std::vector<std::string> all = Names(c.candidates);
        EXPECT_EQ(session.SearchList(), std::vector<std::string>(all.begin(), all.begin() + c.listed));
        EXPECT_EQ(session.Total(), c.listed);
        EXPECT_EQ(session.Remaining(), c.listed);
        EXPECT_EQ(session.Threshold(1), c.threshold1);
        EXPECT_EQ(session.Threshold(3), c.threshold3);
        EXPECT_EQ(Mentions(problems, "objects to find of the"), c.logged);
        EXPECT_TRUE(session.TakeProblems().empty()) << "a problem is told once";
    }
}

// --- The catch game ---

TEST(BonusSessionTest, TheCatchGameCountsItsFirstStepThrowsNoMoreThanRemainAndCountsEachThrowOnce)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 60000.0f), BonusKind::Catch);
    const Events start = session.StartCatch();
    ASSERT_EQ(TypesOf(start), std::vector<Type>{Type::CountChanged});
    EXPECT_EQ(start[0].remaining, 5);
    EXPECT_EQ(session.Total(), 6);
    EXPECT_EQ(session.Goal(), 5);
    EXPECT_EQ(session.Throw(), 0) << "nothing flies before the intro";
    ToPlay(session);

    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(session.Throw());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(session.Throw(), 0) << "as many in the air as remain";
    EXPECT_EQ(session.InAir(), 5);

    const Events caught = session.Catch(3);
    ASSERT_EQ(TypesOf(caught), (std::vector<Type>{Type::Caught, Type::RankChanged, Type::CountChanged}));
    EXPECT_EQ(caught[0].id, 3);
    EXPECT_EQ(caught[0].coins, CBonusRules::kCatchCoins);
    EXPECT_EQ(caught[0].amount, CBonusRules::kCoinValue);
    EXPECT_EQ(caught[1].rank, 1);
    EXPECT_EQ(caught[2].remaining, 4);
    // A caught throw is gone: caught again or landing, it changes nothing.
    const struct {
        const char* what;
        Events events;
    } ignored[] = {{"caught twice", session.Catch(3)},
                   {"landed after its catch", session.ThrowLanded(3)},
                   {"an id never thrown", session.Catch(99)},
                   {"an id never thrown lands", session.ThrowLanded(-1)}};
    for (const auto& c : ignored)
        EXPECT_TRUE(c.events.empty()) << c.what;
    EXPECT_EQ(session.Remaining(), 4);
    EXPECT_EQ(session.InAir(), 4);

    const Events missed = session.ThrowLanded(1);
    ASSERT_EQ(TypesOf(missed), std::vector<Type>{Type::Missed});
    EXPECT_EQ(missed[0].id, 1);
    EXPECT_EQ(session.InAir(), 3);
    EXPECT_EQ(session.Remaining(), 4);
    // The money comes with the coins' landing, not with the catch.
    EXPECT_EQ(session.Money(), 0);
    for (int coin = 0; coin < CBonusRules::kCatchCoins; ++coin)
        session.CoinLanded(CBonusRules::kCoinValue);
    EXPECT_EQ(session.Money(), CBonusRules::kCatchCoins * CBonusRules::kCoinValue);
}

TEST(BonusSessionTest, TheThrowClockRunsOnlyInTheCatchGamesPlayAndDrawsOnceAThrow)
{
    std::vector<int> draws{0, 699, 300};
    size_t drawn = 0;
    BonusSession session(BonusLevel(2, 4, 6, 60000.0f), 4, 23, BonusKind::Catch,
                         [&] { return draws[drawn++ % draws.size()]; });
    session.StartCatch();
    EXPECT_TRUE(session.AdvanceThrows(5000.0f).empty()) << "idle";
    session.StartIntro();
    EXPECT_TRUE(session.AdvanceThrows(5000.0f).empty()) << "intro";
    ASSERT_EQ(TypesOf(session.Advance(20.0f, kViewIdle)), std::vector<Type>{Type::PlayStarted});
    // Due at once, then 700 ms (draw 0), 1399 ms (draw 699), 1000 ms (300).
    const struct {
        float dt;
        bool due;
    } frames[] = {{20, true}, {680, false}, {20, true}, {1398, false}, {1, true}, {999, false}, {1, true}};
    for (const auto& f : frames) {
        const Events events = session.AdvanceThrows(f.dt);
        EXPECT_EQ(TypesOf(events), f.due ? std::vector<Type>{Type::ThrowDue} : std::vector<Type>{}) << f.dt;
    }
    EXPECT_EQ(drawn, 4u);
    session.EndPlay();
    EXPECT_TRUE(session.AdvanceThrows(5000.0f).empty()) << "pay-out";

    BonusSession search = MakeSession(BonusLevel(2, 4, 6, 60000.0f), BonusKind::Search);
    search.StartSearch(Names(6));
    ToPlay(search);
    EXPECT_TRUE(search.AdvanceThrows(5000.0f).empty()) << "search";
}

// --- The clock, the end, the pay-out and the result ---

TEST(BonusSessionTest, TheIntroWaitsForTheShowTheClockRunsInPlayAndTheTimeUpEndsIt)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 10000.0f), BonusKind::Search);
    session.StartSearch(Names(6));
    session.StartIntro();
    EXPECT_TRUE(session.Advance(5000.0f, kShowRunning).empty());
    EXPECT_EQ(session.Phase(), BonusPhase::Intro);
    EXPECT_EQ(session.Clock().GetElapsed(), 0.0f);
    ASSERT_EQ(TypesOf(session.Advance(20.0f, kViewIdle)), std::vector<Type>{Type::PlayStarted});
    EXPECT_EQ(session.Clock().GetElapsed(), 0.0f) << "the frame that starts play does not run the clock";

    const struct {
        float dt;
        bool lastQuarter;
        bool ends;
    } frames[] = {{7500, false, false}, {1, true, false}, {2498, true, false}, {1, true, true}};
    for (const auto& f : frames) {
        const Events events = session.Advance(f.dt, kShowRunning);
        EXPECT_EQ(session.Clock().IsLastQuarter(), f.lastQuarter) << session.Clock().GetElapsed();
        EXPECT_EQ(Find(events, Type::PlayEnded) != nullptr, f.ends) << session.Clock().GetElapsed();
    }
    EXPECT_TRUE(Find(session.Advance(0.0f, kViewIdle), Type::PlayEnded) == nullptr) << "ended once";
    EXPECT_EQ(session.Result().timeLeftMs, 0);
    EXPECT_EQ(session.Result().rank, 0);
    EXPECT_EQ(session.Result().percent, 0);
}

TEST(BonusSessionTest, ThePayOutThrowsACoinPer100MsUntilTheTimeIsUsedThenWaitsForFlightsAndTheClosingShow)
{
    BonusSession session = MakeSession(BonusLevel(1, 1, 1, 60000.0f), BonusKind::Search);
    session.StartSearch(Names(3));
    ASSERT_EQ(session.Total(), 1);
    ToPlay(session);
    session.Advance(1000.0f, kViewIdle);
    session.Found();
    const Events end = session.Advance(0.0f, kViewIdle);
    ASSERT_NE(Find(end, Type::PlayEnded), nullptr);
    EXPECT_EQ(session.Result().timeLeftMs, 59000);
    EXPECT_TRUE(session.EndPlay().empty()) << "the pay-out has started";

    // 59 s left at twenty-fold speed: 2 s of level time per 100 ms frame,
    // a coin every frame until the time is used (29 frames, the 30th ends it).
    int coins = 0;
    for (int frame = 0; frame < 40; ++frame) {
        for (const BonusEvent& event : session.Advance(100.0f, kFlightsInAir)) {
            ASSERT_EQ(event.type, Type::PayoutCoin);
            EXPECT_EQ(event.amount, CBonusRules::kCoinValue);
            ++coins;
        }
    }
    EXPECT_EQ(coins, 29);
    EXPECT_EQ(session.Phase(), BonusPhase::PayOut) << "the coins are still in the air";
    for (int coin = 0; coin < coins; ++coin)
        session.CoinLanded(CBonusRules::kCoinValue);
    ASSERT_EQ(TypesOf(session.Advance(100.0f, kViewIdle)), std::vector<Type>{Type::PayoutDone});
    EXPECT_EQ(session.Phase(), BonusPhase::Closing);

    // The closing show pays the bonus sum once; the result waits for the show.
    const Events bonus = session.PayBonusSum();
    ASSERT_EQ(TypesOf(bonus), std::vector<Type>{Type::MoneyChanged});
    EXPECT_EQ(bonus[0].amount, 100);
    EXPECT_TRUE(session.PayBonusSum().empty());
    EXPECT_TRUE(session.Advance(20.0f, kShowRunning).empty());
    EXPECT_TRUE(session.Advance(20.0f, kFlightsInAir).empty());
    EXPECT_EQ(TypesOf(session.Advance(20.0f, kViewIdle)), std::vector<Type>{Type::LevelEnded});
    EXPECT_EQ(session.Phase(), BonusPhase::Over);
    const int score = CBonusRules::kFoundMoney + 29 * CBonusRules::kCoinValue + 100;
    EXPECT_EQ(session.Result().score, score);
    EXPECT_EQ(session.Result().rank, 1);
    EXPECT_EQ(session.Result().percent, 100);

    // The result is final: later commands change nothing.
    for (const Events& late : {session.Found(), session.CoinLanded(2), session.EndPlay(), session.PayBonusSum(),
                               session.Advance(20.0f, kViewIdle)})
        EXPECT_TRUE(late.empty());
    EXPECT_EQ(session.Throw(), 0);
    EXPECT_EQ(session.Money(), score);
    EXPECT_EQ(session.Result().score, score);
}

// A throw caught during the pay-out counts: the result written at the end
// holds the rank it brought.
TEST(BonusSessionTest, ACatchDuringThePayOutCountsInTheFinalResult)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 60000.0f), BonusKind::Catch);
    session.StartCatch();
    ToPlay(session);
    const int id = session.Throw();
    ASSERT_GT(id, 0);
    session.EndPlay();
    EXPECT_EQ(session.Result().rank, 0);
    const Events caught = session.Catch(id);
    ASSERT_NE(Find(caught, Type::RankChanged), nullptr);
    while (session.Phase() == BonusPhase::PayOut)
        session.Advance(100.0f, kViewIdle);
    session.Advance(20.0f, kViewIdle);
    ASSERT_EQ(session.Phase(), BonusPhase::Over);
    EXPECT_EQ(session.Result().rank, 1);
    EXPECT_EQ(session.Result().percent, 20);
}

// --- Bad input ---

TEST(BonusSessionTest, ABonusLevelThatDoesNotExistIsLoggedAndPlayedAsNone)
{
    for (const int index : {0, 7, -3}) {
        BonusSession session(BonusLevel(1, 2, 3, 10000.0f), index, 5, BonusKind::Search, {});
        EXPECT_EQ(session.BonusIndex(), 0) << index;
        EXPECT_TRUE(Mentions(session.TakeProblems(), "does not exist")) << index;
        session.StartSearch(Names(3));
        ToPlay(session);
        EXPECT_EQ(session.Found().size(), 3u) << "the level plays";
    }
    for (const int index : {1, 6}) {
        BonusSession session(BonusLevel(1, 2, 3, 10000.0f), index, 5, BonusKind::Search, {});
        EXPECT_EQ(session.BonusIndex(), index);
        EXPECT_FALSE(Mentions(session.TakeProblems(), "does not exist")) << index;
    }
}

TEST(BonusSessionTest, TheBonusSumAndTheCustomerComeFromTheRestaurantOfAnyLevelNumber)
{
    const struct {
        int levelNumber;
        int sum;
        int customer;
    } cases[] = {{5, 100, 15}, {11, 200, 14}, {41, 600, 10}, {44, 700, 16},
                 {0, 100, 15}, {-5, 100, 15}, {999, 700, 16}};
    for (const auto& c : cases) {
        const BonusSession session(BonusLevel(1, 2, 3, 10000.0f), 1, c.levelNumber, BonusKind::Search, {});
        EXPECT_EQ(session.BonusSum(), c.sum) << c.levelNumber;
        EXPECT_EQ(session.SearchCustomer(), c.customer) << c.levelNumber;
    }
}

TEST(BonusSessionTest, AnEmptyLevelEndsAtItsFirstFrameOfPlayWithNothingDoneAndNothingThrown)
{
    for (const BonusKind kind : {BonusKind::Search, BonusKind::Catch}) {
        SCOPED_TRACE(kind == BonusKind::Catch ? "catch" : "search");
        BonusSession session = MakeSession(LevelData{}, kind);
        if (kind == BonusKind::Catch)
            session.StartCatch();
        else
            session.StartSearch({});
        EXPECT_EQ(session.Total(), 0);
        EXPECT_EQ(session.Goal(), 0);
        ToPlay(session);
        EXPECT_EQ(session.Throw(), 0);
        ASSERT_NE(Find(session.Advance(20.0f, kViewIdle), Type::PlayEnded), nullptr);
        ASSERT_EQ(TypesOf(session.Advance(20.0f, kViewIdle)), std::vector<Type>{Type::PayoutDone})
            << "no time to pay out";
        session.PayBonusSum();
        ASSERT_EQ(TypesOf(session.Advance(20.0f, kViewIdle)), std::vector<Type>{Type::LevelEnded});
        EXPECT_EQ(session.Result().rank, 0);
        EXPECT_EQ(session.Result().percent, 0);
        EXPECT_EQ(session.Result().timeLeftMs, 0);
        EXPECT_EQ(session.Result().score, 100);
    }
}

TEST(BonusSessionTest, FrameTimesThatAreNotTimesAndCommandsOutOfTurnChangeNothing)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 10000.0f), BonusKind::Catch);
    session.StartCatch();
    // Before the intro nothing counts, pays or ends.
    const struct {
        const char* what;
        Events events;
    } early[] = {{"find", session.Found()},
                 {"coin", session.CoinLanded(2)},
                 {"bonus", session.PayBonusSum()},
                 {"end", session.EndPlay()},
                 {"frame", session.Advance(20.0f, kViewIdle)}};
    for (const auto& c : early)
        EXPECT_TRUE(c.events.empty()) << c.what;
    EXPECT_EQ(session.Phase(), BonusPhase::Idle);
    EXPECT_EQ(session.Money(), 0);
    EXPECT_EQ(session.Remaining(), 5);

    ToPlay(session);
    for (const float dt : {-500.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::infinity()}) {
        EXPECT_TRUE(session.Advance(dt, kViewIdle).empty()) << dt;
        EXPECT_EQ(session.Clock().GetElapsed(), 0.0f) << dt;
    }

    // A frame far past the level's end leaves no time; a level longer than
    // a whole number of milliseconds holds still has time left.
    EXPECT_EQ(TypesOf(session.Advance(1e30f, kViewIdle)), std::vector<Type>{Type::PlayEnded});
    EXPECT_EQ(session.Result().timeLeftMs, 0);
    BonusSession endless = MakeSession(BonusLevel(2, 4, 6, 1e10f), BonusKind::Catch);
    endless.StartCatch();
    ToPlay(endless);
    endless.EndPlay();
    EXPECT_EQ(endless.Result().timeLeftMs, 2000000000);

    // A default session (a field reset) takes every command safely.
    BonusSession empty;
    EXPECT_TRUE(empty.Found().empty());
    EXPECT_EQ(empty.Throw(), 0);
    EXPECT_TRUE(empty.Catch(1).empty());
    EXPECT_TRUE(empty.Advance(20.0f, kViewIdle).empty());
    EXPECT_EQ(empty.Remaining(), 0);
    EXPECT_EQ(empty.Phase(), BonusPhase::Idle);
}

}  // namespace bonus_session
}  // namespace

// The bonus level's session without a scene or an engine: the count and the
// rank it reaches, the search's list and the catch game's things to throw
// shuffled with the game's sequence, the catch game's throws, the cook's
// stand cell at an object, the level clock and its end, the pay-out, the
// closing and the result, the throw clock, and bad input (a bonus level that
// does not exist, an empty level, frame times that are not times, commands
// out of turn, an object the level does not have).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "game/kitchen/session/BonusSession.h"

namespace {
// The helpers' names stay apart from those of the other files a unity build
// of this program compiles with this one.
namespace bonus_session {

using Type = BonusEvent::Type;
using Events = BonusSession::Events;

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

void Append(Events& to, const Events& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// A frame as the view runs it: the flights, the queue, the frame's advance,
// the cook's walk and the animations at its end.
Events Frame(BonusSession& session, float dt)
{
    Events events = session.AdvanceFlights(dt);
    Append(events, session.AdvanceQueue(dt));
    Append(events, session.Advance(dt));
    session.AdvanceWalk(dt);
    session.AdvanceQueueAnimations(dt);
    return events;
}

// The parts of the show started in `events`, in order.
std::vector<BonusTask> ShowsOf(const Events& events)
{
    std::vector<BonusTask> shows;
    for (const BonusEvent& event : events)
        if (event.type == Type::TaskStarted)
            shows.push_back(event.task);
    return shows;
}

// The intro played (20 ms frames): the session is in play.
void ToPlay(BonusSession& session)
{
    session.StartIntro();
    for (int frame = 0; frame < 1000 && session.Phase() == BonusPhase::Intro; ++frame)
        Frame(session, 20.0f);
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
    EXPECT_EQ(TypesOf(session.Advance(1000.0f)), std::vector<Type>{});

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
    const Events end = session.Advance(500.0f);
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
        // Every draw 0: the shuffle moves the last name to the front.
        std::vector<std::string> all = Names(c.candidates);
        std::rotate(all.rbegin(), all.rbegin() + (all.empty() ? 0 : 1), all.rend());
        EXPECT_EQ(session.SearchList(), std::vector<std::string>(all.begin(), all.begin() + c.listed));
        EXPECT_EQ(session.Total(), c.listed);
        EXPECT_EQ(session.Remaining(), c.listed);
        EXPECT_EQ(session.Threshold(1), c.threshold1);
        EXPECT_EQ(session.Threshold(3), c.threshold3);
        EXPECT_EQ(Mentions(problems, "objects to find of the"), c.logged);
        EXPECT_TRUE(session.TakeProblems().empty()) << "a problem is told once";
    }
}

// --- The set-up's shuffle ---

// The game's random sequence (the classic C rand: s = s * 214013 + 2531011,
// then (s >> 16) & 0x7FFF) from `seed`, its draws counted in `drawn`.
BonusSession::Draw GameSequence(uint32_t seed, int& drawn)
{
    return [state = seed, &drawn]() mutable {
        state = state * 214013u + 2531011u;
        ++drawn;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    };
}

// The search's list and the catch game's things to throw come out of the
// game's sequence in the order the game has always shuffled them (the
// classic random shuffle: n - 1 draws for n names, the orders below are the
// game's for these seeds); the search takes each name once, in the
// kitchen's order, before it shuffles, and the catch game keeps every name
// it is given (one standing twice is thrown twice as often).
TEST(BonusSessionTest, TheSetUpShufflesTheNamesWithTheGamesSequenceAsTheGameAlwaysHas)
{
    using Names = std::vector<std::string>;
    const Names eight{"a", "b", "c", "d", "e", "f", "g", "h"};
    const Names twelve{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    const Names repeated{"a", "b", "a", "c", "b", "d"};
    const struct {
        BonusKind kind;
        uint32_t seed;
        Names names;
        Names order;
        int draws;
    } cases[] = {
        {BonusKind::Search, 7, eight, {"h", "c", "b", "d", "a", "f", "g", "e"}, 7},
        {BonusKind::Catch, 7, eight, {"h", "c", "b", "d", "a", "f", "g", "e"}, 7},
        {BonusKind::Search, 1, eight, {"e", "b", "g", "c", "a", "f", "h", "d"}, 7},
        {BonusKind::Catch, 12345, {"a", "b", "c", "d", "e"}, {"e", "a", "b", "d", "c"}, 4},
        {BonusKind::Search, 4294967295u, twelve, {"f", "l", "g", "a", "b", "h", "j", "c", "d", "i", "k", "e"}, 11},
        {BonusKind::Search, 7, {"a", "b"}, {"a", "b"}, 1},
        {BonusKind::Catch, 7, {"a"}, {"a"}, 0},
        {BonusKind::Search, 7, {}, {}, 0},
        {BonusKind::Search, 7, repeated, {"a", "c", "b", "d"}, 3},
        {BonusKind::Catch, 7, repeated, {"b", "a", "b", "c", "a", "d"}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind == BonusKind::Catch ? "catch" : "search") + ", seed " + std::to_string(c.seed) +
                     ", " + std::to_string(c.names.size()) + " names");
        int drawn = 0;
        BonusSession session(BonusLevel(1, 2, 12, 60000.0f), 1, 5, c.kind, GameSequence(c.seed, drawn));
        if (c.kind == BonusKind::Catch) {
            session.StartCatch(c.names, false);
            EXPECT_EQ(session.ThrowNames(), c.order);
        } else {
            session.StartSearch(c.names);
            EXPECT_EQ(session.SearchList(), c.order);
        }
        EXPECT_EQ(drawn, c.draws);
    }
}

// --- The catch game ---

// Throws the next throw (the clock drawing 0: one every 700 ms); its id, or
// 0 when none flew.
int ThrowNext(BonusSession& session)
{
    const Events events = session.AdvanceThrows(700.0f);
    const BonusEvent* thrown = Find(events, Type::Thrown);
    return thrown ? thrown->id : 0;
}

TEST(BonusSessionTest, TheCatchGameCountsItsFirstStepThrowsNoMoreThanRemainAndCountsEachThrowOnce)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 60000.0f), BonusKind::Catch);
    const Events start = session.StartCatch(Names(3), false);
    ASSERT_EQ(TypesOf(start), std::vector<Type>{Type::CountChanged});
    EXPECT_EQ(start[0].remaining, 5);
    EXPECT_EQ(session.Total(), 6);
    EXPECT_EQ(session.Goal(), 5);
    EXPECT_EQ(ThrowNext(session), 0) << "nothing flies before the intro";
    ToPlay(session);

    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(ThrowNext(session));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ThrowNext(session), 0) << "as many in the air as remain";
    EXPECT_EQ(session.InAir(), 5);
    EXPECT_EQ(session.FlightsInAir(), 5);

    const Events caught = session.Catch(3);
    ASSERT_EQ(TypesOf(caught),
              (std::vector<Type>{Type::Caught, Type::CoinFlying, Type::CoinFlying, Type::CoinFlying, Type::CoinFlying,
                                 Type::CoinFlying, Type::RankChanged, Type::CountChanged}));
    EXPECT_EQ(caught[0].id, 3);
    EXPECT_EQ(caught[0].coins, CBonusRules::kCatchCoins);
    EXPECT_EQ(caught[1].amount, CBonusRules::kCoinValue);
    EXPECT_EQ(caught[6].rank, 1);
    EXPECT_EQ(caught[7].remaining, 4);
    // A caught throw is gone: caught again, it changes nothing; an id never
    // thrown neither.
    for (const int id : {3, 99, -1})
        EXPECT_TRUE(session.Catch(id).empty()) << id;
    EXPECT_EQ(session.Remaining(), 4);
    EXPECT_EQ(session.InAir(), 4);
    // Its flight fades out, and its coins fly: the money comes as they land.
    EXPECT_EQ(session.FlightsInAir(), 5 + CBonusRules::kCatchCoins);
    EXPECT_EQ(session.Money(), 0);
}

// What the session draws for a throw and a coin, in the game's order: the
// draws are told apart by their values.
TEST(BonusSessionTest, AThrowAndACoinDrawEveryNumberInTheGamesOrderAndHandThePictureItsOwn)
{
    const struct {
        const char* what;
        bool randomScale;
        // The shuffle's of the three names first, then the clock's, then the
        // throw's.
        std::vector<int> draws;
        BonusThrowLook look;
        float ms;
    } cases[] = {
        {"from the left",
         false,
         {0, 0, 5, 410, 920, 1, 7, 2500, 13, 777, 301},
         {410, 420, false, 1, 1.0f, 3, 577, 51},
         4500},
        {"from the right, sized",
         true,
         {0, 0, 5, 10, 20, 4, 8, 60, 999, 9, 0, 299},
         {10, 20, true, 2, 0.8f, -1, 200, 349},
         2999},
        // A sequence that answers below 0 is read as 0: no picture is picked
        // outside the names, nor placed off its range.
        {"draws below 0", false, std::vector<int>(11, -7), {0, 0, true, 0, 1.0f, -10, 200, 50}, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        size_t drawn = 0;
        const std::vector<int> draws = c.draws;
        BonusSession session(BonusLevel(2, 4, 6, 60000.0f), 4, 23, BonusKind::Catch,
                             [&] { return drawn < draws.size() ? draws[drawn++] : 0; });
        session.StartCatch(Names(3), c.randomScale);
        ToPlay(session);
        const Events events = session.AdvanceThrows(20.0f);
        EXPECT_EQ(drawn, draws.size());
        ASSERT_EQ(TypesOf(events), std::vector<Type>{Type::Thrown});
        const BonusThrowLook& look = events[0].look;
        EXPECT_EQ(look.startY, c.look.startY);
        EXPECT_EQ(look.endY, c.look.endY);
        EXPECT_EQ(look.fromRight, c.look.fromRight);
        EXPECT_EQ(look.pick, c.look.pick);
        EXPECT_EQ(look.scale, c.look.scale);
        EXPECT_EQ(events[0].ms, c.ms);
        EXPECT_EQ(look.angle, c.look.angle);
        EXPECT_EQ(look.midX, c.look.midX);
        EXPECT_EQ(look.midY, c.look.midY);
    }

    // A coin: its animation's start, its offset, its flight time, its pull.
    const std::vector<int> draws{0, 0, 0, 0, 0, 0, 0, 0, 0, 1234, 45, 1, 1500, 7};
    size_t drawn = 0;
    BonusSession session(BonusLevel(2, 4, 6, 60000.0f), 4, 23, BonusKind::Catch,
                         [&] { return drawn < draws.size() ? draws[drawn++] : 0; });
    session.StartCatch(Names(1), false);
    ToPlay(session);
    const Events throws = session.AdvanceThrows(20.0f);
    const BonusEvent* thrown = Find(throws, Type::Thrown);
    ASSERT_NE(thrown, nullptr);
    const int id = thrown->id;
    const Events caught = session.Catch(id);
    const BonusEvent* coin = Find(caught, Type::CoinFlying);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->coin.phase, 234.0f);
    EXPECT_EQ(coin->coin.dx, -15.0f);
    EXPECT_EQ(coin->coin.dy, -19.0f);
    EXPECT_EQ(coin->ms, 1500.0f);
    EXPECT_FLOAT_EQ(coin->coin.gravity, 7.0f / 10000.0f);
    EXPECT_EQ(coin->amount, CBonusRules::kCoinValue);
}

// The flights land as their pictures do: in the frame after their time ran
// out, staying in the air until the next frame; an uncaught throw is missed
// as it lands, a coin pays as it lands, a caught throw fades out first.
TEST(BonusSessionTest, FlightsLandTheFrameAfterTheirTimeAThrowIsMissedACoinPaysAndACatchFadesFirst)
{
    BonusTimings timings;
    timings.caughtFadeMs = 200.0f;
    // Every draw 0: throws fly 2000 ms, coins 1000 ms.
    BonusSession session(
        BonusLevel(2, 4, 6, 60000.0f), 4, 23, BonusKind::Catch, [] { return 0; }, timings);
    session.StartCatch(Names(2), false);
    ToPlay(session);
    const int missed = ThrowNext(session);
    const int caught = ThrowNext(session);
    ASSERT_GT(caught, 0);

    // The first throw: 2000 ms in 100 ms frames, landing in the 21st.
    for (int frame = 1; frame <= 20; ++frame)
        ASSERT_TRUE(session.AdvanceFlights(100.0f).empty()) << frame;
    EXPECT_EQ(session.InAir(), 2);
    session.Catch(caught);
    const Events landed = session.AdvanceFlights(100.0f);
    ASSERT_EQ(TypesOf(landed), std::vector<Type>{Type::Missed});
    EXPECT_EQ(landed[0].id, missed);
    EXPECT_EQ(session.InAir(), 0);
    EXPECT_EQ(session.FlightsInAir(), 1 + 1 + CBonusRules::kCatchCoins) << "landed, until the next frame";

    // The fade (200 ms) and the coins (1000 ms, started with the catch, a
    // frame before): the fade has gone after three frames, the coins pay in
    // the tenth after the catch.
    session.AdvanceFlights(100.0f);
    session.AdvanceFlights(100.0f);
    EXPECT_EQ(session.FlightsInAir(), 1 + CBonusRules::kCatchCoins);
    session.AdvanceFlights(100.0f);
    EXPECT_EQ(session.FlightsInAir(), CBonusRules::kCatchCoins);
    for (int frame = 5; frame <= 10; ++frame)
        ASSERT_TRUE(session.AdvanceFlights(100.0f).empty()) << frame;
    EXPECT_EQ(session.Money(), 0);
    const Events paid = session.AdvanceFlights(100.0f);
    ASSERT_EQ(paid.size(), static_cast<size_t>(CBonusRules::kCatchCoins));
    for (const BonusEvent& event : paid) {
        EXPECT_EQ(event.type, Type::MoneyChanged);
        EXPECT_EQ(event.amount, CBonusRules::kCoinValue);
    }
    EXPECT_EQ(session.Money(), CBonusRules::kCatchCoins * CBonusRules::kCoinValue);
    EXPECT_EQ(session.FlightsInAir(), CBonusRules::kCatchCoins);
    EXPECT_TRUE(session.AdvanceFlights(100.0f).empty());
    EXPECT_EQ(session.FlightsInAir(), 0);

    // Frame times that are no times move nothing.
    const int next = ThrowNext(session);
    ASSERT_GT(next, 0);
    for (const float dt : {-500.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
        for (int i = 0; i < 50; ++i)
            ASSERT_TRUE(session.AdvanceFlights(dt).empty()) << dt;
    EXPECT_EQ(session.InAir(), 1);
}

// With nothing to throw the clock still runs; the session says so once.
TEST(BonusSessionTest, ACatchGameWithNothingToThrowThrowsNoneAndSaysSoOnce)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 60000.0f), BonusKind::Catch);
    session.StartCatch({}, false);
    session.TakeProblems();
    ToPlay(session);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ThrowNext(session), 0);
    const std::vector<std::string> problems = session.TakeProblems();
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_TRUE(Mentions(problems, "throws nothing"));
    EXPECT_EQ(session.FlightsInAir(), 0);
}

TEST(BonusSessionTest, TheThrowClockRunsOnlyInTheCatchGamesPlayAndDrawsOnceAThrow)
{
    // The clock's draws; each throw's eight draws between them are 0, and so
    // is the one the shuffle of the two things to throw draws first.
    const std::vector<int> clock{0, 699, 300};
    size_t drawn = 0;
    BonusSession session(BonusLevel(2, 4, 6, 60000.0f), 4, 23, BonusKind::Catch, [&] {
        const size_t i = drawn++;
        return i > 0 && (i - 1) % 9 == 0 ? clock[((i - 1) / 9) % clock.size()] : 0;
    });
    session.StartCatch(Names(2), false);
    EXPECT_TRUE(session.AdvanceThrows(5000.0f).empty()) << "idle";
    session.StartIntro();
    EXPECT_TRUE(session.AdvanceThrows(5000.0f).empty()) << "intro";
    while (session.Phase() == BonusPhase::Intro)
        Frame(session, 20.0f);
    // Due at once, then 700 ms (draw 0), 1399 ms (draw 699), 1000 ms (300).
    const struct {
        float dt;
        bool due;
    } frames[] = {{20, true}, {680, false}, {20, true}, {1398, false}, {1, true}, {999, false}, {1, true}};
    for (const auto& f : frames) {
        const Events events = session.AdvanceThrows(f.dt);
        EXPECT_EQ(TypesOf(events), f.due ? std::vector<Type>{Type::Thrown} : std::vector<Type>{}) << f.dt;
    }
    // The shuffle's, then one for the clock and eight for the throw, each
    // time.
    EXPECT_EQ(drawn, 1u + 4u * 9u);
    session.EndPlay();
    EXPECT_TRUE(session.AdvanceThrows(5000.0f).empty()) << "pay-out";

    BonusSession search = MakeSession(BonusLevel(2, 4, 6, 60000.0f), BonusKind::Search);
    search.StartSearch(Names(6));
    ToPlay(search);
    EXPECT_TRUE(search.AdvanceThrows(5000.0f).empty()) << "search";
}

// --- The search's cook ---

// A square floor 160 px wide from (0, 0): a grid cell is 10 px, and the
// depth scale is 1.1 everywhere.
constexpr FloorMath::Quad kSquare = {0.0f, 0.0f, 160.0f, 0.0f, 0.0f, 160.0f, 160.0f, 160.0f};
// A floor whose back edge is half as wide as its front: 0.715 at the back.
constexpr FloorMath::Quad kDeep = {40.0f, 0.0f, 120.0f, 0.0f, 0.0f, 160.0f, 160.0f, 160.0f};

// A search level whose kitchen holds stores named as Names(count) gives
// them, on a free square floor, the cook resting on cell (8, 5). Store i
// stands at (85, -30 + 40 i): her picture 154 px tall as she stands there
// (140 px at 1.1), half of it 84.7 px at 1.1, she takes the first from her
// start, cell (8, 5), the second from (8, 9).
BonusSession KitchenSession(int count, const BonusTimings& timings = {}, float timeMs = 60000.0f)
{
    LevelData level = BonusLevel(1, 2, count, timeMs);
    level.floorQuad = kSquare;
    for (const std::string& name : Names(count)) {
        ObjectRecord record;
        record.name = name;
        record.x = 85.0f;
        record.y = -30.0f + 40.0f * static_cast<float>(level.objects.size());
        level.objects.push_back(record);
    }
    level.restColumn = 8;
    level.restRow = 5;
    return BonusSession(level, 1, 5, BonusKind::Search, {}, timings,
                        [](const std::string&) { return KitchenObjects::Kind::Store; });
}

TEST(BonusSessionTest, TheCookWalksToTheObjectTakesItAndItCountsAsItLandsOnThePlate)
{
    BonusTimings timings;
    timings.actions.ingredientFlightMs = 500.0f;
    BonusSession session = KitchenSession(3, timings);
    session.StartSearch(Names(3));
    ToPlay(session);

    // From (8, 5) to (8, 9): four steps of 60 ms (each ends in the frame
    // past its time, what lies beyond dropped: 80 ms at 20 ms frames), then
    // the take.
    const Events sent = session.SendCook(1);
    ASSERT_EQ(ShowsOf(sent), std::vector<BonusTask>{BonusTask::CookWalk});
    EXPECT_EQ(sent[0].cellX, 8);
    EXPECT_EQ(sent[0].cellY, 9);
    int takeFrame = 0;
    int takenFrame = 0;
    int landedFrame = 0;
    Events landed;
    for (int frame = 1; frame < 500 && landedFrame == 0; ++frame) {
        const Events events = Frame(session, 20.0f);
        if (ShowsOf(events) == std::vector<BonusTask>{BonusTask::CookTake}) {
            takeFrame = frame;
            const BonusEvent* started = Find(events, Type::TaskStarted);
            ASSERT_NE(started, nullptr);
            EXPECT_EQ(started->id, 1);
        }
        if (const BonusEvent* taken = Find(events, Type::IngredientTaken)) {
            takenFrame = frame;
            EXPECT_EQ(taken->id, 1);
            EXPECT_EQ(taken->ms, 500.0f);
        }
        if (Find(events, Type::IngredientLanded)) {
            landedFrame = frame;
            landed = events;
        }
    }
    EXPECT_GE(takeFrame * 20, 4 * 60);
    EXPECT_LE(takeFrame * 20, 4 * 80 + 2 * 20);
    EXPECT_EQ(takenFrame, takeFrame);
    EXPECT_GE((landedFrame - takenFrame) * 20, 500);
    EXPECT_LE((landedFrame - takenFrame) * 20, 500 + 2 * 20);
    EXPECT_EQ(session.GetWalk().GetCell(), (GF::TPoint<int>{8, 9}));
    // It landed, then it counts: paid, the first star, counted.
    ASSERT_EQ(TypesOf(landed),
              (std::vector<Type>{Type::IngredientLanded, Type::MoneyChanged, Type::RankChanged, Type::CountChanged}));
    EXPECT_EQ(landed[1].amount, CBonusRules::kFoundMoney);
    EXPECT_EQ(landed[3].remaining, 2);
    // The store is taken: away restocking.
    EXPECT_FALSE(session.GetObjects().Find(1)->active);
    EXPECT_TRUE(session.GetObjects().Find(1)->restocking);
}

// The time runs out while a taken object flies to the plate: it still
// counts, and the pay-out is done only once it has landed.
TEST(BonusSessionTest, AnObjectStillFlyingWhenTheTimeRunsOutCountsAndHoldsThePayOutsEnd)
{
    BonusTimings timings;
    timings.actions.ingredientFlightMs = 500.0f;
    BonusSession session = KitchenSession(3, timings, 100.0f);
    session.StartSearch(Names(3));
    ToPlay(session);
    // She stands at it already: her walk ends as it starts.
    ASSERT_EQ(ShowsOf(session.SendCook(0)), std::vector<BonusTask>{BonusTask::CookWalk});
    int landedFrame = 0;
    int doneFrame = 0;
    for (int frame = 1; frame < 200 && doneFrame == 0; ++frame) {
        const Events events = Frame(session, 20.0f);
        if (Find(events, Type::IngredientLanded))
            landedFrame = frame;
        if (Find(events, Type::PayoutDone))
            doneFrame = frame;
    }
    ASSERT_GT(landedFrame, 0);
    EXPECT_GT(doneFrame, landedFrame) << "landed in the frame before, it is in the air in that one";
    EXPECT_EQ(session.Remaining(), 2);
    EXPECT_EQ(session.Money(), CBonusRules::kFoundMoney);
}

// Sent for an object while a wrong pick turns her, she stands where her
// turned picture's height at the click places her, in each frame of the
// turn: the turned box grows and shrinks (153 to 160 px), and with it her
// stand cell's row below a store at (85, 54): 138.2 to 142 px, rows 13 and
// 14.
TEST(BonusSessionTest, SentWhileAWrongPickTurnsHerSheStandsByHerTurnedPicturesHeight)
{
    std::set<int> rows;
    std::set<float> heights;
    for (int frames = 0; frames < 50; frames += 2) {
        SCOPED_TRACE(std::to_string(frames) + " frames into the turn");
        LevelData level = BonusLevel(1, 2, 3, 60000.0f);
        level.floorQuad = kSquare;
        for (const std::string& name : Names(3)) {
            ObjectRecord record;
            record.name = name;
            record.x = 85.0f;
            record.y = 54.0f;
            level.objects.push_back(record);
        }
        level.restColumn = 8;
        level.restRow = 5;
        BonusSession session(level, 1, 5, BonusKind::Search, {}, {},
                             [](const std::string&) { return KitchenObjects::Kind::Store; });
        session.StartSearch(Names(3));
        ToPlay(session);
        const float upright = session.CookPictureHeight();
        ASSERT_EQ(ShowsOf(session.WrongPick()), std::vector<BonusTask>{BonusTask::CookPause});
        for (int i = 0; i < frames; ++i)
            Frame(session, 20.0f);
        ASSERT_EQ(session.GetCook().GetPose(), Cook::kCancel);
        const float height = session.CookPictureHeight();
        EXPECT_GE(height, upright);
        heights.insert(height);
        // Queued behind the pause: her walk starts as it ends.
        EXPECT_TRUE(session.SendCook(2).empty());
        const std::list<CookTask>& queue = session.GetQueue().GetQueue();
        ASSERT_EQ(queue.size(), 3u);
        const CookTask& walk = *std::next(queue.begin());
        ASSERT_EQ(walk.kind, CookTask::Kind::Walk);
        EXPECT_EQ((GF::TPoint<int>{walk.x, walk.y}), session.StandCell(2, height));
        rows.insert(walk.y);
    }
    EXPECT_GE(heights.size(), 3u);
    EXPECT_EQ(rows, (std::set<int>{13, 14}));
}

TEST(BonusSessionTest, AnIdleCookWalksBackToRestAndAWrongPickPausesHerOnlyWhenSheIsIdle)
{
    BonusSession session = KitchenSession(3);
    session.StartSearch(Names(3));
    ToPlay(session);
    // She has not stood on her rest cell yet: after a second without tasks
    // she walks there, then stays.
    int restFrame = 0;
    for (int frame = 1; frame <= 200; ++frame) {
        const Events events = Frame(session, 20.0f);
        if (ShowsOf(events) == std::vector<BonusTask>{BonusTask::CookWalk}) {
            EXPECT_EQ(restFrame, 0) << "once";
            restFrame = frame;
            EXPECT_EQ(Find(events, Type::TaskStarted)->cellX, 8);
            EXPECT_EQ(Find(events, Type::TaskStarted)->cellY, 5);
        }
    }
    EXPECT_GT(restFrame * 20, 1000);
    EXPECT_LE(restFrame * 20, 1000 + 2 * 20);
    EXPECT_EQ(session.GetWalk().GetCell(), (GF::TPoint<int>{8, 5}));

    // A wrong pick: a pause of a second, standing still in her cancel pose;
    // another meanwhile changes nothing.
    ASSERT_EQ(ShowsOf(session.WrongPick()), std::vector<BonusTask>{BonusTask::CookPause});
    EXPECT_TRUE(session.WrongPick().empty());
    EXPECT_EQ(session.GetQueue().QueueSize(), 1u);
    EXPECT_EQ(session.GetCook().GetPose(), Cook::kCancel);
    EXPECT_EQ(session.GetWalk().GetState(), CookWalk::State::None);
    int endFrame = 0;
    for (int frame = 1; frame < 200 && endFrame == 0; ++frame)
        if (Find(Frame(session, 20.0f), Type::TaskEnded))
            endFrame = frame;
    EXPECT_GE(endFrame * 20, 1000);
    EXPECT_LE(endFrame * 20, 1000 + 2 * 20);
    EXPECT_EQ(session.GetCook().GetPose(), Cook::kIdle);
    EXPECT_EQ(session.GetWalk().GetState(), CookWalk::State::Idle);
}

// Where the cook stands to take an object, as the restaurant's cook does:
// below the object's record place by half her picture seen at its depth, in
// whole cells, the mixer two cells to its left. A click sends her walking
// there, the take behind the walk.
TEST(BonusSessionTest, TheCookWalksToStandBelowTheObjectByHalfHerPictureAtItsDepthThenTakesIt)
{
    struct Case {
        const char* what;
        FloorMath::Quad quad;
        const char* name;
        GF::TPoint<float> place;
        float height;
        GF::TPoint<int> cell;
    };
    const Case cases[] = {
        // (45, 50) + half of 40 px at 1.1: (45, 72), cell (4.5, 7.2).
        {"square floor", kSquare, "store", {45.0f, 50.0f}, 40.0f, {4, 7}},
        {"no height: the object's own cell", kSquare, "store", {45.0f, 50.0f}, 0.0f, {4, 5}},
        {"a taller picture reaches further down", kSquare, "store", {45.0f, 50.0f}, 100.0f, {4, 10}},
        {"the mixer: two cells to the left", kSquare, KitchenObjects::kMixer, {45.0f, 50.0f}, 40.0f, {2, 7}},
        // (95, 30) + half of 100 px at the depth scale there (0.787): y
        // 69.4 of 160, where the floor runs from x 22.7 to 137.3.
        {"deep floor: the depth scale", kDeep, "store", {95.0f, 30.0f}, 100.0f, {10, 6}},
        // Far off the floor, kFarCells off the grid: still a whole cell.
        {"a height no picture has", kDeep, "store", {95.0f, 30.0f}, 1e30f, {8, 1000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelData level = BonusLevel(1, 2, 3, 60000.0f);
        level.floorQuad = c.quad;
        ObjectRecord record;
        record.name = c.name;
        record.x = c.place.x;
        record.y = c.place.y;
        level.objects.push_back(record);
        BonusSession session(level, 1, 5, BonusKind::Search, {}, {},
                             [](const std::string&) { return KitchenObjects::Kind::Store; });
        EXPECT_EQ(session.StandCell(0, c.height), c.cell);

        session.StartSearch({c.name});
        ToPlay(session);
        // Sent there, she walks to its stand cell for her picture's height
        // as the session reckons it.
        const Events sent = session.SendCook(0);
        ASSERT_EQ(ShowsOf(sent), std::vector<BonusTask>{BonusTask::CookWalk});
        EXPECT_EQ((GF::TPoint<int>{sent[0].cellX, sent[0].cellY}), session.StandCell(0, session.CookPictureHeight()));
        const std::list<CookTask>& queue = session.GetQueue().GetQueue();
        ASSERT_EQ(queue.size(), 2u);
        EXPECT_EQ(queue.back().kind, CookTask::Kind::Take);
        EXPECT_EQ(queue.back().object, 0);
        // She walks, her picture's clock moving with the scene's frames.
        EXPECT_EQ(session.GetWalk().GetState(), CookWalk::State::Walking);
        session.AdvanceQueueAnimations(40.0f);
        EXPECT_EQ(session.GetCook().GetPoseTime(), 40.0f);
    }

    // Without a view, her picture's height is the session's cook's: on the
    // deep floor at her start, 115 px (as the restaurant's cook's).
    LevelData deep = BonusLevel(1, 2, 3, 60000.0f);
    deep.floorQuad = kDeep;
    EXPECT_EQ(BonusSession(deep, 1, 5, BonusKind::Search, {}).CookPictureHeight(), 115.0f);

    // An object the level does not have has no stand cell: the cook is sent
    // nowhere, and the view is told.
    BonusSession session = KitchenSession(3);
    session.StartSearch(Names(3));
    ToPlay(session);
    session.TakeProblems();
    for (const int object : {3, -1, 1000}) {
        EXPECT_EQ(session.StandCell(object, 40.0f), (GF::TPoint<int>{0, 0})) << object;
        EXPECT_TRUE(session.SendCook(object).empty()) << object;
        EXPECT_TRUE(session.GetQueue().IsQueueEmpty()) << object;
        EXPECT_TRUE(Mentions(session.TakeProblems(), "does not have")) << object;
    }
}

// --- The clock, the end, the pay-out and the result ---

TEST(BonusSessionTest, TheIntroWaitsForTheShowTheClockRunsInPlayAndTheTimeUpEndsIt)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 10000.0f), BonusKind::Search);
    session.StartSearch(Names(6));
    // The opening's parts play one after another, each as long as its
    // animation or wait (the game's lengths), the clock standing.
    std::vector<BonusTask> shows = ShowsOf(session.StartIntro());
    int introFrames = 0;
    while (session.Phase() == BonusPhase::Intro && introFrames < 1000) {
        ++introFrames;
        const Events events = Frame(session, 20.0f);
        // Play starts in the frame the last part leaves the queue.
        EXPECT_EQ(Find(events, Type::PlayStarted) != nullptr, session.GetQueue().IsQueueEmpty());
        EXPECT_EQ(session.Clock().GetElapsed(), 0.0f);
        const std::vector<BonusTask> started = ShowsOf(events);
        shows.insert(shows.end(), started.begin(), started.end());
    }
    EXPECT_EQ(shows, (std::vector<BonusTask>{BonusTask::PlateShow, BonusTask::IntroWait, BonusTask::Title,
                                             BonusTask::FlapWork}));
    EXPECT_GE(introFrames * 20, 300 + 1000 + 2200 + 100);
    EXPECT_LE(introFrames * 20, 300 + 1000 + 2200 + 100 + 4 * 3 * 20);
    EXPECT_EQ(session.Phase(), BonusPhase::Play);
    EXPECT_EQ(session.Clock().GetElapsed(), 0.0f) << "the frame that starts play does not run the clock";

    const struct {
        float dt;
        bool lastQuarter;
        bool ends;
    } frames[] = {{7500, false, false}, {1, true, false}, {2498, true, false}, {1, true, true}};
    for (const auto& f : frames) {
        const Events events = session.Advance(f.dt);
        EXPECT_EQ(session.Clock().IsLastQuarter(), f.lastQuarter) << session.Clock().GetElapsed();
        EXPECT_EQ(Find(events, Type::PlayEnded) != nullptr, f.ends) << session.Clock().GetElapsed();
    }
    EXPECT_TRUE(Find(session.Advance(0.0f), Type::PlayEnded) == nullptr) << "ended once";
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
    session.Advance(1000.0f);
    // The cook pauses after a wrong pick (a second, the queue not run
    // meanwhile): the closing will wait for her.
    ASSERT_EQ(ShowsOf(session.WrongPick()), std::vector<BonusTask>{BonusTask::CookPause});
    session.Found();
    const Events end = session.Advance(0.0f);
    ASSERT_NE(Find(end, Type::PlayEnded), nullptr);
    EXPECT_EQ(session.Result().timeLeftMs, 59000);
    EXPECT_TRUE(session.EndPlay().empty()) << "the pay-out has started";

    // 59 s left at twenty-fold speed: 2 s of level time per 100 ms frame,
    // a coin every frame until the time is used (29 frames, the 30th ends
    // it). Each coin flies 1000 ms (every draw 0) and pays as it lands; the
    // closing waits until the last has gone (it lands in frame 40 and stays
    // in the air for that frame).
    int coins = 0;
    int frames = 0;
    while (session.Phase() == BonusPhase::PayOut && frames < 100) {
        ++frames;
        session.AdvanceFlights(100.0f);
        const int inAir = session.FlightsInAir();
        // A busy cook does not hold the pay-out, only the closing.
        const Events events = session.Advance(100.0f);
        for (const BonusEvent& event : events) {
            if (event.type != Type::PayoutCoin)
                continue;
            EXPECT_EQ(event.amount, CBonusRules::kCoinValue);
            EXPECT_EQ(event.ms, 1000.0f);
            ++coins;
        }
        if (Find(events, Type::PayoutDone)) {
            EXPECT_EQ(inAir, 0);
            EXPECT_TRUE(ShowsOf(events).empty()) << "the cook is busy";
        }
    }
    EXPECT_EQ(coins, 29);
    EXPECT_EQ(frames, 41);
    EXPECT_EQ(session.Money(), CBonusRules::kFoundMoney + 29 * CBonusRules::kCoinValue);
    EXPECT_EQ(session.Phase(), BonusPhase::Closing);

    // The closing starts once the cook has done (her pause ends after a
    // second), and plays its parts one after another: the bonus sum is paid
    // once as its part starts, and the level-complete picture of rank 1 is
    // waited on; the level ends in the frame the last part leaves the queue.
    std::vector<BonusTask> shows;
    std::vector<Type> ended;
    int paid = 0;
    int pauseFrames = 0;
    frames = 0;
    while (session.Phase() != BonusPhase::Over && frames < 2000) {
        ++frames;
        const Events events = Frame(session, 20.0f);
        if (shows.empty())
            ++pauseFrames;
        const std::vector<BonusTask> started = ShowsOf(events);
        shows.insert(shows.end(), started.begin(), started.end());
        for (const BonusEvent& event : events)
            if (event.type == Type::MoneyChanged)
                paid += event.amount;
        EXPECT_EQ(Find(events, Type::LevelEnded) != nullptr, session.GetQueue().IsQueueEmpty());
    }
    EXPECT_GE(pauseFrames * 20, 1000);
    EXPECT_LE(pauseFrames * 20, 1000 + 3 * 20);
    EXPECT_EQ(shows, (std::vector<BonusTask>{BonusTask::BonusSumWait, BonusTask::PayBonusSum, BonusTask::BonusSum,
                                             BonusTask::FlapClosed, BonusTask::CloseOrder, BonusTask::LevelComplete,
                                             BonusTask::LevelCompleteLabel}));
    EXPECT_EQ(paid, 100);
    EXPECT_GE((frames - pauseFrames) * 20, 500 + 1800 + 400 + 2500);
    EXPECT_EQ(session.Phase(), BonusPhase::Over);
    const int score = CBonusRules::kFoundMoney + 29 * CBonusRules::kCoinValue + 100;
    EXPECT_EQ(session.Result().score, score);
    EXPECT_EQ(session.Result().rank, 1);
    EXPECT_EQ(session.Result().percent, 100);

    // The result is final: later commands change nothing.
    for (const Events& late :
         {session.Found(), session.AddMoney(2), session.EndPlay(), session.StartIntro(), Frame(session, 20.0f)})
        EXPECT_TRUE(late.empty());
    EXPECT_EQ(ThrowNext(session), 0);
    EXPECT_EQ(session.Money(), score);
    EXPECT_EQ(session.Result().score, score);
}

// The parts of the show whose pictures are not there: a missing title is
// not waited on; at rank 0 there is no level-complete picture to wait for.
TEST(BonusSessionTest, AMissingTitleIsNotWaitedOnAndRankZeroClosesWithoutTheLevelCompletePicture)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 1000.0f), BonusKind::Search);
    session.StartSearch(Names(6));
    AnimationLengths lengths;
    lengths.bonusTitleMs = -1.0f;
    session.SetAnimationLengths(lengths);
    std::vector<BonusTask> shows = ShowsOf(session.StartIntro());
    int closeFrame = 0;
    int frame = 0;
    for (; frame < 5000 && session.Phase() != BonusPhase::Over; ++frame) {
        const std::vector<BonusTask> started = ShowsOf(Frame(session, 20.0f));
        shows.insert(shows.end(), started.begin(), started.end());
        if (std::find(started.begin(), started.end(), BonusTask::CloseOrder) != started.end())
            closeFrame = frame;
    }
    ASSERT_EQ(session.Phase(), BonusPhase::Over);
    // The search's card flies off as the order closes: the end waits for it.
    EXPECT_GE((frame - closeFrame) * 20, 300);
    EXPECT_EQ(session.Result().rank, 0);
    EXPECT_EQ(shows, (std::vector<BonusTask>{BonusTask::PlateShow, BonusTask::IntroWait, BonusTask::FlapWork,
                                             BonusTask::BonusSumWait, BonusTask::PayBonusSum, BonusTask::BonusSum,
                                             BonusTask::FlapClosed, BonusTask::CloseOrder, BonusTask::LevelComplete}));
}

// A throw caught during the pay-out counts: the result written at the end
// holds the rank it brought.
TEST(BonusSessionTest, ACatchDuringThePayOutCountsInTheFinalResult)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 60000.0f), BonusKind::Catch);
    session.StartCatch(Names(1), false);
    ToPlay(session);
    const int id = ThrowNext(session);
    ASSERT_GT(id, 0);
    session.EndPlay();
    EXPECT_EQ(session.Result().rank, 0);
    const Events caught = session.Catch(id);
    ASSERT_NE(Find(caught, Type::RankChanged), nullptr);
    for (int frame = 0; frame < 5000 && session.Phase() != BonusPhase::Over; ++frame)
        Frame(session, 20.0f);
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
            session.StartCatch(Names(1), false);
        else
            session.StartSearch({});
        EXPECT_EQ(session.Total(), 0);
        EXPECT_EQ(session.Goal(), 0);
        ToPlay(session);
        EXPECT_EQ(ThrowNext(session), 0);
        ASSERT_NE(Find(session.Advance(20.0f), Type::PlayEnded), nullptr);
        ASSERT_EQ(TypesOf(session.Advance(20.0f)), (std::vector<Type>{Type::PayoutDone, Type::TaskStarted}))
            << "no time to pay out";
        for (int frame = 0; frame < 1000 && session.Phase() != BonusPhase::Over; ++frame)
            Frame(session, 20.0f);
        ASSERT_EQ(session.Phase(), BonusPhase::Over);
        EXPECT_EQ(session.Result().rank, 0);
        EXPECT_EQ(session.Result().percent, 0);
        EXPECT_EQ(session.Result().timeLeftMs, 0);
        EXPECT_EQ(session.Result().score, 100);
    }
}

TEST(BonusSessionTest, FrameTimesThatAreNotTimesAndCommandsOutOfTurnChangeNothing)
{
    BonusSession session = MakeSession(BonusLevel(2, 4, 6, 10000.0f), BonusKind::Catch);
    session.StartCatch(Names(1), false);
    // Before the intro nothing counts, pays or ends.
    const struct {
        const char* what;
        Events events;
    } early[] = {
        {"find", session.Found()},     {"money", session.AddMoney(2)},    {"queue", session.AdvanceQueue(20.0f)},
        {"cook", session.SendCook(0)}, {"walk", session.WalkTo(1, 1)},    {"wrong pick", session.WrongPick()},
        {"end", session.EndPlay()},    {"frame", session.Advance(20.0f)},
    };
    for (const auto& c : early)
        EXPECT_TRUE(c.events.empty()) << c.what;
    EXPECT_EQ(session.Phase(), BonusPhase::Idle);
    EXPECT_EQ(session.Money(), 0);
    EXPECT_EQ(session.Remaining(), 5);

    ToPlay(session);
    for (const float dt : {-500.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::infinity()}) {
        EXPECT_TRUE(session.Advance(dt).empty()) << dt;
        EXPECT_EQ(session.Clock().GetElapsed(), 0.0f) << dt;
    }

    // A frame far past the level's end leaves no time; a level longer than
    // a whole number of milliseconds holds still has time left.
    EXPECT_EQ(TypesOf(session.Advance(1e30f)), std::vector<Type>{Type::PlayEnded});
    EXPECT_EQ(session.Result().timeLeftMs, 0);
    BonusSession endless = MakeSession(BonusLevel(2, 4, 6, 1e10f), BonusKind::Catch);
    endless.StartCatch(Names(1), false);
    ToPlay(endless);
    endless.EndPlay();
    EXPECT_EQ(endless.Result().timeLeftMs, 2000000000);

    // The intro may be ended too (the developer's key): the pay-out starts
    // with the whole level time left.
    BonusSession intro = MakeSession(BonusLevel(2, 4, 6, 10000.0f), BonusKind::Catch);
    intro.StartCatch(Names(1), false);
    intro.StartIntro();
    ASSERT_EQ(intro.Phase(), BonusPhase::Intro);
    EXPECT_EQ(TypesOf(intro.EndPlay()), std::vector<Type>{Type::PlayEnded});
    EXPECT_EQ(intro.Phase(), BonusPhase::PayOut);
    EXPECT_EQ(intro.Result().timeLeftMs, 10000);

    // A default session (a field reset) takes every command safely.
    BonusSession empty;
    EXPECT_TRUE(empty.Found().empty());
    EXPECT_EQ(ThrowNext(empty), 0);
    EXPECT_TRUE(empty.AdvanceFlights(20.0f).empty());
    EXPECT_TRUE(empty.Catch(1).empty());
    EXPECT_TRUE(empty.Advance(20.0f).empty());
    EXPECT_EQ(empty.Remaining(), 0);
    EXPECT_EQ(empty.Phase(), BonusPhase::Idle);
}

}  // namespace bonus_session
}  // namespace

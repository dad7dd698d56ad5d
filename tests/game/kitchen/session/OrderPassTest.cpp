// The orders' frame in the level session, card by card: what one card's
// patience, its view and its grace time do to the cards after it in the
// same frame, the closing and the grace time, the panel's cards sent off and
// flying off, the award text's end, the level's end waiting on them frame
// by frame, and odd frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/kitchen/session/KitchenSession.h"
#include "game/kitchen/session/OrderBook.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace order_pass {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One step, no device: every recipe.
OrderBook::RecipeLookup Recipes()
{
    return [](const std::string& name) {
        GF::THolder<CRecept> recept(new CRecept());
        recept->name = name;
        recept->ingredients.emplace_back();
        return recept;
    };
}

OrderRecord Record(int openSeconds, int closedSeconds)
{
    OrderRecord record;
    record.recipe = "dish";
    record.patienceA = openSeconds;
    record.patienceB = closedSeconds;
    return record;
}

// An order on the panel as its card leaves it: a bar of ten parts.
int Card(OrderBook& book, int openSeconds = 10, int closedSeconds = 20, bool open = false)
{
    const int id = book.Release(Record(openSeconds, closedSeconds));
    book.SetPatienceBar(id, 10);
    book.SetOpen(id, open);
    return id;
}

// What the view was shown, in order: "f<id>" for a card's frame, "L<id>>
// <opened>" for a lost customer's card.
struct Shown {
    std::vector<std::string> log;
    std::vector<float> dts;
};

OrderBook::CardView Recorder(Shown& shown, std::function<void(int)> act = {})
{
    OrderBook::CardView view;
    view.frame = [&shown, act](int id, float dt, const OrderEvents&) {
        shown.log.push_back("f" + std::to_string(id));
        shown.dts.push_back(dt);
        if (act)
            act(id);
    };
    view.left = [&shown](const OrderEvent& lost) {
        shown.log.push_back("L" + std::to_string(lost.order) + ">" + std::to_string(lost.opened));
    };
    return view;
}

TEST(OrderPassTest, EachCardsFrameActsOnTheCardsAfterItInTheSameFrame)
{
    // Three cards: the first open, its customer out of patience with 500 ms
    // of grace left once the orders close; the others with 10 s open and
    // 20 s closed. One frame of a second.
    enum class Act { None, ServeFirst, SendOffThird, OpenThird };
    const struct {
        const char* what;
        bool closed;
        float speed;
        bool layingOut;
        Act act;
        std::vector<std::string> log;
        // The second and third customers' patience after the frame.
        float second;
        float third;
        bool firstActive;
    } cases[] = {
        // Before the closing nobody is lost.
        {"open", false, 1.0f, false, Act::None, {"f1", "f2", "f3"}, 0.95f, 0.95f, true},
        // A lost customer's card leaves and the next card opens before it
        // runs: it drains at the open rate in this frame already.
        {"lost", true, 1.0f, false, Act::None, {"f1", "L1>2", "f2", "f3"}, 0.9f, 0.95f, false},
        // A serve in the first card's frame stops its grace before it drains.
        {"served", true, 1.0f, false, Act::ServeFirst, {"f1", "f2", "f3"}, 0.95f, 0.95f, true},
        // A card sent off by an earlier card's frame does not run.
        {"sent off", true, 1.0f, false, Act::SendOffThird, {"f1", "L1>2", "f2"}, 0.9f, 1.0f, false},
        // A card opened by an earlier card's frame runs at the open rate.
        {"opened", false, 1.0f, false, Act::OpenThird, {"f1", "f2", "f3"}, 0.95f, 0.9f, true},
        // At gold the frame runs twice as long.
        {"gold", true, 2.0f, false, Act::None, {"f1", "L1>2", "f2", "f3"}, 0.8f, 0.9f, false},
        // Nothing runs while the cards move.
        {"moving", true, 1.0f, true, Act::None, {}, 1.0f, 1.0f, true},
    };
    for (const auto& c : cases) {
        OrderTimings timings;
        timings.graceMs = 500.0f;
        OrderBook book(Recipes(), 1, timings);
        const int first = Card(book, 1, 1, true);
        const int second = Card(book);
        const int third = Card(book);
        book.AdvancePatience(first, 1000.0f);
        ASSERT_EQ(book.Find(first)->GetPatience(), 0.0f);
        if (c.closed)
            book.Close(c.speed);
        if (c.layingOut)
            book.StartLayout();
        Shown shown;
        book.AdvanceOrders(1000.0f, Recorder(shown, [&](int id) {
                               if (id != first)
                                   return;
                               if (c.act == Act::ServeFirst)
                                   book.AddClaimedStep(first), book.AddClaimedStep(first);
                               if (c.act == Act::SendOffThird)
                                   book.SendOff(third);
                               if (c.act == Act::OpenThird)
                                   book.SetOpen(third, true);
                           }));
        EXPECT_EQ(shown.log, c.log) << c.what;
        for (const float dt : shown.dts)
            EXPECT_EQ(dt, 1000.0f * c.speed) << c.what;
        EXPECT_FLOAT_EQ(book.Find(second)->GetPatience(), c.second) << c.what;
        EXPECT_FLOAT_EQ(book.Find(third)->GetPatience(), c.third) << c.what;
        EXPECT_EQ(book.IsActive(first), c.firstActive) << c.what;
        if (!c.firstActive) {
            EXPECT_EQ(book.GetOpenCard(), second) << c.what;
            EXPECT_FALSE(book.Find(first)->IsOpen()) << c.what;
            EXPECT_TRUE(book.IsLayingOut()) << c.what << ": the cards move to their places";
        }
    }
}

TEST(OrderPassTest, AnOutOfPatienceCustomerWaitsItsGraceOnlyOnceClosedAndNotWhileServed)
{
    // Grace of a second, frames of 40 and 16 ms: lost in the frame that
    // brings the grace to 0 or below, at the closing speed.
    const struct {
        float dt;
        float speed;
        bool served;
        int lostFrame;
    } cases[] = {
        {40.0f, 1.0f, false, 25}, {16.0f, 1.0f, false, 63}, {40.0f, 2.0f, false, 13},
        {16.0f, 2.0f, false, 32}, {40.0f, 1.0f, true, 0},
    };
    for (const auto& c : cases) {
        OrderTimings timings;
        timings.graceMs = 1000.0f;
        OrderBook book(Recipes(), 1, timings);
        const int id = Card(book, 1, 1, true);
        Shown shown;
        // Out of patience: still no grace runs before the closing.
        for (int frame = 0; frame < 100; ++frame)
            book.AdvanceOrders(c.dt, Recorder(shown));
        ASSERT_EQ(book.Find(id)->GetPatience(), 0.0f);
        EXPECT_EQ(book.Find(id)->GetGraceTime(), 1000.0f);
        if (c.served)
            book.AddClaimedStep(id), book.AddClaimedStep(id);
        book.Close(c.speed);
        int lostFrame = 0;
        for (int frame = 1; frame <= 200 && lostFrame == 0; ++frame) {
            shown.log.clear();
            book.AdvanceOrders(c.dt, Recorder(shown));
            if (!shown.log.empty() && shown.log.back()[0] == 'L')
                lostFrame = frame;
        }
        EXPECT_EQ(lostFrame, c.lostFrame) << c.dt << " ms at " << c.speed;
        EXPECT_EQ(book.GetCardCount(), c.served ? 1 : 0);
    }
}

TEST(OrderPassTest, ACardSentOffLeavesThePanelOpensTheOldestInItsPlaceAndFliesOff)
{
    OrderTimings timings;
    timings.cardFlyAwayMs = 100.0f;
    OrderBook book(Recipes(), 1, timings);
    const int a = Card(book);
    const int b = Card(book);
    const int c = Card(book, 10, 20, true);
    EXPECT_EQ(book.GetCards(), (std::vector<int>{a, b, c}));
    EXPECT_EQ(book.GetOpenCard(), c);

    // A closed card: nothing opens.
    OrderBook::SentOff sent = book.SendOff(b);
    EXPECT_EQ(sent.opened, 0);
    EXPECT_EQ(sent.flyOffMs, 100.0f);
    EXPECT_EQ(book.GetCards(), (std::vector<int>{a, c}));
    EXPECT_FALSE(book.IsActive(b));
    EXPECT_EQ(book.GetFlyOffsInAir(), 1);
    EXPECT_TRUE(book.IsLayingOut());
    // The open one: the oldest left opens.
    sent = book.SendOff(c);
    EXPECT_EQ(sent.opened, a);
    EXPECT_EQ(book.GetOpenCard(), a);
    EXPECT_FALSE(book.Find(c)->IsOpen());
    EXPECT_EQ(book.GetFlyOffsInAir(), 2);
    // Not on the panel (gone, or never there): nothing.
    for (const int id : {b, 0, 9}) {
        sent = book.SendOff(id);
        EXPECT_EQ(sent.opened, 0);
        EXPECT_EQ(book.GetFlyOffsInAir(), 2) << id;
    }
    // The last card: none is left to open.
    EXPECT_EQ(book.SendOff(a).opened, 0);
    EXPECT_EQ(book.GetOpenCard(), 0);
    EXPECT_EQ(book.GetCardCount(), 0);

    // An order whose card could not be made leaves without flying.
    const int d = Card(book);
    book.Remove(d);
    EXPECT_EQ(book.GetCardCount(), 0);
    EXPECT_EQ(book.GetFlyOffsInAir(), 3);

    // The fly-offs as flights: 100 ms in frames of 40 ms reach their time in
    // the third frame, land in the fourth and are gone in the fifth.
    const std::vector<int> inAir = {3, 3, 3, 3, 0};
    for (size_t frame = 0; frame < inAir.size(); ++frame) {
        book.AdvanceFlyOffs(40.0f);
        EXPECT_EQ(book.GetFlyOffsInAir(), inAir[frame]) << "frame " << frame + 1;
    }

    // A fly-off time that cannot run is none: it lands in the first frame
    // and is gone in the second, whatever that frame's time.
    for (const float odd : {-5.0f, kNaN, kInf}) {
        OrderTimings oddTimings;
        oddTimings.cardFlyAwayMs = odd;
        OrderBook oddBook(Recipes(), 1, oddTimings);
        EXPECT_EQ(oddBook.SendOff(Card(oddBook)).flyOffMs, 0.0f) << odd;
        oddBook.AdvanceFlyOffs(kNaN);
        EXPECT_EQ(oddBook.GetFlyOffsInAir(), 1) << odd;
        oddBook.AdvanceFlyOffs(-1.0f);
        EXPECT_EQ(oddBook.GetFlyOffsInAir(), 0) << odd;
    }
}

TEST(OrderPassTest, AnOddFrameRunsNoTimeForTheOrdersOrTheirCards)
{
    for (const float odd : {-40.0f, kNaN, kInf, -kInf}) {
        OrderTimings timings;
        timings.graceMs = 10.0f;
        OrderBook book(Recipes(), 1, timings);
        const int waiting = Card(book, 10, 20, true);
        const int out = Card(book, 1, 1);
        book.AdvancePatience(out, 1000.0f);
        book.Close(1.0f);
        Shown shown;
        book.AdvanceOrders(odd, Recorder(shown));
        EXPECT_EQ(shown.log, (std::vector<std::string>{"f1", "f2"})) << odd;
        for (const float dt : shown.dts)
            EXPECT_EQ(dt, 0.0f) << odd;
        EXPECT_EQ(book.Find(waiting)->GetPatience(), 1.0f) << odd;
        EXPECT_EQ(book.Find(out)->GetGraceTime(), 10.0f) << odd;
        // Without a view the frame runs all the same.
        book.AdvanceOrders(20.0f);
        EXPECT_FALSE(book.IsActive(out)) << odd;
        EXPECT_EQ(book.GetCardCount(), 1) << odd;
    }
}

// A restaurant level run as the field runs its frame, with no view: the
// flights (the cards' fly-offs), the panel (its layout, or the orders'
// frame), the session's frame, then the scene's (the award text).
struct Level {
    KitchenSession session;
    int frame = 0;
    int endFrame = 0;

    Level(float levelMs, const Timings& timings) : session(Make(levelMs), 2, timings, Recipes()) {}

    static LevelData Make(float levelMs)
    {
        LevelData level;
        level.time = levelMs;
        level.threshold1 = 100;
        level.threshold2 = 200;
        level.threshold3 = 300;
        level.orders = {Record(60, 60)};
        return level;
    }

    // `actions` run where the field's actions do, after the flights.
    void Frame(float dt, const std::function<void()>& actions = {})
    {
        ++frame;
        OrderBook& book = session.GetOrders();
        book.AdvanceFlyOffs(dt);
        if (actions)
            actions();
        if (book.IsLayingOut())
            book.AdvanceLayout(dt);
        else
            book.AdvanceOrders(dt);
        session.Advance(dt, {});
        for (const KitchenEvent& event : session.TakeEvents())
            if (event.kind == KitchenEvent::Kind::LevelEnded)
                endFrame = frame;
        session.AdvanceAward(dt);
    }
};

TEST(OrderPassTest, TheLevelEndsInTheFrameAfterTheLastCardHasFlownOffAndTheAwardHasPlayed)
{
    // The orders close after 200 ms with one card on the panel; in the
    // frame after, its customer served and paid, the card is sent off: the
    // cards move for 300 ms and it flies off for 300 ms; an award of
    // `awardMs` starts in the same frame. The frames counted from the
    // send-off's (its own is the 0th).
    const struct {
        float dt;
        float awardMs;
        int endFrame;
    } cases[] = {
        // The fly-off runs from the next frame: it reaches its time in the
        // 8th (320 ms), lands in the 9th and is gone in the 10th.
        {40.0f, -1.0f, 10},
        // 304 ms in the 19th; lands in the 20th, gone in the 21st.
        {16.0f, -1.0f, 21},
        // An award of 500 ms, whose scene frames run from the send-off's
        // own: its time reaches its length in the 12th (520 ms), it has
        // played in the 13th and the level ends in the 14th.
        {40.0f, 500.0f, 14},
        // 512 ms in the 31st; played in the 32nd; the end in the 33rd.
        {16.0f, 500.0f, 33},
        // A shorter award ends before the card has flown.
        {40.0f, 100.0f, 10},
        {16.0f, 0.0f, 21},
    };
    for (const auto& c : cases) {
        Timings timings;
        Level level(200.0f, timings);
        OrderBook& book = level.session.GetOrders();
        const int id = Card(book, 60, 60, true);
        while (!book.IsClosed())
            level.Frame(c.dt);
        ASSERT_EQ(book.GetCards(), std::vector<int>{id});
        level.Frame(c.dt, [&] {
            book.SendOff(id);
            level.session.StartAward(c.awardMs);
        });
        const int sentFrame = level.frame;
        for (int frame = 0; frame < 100 && level.endFrame == 0; ++frame)
            level.Frame(c.dt);
        EXPECT_EQ(level.endFrame - sentFrame, c.endFrame) << c.dt << " ms, award " << c.awardMs;
    }
}

TEST(OrderPassTest, ANewerAwardIsTheOneWaitedOnAndATextNotShownIsNone)
{
    const struct {
        const char* what;
        // The first award, the frames before the second, the second.
        float first;
        int framesBetween;
        float second;
        // The scene frames of 40 ms after the second starts until one finds
        // it played.
        int playing;
    } cases[] = {
        {"a short newer award ends before the older would have", 2000.0f, 5, 200.0f, 6},
        {"a longer newer award is waited on whole", 200.0f, 3, 1000.0f, 26},
        // Its clock stops at 80 ms, reached in the second frame: the clock
        // stands the whole 81 ms all the same.
        {"a text's clock stops 1 ms short of its length", 2000.0f, 5, 81.0f, 3},
        {"a text that could not be shown leaves none playing", 2000.0f, 5, -1.0f, 0},
        {"a not finite one too", 2000.0f, 5, kNaN, 0},
        {"an endless one too", 2000.0f, 5, kInf, 0},
        {"one of no length has played at once", 2000.0f, 5, 0.0f, 0},
    };
    for (const auto& c : cases) {
        KitchenSession session(Level::Make(60000.0f), 2);
        session.StartAward(c.first);
        for (int frame = 0; frame < c.framesBetween; ++frame)
            session.AdvanceAward(40.0f);
        ASSERT_TRUE(session.IsAwardPlaying());
        session.StartAward(c.second);
        int playing = 0;
        while (session.IsAwardPlaying() && playing < 1000) {
            session.AdvanceAward(40.0f);
            ++playing;
        }
        EXPECT_EQ(playing, c.playing) << c.what;
        // The clock stood for the newer text's length (none for none).
        const bool shown = std::isfinite(c.second) && c.second >= 0.0f;
        EXPECT_EQ(session.GetClock().GetPause(), shown ? c.second : c.first) << c.what;
    }
    // Odd frames run no time of the text.
    KitchenSession session(Level::Make(60000.0f), 2);
    session.StartAward(40.0f);
    for (const float odd : {-40.0f, kNaN, kInf, -kInf})
        session.AdvanceAward(odd);
    EXPECT_TRUE(session.IsAwardPlaying());
    session.AdvanceAward(40.0f);
    session.AdvanceAward(0.0f);
    EXPECT_FALSE(session.IsAwardPlaying());
}

}  // namespace order_pass
}  // namespace

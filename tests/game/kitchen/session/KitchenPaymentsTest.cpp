// The restaurant level's payments in the air, without a scene: each is
// credited in the frame its flight lands (the frame after its wait and then
// its flight time have run out), in the order paid, each landing on its own
// with at most one rank step; the level's end waits for them; a landing
// after the end changes the money but not the rank or the result; odd waits,
// flight times, frames and amounts are taken safely.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/kitchen/session/KitchenSession.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace kitchen_payments {

using Kind = KitchenEvent::Kind;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

LevelData Level(float ms = 60000.0f)
{
    LevelData level;
    level.time = ms;
    level.threshold1 = 100;
    level.threshold2 = 200;
    level.threshold3 = 300;
    return level;
}

struct Paid {
    int amount = 0;
    float delayMs = 0.0f;
    float flightMs = 0.0f;
};

struct Landing {
    int amount = 0;
    int frame = 0;
    bool operator==(const Landing&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Landing& landing)
{
    return out << landing.amount << " at frame " << landing.frame;
}

// Runs `frames` payment frames of `dt`, crediting each landing as the field
// does; what was credited, in order, with its frame (from 1).
std::vector<Landing> RunPayments(KitchenSession& session, int frames, float dt)
{
    std::vector<Landing> landed;
    for (int frame = 1; frame <= frames; ++frame) {
        session.AdvancePayments(dt);
        while (session.LandPayment())
            for (const KitchenEvent& event : session.TakeEvents())
                if (event.kind == Kind::MoneyChanged)
                    landed.push_back({event.amount, frame});
    }
    return landed;
}

TEST(KitchenPaymentsTest, APaymentIsCreditedInTheFrameAfterItsWaitAndFlightTimeHaveRunOut)
{
    const struct {
        const char* what;
        std::vector<Paid> paid;
        float dt;
        std::vector<Landing> landed;
    } cases[] = {
        // 50 frames fly the second; the landing is seen at the next frame's
        // start.
        {"a base coin", {{10, 0.0f, 1000.0f}}, 20.0f, {{10, 51}}},
        // 39 frames pass 1537 ms (the time stops there).
        {"a flight time that is no whole number of frames", {{10, 0.0f, 1537.0f}}, 40.0f, {{10, 40}}},
        // The frame a wait runs out in does not fly yet.
        {"the tip's coins at their spacing",
         {{5, 100.0f, 1000.0f}, {5, 200.0f, 1000.0f}, {6, 300.0f, 1000.0f}},
         20.0f,
         {{5, 56}, {5, 61}, {6, 66}}},
        {"a wait that is no whole number of frames", {{7, 30.0f, 100.0f}}, 20.0f, {{7, 8}}},
        {"a wait shorter than a frame still holds its frame", {{3, 1.0f, 20.0f}}, 20.0f, {{3, 3}}},
        {"several in the air land in the order paid",
         {{1, 0.0f, 1200.0f}, {2, 0.0f, 1000.0f}, {3, 0.0f, 1000.0f}},
         50.0f,
         {{2, 21}, {3, 21}, {1, 25}}},
        {"no flight time", {{4, 0.0f, 0.0f}}, 20.0f, {{4, 1}}},
        {"no flight time after a wait", {{4, 40.0f, 0.0f}}, 20.0f, {{4, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KitchenSession session(Level(), 2);
        for (const Paid& paid : c.paid) {
            const KitchenSession::PaymentFlight kept = session.PayLater(paid.amount, paid.delayMs, paid.flightMs);
            EXPECT_EQ(kept.delayMs, paid.delayMs);
            EXPECT_EQ(kept.flightMs, paid.flightMs);
        }
        EXPECT_TRUE(session.TakeEvents().empty()) << "nothing is credited as it leaves";
        const int last = c.landed.back().frame;
        EXPECT_EQ(RunPayments(session, last + 3, c.dt), c.landed);
        EXPECT_EQ(session.GetPaymentsInAir(), 0);
        int total = 0;
        for (const Paid& paid : c.paid)
            total += paid.amount;
        EXPECT_EQ(session.GetMoney(), total);
    }
}

TEST(KitchenPaymentsTest, ALandedPaymentCountsAsInTheAirUntilTheNextFrameAndIsNeverDroppedUncredited)
{
    KitchenSession session(Level(), 2);
    session.PayLater(10, 0.0f, 20.0f);
    session.PayLater(20, 0.0f, 60.0f);
    EXPECT_EQ(session.GetPaymentsInAir(), 2);
    session.AdvancePayments(20.0f);
    EXPECT_FALSE(session.LandPayment()) << "its time has just run out";
    session.AdvancePayments(20.0f);
    EXPECT_EQ(session.GetMoney(), 0) << "a landing waits for LandPayment";
    EXPECT_EQ(session.GetPaymentsInAir(), 2) << "landed in this frame";
    // The view did not ask: the next frame credits it before it goes.
    session.AdvancePayments(20.0f);
    EXPECT_EQ(session.GetMoney(), 10);
    EXPECT_EQ(session.GetPaymentsInAir(), 1);
    const std::vector<KitchenEvent> events = session.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::MoneyChanged);
    EXPECT_EQ(events[0].amount, 10);
    session.AdvancePayments(20.0f);
    EXPECT_TRUE(session.LandPayment());
    EXPECT_FALSE(session.LandPayment()) << "each landing is credited once";
    EXPECT_EQ(session.GetMoney(), 30);
    session.AdvancePayments(20.0f);
    EXPECT_EQ(session.GetPaymentsInAir(), 0);
    EXPECT_EQ(session.GetMoney(), 30);
}

TEST(KitchenPaymentsTest, EachLandingIsCreditedOnItsOwnWithItsRankStep)
{
    KitchenSession session(Level(), 2);
    session.PayLater(150, 0.0f, 100.0f);
    session.PayLater(100, 0.0f, 100.0f);
    session.PayLater(10, 0.0f, 200.0f);
    EXPECT_TRUE(RunPayments(session, 5, 20.0f).empty());
    EXPECT_EQ(session.GetMoney(), 0);
    session.AdvancePayments(20.0f);
    EXPECT_TRUE(session.TakeEvents().empty());
    // Two land in one frame: each is shown before the next is credited, so
    // each brings its own star.
    ASSERT_TRUE(session.LandPayment());
    std::vector<KitchenEvent> events = session.TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::MoneyChanged);
    EXPECT_EQ(events[0].value, 150);
    EXPECT_EQ(events[1].kind, Kind::RankChanged);
    EXPECT_EQ(events[1].value, 1);
    EXPECT_EQ(session.GetRank(), 1);
    ASSERT_TRUE(session.LandPayment());
    events = session.TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].value, 250);
    EXPECT_EQ(events[1].kind, Kind::RankChanged);
    EXPECT_EQ(events[1].value, 2);
    EXPECT_FALSE(session.LandPayment());
    EXPECT_EQ(session.GetPaymentsInAir(), 3);
    // A landing short of the next star steps none.
    EXPECT_EQ(RunPayments(session, 6, 20.0f), (std::vector<Landing>{{10, 5}}));
    EXPECT_EQ(session.GetRank(), 2);
    EXPECT_EQ(session.GetMoney(), 260);
}

// Plays a level of `levelMs` with nothing on the panel from the first frame,
// the payments' frame before the level's as the field runs them; the frame
// the level ended in (0: not within `frames`) and the frames credits came in.
struct Played {
    int endFrame = 0;
    std::vector<Landing> landed;
};

Played PlayLevel(KitchenSession& session, int frames, float dt = 20.0f)
{
    Played played;
    for (int frame = 1; frame <= frames; ++frame) {
        session.AdvancePayments(dt);
        while (session.LandPayment())
            for (const KitchenEvent& event : session.TakeEvents())
                if (event.kind == Kind::MoneyChanged)
                    played.landed.push_back({event.amount, frame});
        session.Advance(dt, KitchenSession::ViewFacts{});
        for (const KitchenEvent& event : session.TakeEvents())
            if (event.kind == Kind::LevelEnded)
                played.endFrame = frame;
    }
    return played;
}

TEST(KitchenPaymentsTest, TheLevelEndsOnlyOnceNoPaymentIsInTheAir)
{
    KitchenSession alone(Level(1000.0f), 2);
    const int endAlone = PlayLevel(alone, 200).endFrame;
    ASSERT_GT(endAlone, 0);
    const struct {
        const char* what;
        Paid paid;
        int landing;
    } cases[] = {
        {"a coin landing after the time is up", {40, 0.0f, 1500.0f}, 76},
        {"a tip's coin still waiting when the time is up", {40, 1000.0f, 200.0f}, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KitchenSession session(Level(1000.0f), 2);
        session.PayLater(c.paid.amount, c.paid.delayMs, c.paid.flightMs);
        const Played played = PlayLevel(session, 200);
        ASSERT_GT(c.landing, endAlone);
        EXPECT_EQ(played.landed, (std::vector<Landing>{{c.paid.amount, c.landing}}));
        // Landed, it is still in the air in its frame (as its coin is among
        // the flights until the next): the level ends in the frame after.
        EXPECT_EQ(played.endFrame, c.landing + 1);
        EXPECT_EQ(session.GetResult().score, c.paid.amount);
    }
}

TEST(KitchenPaymentsTest, APaymentLandingAfterTheEndChangesTheMoneyButNotTheRankOrTheResult)
{
    KitchenSession session(Level(), 2);
    session.AddMoney(50);
    session.PayLater(150, 0.0f, 100.0f);
    session.EndLevel();
    session.TakeEvents();
    const LevelResult result = session.GetResult();
    EXPECT_EQ(RunPayments(session, 10, 20.0f), (std::vector<Landing>{{150, 6}}));
    EXPECT_EQ(session.GetMoney(), 200);
    EXPECT_EQ(session.GetRank(), result.rank) << "the rank is final";
    EXPECT_EQ(session.GetResult().score, 50);
    session.PayLater(5, 0.0f, 20.0f);
    session.AdvancePayments(20.0f);
    session.AdvancePayments(20.0f);
    ASSERT_TRUE(session.LandPayment());
    const std::vector<KitchenEvent> events = session.TakeEvents();
    ASSERT_EQ(events.size(), 1u) << "no rank step after the end";
    EXPECT_EQ(events[0].kind, Kind::MoneyChanged);
}

TEST(KitchenPaymentsTest, OddWaitsFlightTimesFramesAndAmountsAreTakenSafely)
{
    // A wait or flight time below 0, not a number or endless is kept as 0:
    // the payment lands, and the level can end.
    const struct {
        float delayMs;
        float flightMs;
        float keptDelay;
        float keptFlight;
        int landing;
    } cases[] = {
        {-5.0f, 100.0f, 0.0f, 100.0f, 6}, {kNaN, 100.0f, 0.0f, 100.0f, 6}, {kInf, 100.0f, 0.0f, 100.0f, 6},
        {0.0f, -100.0f, 0.0f, 0.0f, 1},   {0.0f, kNaN, 0.0f, 0.0f, 1},     {0.0f, kInf, 0.0f, 0.0f, 1},
        {-kInf, -kInf, 0.0f, 0.0f, 1},    {kNaN, kNaN, 0.0f, 0.0f, 1},     {40.0f, 1e-30f, 40.0f, 1e-30f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delayMs << " " << c.flightMs);
        KitchenSession session(Level(), 2);
        const KitchenSession::PaymentFlight kept = session.PayLater(3, c.delayMs, c.flightMs);
        EXPECT_EQ(kept.delayMs, c.keptDelay);
        EXPECT_EQ(kept.flightMs, c.keptFlight);
        EXPECT_EQ(RunPayments(session, 10, 20.0f), (std::vector<Landing>{{3, c.landing}}));
    }
    // A frame of no time, or not a number, or endless, moves nothing.
    KitchenSession session(Level(), 2);
    session.PayLater(3, 0.0f, 40.0f);
    for (const float dt : {kNaN, -20.0f, kInf, -kInf, 0.0f})
        session.AdvancePayments(dt);
    EXPECT_EQ(RunPayments(session, 3, 20.0f), (std::vector<Landing>{{3, 3}}));
    // Amounts below 0 lower the money, a wrapping sum as any pay; no star is
    // stepped down or up by them.
    session.AddMoney(120);
    session.TakeEvents();
    ASSERT_EQ(session.GetRank(), 1);
    for (const int amount : {-50, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()})
        session.PayLater(amount, 0.0f, 0.0f);
    const std::vector<Landing> landed = RunPayments(session, 1, 20.0f);
    EXPECT_EQ(landed.size(), 3u);
    EXPECT_EQ(session.GetMoney(), 73) << "123 - 50, then twice the lowest number: a whole wrap";
    EXPECT_EQ(session.GetRank(), 1);
}

}  // namespace kitchen_payments
}  // namespace

// A served order's payment and the level's other draws from the game's
// random sequence, in the session without a scene: the coins a payment is
// split into (the base's coins, the tip on the patience bar's parts or on
// the last coin), the order of the draws and the numbers each gives, the
// serving as a session command and its payment as the dish lands, the card
// fly-offs' and the taken ingredients' pulls, the delivery plate's parts and
// the steam over a waiting dish, and the star award started by a rank step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/kitchen/session/KitchenSession.h"
#include "game/kitchen/session/ServedPayment.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace served_payment {

// A sequence that answers 0, 1, 2, ... and counts its draws.
struct Counting {
    int next = 0;
    RandomDraw Draw()
    {
        return [this] { return next++; };
    }
};

std::vector<int32_t> Amounts(const std::vector<PaymentCoin>& coins, bool tip)
{
    std::vector<int32_t> amounts;
    for (const PaymentCoin& coin : coins)
        if (coin.tip == tip)
            amounts.push_back(coin.amount);
    return amounts;
}

TEST(ServedPaymentTest, TheBaseAndTheTipAreSplitIntoCoins)
{
    struct Case {
        const char* what;
        int32_t base;
        int32_t tip;
        int tipParts;
        std::vector<int32_t> coins;
        std::vector<int32_t> tips;
    };
    const std::vector<int32_t> none(15, 0);
    auto with = [](std::vector<int32_t> head) {
        head.resize(15, 0);
        return head;
    };
    const Case cases[] = {
        {"a small base fills the first coins", 12, 7, 7, with({5, 5, 2}), {5, 2, 0, 0, 0, 0, 0}},
        {"the last coin carries what 14 coins of 5 leave",
         100,
         0,
         3,
         {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 30},
         {0, 0, 0}},
        {"no bar part left: the tip rides on the last coin",
         40,
         3,
         0,
         with({5, 5, 5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 3}),
         {}},
        {"no base: the coins carry nothing", 0, 4, 2, none, {4, 0}},
        {"no base and no bar: the last coin carries the tip",
         0,
         4,
         0,
         with({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}),
         {}},
        {"one bar part carries the whole tip", 5, 23, 1, with({5}), {23}},
        {"a count of parts below 0 counts as none", 10, 2, -3, with({5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PaymentCoin> coins = Payment::SplitCoins(c.base, c.tip, c.tipParts, {}, {});
        EXPECT_EQ(Amounts(coins, false), c.coins);
        EXPECT_EQ(Amounts(coins, true), c.tips);
        int32_t sum = 0;
        for (const PaymentCoin& coin : coins)
            sum += coin.amount;
        EXPECT_EQ(sum, c.base + c.tip) << "whatever is shown is paid";
    }
}

// Each coin draws its picture's start, its flight's random part and its
// pull; each bar part its flight's random part, its pull and its turn; in
// that order, coins first. The tip's parts leave one after another.
TEST(ServedPaymentTest, TheDrawsAreMadeInTheCoinsOrder)
{
    OrderTimings timings;
    timings.coinFlightMs = 1000.0f;
    timings.coinFlightSpreadMs = 1000.0f;
    timings.tipCoinDelayMs = 100.0f;
    Counting sequence;
    const std::vector<PaymentCoin> coins = Payment::SplitCoins(12, 7, 3, timings, sequence.Draw());
    ASSERT_EQ(coins.size(), 18u);
    EXPECT_EQ(sequence.next, 15 * 3 + 3 * 3);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE("coin " + std::to_string(i));
        const PaymentCoin& coin = coins[static_cast<size_t>(i)];
        EXPECT_FALSE(coin.tip);
        EXPECT_EQ(coin.offsetMs, static_cast<float>(3 * i));
        EXPECT_EQ(coin.flightMs, 1000.0f + static_cast<float>(3 * i + 1));
        EXPECT_EQ(coin.gravity, static_cast<float>(5 + (3 * i + 2) % 5) / 10000.0f);
        EXPECT_EQ(coin.delayMs, 0.0f);
        EXPECT_EQ(coin.turn, 0.0f);
    }
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE("bar part " + std::to_string(j));
        const PaymentCoin& part = coins[static_cast<size_t>(15 + j)];
        const int first = 45 + 3 * j;
        EXPECT_TRUE(part.tip);
        EXPECT_EQ(part.segment, j);
        EXPECT_EQ(part.flightMs, 1000.0f + static_cast<float>(first));
        EXPECT_EQ(part.gravity, static_cast<float>(5 + (first + 1) % 5) / 10000.0f);
        EXPECT_EQ(part.turn, static_cast<float>((first + 2) % 10 - 5));
        EXPECT_EQ(part.delayMs, 100.0f * static_cast<float>(j + 1));
    }
    // No random part below a millisecond: that draw is not made.
    timings.coinFlightSpreadMs = 0.5f;
    Counting fewer;
    const std::vector<PaymentCoin> fixed = Payment::SplitCoins(12, 0, 0, timings, fewer.Draw());
    EXPECT_EQ(fewer.next, 15 * 2);
    EXPECT_EQ(fixed.back().flightMs, 1000.0f);
    // No sequence: nothing drawn, every number its least.
    const std::vector<PaymentCoin> undrawn = Payment::SplitCoins(12, 2, 1, OrderTimings{}, {});
    EXPECT_EQ(undrawn.front().gravity, 5.0f / 10000.0f);
    EXPECT_EQ(undrawn.back().turn, -5.0f);
}

// "dish": one tomato, no device; "slow": two tomatoes and a pan.
OrderBook::RecipeLookup Recipes()
{
    return [](const std::string& name) {
        if (name != "dish" && name != "slow")
            return GF::THolder<CRecept>();
        GF::THolder<CRecept> recept(new CRecept());
        recept->name = name;
        RecipeIngredient tomato;
        tomato.objectName = "tomato";
        recept->ingredients.push_back(tomato);
        if (name == "slow") {
            recept->ingredients.push_back(tomato);
            RecipeIngredient pan;
            pan.objectName = "pan";
            pan.workTime = 500;
            recept->ingredients.push_back(pan);
        }
        recept->price = 40;
        return recept;
    };
}

LevelData Level()
{
    LevelData level;
    level.time = 60000.0f;
    level.threshold1 = 10;
    level.threshold2 = 20;
    level.threshold3 = 3000;
    level.restColumn = 4;
    level.restRow = 9;
    for (const char* name : {"tomato", "pan"}) {
        ObjectRecord record;
        record.name = name;
        level.objects.push_back(record);
    }
    return level;
}

KitchenSession Session(const Timings& timings = {})
{
    return KitchenSession(Level(), 1, timings, Recipes(), [](const std::string& name) {
        return name == "tomato" ? KitchenObjects::Kind::Store : KitchenObjects::Kind::Device;
    });
}

// An order of `recipe` released with its card open and every step done, so
// that it may be served; its patience bar shows `parts` parts (none for a
// negative count: the card has no bar).
int ReadyOrder(KitchenSession& s, const char* recipe = "dish", int parts = 7)
{
    OrderRecord record;
    record.recipe = recipe;
    record.patienceA = 30;
    record.patienceB = 30;
    record.customer = 1;
    OrderBook& book = s.GetOrders();
    const int id = book.Release(record);
    if (parts >= 0)
        book.SetPatienceBar(id, parts);
    book.SetOpen(id, true);
    book.StartSteps(id);
    const int steps = book.Find(id)->GetStepCount();
    for (int step = 0; step < steps; ++step) {
        book.SetStepClaimed(id, step);
        book.SetStepDone(id, step);
    }
    return id;
}

// A view that keeps what it is told of the payments and the card leaving.
struct View : ICookQueueView {
    std::vector<ServedPayment> paid;
    std::vector<OrderBook::SentOff> left;
    // The sequence's draws so far as each payment and each card's leave is
    // told (the cook's blinks draw from it too, between them).
    const Counting* sequence = nullptr;
    std::vector<int> drawnAtPaid;
    std::vector<int> drawnAtLeft;
    std::vector<std::pair<CookTask::Kind, CookQueueEvent::Kind>> told;
    void Show(const CookTask& task, const CookQueueEvent& event) override
    {
        told.emplace_back(task.kind, event.kind);
        if (event.kind == CookQueueEvent::Kind::DishPaid && event.payment) {
            paid.push_back(*event.payment);
            drawnAtPaid.push_back(sequence ? sequence->next : 0);
        }
        if (event.kind == CookQueueEvent::Kind::ServedOrderLeaves) {
            left.push_back(event.sentOff);
            drawnAtLeft.push_back(sequence ? sequence->next : 0);
        }
    }
};

// `n` frames of the session's queue, its payments and its plate; with
// `moveCook` the cook walks too (and her blinks draw from the sequence).
void Frames(KitchenSession& s, int n, float dt = 40.0f, bool moveCook = false)
{
    for (int i = 0; i < n; ++i) {
        s.AdvancePayments(dt);
        while (s.LandPayment()) {
        }
        s.AdvanceQueueFlights(dt);
        s.AdvanceQueue(dt);
        // The cook walks where the frame moves her, after the queue.
        if (moveCook)
            s.AdvanceCook(dt);
        s.AdvanceQueueAnimations(dt);
        s.AdvancePlate(dt);
    }
}

// Serving is the session's command: it counts the customer, claims the
// step past the recipe, marks the order busy and queues the walk to the
// rest cell and the serving; the payment is worked out as the dish lands,
// its coins in the air with the session, and the card leaves the book with
// its fly-off's pull drawn.
TEST(ServedPaymentTest, AServedOrderIsPaidInCoinsAndItsCardLeaves)
{
    KitchenSession s = Session();
    Counting sequence;
    s.SetRandom(sequence.Draw());
    View view;
    view.sequence = &sequence;
    s.SetQueueView(&view);
    const int id = ReadyOrder(s, "slow", 7);
    const OrderPayment expected = s.GetOrders().Payment(id);
    ASSERT_GT(expected.tip, 0);
    const int shown = s.GetOrders().Find(id)->GetShownSegments();
    ASSERT_GT(shown, 0);

    EXPECT_FALSE(s.ServeOrder(id + 1)) << "no such order";
    ASSERT_TRUE(s.ServeOrder(id));
    EXPECT_FALSE(s.ServeOrder(id)) << "already being served";
    EXPECT_EQ(s.GetTally().GetOrdersServed(), 1);
    EXPECT_TRUE(s.GetOrders().Find(id)->IsBeingServed());
    EXPECT_TRUE(s.GetOrders().Find(id)->IsBusy());
    ASSERT_EQ(s.GetQueue().QueueSize(), 2u);
    EXPECT_EQ(s.GetQueue().GetQueue().front().kind, CookTask::Kind::Walk);
    EXPECT_EQ(s.GetQueue().GetQueue().front().x, 4);
    EXPECT_EQ(s.GetQueue().GetQueue().front().y, 9);
    EXPECT_EQ(s.GetQueue().GetQueue().back().kind, CookTask::Kind::Serve);
    EXPECT_EQ(s.GetQueue().GetQueue().back().order, id);
    // Each task is told it joined before it starts.
    ASSERT_GE(view.told.size(), 2u);
    EXPECT_EQ(view.told[0], std::make_pair(CookTask::Kind::Walk, CookQueueEvent::Kind::Added));
    EXPECT_EQ(sequence.next, 0) << "nothing drawn before the dish lands";

    // The walk to the rest cell comes first.
    for (int frame = 0; frame < 100 && view.paid.empty(); ++frame)
        Frames(s, 1, 40.0f, true);
    ASSERT_EQ(view.paid.size(), 1u);
    const ServedPayment& paid = view.paid.front();
    EXPECT_EQ(paid.order, id);
    EXPECT_EQ(paid.base, expected.base);
    EXPECT_EQ(paid.tip, expected.tip);
    // The ingredients are counted, not the pan's work.
    EXPECT_EQ(paid.plainSteps, 2);
    EXPECT_EQ(s.GetTally().GetServedIngredients(), 2);
    ASSERT_EQ(paid.coins.size(), static_cast<size_t>(15 + shown));
    EXPECT_EQ(Amounts(paid.coins, true).size(), static_cast<size_t>(shown));
    // The payment's draws, the same as the coins' own split, the last of
    // them made as it is told.
    Counting count;
    Payment::SplitCoins(expected.base, expected.tip, shown, s.GetTimings().orders, count.Draw());
    Counting again;
    again.next = view.drawnAtPaid.front() - count.next;
    const std::vector<PaymentCoin> coins =
        Payment::SplitCoins(expected.base, expected.tip, shown, s.GetTimings().orders, again.Draw());
    for (size_t i = 0; i < coins.size(); ++i) {
        EXPECT_EQ(paid.coins[i].amount, coins[i].amount) << i;
        EXPECT_EQ(paid.coins[i].flightMs, coins[i].flightMs) << i;
        EXPECT_EQ(paid.coins[i].gravity, coins[i].gravity) << i;
    }
    EXPECT_EQ(view.drawnAtPaid.front(), again.next);
    EXPECT_EQ(s.GetPaymentsInAir(), static_cast<int>(paid.coins.size()));

    // The money lands; after the pay wait the card leaves, one more draw.
    Frames(s, 100, 40.0f, true);
    EXPECT_EQ(s.GetMoney(), expected.base + expected.tip);
    ASSERT_EQ(view.left.size(), 1u);
    const int flyOffDraw = view.drawnAtLeft.front() - 1;
    EXPECT_EQ(view.left.front().gravity, (flyOffDraw % 2 == 0 ? 5.0f : 6.0f) / 10000.0f);
    EXPECT_EQ(s.GetOrders().GetCardCount(), 0);
    EXPECT_TRUE(s.GetQueue().IsQueueEmpty());
}

// A card without a patience bar pays no tip and has no bar parts to carry
// one: the payment is the base's coins alone, whatever the parts count the
// order starts with.
TEST(ServedPaymentTest, AnOrderWithoutAPatienceBarIsPaidInTheBaseCoinsAlone)
{
    KitchenSession s = Session();
    View view;
    s.SetQueueView(&view);
    const int id = ReadyOrder(s, "slow", -1);
    ASSERT_FALSE(s.GetOrders().Find(id)->HasPatienceBar());
    const OrderPayment expected = s.GetOrders().Payment(id);
    EXPECT_EQ(expected.tip, 0);
    ASSERT_TRUE(s.ServeOrder(id));
    for (int frame = 0; frame < 100 && view.paid.empty(); ++frame)
        Frames(s, 1, 40.0f, true);
    ASSERT_EQ(view.paid.size(), 1u);
    const ServedPayment& paid = view.paid.front();
    EXPECT_EQ(paid.base, expected.base);
    EXPECT_EQ(paid.tip, 0);
    EXPECT_EQ(paid.coins.size(), 15u);
    EXPECT_TRUE(Amounts(paid.coins, true).empty()) << "no tip coins";
    EXPECT_EQ(s.GetPaymentsInAir(), 15);
    Frames(s, 100, 40.0f, true);
    EXPECT_EQ(s.GetMoney(), expected.base);
}

// The coins' pictures fly the waits and times the session keeps for their
// money: timings that are no length come back as none, and every coin lands.
TEST(ServedPaymentTest, ACoinsPictureFliesThePaymentsOwnWaitAndTime)
{
    Timings timings;
    timings.orders.coinFlightMs = -500.0f;
    timings.orders.coinFlightSpreadMs = 0.0f;
    timings.orders.tipCoinDelayMs = -100.0f;
    KitchenSession s = Session(timings);
    View view;
    s.SetQueueView(&view);
    const int id = ReadyOrder(s, "dish", 7);
    const OrderPayment expected = s.GetOrders().Payment(id);
    ASSERT_GT(expected.tip, 0);
    ASSERT_TRUE(s.ServeOrder(id));
    for (int frame = 0; frame < 100 && view.paid.empty(); ++frame)
        Frames(s, 1, 40.0f, true);
    ASSERT_EQ(view.paid.size(), 1u);
    const std::vector<PaymentCoin>& coins = view.paid.front().coins;
    ASSERT_EQ(coins.size(), 15u + 7u);
    for (size_t i = 0; i < coins.size(); ++i) {
        EXPECT_EQ(coins[i].delayMs, 0.0f) << i;
        EXPECT_EQ(coins[i].flightMs, 0.0f) << i;
    }
    Frames(s, 3, 40.0f, true);
    EXPECT_EQ(s.GetPaymentsInAir(), 0);
    EXPECT_EQ(s.GetMoney(), expected.base + expected.tip);
}

// An order not ready, or a queue with no room for two more tasks, is not
// served.
TEST(ServedPaymentTest, AnOrderNotReadyOrAFullQueueIsNotServed)
{
    KitchenSession s = Session();
    OrderRecord record;
    record.recipe = "dish";
    record.patienceA = 30;
    record.patienceB = 30;
    const int waiting = s.GetOrders().Release(record);
    EXPECT_FALSE(s.ServeOrder(waiting));
    EXPECT_EQ(s.GetTally().GetOrdersServed(), 0);
    const int ready = ReadyOrder(s);
    for (size_t i = 0; i + 1 < KitchenSession::kMaxQueuedTasks; ++i) {
        CookTask wait;
        wait.kind = CookTask::Kind::Wait;
        wait.ms = 1000.0f;
        s.QueueTask(wait);
    }
    EXPECT_FALSE(s.ServeOrder(ready));
    EXPECT_FALSE(s.GetOrders().Find(ready)->IsBeingServed());
    EXPECT_TRUE(s.GetQueue().GetQueue().back().kind == CookTask::Kind::Wait);
}

// A card sent off draws its fly-off's pull, 5 or 6 / 10000 by the draw's
// parity; one not on the panel draws nothing. A taken ingredient's flight
// draws its pull as it is taken.
TEST(ServedPaymentTest, FlyOffsAndTakenIngredientsDrawTheirPull)
{
    KitchenSession s = Session();
    Counting sequence;
    s.SetRandom(sequence.Draw());
    const int first = ReadyOrder(s);
    const int second = ReadyOrder(s);
    const OrderBook::SentOff even = s.GetOrders().SendOff(first);
    const OrderBook::SentOff odd = s.GetOrders().SendOff(second);
    EXPECT_EQ(even.gravity, 5.0f / 10000.0f);
    EXPECT_EQ(odd.gravity, 6.0f / 10000.0f);
    EXPECT_EQ(sequence.next, 2);
    s.GetOrders().SendOff(first);
    EXPECT_EQ(sequence.next, 2) << "a card no longer on the panel";

    struct Taken : ICookQueueView {
        std::vector<float> pulls;
        void Show(const CookTask&, const CookQueueEvent& event) override
        {
            if (event.kind == CookQueueEvent::Kind::IngredientTaken)
                pulls.push_back(event.gravity);
        }
    } view;
    s.SetQueueView(&view);
    OrderRecord record;
    record.recipe = "dish";
    record.patienceA = 30;
    record.patienceB = 30;
    const int third = s.GetOrders().Release(record);
    for (int i = 0; i < 2; ++i) {
        CookTask take;
        take.kind = CookTask::Kind::Take;
        take.object = 0;
        take.order = third;
        s.QueueTask(take);
        Frames(s, 20);
    }
    EXPECT_EQ(view.pulls, (std::vector<float>{5.0f / 10000.0f, 6.0f / 10000.0f}));
    EXPECT_EQ(sequence.next, 4);
}

// The plate stands still until a part plays; a part keeps it busy for its
// length as the scene runs it. "_swich" and "_work" play only on a plate
// that stands still; "_open" and "_closed" always.
TEST(ServedPaymentTest, ThePlatesPartsKeepItBusy)
{
    Timings timings;
    timings.animations.plateSwitchMs = 300.0f;
    timings.animations.plateWorkMs = 800.0f;
    timings.actions.ingredientFlightMs = 80.0f;
    KitchenSession s = Session(timings);
    EXPECT_TRUE(s.IsPlateFinished());
    ASSERT_TRUE(s.SwitchPlate());
    EXPECT_FALSE(s.SwitchPlate()) << "busy";
    int frames = 0;
    while (!s.IsPlateFinished() && frames < 100) {
        s.AdvancePlate(40.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 9) << "a 300 ms part at 40 ms frames";
    // Held still (no time) it does not end.
    ASSERT_TRUE(s.SwitchPlate());
    for (int i = 0; i < 20; ++i)
        s.AdvancePlate(0.0f);
    EXPECT_FALSE(s.IsPlateFinished());

    // A taken ingredient's landing works a plate that stands still.
    KitchenSession t = Session(timings);
    OrderRecord record;
    record.recipe = "dish";
    record.patienceA = 30;
    record.patienceB = 30;
    const int id = t.GetOrders().Release(record);
    CookTask take;
    take.kind = CookTask::Kind::Take;
    take.object = 0;
    take.order = id;
    t.QueueTask(take);
    int landed = -1;
    for (int frame = 1; frame <= 10 && landed < 0; ++frame) {
        t.AdvanceQueueFlights(40.0f);
        if (!t.IsPlateFinished())
            landed = frame;
        t.AdvanceQueue(40.0f);
        t.AdvancePlate(40.0f);
    }
    EXPECT_EQ(landed, 3) << "80 ms of flight run out in the 2nd frame and land in the 3rd";
    EXPECT_FALSE(t.SwitchPlate());
    // A second landing finds the plate at work, which runs on from the first.
    KitchenSession w = Session(timings);
    const int twice = w.GetOrders().Release(record);
    take.order = twice;
    w.QueueTask(take);
    w.QueueTask(take);
    std::string working;
    for (int frame = 1; frame <= 30; ++frame) {
        w.AdvanceQueueFlights(40.0f);
        working += w.IsPlateFinished() ? '.' : '#';
        w.AdvanceQueue(40.0f);
        w.AdvancePlate(40.0f);
    }
    EXPECT_EQ(working, "..#####################.......");

    // A serving (after the walk's frame) opens the plate and closes it as
    // the dish flies off: busy for each part's frames as the scene runs it
    // (200 ms: 5 frames of 40 ms; 120 ms: 3), standing still in the frame
    // the open part ends; the dish's landing does not work it (only a taken
    // ingredient's does).
    timings.animations.plateOpenMs = 200.0f;
    timings.animations.plateClosedMs = 120.0f;
    KitchenSession u = Session(timings);
    // She stands at her rest cell already, so that the serving's walk there
    // ends at once.
    ASSERT_TRUE(u.WalkToRest());
    for (int frame = 0; frame < 200 && !(u.IsCookAtRest() && u.GetQueue().IsQueueEmpty()); ++frame)
        Frames(u, 1, 40.0f, true);
    ASSERT_TRUE(u.IsCookAtRest());
    const int served = ReadyOrder(u);
    ASSERT_TRUE(u.ServeOrder(served));
    std::string busy;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(u, 1, 40.0f, true);
        busy += u.IsPlateFinished() ? '.' : '#';
    }
    EXPECT_EQ(busy, ".#####.###..............................");
}

// Steam rises over a dish that waits on a plate standing still, once per
// plateFogMs of such play (at once after a serving), a draw of 1 to 4
// deciding where: 3 right, 4 left, else none. Nothing waits, or the plate
// is busy: no time counts and nothing is drawn.
TEST(ServedPaymentTest, SteamRisesOverAWaitingDishOnAStillPlate)
{
    Timings timings;
    timings.plateFogMs = 100.0f;
    KitchenSession s = Session(timings);
    // The draws give 1 + draw % 4: 3, 4, 1, 2, 3 ...
    int next = 2;
    int draws = 0;
    s.SetRandom([&] {
        ++draws;
        return next++;
    });
    EXPECT_EQ(s.AdvancePlateFog(1000.0f), 0) << "no dish waits";
    EXPECT_EQ(draws, 0);
    ReadyOrder(s);
    ASSERT_TRUE(s.IsDishWaiting());
    EXPECT_EQ(s.AdvancePlateFog(40.0f), 0);
    EXPECT_EQ(s.AdvancePlateFog(40.0f), 0);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(s.AdvancePlateFog(40.0f), 1) << "120 ms: the right";
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(s.GetPlateFogTimer(), 0.0f);
    std::vector<int> sides;
    for (int i = 0; i < 9; ++i)
        sides.push_back(s.AdvancePlateFog(40.0f));
    EXPECT_EQ(sides, (std::vector<int>{0, 0, -1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(draws, 4);
    // A busy plate stops the wait.
    ASSERT_TRUE(s.SwitchPlate());
    const float before = s.GetPlateFogTimer();
    EXPECT_EQ(s.AdvancePlateFog(1000.0f), 0);
    EXPECT_EQ(s.GetPlateFogTimer(), before);
    EXPECT_EQ(draws, 4);
    // A serving fills the wait: the next dish may steam at once.
    KitchenSession t = Session(timings);
    int served = 0;
    t.SetRandom([&] {
        ++served;
        return 2;
    });
    const int first = ReadyOrder(t);
    ASSERT_TRUE(t.ServeOrder(first));
    const int second = ReadyOrder(t);
    t.GetOrders().SetOpen(first, false);
    t.GetOrders().SetOpen(second, true);
    ASSERT_TRUE(t.IsDishWaiting());
    EXPECT_EQ(t.AdvancePlateFog(1.0f), 1);
    EXPECT_EQ(served, 1);
}

// A rank step starts the new rank's award text (starTextMs): the clock
// stands as long (a newer text's hold replacing an older's) and the level
// does not end until it has played.
TEST(ServedPaymentTest, ARankStepStartsItsAwardText)
{
    Timings timings;
    timings.animations.starTextMs[1] = 120.0f;
    timings.animations.starTextMs[2] = 400.0f;
    KitchenSession s = Session(timings);
    s.AddMoney(5);
    EXPECT_FALSE(s.IsAwardPlaying());
    EXPECT_EQ(s.GetClock().GetPause(), 0.0f);
    s.AddMoney(5);
    ASSERT_EQ(s.GetRank(), 1);
    EXPECT_TRUE(s.IsAwardPlaying());
    EXPECT_EQ(s.GetClock().GetPause(), 120.0f);
    s.AddMoney(10);
    ASSERT_EQ(s.GetRank(), 2);
    EXPECT_EQ(s.GetClock().GetPause(), 400.0f) << "the newer text's hold";
    int frames = 0;
    while (s.IsAwardPlaying() && frames < 100) {
        s.AdvanceAward(40.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 11) << "only the newer text, of 400 ms, is waited on";
    // A text that is not there holds nothing.
    Timings none;
    none.animations.starTextMs[1] = -1.0f;
    KitchenSession t = Session(none);
    t.AddMoney(10);
    ASSERT_EQ(t.GetRank(), 1);
    EXPECT_FALSE(t.IsAwardPlaying());
    EXPECT_EQ(t.GetClock().GetPause(), 0.0f);
    // The length of a rank outside 1 to 4 is the nearest one's.
    EXPECT_EQ(timings.animations.StarTextMs(0), 120.0f);
    EXPECT_EQ(timings.animations.StarTextMs(9), timings.animations.starTextMs[4]);
}

}  // namespace served_payment
}  // namespace

// The order cards' part of the rules in the book, without a scene: the list
// laid out as a card first opens, the step lines on view as steps are done
// and the list scrolls, the scroll waiting on the card's opening, the
// patience bar's parts by the order's kind, the card's own looks as it is
// placed, picked, closed and sent off, and the busy mark the cook's queue
// sets while a device works an order's step.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/kitchen/session/KitchenSession.h"
#include "game/kitchen/session/OrderBook.h"
#include "tests/game/kitchen/session/TestDish.h"

namespace {
// Apart from the other files of the program, which is built as one unit.
namespace order_card {

using Line = OrderCard::Line;
using Look = OrderCard::Look;

// "groups": two tomatoes, a saucepan, a tomato, an oven (two groups).
// "long": twelve tomatoes and a saucepan (more lines than the window holds).
// "row <n>": n - 1 tomatoes and a saucepan, one group.
OrderBook::RecipeLookup Recipes()
{
    return [](const std::string& name) {
        if (name.rfind("row ", 0) == 0) {
            GF::THolder<CRecept> dish = TestDish(name, {{"tomato", 0}, {"saucepan", 1000}});
            const auto tomatoes = static_cast<size_t>(std::stoi(name.substr(4)) - 2);
            dish->ingredients.insert(dish->ingredients.begin(), tomatoes, dish->ingredients.front());
            return dish;
        }
        if (name == "groups")
            return TestDish(name, {{"tomato", 0}, {"tomato", 0}, {"saucepan", 1000}, {"tomato", 0}, {"oven", 1000}});
        if (name == "long")
            return TestDish(name, {{"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"tomato", 0},
                                   {"saucepan", 1000}});
        return GF::THolder<CRecept>();
    };
}

OrderRecord Record(const char* recipe, OrderKind kind = OrderKind::Ordinary)
{
    OrderRecord record;
    record.recipe = recipe;
    record.patienceA = 30;
    record.patienceB = 30;
    record.customer = 1;
    record.kind = kind;
    return record;
}

// The card's opening ("_scrollup", 200 ms in the game's pack) has played
// after this many 40 ms frames of the scene.
constexpr int kOpeningFrames = 6;

// A book with `looks`, its cards standing (the layout over).
OrderBook Book(const CardLooks& looks = {})
{
    OrderTimings timings;
    timings.card = looks;
    return OrderBook(Recipes(), 1, timings);
}

void EndLayout(OrderBook& book)
{
    book.AdvanceLayout(book.GetLayoutMs() + 1.0f);
}

// Gives steps [from, to) to the cook and has them delivered, in turn.
void DoSteps(OrderBook& book, int id, int to, int from = 0)
{
    for (int step = from; step < to; ++step) {
        book.SetStepClaimed(id, step);
        book.SetStepDone(id, step);
    }
}

// The steps whose lines the rules see on view.
std::vector<int> ShownSteps(const OrderBook& book, int id)
{
    std::vector<int> shown;
    const COrderRules* rules = book.Find(id);
    for (int step = 0; rules && step < rules->GetStepCount(); ++step)
        if (rules->IsStepLineShown(step))
            shown.push_back(step);
    return shown;
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> steps;
    for (int step = from; step <= to; ++step)
        steps.push_back(step);
    return steps;
}

TEST(OrderCardTest, TheListIsLaidOutAsTheCardFirstOpens)
{
    using K = Line::Kind;
    struct Case {
        const char* recipe;
        OrderKind kind;
        std::vector<std::pair<K, float>> lines;
        int shown;
        int currentStep;
    };
    const Case cases[] = {
        {"groups",
         OrderKind::Ordinary,
         {{K::Tab, 0},
          {K::Step, 15},
          {K::Step, 30},
          {K::Step, 45},
          {K::Tab, 60},
          {K::Step, 75},
          {K::Step, 90},
          {K::Delivery, 112}},
         8,
         2},
        {"groups",
         OrderKind::Bonus,
         {{K::Tab, 0}, {K::Step, 15}, {K::Step, 30}, {K::Step, 45}, {K::Tab, 60}, {K::Step, 75}, {K::Step, 90}},
         7,
         2},
        {"long",
         OrderKind::Ordinary,
         {{K::Tab, 0},
          {K::Step, 15},
          {K::Step, 30},
          {K::Step, 45},
          {K::Step, 60},
          {K::Step, 75},
          {K::Step, 90},
          {K::Step, 105},
          {K::Step, 120},
          {K::Step, 135},
          {K::Step, 150},
          {K::Step, 165},
          {K::Step, 180},
          {K::Step, 195},
          {K::Delivery, 217}},
         10,
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recipe) + (c.kind == OrderKind::Bonus ? " (bonus)" : ""));
        OrderBook book = Book();
        const int id = book.Place(Record(c.recipe, c.kind));
        const OrderCard* card = book.FindCard(id);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->IsListBuilt()) << "the first card opens as it is placed";
        EXPECT_EQ(card->HasDelivery(), c.kind != OrderKind::Bonus);
        ASSERT_EQ(card->GetLines().size(), c.lines.size());
        int step = 0;
        int tab = 0;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const Line& line = card->GetLines()[i];
            EXPECT_EQ(line.kind, c.lines[i].first) << "line " << i;
            EXPECT_EQ(line.y, c.lines[i].second) << "line " << i;
            EXPECT_EQ(line.shown, static_cast<int>(i) < c.shown) << "line " << i;
            if (line.kind == K::Step) {
                EXPECT_EQ(line.index, step++) << "line " << i;
            } else if (line.kind == K::Tab) {
                EXPECT_EQ(line.index, ++tab) << "line " << i;
            }
        }
        // The steps start with the list, and the rules see its lines.
        EXPECT_EQ(book.Find(id)->GetCurrentStep(), c.currentStep);
        EXPECT_EQ(book.Find(id)->GetStepCount(), step);
        for (const Line& line : card->GetLines()) {
            if (line.kind == K::Step) {
                EXPECT_EQ(book.Find(id)->IsStepLineShown(line.index), line.shown) << "step " << line.index;
            }
        }

        // A second card waits closed, its list not laid out until it opens.
        const int second = book.Place(Record(c.recipe, c.kind));
        EXPECT_FALSE(book.FindCard(second)->IsListBuilt());
        EXPECT_EQ(book.Find(second)->GetCurrentStep(), 0);
        EXPECT_TRUE(ShownSteps(book, second).empty());
    }
}

// Steps done in turn on the open card of "long" (a tab, thirteen step lines,
// the delivery line), one of them maybe passed over (its store away); once
// the list has stopped, the steps whose lines are on view. The list moves a
// line for each step from the fourth on while the steps above its first
// line on view are given (one more of them as it nears its end), and stops
// with the delivery line at the window's bottom.
TEST(OrderCardTest, TheStepLinesOnViewFollowTheStepsDone)
{
    const struct {
        int done;
        int firstShown;
        int lastShown;
        bool deliveryShown;
        int passedOver = -1;
    } cases[] = {
        {0, 0, 8, false},
        {3, 0, 8, false},
        {4, 0, 9, false},
        {5, 1, 10, false},
        {6, 2, 11, false},
        {7, 3, 12, false},
        {8, 5, 12, true},
        {9, 5, 12, true},
        {12, 5, 12, true},
        {13, 5, 12, true},
        // Step 5 not given: the list stops short of its end until it is.
        {9, 3, 12, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + " steps done, passed over: " + std::to_string(c.passedOver));
        OrderBook book = Book();
        const int id = book.Place(Record("long"));
        EndLayout(book);
        for (int i = 0; i < kOpeningFrames; ++i)
            book.AdvanceCards(40.0f);
        if (c.passedOver < 0) {
            DoSteps(book, id, c.done);
        } else {
            DoSteps(book, id, c.passedOver);
            DoSteps(book, id, c.done + 1, c.passedOver + 1);
        }
        for (int i = 0; i < 100; ++i)
            book.AdvanceOrders(40.0f);
        const OrderCard& card = *book.FindCard(id);
        EXPECT_FALSE(card.IsScrollPending());
        EXPECT_EQ(ShownSteps(book, id), Range(c.firstShown, c.lastShown));
        EXPECT_EQ(card.GetLines().back().shown, c.deliveryShown);
        EXPECT_EQ(card.GetTabsStruck(), c.done == 13 ? 1 : 0) << "the group ends with its device's step";
    }
}

// Every step of a one-group list done in turn: the list stops once its last
// line's bottom lies at the window's bottom (the window holds ten lines of
// 15 units and 150 high), however long it is; the lines whose top passed
// the window's top are hidden. A list of exactly ten lines with a delivery
// line moves the 7 units of its gap so that the delivery line ends inside.
TEST(OrderCardTest, ADoneListStopsWithItsLastLineAtTheWindowsBottom)
{
    const struct {
        int steps;
        OrderKind kind;
        float scrolled;
        int firstShown;  // the first line on view, all after it on view too
    } cases[] = {
        {7, OrderKind::Ordinary, 0.0f, 0},
        // A tab, eight steps and the delivery line 7 units below them.
        {8, OrderKind::Ordinary, 7.0f, 1},
        {9, OrderKind::Ordinary, 22.0f, 2},
        {12, OrderKind::Ordinary, 67.0f, 5},
        {13, OrderKind::Ordinary, 82.0f, 6},
        // No delivery line: a tab and nine steps fill the window exactly.
        {9, OrderKind::Bonus, 0.0f, 0},
        {10, OrderKind::Bonus, 15.0f, 1},
        {13, OrderKind::Bonus, 60.0f, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.steps) + " steps" + (c.kind == OrderKind::Bonus ? " (bonus)" : ""));
        OrderBook book = Book();
        const int id = book.Place(Record(("row " + std::to_string(c.steps)).c_str(), c.kind));
        EndLayout(book);
        for (int i = 0; i < kOpeningFrames; ++i)
            book.AdvanceCards(40.0f);
        DoSteps(book, id, c.steps);
        for (int i = 0; i < 100; ++i)
            book.AdvanceOrders(40.0f);
        const OrderCard& card = *book.FindCard(id);
        EXPECT_FALSE(card.IsScrollPending());
        EXPECT_EQ(card.GetScrolled(), c.scrolled);
        const std::vector<Line>& lines = card.GetLines();
        ASSERT_FALSE(lines.empty());
        const Line& last = lines.back();
        EXPECT_LE(last.y + OrderCard::kLineHeight - card.GetScrolled(), OrderCard::kListWindow);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].shown, static_cast<int>(i) >= c.firstShown) << "line " << i;
    }
}

TEST(OrderCardTest, TheListMovesOnlyOnceTheOpenCardHasPlayedItsOpening)
{
    OrderBook book = Book();
    const int id = book.Place(Record("long"));
    EndLayout(book);
    std::vector<int> told;
    OrderBook::CardView view;
    view.scrolled = [&told](int card) { told.push_back(card); };
    DoSteps(book, id, 4);
    // (Read again after each order placed: the book's cards may move.)
    const OrderCard* card = book.FindCard(id);
    ASSERT_TRUE(card->IsScrollPending());
    // The opening plays in the scene's frame; the orders' frames before its
    // end move nothing.
    for (int i = 0; i < kOpeningFrames - 1; ++i) {
        book.AdvanceCards(40.0f);
        book.AdvanceOrders(40.0f, view);
    }
    EXPECT_EQ(card->GetScrolled(), 0.0f);
    EXPECT_TRUE(told.empty());
    book.AdvanceCards(40.0f);
    EXPECT_TRUE(card->HasPlayed());
    // Then a twentieth of a unit a millisecond, told to the view each frame.
    book.AdvanceOrders(40.0f, view);
    EXPECT_EQ(card->GetScrolled(), 2.0f);
    book.AdvanceOrders(20.0f, view);
    EXPECT_EQ(card->GetScrolled(), 3.0f);
    EXPECT_EQ(told, (std::vector<int>{id, id}));
    // At the closing speed the frame is longer.
    book.Close(2.0f);
    book.AdvanceOrders(20.0f, view);
    EXPECT_EQ(card->GetScrolled(), 5.0f);

    // A closed card's list stands, its closing played or not; opened again
    // it waits for its opening.
    const int other = book.Place(Record("long"));
    card = book.FindCard(id);
    book.Select(other);
    EndLayout(book);
    book.AdvanceOrders(40.0f, view);
    EXPECT_EQ(card->GetScrolled(), 5.0f);
    for (int i = 0; i < kOpeningFrames; ++i)
        book.AdvanceCards(40.0f);
    ASSERT_TRUE(card->HasPlayed());
    ASSERT_TRUE(card->IsScrollPending());
    book.AdvanceOrders(40.0f, view);
    EXPECT_EQ(card->GetScrolled(), 5.0f);
    book.Select(id);
    EndLayout(book);
    book.AdvanceOrders(40.0f, view);
    EXPECT_EQ(card->GetScrolled(), 5.0f);
    for (int i = 0; i < kOpeningFrames; ++i)
        book.AdvanceCards(40.0f);
    for (int i = 0; i < 10; ++i)
        book.AdvanceOrders(40.0f, view);
    EXPECT_EQ(card->GetScrolled(), 15.0f) << "one line up, then it stops";
    EXPECT_FALSE(card->IsScrollPending());
    EXPECT_EQ(ShownSteps(book, id), Range(0, 9));
}

TEST(OrderCardTest, ThePatienceBarHasThePartsOfItsKindsBar)
{
    CardLooks looks;
    looks.ordinaryBarParts = 5;
    looks.silverBarParts = 6;
    looks.goldBarParts = 8;
    CardLooks noSilver = looks;
    noSilver.silverBarParts = -1;
    CardLooks huge = looks;
    huge.ordinaryBarParts = 5000;
    CardLooks empty = looks;
    empty.ordinaryBarParts = 0;
    const struct {
        const char* what;
        CardLooks looks;
        OrderKind kind;
        int parts;
    } cases[] = {
        {"ordinary", looks, OrderKind::Ordinary, 5},
        {"silver", looks, OrderKind::Silver, 6},
        {"gold", looks, OrderKind::Gold, 8},
        {"special: the gold bar", looks, OrderKind::Special, 8},
        {"bonus: no bar", looks, OrderKind::Bonus, -1},
        {"silver without its bar", noSilver, OrderKind::Silver, -1},
        {"a bar of too many parts", huge, OrderKind::Ordinary, COrderRules::kMostSegments},
        {"a bar of no parts is still a bar", empty, OrderKind::Ordinary, 0},
        {"the game's bar", CardLooks{}, OrderKind::Ordinary, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrderBook book = Book(c.looks);
        const int id = book.Place(Record("groups", c.kind));
        const COrderRules& rules = *book.Find(id);
        EXPECT_EQ(rules.HasPatienceBar(), c.parts >= 0);
        if (c.parts >= 0) {
            EXPECT_EQ(rules.GetSegmentCount(), c.parts);
            EXPECT_EQ(rules.GetShownSegments(), c.parts);
        }
        // Only an order with a bar loses patience.
        book.AdvancePatience(id, 1000.0f);
        EXPECT_EQ(rules.GetPatience() < 1.0f, c.parts >= 0);
    }
}

TEST(OrderCardTest, TheCardsLooksFollowItsOpeningClosingAndSteps)
{
    CardLooks looks;
    looks.idleLoops = false;
    OrderBook book = Book(looks);
    const int first = book.Place(Record("groups"));
    const int second = book.Place(Record("groups"));
    EXPECT_EQ(book.GetOpenCard(), first);
    EXPECT_EQ(book.FindCard(first)->GetLook(), Look::Opening);
    EXPECT_EQ(book.FindCard(second)->GetLook(), Look::Idle);
    EXPECT_TRUE(book.IsLayingOut());
    // An idle of 100 ms played once has ended after four 40 ms frames (its
    // clock held at 99, then found there); a looping one never ends. Frames
    // that are negative or not a number move no card's clock on.
    book.AdvanceCards(40.0f);
    for (const float odd : {std::numeric_limits<float>::quiet_NaN(), -40.0f})
        book.AdvanceCards(odd);
    for (int i = 0; i < 2; ++i)
        book.AdvanceCards(40.0f);
    EXPECT_FALSE(book.FindCard(second)->HasPlayed());
    book.AdvanceCards(40.0f);
    EXPECT_TRUE(book.FindCard(second)->HasPlayed());
    OrderBook looping = Book();
    looping.Place(Record("groups"));
    const int waiting = looping.Place(Record("groups"));
    for (int i = 0; i < 50; ++i)
        looping.AdvanceCards(40.0f);
    EXPECT_FALSE(looping.FindCard(waiting)->HasPlayed());

    // Picked: the open card closes, the picked one opens (its list laid
    // out), the cards move.
    EndLayout(book);
    book.BlinkCard(second);
    EXPECT_EQ(book.FindCard(second)->GetLook(), Look::Calling);
    book.Select(second);
    EXPECT_EQ(book.GetOpenCard(), second);
    EXPECT_EQ(book.FindCard(first)->GetLook(), Look::Closing);
    EXPECT_EQ(book.FindCard(second)->GetLook(), Look::Opening);
    EXPECT_TRUE(book.FindCard(second)->IsListBuilt());
    EXPECT_TRUE(book.IsLayingOut());
    EndLayout(book);
    book.Select(second);
    EXPECT_FALSE(book.IsLayingOut()) << "the open card picked again changes nothing";
    for (int i = 0; i < kOpeningFrames; ++i)
        book.AdvanceCards(40.0f);
    ASSERT_TRUE(book.FindCard(second)->HasPlayed());
    book.OpenCard(second);
    EXPECT_TRUE(book.FindCard(second)->HasPlayed()) << "an open card does not open again";
    book.Select(99);
    EXPECT_EQ(book.GetOpenCard(), second) << "a card not on the panel is not picked";

    // Every step of the closed card done: the group tabs are struck and it
    // blinks; the open card's do not blink.
    const struct {
        int done;
        int struck;
    } steps[] = {{2, 0}, {3, 1}, {5, 2}};
    int done = 0;
    for (const auto& s : steps) {
        DoSteps(book, first, s.done, done);
        done = s.done;
        EXPECT_EQ(book.FindCard(first)->GetTabsStruck(), s.struck) << s.done << " steps";
    }
    EXPECT_EQ(book.FindCard(first)->GetLook(), Look::Ready);
    DoSteps(book, second, 5);
    EXPECT_EQ(book.FindCard(second)->GetLook(), Look::Opening);
    EXPECT_EQ(book.FindCard(second)->GetTabsStruck(), 2);
    // With more steps given than the recipe has (the serving's claim), a
    // closed card does not blink as its last step comes.
    const int third = book.Place(Record("groups"));
    book.Select(third);
    book.Select(second);
    DoSteps(book, third, 4);
    book.AddClaimedStep(third);
    DoSteps(book, third, 5, 4);
    EXPECT_EQ(book.FindCard(third)->GetLook(), Look::Closing);

    // The open card sent off: the oldest card left opens in its place.
    const OrderBook::SentOff sent = book.SendOff(second);
    EXPECT_EQ(sent.opened, first);
    EXPECT_EQ(book.FindCard(first)->GetLook(), Look::Opening);
    EXPECT_EQ(book.FindCard(second)->GetLook(), Look::Closing);
}

// A card picked again keeps its order's progress: the steps are laid out
// once, as the card first opens, not again at each opening.
TEST(OrderCardTest, ACardOpenedAgainKeepsItsStepsAndItsList)
{
    OrderBook book = Book();
    const int id = book.Place(Record("groups"));
    const int other = book.Place(Record("groups"));
    EndLayout(book);
    DoSteps(book, id, 3);
    const COrderRules& rules = *book.Find(id);
    ASSERT_EQ(rules.GetCurrentStep(), 4) << "the saucepan's work opened the second group";
    const std::vector<int> shown = ShownSteps(book, id);
    const int struck = book.FindCard(id)->GetTabsStruck();
    book.Select(other);
    EndLayout(book);
    book.Select(id);
    EXPECT_EQ(book.GetOpenCard(), id);
    EXPECT_EQ(rules.GetCurrentStep(), 4);
    EXPECT_EQ(rules.NextStepForSupplier("tomato"), 3);
    EXPECT_EQ(rules.StepForSupplier("saucepan"), -1) << "its work is done";
    EXPECT_EQ(ShownSteps(book, id), shown);
    EXPECT_EQ(book.FindCard(id)->GetTabsStruck(), struck);
}

// --- The busy mark ---

constexpr int kSaucepan = 1;

KitchenSession Session()
{
    LevelData level;
    level.time = 60000.0f;
    for (const char* name : {"tomato", "saucepan"}) {
        ObjectRecord record;
        record.name = name;
        level.objects.push_back(record);
    }
    return KitchenSession(level, 1, {}, Recipes(), [](const std::string& name) {
        return name == "tomato" ? KitchenObjects::Kind::Store : KitchenObjects::Kind::Device;
    });
}

// Notes the busy mark's changes the queue tells with a work's start and
// frames.
struct BusyView : ICookQueueView {
    std::vector<std::pair<CookQueueEvent::Kind, bool>> work;
    void Show(const CookTask& task, const CookQueueEvent& event) override
    {
        if (task.kind == CookTask::Kind::Work &&
            (event.kind == CookQueueEvent::Kind::Started || (event.kind == CookQueueEvent::Kind::Frame && event.done)))
            work.emplace_back(event.kind, event.busyChanged);
    }
};

TEST(OrderCardTest, TheOrderIsBusyWhileADeviceWorksItsStep)
{
    using E = CookQueueEvent::Kind;
    const struct {
        const char* what;
        bool busyBefore;
        bool sentOff;
        bool busyAtStart;
        bool busyAfter;
        std::vector<std::pair<E, bool>> told;
    } cases[] = {
        {"a step worked", false, false, true, false, {{E::Started, true}, {E::Frame, true}}},
        {"an order already busy", true, false, true, false, {{E::Started, false}, {E::Frame, true}}},
        {"an order sent off meanwhile", false, true, true, true, {{E::Started, true}, {E::Frame, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KitchenSession s = Session();
        BusyView view;
        s.SetQueueView(&view);
        OrderBook& book = s.GetOrders();
        const int id = book.Place(Record("groups"));
        if (c.busyBefore)
            book.SetBusy(id, true);
        DoSteps(book, id, 2);
        CookTask take;
        take.kind = CookTask::Kind::Take;
        take.object = kSaucepan;
        take.order = id;
        take.slot = 2;
        s.QueueTask(take);
        EXPECT_EQ(book.Find(id)->IsBusy(), c.busyAtStart);
        if (c.sentOff)
            book.SendOff(id);
        for (int i = 0; i < 40; ++i) {
            s.AdvanceQueueFlights(40.0f);
            s.AdvanceQueue(40.0f);
            s.AdvanceQueueAnimations(40.0f);
        }
        EXPECT_EQ(book.Find(id)->IsBusy(), c.busyAfter);
        EXPECT_EQ(view.work, c.told);
        s.SetQueueView(nullptr);
    }
}

}  // namespace order_card
}  // namespace

// The kitchen's rule sessions driven by command sequences the input spells
// out, with no scene and no engine. The first byte picks the session (a
// restaurant level's KitchenSession, or a bonus level's BonusSession, search
// or catch); then come a small level (its number, time, thresholds and up to
// eight order records, each number read with bounds, within what the level
// reader accepts) and then commands with their arguments, in any order and
// with any values (negative, huge, not finite). After each command the
// session is checked against what its rules promise; a broken promise traps,
// so the fuzzer keeps the input. The restaurant level's orders are driven
// through the session's order book too: released from the level's records (a
// record whose recipe the look-up does not know is refused), their patience
// run, their grace drained after the closing, steps claimed and done, bars,
// cards opened and lines shown, with ids that exist and ids that do not, and
// the panel's layout started and run, the orders' frame run card by card
// with a view that serves, opens and sends off cards in between, cards sent
// off and their fly-offs run. Award texts start with any length and their
// frames run. Payments are sent into the air with any
// amount, wait and flight time, their frames run with any time and their
// landings credited (or left for the next frame to credit): each is credited
// once, with its own amount, and the level never ends while one is in the air.
// Its kitchen objects (a store, a standing device, a device and a prop,
// whatever the input) are driven too: shown and hidden, claimed, taken,
// devices started on orders' steps and their work run with any frames, with or
// without the book, on indices and works that exist and that do not. Its
// cook's queue takes tasks of every kind with any values, in the queue and
// the parallel list, and runs its three frames with any time, the cook's
// frame and the clicks' commands beside it: every task is told started once and nothing after its end, only
// the head has started, and the level does not end while an ingredient or a
// dish flies. A bonus level's kitchen holds up to five objects (stores and
// devices) placed anywhere on one of a few floors; its set-up shuffles the
// names it is given (repeats among them), and its cook is sent for objects
// that exist and that do not, her picture of any height.
//
// Input layout (each read past the end gives 0):
//   byte   session: bit 0 bonus, bit 1 the catch game
//   byte   level number (restaurant: 0 .. 51) or bonus index (0 .. 7)
//   u16    level time, in 100 ms above one second (capped at an hour)
//   3 x u16  the threshold steps (each threshold above the last)
//   byte   order records (0 .. 8), each: kind byte, patience byte
//   bonus: byte floor quad, byte kitchen objects (0 .. 5), each: x and y
//          floats; then the set-up's names
//   then commands: an operation byte and its arguments, to the end.
// The recipes: "recipe_<i>" has i % 6 steps (every third one a device's),
// a special price of 37 * i; "recipe_7" is unknown. The steps name the
// objects "object_0" .. "object_2".
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/common/files/Recept.h"
#include "game/kitchen/session/BonusSession.h"
#include "game/kitchen/session/CookQueue.h"
#include "game/kitchen/session/CookWalk.h"
#include "game/kitchen/session/KitchenSession.h"
#include "game/kitchen/session/OrderBook.h"

namespace {

// A violated promise: named on stderr, then a trap, so that the fuzzer
// reports the input.
#define CHECK(cond)                                                                                                    \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "kitchen session: broken at line %d: %s\n", __LINE__, #cond);                         \
            __builtin_trap();                                                                                          \
        }                                                                                                              \
    } while (0)

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool More() const { return m_pos < m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
    uint32_t U32() { return static_cast<uint32_t>(U16()) | (static_cast<uint32_t>(U16()) << 16); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // A number a command takes: a few ordinary ones, the odd ones (negative,
    // huge, not finite), or any four bytes.
    float Float()
    {
        static const float kTable[] = {0.0f,
                                       1.0f,
                                       16.0f,
                                       20.0f,
                                       50.0f,
                                       100.0f,
                                       1000.0f,
                                       5000.0f,
                                       30000.0f,
                                       0.5f,
                                       0.25f,
                                       -1.0f,
                                       -5000.0f,
                                       1e30f,
                                       -1e30f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
        const uint8_t pick = Byte();
        if (pick < sizeof(kTable) / sizeof(kTable[0]))
            return kTable[pick];
        if (pick < 200)
            return static_cast<float>(pick) * 10.0f;
        const uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    // An integer a command takes: small ones, or any four bytes.
    int32_t Int()
    {
        const uint8_t pick = Byte();
        if (pick < 128)
            return pick * 5;
        if (pick < 200)
            return -(pick - 127);
        return I32();
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

constexpr int kMaxCommands = 4000;

LevelData ReadLevel(Reader& in)
{
    LevelData level;
    level.time = std::min(1000.0f + 100.0f * static_cast<float>(in.U16()), 3600000.0f);
    level.threshold1 = 1 + in.U16();
    level.threshold2 = level.threshold1 + 1 + in.U16();
    level.threshold3 = level.threshold2 + 1 + in.U16();
    const int orders = in.Byte() % 9;
    static const OrderKind kKinds[] = {OrderKind::Ordinary, OrderKind::OpenGroup, OrderKind::CloseGroup,
                                       OrderKind::Silver,   OrderKind::Gold,      OrderKind::Special,
                                       OrderKind::Bonus};
    for (int i = 0; i < orders; ++i) {
        OrderRecord record;
        record.recipe = "recipe_" + std::to_string(i);
        record.kind = kKinds[in.Byte() % (sizeof(kKinds) / sizeof(kKinds[0]))];
        record.patienceA = record.patienceB = in.Byte();
        record.customer = 1 + i;
        level.orders.push_back(record);
        if (record.kind == OrderKind::Special)
            level.hasSpecialOrder = true;
    }
    return level;
}

// A clock may run to infinity on frames of any length; it may never turn
// into not a number.
bool Number(float v)
{
    return !std::isnan(v);
}

bool SameResult(const LevelResult& a, const LevelResult& b)
{
    return a.bonus == b.bonus && a.levelNumber == b.levelNumber && a.rank == b.rank && a.score == b.score &&
           a.orders == b.orders && a.ordersServed == b.ordersServed && a.ordersInTime == b.ordersInTime &&
           a.quickOrders == b.quickOrders && a.hearts == b.hearts && a.ingredients == b.ingredients &&
           a.servedValue == b.servedValue && a.hintsUsed == b.hintsUsed && a.timeLeftMs == b.timeLeftMs &&
           a.percent == b.percent;
}

// --- The restaurant level ---

// What the fuzzer keeps beside a KitchenSession to check it by.
struct KitchenShadow {
    int money = 0;
    int rank = 0;
    int hintsUsed = 0;
    int specialsReleased = 0;
    float elapsed = 0.0f;
    float hintMs = 0.0f;
    bool hurry = false;
    bool closed = false;
    bool ended = false;
    int endMoney = 0;
    LevelResult result;
    // The amounts paid into the air and not credited yet.
    std::vector<int> inAir;
};

// `crediting`: the command may credit payments that were in the air (each
// money change is one of them, and each may bring its rank step).
void CheckKitchen(const KitchenSession& s, const LevelData& level, KitchenShadow& shadow,
                  const std::vector<KitchenEvent>& events, bool rankMayStart, bool crediting = false)
{
    const CMoneyRank& rules = s.GetMoneyRank();
    const RankThresholds& thresholds = rules.GetThresholds();
    const bool last = rules.IsLastRestaurant();
    // The events, in order: each well formed and each in its turn.
    int rankSteps = 0;
    int credits = 0;
    int rank = shadow.rank;
    int money = s.GetMoney();
    for (const KitchenEvent& e : events) {
        switch (e.kind) {
        case KitchenEvent::Kind::MoneyChanged:
            // Money after the level's end still counts for the counter; the
            // result keeps what it wrote.
            money = e.value;
            if (crediting) {
                // A payment that was in the air, credited once.
                const auto paid = std::find(shadow.inAir.begin(), shadow.inAir.end(), e.amount);
                CHECK(paid != shadow.inAir.end());
                shadow.inAir.erase(paid);
                CHECK(e.value ==
                      static_cast<int>(static_cast<unsigned>(shadow.money) + static_cast<unsigned>(e.amount)));
                shadow.money = e.value;
                ++credits;
            }
            break;
        case KitchenEvent::Kind::RankChanged:
            CHECK(!shadow.ended);
            ++rankSteps;
            // A start in the same command gave the seventh restaurant its
            // silver without an event of its own; the step is from there.
            if (rankMayStart && rank < rules.StartRank())
                rank = rules.StartRank();
            // One star a step, the money at the star's price; the seventh
            // restaurant steps from silver straight to the chef's hat.
            CHECK(rank >= 0 && rank < CMoneyRank::kGold);
            CHECK(money >= thresholds[static_cast<size_t>(std::clamp(rank, 0, 2))]);
            CHECK(e.value == (last ? CMoneyRank::kChefsHat : rank + 1));
            CHECK(!last || rank == 2);
            rank = e.value;
            break;
        case KitchenEvent::Kind::OrderDue:
            CHECK(!shadow.ended && !shadow.closed);
            CHECK(e.value >= 0 && e.value <= static_cast<int>(level.orders.size()));
            break;
        case KitchenEvent::Kind::HurryBegan:
            CHECK(!shadow.ended && !shadow.hurry);
            shadow.hurry = true;
            break;
        case KitchenEvent::Kind::OrdersClosed:
            CHECK(!shadow.ended && !shadow.closed);
            CHECK(s.GetClock().IsTimeUp() && s.GetClock().AreOrdersClosed());
            CHECK(e.value == rank);
            CHECK(e.speed == CMoneyRank::ClosingSpeed(rank));
            shadow.closed = true;
            break;
        case KitchenEvent::Kind::LevelEnded:
            CHECK(!shadow.ended);
            CHECK(s.IsEnded());
            CHECK(e.value == s.GetResult().rank);
            shadow.ended = true;
            shadow.endMoney = s.GetMoney();
            shadow.result = s.GetResult();
            rank = s.GetRank();
            break;
        default: CHECK(false);
        }
    }
    CHECK(rankSteps <= std::max(1, credits));
    // What is in the air: at least what is not credited yet.
    CHECK(s.GetPaymentsInAir() >= static_cast<int>(shadow.inAir.size()));
    CHECK(s.IsEnded() == shadow.ended);
    // Money is the wrapping sum of what was paid.
    CHECK(s.GetMoney() == shadow.money);
    // The rank: 0 to 4, never lowered but by the end's final rank; on the seventh restaurant only none, silver or the
    // chef's hat.
    const int now = s.GetRank();
    CHECK(now >= 0 && now <= CMoneyRank::kChefsHat);
    CHECK(now == rank || (rankMayStart && now == rules.StartRank()));
    if (!last)
        CHECK(now <= CMoneyRank::kGold);
    else
        CHECK(now == 0 || now == 2 || now == CMoneyRank::kChefsHat);
    if (!shadow.ended)
        CHECK(now >= shadow.rank);
    shadow.rank = now;
    // The clocks: never not a number, never running backwards.
    const CLevelClock& clock = s.GetClock();
    CHECK(Number(clock.GetElapsed()) && Number(clock.GetPause()) && Number(clock.GetOrderTimer()));
    CHECK(clock.Fraction() >= 0.0f && clock.Fraction() <= 1.0f);
    CHECK(clock.GetElapsed() >= shadow.elapsed);
    CHECK(clock.GetOrderTimer() >= 0.0f);
    CHECK(clock.IsHurry() == shadow.hurry);
    CHECK(clock.AreOrdersClosed() == shadow.closed);
    shadow.elapsed = clock.GetElapsed();
    CHECK(Number(s.GetHintCharge().GetMs()) && s.GetHintCharge().GetMs() >= 0.0f);
    // The bar is shown below gold only.
    if (now < CMoneyRank::kGold)
        CHECK(Number(s.BarPosition()) && s.BarPosition() >= 0.0f && s.BarPosition() <= 3.0f);
    // The tally.
    const CServeTally& tally = s.GetTally();
    CHECK(tally.GetOrdersInTime() <= tally.GetOrdersServed());
    CHECK(tally.GetQuickOrders() <= tally.GetOrdersServed());
    CHECK(tally.GetHearts() >= 0 && tally.GetHearts() <= CServeTally::kHeartsPerOrder * tally.GetOrdersServed());
    CHECK(tally.GetServedIngredients() >= 0 && tally.GetServedValueWhole() >= 0);
    // After the end the result is final and matches the level as it ended.
    if (shadow.ended) {
        const LevelResult& r = s.GetResult();
        CHECK(SameResult(r, shadow.result));
        CHECK(r.rank == s.GetRank());
        CHECK(r.score == shadow.endMoney);
        CHECK(r.orders == static_cast<int>(level.orders.size()));
        CHECK(r.hintsUsed <= shadow.hintsUsed);
        CHECK(r.ordersInTime <= r.ordersServed && r.quickOrders <= r.ordersServed);
        CHECK(!last || r.rank == 0 || r.rank == CMoneyRank::kChefsHat);
    }
}

// The recipe look-up the orders are made with (see the input layout).
GF::THolder<CRecept> FuzzRecipe(const std::string& name)
{
    const std::string prefix = "recipe_";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return {};
    const int i = std::atoi(name.c_str() + prefix.size());
    if (i == 7)
        return {};
    GF::THolder<CRecept> recipe(new CRecept());
    recipe->name = name;
    for (int step = 0; step < i % 6; ++step) {
        RecipeIngredient ingredient;
        ingredient.objectName = "object_" + std::to_string(step % 3);
        ingredient.workTime = step % 3 == 2 ? 1000 * (step + 1) : 0;
        recipe->ingredients.push_back(ingredient);
    }
    recipe->price = 10 + 7 * static_cast<int32_t>(recipe->ingredients.size());
    recipe->specialPrice = 37 * i;
    return recipe;
}

// What the book promises of every order it released.
void CheckOrders(const OrderBook& book, int released, const OrderEvents& events, int commanded)
{
    for (const OrderEvent& e : events) {
        // Only the order a command named changes, and only a released one.
        CHECK(e.order == commanded && e.order >= 1 && e.order <= released);
        switch (e.kind) {
        case OrderEvent::Kind::PatienceChanged:
            // The bar only falls, never below empty.
            CHECK(e.patience.changed && e.patience.after < e.patience.before && e.patience.after >= 0);
            break;
        case OrderEvent::Kind::StepDone: CHECK(e.step.counted); break;
        case OrderEvent::Kind::Lost:
            // A customer leaves only once the orders are closed, and leaves for good.
            CHECK(book.IsClosed() && !book.IsActive(e.order));
            break;
        default: CHECK(false);
        }
    }
    for (int id = 1; id <= released; ++id) {
        const COrderRules* rules = book.Find(id);
        CHECK(rules != nullptr);
        CHECK(Number(rules->GetPatience()) && rules->GetPatience() >= 0.0f && rules->GetPatience() <= 1.0f);
        CHECK(Number(rules->GetGraceTime()));
        CHECK(rules->GetSegmentCount() >= 0 && rules->GetShownSegments() >= 0);
        CHECK(rules->GetStepsDone() >= 0 && rules->GetStepsDone() <= rules->GetStepCount());
        CHECK(rules->GetClaimedSteps() >= 0);
        const OrderPayment pay = book.Payment(id);
        CHECK(pay.base >= 0 && pay.tip >= 0);
        // Each order's card: its list within its lines, moved up no further
        // than its end.
        const OrderCard* card = book.FindCard(id);
        CHECK(card != nullptr);
        CHECK(card->GetTabsStruck() >= 0 && card->GetTabsStruck() <= card->GetTabCount());
        CHECK(card->GetFirstVisibleLine() >= 0);
        CHECK(Number(card->GetScrolled()) && card->GetScrolled() >= 0.0f);
        CHECK(!card->GetLines().empty() || card->GetScrolled() == 0.0f);
        if (!card->GetLines().empty())
            CHECK(card->GetScrolled() <= card->GetLines().back().y);
    }
    for (int id : {0, -1, released + 1})
        CHECK(book.Find(id) == nullptr && !book.IsActive(id));
    // The panel's cards: released orders, each once, in the order they came.
    int last = 0;
    for (const int id : book.GetCards()) {
        CHECK(id > last && id <= released);
        last = id;
    }
    CHECK(book.GetFlyOffsInAir() >= 0);
}

bool OnPanel(const OrderBook& book, int id)
{
    const std::vector<int>& cards = book.GetCards();
    return std::find(cards.begin(), cards.end(), id) != cards.end();
}

// The orders' frame with a view that acts between the cards as the input
// says: it serves the card it shows, opens another or sends one off.
void RunOrderFrame(Reader& in, OrderBook& book, int released)
{
    const float dt = in.Float();
    const uint8_t acts = in.Byte();
    const bool layingOut = book.IsLayingOut();
    std::vector<int> shown;
    int lost = 0;
    OrderBook::CardView view;
    view.frame = [&](int id, float, const OrderEvents& events) {
        // Each card on the panel, once, in the panel's order.
        CHECK(!layingOut && OnPanel(book, id));
        CHECK(std::find(shown.begin(), shown.end(), id) == shown.end());
        CHECK(shown.empty() || id > shown.back());
        shown.push_back(id);
        for (const OrderEvent& e : events)
            CHECK(e.kind == OrderEvent::Kind::PatienceChanged && e.order == id);
        const int other = static_cast<int>(in.Byte() % (released + 2));
        switch ((acts >> (2 * (shown.size() % 4))) & 3) {
        case 1: book.AddClaimedStep(id); break;
        case 2: book.SetOpen(other, true); break;
        case 3: book.SendOff(other); break;
        default: break;
        }
    };
    view.scrolled = [&](int id) {
        // A card's list moves in its own part of the frame, right after its
        // card's, and only while the card is open.
        CHECK(!shown.empty() && id == shown.back() && book.Find(id)->IsOpen());
        const OrderCard* card = book.FindCard(id);
        CHECK(card && Number(card->GetScrolled()) && card->GetScrolled() >= 0.0f);
    };
    view.left = [&](const OrderEvent& e) {
        // A lost customer's card has left before the next card runs.
        CHECK(e.kind == OrderEvent::Kind::Lost && e.order == shown.back());
        CHECK(!OnPanel(book, e.order) && !book.IsActive(e.order));
        CHECK(e.opened == 0 || (OnPanel(book, e.opened) && book.Find(e.opened)->IsOpen()));
        ++lost;
    };
    const int flyOffs = book.GetFlyOffsInAir();
    book.AdvanceOrders(dt, view);
    CHECK(book.GetFlyOffsInAir() >= flyOffs + lost);
    CheckOrders(book, released, {}, 0);
}

// A command to the order book: an order id near those released (0 and one
// past the last among them), then the command and its arguments.
void OrderCommand(Reader& in, OrderBook& book, const LevelData& level, int& released)
{
    const uint8_t op = in.Byte() % 20;
    const int id = static_cast<int>(in.Byte() % (released + 2));
    OrderEvents events;
    switch (op) {
    case 0: {
        if (level.orders.empty())
            break;
        const OrderRecord& record = level.orders[in.Byte() % level.orders.size()];
        // The order alone, or with its card on the panel as the game places it.
        const int made = (in.Byte() & 1) ? book.Place(record) : book.Release(record);
        const bool known = static_cast<bool>(FuzzRecipe(record.recipe));
        CHECK(made == (known ? released + 1 : 0));
        if (made != 0)
            released = made;
        CheckOrders(book, released, events, 0);
        return;
    }
    case 1: events = book.AdvancePatience(id, in.Float()); break;
    case 2: events = book.DrainGrace(id, in.Float()); break;
    case 3: book.Close(in.Float()); break;
    case 4: book.SetPatienceBar(id, in.Int()); break;
    case 5: book.SetOpen(id, in.Byte() & 1); break;
    case 6: book.SetBusy(id, in.Byte() & 1); break;
    case 7: {
        std::vector<bool> shown(in.Byte() % 12);
        const uint16_t bits = in.U16();
        for (size_t i = 0; i < shown.size(); ++i)
            shown[i] = (bits >> i) & 1;
        book.SetShownStepLines(id, std::move(shown));
        break;
    }
    case 8: book.StartSteps(id); break;
    case 9: book.SetStepClaimed(id, in.Int()); break;
    case 10: events = book.SetStepDone(id, in.Int()); break;
    case 12:
        book.StartLayout();
        CHECK(book.IsLayingOut() && book.GetLayoutTime() == 0.0f);
        break;
    case 13: {
        // The panel's layout: its time runs up to its length and no
        // further, and it ends once, in the frame that passes the length.
        const bool was = book.IsLayingOut();
        const float before = book.GetLayoutTime();
        const bool ended = book.AdvanceLayout(in.Float());
        const float length = book.GetLayoutMs();
        CHECK(std::isfinite(length) && length >= 0.0f);
        CHECK(Number(book.GetLayoutTime()) && book.GetLayoutTime() >= before && book.GetLayoutTime() <= length);
        CHECK(!ended || (was && !book.IsLayingOut() && book.GetLayoutTime() == length));
        CHECK(ended || book.IsLayingOut() == was);
        break;
    }
    case 14: RunOrderFrame(in, book, released); return;
    case 15: {
        // A card sent off: it leaves the panel and flies off; the oldest
        // card left opens in place of an open one.
        const bool onPanel = OnPanel(book, id);
        const bool wasOpen = onPanel && book.Find(id)->IsOpen();
        const int cards = book.GetCardCount();
        const int flyOffs = book.GetFlyOffsInAir();
        const OrderBook::SentOff sent = book.SendOff(id);
        CHECK(!OnPanel(book, id));
        CHECK(book.GetCardCount() == cards - (onPanel ? 1 : 0));
        CHECK(book.GetFlyOffsInAir() == flyOffs + (onPanel ? 1 : 0));
        CHECK(!onPanel || (!book.IsActive(id) && !book.Find(id)->IsOpen() && book.IsLayingOut()));
        CHECK(std::isfinite(sent.flyOffMs) && sent.flyOffMs >= 0.0f);
        if (wasOpen && book.GetCardCount() > 0)
            CHECK(sent.opened == book.GetCards().front() && book.Find(sent.opened)->IsOpen());
        else
            CHECK(sent.opened == 0);
        break;
    }
    case 16: {
        // The fly-offs' frame: none is added, the landed ones leave.
        const int before = book.GetFlyOffsInAir();
        book.AdvanceFlyOffs(in.Float());
        CHECK(book.GetFlyOffsInAir() <= before);
        break;
    }
    case 17:
        // The cards opened, closed, picked or blinking.
        switch (in.Byte() % 4) {
        case 0: book.OpenCard(id); break;
        case 1: book.CloseCard(id); break;
        case 2: {
            const bool pickable = OnPanel(book, id) && book.GetOpenCard() != id;
            book.Select(id);
            CHECK(!pickable || (book.GetOpenCard() == id && book.IsLayingOut()));
            break;
        }
        default: book.BlinkCard(id); break;
        }
        break;
    case 18: book.AdvanceCards(in.Float()); break;
    case 19: {
        // A card's list moves only while the card is open.
        const bool open = book.Find(id) && book.Find(id)->IsOpen();
        CHECK(!book.ScrollList(id, in.Float()) || open);
        break;
    }
    default:
        if (in.Byte() & 1)
            book.AddClaimedStep(id);
        else
            book.Remove(id);
        break;
    }
    CheckOrders(book, released, events, id);
}

// The level's kitchen objects, whatever the input: their names and kinds.
const char* const kObjectNames[] = {"object_0", "object_1", "object_2", "prop"};

KitchenObjects::Kind FuzzKind(const std::string& name)
{
    if (name == "object_0")
        return KitchenObjects::Kind::Store;
    if (name == "object_1")
        return KitchenObjects::Kind::StandingDevice;
    if (name == "object_2")
        return KitchenObjects::Kind::Device;
    return KitchenObjects::Kind::Prop;
}

// What the kitchen promises after any command.
void CheckObjects(const KitchenObjects& objects, const OrderBook& book, int released)
{
    CHECK(objects.Count() == 4);
    for (int i = 0; i < objects.Count(); ++i) {
        const KitchenObjects::Object* object = objects.Find(i);
        CHECK(object && object->name == kObjectNames[i] && object->kind == FuzzKind(object->name));
        // Only a store restocks, and it is hidden meanwhile.
        CHECK(!object->restocking || (object->kind == KitchenObjects::Kind::Store && !object->active));
        // Only a device works. (A working device is held as it starts, but a
        // second take queued for it frees it, as the field has always done.)
        CHECK(object->device == KitchenObjects::DeviceState::Off || KitchenObjects::IsDevice(object->kind));
        CHECK(objects.IsClickable(i) == (object->active && object->usable));
    }
    for (int index : {-1, 4})
        CHECK(!objects.Find(index) && !objects.IsClickable(index));
    int last = 0;
    for (const KitchenObjects::Work& work : objects.GetWorks()) {
        CHECK(work.id > last);
        last = work.id;
        CHECK(objects.FindWork(work.id) == &work);
        const KitchenObjects::Object* object = objects.Find(work.object);
        CHECK(object && KitchenObjects::IsDevice(object->kind));
        CHECK(work.order >= 1 && work.order <= released && book.Find(work.order));
        CHECK(work.slot >= 0 && work.slot < book.Find(work.order)->GetStepCount());
        CHECK(Number(work.elapsed) && work.elapsed >= 0.0f);
    }
}

// A command to the kitchen objects: an index near the objects (one before
// and one past them), then the command and its arguments. `works` keeps
// the ids of the works started.
void ObjectCommand(Reader& in, KitchenObjects& objects, OrderBook& book, int released, std::vector<int>& works)
{
    const uint8_t op = in.Byte() % 6;
    const int index = static_cast<int>(in.Byte() % (objects.Count() + 2)) - 1;
    const KitchenObjects::Object* object = objects.Find(index);
    switch (op) {
    case 0: objects.SetActive(index, in.Byte() & 1); break;
    case 1: objects.SetUsable(index, in.Byte() & 1); break;
    case 2:
        objects.SetDeviceState(index,
                               in.Byte() & 1 ? KitchenObjects::DeviceState::Working : KitchenObjects::DeviceState::Off);
        break;
    case 3: {
        const bool taken = objects.Take(index);
        CHECK(taken == (object && object->kind == KitchenObjects::Kind::Store));
        if (taken)
            CHECK(object->restocking && !object->active);
        break;
    }
    case 4: {
        const int id = static_cast<int>(in.Byte() % (released + 2));
        const int slot = in.Int();
        const COrderRules* rules = book.Find(id);
        if (!rules)
            break;
        const size_t before = objects.GetWorks().size();
        const KitchenObjects::Events events = objects.StartWork(index, id, slot, *rules);
        const bool may = object && KitchenObjects::IsDevice(object->kind) && slot >= 0 && slot < rules->GetStepCount();
        CHECK(events.size() == (may ? 1u : 0u));
        CHECK(objects.GetWorks().size() == before + events.size());
        for (const KitchenObjectEvent& e : events) {
            CHECK(e.kind == KitchenObjectEvent::Kind::DeviceStarted);
            CHECK(e.object == index && e.order == id && e.slot == slot);
            CHECK(e.duration == static_cast<float>(rules->GetIngredient(slot).workTime));
            CHECK(object->device == KitchenObjects::DeviceState::Working && !object->usable);
            works.push_back(e.work);
        }
        break;
    }
    default: {
        // One of the works started (or one before the first, or past the
        // last), a frame of any length, the book or none.
        int work = in.Int();
        if (!works.empty() && (in.Byte() & 1))
            work = works[in.Byte() % works.size()];
        const float dt = in.Float();
        const bool withBook = in.Byte() & 1;
        const KitchenObjects::Work* running = objects.FindWork(work);
        const KitchenObjects::Work before = running ? *running : KitchenObjects::Work();
        const int doneBefore = running ? book.Find(before.order)->GetStepsDone() : 0;
        const bool active = running && book.IsActive(before.order);
        const KitchenObjects::Events events = objects.AdvanceWork(work, dt, withBook ? &book : nullptr);
        if (!running) {
            CHECK(events.empty());
            break;
        }
        CHECK(events.size() <= 1);
        const bool gone = !withBook || !active;
        if (events.empty()) {
            // Still running: the order is there and the time not past.
            CHECK(!gone);
            const KitchenObjects::Work* now = objects.FindWork(work);
            CHECK(now && !(now->elapsed > now->duration) && now->elapsed >= before.elapsed);
            CHECK(book.Find(before.order)->GetStepsDone() == doneBefore);
            break;
        }
        const KitchenObjectEvent& e = events.front();
        CHECK(e.kind == KitchenObjectEvent::Kind::DeviceFinished);
        CHECK(e.work == work && e.object == before.object && e.order == before.order && e.slot == before.slot);
        CHECK(e.delivered == !gone);
        CHECK(!objects.FindWork(work));
        const KitchenObjects::Object* device = objects.Find(e.object);
        CHECK(device->device == KitchenObjects::DeviceState::Off && device->usable);
        // An order gone gets nothing; one still there gets its step once.
        const int doneAfter = book.Find(before.order)->GetStepsDone();
        CHECK(gone ? doneAfter == doneBefore : doneAfter - doneBefore == static_cast<int>(e.orderEvents.size()));
        CHECK(e.orderEvents.size() <= 1);
        break;
    }
    }
    CheckObjects(objects, book, released);
}

// --- The cook's queue ---

// A view of the cook's queue that holds it to its promises as it tells: each
// task is told it started once, before anything else of it, and nothing
// after it finished; a work is a device's; a landing or a payment comes
// from a task that flew.
struct QueueWatch : ICookQueueView {
    struct Seen {
        bool started = false;
        bool finished = false;
    };
    std::vector<std::pair<int, Seen>> tasks;
    const KitchenObjects* objects = nullptr;

    Seen& Of(int id)
    {
        for (auto& [task, seen] : tasks)
            if (task == id)
                return seen;
        tasks.push_back({id, Seen()});
        return tasks.back().second;
    }

    void Show(const CookTask& task, const CookQueueEvent& event) override
    {
        // A task joining the queue is told before it starts (the view makes
        // its picture then); nothing of it has run yet.
        if (event.kind == CookQueueEvent::Kind::Added)
            return;
        CHECK(event.task == task.id && event.taskKind == task.kind && task.id > 0);
        Seen& seen = Of(task.id);
        CHECK(!seen.finished);
        CHECK(task.started);
        switch (event.kind) {
        case CookQueueEvent::Kind::Added: break;
        case CookQueueEvent::Kind::Started:
            CHECK(!seen.started);
            seen.started = true;
            if (task.kind == CookTask::Kind::Work) {
                const KitchenObjects::Object* device = objects ? objects->Find(task.object) : nullptr;
                CHECK(device && KitchenObjects::IsDevice(device->kind) && task.work > 0);
                CHECK(std::isfinite(event.ms) && event.ms >= 0.0f);
            }
            break;
        case CookQueueEvent::Kind::Finished:
            // A take, a release and a cue may end as they start.
            CHECK(seen.started || task.kind == CookTask::Kind::Work);
            seen.finished = true;
            CHECK(task.finished);
            break;
        case CookQueueEvent::Kind::Frame:
            CHECK(seen.started && !task.finished);
            CHECK(task.kind == CookTask::Kind::Work || task.kind == CookTask::Kind::Reveal ||
                  task.kind == CookTask::Kind::Serve);
            CHECK(std::isfinite(event.dt) && event.dt >= 0.0f);
            CHECK(event.progress >= 0.0f && event.progress <= 1.0f);
            if (event.done && task.kind == CookTask::Kind::Work)
                CHECK(event.orderEvents.size() <= 1);
            break;
        case CookQueueEvent::Kind::IngredientTaken:
        case CookQueueEvent::Kind::IngredientLanded:
            CHECK(seen.started && task.kind == CookTask::Kind::Take);
            CHECK(std::isfinite(event.ms) && event.ms >= 0.0f);
            if (event.kind == CookQueueEvent::Kind::IngredientLanded)
                CHECK(task.flight > 0);
            break;
        case CookQueueEvent::Kind::DishFlying:
        case CookQueueEvent::Kind::DishPaid:
        case CookQueueEvent::Kind::ServedOrderLeaves:
            CHECK(seen.started && task.kind == CookTask::Kind::Serve && task.flight > 0);
            CHECK(std::isfinite(event.ms) && event.ms >= 0.0f);
            if (event.kind != CookQueueEvent::Kind::DishFlying)
                CHECK(task.paying || event.kind == CookQueueEvent::Kind::DishPaid);
            break;
        }
    }
};

// What the queue promises after any command: only its head has started,
// the parallel tasks all have, no timer is not a number where a frame runs
// it, and its flights are counted.
void CheckQueue(const CookQueue& queue)
{
    bool head = true;
    for (const CookTask& task : queue.GetQueue()) {
        CHECK(task.started == head);
        CHECK(!task.finished || task.started);
        if (task.kind == CookTask::Kind::Reveal || task.kind == CookTask::Kind::Serve)
            CHECK(!task.started || Number(task.timer));
        CHECK(Number(task.clock.time));
        head = false;
    }
    for (const CookTask& task : queue.GetParallel())
        CHECK(task.started);
    CHECK(queue.FlightsInAir() >= 0);
}

// A command to the session's cook's queue: a task of any kind and any
// values added to the queue or the parallel list, one of the queue's three
// frames with any time, the cook's frame, or a click's command (a kitchen
// object used for any order with any height, the floor clicked anywhere,
// the walk to rest, the wrong click's pause).
void QueueCommand(Reader& in, KitchenSession& s, int released)
{
    const uint8_t op = in.Byte() % 7;
    switch (op) {
    case 0:
    case 1: {
        CookTask task;
        task.kind = static_cast<CookTask::Kind>(in.Byte() % 9);
        task.x = in.Int();
        task.y = in.Int();
        task.object = static_cast<int>(in.Byte() % 6) - 1;
        task.order = static_cast<int>(in.Byte() % (released + 2));
        task.slot = in.Int();
        task.ms = in.Float();
        task.tag = in.Int();
        const size_t before = op == 0 ? s.GetQueue().QueueSize() : s.GetQueue().ParallelCount();
        const int id = op == 0 ? s.QueueTask(task) : s.QueueParallelTask(task);
        CHECK(id > 0);
        // A take of a device adds its work to the parallel list.
        if (op == 0)
            CHECK(s.GetQueue().QueueSize() == before + 1);
        else
            CHECK(s.GetQueue().ParallelCount() >= before + 1);
        break;
    }
    case 2: s.AdvanceQueueFlights(in.Float()); break;
    case 3: {
        // A frame lands nothing (the flights' place does) and starts at
        // most one new head, with at most one flight.
        const int inAir = s.GetQueue().FlightsInAir();
        s.AdvanceQueue(in.Float());
        CHECK(s.GetQueue().FlightsInAir() <= inAir + 1);
        break;
    }
    case 4: s.AdvanceQueueAnimations(in.Float()); break;
    case 5: s.AdvanceCook(std::isfinite(in.Float()) ? 40.0f : 0.0f); break;
    default:
        switch (in.Byte() % 8) {
        case 0: {
            const size_t before = s.GetQueue().QueueSize();
            const int order = static_cast<int>(in.Byte() % (released + 2));
            const int object = static_cast<int>(in.Byte() % 6) - 1;
            const ObjectUse use = s.UseObject(order, object, in.Float());
            // A use queues its walk and its take, and the take waits for
            // the walk; anything else queues nothing.
            if (use.result == ObjectUse::Result::Use) {
                CHECK(s.GetQueue().QueueSize() == before + 2 && use.walkTask > 0 && use.takeTask > 0);
                const CookTask* take = s.GetQueue().Find(use.takeTask);
                CHECK(take && !take->started);
            } else {
                CHECK(s.GetQueue().QueueSize() == before);
            }
            break;
        }
        case 1: s.ClickFloor({in.Float(), in.Float()}); break;
        case 2: s.WalkToRest(); break;
        case 3: {
            // The opening queues its four tasks, once.
            const size_t before = s.GetQueue().QueueSize();
            const bool opened = s.OpenLevel();
            CHECK(s.GetQueue().QueueSize() == before + (opened ? 4 : 0));
            CHECK(!s.OpenLevel());
            break;
        }
        case 4: {
            // The closing comes after the end, once, and stops the play.
            const bool ended = s.IsEnded();
            const size_t before = s.GetQueue().QueueSize();
            const bool closed = s.CloseLevel();
            CHECK(!closed || (ended && s.GetPlayState() == KitchenSession::PlayState::LevelOver));
            CHECK(closed || s.GetQueue().QueueSize() == before);
            CHECK(!s.CloseLevel());
            break;
        }
        case 5: {
            // A customer released takes a card on the panel; one withdrawn
            // leaves it and counts as refused.
            const int cards = s.GetOrders().GetCardCount();
            const KitchenSession::ReleasedOrder order = s.ReleaseNextOrder();
            CHECK(order.id == 0 || order.record);
            CHECK(s.GetOrders().GetCardCount() == cards + (order.id != 0 ? 1 : 0));
            if (order.id != 0 && (in.Byte() & 1)) {
                s.WithdrawOrder(order.id);
                CHECK(!s.GetOrders().IsActive(order.id) && s.IsReleaseFailed());
            }
            break;
        }
        case 6: {
            // Play stops or resumes: the picture's height stays a height.
            s.HoldCookPicture(in.Byte() & 1);
            const float height = s.CookPictureHeight();
            CHECK(height >= 0.0f);
            s.AdvanceQueueAnimations(in.Float());
            CHECK(s.CookPictureHeight() >= 0.0f);
            break;
        }
        default: s.PauseAfterWrongClick(); break;
        }
        break;
    }
    CheckQueue(s.GetQueue());
}

void RunKitchen(Reader& in)
{
    const int levelNumber = in.Byte() % 52;
    LevelData level = ReadLevel(in);
    for (const char* name : kObjectNames) {
        ObjectRecord record;
        record.name = name;
        level.objects.push_back(record);
    }
    // Short animations and flights, so that the queue's tasks end within a
    // fuzzer's few commands.
    Timings timings;
    timings.animations.plateOpenMs = 80.0f;
    timings.actions.ingredientFlightMs = 50.0f;
    timings.actions.dishFlightMs = 50.0f;
    timings.actions.servePayWaitMs = 40.0f;
    timings.actions.revealMs = 100.0f;
    KitchenSession s(level, levelNumber, timings, FuzzRecipe, FuzzKind);
    QueueWatch watch;
    watch.objects = &s.GetObjects();
    s.SetQueueView(&watch);
    int released = 0;
    std::vector<int> works;
    KitchenShadow shadow;
    CheckKitchen(s, level, shadow, s.TakeEvents(), false);
    for (int n = 0; n < kMaxCommands && in.More(); ++n) {
        // Orders the session released itself (a customer let in through the
        // queue's commands or its frames) are released orders too: the
        // checks and the ids the commands pick count them.
        while (s.GetOrders().Find(released + 1))
            ++released;
        const uint8_t op = in.Byte() % 19;
        bool mayStart = false;
        bool crediting = false;
        switch (op) {
        case 0:
            s.Start();
            // The start gives the seventh restaurant's silver before play.
            mayStart = shadow.rank <= s.GetMoneyRank().StartRank() && !shadow.ended;
            break;
        case 1: {
            const int amount = in.Int();
            const float hintBefore = s.GetHintCharge().GetMs();
            s.AddMoney(amount);
            shadow.money = static_cast<int>(static_cast<unsigned>(shadow.money) + static_cast<unsigned>(amount));
            CHECK(s.GetHintCharge().GetMs() == hintBefore);
            break;
        }
        case 2: s.StepRank(); break;
        case 3: {
            const int active = static_cast<int8_t>(in.Byte());
            const OrderRecord* record = s.TakeOrderForRelease(active);
            if (record) {
                CHECK(CLevelClock::HasRoom(levelNumber, active));
                // A record of this level's, the special one at most once.
                const auto* first = level.orders.data();
                CHECK(!level.orders.empty());
                const OrderRecord& taken = *record;
                bool found = false;
                for (const OrderRecord& o : level.orders)
                    found = found || (o.recipe == taken.recipe && o.kind == taken.kind);
                CHECK(found && first != nullptr);
                if (taken.kind == OrderKind::Special)
                    CHECK(++shadow.specialsReleased == 1);
                CHECK(s.GetClock().GetOrderTimer() == 0.0f);
            }
            break;
        }
        case 4: s.OrderPlaced(in.Byte() & 1); break;
        case 5: s.OrderServed(in.Float()); break;
        case 6: {
            const float value = in.Float();
            s.DishPaid(value, in.Int());
            break;
        }
        case 7: {
            const bool full = s.GetHintCharge().IsFull();
            const bool used = s.UseHint();
            CHECK(used == full);
            if (used && !shadow.ended)
                ++shadow.hintsUsed;
            break;
        }
        case 8:
            s.HintGiven();
            shadow.hintMs = 0.0f;
            break;
        case 9: s.HoldClock(in.Float()); break;
        case 10: {
            const float dt = in.Float();
            const uint8_t bits = in.Byte();
            KitchenSession::ViewFacts facts;
            // The panel's cards move again.
            if (bits & 4)
                s.GetOrders().StartLayout();
            facts.otherFlightsInAir = bits & 8;
            const float hintBefore = s.GetHintCharge().GetMs();
            const bool wasEnded = s.IsEnded();
            s.Advance(dt, facts);
            if (wasEnded) {
                // An ended level's frame changes nothing.
                CHECK(s.GetHintCharge().GetMs() == hintBefore);
            } else if (!s.IsEnded()) {
                CHECK(s.GetHintCharge().GetMs() >= hintBefore);
            }
            if (s.IsEnded() && !wasEnded)
                CHECK(s.GetOrders().GetCardCount() == 0 && !s.GetOrders().IsLayingOut() &&
                      s.GetOrders().GetFlyOffsInAir() == 0 && !facts.otherFlightsInAir && !s.IsAwardPlaying() &&
                      s.GetPaymentsInAir() == 0 && s.GetQueue().FlightsInAir() == 0);
            break;
        }
        case 11: s.EndLevel(); break;
        case 12: {
            // An award text: one of a length that can play plays until its
            // frames have run it; one that cannot leaves none playing. Its
            // clock stops 1 ms short of its length, as an animation played
            // once does, so a text of 1 ms or less has played at once.
            const float ms = in.Float();
            s.StartAward(ms);
            CHECK(s.IsAwardPlaying() == (std::isfinite(ms) && ms > 1.0f));
            for (int frame = in.Byte() % 4; frame > 0; --frame) {
                const bool was = s.IsAwardPlaying();
                s.AdvanceAward(in.Float());
                CHECK(was || !s.IsAwardPlaying());
            }
            break;
        }
        case 13: {
            // A payment leaves: what it keeps of its wait and flight time is
            // a time the frames can run out (0 for what cannot).
            const int amount = in.Int();
            const float delayMs = in.Float();
            const float flightMs = in.Float();
            const int before = s.GetPaymentsInAir();
            const KitchenSession::PaymentFlight kept = s.PayLater(amount, delayMs, flightMs);
            for (const auto& [given, held] : {std::pair{delayMs, kept.delayMs}, std::pair{flightMs, kept.flightMs}}) {
                CHECK(std::isfinite(held) && held >= 0.0f);
                CHECK(held == (std::isfinite(given) && given > 0.0f ? given : 0.0f));
            }
            CHECK(s.GetPaymentsInAir() == before + 1);
            shadow.inAir.push_back(amount);
            break;
        }
        case 14: {
            // A payments' frame: it may credit the landings left from the
            // frame before.
            const int before = s.GetPaymentsInAir();
            s.AdvancePayments(in.Float());
            CHECK(s.GetPaymentsInAir() <= before);
            crediting = true;
            break;
        }
        case 15: {
            const bool landed = s.LandPayment();
            if (!landed)
                CHECK(s.TakeEvents().empty());
            crediting = true;
            break;
        }
        case 16: ObjectCommand(in, s.GetObjects(), s.GetOrders(), released, works); break;
        case 17:
            // The level's opening, among the queue's commands, starts the
            // seventh restaurant at its silver as the start does.
            mayStart = shadow.rank <= s.GetMoneyRank().StartRank() && !shadow.ended;
            QueueCommand(in, s, released);
            break;
        default: OrderCommand(in, s.GetOrders(), level, released); break;
        }
        CheckKitchen(s, level, shadow, s.TakeEvents(), mayStart, crediting);
    }
}

// --- The bonus level ---

struct BonusShadow {
    int money = 0;
    int rank = 0;
    int lastThrow = 0;
    bool playStarted = false;
    bool playEnded = false;
    bool payoutDone = false;
    bool over = false;
    BonusPhase phase = BonusPhase::Idle;
    LevelResult result;
};

void CheckBonus(const BonusSession& s, BonusShadow& shadow, const BonusSession::Events& events)
{
    const bool wasOver = shadow.over;
    for (const BonusEvent& e : events) {
        // Nothing is paid or counted once the result is final.
        CHECK(!shadow.over || (e.type != BonusEvent::Type::MoneyChanged && e.type != BonusEvent::Type::RankChanged &&
                               e.type != BonusEvent::Type::LevelEnded));
        switch (e.type) {
        case BonusEvent::Type::PlayStarted:
            CHECK(!shadow.playStarted && !shadow.playEnded);
            shadow.playStarted = true;
            break;
        case BonusEvent::Type::Thrown:
            CHECK(s.IsCatch() && e.id > shadow.lastThrow);
            shadow.lastThrow = e.id;
            break;
        case BonusEvent::Type::Caught: CHECK(e.id > 0 && e.id <= shadow.lastThrow); break;
        case BonusEvent::Type::TaskStarted:
        case BonusEvent::Type::TaskEnded:
        case BonusEvent::Type::IngredientTaken:
        case BonusEvent::Type::IngredientLanded:
        case BonusEvent::Type::CoinFlying: break;
        case BonusEvent::Type::Missed: CHECK(e.id > 0 && e.id <= shadow.lastThrow); break;
        case BonusEvent::Type::RankChanged:
            CHECK(e.rank == shadow.rank + 1 && e.rank <= CBonusRules::kGold);
            shadow.rank = e.rank;
            break;
        case BonusEvent::Type::CountChanged: CHECK(e.bar < 0.0f || (e.bar >= 0.0f && e.bar <= 3.0f)); break;
        case BonusEvent::Type::MoneyChanged:
            shadow.money = static_cast<int>(static_cast<unsigned>(shadow.money) + static_cast<unsigned>(e.amount));
            CHECK(e.money == shadow.money);
            break;
        case BonusEvent::Type::PlayEnded:
            CHECK(!shadow.playEnded);
            shadow.playEnded = true;
            break;
        case BonusEvent::Type::PayoutCoin: CHECK(shadow.playEnded && !shadow.payoutDone); break;
        case BonusEvent::Type::PayoutDone:
            CHECK(shadow.playEnded && !shadow.payoutDone);
            shadow.payoutDone = true;
            break;
        case BonusEvent::Type::LevelEnded:
            CHECK(shadow.payoutDone);
            CHECK(s.Phase() == BonusPhase::Over);
            shadow.over = true;
            shadow.result = s.Result();
            break;
        default: CHECK(false);
        }
    }
    CHECK(s.Money() == shadow.money);
    CHECK(s.Rank() == shadow.rank && s.Rank() >= 0 && s.Rank() <= CBonusRules::kGold);
    // The phases only move on.
    CHECK(static_cast<int>(s.Phase()) >= static_cast<int>(shadow.phase));
    shadow.phase = s.Phase();
    CHECK((s.Phase() == BonusPhase::Over) == shadow.over);
    CHECK(s.InAir() >= 0);
    CHECK(Number(s.Clock().GetElapsed()) && !std::isnan(s.Clock().Share()));
    CHECK(s.Clock().TimeLeftMs() >= 0);
    const LevelResult& r = s.Result();
    CHECK(r.bonus);
    CHECK(r.percent >= 0 && r.percent <= 100 && r.timeLeftMs >= 0);
    CHECK(r.rank >= 0 && r.rank <= CBonusRules::kGold);
    if (shadow.over) {
        CHECK(SameResult(r, shadow.result));
        if (!wasOver)
            CHECK(r.score == s.Money() && r.rank == s.Rank());
    }
}

void RunBonus(Reader& in, bool catchGame)
{
    const int bonusIndex = in.Byte() % 8;
    LevelData level = ReadLevel(in);
    // The kitchen: a floor seen through no quad, a square or a deep one, and
    // its objects anywhere.
    static const FloorMath::Quad kQuads[] = {
        {},
        {0.0f, 0.0f, 160.0f, 0.0f, 0.0f, 160.0f, 160.0f, 160.0f},
        {240.0f, 250.0f, 560.0f, 250.0f, 20.0f, 590.0f, 780.0f, 590.0f},
    };
    level.floorQuad = kQuads[in.Byte() % 3];
    const int objects = in.Byte() % 6;
    for (int i = 0; i < objects; ++i) {
        ObjectRecord record;
        record.name = "object_" + std::to_string(i);
        record.x = in.Float();
        record.y = in.Float();
        level.objects.push_back(record);
    }
    uint32_t draws = 0x2545F491u;
    BonusSession s(
        level, bonusIndex, 1 + bonusIndex * 7, catchGame ? BonusKind::Catch : BonusKind::Search,
        [&draws] {
            draws = draws * 1664525u + 1013904223u;
            return static_cast<int>(draws >> 1);
        },
        {},
        [](const std::string& name) {
            return name.back() % 2 == 0 ? KitchenObjects::Kind::Store : KitchenObjects::Kind::Device;
        });
    BonusShadow shadow;
    if (catchGame) {
        std::vector<std::string> names;
        const int kinds = 1 + in.Byte() % 4;
        for (int i = 0; i < kinds; ++i)
            names.push_back("object_" + std::to_string(in.Byte() % 4));
        std::vector<std::string> sorted = names;
        CheckBonus(s, shadow, s.StartCatch(names, (in.Byte() & 1) != 0));
        // The same names, in another order.
        std::vector<std::string> thrown = s.ThrowNames();
        std::sort(sorted.begin(), sorted.end());
        std::sort(thrown.begin(), thrown.end());
        CHECK(thrown == sorted);
    } else {
        std::vector<std::string> names;
        const int count = in.Byte() % 40;
        for (int i = 0; i < count; ++i)
            names.push_back("object_" + std::to_string(in.Byte() % 2 ? i : in.Byte() % 8));
        CheckBonus(s, shadow, s.StartSearch(names));
        // Each name listed once, and only names it was given.
        std::vector<std::string> listed = s.SearchList();
        std::sort(listed.begin(), listed.end());
        CHECK(std::adjacent_find(listed.begin(), listed.end()) == listed.end());
        for (const std::string& name : listed)
            CHECK(std::find(names.begin(), names.end(), name) != names.end());
        CHECK(static_cast<int>(s.SearchList().size()) <= count);
    }
    for (int n = 0; n < kMaxCommands && in.More(); ++n) {
        const uint8_t op = in.Byte() % 12;
        BonusSession::Events events;
        switch (op) {
        case 0: events = s.StartIntro(); break;
        case 1: events = s.Found(); break;
        case 2: {
            const int object = in.Byte() % 8 - 1;
            events = s.SendCook(object);
            // The cook is sent to an object the level has, or nowhere.
            CHECK(s.GetObjects().Find(object) || events.empty());
            break;
        }
        case 3: events = s.Catch(in.Byte() % 2 ? shadow.lastThrow - (in.Byte() % 4) : in.Int()); break;
        case 4: events = s.WrongPick(); break;
        case 5: {
            const int x = in.Byte() % 20;
            events = s.WalkTo(x, in.Byte() % 20);
            break;
        }
        case 6: events = s.AdvanceFlights(in.Float()); break;
        case 7: events = s.EndPlay(); break;
        case 8: events = s.AdvanceThrows(in.Float()); break;
        case 9: events = s.Advance(in.Float()); break;
        case 10: {
            const float dt = in.Float();
            events = s.AdvanceQueue(dt);
            s.AdvanceQueueAnimations(dt);
            s.AdvanceWalk(dt);
            break;
        }
        default:
            if (s.HintReady())
                s.HintGiven();
            break;
        }
        CheckBonus(s, shadow, events);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in(data, size);
    const uint8_t session = in.Byte();
    if (session & 1)
        RunBonus(in, (session & 2) != 0);
    else
        RunKitchen(in);
    return 0;
}

// KitchenSession: the rule state of one restaurant level, without a scene,
// an engine or a process-wide look-up. It is made from the level's record,
// its global number, the timings and the recipe look-up, and owns the level
// clock, the money and the rank with their steps (the seventh restaurant's
// rule among them), the customers' tally, the hint button's charge, the
// release bookkeeping of the order records, the customers' orders (their
// rules in an OrderBook: patience, grace, steps, readiness to serve and
// payment), the payments in the air until they are credited, the kitchen
// objects' states and the devices' work (KitchenObjects), the cook's queue of
// timed tasks (CookQueue) with the ingredients and dishes it has in the air,
// and the end of the level with the result it writes.
//
// The field is its view: it passes commands in (money paid, an order taken
// for release and whether the panel took it, an order served, a dish paid,
// its coins' payments and their frames, an award shown and its frames, a
// hint asked for and given, a frame of play with the facts only the view
// still knows) and drains the events each command leaves (TakeEvents),
// which it turns into pictures, sounds and the release of order cards. The
// order panel that shows the orders works on the book (GetOrders): it
// releases each order into it, and runs the orders' frame there, card by
// card, showing each card's part of it (see OrderBook.h for why); the book
// keeps the panel's cards and their fly-offs, and the orders close with the
// level's time. The kitchen objects of the view show the session's objects
// (GetObjects) and send their commands there; a device's work runs at its
// work action's frame and marks its step done in the session's book.
//
// Depends on: the level rules (game/kitchen/rules), the order release, the
// order book, the kitchen objects, the level record, the level result, the
// timings.
#pragma once

#include <cmath>
#include <vector>

#include "game/common/files/LevelData.h"
#include "game/kitchen/rules/HintCharge.h"
#include "game/kitchen/rules/LevelClock.h"
#include "game/kitchen/rules/MoneyRank.h"
#include "game/kitchen/rules/ServeTally.h"
#include "game/kitchen/session/CookQueue.h"
#include "game/kitchen/session/KitchenObjects.h"
#include "game/kitchen/session/LevelResult.h"
#include "game/kitchen/session/OrderBook.h"
#include "game/kitchen/session/RandomDraw.h"
#include "game/kitchen/session/ServedPayment.h"
#include "game/kitchen/session/Timings.h"

// What changed in a session, in the order it changed.
struct KitchenEvent {
    enum class Kind {
        // The money changed by `amount` to `value`.
        MoneyChanged,
        // The rank stepped to `value` (an award is due).
        RankChanged,
        // The next customer is due: the view releases an order
        // (TakeOrderForRelease) if it has room on the panel; `value` is the
        // index of the record looked at next.
        OrderDue,
        // The level's last quarter began: the customers come more slowly.
        HurryBegan,
        // The level's time is up and the orders close at rank `value`; the
        // book runs its last customers at `speed`, their grace time running.
        OrdersClosed,
        // The level ended at rank `value`; its result is GetResult().
        LevelEnded,
    };
    Kind kind = Kind::MoneyChanged;
    int value = 0;
    int amount = 0;
    float speed = 1.0f;
};

class KitchenSession : private ICookQueuePayer {
public:
    // What the view still knows that the level's end waits on. The money in
    // the air, the panel's cards, their layout and fly-offs, the award text
    // and the cook's flights (a taken ingredient, a served dish) are the
    // session's own; `otherFlightsInAir` is a flight of the view's own that
    // the end must wait for besides them (the restaurant field has none).
    struct ViewFacts {
        bool otherFlightsInAir = false;
    };

    // A payment's wait before its flight and its flight time (ms), as the
    // session keeps them.
    struct PaymentFlight {
        float delayMs = 0.0f;
        float flightMs = 0.0f;
    };

    // An empty session: no level, no time, nothing released.
    KitchenSession() = default;
    // The session of restaurant level `levelNumber` (1 to 50) read as `level`;
    // the orders' recipes are found through `recipes` (without it no order
    // can be released), the kinds of the level's kitchen objects through
    // `kinds` (without it each is a prop).
    KitchenSession(const LevelData& level, int levelNumber, const Timings& timings = {},
                   OrderBook::RecipeLookup recipes = {}, const KitchenObjects::KindLookup& kinds = {});

    // The game's random sequence the session draws from (none: nothing is
    // drawn, each number is 0): every draw a restaurant level makes during
    // play, the pictures' numbers among them, so that a run without its
    // pictures meets the same numbers (RandomDraw.h). The order book's card
    // fly-offs draw from it too.
    void SetRandom(RandomDraw draw);
    const RandomDraw& GetRandom() const { return m_draw; }

    // --- Commands ---

    // The level starts: the seventh restaurant's levels start at silver (a
    // start out of turn lowers no rank and changes none after the end).
    void Start();
    // The money changes by `amount` (a wrapping sum, so that no pay traps
    // it), then the rank takes one step if the money reached it.
    void AddMoney(int amount);
    // The rank takes one step if the money reached the next star (none once
    // the level has ended: its rank is final).
    void StepRank();
    // The next order record to release, when the level has room for another
    // customer beside `activeOrders`; null when it has none or no record is
    // left. The release interval starts again with a record taken.
    const OrderRecord* TakeOrderForRelease(int activeOrders);
    // Whether the panel took the order taken last; a record it refused
    // waits the release interval before the next is tried.
    void OrderPlaced(bool accepted) { m_releaseFailed = !accepted; }
    // An order was served with `patience` (0 .. 1; outside it, or not a
    // number, taken as the nearest end or 0) left.
    void OrderServed(float patience);
    // Serves order `id` at the plate when it is ready to serve and the
    // cook's queue has room for two more tasks (kMaxQueuedTasks): the
    // customers' tally counts it (OrderServed, with its patience left), the
    // plate's steam may rise at once for the next dish, the order claims
    // one step past its recipe and is busy, and the cook walks to her rest
    // cell (a Walk task) and serves it (a Serve task, which pays it as its
    // dish lands and sends its card off after the pay wait). False, and
    // nothing done, otherwise.
    bool ServeOrder(int id);
    // Tasks the cook's queue holds at most; a click that would pass it is
    // dropped whole.
    static constexpr size_t kMaxQueuedTasks = 32;
    // Whether `tasks` more fit the cook's queue.
    bool HasQueueRoom(size_t tasks) const { return m_queue.QueueSize() + tasks <= kMaxQueuedTasks; }
    // A served order was paid: its base amount and its ingredients (a
    // negative or not finite number counted as 0, the sums kept where the
    // result's whole numbers can hold them).
    void DishPaid(float value, int ingredients);
    // Order `id` is paid as its served dish reaches its card (the cook's
    // queue asks it then): its payment at the level's number, the recipe's
    // steps of no work time counted (DishPaid), and its money split into
    // coins (ServedPayment.h) that each fly to the counter (PayLater), their
    // draws made in the coins' order. Null, and nothing paid, for an order
    // the book does not know or without a recipe. The answer stays valid
    // until the next payment.
    const ServedPayment* PayServed(int id) override;
    // The last order paid (PayServed); its order is 0 before the first.
    const ServedPayment& GetLastPayment() const { return m_payment; }
    // A hint is asked for: counted, and true, while the charge is full.
    bool UseHint();
    // A hint was given: the charge empties.
    void HintGiven() { m_hintCharge.Empty(); }
    // The level clock stands `ms` (a negative or not finite length holds it
    // not at all).
    void HoldClock(float ms);
    // A rank step shows the star award's text of the new rank (its length
    // is the timings' starTextMs): the session starts it itself
    // (StartAward) as the rank steps.
    //
    // An award text of `ms` starts to play: the level clock stands as long
    // (HoldClock), and the level does not end until the text has played
    // (AdvanceAward). An older text still playing (which the view hurries
    // off the screen) is no longer waited on; a negative or not finite
    // length is a text that could not be shown: none is waited on and the
    // clock runs on.
    void StartAward(float ms);
    // The award text's frame, run where its animation runs (the scene's
    // frame; a negative or not finite `dt` counts as none): as an animation
    // played once, the text has played in the frame after its time reached
    // its length (at once for a length of 0).
    void AdvanceAward(float dt);
    // Whether an award text still plays.
    bool IsAwardPlaying() const { return m_award.playing; }
    // A frame of play (a negative or not finite `dt` counts as none): the
    // clock runs (the hurry, the next customer due while the panel has room,
    // the orders' closing), the level ends once the orders are closed, no
    // card is on the panel, none moves (GetOrders().IsLayingOut()) or flies
    // off, no payment is in the air, no award text plays and `facts` say the
    // cook's flights have landed, and while it lasts the hint charge fills.
    void Advance(float dt, const ViewFacts& facts);
    // The level ends now (once): the final rank, the result written.
    void EndLevel();

    // The events since the last call, in order; the view handles each.
    std::vector<KitchenEvent> TakeEvents();

    // --- Payments in the air ---
    //
    // A paid order's money reaches the counter as coins that fly there; each
    // coin's amount is credited in the frame it lands. The session keeps the
    // coins' flights (the field draws each as a picture of the same wait and
    // time), so that it knows itself when money arrives and whether any is
    // still on its way.

    // A payment of `amount` leaves an order now: it waits `delayMs`, then
    // flies for `flightMs` (each negative or not finite taken as 0) and is
    // credited in the frame it lands. Answers the wait and the flight time
    // kept, which the coin's picture is given.
    PaymentFlight PayLater(int amount, float delayMs, float flightMs);
    // The payments' frame (a negative or not finite `dt` counts as none),
    // run where the field's flights run, before them: a payment that landed
    // in an earlier frame is gone (credited first if LandPayment was not
    // asked); one whose flight time has run out lands now, to be credited
    // by LandPayment; the others go on: a waiting one waits `dt` less (the
    // frame its wait runs out does not move it yet), a flying one flies `dt`
    // further, up to its flight time. (A flight's own frame, step for step,
    // so that picture and money land together.)
    void AdvancePayments(float dt);
    // Credits the next payment that landed in this frame, in the order they
    // were paid (AddMoney: the money, then a rank step, in the events);
    // false when none is left. The view shows each credit before it asks for
    // the next, as it would a coin's landing.
    bool LandPayment();
    // The payments not gone yet: waiting, flying, or landed in this frame
    // (until the next AdvancePayments, as a landed flight stays among the
    // field's flights until its next frame). The level does not end while
    // there is one.
    int GetPaymentsInAir() const { return static_cast<int>(m_payments.size()); }

    // --- The cook's queue ---
    //
    // The cook's timed tasks (CookQueue.h): the view adds them as the player
    // clicks and the level starts and ends, the session runs them at the
    // three places of the frame, decides what each does to the rules (a
    // store taken, a device started, a step done as an ingredient lands, the
    // kitchen revealed) and tells the view (SetQueueView) what to show as it
    // happens. The ingredients and dishes in the air are its own: the level
    // does not end while one flies.

    // The view told of the queue's events (none: nothing is shown); not
    // owned, it outlives the session or is replaced first.
    void SetQueueView(ICookQueueView* view) { m_queueView = view; }
    // The cook's walk, which a walk task waits on (none: a walk ends at
    // once); not owned, as the view.
    void SetCookWalk(const CookWalk* walk) { m_cookWalk = walk; }
    // The animations' lengths, once the view has read them as the level
    // loads.
    void SetAnimationLengths(const AnimationLengths& lengths) { m_timings.animations = lengths; }
    // Appends a task to the queue (started at once when it is empty); its id.
    int QueueTask(const CookTask& task) { return m_queue.Add(task, QueueParts()); }
    // Starts a task at once in the parallel list; its id.
    int QueueParallelTask(const CookTask& task) { return m_queue.AddParallel(task, QueueParts()); }
    // The queue's frame at the flights' place (payments' and flights'), in
    // every frame the flights run; a taken ingredient landing on a plate that
    // stands still plays the plate's "_work".
    void AdvanceQueueFlights(float dt);
    // The queue's frame at the actions' place: its parallel tasks, then its
    // head.
    void AdvanceQueue(float dt) { m_queue.Advance(dt, QueueParts()); }
    // The end of a frame of play, where the scene moves the animations the
    // head waits on (and each frame the scene moves them while play stands,
    // by the time they move: none for an animation held still).
    void AdvanceQueueAnimations(float dt) { m_queue.AdvanceAnimations(dt); }
    const CookQueue& GetQueue() const { return m_queue; }

    // --- The delivery plate ---
    //
    // What the plate plays keeps it busy for the part's length
    // (AnimationLengths; an animation's clock as the scene runs it): "_show"
    // as the level opens (the queue's animation wait on the plate),
    // "_open" as a serving starts, "_closed" as its dish flies off, "_work"
    // as a taken ingredient lands while it stands still, "_swich" as
    // another order is picked while it stands still. While a dish waits to
    // be served on a plate that stands still, steam may rise from it.

    // Whether the plate stands still (its last part has played).
    bool IsPlateFinished() const { return m_plate.finished; }
    // Another order was picked: a plate that stands still turns to it
    // ("_swich"); true when it does (the view plays the picture).
    bool SwitchPlate();
    // The plate's frame, where the scene moves it (the frame's end; with
    // play stopped, none for a plate held still).
    void AdvancePlate(float dt) { m_plate.Step(std::isfinite(dt) && dt > 0.0f ? dt : 0.0f); }
    // Whether the open card's order waits to be served.
    bool IsDishWaiting() const;
    // Where steam rises over the plate in a frame of play: while a dish
    // waits on a plate that stands still, once each plateFogMs of it (the
    // wait full after a serving), a draw of 1 to 4 decides: 1 or 2 none, 3
    // to the right (1), 4 to the left (-1); 0 when none rises.
    int AdvancePlateFog(float dt);
    float GetPlateFogTimer() const { return m_plateFogTimer; }

    // --- State ---

    int GetMoney() const { return m_money; }
    int GetRank() const { return m_rank; }
    int GetLevelNumber() const { return m_levelNumber; }
    const CLevelClock& GetClock() const { return m_clock; }
    const CMoneyRank& GetMoneyRank() const { return m_moneyRank; }
    const CServeTally& GetTally() const { return m_tally; }
    const CHintCharge& GetHintCharge() const { return m_hintCharge; }
    const Timings& GetTimings() const { return m_timings; }
    // The customers' orders; the order panel releases and runs them here.
    OrderBook& GetOrders() { return m_orderBook; }
    const OrderBook& GetOrders() const { return m_orderBook; }
    // The kitchen objects, one per object record of the level, and the
    // devices' work; the view's objects show them and command them here.
    KitchenObjects& GetObjects() { return m_objects; }
    const KitchenObjects& GetObjects() const { return m_objects; }
    // Where the level progress bar stands, in star bands from 0 to 3.
    float BarPosition() const { return m_moneyRank.BarPosition(m_rank, m_money); }
    bool IsEnded() const { return m_ended; }
    // Written as the level ends.
    const LevelResult& GetResult() const { return m_result; }
    // The release bookkeeping: the index of the record looked at next,
    // whether the special order is out, whether the panel refused the last.
    int GetNextOrder() const { return m_nextOrder; }
    bool IsSpecialReleased() const { return m_specialReleased; }
    bool IsReleaseFailed() const { return m_releaseFailed; }

private:
    void Emit(KitchenEvent::Kind kind, int value, int amount = 0, float speed = 1.0f);
    CookQueue::Parts QueueParts();

    std::vector<OrderRecord> m_orders;
    int m_levelNumber = 0;
    // The cook's rest cell.
    int m_restColumn = 0;
    int m_restRow = 0;
    Timings m_timings;
    CLevelClock m_clock;
    CMoneyRank m_moneyRank;
    CServeTally m_tally;
    CHintCharge m_hintCharge;
    int m_money = 0;
    int m_rank = 0;
    int m_nextOrder = 0;
    bool m_specialReleased = false;
    bool m_releaseFailed = false;
    bool m_ended = false;
    LevelResult m_result;
    OrderBook m_orderBook;
    KitchenObjects m_objects;
    CookQueue m_queue;
    ICookQueueView* m_queueView = nullptr;
    const CookWalk* m_cookWalk = nullptr;
    std::vector<KitchenEvent> m_events;
    RandomDraw m_draw;
    ServedPayment m_payment;
    // The delivery plate's animation, and the steam's wait.
    AnimationClock m_plate;
    float m_plateFogTimer = 0.0f;

    // A payment in the air, in the order paid.
    struct Payment {
        int amount = 0;
        float delayMs = 0.0f;
        float flightMs = 0.0f;
        float timeMs = 0.0f;
        bool landed = false;
        bool credited = false;
    };
    std::vector<Payment> m_payments;

    // The award text playing, as its animation runs.
    struct Award {
        bool playing = false;
        float timeMs = 0.0f;
        float lengthMs = 0.0f;
    };
    Award m_award;
};

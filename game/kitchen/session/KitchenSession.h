// KitchenSession: the rule state of one restaurant level, without a scene,
// an engine or a process-wide look-up. It is made from the level's record,
// its global number, the timings and the recipe look-up, and owns the level
// clock, the money and the rank with their steps (the seventh restaurant's
// rule among them), the customers' tally, the hint button's charge, the
// release bookkeeping of the order records, the customers' orders (their
// rules in an OrderBook: patience, grace, steps, readiness to serve and
// payment), the payments in the air until they are credited, the kitchen
// objects' states and the devices' work (KitchenObjects), the cook (Cook:
// her walk and pose) and her queue of timed tasks (CookQueue) with the
// ingredients and dishes it has in the air, the draws from the game's random
// sequence, and the end of the level with the result it writes.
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
#include <functional>
#include <vector>

#include "game/common/files/LevelData.h"
#include "game/kitchen/rules/HintCharge.h"
#include "game/kitchen/rules/LevelClock.h"
#include "game/kitchen/rules/MoneyRank.h"
#include "game/kitchen/rules/ServeTally.h"
#include "game/kitchen/session/Cook.h"
#include "game/kitchen/session/CookQueue.h"
#include "game/kitchen/session/FloorMath.h"
#include "game/kitchen/session/KitchenObjects.h"
#include "game/kitchen/session/LevelResult.h"
#include "game/kitchen/session/OrderBook.h"
#include "game/kitchen/session/RandomDraw.h"
#include "game/kitchen/session/ServedPayment.h"
#include "game/kitchen/session/Timings.h"

// What a click on a kitchen object comes to for the selected order
// (KitchenSession::CheckObjectUse, UseObject).
struct ObjectUse {
    enum class Result {
        // The cook goes for step `step`: she walks to `standCell` and takes
        // it (a store's ingredient, or a device started on it).
        Use,
        // No order is selected, or no such object: nothing happens.
        Nothing,
        // The order is served and waits for its pay: nothing is left to
        // make for it.
        DishDone,
        // The object gives a step of the order that comes later.
        NotYet,
        // The order does not need the object.
        NotNeeded,
        // The cook's queue has no room for the walk and the take.
        QueueFull,
    };
    Result result = Result::Nothing;
    int step = -1;
    // Set by UseObject: the walk's and the take's tasks and the cell she
    // walks to.
    int walkTask = 0;
    int takeTask = 0;
    GF::TPoint<int> standCell{};
};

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

class KitchenSession;

// How the hint button changed in a frame: it turns usable in the frame its
// charge is full and unusable in the frame the charge is found empty again
// (a hint given).
enum class HintButtonChange { None, Usable, Unusable };

// What a view does in a frame of a session (KitchenSession::Frame), at its
// places between the session's steps. Each does nothing by default, so that
// a run with no pictures takes the same steps in the same order as the game.
class IKitchenFrameView {
public:
    // What the view still knows that the level's end waits on: a flight of
    // its own besides the session's (the restaurant field has none).
    struct Facts {
        bool otherFlightsInAir = false;
    };

    virtual ~IKitchenFrameView() = default;

    // The flights' place begins: pictures that landed in the frame before
    // leave.
    virtual void FlightsBegin() {}
    // A payment landed and was credited (its events wait in the session).
    virtual void PaymentLanded() {}
    // The session's flights moved (cards flying off, payments, the cook's
    // ingredients and dishes): the view's flights move with them.
    virtual void FlightsMoved(float /*dt*/) {}
    // The cook's queue ran its frame: the view's own actions, the pointer's
    // hover, the counters.
    virtual void QueueRan(float /*dt*/) {}
    // What the cards show of the orders' frame (OrderBook::CardView).
    virtual const OrderBook::CardView& Cards() const;
    // The panel's cards moved a frame; `stood`: they stand again.
    virtual void LayoutMoved(float /*dt*/, bool /*stood*/) {}
    // Play is ready, before its clock runs: the plate's steam of the frame
    // (AdvancePlateFog: 0 none, 1 to the right, -1 to the left) and the
    // player's input.
    virtual void ReadyInput(float /*dt*/, int /*steam*/) {}
    // What the level's end waits on besides the session's own.
    virtual Facts FrameFacts() const { return {}; }
    // The cook has stood idle for the idle hint's time.
    virtual void IdleHint() {}
    // The clock ran: its events (and any left before) to show; the view
    // handles each in order, which may end the play (SetPlayState).
    virtual void ClockRan(const std::vector<KitchenEvent>& /*events*/) {}
    // Still ready after the clock: the hint pages the view offers.
    virtual void OfferHints() {}
    // The hint charge of the frame shown, with the hint button's change in
    // it.
    virtual void ChargeShown(float /*dt*/, HintButtonChange /*button*/) {}
    // The hint button has just turned usable: whether its page is to be
    // shown now (it is then cued after the cook's walk to her rest cell).
    virtual bool ShowsHintButtonPage() { return false; }
    // The cook stood idle for the return's time away from her rest cell and
    // walks back there (WalkToRest).
    virtual void ReturnedToRest() {}
    // The rest of a ready frame: the highlight and the hints' time.
    virtual void ReadyShown(float /*dt*/) {}
    // The level is over and the cook's queue empty: play stops (once).
    virtual void PlayOver() {}
    // The cook moved a frame: what changed, and whether she stood idle
    // before it.
    virtual void CookMoved(float /*dt*/, CookWalk::Change /*change*/, bool /*wasIdle*/) {}
    // Last before the animations move.
    virtual void BeforeAnimations(float /*dt*/) {}
};

class KitchenSession : private ICookQueuePayer {
public:
    // The play's state: waiting for the cook's queue to empty (the level's
    // opening), ready for the player's commands, over (the closing's tasks
    // run; then play stops).
    enum class PlayState { Waiting, Ready, LevelOver };

    // What the view still knows that the level's end waits on. The money in
    // the air, the panel's cards, their layout and fly-offs, the award text
    // and the cook's flights (a taken ingredient, a served dish) are the
    // session's own; `otherFlightsInAir` is a flight of the view's own that
    // the end must wait for besides them (the restaurant field has none).
    using ViewFacts = IKitchenFrameView::Facts;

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
    // fly-offs and the cook's blinks draw from it too.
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
    // An order released (ReleaseNextOrder): its id in the book (0: the book
    // could not take it, its recipe unknown) and its record (null: none was
    // released).
    struct ReleasedOrder {
        int id = 0;
        const OrderRecord* record = nullptr;
    };
    // The next customer comes (the opening's ReleaseOrder task as it starts,
    // an OrderDue event): the next record is taken when the panel's cards
    // leave room for another (TakeOrderForRelease) and released into the
    // book with its card placed on the panel (OrderBook::Place), the panel
    // taking it when the book did (OrderPlaced). The view makes the order's
    // card picture as the command returns.
    ReleasedOrder ReleaseNextOrder();
    // The view could not make the card of order `id`, released last: the
    // order leaves the book (OrderBook::Remove) and counts as refused by the
    // panel.
    void WithdrawOrder(int id);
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
    // (AdvanceAward), its clock having run to 1 ms short of `ms` as an
    // animation's does. An older text still playing (which the view hurries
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

    // --- The level's opening and closing ---
    //
    // The tags of the tasks the session queues for the view to show
    // (CookTask::tag): the animations the opening and the closing wait on,
    // which the view plays as their tasks start, and the view's cue.
    //
    // An AnimationWait: the delivery plate's "_show" (onPlate), the order
    // flap's "_work", the level-complete picture's "all" at the final rank.
    static constexpr int kPlateShow = 1;
    static constexpr int kFlapWork = 2;
    static constexpr int kLevelComplete = 3;
    // A Cue: the hint button's page opens.
    static constexpr int kHintButtonPage = 4;

    // The level opens (once; false after the first): the seventh
    // restaurant's levels start at silver (Start, then AddMoney(0), whose
    // events the view shows), and the opening's tasks are queued: the
    // kitchen's reveal, the first customer's release, the plate's "_show"
    // and the order flap's "_work" (their lengths the timings'); play waits
    // for them (PlayState::Waiting).
    bool OpenLevel();
    // The level closes after its end (KitchenEvent::LevelEnded; once, and
    // false before the end or after the first): at a rank above 0 the
    // level-complete picture's "all" is waited on when it is there (its
    // length, AnimationLengths::LevelCompleteMs, is not negative), then the
    // timings' levelEndWaitMs; play is over once they are done
    // (PlayState::LevelOver).
    bool CloseLevel();

    // --- The frame ---
    //
    // One frame of play, its steps in the order the rules depend on, with
    // the view's parts between them (IKitchenFrameView):
    // 1. the flights' place (AdvanceFlights);
    // 2. the cook's queue (AdvanceQueue);
    // 3. the orders' frame: the panel's layout while its cards move, else
    //    the orders card by card (OrderBook::AdvanceOrders);
    // 4. by the play's state: waiting, it turns ready once the cook's queue
    //    is empty; ready, the plate's steam and the player's input, the
    //    idle time (the idle hint
    //    every idleHintMs, which starts it again), the clock (Advance) and
    //    its events shown, then, still ready, the hints offered, the reveal
    //    every showObjectsMs (a parallel Reveal task), the hint charge shown
    //    (the hint button's change; as it turns usable, its page cued after
    //    the cook's walk to rest when the view shows the page) and the walk
    //    back to rest after returnToRestMs idle away from it;
    //    over, play stops once the cook's queue is empty;
    // 5. the cook's move (AdvanceCook);
    // 6. the animations the queue waits on (AdvanceQueueAnimations) and the
    //    plate's (AdvancePlate).
    // The award text runs in the scene's frame after it (AdvanceAward).
    void Frame(float dt, IKitchenFrameView& view);
    // The flights' place alone (also in a frame while play stands): the
    // cards flying off, the payments (each credited shown before the next),
    // the cook's flights.
    void AdvanceFlights(float dt, IKitchenFrameView& view);
    PlayState GetPlayState() const { return m_playState; }
    void SetPlayState(PlayState state) { m_playState = state; }
    // Whether play has stopped after the level's end.
    bool IsPlayOver() const { return m_playOver; }
    // The time the cook's queue has stood empty, as the frame counts it.
    float GetIdleTime() const { return m_idleTime; }
    // The player did something: the idle time starts again.
    void ResetIdleTime() { m_idleTime = 0.0f; }

    // The events since the last call, in order; the view handles each.
    std::vector<KitchenEvent> TakeEvents();
    // Hands back a list TakeEvents gave once its events are handled: its
    // room takes the next events, so that a frame's events are kept
    // without allocating.
    void ReturnEvents(std::vector<KitchenEvent>&& handled);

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
    // The animations' lengths, once the view has read them as the level
    // loads.
    void SetAnimationLengths(const AnimationLengths& lengths) { m_timings.animations = lengths; }
    // The order cards' looks, once the view has read them as the level
    // loads (its book's too).
    void SetCardLooks(const CardLooks& looks)
    {
        m_timings.orders.card = looks;
        m_orderBook.SetCardLooks(looks);
    }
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
    void AdvanceQueueAnimations(float dt)
    {
        m_queue.AdvanceAnimations(dt);
        // The cook's picture is one of them.
        m_cook.AdvancePicture(dt);
    }
    const CookQueue& GetQueue() const { return m_queue; }

    // --- The cook and the game's random sequence ---
    //
    // The cook (Cook: her walk over the level's floor, at the timings' step
    // time) is the session's: her queue's tasks move her, and her frame runs
    // where the field has always run her picture's. Every number the level
    // draws from the game's random sequence is drawn here, in the order the
    // game draws them, from the source the session is given.

    // A draw from the game's random sequence: 0 or more.
    using Random = RandomDraw;
    // The next draw of the level's sequence (0 without a source, SetRandom).
    int DrawRandom() { return m_draw ? m_draw() : 0; }
    // The cook's frame, after the input's: her walk moves on (the blink's
    // interval drawn when it is due); the view shows the answer.
    CookWalk::Change AdvanceCook(float dt) { return m_cook.Advance(dt); }
    const Cook& GetCook() const { return m_cook; }

    // --- The player's clicks ---
    //
    // The rule part of a click: the view finds what was clicked (an order
    // card, the plate, a kitchen object, the floor) and shows the answer
    // (hints, speech, the pictures of the tasks queued).

    // The cook's queue holds this many tasks at most.
    static constexpr size_t kMaxQueuedTasks = 32;
    // The pose a wrong click's pause stands the cook in.
    static constexpr int kWrongClickPose = Cook::kCancel;
    // The object a cook stands beside, two cells to its left, rather than
    // in front of it.
    static constexpr const char* kMixer = KitchenObjects::kMixer;

    // Whether the queue has room for `tasks` more.
    bool HasQueueRoom(size_t tasks) const { return m_queue.QueueSize() + tasks <= kMaxQueuedTasks; }
    // What a click on kitchen object `object` (its index in the level's
    // object records) would do for order `order` (the selected one; 0:
    // none), without doing it: the step the cook would go for (the current
    // step the object gives, or for a device any step it gives), or why
    // not; nothing for an object not usable or hidden (a store away
    // restocking is hidden: the view answers its click).
    ObjectUse CheckObjectUse(int order, int object) const;
    // The click itself: as CheckObjectUse, and when the cook goes, the step
    // claimed, the object not usable until its take starts, a walk queued
    // to its stand cell (StandCell, with `cookHeight`) and the take after
    // it (which never starts within the call: the walk comes first).
    ObjectUse UseObject(int order, int object, float cookHeight);
    // The cell the cook walks to to use `object`: below the object's place
    // by half the height of her picture (`cookHeight`, screen pixels at her
    // own depth) seen at the object's depth, on the floor grid, in whole
    // cells; the mixer's two cells to the left. (0, 0) for no such object.
    GF::TPoint<int> StandCell(int object, float cookHeight) const;
    // The height of the cook's picture now, as the view's scene has it
    // (Cook::PictureHeight: the box of her pose's frame shown, turned in the
    // cancel pose, at the depth and on the row the view last placed her, in
    // whole pixels): the height a click on an object places her by.
    float CookPictureHeight() const { return m_cook.PictureHeight(); }
    // Play stops (true) or resumes (false): the cook's picture holds its
    // frame, or her pose plays again from its start (Cook::HoldPicture).
    void HoldCookPicture(bool hold) { m_cook.HoldPicture(hold); }
    // Queues a walk to the whole cell of grid point (x, y); its task.
    int QueueWalk(float x, float y);
    // A click on the floor at grid point `grid`: a walk there when it lies
    // on the floor and the queue has room for it; false when not.
    bool ClickFloor(const GF::TPoint<float>& grid);
    // The cook walks back to her rest cell when the queue has room for it;
    // false when not.
    bool WalkToRest();
    // The cook walks back to her rest cell (when the queue has room for it),
    // then the view's cue `tag` runs (a Cue task, queued after the walk);
    // the cue's task.
    int CueAfterWalkToRest(int tag);
    // Whether the cook stands on (or walks to) her rest cell.
    bool IsCookAtRest() const;
    // After a wrong click the cook stands a moment in her cancel pose (the
    // timings' wrong click wait), when her queue is empty; its task, or 0.
    int PauseAfterWrongClick();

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
    // Whether the hint button is usable: from the frame its charge is shown
    // full until the frame it is shown empty again.
    bool IsHintButtonUsable() const { return m_hintButtonUsable; }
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
    // The ready state's part of Frame.
    void ReadyFrame(float dt, IKitchenFrameView& view);
    // The hint charge shown in a ready frame: the button's change, and the
    // cue of its page when it turns usable and the view shows the page.
    void ShowHintCharge(float dt, IKitchenFrameView& view);
    CookQueue::Parts QueueParts();

    std::vector<OrderRecord> m_orders;
    int m_levelNumber = 0;
    Timings m_timings;
    // The floor's corners on the screen, the cook's rest cell.
    FloorMath::Quad m_floorQuad{};
    GF::TPoint<int> m_restCell{};
    CLevelClock m_clock;
    CMoneyRank m_moneyRank;
    CServeTally m_tally;
    CHintCharge m_hintCharge;
    bool m_hintButtonUsable = false;
    int m_money = 0;
    int m_rank = 0;
    int m_nextOrder = 0;
    bool m_specialReleased = false;
    bool m_releaseFailed = false;
    bool m_ended = false;
    LevelResult m_result;
    PlayState m_playState = PlayState::Waiting;
    bool m_opened = false;
    bool m_closed = false;
    bool m_playOver = false;
    float m_idleTime = 0.0f;
    float m_revealTimer = 0.0f;
    OrderBook m_orderBook;
    KitchenObjects m_objects;
    CookQueue m_queue;
    ICookQueueView* m_queueView = nullptr;
    Cook m_cook;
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
        // Where its clock stops.
        float endMs = 0.0f;
    };
    Award m_award;
};

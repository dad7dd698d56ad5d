// CookQueue: the cook's timed tasks in one restaurant level, without a
// scene: a queue the cook works through one task at a time and a parallel
// list whose tasks all run at once (the devices' work, a reveal during
// play). Each task is plain data with its own timers (CookTask); the queue
// decides when it starts, what it does to the level's rules and when it
// ends, and tells a view (ICookQueueView) what to show at each point as it
// happens (CookQueueEvent), so that the view's sounds, looks and pictures
// fall in the same place of the frame as the decisions.
//
// A frame of the queue has three places, which the owner calls where the
// field's frame has always decided them:
// - AdvanceFlights, where the flights move (a taken ingredient's, a served
//   dish's: each lands in the frame after its time has run out and stays
//   in the air until the next frame, as a flight stays among the flights);
// - Advance: every parallel task first (finished ones leave), then the head
//   of the queue: it runs its frame while it is not finished; a finished
//   head leaves and the next one starts, without a frame of its own until
//   the next Advance; a task added to an empty queue starts at once;
// - AdvanceAnimations, at the frame's end, where the scene moves the
//   animations a task waits on (the plate opening, an animation wait): such
//   an animation of length L ends as the scene's does, in the first step
//   that finds its clock at L - 1 (the clock starts at 0 and moves by the
//   frame time, held at L - 1).
// A negative or not finite frame time counts as none.
//
// The cook moves with the tasks (Cook): a walk task starts her walk and
// ends when she is idle, a standing device's work stands her at it until it
// ends, a wait with a pose stands her in it until it ends.
//
// Depends on: the order book, the kitchen objects, the timings, the cook.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "game/kitchen/session/AnimationClock.h"
#include "game/kitchen/session/KitchenObjects.h"
#include "game/kitchen/session/OrderBook.h"
#include "game/kitchen/session/RandomDraw.h"
#include "game/kitchen/session/ServedPayment.h"
#include "game/kitchen/session/Timings.h"

class Cook;
class CookWalk;

// One task of the cook. What it is made with is given by the view; the run
// state below is the queue's.
struct CookTask {
    enum class Kind : uint8_t {
        // The cook walks to floor cell (x, y) (her walk starts as the task
        // does); ends when her walk is idle (or she has left the level).
        Walk,
        // The cook takes step `slot` of order `order` from kitchen object
        // `object`: a device starts working on it (a Work task in the
        // parallel list; the take ends as it starts), a store's ingredient
        // is taken and flies for the ingredient flight's time; the step is
        // done when it lands.
        Take,
        // A device (`object`) works on step `slot` of order `order` (the
        // kitchen objects' work; parallel); the cook stands at a standing
        // device until its work ends.
        Work,
        // Order `order` is served: the plate opens (its length is the
        // timings'), the dish flies for the dish flight's time, the order is
        // paid as it lands, and once the pay wait is over its card leaves.
        Serve,
        // A wait of `ms`; with a pose (`tag` other than -1) the cook stands
        // in it meanwhile (unless she stands at work) and is idle after it.
        Wait,
        // The kitchen's reveal sweep (the reveal's time).
        Reveal,
        // The next order is released; ends as it starts.
        ReleaseOrder,
        // The view plays animation `tag`, of length `ms` (less than 0: there
        // is none, the wait ends as it starts); with `onPlate` it is the
        // delivery plate's, which the level's plate then plays.
        AnimationWait,
        // Something the view does in its turn (`tag` says what); ends as it
        // starts.
        Cue,
    };

    Kind kind = Kind::Wait;
    // Given by the queue as the task is added.
    int id = 0;
    int x = 0;
    int y = 0;
    int object = -1;
    int order = 0;
    int slot = 0;
    float ms = 0.0f;
    int tag = -1;
    // An animation wait on the delivery plate.
    bool onPlate = false;

    // --- Run state ---
    bool started = false;
    bool finished = false;
    // A wait's time left, a reveal's time run, a serving's timer.
    float timer = 0.0f;
    // A work's id in the kitchen objects; 0: none.
    int work = 0;
    // A flight's id in the queue (a taken ingredient's, a served dish's);
    // 0: none yet.
    int flight = 0;
    // A serving: paid (its pay wait runs).
    bool paying = false;
    // A serving's plate opening, an animation wait's animation.
    AnimationClock clock;
};

// What the view is told, as it happens.
struct CookQueueEvent {
    enum class Kind : uint8_t {
        // The task joins the queue or the parallel list, before it may start
        // (a view makes its picture now when it has none yet).
        Added,
        // The task starts. A reveal is told before its kitchen changes (the
        // view sees the kitchen as the sweep finds it); a work after it
        // started (`ms`: its time) and marked its order busy (`busyChanged`
        // when it was not).
        Started,
        // A running task's frame after the queue's decisions: a work's
        // (`dt`; `done` with its end: `delivered` and the book's
        // `orderEvents`, and its order no longer busy when delivered,
        // `busyChanged` when it was), a reveal's (`progress` 0 to 1; `done`
        // at its end, told before the hidden objects are shown again), a
        // flying dish's.
        Frame,
        // The task is done (it leaves the queue with the next frame).
        Finished,
        // A take: the store's ingredient is taken and flies (`ms`, its
        // picture's pull `gravity`); told before the store goes away
        // restocking.
        IngredientTaken,
        // A take: the ingredient landed; the step went to the order when it
        // is still in the book (`delivered`, the book's `orderEvents`).
        IngredientLanded,
        // A serving: the plate has opened, the dish flies (`ms`).
        DishFlying,
        // A serving: the dish landed, the order is paid (`payment`: what it
        // paid and its coins in the air; null when nothing was paid).
        DishPaid,
        // A serving: the pay wait is over, the order's card has left the
        // panel in the book (`sentOff`: the card opened in its place, its
        // fly-off's time and pull; empty when it was not on the panel).
        ServedOrderLeaves,
    };

    Kind kind = Kind::Started;
    int task = 0;
    CookTask::Kind taskKind = CookTask::Kind::Wait;
    float dt = 0.0f;
    float ms = 0.0f;
    float progress = 0.0f;
    bool done = false;
    bool delivered = false;
    // A work's start or its last frame changed its order's busy mark.
    bool busyChanged = false;
    OrderEvents orderEvents;
    // A picture's number drawn with the event: a taken ingredient's pull.
    float gravity = 0.0f;
    const ServedPayment* payment = nullptr;
    OrderBook::SentOff sentOff;
};

// What the queue hands to the level's rules (the session) when a serving's
// dish lands: the order's payment, worked out (and its coins sent off)
// before the view is told; null when nothing is paid.
class ICookQueuePayer {
public:
    virtual ~ICookQueuePayer() = default;
    virtual const ServedPayment* PayServed(int order) = 0;
};

// The view of a cook's queue: shows each event as it is told (it may read
// the task, the book, the kitchen objects and the cook meanwhile: each move
// of hers that a task starts or ends is made before the task's event is
// told).
class ICookQueueView {
public:
    virtual ~ICookQueueView() = default;
    virtual void Show(const CookTask& task, const CookQueueEvent& event) = 0;
};

class CookQueue {
public:
    // What the queue works on in one call: the level's book, kitchen objects
    // and timings, the cook (none: a walk ends at once, unless a walk of
    // the owner's own is given: a walk task then waits for it to stand idle,
    // the owner starting it as the task starts), whether the cook
    // has left the level (a walk then ends too), the view (none: nothing is
    // shown), the delivery plate's animation (none: not kept), the game's
    // random sequence (none: not drawn from) and the payer of a served order
    // (none: nothing paid). The owner makes it for each call, so that the
    // queue keeps no pointer into a session that may be moved.
    struct Parts {
        OrderBook* book = nullptr;
        KitchenObjects* objects = nullptr;
        const Timings* timings = nullptr;
        Cook* cook = nullptr;
        const CookWalk* walk = nullptr;
        bool cookGone = false;
        ICookQueueView* view = nullptr;
        AnimationClock* plate = nullptr;
        const RandomDraw* draw = nullptr;
        ICookQueuePayer* payer = nullptr;
    };

    // Appends `task` to the queue (started at once when the queue is empty)
    // and answers its id.
    int Add(CookTask task, const Parts& parts);
    // Starts `task` at once and appends it to the parallel list; its id.
    int AddParallel(CookTask task, const Parts& parts);
    // The id the next task added gets (a view may make its picture first).
    int NextId() const { return m_nextId; }

    // The flights' frame; answers how many taken ingredients landed in it.
    int AdvanceFlights(float dt);
    void Advance(float dt, const Parts& parts);
    void AdvanceAnimations(float dt);

    // Drops every task and flight, telling nothing.
    void Clear();

    bool IsQueueEmpty() const { return m_queue.empty(); }
    size_t QueueSize() const { return m_queue.size(); }
    size_t ParallelCount() const { return m_parallel.size(); }
    // The queue, its head first, and the parallel list.
    const std::list<CookTask>& GetQueue() const { return m_queue; }
    const std::list<CookTask>& GetParallel() const { return m_parallel; }
    // The task of that id in the queue or the parallel list; null when none.
    const CookTask* Find(int id) const;
    // The flights in the air: flying, or landed in this frame.
    int FlightsInAir() const { return static_cast<int>(m_flights.size()); }
    // Whether the flight of that id is still flying.
    bool IsFlying(int flight) const;

private:
    struct Flight {
        int id = 0;
        float ms = 0.0f;
        float time = 0.0f;
        bool landed = false;
        // A taken ingredient's (its landing works the plate).
        bool ingredient = false;
    };

    void Start(CookTask& task, const Parts& parts);
    void Update(CookTask& task, float dt, const Parts& parts);
    void Finish(CookTask& task, const Parts& parts);
    void Tell(const CookTask& task, CookQueueEvent event, const Parts& parts) const;
    void TellAdded(const CookTask& task, const Parts& parts) const;
    int Fly(float ms, bool ingredient = false);
    void StartTake(CookTask& task, const Parts& parts);
    void StartWork(CookTask& task, const Parts& parts);
    void StartReveal(CookTask& task, const Parts& parts);
    void UpdateServe(CookTask& task, float dt, const Parts& parts);
    void UpdateWork(CookTask& task, float dt, const Parts& parts);
    void UpdateReveal(CookTask& task, float dt, const Parts& parts);

    // Appends `task` to `list` in a spare entry when there is one.
    CookTask& Append(std::list<CookTask>& list, CookTask task);
    // Moves the entry at `it` to the spare entries.
    void Retire(std::list<CookTask>& list, std::list<CookTask>::iterator it);

    // Lists, so that a task stays where it is while a view's call adds
    // another; finished entries are kept for the next tasks, so that a busy
    // moment does not ask the heap.
    std::list<CookTask> m_queue;
    std::list<CookTask> m_parallel;
    std::list<CookTask> m_spare;
    std::vector<Flight> m_flights;
    int m_nextId = 1;
    int m_nextFlight = 1;
};

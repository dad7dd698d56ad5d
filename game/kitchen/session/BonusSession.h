// BonusSession: the rule state of one bonus level, without a scene. It owns
// the count (things still to find or catch, the list of the search), the
// rank the count reaches against the level's thresholds (CBonusRules), the
// level clock and its pay-out (CBonusClock), the catch game's throw clock,
// its throws with their random draws and their flights, the coins in the
// air until they pay, the opening's and the closing's timed parts (a
// CookQueue of waits and animation waits of the lengths its timings hold),
// the money the level earns, the hint charge, the level's end and the
// LevelResult it writes.
//
// The search's cook is its too: her walks (a Cook of her own: her walk's
// time and her picture's height, which the view's cook shows), the cell she
// stands on to take an object (below its place by half her picture, as the
// restaurant's cook does), her takes (the taken object flies to the plate
// and counts as it lands), her pause after a wrong pick and her walk back to
// rest are tasks of the same queue; so is the search's order card flying
// off as the closing takes it. The search's list and the catch game's
// things to throw are shuffled here, with the same random source as the
// throws and the coins.
//
// The bonus field is its view: it turns the player's clicks (its hit tests
// and its order card's rules) into commands and turns the events each call
// returns into pictures and sounds: a throw's or a coin's picture is given
// the numbers the session drew for it and flies for the time the session
// keeps, landing in the frame the session lands it. It tells the session
// nothing else: a bonus level can be played to its end without it. Events
// come back in the order the view must show them.
//
// A level runs through the phases Idle (made or reset) → Intro (the opening:
// plate, title, order flap) → Play → PayOut (the time left is paid out as
// coins) → Closing (the bonus sum, the order flap, the congratulation) →
// Over (the result is final; later commands change nothing).
//
// Depends on: the level record (LevelData.h), the bonus rules and clock, the
// hint charge, the cook and her queue (its timed tasks), the kitchen
// objects, the level result.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/common/files/LevelData.h"
#include "game/kitchen/rules/BonusClock.h"
#include "game/kitchen/rules/BonusRules.h"
#include "game/kitchen/rules/HintCharge.h"
#include "game/kitchen/rules/RankThresholds.h"
#include "game/kitchen/session/Cook.h"
#include "game/kitchen/session/CookQueue.h"
#include "game/kitchen/session/CookWalk.h"
#include "game/kitchen/session/FloorMath.h"
#include "game/kitchen/session/KitchenObjects.h"
#include "game/kitchen/session/LevelResult.h"
#include "game/kitchen/session/Timings.h"

// The numbers of a throw's picture that no rule reads, as the session drew
// them: the throw flies on a parabola from one side of the screen to the
// other, through a middle point, turning to its end angle.
struct BonusThrowLook {
    // The heights it starts and ends at; it starts on the left (x -100) and
    // ends on the right (x 900), or the other way round when `fromRight`.
    float startY = 0.0f;
    float endY = 0.0f;
    bool fromRight = false;
    // Which of the things to throw it is (an index into ThrowNames()).
    int pick = 0;
    // Its size (drawn only when the level's throws are sized at random).
    float scale = 1.0f;
    // The angle it turns to as it flies, and its middle point.
    float angle = 0.0f;
    float midX = 0.0f;
    float midY = 0.0f;
};

// The numbers of a coin's picture that no rule reads: where its animation
// starts, its offset from where it leaves, and its fall's pull.
struct BonusCoinLook {
    float phase = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    float gravity = 0.0f;
};

enum class BonusKind { Search, Catch };
enum class BonusPhase { Idle, Intro, Play, PayOut, Closing, Over };

// The tasks of a bonus level's queue (each a CookTask, this its tag): the
// opening's and the closing's parts, in the order they play, and the cook's
// walks, takes and pauses; the view shows each as it starts
// (BonusEvent::TaskStarted).
enum class BonusTask {
    // The opening: the plate's "_show", a wait, the title's "all", the order
    // flap's "_work".
    PlateShow,
    IntroWait,
    Title,
    FlapWork,
    // The closing: a wait, the bonus sum paid, its banner's "all", the order
    // flap's "_closed", the order card taken off, the congratulation (its
    // speech, sound and bursts), and at a rank above 0 the level-complete
    // picture's "all".
    BonusSumWait,
    PayBonusSum,
    BonusSum,
    FlapClosed,
    CloseOrder,
    LevelComplete,
    LevelCompleteLabel,
    // The search's cook: a walk to a floor cell, a take of a listed kitchen
    // object (it flies to the plate and counts as it lands), a pause in her
    // cancel pose after a wrong pick (it ends with TaskEnded).
    CookWalk,
    CookTake,
    CookPause,
};

struct BonusEvent {
    enum class Type {
        // A task of the queue (`task`) starts: the view plays its picture (a
        // walk to cell `cellX`, `cellY`; a take of kitchen object `id`).
        TaskStarted,
        // The cook's pause (`task`) is over: she stands idle again.
        TaskEnded,
        // A take: kitchen object `id` is taken and flies to the plate for
        // `ms`.
        IngredientTaken,
        // A take: kitchen object `id` reached the plate (it counts next).
        IngredientLanded,
        // The opening has played: the search or the catch game runs.
        PlayStarted,
        // Catch game: throw `id` flies for `ms` (its picture's numbers in
        // `look`).
        Thrown,
        // Throw `id` was caught: its picture stops and fades out; `coins`
        // coins of `amount` each fly to the money counter (CoinFlying).
        Caught,
        // A caught throw's coin flies to the money counter for `ms` (its
        // picture's numbers in `coin`); its `amount` is paid as it lands.
        CoinFlying,
        // Throw `id` landed uncaught.
        Missed,
        // The rank is now `rank`: the view shows the award.
        RankChanged,
        // The counter is now `remaining` (shown while above 0); `bar` is the
        // level progress bar's position in star bands (0 to 3), or below 0
        // when the bar does not move.
        CountChanged,
        // `amount` was added to the money, which is now `money`.
        MoneyChanged,
        // Play is over (`timeUp`: by the time, else by the count or a
        // command): the pay-out starts; the result so far is written.
        PlayEnded,
        // Pay-out: one coin of `amount` flies to the counter for `ms` (its
        // picture's numbers in `coin`); it is paid as it lands.
        PayoutCoin,
        // The time is paid out and every flight has landed: the closing show
        // (its parts follow as they start, once the cook has done).
        PayoutDone,
        // The result is final (Result()).
        LevelEnded,
    };
    Type type = Type::PlayStarted;
    int id = 0;
    int amount = 0;
    int coins = 0;
    int remaining = 0;
    int rank = 0;
    int money = 0;
    float bar = -1.0f;
    bool timeUp = false;
    float ms = 0.0f;
    // IngredientTaken: the pull of the taken object's flight (a draw).
    float gravity = 0.0f;
    BonusTask task = BonusTask::PlateShow;
    int cellX = 0;
    int cellY = 0;
    BonusThrowLook look;
    BonusCoinLook coin;
};

class BonusSession {
public:
    using Events = std::vector<BonusEvent>;
    // A random draw of 0 or more (the game's sequence): the set-up's shuffle,
    // the throw clock, each throw and each coin take theirs in the order the
    // game has always drawn them, the numbers of their pictures among them.
    using Draw = std::function<int()>;

    // The bonus levels are numbered 1 to kBonusLevelCount.
    static constexpr int kBonusLevelCount = 6;

    // An empty session: nothing to count, phase Idle.
    BonusSession() = default;
    // Bonus level `bonusIndex` (1 to 6; another is logged and kept as 0)
    // played after global level `levelNumber` (its restaurant gives the bonus
    // sum and the search's customer), from its level record. `draw` gives the
    // shuffle, the throws and the coins their random numbers (none: every
    // draw 0). The kitchen objects are the record's, of the kinds `kinds`
    // gives their names (none: props), at their records' places; the cook
    // walks on its floor, seen through its floor quad, and rests on its rest
    // cell.
    BonusSession(const LevelData& level, int bonusIndex, int levelNumber, BonusKind kind, Draw draw,
                 BonusTimings timings = {}, const KitchenObjects::KindLookup& kinds = {});

    // --- Set-up, once, before the intro ---

    // The search: `names` are the kitchen's objects the player may be asked
    // for (those that are no devices), in the kitchen's order. Each name is
    // taken once, the names are shuffled (Shuffle, with the session's
    // draws), and the list is the first as many as the level's goal asks
    // (fewer: a problem, see TakeProblems). Its length is the total; the
    // count starts at it.
    Events StartSearch(std::vector<std::string> names);
    // The catch game: the total is the level's goal; its first step is
    // counted before play. `names` are the things to throw (each as often as
    // it is given), shuffled as the search's are (ThrowNames; none: no throw
    // flies, which is a problem); with `randomScale` each throw's size is
    // drawn.
    Events StartCatch(std::vector<std::string> names, bool randomScale);

    // --- Commands ---

    // The opening starts: Idle → Intro, its first part at once.
    Events StartIntro();
    // A listed object reached the plate: it pays and counts (what the cook's
    // take does as it lands).
    Events Found();
    // The search: the player sent the cook for kitchen object `object` (a
    // listed object the order card took): she walks to its stand cell for
    // her picture's height at the click (StandCell at CookPictureHeight),
    // then takes it. Only in play; an object the level does not have sends
    // her nowhere (a problem, see TakeProblems).
    Events SendCook(int object);
    // The search: a click the order card refused; with the cook's queue
    // empty she pauses (CookPause). Only in play.
    Events WrongPick();
    // The search: a click on the floor; the cook walks to floor cell (x, y).
    // Only in play.
    Events WalkTo(int x, int y);
    // The player caught throw `id` (unknown or already landed: nothing): it
    // fades out for the timings' `caughtFadeMs` and its coins fly.
    Events Catch(int id);
    // Money the view paid besides the session's coins (the fields' common
    // paying flights; no bonus level sends one).
    Events AddMoney(int amount);
    // Ends play now (the time is up, nothing remains, or the developer's
    // key): the pay-out starts. Only from the intro or play.
    Events EndPlay();
    // The catch game's throw clock, run before the frame's clicks are taken
    // (a throw due now can be caught by this frame's click): a throw due
    // draws its numbers and flies (Thrown) unless as many are in the air as
    // remain to be caught.
    Events AdvanceThrows(float dt);
    // The flights' frame (throws, caught throws fading, coins, the card
    // flying off, the objects the cook took), run where the view's flights
    // move and in every frame they do: a flight that landed
    // in an earlier frame is gone; one whose time has run out lands now (a
    // coin pays, a throw is missed); the others fly `dt` further. A flight
    // lands in the frame after its time ran out, as its picture does, and
    // counts as in the air until the next frame.
    Events AdvanceFlights(float dt);
    // One frame, after the frame's commands: the cook's walk back to rest
    // after a while without tasks (the search), the level clock, the end of
    // play, the pay-out and the closing (once the cook's queue is empty),
    // the end once its flights and the queue are done.
    Events Advance(float dt);
    // The opening's, the cook's and the closing's tasks (a queue worked one
    // at a time, as the restaurant's cook's: CookQueue), run where the view's
    // actions run: the head's frame, or a finished head leaving and the next
    // starting.
    Events AdvanceQueue(float dt);
    // The end of each frame (the idle ones too), where the scene moves the
    // animations the head waits on, and the cook's picture.
    void AdvanceQueueAnimations(float dt)
    {
        m_queue.AdvanceAnimations(dt);
        m_cook.AdvancePicture(dt);
    }
    // The cook's walk's frame, where the view's cook moves (after the
    // frame's step).
    void AdvanceWalk(float dt) { m_cook.Advance(dt); }
    // The animations' lengths, once the view has read them (before the
    // opening).
    void SetAnimationLengths(const AnimationLengths& lengths);
    // The hint: whether the charge is full; a hint given empties it.
    bool HintReady() const { return m_hintCharge.IsFull(); }
    void HintGiven() { m_hintCharge.Empty(); }

    // --- State ---

    BonusPhase Phase() const { return m_phase; }
    bool IsCatch() const { return m_kind == BonusKind::Catch; }
    int BonusIndex() const { return m_bonusIndex; }
    int Remaining() const { return m_remaining; }
    int Total() const { return m_total; }
    // What the player has to find or catch when play starts.
    int Goal() const { return m_goal; }
    int Rank() const { return m_rank; }
    int Money() const { return m_money; }
    // The throws in the air that may still be caught.
    int InAir() const { return static_cast<int>(m_inAir.size()); }
    // Every flight not gone yet: throws, caught throws fading, coins.
    int FlightsInAir() const { return static_cast<int>(m_flights.size()); }
    const std::vector<std::string>& SearchList() const { return m_list; }
    // The catch game's things to throw, in their shuffled order.
    const std::vector<std::string>& ThrowNames() const { return m_throwNames; }
    // Threshold `i` (1 to 3) as the rank reads it.
    int Threshold(int i) const { return m_rules.Threshold(i); }
    // The bonus sum and the search order's customer, by restaurant.
    int BonusSum() const { return CBonusRules::BonusMoney(m_levelNumber); }
    int SearchCustomer() const { return CBonusRules::SearchCustomer(m_levelNumber); }
    const CBonusClock& Clock() const { return m_clock; }
    const CookQueue& GetQueue() const { return m_queue; }
    const CookWalk& GetWalk() const { return m_cook.GetWalk(); }
    const Cook& GetCook() const { return m_cook; }
    // The cell the cook walks to to take kitchen object `object`, her
    // picture `cookHeight` tall (KitchenObjects::StandCell: below the
    // object's place by half her picture at its depth, the mixer's two
    // cells to the left); (0, 0) for no such object.
    GF::TPoint<int> StandCell(int object, float cookHeight) const
    {
        return m_objects.StandCell(object, m_floorQuad, cookHeight);
    }
    // The height of the cook's picture now, as the view's scene has it
    // (Cook::PictureHeight): what places her at an object (SendCook).
    float CookPictureHeight() const { return m_cook.PictureHeight(); }
    const KitchenObjects& GetObjects() const { return m_objects; }
    const BonusTimings& Timings() const { return m_timings; }
    // The result: written as play ends, final once the phase is Over.
    const LevelResult& Result() const { return m_result; }
    // What was wrong with the level's data since last asked (a bonus index
    // out of range, fewer objects than the count asks for), each a line for
    // the log; the session plays on with a safe choice. The view logs them.
    std::vector<std::string> TakeProblems() { return std::exchange(m_problems, {}); }

private:
    // A flight the session keeps, stepped as its picture is.
    struct Flight {
        enum class Kind { Throw, Fade, Coin };
        Kind kind = Kind::Throw;
        // A throw's id; a coin's amount.
        int id = 0;
        int amount = 0;
        float ms = 0.0f;
        float time = 0.0f;
        bool landed = false;
    };

    // The next random draw (0 or more).
    int Next();
    // A throw due: its numbers drawn, and it flies when it may.
    void Throw(Events& events);
    // A coin of `amount` drawn and sent flying as an event of `type`.
    void SendCoin(BonusEvent::Type type, int amount, Events& events);
    // Appends a part of the show to the queue (started at once when it is
    // empty), its starts told in `events`.
    void QueueShow(BonusTask task, CookTask::Kind kind, float ms, Events& events);
    // The queue's parts for one call, its starts told in `events`.
    CookQueue::Parts QueueParts(ICookQueueView& view);
    // What the queue told: the session's part of it (a walk started, the
    // bonus sum paid, an object found), and the events.
    void OnQueueEvent(const CookTask& task, const CookQueueEvent& event, Events& events);
    // Appends a cook's task.
    void QueueCook(CookTask task, Events& events);
    // The closing's parts, queued behind the cook's last tasks.
    void QueueClosing(Events& events);
    // One step of the counter: the rank, then the count.
    void Count(Events& events);
    void Pay(int amount, Events& events);
    void EndPlay(bool timeUp, Events& events);
    // Writes the rank and the share done into the result.
    void WriteCount();
    // Commands count from the intro until the result is final.
    bool Counts() const { return m_phase != BonusPhase::Idle && m_phase != BonusPhase::Over; }

    BonusKind m_kind = BonusKind::Search;
    BonusPhase m_phase = BonusPhase::Idle;
    int m_bonusIndex = 0;
    int m_levelNumber = 0;
    std::vector<std::string> m_problems;
    RankThresholds m_thresholds{};
    Draw m_draw;
    BonusTimings m_timings;
    CBonusRules m_rules;
    CBonusClock m_clock;
    CHintCharge m_hintCharge;
    std::vector<std::string> m_list;
    int m_total = 0;
    int m_remaining = 0;
    int m_goal = 0;
    int m_rank = 0;
    int m_money = 0;
    // The cook (her walk's time and her picture's height: the view's cook
    // shows her), the floor's corners on the screen, her rest cell and her
    // time without tasks; the kitchen objects.
    Cook m_cook;
    FloorMath::Quad m_floorQuad{};
    GF::TPoint<int> m_rest{};
    float m_idleMs = 0.0f;
    KitchenObjects m_objects;
    // The timings the queue reads (the actions' and the animations').
    ::Timings m_queueTimings;
    CookQueue m_queue;
    float m_throwTimer = 0.0f;
    std::vector<std::string> m_throwNames;
    bool m_randomScale = false;
    bool m_emptyThrowTold = false;
    int m_nextThrowId = 1;
    std::vector<int> m_inAir;
    std::vector<Flight> m_flights;
    LevelResult m_result;
};

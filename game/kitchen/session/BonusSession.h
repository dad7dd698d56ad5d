// BonusSession: the rule state of one bonus level, without a scene. It owns
// the count (things still to find or catch, the list of the search), the
// rank the count reaches against the level's thresholds (CBonusRules), the
// level clock and its pay-out (CBonusClock), the catch game's throw clock
// and the throws in the air, the money the level earns, the hint charge, the
// level's end and the LevelResult it writes.
//
// The bonus field is its view: it turns the player's clicks (its hit tests)
// into commands, tells it what its animations decided (a taken object
// reached the plate, a coin or a throw landed, its show or flights still
// run), and turns the events each call returns into pictures and sounds.
// Events come back in the order the view must show them.
//
// A level runs through the phases Idle (made or reset) → Intro (the view's
// opening show) → Play → PayOut (the time left is paid out as coins) →
// Closing (the view's closing show: the bonus sum, the congratulation) →
// Over (the result is final; later commands change nothing).
//
// Depends on: the level record (LevelData.h), the bonus rules and clock, the
// hint charge, the level result, the engine log.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/common/files/LevelData.h"
#include "game/kitchen/session/LevelResult.h"
#include "game/kitchen/session/Timings.h"
#include "game/kitchen/rules/BonusClock.h"
#include "game/kitchen/rules/BonusRules.h"
#include "game/kitchen/rules/HintCharge.h"
#include "game/kitchen/rules/RankThresholds.h"

// What the view's animations stand for, in milliseconds. The session waits
// on none of them itself yet: the view plays them and tells the session when
// each is over (BonusViewFacts, CoinLanded, ThrowLanded, Found,
// PayBonusSum); they are kept here so that the view and the tests read the
// one value. The level's own time is the level record's; the throw clock,
// the throws' flights and the pay-out's coins are CBonusRules' and
// CBonusClock's.
// The facts the view still holds that the session's end waits on.
struct BonusViewFacts {
    // The view's show is running: the opening (plate, title, order flap),
    // the cook's walk, the closing show (bonus sum, flap, congratulation).
    bool showRunning = false;
    // Flights are in the air (coins, taken objects, throws).
    bool flightsInAir = false;
};

enum class BonusKind { Search, Catch };
enum class BonusPhase { Idle, Intro, Play, PayOut, Closing, Over };

struct BonusEvent {
    enum class Type {
        // The opening has played: the search or the catch game runs.
        PlayStarted,
        // Catch game: an object is to be thrown now (the view builds it and
        // asks Throw whether it may fly).
        ThrowDue,
        // Throw `id` was caught: `coins` coins of `amount` each fly to the
        // money counter (each paid by CoinLanded when it lands).
        Caught,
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
        // Pay-out: one coin of `amount` flies to the counter.
        PayoutCoin,
        // The time is paid out and every flight has landed: the closing show.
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
};

class BonusSession {
public:
    using Events = std::vector<BonusEvent>;
    // A random draw of 0 or more; the throw clock takes one for each throw.
    using Draw = std::function<int()>;

    // The bonus levels are numbered 1 to kBonusLevelCount.
    static constexpr int kBonusLevelCount = 6;

    // An empty session: nothing to count, phase Idle.
    BonusSession() = default;
    // Bonus level `bonusIndex` (1 to 6; another is logged and kept as 0)
    // played after global level `levelNumber` (its restaurant gives the bonus
    // sum and the search's customer), from its level record. `draw` gives the
    // throw clock its random numbers (none: every throw 700 ms after the
    // last).
    BonusSession(const LevelData& level, int bonusIndex, int levelNumber, BonusKind kind, Draw draw,
                 BonusTimings timings = {});

    // --- Set-up, once, before the intro ---

    // The search: `candidates` are the distinct objects of the kitchen the
    // player may be asked for, in the order the list takes them; the list is
    // the first as many as the level's goal asks (fewer: a problem, see
    // TakeProblems). Its length is the total; the count starts at it.
    Events StartSearch(std::vector<std::string> candidates);
    // The catch game: the total is the level's goal; its first step is
    // counted before play.
    Events StartCatch();

    // --- Commands ---

    // The view's opening show starts: Idle → Intro.
    void StartIntro();
    // A listed object the cook took reached the plate: it pays and counts.
    Events Found();
    // The view built a throw: its id (above 0) when it may fly, 0 when as
    // many are in the air as remain to be caught (or the level is over).
    int Throw();
    // The player caught throw `id` (unknown or already landed: nothing).
    Events Catch(int id);
    // Throw `id` landed uncaught.
    Events ThrowLanded(int id);
    // A coin the session sent (Caught, PayoutCoin) landed with its amount.
    Events CoinLanded(int amount);
    // The closing show's moment for the bonus sum: paid once.
    Events PayBonusSum();
    // Ends play now (the time is up, nothing remains, or the developer's
    // key): the pay-out starts. Only from the intro or play.
    Events EndPlay();
    // The catch game's throw clock, run before the frame's clicks are taken
    // (a throw due now can be caught by this frame's click).
    Events AdvanceThrows(float dt);
    // One frame, after the frame's commands: the level clock, the end of
    // play, the pay-out and the closing, as far as the view's facts allow.
    Events Advance(float dt, const BonusViewFacts& facts);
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
    int InAir() const { return static_cast<int>(m_inAir.size()); }
    const std::vector<std::string>& SearchList() const { return m_list; }
    // Threshold `i` (1 to 3) as the rank reads it.
    int Threshold(int i) const { return m_rules.Threshold(i); }
    // The bonus sum and the search order's customer, by restaurant.
    int BonusSum() const { return CBonusRules::BonusMoney(m_levelNumber); }
    int SearchCustomer() const { return CBonusRules::SearchCustomer(m_levelNumber); }
    const CBonusClock& Clock() const { return m_clock; }
    const BonusTimings& Timings() const { return m_timings; }
    // The result: written as play ends, final once the phase is Over.
    const LevelResult& Result() const { return m_result; }
    // What was wrong with the level's data since last asked (a bonus index
    // out of range, fewer objects than the count asks for), each a line for
    // the log; the session plays on with a safe choice. The view logs them.
    std::vector<std::string> TakeProblems() { return std::exchange(m_problems, {}); }

private:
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
    bool m_bonusPaid = false;
    float m_throwTimer = 0.0f;
    int m_nextThrowId = 1;
    std::vector<int> m_inAir;
    LevelResult m_result;
};

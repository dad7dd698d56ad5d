// Timings and BonusTimings: the durations the kitchen's level rules wait on,
// in one record a level session is made with (the restaurant level's and the
// bonus level's), so that a test or a headless run may give its own. The
// field (the view) reads them from its session's record; it keeps no copy.
// Each field says what waits on it; the defaults are the game's. Durations
// that are only looks (a highlight's pulse, a blink, an effect's life) are
// the view's own constants and are not here.
//
// Depends on: nothing.
#pragma once

// The durations the field actions wait on; both kinds of level hold one
// (the bonus level's cook takes objects as the restaurant's does), and the
// actions are given it when they are made.
struct ActionTimings {
    // A taken ingredient flies from its store to the device of the order's
    // current step (or to the plate) in this time; the step is done, and a
    // bonus search counts the object found, when it lands.
    float ingredientFlightMs = 500.0f;
    // A served dish flies from the plate to its order's card in this time;
    // the order is paid when it lands.
    float dishFlightMs = 500.0f;
    // After the order is paid, its card stays this long before it leaves
    // the panel and the cook's queue goes on.
    float servePayWaitMs = 1000.0f;
    // The kitchen's reveal sweep runs this long; the level's opening (the
    // first customer, the plate) waits behind it.
    float revealMs = 2000.0f;
};

// The order card's looks its rules wait on or read, which the level's pack
// gives: the view reads them from its animations as the level loads, a
// headless run from the pack's descriptions (KitchenLevelSource). The
// defaults are the game's pack's.
struct CardLooks {
    // The card's own animation ("interfaces.zakaz"): "_idle" as it comes
    // onto the panel (looping when `idleLoops`, as a part played other than
    // once does: it then never ends), "_scrollup" as it opens and
    // "_scrolldown" as it closes, each played once. The open card's list
    // scrolls only once its "_scrollup" has played. Lengths are the part's
    // end less its start; below 0 a part that is not there (ended as it
    // starts).
    float idleMs = 100.0f;
    bool idleLoops = true;
    float openMs = 200.0f;
    float closeMs = 200.0f;
    // The parts of the patience bar by the order's kind ("interfaces.progres"
    // for an ordinary order, "_silver", "_gold" for a gold or a special one):
    // the tip is counted on them. Below 0: the bar is not there, and the
    // order's patience never runs (as a bonus order's, which has no bar).
    int ordinaryBarParts = 7;
    int silverBarParts = 7;
    int goldBarParts = 7;
};

// The durations the customers' orders and their cards wait on.
struct OrderTimings {
    // Once the orders are closed, a customer with no patience left still
    // waits this long before he leaves unserved.
    float graceMs = 10000.0f;
    // The order panel's cards move to their places in this time after a
    // change; the panel takes no click and the level does not end meanwhile.
    float panelLayoutMs = 300.0f;
    // A served card flies off the panel in this time; the level's end waits
    // for it.
    float cardFlyAwayMs = 300.0f;
    // A paid coin flies to the money counter in this time plus a random
    // part below `coinFlightSpreadMs` (drawn per coin); the session credits
    // its money in the frame it lands.
    float coinFlightMs = 1000.0f;
    float coinFlightSpreadMs = 1000.0f;
    // The tip's coins leave one after another, this far apart.
    float tipCoinDelayMs = 100.0f;
    // The order cards' looks their rules wait on and read.
    CardLooks card;
};

// The lengths (ms, end less start) of the animation parts the cook's queue
// and the level's rules wait on, which the level's pack gives: the field fills them from its
// animations as the level loads (a headless run from the pack's
// descriptions). A length below 0 is an animation that is not there (its
// wait ends as it starts); 0 is a part the animation does not have (its wait
// ends at its first look). The defaults are the game's pack's. An animation
// played from a part runs its clock from the part's start to 1 ms before its
// end, one frame's time per frame, and reports itself finished at the next
// frame: a 300 ms part at 40 ms frames at its 9th frame, at 16 ms frames at
// its 20th (AnimationFinishFrame in game/kitchen/load/AnimationFrames.h
// counts it).
struct AnimationLengths {
    // The delivery plate's "_open" as a dish is served: the dish flies once
    // it has played.
    float plateOpenMs = 300.0f;
    // The plate's "_show" and the order flap's "_work" at the level's start:
    // the level is ready to play once both have played.
    float plateShowMs = 300.0f;
    float flapWorkMs = 100.0f;
    // The plate's other parts, which keep it busy while they play (the
    // steam over a waiting dish rises only from a plate that stands still):
    // "_closed" as the served dish flies off, "_work" as a taken ingredient
    // lands while it stands still, "_swich" as another order is picked
    // while it stands still.
    float plateClosedMs = 100.0f;
    float plateWorkMs = 800.0f;
    float plateSwitchMs = 300.0f;
    // The level-complete picture's "all" at the level's end, by the rank
    // reached (1 to 4; no picture at rank 0).
    static constexpr int kRanks = 5;
    float levelCompleteMs[kRanks] = {-1.0f, 2500.0f, 2500.0f, 2500.0f, 2500.0f};
    // A bonus level's: its title's "all" ("main_menu.bonus_text") in the
    // opening, the bonus sum's banner's "all" ("interfaces.bonus_text") and
    // the order flap's "_closed" in the closing.
    float bonusTitleMs = 2200.0f;
    float bonusSumMs = 1800.0f;
    float flapClosedMs = 400.0f;

    // The star award's text ("interfaces.star_text_<rank>"'s "all") as the
    // rank steps up to 1 to 4: its length, the part's end less its start.
    // The level clock stands as long; the level does not end while the text
    // plays, which is 1 ms less (an animation's clock stops 1 ms short of its
    // part's end).
    float starTextMs[kRanks] = {-1.0f, 2500.0f, 2500.0f, 2500.0f, 2500.0f};

    // The level-complete picture's length at `rank` (none outside 1 to 4).
    float LevelCompleteMs(int rank) const { return rank > 0 && rank < kRanks ? levelCompleteMs[rank] : -1.0f; }
    // The star award text's length at `rank`, taken as 1 to 4 (the award of
    // a rank outside shows the nearest one's).
    float StarTextMs(int rank) const { return starTextMs[rank < 1 ? 1 : rank > kRanks - 1 ? kRanks - 1 : rank]; }
};

struct Timings {
    // What the cook's actions wait on.
    ActionTimings actions;
    // The animations the cook's queue waits on.
    AnimationLengths animations;
    // What the orders and their cards wait on.
    OrderTimings orders;
    // Once the level has ended (its result written), the cook's queue holds
    // this long behind the level-complete picture before the level is over
    // and the game screen moves on.
    float levelEndWaitMs = 1500.0f;
    // During play the kitchen is swept into view again (a reveal) each time
    // this much play has passed.
    float showObjectsMs = 15000.0f;
    // With the cook's queue empty this long, she walks back to her rest
    // cell.
    float returnToRestMs = 1000.0f;
    // The cook walks one floor cell, straight or diagonal, in this time.
    float cookStepMs = 60.0f;
    // With the cook's queue empty this long while the tutorial chats, the
    // hint icon shows where help is.
    float idleHintMs = 5000.0f;
    // The cook's pause (her "cancel" pose, her queue held) after a click
    // that does nothing.
    float wrongClickWaitMs = 1000.0f;
    // While a dish waits to be served, the plate may steam once each time
    // this much play has passed (each time a draw decides it); a serving
    // starts the wait full, so the next dish may steam at once.
    float plateFogMs = 1000.0f;
};

struct BonusTimings {
    // What the cook's actions wait on (a search's taken objects fly to the
    // plate).
    ActionTimings actions;
    // The animations the opening and the closing wait on (the plate's
    // "_show", the title, the order flap's "_work" and "_closed", the bonus
    // sum's banner, the level-complete picture by rank).
    AnimationLengths animations;
    // After the plate has shown, the wait before the level's title.
    float introWaitMs = 1000.0f;
    // With the cook's queue empty this long, she walks back to her rest
    // cell.
    float returnToRestMs = 1000.0f;
    // After the pay-out's last coin has landed, the wait before the bonus
    // sum is paid (the first wait of the closing show).
    float bonusSumDelayMs = 500.0f;
    // The cook's pause after an object that is not on the list was clicked.
    float wrongPickPauseMs = 1000.0f;
    // A caught object stops and fades out in this time.
    float caughtFadeMs = 200.0f;
    // The search's order card flies off the panel in this time as the
    // closing takes it off (its panel's book's card flight); the end waits
    // for it.
    float cardFlyAwayMs = 300.0f;
};

// The level checker's greedy cook on a level's session alone, with no scene,
// engine or pack reader beyond the level source: she works the selected
// order's steps as soon as the kitchen allows, serves it when it is ready,
// and otherwise turns to the waiting order with the least patience left, as
// a player clicking through would. Her run draws from the game's random
// sequence what the game's does, in the same order, so that it plays every
// level as the game plays it.
//
// What the order cards decide that the rules read (the patience bar's
// parts, the open card's step lines on view as its list scrolls, the card's
// own animation that the scroll waits on) is the session's book's, from the
// card looks the level source reads with the level's timings.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/kitchen/load/KitchenLevelSource.h"
#include "game/kitchen/session/KitchenSession.h"

// One row of the checker's table.
struct CheckRow {
    int level = 0;
    int money = 0;
    int thresholds[3] = {};
    int rank = 0;
    int served = 0;
    int orders = 0;
    // Whether the level came to its end within its frames.
    bool ended = false;
};

// Opens the sample content's pack as the build makes it; false when it
// fails (the source says why).
bool OpenBuiltContent(KitchenLevelSource& source);

class HeadlessCook {
public:
    // The checker's frame.
    static constexpr float kFrameMs = 40.0f;

    // `hintButtonPending`: whether the player has still to see the hint
    // button's page; it is used up in the level that shows it.
    HeadlessCook(const KitchenLevelSource& source, bool& hintButtonPending);
    ~HeadlessCook();
    HeadlessCook(const HeadlessCook&) = delete;
    HeadlessCook& operator=(const HeadlessCook&) = delete;

    // Plays level `n` (the game's sequence seeded with 7 first, as the
    // checker does) to its end or its time and three minutes; each frame's
    // state is written to `trace` when given (SessionTrace.h).
    CheckRow Play(int n, std::ostream* trace = nullptr);

private:
    class Level;
    const KitchenLevelSource& m_source;
    bool& m_hintButtonPending;
};

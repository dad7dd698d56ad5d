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
// own animation that the scroll waits on) is kept here as the card does it
// (HeadlessCard), from the lengths and parts the level source reads.
#pragma once

#include <map>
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

// The parts of the order card's looks the card's rules wait on, read from
// the pack.
struct CardLooks {
    // The patience bar's parts by order kind (0: the kind has no bar).
    std::map<OrderKind, int> barParts;
    // The card's own animation's parts: shown as it comes, opened, closed.
    float idleMs = 0.0f;
    float openMs = 0.0f;
    float closeMs = 0.0f;

    // Read from the source's outline; false (the looks left empty) when a
    // part is missing.
    bool Read(const KitchenLevelSource& source);
};

// Opens the sample content's pack as the build makes it and reads the
// cards' looks from it; false when either fails (the source says why).
bool OpenBuiltContent(KitchenLevelSource& source, CardLooks& looks);

class HeadlessCook {
public:
    // The checker's frame.
    static constexpr float kFrameMs = 40.0f;

    // `hintButtonPending`: whether the player has still to see the hint
    // button's page; it is used up in the level that shows it.
    HeadlessCook(const KitchenLevelSource& source, const CardLooks& looks, bool& hintButtonPending);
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
    const CardLooks& m_looks;
    bool& m_hintButtonPending;
};

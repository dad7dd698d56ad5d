// CBonusRules: the rules of a bonus level. The count of things found or
// caught, not the money, climbs through the level's thresholds; a threshold
// of 0 or less is one the level does not have, and in the search none asks
// for more than the list holds. It also gives what the level asks for at
// most (its goal), the share of the goal done in per cent, the bonus sum
// and the search order's customer by restaurant. It knows nothing of the
// scene.
//
// Depends on: the thresholds (RankThresholds.h), the restaurants' level
// counts.
#pragma once

#include "game/kitchen/rules/RankThresholds.h"

class CBonusRules {
public:
    static constexpr int kGold = 3;

    CBonusRules() = default;
    // The rules over `thresholds`; in the search the thresholds are capped
    // by `listLength`, the number of things the list holds (the catch game
    // passes none: -1).
    CBonusRules(const RankThresholds& thresholds, int listLength);

    // The count the level asks for at most: threshold 3, or the larger of
    // the others when the level lacks it; never below 0.
    static int Goal(const RankThresholds& thresholds);
    // Threshold `i` (1 to 3) as the rank reads it: 0 when the level lacks
    // it, at most the list's length in the search; 0 outside 1 to 3.
    int Threshold(int i) const;
    // The rank once `done` things are counted at `rank`: one step per call,
    // when the count reached the next threshold the level has.
    int StepRank(int rank, int done) const;
    // Where the level progress bar stands, in star bands from 0 to 3: the
    // rank plus the share of the band above it that the count has filled
    // (none when the level lacks the next threshold).
    float BarPosition(int rank, int done) const;
    // The share of `goal` done while `remaining` are left, in whole per
    // cent (0 for a goal of 0).
    static int Percent(int goal, int remaining);
    // The bonus sum paid at the end on global level `levelNumber`'s
    // restaurant: 100 a restaurant.
    static int BonusMoney(int levelNumber);
    // The customer figure of the search order on that restaurant.
    static int SearchCustomer(int levelNumber);

private:
    RankThresholds m_thresholds{};
    int m_listLength = -1;
};

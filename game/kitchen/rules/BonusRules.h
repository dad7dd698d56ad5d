// CBonusRules: the rules of a bonus level. The count of things found or
// caught, not the money, climbs through the level's thresholds; a threshold
// of 0 or less is one the level does not have, and in the search none asks
// for more than the list holds. It also gives what the level asks for at
// most (its goal), the share of the goal done in per cent, the bonus sum
// and the search order's customer by restaurant. It knows nothing of the
// scene.
//
// It also holds what the play pays and how it runs: the money of a find and
// of a catch, the pay-out coin, the counter at the start, when the catch
// game may throw and how often, and when the level is over.
//
// Depends on: the thresholds (RankThresholds.h), the restaurants' level
// counts.
#pragma once

#include "game/kitchen/rules/RankThresholds.h"

class CBonusRules {
public:
    static constexpr int kGold = 3;
    // A found object pays this when it reaches the plate.
    static constexpr int kFoundMoney = 20;
    // A caught object throws this many coins to the counter, and each coin
    // (those of the time's pay-out too) pays kCoinValue.
    static constexpr int kCatchCoins = 5;
    static constexpr int kCoinValue = 2;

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

    // The counter (things still to find or catch) when play starts, of a
    // list of `total`: all of them in the search; one fewer in the catch
    // game, whose first step is counted before play, so that it ends after
    // total - 1 catches and reaches its top threshold with the last.
    static int StartRemaining(bool catchGame, int total);
    // The catch game throws another object only while things remain to be
    // caught and fewer than those are in the air.
    static bool MayThrow(int remaining, int inAir);
    // Milliseconds to the next throw, and how long a throw flies, from a
    // random draw of 0 or more (700 to 1399 ms; 2000 to 4999 ms).
    static float NextThrowMs(int draw) { return static_cast<float>(draw % 700 + 700); }
    static float ThrowFlightMs(int draw) { return static_cast<float>(draw % 3000 + 2000); }
    // The level is over when its time is up or nothing remains.
    static bool IsOver(bool timeUp, int remaining) { return timeUp || remaining <= 0; }

private:
    RankThresholds m_thresholds{};
    int m_listLength = -1;
};

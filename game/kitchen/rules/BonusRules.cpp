/*
 * Computes a bonus level's rank steps, progress-bar position, goal and per-cent share from the
 * thresholds and the list length given at construction. It also looks up the bonus sum and the
 * search customer for each restaurant through a clamped index. Threshold is the one place where
 * capping happens: StepRank and BarPosition both read thresholds through it, so a missing
 * threshold reads as 0 and stops the climb there.
 */
#include "game/kitchen/rules/BonusRules.h"

#include <algorithm>

#include "game/common/files/RestaurantLevels.h"

namespace {

// Customer figure of the search order and the bonus sum, by restaurant.
constexpr int kSearchCustomer[kRestaurantCount] = {15, 14, 13, 12, 11, 10, 16};
constexpr int kBonusMoney[kRestaurantCount] = {100, 200, 300, 400, 500, 600, 700};

// Maps a level to a table row. The restaurant number is clamped to 1..kRestaurantCount before the
// minus one, so an out-of-range restaurant reads the first or last row.
size_t RestaurantIndex(int levelNumber)
{
    return static_cast<size_t>(std::clamp(RestaurantOfLevel(levelNumber), 1, kRestaurantCount) - 1);
}

}  // namespace

CBonusRules::CBonusRules(const RankThresholds& thresholds, int listLength)
    : m_thresholds(thresholds), m_listLength(listLength)
{
}

int CBonusRules::Goal(const RankThresholds& thresholds)
{
    // Example: thresholds {3, 5, 0} lack gold, so the goal is max(5, 3) = 5; with {3, 5, 8} it is
    // 8.
    const int wanted = thresholds[2] > 0 ? thresholds[2] : std::max(thresholds[1], thresholds[0]);
    return std::max(wanted, 0);
}

int CBonusRules::Threshold(int i) const
{
    if (i < 1 || i > 3 || m_thresholds[static_cast<size_t>(i - 1)] <= 0)
        return 0;
    const int threshold = m_thresholds[static_cast<size_t>(i - 1)];
    // A negative list length (the catch game) means no cap; e.g. threshold 8 with a list of 6
    // reads 6.
    return m_listLength < 0 ? threshold : std::min(threshold, m_listLength);
}

int CBonusRules::StepRank(int rank, int done) const
{
    if (rank >= kGold)
        return rank;
    const int next = Threshold(rank + 1);
    if (next <= 0 || done < next)
        return rank;
    return rank + 1;
}

float CBonusRules::BarPosition(int rank, int done) const
{
    // Band example: at rank 1 with thresholds {3, 5, 8}, the band runs from 3 to 5, and a count of
    // 4 gives 1 + 0.5 = 1.5.
    const int from = rank == 0 ? 0 : Threshold(rank);
    const int to = Threshold(rank + 1);
    float share = 0.0f;
    if (to > 0 && to > from)
        share = std::clamp(static_cast<float>(done - from) / static_cast<float>(to - from), 0.0f, 1.0f);
    return static_cast<float>(rank) + share;
}

int CBonusRules::Percent(int goal, int remaining)
{
    // Remaining is floored at 0 and the done count clamped to 0..goal; e.g. goal 8 with 3
    // remaining is 5 done, 62 per cent by integer division.
    const int done = std::clamp(goal - std::max(remaining, 0), 0, std::max(goal, 0));
    return goal > 0 ? done * 100 / goal : 0;
}

int CBonusRules::BonusMoney(int levelNumber)
{
    return kBonusMoney[RestaurantIndex(levelNumber)];
}

int CBonusRules::SearchCustomer(int levelNumber)
{
    return kSearchCustomer[RestaurantIndex(levelNumber)];
}

int CBonusRules::StartRemaining(bool catchGame, int total)
{
    return catchGame ? total - 1 : total;
}

bool CBonusRules::MayThrow(int remaining, int inAir)
{
    return remaining > 0 && inAir < remaining;
}

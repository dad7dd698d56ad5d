/*
 * Turns money into a restaurant level's rank, one step per call, and places the progress bar
 * within the current star band. It also maps the rank the level ends with. The seventh
 * restaurant's rules are fixed at construction by comparing the level's restaurant with
 * kRestaurantCount.
 */
#include "game/kitchen/rules/MoneyRank.h"

#include <algorithm>

#include "game/common/files/RestaurantLevels.h"

CMoneyRank::CMoneyRank(const RankThresholds& thresholds, int levelNumber)
    : m_thresholds(thresholds), m_lastRestaurant(RestaurantOfLevel(levelNumber) == kRestaurantCount)
{
}

int CMoneyRank::StartRank() const
{
    return m_lastRestaurant ? 2 : 0;
}

int CMoneyRank::StepRank(int rank, int32_t money) const
{
    // The threshold read is that of the next star, with rank clamped to 0..2; e.g. rank 1 steps
    // once the money reaches threshold 2.
    if (rank >= kGold || money < m_thresholds[static_cast<size_t>(std::clamp(rank, 0, 2))])
        return rank;
    const int next = rank + 1;
    if (!m_lastRestaurant)
        return next;
    // On the last restaurant a step below gold keeps the old rank, and the gold step jumps
    // straight to kChefsHat.
    return next < kGold ? rank : kChefsHat;
}

float CMoneyRank::BarPosition(int rank, int32_t money) const
{
    // The differences are taken in 64 bits: the money wraps, and a
    // difference of two ints may not fit in one.
    const int64_t lower[3] = {0, m_thresholds[0], m_thresholds[1]};
    const int band = std::clamp(rank, 0, 2);
    // A band of zero or negative width counts as full, so the bar then shows the whole band.
    const float width = static_cast<float>(m_thresholds[static_cast<size_t>(band)] - lower[band]);
    float share = width > 0.0f ? static_cast<float>(money - lower[band]) / width : 1.0f;
    share = std::clamp(share, 0.0f, 1.0f);
    return static_cast<float>(rank) + share;
}

int CMoneyRank::FinalRank(int rank) const
{
    if (!m_lastRestaurant)
        return rank;
    return rank >= kGold ? kChefsHat : 0;
}

float CMoneyRank::ClosingSpeed(int rank)
{
    return rank == kGold ? kGoldClosingSpeed : 1.0f;
}

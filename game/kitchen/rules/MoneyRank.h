// CMoneyRank: the rank steps of a restaurant level. The money climbs through
// the level's three thresholds, one star at each; the seventh restaurant's
// levels start with silver given, count only the gold step, and turn gold
// into its own top award (the chef's hat) or into nothing when the level
// ends without it. It knows nothing of the scene: the field shows the rank
// it returns.
//
// Depends on: the thresholds (RankThresholds.h), the restaurants' level
// counts.
#pragma once

#include <cstdint>

#include "game/kitchen/rules/RankThresholds.h"

class CMoneyRank {
public:
    static constexpr int kGold = 3;
    // The seventh restaurant's top award.
    static constexpr int kChefsHat = 4;
    // The order panel drains the last customers this much faster when the
    // orders close at gold.
    static constexpr float kGoldClosingSpeed = 2.0f;

    CMoneyRank() = default;
    // The rank rules of global level `levelNumber` (1 to 50).
    CMoneyRank(const RankThresholds& thresholds, int levelNumber);

    const RankThresholds& GetThresholds() const { return m_thresholds; }
    // A level of the seventh restaurant.
    bool IsLastRestaurant() const { return m_lastRestaurant; }
    // The rank the level starts at: silver on the last restaurant, else
    // none.
    int StartRank() const;
    // The rank once the money is `money` at `rank`: one step per call, when
    // the money reached the threshold of the next star. On the last
    // restaurant a step to bronze or silver does not count, and the gold
    // step gives the chef's hat. `rank` itself when nothing changes.
    int StepRank(int rank, int32_t money) const;
    // Where the level progress bar stands, in star bands from 0 to 3: the
    // rank plus the share of the band above it that the money has filled.
    float BarPosition(int rank, int32_t money) const;
    // The rank the level ends with: on the last restaurant the chef's hat
    // for gold or more, nothing below; elsewhere the rank as it is.
    int FinalRank(int rank) const;
    // The order panel's speed once the orders close at `rank`.
    static float ClosingSpeed(int rank);

private:
    RankThresholds m_thresholds{};
    bool m_lastRestaurant = false;
};

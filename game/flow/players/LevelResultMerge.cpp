/*
 * Merges one level's result into a player record. ApplyLevelResult sends a bonus result to
 * ApplyBonusResult and a won restaurant result to ApplyRestaurantResult, which on a first play
 * calls AdvanceProgress; any win then runs UnlockTrophies over the changed record.
 * ApplyDeveloperWin adds its fixed rank and totals before the same restaurant merge. Every total
 * changes through WithinCounterBound or PlayerRecord::AddToCounter, so the counters stay within
 * kMaxCounter.
 */
#include "game/flow/players/LevelResultMerge.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "framework/core/EngineLog.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/players/Players.h"
#include "game/flow/tables/ReceptTable.h"
#include "game/kitchen/session/LevelResult.h"

namespace {

// What the developer keys' win adds to a first play's totals.
constexpr int kDevOrders = 5;
constexpr int kDevQuickOrders = 2;
constexpr int kDevHearts = 40;

// The trophies the progress wins: by the level reached, and for ten levels
// won with the third star.
constexpr int kTrophyWaiting = 2;
constexpr size_t kTopRankTrophy = 24;
constexpr int kTopRankLevels = 10;
constexpr int kTopRank = 3;

bool IsLevelNumber(int levelNumber)
{
    return levelNumber >= 1 && levelNumber <= kLevelCount;
}

size_t LevelIndex(int levelNumber)
{
    return static_cast<size_t>(levelNumber - 1);
}

// The bonus level (1 to 6) that follows level `levelNumber`; 0 for none.
int BonusLevelAfter(int levelNumber)
{
    // The first entry whose level number matches gives the answer. A level listed in no entry
    // returns 0, which ApplyBonusResult logs and drops.
    for (const CPlayers::BonusLevel& bonus : CPlayers::kBonusLevels)
        if (bonus.levelNumber == levelNumber)
            return bonus.index;
    return 0;
}

int32_t WithinCounterBound(int value)
{
    // For example, a score of 1'500'000'000 is kept as 1'000'000'000, and one of -1'500'000'000 as
    // -1'000'000'000.
    return std::clamp<int32_t>(value, -PlayerRecord::kMaxCounter, PlayerRecord::kMaxCounter);
}

void ApplyBonusResult(PlayerRecord& record, const LevelResult& result)
{
    // The bonus level comes from the record's levelNumber, not from result.levelNumber. It is the
    // bonus level that follows the level the record points at.
    const int bonus = BonusLevelAfter(record.levelNumber);
    if (bonus < 1 || bonus > PlayerRecord::kBonusCount) {
        GF::EngineLog("No bonus level follows level %d: the bonus result is not kept", record.levelNumber);
        return;
    }
    const size_t index = static_cast<size_t>(bonus - 1);
    // Played to its end, won or lost: the map offers it no more.
    record.bonusPlayed[index] = true;
    // A lost bonus level (rank 0 or below) stops here, already marked played.
    if (result.rank <= 0)
        return;
    int32_t& best = record.bonusScore[index];
    const int32_t score = WithinCounterBound(result.score);
    // Only a better score counts, and totalScore grows by the difference. With a best of 300, a
    // score of 450 adds 150 and a score of 200 changes nothing.
    if (score > best) {
        PlayerRecord::AddToCounter(record.totalScore, int64_t{score} - best);
        best = score;
    }
}

// A won restaurant level; true when it finished the game.
bool ApplyRestaurantResult(PlayerRecord& record, const LevelResult& result, bool replay)
{
    const int levelNumber = result.levelNumber;
    if (!IsLevelNumber(levelNumber)) {
        GF::EngineLog("Level result of level %d: no such level, the result is not kept", levelNumber);
        return false;
    }
    const size_t index = LevelIndex(levelNumber);
    // This moves on for every win, replay or not, and stops at kMaxLevelNumber.
    record.levelNumber = std::min(record.levelNumber + 1, PlayerRecord::kMaxLevelNumber);
    int32_t& bestRank = record.levelRank[index];
    // A rank above kMaxRank counts as kMaxRank, and a lower rank never replaces a better one. With
    // a best of 3, a replay won with 2 keeps 3.
    bestRank = std::max(bestRank, std::min(result.rank, PlayerRecord::kMaxRank));
    int32_t& storedScore = record.levelScore[index];
    int32_t& storedHearts = record.levelHearts[index];
    const int32_t score = WithinCounterBound(result.score);
    const int32_t hearts = WithinCounterBound(result.hearts);
    // On a replay, each improved value raises its total by the difference. With stored hearts of
    // 20, a replay with 35 adds 15 to heartTotal.
    if (replay) {
        if (score > storedScore) {
            PlayerRecord::AddToCounter(record.totalScore, int64_t{score} - storedScore);
            storedScore = score;
        }
        if (hearts > storedHearts) {
            PlayerRecord::AddToCounter(record.heartTotal, int64_t{hearts} - storedHearts);
            storedHearts = hearts;
        }
        return false;
    }
    // A first play stores the level's values outright and adds them whole to the totals.
    storedHearts = hearts;
    storedScore = score;
    PlayerRecord::AddToCounter(record.totalScore, score);
    const bool finished = AdvanceProgress(record);
    PlayerRecord::AddToCounter(record.completedOrderTotal, result.ordersServed);
    PlayerRecord::AddToCounter(record.quickOrderTotal, result.quickOrders);
    PlayerRecord::AddToCounter(record.heartTotal, hearts);
    // The number of recipes the level teaches is added to receptCount.
    const size_t taught = ReceptsOfLevel(levelNumber).size();
    PlayerRecord::AddToCounter(record.receptCount, static_cast<int64_t>(taught));
    // Saved with the win: a quit before the notice leaves it due. A level of
    // the last restaurant ends with its story, and no notice follows it.
    record.receptNoticePending = taught != 0 && RestaurantOfLevel(levelNumber) != kRestaurantCount;
    return finished;
}

}  // namespace

bool ApplyLevelResult(PlayerRecord& record, const LevelResult& result, bool replay)
{
    // A lost restaurant level takes neither branch and leaves the record as it was.
    bool finished = false;
    if (result.bonus)
        ApplyBonusResult(record, result);
    else if (result.rank > 0)
        finished = ApplyRestaurantResult(record, result, replay);
    // Trophies are checked after any win, even when the merge refused the level number.
    if (result.rank > 0)
        UnlockTrophies(record);
    return finished;
}

bool ApplyDeveloperWin(PlayerRecord& record, const LevelResult& result, bool replay)
{
    if (result.bonus)
        return ApplyLevelResult(record, result, replay);
    // The money grows even on a replay or for a level number outside the range.
    PlayerRecord::AddToCounter(record.totalScore, kDeveloperWinMoney);
    if (!replay && IsLevelNumber(result.levelNumber)) {
        // This is set before ApplyRestaurantResult, whose max with the result's rank can only
        // raise it: a result rank of 4 still ends as 4.
        record.levelRank[LevelIndex(result.levelNumber)] = kDeveloperWinRank;
        PlayerRecord::AddToCounter(record.completedOrderTotal, kDevOrders);
        PlayerRecord::AddToCounter(record.quickOrderTotal, kDevQuickOrders);
        PlayerRecord::AddToCounter(record.heartTotal, kDevHearts);
    }
    // The result is merged whatever result.rank holds, even 0. A rank of 0 leaves the best rank at
    // kDeveloperWinRank.
    const bool finished = ApplyRestaurantResult(record, result, replay);
    UnlockTrophies(record);
    return finished;
}

bool AdvanceProgress(PlayerRecord& record)
{
    // This flag is set even when the game is already finished, and then nothing else moves.
    record.levelAdvanced = true;
    if (record.gameFinished)
        return false;
    ++record.level;
    // For a restaurant of 7 levels, winning level 7 makes level 8, which is past the end. The
    // restaurant is then finished and the next one starts at level 1.
    if (record.level <= LevelsInRestaurant(record.restaurant))
        return false;
    record.restaurantFinished = true;
    record.level = 1;
    // After the last restaurant, the record stays at kRestaurantCount with level 1, and
    // gameFinished stops every later advance.
    if (record.restaurant >= kRestaurantCount) {
        record.restaurant = kRestaurantCount;
        record.gameFinished = true;
        return true;
    }
    ++record.restaurant;
    return false;
}

void UnlockTrophies(PlayerRecord& record)
{
    // A trophy in any nonzero state keeps it, so repeated calls never turn a shown trophy back to
    // waiting.
    auto unlock = [&record](size_t trophy) {
        int32_t& state = record.trophyState[trophy];
        if (state == 0)
            state = kTrophyWaiting;
    };
    // Trophies 21 to 23 depend only on where the progress sits after the win.
    if (record.level == 3 && record.restaurant == 2)
        unlock(21);
    if (record.level == 3 && record.restaurant == 3)
        unlock(22);
    if (record.level == 2 && record.restaurant == 5)
        unlock(23);
    // Trophy 24 needs at least ten levels whose best rank is exactly 3. Levels ranked 4 do not
    // count.
    if (std::count(record.levelRank.begin(), record.levelRank.end(), kTopRank) >= kTopRankLevels)
        unlock(kTopRankTrophy);
}

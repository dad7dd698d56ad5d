/*
 * Holds a process-wide cheat object that matches typed characters against kCode in order. A wrong
 * character resets the match, and the last letter applies fixed progress to the current player.
 * Instance and ReleaseInstance reach the shared object, so OnChar's position in the code lasts
 * between calls. Apply overwrites ranks, restaurant, level, recipe count, the help flag and four
 * trophies, and marks the level as advanced.
 */
#include "game/flow/players/CheatClass.h"

#include <cstddef>

#include "framework/core/EngineLog.h"
#include "framework/core/ProcessWide.h"
#include "game/flow/players/Players.h"

namespace {

constinit GF::TProcessWide<CCheatClass> g_cheat;

// Levels ranked by the code: all but the last four.
constexpr size_t kRankedLevels = 46;
constexpr int kRank = 3;
constexpr int kRestaurant = 7;
constexpr int kLevel = 4;
constexpr int kKnownRecipes = 1000;
// The trophies set waiting to be shown.
constexpr size_t kFirstTrophy = 21;
constexpr size_t kLastTrophy = 24;
constexpr int kTrophyWaiting = 2;

// Compile-time checks keep every write in Apply inside the record's arrays and ranges.
static_assert(kRankedLevels <= static_cast<size_t>(kLevelCount) && kLevel <= LevelsInRestaurant(kRestaurant) &&
              kLastTrophy < static_cast<size_t>(PlayerRecord::kTrophyCount) && kRank <= PlayerRecord::kMaxRank);

}  // namespace

GF::THolder<CCheatClass> CCheatClass::Instance()
{
    return g_cheat.Get();
}

void CCheatClass::ReleaseInstance()
{
    g_cheat.Release();
}

void CCheatClass::OnChar(char16_t c)
{
    const int length = static_cast<int>(kCode.size());
    if (m_nextIndex >= length)
        return;
    // A mismatch is not retried as a first letter, so typing the first letter twice in a row
    // breaks the match.
    if (c != kCode[static_cast<size_t>(m_nextIndex)]) {
        m_nextIndex = 0;
        return;
    }
    // The code's letters are ASCII, and only they are logged.
    GF::EngineLog("%c", static_cast<char>(c));
    if (++m_nextIndex == length) {
        m_nextIndex = 0;
        Apply();
    }
}

void CCheatClass::Apply()
{
    const GF::THolder<CPlayers> players = GetPlayers();
    // Without a current player nothing is changed.
    if (players->HasPlayer())
        Apply(players->GetCurrentPlayer());
}

void CCheatClass::Apply(PlayerRecord& record)
{
    for (size_t level = 0; level < kRankedLevels; ++level)
        record.levelRank[level] = kRank;
    record.restaurant = kRestaurant;
    record.level = kLevel;
    record.receptCount = kKnownRecipes;
    record.helpPending = false;
    for (size_t trophy = kFirstTrophy; trophy <= kLastTrophy; ++trophy)
        record.trophyState[trophy] = kTrophyWaiting;
    // With restaurant 7 this flag lets the progress map's Init reveal restaurant 7's newest star,
    // unless restaurantFinished or gameFinished is set.
    record.levelAdvanced = true;
}

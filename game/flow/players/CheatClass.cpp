#include "game/flow/players/CheatClass.h"

#include "framework/core/EngineLog.h"
#include "framework/core/ProcessWide.h"
#include "game/common/player/ICurrentPlayer.h"

namespace {

constinit GF::TProcessWide<CCheatClass> g_cheat;

// Levels ranked by the code: all but the last four.
constexpr int kRankedLevels = 46;
constexpr int kRank = 3;
constexpr int kRestaurant = 7;
constexpr int kLevel = 4;
constexpr int kReceptCount = 1000;
// The trophies set waiting to be shown.
constexpr int kFirstTrophy = 21;
constexpr int kLastTrophy = 24;
constexpr int kTrophyWaiting = 2;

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
    ICurrentPlayer* player = CurrentPlayer();
    if (player == nullptr || !player->HasPlayer())
        return;
    for (int level = 0; level < kRankedLevels; ++level)
        player->SetLevelRank(level, kRank);
    player->SetProgress(kRestaurant, kLevel);
    player->SetReceptCount(kReceptCount);
    player->SetHelpPending(false);
    for (int trophy = kFirstTrophy; trophy <= kLastTrophy; ++trophy)
        player->SetTrophyState(trophy, kTrophyWaiting);
    player->SetLevelAdvanced(true);
}

#include "game/flow/players/Players.h"

#include <algorithm>
#include <set>

#include "framework/core/CoreSingletons.h"
#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"
#include "framework/core/ProcessWide.h"

namespace {

// Holds the table that GetPlayers hands out and ReleasePlayers lets go.
constinit GF::TProcessWide<CPlayers> g_players;

// The rule for names added to the table is 1 to kMaxNameLength code units, the same range ReadName
// accepts for a player's name, so every stored name can be read back.
bool IsUsableName(const std::u16string& name)
{
    return !name.empty() && name.size() <= CPlayers::kMaxNameLength;
}

// A name of the save file: at most kMaxNameLength units; empty only where
// `mayBeEmpty`.
bool ReadName(GF::CInputStream& in, const char* what, bool mayBeEmpty, std::u16string& name)
{
    if (!GF::ReadWString(in, name)) {
        GF::EngineLog("Player block: the data ends inside the %s", what);
        return false;
    }
    // Example: a 300-unit name is refused, and so is an empty name where mayBeEmpty is false; an
    // empty current-player name or high-score name passes.
    if (name.size() > CPlayers::kMaxNameLength || (name.empty() && !mayBeEmpty)) {
        GF::EngineLog("Player block refused: %s of %zu units", what, name.size());
        return false;
    }
    return true;
}

}  // namespace

GF::THolder<CPlayers> GetPlayers()
{
    return g_players.Get();
}

void ReleasePlayers()
{
    g_players.Release();
}

CPlayers::CPlayers() : m_highScores(DefaultHighScores())
{
    // Registers the table as the ICurrentPlayer from construction on.
    InstallCurrentPlayer(this);
}

CPlayers::~CPlayers()
{
    // Uninstalls only while this table is still the one installed, so a table installed after it
    // is left in place.
    if (CurrentPlayer() == this)
        InstallCurrentPlayer(nullptr);
}

CPlayers::HighScoreList CPlayers::DefaultHighScores()
{
    // The eight entries are in descending score order, which the search in CheckNewHighScore
    // relies on.
    return {{
        {1000, u"QUELLIRA"},
        {900, u"TAV"},
        {800, u"ZOBI"},
        {700, u"PELIX"},
        {600, u"DRUVO"},
        {500, u"KEB"},
        {400, u"MIRK"},
        {300, u"OSTAVENE"},
    }};
}

PlayerRecord* CPlayers::FindPlayer(const std::u16string& name)
{
    const auto it = m_players.find(name);
    return it == m_players.end() ? nullptr : &it->second;
}

const PlayerRecord* CPlayers::PeekCurrentPlayer() const
{
    // Falls back in the same order as GetCurrentPlayer (the current name, then the first player by
    // name), but it is const and selects nothing, so the ICurrentPlayer queries can use it.
    if (const auto it = m_players.find(m_currentName); it != m_players.end())
        return &it->second;
    return m_players.empty() ? nullptr : &m_players.begin()->second;
}

PlayerRecord& CPlayers::GetCurrentPlayer()
{
    if (PlayerRecord* record = FindPlayer(m_currentName))
        return *record;
    if (!m_players.empty()) {
        // Selecting here makes the first player current and applies that player's settings. The
        // missing current name has no record, so nothing is stored back first.
        SelectPlayer(m_players.begin()->first);
        return m_players.begin()->second;
    }
    // No player to fall back on: a record of defaults, so that callers never
    // see a missing player; nothing written to it lasts.
    m_noPlayer.Reset();
    return m_noPlayer;
}

PlayerRecord& CPlayers::FindOrAddPlayer(const std::u16string& name)
{
    if (PlayerRecord* record = FindPlayer(name))
        return *record;
    if (!IsUsableName(name)) {
        // Such a player could not be saved and read back.
        GF::EngineLog("Player name of %zu units not added", name.size());
        m_noPlayer.Reset();
        return m_noPlayer;
    }
    return m_players.emplace(name, PlayerRecord()).first->second;
}

bool CPlayers::AddPlayer(const std::u16string& name)
{
    if (name.size() > kMaxNameLength) {
        GF::EngineLog("Player name of %zu units is too long", name.size());
        return false;
    }
    // An empty name is refused without a log entry.
    if (name.empty())
        return false;
    const bool added = m_players.emplace(name, PlayerRecord()).second;
    // This runs even when the name already existed: with no current name, naming an existing
    // player makes that player current, although the call returns false. The player's settings are
    // not applied.
    if (m_currentName.empty())
        m_currentName = name;
    return added;
}

void CPlayers::RemovePlayer(const std::u16string& name)
{
    // Removing the current player leaves a current name with no record; later lookups fall back to
    // the first player by name.
    m_players.erase(name);
}

void CPlayers::SelectPlayer(const std::u16string& name)
{
    // A too long name leaves both the current name and the running settings untouched.
    if (name.size() > kMaxNameLength) {
        GF::EngineLog("Player name of %zu units is too long", name.size());
        return;
    }
    // The player who leaves keeps the settings in force (a current name
    // that is not in the table has no record to keep them in).
    if (PlayerRecord* leaving = FindPlayer(m_currentName))
        leaving->settings.ReadFromProperties();
    m_currentName = name;
    // An empty name or an empty table stops here, after the settings have been stored and before
    // anything is applied. With an empty table the current name stays as given, although no record
    // holds it.
    if (m_players.empty() || name.empty())
        return;
    // A name the table does not hold gives way to the first player, as
    // GetCurrentPlayer would.
    if (FindPlayer(m_currentName) == nullptr)
        m_currentName = m_players.begin()->first;
    // Example: with Ann and Bob in the table and Bob current, SelectPlayer(u"Zed") stores the
    // running settings into Bob's record, makes Ann current and applies Ann's settings.
    GetCurrentPlayer().settings.Apply();
}

bool CPlayers::CheckNewHighScore()
{
    // HasPlayer counts an absent current name while the table holds players. The next line then
    // selects the first player, so m_currentName is settled before it is written into the list.
    if (!HasPlayer())
        return false;
    const int32_t score = GetCurrentPlayer().totalScore;
    // An equal score goes above the one already listed.
    const auto at = std::find_if(m_highScores.begin(), m_highScores.end(),
                                 [score](const HighScoreEntry& entry) { return entry.score <= score; });
    // Example with the default list: a score of 250 is below every entry, so nothing enters; a
    // score of 800 stops at the existing 800 entry, index 2.
    if (at == m_highScores.end())
        return false;
    // Shifts the entries from `at` down one place and drops the last one. For index 2, entries 2
    // to 6 move to 3 to 7, the 300 entry goes, and the new entry overwrites index 2. At the last
    // index the range is empty, so only that entry is replaced.
    std::move_backward(at, m_highScores.end() - 1, m_highScores.end());
    *at = HighScoreEntry{score, m_currentName};
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    properties->SetInt("NewHighScore", score);
    properties->SetString("NewHighScoreName", m_currentName);
    return true;
}

bool CPlayers::HasTrophyRoomNews()
{
    const PlayerRecord& record = GetCurrentPlayer();
    // Any trophy whose state value is 2 is news by itself. Otherwise there is news only when the
    // cheapest item's price is within the total score and the global level is beyond 1.
    if (std::find(record.trophyState.begin(), record.trophyState.end(), 2) != record.trophyState.end())
        return true;
    return record.cheapestItemPrice <= record.totalScore && GetGlobalLevelNumber() > 1;
}

int CPlayers::GetGlobalLevelNumber()
{
    // Derived from the restaurant and the level by GlobalLevelNumber. The method is non-const
    // because GetCurrentPlayer may select a player.
    const PlayerRecord& record = GetCurrentPlayer();
    return GlobalLevelNumber(record.restaurant, record.level);
}

bool CPlayers::IsReplay(int levelNumber)
{
    // Example: when global level 7 is next, playing 7 is not a replay and playing 3 is; once
    // gameFinished is set, every level is a replay.
    return GetCurrentPlayer().gameFinished || levelNumber != GetGlobalLevelNumber();
}

int CPlayers::GetStoryBefore()
{
    const PlayerRecord& record = GetCurrentPlayer();
    // The before-story is indexed by level number minus 1: level 1 reads storyBefore[0], while
    // level 0, or an index at or past kStoryCount, gives kNoStory.
    const int index = record.levelNumber - 1;
    return index >= 0 && index < PlayerRecord::kStoryCount ? record.storyBefore[static_cast<size_t>(index)]
                                                            : PlayerRecord::kNoStory;
}

int CPlayers::GetStoryAfter()
{
    const PlayerRecord& record = GetCurrentPlayer();
    // The after-story uses the level number itself as the index: level 3 reads storyAfter[3], and
    // out-of-range numbers give kNoStory.
    const int index = record.levelNumber;
    return index >= 0 && index < PlayerRecord::kStoryCount ? record.storyAfter[static_cast<size_t>(index)]
                                                            : PlayerRecord::kNoStory;
}

int CPlayers::GetBonusKind()
{
    const int number = GetCurrentPlayer().levelNumber;
    // A linear search of the six entries: level 23 gives kind 3, and level 24 gives 0.
    for (const BonusLevel& bonus : kBonusLevels)
        if (bonus.levelNumber == number)
            return bonus.kind;
    return 0;
}

bool CPlayers::Save(GF::COutputStream& out, int32_t version)
{
    // The file holds the settings in force. (A current name whose player
    // has gone has no record to keep them; saving selects no one.)
    if (PlayerRecord* current = FindPlayer(m_currentName))
        current->settings.ReadFromProperties();
    // Layout: the current name, the player count as a big-endian int32, each name followed by its
    // record in `version`'s layout (in map order, so by name), then the eight high scores, each as
    // a score and a name.
    bool ok = GF::WriteWString(out, m_currentName);
    // `&&` skips every write after the first failure, so a short stream ends with an incomplete
    // block and a result of false.
    ok = ok && GF::WriteInt32BE(out, static_cast<int32_t>(m_players.size()));
    for (const auto& [name, record] : m_players) {
        ok = ok && GF::WriteWString(out, name);
        ok = ok && record.Write(out, version);
    }
    for (const HighScoreEntry& entry : m_highScores) {
        ok = ok && GF::WriteInt32BE(out, entry.score);
        ok = ok && GF::WriteWString(out, entry.name);
    }
    if (!ok)
        GF::EngineLog("Player block not written completely");
    return ok;
}

bool CPlayers::ReadBlock(GF::CInputStream& in, int32_t version, Block& block)
{
    // Cleared first so that nothing from an earlier call survives. The table itself is never
    // touched here, so any failure leaves it as it was.
    block = Block{};
    const size_t recordSize = PlayerRecord::SizeOf(version);
    // A record size of 0 marks a version that has no known layout.
    if (recordSize == 0) {
        GF::EngineLog("Player block: unknown save format %d", version);
        return false;
    }
    if (!ReadName(in, "current player's name", true, block.currentName))
        return false;
    int32_t count = 0;
    if (!GF::ReadInt32BE(in, count)) {
        GF::EngineLog("Player block: the data ends before the player count");
        return false;
    }
    // Each player takes at least a one-unit name (3 bytes) and a record.
    const size_t remaining = in.Remaining();
    // The uint64 product cannot overflow for any non-negative int32 count. A count whose smallest
    // possible size exceeds the bytes left is refused before the loop runs. A stream that reports
    // kUnknown skips this check and relies on the per-record reads failing.
    if (count < 0 ||
        (remaining != GF::CInputStream::kUnknown && static_cast<uint64_t>(count) * (3 + recordSize) > remaining)) {
        GF::EngineLog("Player block refused: %d players", count);
        return false;
    }
    std::set<std::u16string> seen;
    for (int32_t i = 0; i < count; ++i) {
        std::u16string name;
        PlayerRecord record;
        if (!ReadName(in, "player's name", false, name) || !record.Read(in, version)) {
            GF::EngineLog("Player block refused at player %d of %d", i + 1, count);
            return false;
        }
        // Two players of one name: the first keeps it, as the table would.
        if (!seen.insert(name).second) {
            GF::EngineLog("Player block: a second player of the same name dropped");
            // The duplicate has already been read in full, so the stream stays aligned on the next
            // player.
            continue;
        }
        block.players.emplace_back(std::move(name), std::move(record));
    }
    // Exactly kHighScoreCount entries follow the players, and a high-score name may be empty.
    for (HighScoreEntry& entry : block.highScores) {
        if (!GF::ReadInt32BE(in, entry.score) || !ReadName(in, "high-score name", true, entry.name)) {
            GF::EngineLog("Player block refused: the high-score list is not complete");
            return false;
        }
    }
    return true;
}

void CPlayers::Load(Block block)
{
    // A name the table already holds keeps its record.
    for (auto& [name, record] : block.players)
        m_players.emplace(std::move(name), std::move(record));
    // The high scores and the current name are replaced outright, even when the name is empty or
    // names no player.
    m_highScores = std::move(block.highScores);
    m_currentName = std::move(block.currentName);
    // With no players there is nothing to apply, and the current name keeps what the block gave.
    if (m_players.empty())
        return;
    // The record GetCurrentPlayer settles on (the first player when the
    // current name is not in the table) is the one the kitchen sees.
    PlayerRecord& current = GetCurrentPlayer();
    if (!m_currentName.empty())
        current.settings.Apply();
}

bool CPlayers::Load(GF::CInputStream& in, int32_t version)
{
    Block block;
    // ReadBlock writes only to `block`, so a refused stream leaves the table unchanged.
    if (!ReadBlock(in, version, block))
        return false;
    Load(std::move(block));
    return true;
}

bool CPlayers::HasPlayer() const
{
    // Uses PeekCurrentPlayer so that this const query never selects anyone. An absent current name
    // still counts as a player while the table is non-empty.
    return !m_currentName.empty() && PeekCurrentPlayer() != nullptr;
}

int CPlayers::GetLevelNumber() const
{
    const PlayerRecord* record = PeekCurrentPlayer();
    // 1 stands in when the table is empty.
    return record != nullptr ? record->levelNumber : 1;
}

int CPlayers::GetBonusLevelIndex() const
{
    const PlayerRecord* record = PeekCurrentPlayer();
    const int number = record != nullptr ? record->levelNumber : 1;
    // Example: level 11 gives index 2, and level 12 gives -1.
    for (const BonusLevel& bonus : kBonusLevels)
        if (bonus.levelNumber == number)
            return bonus.index;
    return -1;
}

bool CPlayers::IsBonusLevelDue() const
{
    const PlayerRecord* record = PeekCurrentPlayer();
    const int index = GetBonusLevelIndex();
    // The range check guards the lookup from a 1-based index into 0-based arrays. Level 5 gives
    // index 1 and tests bonusScore[0] and bonusPlayed[0]; an ordinary level's -1 fails the check.
    return record != nullptr && index >= 1 && index <= PlayerRecord::kBonusCount &&
           record->bonusScore[static_cast<size_t>(index - 1)] == 0 &&
           !record->bonusPlayed[static_cast<size_t>(index - 1)];
}

bool CPlayers::GetHintFlag(int index) const
{
    const PlayerRecord* record = PeekCurrentPlayer();
    // Out-of-range indices and an empty table give false without touching the array.
    if (record == nullptr || index < 0 || index >= kHintCount)
        return false;
    return record->hintFlags[static_cast<size_t>(index)];
}

PlayerRecord* CPlayers::CurrentForChange()
{
    return m_players.empty() ? nullptr : &GetCurrentPlayer();
}

void CPlayers::ClearHintFlag(int index)
{
    // Out-of-range indices are ignored.
    if (index < 0 || index >= kHintCount)
        return;
    if (PlayerRecord* record = CurrentForChange())
        record->hintFlags[static_cast<size_t>(index)] = false;
}

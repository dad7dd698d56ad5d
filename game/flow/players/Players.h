// CPlayers: the process-wide table of player profiles by name, the current
// player, and the high-score list of eight entries. Everything reaches the
// current record through GetCurrentPlayer; the kitchen reaches it through
// ICurrentPlayer, which the table installs while it lives. The table reads
// and writes its part of the save file's game block (the player block);
// SaveBlock.h frames it with the format version.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/OutputStream.h"
#include "framework/core/RefCount.h"
#include "game/common/player/ICurrentPlayer.h"
#include "game/flow/players/PlayerRecord.h"

struct HighScoreEntry {
    int32_t score = 0;
    std::u16string name;

    bool operator==(const HighScoreEntry&) const = default;
};

class CPlayers final : public GF::CRefCount, public ICurrentPlayer {
public:
    static constexpr int kHighScoreCount = 8;
    // Longest player name kept, in UTF-16 code units: far beyond what the
    // new-player screen's field can show, and a bound for the save file's
    // reader.
    static constexpr size_t kMaxNameLength = 256;
    // The six bonus levels: the level number each follows, its kind (1
    // search, 2 search under a hider, 3 catch) and its index.
    struct BonusLevel {
        int levelNumber;
        int kind;
        int index;
    };
    static constexpr std::array<BonusLevel, 6> kBonusLevels = {{
        {5, 1, 1}, {11, 2, 2}, {18, 1, 3}, {23, 3, 4}, {33, 2, 5}, {41, 3, 6},
    }};

    // The player table ordered by name (names compared exactly, code unit by
    // code unit: "Ann" and "ann" are two players), so that the save file's
    // order and the first player are stable.
    using PlayerTable = std::map<std::u16string, PlayerRecord>;
    using HighScoreList = std::array<HighScoreEntry, kHighScoreCount>;

    // What a player block holds, read in full before any of it is used.
    struct Block {
        std::u16string currentName;
        std::vector<std::pair<std::u16string, PlayerRecord>> players;
        HighScoreList highScores;
    };

    // An empty table with the default high scores; installs itself as the
    // kitchen's current player.
    CPlayers();
    ~CPlayers() override;
    CPlayers(const CPlayers&) = delete;
    CPlayers& operator=(const CPlayers&) = delete;

    static HighScoreList DefaultHighScores();

    // The current player's record. When the current name is not in the table
    // the table's first player is selected; with no player at all a record
    // of defaults stands in, and what is written to it is dropped at the
    // next call.
    PlayerRecord& GetCurrentPlayer();
    // The record of `name`, or null.
    PlayerRecord* FindPlayer(const std::u16string& name);
    // The record of `name`, added with defaults when missing.
    PlayerRecord& FindOrAddPlayer(const std::u16string& name);
    // Adds a new player with defaults (an empty, too long or existing name
    // changes nothing; false then). When no player is current the new one
    // becomes current, without taking its settings.
    bool AddPlayer(const std::u16string& name);
    // Erases the player; the current name is left as it is.
    void RemovePlayer(const std::u16string& name);
    // Makes `name` current: the running settings are stored into the record
    // of the player who was current, then the kitchen is told and the new
    // player's settings applied.
    void SelectPlayer(const std::u16string& name);

    // Enters the current player's total score into the high-score list; true
    // when it entered (the properties "NewHighScore" and "NewHighScoreName"
    // are then set).
    bool CheckNewHighScore();
    // True when a trophy waits to be shown, or an item of the trophy room
    // can be bought and the player is past the first level.
    bool HasTrophyRoomNews();
    int GetGlobalLevelNumber();
    // Whether playing level `levelNumber` now is a replay, which only
    // improves the level's best results: any level but the next one to
    // play, and every level once the game is finished (the progress then
    // rests on the first level of the last restaurant, which has been won
    // like all the others).
    bool IsReplay(int levelNumber);
    // The story before / after the current level number; -1 for none.
    int GetStoryBefore();
    int GetStoryAfter();
    // The bonus kind of the current level number; 0 for an ordinary level.
    int GetBonusKind();
    // The current record's level number (1 without a record).
    int GetLevelNumber() const;
    // The bonus level (1 to 6) that the current level number stands for; -1
    // for an ordinary level.
    int GetBonusLevelIndex() const;
    // The bonus level that follows the level the record names has not been
    // won yet (its best score is 0), nor played to its end.
    bool IsBonusLevelDue() const;

    const std::u16string& GetCurrentName() const { return m_currentName; }
    const PlayerTable& GetPlayerTable() const { return m_players; }
    const HighScoreList& GetHighScores() const { return m_highScores; }

    // Writes the player block in the layout of `version` (35 to 38), after
    // storing the running settings into the current record.
    bool Save(GF::COutputStream& out, int32_t version);
    // Reads a whole player block of `version` into `block`; false (logged)
    // when any of it is refused.
    static bool ReadBlock(GF::CInputStream& in, int32_t version, Block& block);
    // Takes in a block that has been read: new names are added (a name the
    // table holds keeps its record), the high scores replaced and the current
    // name set; then the current player's hint flags go to the kitchen and
    // its settings are applied.
    void Load(Block block);
    // ReadBlock, then Load when it succeeded.
    bool Load(GF::CInputStream& in, int32_t version);

    // ICurrentPlayer
    bool HasPlayer() const override;
    bool GetHintFlag(int index) const override;
    void ClearHintFlag(int index) override;

private:
    // The record GetCurrentPlayer would give, without selecting anything;
    // null when the table is empty.
    const PlayerRecord* PeekCurrentPlayer() const;
    // The current record for a change from the kitchen; null without one.
    PlayerRecord* CurrentForChange();

    PlayerTable m_players;
    HighScoreList m_highScores;
    std::u16string m_currentName;
    // Stands in for the current record while the table is empty.
    PlayerRecord m_noPlayer;
};

// The one players table, made on first access.
GF::THolder<CPlayers> GetPlayers();
// Lets the table go (tests; the shutdown releases it with the others).
void ReleasePlayers();

// The game's block of the save file built by hand from its byte layout, with
// no help from the code under test: records field by field at their offsets,
// strings with their 7-bit length, and the framing of every version. Also
// records with a different value in every field, and a snapshot of a
// players table to compare.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/core/Crc32.h"
#include "game/flow/players/Players.h"

namespace save_layout {

class Bytes {
public:
    void U8(int value) { m_bytes.push_back(static_cast<uint8_t>(value)); }
    void Be32(int32_t value)
    {
        const auto v = static_cast<uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8)
            U8(static_cast<int>((v >> shift) & 0xFF));
    }
    void Length(uint32_t value)
    {
        do {
            const uint32_t low = value & 0x7F;
            value >>= 7;
            U8(static_cast<int>(low | (value != 0 ? 0x80 : 0)));
        } while (value != 0);
    }
    void WStr(const std::u16string& text)
    {
        Length(static_cast<uint32_t>(text.size()));
        for (const char16_t unit : text) {
            U8(unit >> 8);
            U8(unit & 0xFF);
        }
    }
    void Append(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    size_t Size() const { return m_bytes.size(); }
    std::vector<uint8_t>& Data() { return m_bytes; }
    const std::vector<uint8_t>& Data() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Offsets of the record layout used by the tests that change one field.
enum RecordOffset : size_t {
    kMapIntro = 0,
    kRestaurant = 30,
    kLevel = 34,
    kFullScreen = 45,
    kMusicVolume = 42,
    kLevels = 46,
    kTrophies = 496,
    kHints = 521,
    kStoriesBefore = 539,
    kBonus = 590,
    kLevelNumber = 614,
    kStoriesAfter = 618,
    kLaterHints = 669,
    kReceptNotice = 670,
    kBonusPlayed = 671,
};

// A record in the version-35 layout (614 bytes, eighteen hint flags);
// version 36 adds the level number and the after-level stories (669 bytes);
// version 37 the nineteenth hint flag and the new-recipe notice flag (671
// bytes); version 38 a flag for each bonus level played to its end (677
// bytes).
inline std::vector<uint8_t> Record(const PlayerRecord& r, int version)
{
    Bytes b;
    b.U8(r.mapIntroPending);
    b.U8(r.helpPending);
    b.Be32(r.receptCount);
    b.Be32(r.cheapestItemPrice);
    b.Be32(r.heartTotal);
    b.Be32(r.spareCounter);
    b.Be32(r.totalScore);
    b.Be32(r.completedOrderTotal);
    b.Be32(r.quickOrderTotal);
    b.Be32(r.restaurant);
    b.Be32(r.level);
    b.U8(r.gameFinished);
    b.U8(r.restaurantFinished);
    b.U8(r.levelAdvanced);
    b.U8(r.introShown);
    b.U8(r.settings.musicVolume);
    b.U8(r.settings.soundVolume);
    b.U8(r.settings.customCursor);
    b.U8(r.settings.fullScreen);
    for (size_t i = 0; i < 50; ++i) {
        b.U8(r.levelRank[i]);
        b.Be32(r.levelScore[i]);
        b.Be32(r.levelHearts[i]);
    }
    for (const int32_t state : r.trophyState)
        b.U8(state);
    for (size_t i = 0; i < 18; ++i)
        b.U8(r.hintFlags[i]);
    for (const int32_t story : r.storyBefore)
        b.U8(story);
    for (const int32_t score : r.bonusScore)
        b.Be32(score);
    if (version >= 36) {
        b.Be32(r.levelNumber);
        for (const int32_t story : r.storyAfter)
            b.U8(story);
    }
    if (version >= 37) {
        b.U8(r.hintFlags[18]);
        b.U8(r.receptNoticePending);
    }
    if (version >= 38) {
        for (const bool played : r.bonusPlayed)
            b.U8(played);
    }
    return b.Data();
}

struct Player {
    std::u16string name;
    PlayerRecord record;
};

// The player block: current name, count, players, eight high scores.
inline std::vector<uint8_t> PlayerBlock(const std::u16string& current, const std::vector<Player>& players,
                                        const CPlayers::HighScoreList& scores, int version)
{
    Bytes b;
    b.WStr(current);
    b.Be32(static_cast<int32_t>(players.size()));
    for (const Player& p : players) {
        b.WStr(p.name);
        b.Append(Record(p.record, version));
    }
    for (const HighScoreEntry& e : scores) {
        b.Be32(e.score);
        b.WStr(e.name);
    }
    return b.Data();
}

// The whole game block: version 35 is the version word and the player
// block; versions 36 to 38 frame the player block with its length and
// CRC-32.
inline std::vector<uint8_t> GameBlock(const std::vector<uint8_t>& playerBlock, int version)
{
    Bytes b;
    b.Be32(version);
    if (version >= 36)
        b.Be32(static_cast<int32_t>(playerBlock.size()));
    b.Append(playerBlock);
    if (version >= 36)
        b.Be32(static_cast<int32_t>(GF::Crc32(playerBlock)));
    return b.Data();
}

// A record with a different, valid value in every field (seeded, so that
// two players differ too).
inline PlayerRecord Distinct(int seed)
{
    PlayerRecord r;
    r.settings = CPlayerSettings{(10 + seed) % 101, (90 + 3 * seed) % 101, seed % 2 == 0, seed % 2 == 1};
    r.cheapestItemPrice = 1000 + seed;
    r.quickOrderTotal = 2000 + seed;
    r.spareCounter = -3000 - seed;
    r.heartTotal = 4000 + seed;
    r.totalScore = 0x01020304 + seed;
    r.completedOrderTotal = 6000 + seed;
    r.restaurant = 6;
    r.level = 1 + seed % 9;
    r.levelNumber = 1 + (29 + seed) % PlayerRecord::kMaxLevelNumber;
    r.restaurantFinished = true;
    r.gameFinished = false;
    r.levelAdvanced = true;
    r.introShown = true;
    for (size_t i = 0; i < r.bonusScore.size(); ++i) {
        r.bonusScore[i] = static_cast<int32_t>(700 * i) + seed;
        r.bonusPlayed[i] = (i + seed) % 2 == 0;
    }
    for (size_t i = 0; i < 50; ++i) {
        r.levelRank[i] = static_cast<int32_t>((i + seed) % 5);
        r.levelScore[i] = static_cast<int32_t>(i * 1000) + seed;
        r.levelHearts[i] = static_cast<int32_t>(i * 3) + seed;
    }
    for (size_t i = 0; i < r.trophyState.size(); ++i)
        r.trophyState[i] = static_cast<int32_t>((i + seed) % 3);
    for (size_t i = 0; i < r.hintFlags.size(); ++i)
        r.hintFlags[i] = (i + seed) % 3 == 0;
    for (size_t i = 0; i < r.storyBefore.size(); ++i) {
        r.storyBefore[i] = static_cast<int32_t>((i * 7 + seed) % 65) - 1;
        r.storyAfter[i] = static_cast<int32_t>((i * 11 + seed) % 65) - 1;
    }
    // Story 63 before level 51 is what older files hold there by default,
    // and is read as none; a record of the game never holds it.
    if (r.storyBefore[50] == 63)
        r.storyBefore[50] = 62;
    r.receptCount = 88 + seed;
    r.receptNoticePending = seed % 2 == 1;
    r.helpPending = false;
    r.mapIntroPending = seed % 2 == 0;
    return r;
}

// What a players table holds.
struct State {
    std::u16string current;
    CPlayers::PlayerTable players;
    CPlayers::HighScoreList scores;

    bool operator==(const State&) const = default;
};

inline State Snapshot(const CPlayers& players)
{
    return State{players.GetCurrentName(), players.GetPlayerTable(), players.GetHighScores()};
}

}  // namespace save_layout

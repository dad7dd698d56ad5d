// PlayerRecord: one player's profile: the settings the player takes along,
// the progress through the seven restaurants, the best result of every level
// and bonus level, running totals, the trophy states, the hint flags, the
// story dialogs still to show and a few one-time flags (the new-recipe
// notice still due among them). It reads and writes itself in the record
// layout of the game's block of the save file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/core/InputStream.h"
#include "framework/core/OutputStream.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/common/player/ICurrentPlayer.h"
#include "game/flow/players/PlayerSettings.h"

// Versions of the game's block of the save file. 35 is the first layout;
// 36 adds the level number and the after-level stories to each record
// (which 35 loses over a restart) and guards the block with its length and
// a checksum; 37 adds, at the end of each record, the hint flags past the
// first eighteen and whether the new-recipe notice is still due; 38 adds,
// after those, which bonus levels have been played to their end. All four
// are read; 38 is written.
inline constexpr int32_t kSaveFormat35 = 35;
inline constexpr int32_t kSaveFormat36 = 36;
inline constexpr int32_t kSaveFormat37 = 37;
inline constexpr int32_t kSaveFormat38 = 38;
inline constexpr int32_t kSaveFormatCurrent = kSaveFormat38;

struct PlayerRecord {
    static constexpr int kBonusCount = 6;
    static constexpr int kStoryCount = 51;
    static constexpr int kHintCount = ICurrentPlayer::kHintCount;
    static constexpr int kTrophyCount = 25;
    // Ranks a level can be won with ("rang"), 0 for not won.
    static constexpr int kMaxRank = 4;
    // Trophy states: 0 not won, 1 won, 2 won and not yet shown.
    static constexpr int kMaxTrophyState = 2;
    // Story ids of the story dialogs; -1 for none.
    static constexpr int kNoStory = -1;
    static constexpr int kMaxStoryId = 63;
    // The level number runs one past the last level once the game is won
    // (the game screen counts on after each won level).
    static constexpr int kMaxLevelNumber = kLevelCount + 1;
    // Money, level scores, hearts and the other running totals stay within
    // plus or minus this bound, far beyond what any game reaches, so that
    // the sum of two of them always fits: a save file holding any other
    // number has it brought within the bound when it is read.
    static constexpr int32_t kMaxCounter = 1'000'000'000;
    // Adds `amount` to `counter`, the result held within the bound.
    static void AddToCounter(int32_t& counter, int64_t amount);

    // Hint flags in the record's first layout; the flags after them come at
    // the end of a version-37 record. A file of an older version holds no
    // flag for them: those hints read as not yet shown.
    static constexpr int kFirstHintCount = 18;
    static_assert(kHintCount >= kFirstHintCount);

    // Bytes of a record in the save file, by format version.
    static constexpr size_t kSize35 = 614;
    static constexpr size_t kSize36 = kSize35 + 4 + kStoryCount;
    static constexpr size_t kSize37 = kSize36 + (kHintCount - kFirstHintCount) + 1;
    static constexpr size_t kSize38 = kSize37 + kBonusCount;
    // Record size of a format version; 0 for a version without records.
    static constexpr size_t SizeOf(int32_t version)
    {
        switch (version) {
        case kSaveFormat35:
            return kSize35;
        case kSaveFormat36:
            return kSize36;
        case kSaveFormat37:
            return kSize37;
        case kSaveFormat38:
            return kSize38;
        default:
            return 0;
        }
    }

    // A new player's record.
    PlayerRecord();

    // Every field to the defaults of a new player.
    void Reset();

    // Writes the record in the layout of `version` (35 to 38); false
    // when the stream did not take every byte or the version is unknown.
    bool Write(GF::COutputStream& out, int32_t version) const;
    // Reads a record of `version` (35 to 38). Every range is checked; a
    // record that ends early or holds a value the game never writes is
    // refused (false, logged) and this record is left as it was. Fields a
    // version does not hold keep their defaults.
    bool Read(GF::CInputStream& in, int32_t version);

    bool operator==(const PlayerRecord&) const = default;

    CPlayerSettings settings;
    int32_t cheapestItemPrice = 0;
    int32_t quickOrderTotal = 0;
    // Kept and saved; nothing changes it.
    int32_t spareCounter = 0;
    int32_t heartTotal = 0;
    int32_t totalScore = 0;
    int32_t completedOrderTotal = 0;
    // The next level to play inside the current restaurant, 1-based.
    int32_t level = 1;
    // The global number of the level being played or about to be played.
    int32_t levelNumber = 1;
    int32_t restaurant = 1;
    bool restaurantFinished = false;
    bool gameFinished = false;
    bool levelAdvanced = false;
    std::array<int32_t, kBonusCount> bonusScore{};
    // The bonus level has been played to its end, won or lost: the map's
    // Continue offers it no more (a quit before its end leaves it offered).
    // Kept in the save, so that a lost bonus level does not come back after
    // a restart; an older file holds none, and its lost bonus levels are
    // offered once more.
    std::array<bool, kBonusCount> bonusPlayed{};
    std::array<int32_t, kLevelCount> levelRank{};
    std::array<int32_t, kLevelCount> levelScore{};
    std::array<int32_t, kLevelCount> levelHearts{};
    bool introShown = false;
    std::array<int32_t, kTrophyCount> trophyState{};
    std::array<bool, kHintCount> hintFlags{};
    // By level number - 1: the story to show before that level.
    std::array<int32_t, kStoryCount> storyBefore{};
    // By level number: the story to show after that level.
    std::array<int32_t, kStoryCount> storyAfter{};
    int32_t receptCount = 0;
    // The new-recipe notice of the level won last is still to be shown: set
    // by a first win of a level that teaches recipes, cleared by the notice.
    // Kept in the save, so that a quit before the notice costs it nothing.
    bool receptNoticePending = false;
    bool helpPending = true;
    bool mapIntroPending = true;
};

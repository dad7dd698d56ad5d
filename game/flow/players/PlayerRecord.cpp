#include "game/flow/players/PlayerRecord.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "framework/core/DataEncoding.h"
#include "framework/core/EngineLog.h"

namespace {

// Default stories before a level, by level number - 1; every other entry
// holds none.
constexpr std::pair<int, int> kDefaultStoryBefore[] = {
    {0, 0},   {1, 1},   {3, 2},   {4, 36},  {5, 3},   {6, 4},   {7, 5},   {8, 6},   {9, 7},   {10, 37},
    {11, 8},  {12, 10}, {14, 11}, {16, 12}, {17, 38}, {18, 13}, {19, 14}, {21, 15}, {22, 39}, {23, 16},
    {24, 17}, {26, 18}, {27, 19}, {28, 20}, {30, 21}, {32, 40}, {33, 22}, {34, 23}, {36, 24}, {38, 25},
    {40, 41}, {41, 26}, {43, 27}, {44, 51}, {45, 53}, {46, 55}, {47, 57}, {48, 59}, {49, 61},
};
// What files written by earlier versions hold before level 51 when the
// player has not got there: the finale's story, which those versions played
// again after the last level. No level starts with it.
constexpr size_t kAfterLastLevel = PlayerRecord::kStoryCount - 1;
constexpr int kOldStoryAfterLastLevel = PlayerRecord::kMaxStoryId;
// Default stories after a level, by level number: the last restaurant's.
constexpr std::pair<int, int> kDefaultStoryAfter[] = {
    {44, 50}, {45, 52}, {46, 54}, {47, 56}, {48, 58}, {49, 60}, {50, 62},
};

// Big-endian fields into a record's bytes.
class RecordWriter {
public:
    explicit RecordWriter(std::span<uint8_t> bytes) : m_bytes(bytes) {}

    void Int32(int32_t value)
    {
        const auto v = static_cast<uint32_t>(value);
        Put(uint8_t(v >> 24));
        Put(uint8_t(v >> 16));
        Put(uint8_t(v >> 8));
        Put(uint8_t(v));
    }
    // The low 8 bits of a small number.
    void Byte(int32_t value) { Put(static_cast<uint8_t>(value)); }
    void Flag(bool value) { Put(value ? 1 : 0); }

    size_t Position() const { return m_pos; }

private:
    void Put(uint8_t b) { m_bytes[m_pos++] = b; }

    std::span<uint8_t> m_bytes;
    size_t m_pos = 0;
};

// Big-endian fields out of a record's bytes, each range checked: the first
// field out of range is remembered and makes the record refused.
class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    int32_t Int32()
    {
        const uint32_t v = (uint32_t(Get()) << 24) | (uint32_t(Get()) << 16) | (uint32_t(Get()) << 8) | Get();
        return static_cast<int32_t>(v);
    }
    int32_t Int32In(const char* field, int32_t low, int32_t high) { return Check(field, Int32(), low, high); }
    // A signed byte, sign-extended.
    int32_t Byte() { return static_cast<int8_t>(Get()); }
    int32_t ByteIn(const char* field, int32_t low, int32_t high) { return Check(field, Byte(), low, high); }
    // The game writes flags as 0 or 1: any other byte is damage.
    bool Flag(const char* field) { return Check(field, Get(), 0, 1) != 0; }

    // The first field found out of range, or null.
    const char* BadField() const { return m_badField; }
    int32_t BadValue() const { return m_badValue; }
    size_t Position() const { return m_pos; }

private:
    uint8_t Get() { return m_bytes[m_pos++]; }
    int32_t Check(const char* field, int32_t value, int32_t low, int32_t high)
    {
        if ((value < low || value > high) && m_badField == nullptr) {
            m_badField = field;
            m_badValue = value;
        }
        return value;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    const char* m_badField = nullptr;
    int32_t m_badValue = 0;
};

// Brings `value` into [low, high] (to `fallback` when given); true when it
// had to change.
bool Bound(int32_t& value, int32_t low, int32_t high, std::optional<int32_t> fallback = std::nullopt)
{
    if (value >= low && value <= high)
        return false;
    value = fallback ? *fallback : std::clamp(value, low, high);
    return true;
}

// Brings the money, the scores, the hearts and the other running totals
// within the counters' bound; true when one had to change.
bool BoundCounters(PlayerRecord& r)
{
    constexpr int32_t max = PlayerRecord::kMaxCounter;
    bool changed = false;
    for (int32_t* counter : {&r.receptCount, &r.cheapestItemPrice, &r.heartTotal, &r.spareCounter, &r.totalScore,
                             &r.completedOrderTotal, &r.quickOrderTotal})
        changed |= Bound(*counter, -max, max);
    for (auto* list : {&r.levelScore, &r.levelHearts})
        for (int32_t& value : *list)
            changed |= Bound(value, -max, max);
    for (int32_t& score : r.bonusScore)
        changed |= Bound(score, -max, max);
    return changed;
}

// The record as the reader accepts it: what the game keeps in range anyway,
// so that a value gone wrong in play costs that value, never the file.
PlayerRecord Readable(PlayerRecord r, bool& changed)
{
    changed = Bound(r.restaurant, 1, kRestaurantCount);
    changed |= Bound(r.level, 1, LevelsInRestaurant(r.restaurant));
    changed |= Bound(r.levelNumber, 1, PlayerRecord::kMaxLevelNumber);
    changed |= Bound(r.settings.musicVolume, 0, 100);
    changed |= Bound(r.settings.soundVolume, 0, 100);
    for (int32_t& rank : r.levelRank)
        changed |= Bound(rank, 0, PlayerRecord::kMaxRank);
    for (int32_t& state : r.trophyState)
        changed |= Bound(state, 0, PlayerRecord::kMaxTrophyState);
    for (int32_t& story : r.storyBefore)
        changed |= Bound(story, PlayerRecord::kNoStory, PlayerRecord::kMaxStoryId, PlayerRecord::kNoStory);
    for (int32_t& story : r.storyAfter)
        changed |= Bound(story, PlayerRecord::kNoStory, PlayerRecord::kMaxStoryId, PlayerRecord::kNoStory);
    changed |= BoundCounters(r);
    return r;
}

}  // namespace

PlayerRecord::PlayerRecord()
{
    hintFlags.fill(true);
    storyBefore.fill(kNoStory);
    storyAfter.fill(kNoStory);
    for (const auto& [index, story] : kDefaultStoryBefore)
        storyBefore[static_cast<size_t>(index)] = story;
    for (const auto& [index, story] : kDefaultStoryAfter)
        storyAfter[static_cast<size_t>(index)] = story;
}

void PlayerRecord::AddToCounter(int32_t& counter, int64_t amount)
{
    const int64_t sum = std::clamp<int64_t>(counter, -kMaxCounter, kMaxCounter) +
                        std::clamp<int64_t>(amount, -int64_t{2} * kMaxCounter, int64_t{2} * kMaxCounter);
    counter = static_cast<int32_t>(std::clamp<int64_t>(sum, -kMaxCounter, kMaxCounter));
}

void PlayerRecord::Reset()
{
    *this = PlayerRecord();
}

bool PlayerRecord::Write(GF::COutputStream& out, int32_t version) const
{
    const size_t size = SizeOf(version);
    if (size == 0) {
        GF::EngineLog("Player record: no layout for save format %d", version);
        return false;
    }
    bool changed = false;
    const PlayerRecord r = Readable(*this, changed);
    if (changed)
        GF::EngineLog("Player record: values out of range written within range");
    std::array<uint8_t, kSize38> bytes{};
    RecordWriter w(bytes);
    w.Flag(r.mapIntroPending);
    w.Flag(r.helpPending);
    w.Int32(r.receptCount);
    w.Int32(r.cheapestItemPrice);
    w.Int32(r.heartTotal);
    w.Int32(r.spareCounter);
    w.Int32(r.totalScore);
    w.Int32(r.completedOrderTotal);
    w.Int32(r.quickOrderTotal);
    w.Int32(r.restaurant);
    w.Int32(r.level);
    w.Flag(r.gameFinished);
    w.Flag(r.restaurantFinished);
    w.Flag(r.levelAdvanced);
    w.Flag(r.introShown);
    w.Byte(r.settings.musicVolume);
    w.Byte(r.settings.soundVolume);
    w.Flag(r.settings.customCursor);
    w.Flag(r.settings.fullScreen);
    for (size_t i = 0; i < r.levelRank.size(); ++i) {
        w.Byte(r.levelRank[i]);
        w.Int32(r.levelScore[i]);
        w.Int32(r.levelHearts[i]);
    }
    for (const int32_t state : r.trophyState)
        w.Byte(state);
    for (const bool flag : std::span(r.hintFlags).first(kFirstHintCount))
        w.Flag(flag);
    for (const int32_t story : r.storyBefore)
        w.Byte(story);
    for (const int32_t score : r.bonusScore)
        w.Int32(score);
    if (version >= kSaveFormat36) {
        w.Int32(r.levelNumber);
        for (const int32_t story : r.storyAfter)
            w.Byte(story);
    }
    if (version >= kSaveFormat37) {
        for (const bool flag : std::span(r.hintFlags).subspan(kFirstHintCount))
            w.Flag(flag);
        w.Flag(r.receptNoticePending);
    }
    if (version >= kSaveFormat38) {
        for (const bool played : r.bonusPlayed)
            w.Flag(played);
    }
    return w.Position() == size && out.Write(bytes.data(), size) == size;
}

bool PlayerRecord::Read(GF::CInputStream& in, int32_t version)
{
    const size_t size = SizeOf(version);
    if (size == 0) {
        GF::EngineLog("Player record: no layout for save format %d", version);
        return false;
    }
    std::array<uint8_t, kSize38> bytes{};
    if (!GF::ReadExact(in, bytes.data(), size)) {
        GF::EngineLog("Player record: the data ends inside the record");
        return false;
    }

    PlayerRecord r;
    RecordReader rd(std::span<const uint8_t>(bytes.data(), size));
    r.mapIntroPending = rd.Flag("map intro flag");
    r.helpPending = rd.Flag("help flag");
    r.receptCount = rd.Int32();
    r.cheapestItemPrice = rd.Int32();
    r.heartTotal = rd.Int32();
    r.spareCounter = rd.Int32();
    r.totalScore = rd.Int32();
    r.completedOrderTotal = rd.Int32();
    r.quickOrderTotal = rd.Int32();
    r.restaurant = rd.Int32In("restaurant", 1, kRestaurantCount);
    r.level = rd.Int32In("level", 1, std::max(1, LevelsInRestaurant(r.restaurant)));
    r.gameFinished = rd.Flag("game finished flag");
    r.restaurantFinished = rd.Flag("restaurant finished flag");
    r.levelAdvanced = rd.Flag("level advanced flag");
    r.introShown = rd.Flag("intro flag");
    // A volume outside 0 to 100 is not the game's, but harmless: it is
    // brought back into range rather than costing the player the file.
    r.settings.musicVolume = std::clamp(rd.Byte(), 0, 100);
    r.settings.soundVolume = std::clamp(rd.Byte(), 0, 100);
    r.settings.customCursor = rd.Flag("custom cursor flag");
    r.settings.fullScreen = rd.Flag("full screen flag");
    for (size_t i = 0; i < r.levelRank.size(); ++i) {
        r.levelRank[i] = rd.ByteIn("level rank", 0, kMaxRank);
        r.levelScore[i] = rd.Int32();
        r.levelHearts[i] = rd.Int32();
    }
    for (int32_t& state : r.trophyState)
        state = rd.ByteIn("trophy state", 0, kMaxTrophyState);
    for (bool& flag : std::span(r.hintFlags).first(kFirstHintCount))
        flag = rd.Flag("hint flag");
    for (int32_t& story : r.storyBefore)
        story = rd.ByteIn("story before a level", kNoStory, kMaxStoryId);
    for (int32_t& score : r.bonusScore)
        score = rd.Int32();
    if (version >= kSaveFormat36) {
        r.levelNumber = rd.Int32In("level number", 1, kMaxLevelNumber);
        for (int32_t& story : r.storyAfter)
            story = rd.ByteIn("story after a level", kNoStory, kMaxStoryId);
    }
    // An older file holds neither: its later hints stay pending, as for a
    // new player, and no notice is due.
    if (version >= kSaveFormat37) {
        for (bool& flag : std::span(r.hintFlags).subspan(kFirstHintCount))
            flag = rd.Flag("hint flag");
        r.receptNoticePending = rd.Flag("new-recipe notice flag");
    }
    // An older file does not say which bonus levels were played: each one not
    // yet won is offered again.
    if (version >= kSaveFormat38) {
        for (bool& played : r.bonusPlayed)
            played = rd.Flag("bonus played flag");
    }
    if (rd.BadField() != nullptr) {
        GF::EngineLog("Player record refused: %s %d out of range", rd.BadField(), rd.BadValue());
        return false;
    }
    if (r.storyBefore[kAfterLastLevel] == kOldStoryAfterLastLevel)
        r.storyBefore[kAfterLastLevel] = kNoStory;
    // Money and totals beyond the bound are not the game's: they are brought
    // within it, which keeps the player and every later sum sound.
    if (BoundCounters(r))
        GF::EngineLog("Player record: money, scores or totals beyond %d brought within it", kMaxCounter);
    *this = r;
    return true;
}

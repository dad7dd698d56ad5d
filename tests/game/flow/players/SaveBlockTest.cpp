// The game's block of the save file, byte for byte: the version-35 layout
// read and written, versions 35 and 36 read with what they lack as a new
// player has it, versions 37 and 38 read back field for field, and every refused
// count, length, range and checksum leaving the table as it was.
#include "game/flow/players/SaveBlock.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/core/MemoryInputStream.h"
#include "framework/core/MemoryOutputStream.h"
#include "tests/game/flow/players/PlayersFixture.h"
#include "tests/game/flow/players/SaveLayout.h"

namespace {

using namespace save_layout;

class SaveBlockTest : public PlayersTest {
protected:
    std::vector<uint8_t> Write(int version)
    {
        GF::CMemoryOutputStream out;
        EXPECT_TRUE(WriteSaveBlock(*players, out, version));
        return out.GetBytes();
    }
    bool Read(const std::vector<uint8_t>& bytes)
    {
        GF::CMemoryInputStream in(bytes);
        return ReadSaveBlock(*players, in);
    }
    // A fresh table, as at start-up.
    void Fresh()
    {
        ReleasePlayers();
        players = GetPlayers();
    }

    // Two players (Bob current) and a changed high-score list.
    static CPlayers::HighScoreList Scores()
    {
        CPlayers::HighScoreList scores = CPlayers::DefaultHighScores();
        scores[2] = {850, u"Bob"};
        scores[7] = {350, u""};
        return scores;
    }
    static std::vector<Player> TwoPlayers() { return {{u"Ann", Distinct(1)}, {u"Bob", Distinct(2)}}; }

    // The block of one current player "Ann" whose record is `record`, as
    // bytes of that version's layout.
    static std::vector<uint8_t> AnnWithRecord(const std::vector<uint8_t>& record, int version)
    {
        Bytes b;
        b.WStr(u"Ann");
        b.Be32(1);
        b.WStr(u"Ann");
        b.Append(record);
        for (const HighScoreEntry& e : CPlayers::DefaultHighScores()) {
            b.Be32(e.score);
            b.WStr(e.name);
        }
        return GameBlock(b.Data(), version);
    }
};

TEST_F(SaveBlockTest, Version35LayoutIsReadAndWrittenByteForByte)
{
    const std::vector<Player> written = TwoPlayers();
    const std::vector<uint8_t> file = GameBlock(PlayerBlock(u"Bob", written, Scores(), 35), 35);
    size_t scoreBytes = 0;
    for (const HighScoreEntry& e : Scores())
        scoreBytes += 4 + 1 + 2 * e.name.size();
    ASSERT_EQ(file.size(), 4 + 7 + 4 + 2 * (7 + 614) + scoreBytes);
    ASSERT_TRUE(Read(file));

    State want{u"Bob", {}, Scores()};
    for (const Player& p : written) {
        PlayerRecord record = p.record;
        // Not in the version-35 layout: the defaults after a load.
        record.levelNumber = 1;
        record.storyAfter = PlayerRecord().storyAfter;
        record.hintFlags[Hints::kClosingTime] = true;
        record.receptNoticePending = false;
        record.bonusPlayed = {};
        want.players.emplace(p.name, record);
    }
    EXPECT_EQ(Snapshot(*players), want);
    // Bob's settings are in force...
    const CPlayerSettings& bob = Distinct(2).settings;
    ExpectRunning(bob.musicVolume, bob.soundVolume, bob.customCursor, bob.fullScreen);
    // ...so that the same bytes are written back.
    EXPECT_EQ(Write(35), file);
}

TEST_F(SaveBlockTest, LayoutDetails)
{
    // No player: the empty name, the count 0 and the eight entries.
    size_t scoreBytes = 0;
    for (const HighScoreEntry& e : CPlayers::DefaultHighScores())
        scoreBytes += 4 + 1 + 2 * e.name.size();
    const std::vector<uint8_t> empty = Write(35);
    EXPECT_EQ(empty.size(), 4 + 1 + 4 + scoreBytes);
    EXPECT_EQ(std::vector<uint8_t>(empty.begin(), empty.begin() + 9),
              (std::vector<uint8_t>{0, 0, 0, 0x23, 0, 0, 0, 0, 0}));

    // One player "Ann": 7 + 614 bytes more, the name and a fresh record.
    players->AddPlayer(u"Ann");
    properties->SetInt("MusicVolume", 60);
    properties->SetInt("SoundVolume", 100);
    const std::vector<uint8_t> one = Write(35);
    ASSERT_EQ(one.size(), empty.size() + 6 + 7 + 614);  // the current name too
    const size_t name = 4 + 7 + 4;
    EXPECT_EQ(std::vector<uint8_t>(one.begin() + name, one.begin() + name + 7),
              (std::vector<uint8_t>{0x03, 0x00, 0x41, 0x00, 0x6E, 0x00, 0x6E}));
    const size_t record = name + 7;
    EXPECT_EQ(one[record + 0], 0x01);
    EXPECT_EQ(one[record + 1], 0x01);
    EXPECT_EQ(std::vector<uint8_t>(one.begin() + record + 42, one.begin() + record + 46),
              (std::vector<uint8_t>{0x3C, 0x64, 0x00, 0x01}));
    EXPECT_EQ(one[record + kStoriesBefore + 2], 0xFF);  // no story before level 3

    players->GetCurrentPlayer().levelRank[0] = 3;
    EXPECT_EQ(Write(35)[record + kLevels], 0x03);

    // A name of 200 units has the length bytes C8 01.
    Fresh();
    players->AddPlayer(std::u16string(200, u'n'));
    const std::vector<uint8_t> longName = Write(35);
    EXPECT_EQ(longName[4], 0xC8);
    EXPECT_EQ(longName[5], 0x01);
    Fresh();
    ASSERT_TRUE(Read(longName));
    EXPECT_NE(players->FindPlayer(std::u16string(200, u'n')), nullptr);
}

TEST_F(SaveBlockTest, Versions37And38KeepEveryFieldAndAreGuardedByLengthAndChecksum)
{
    for (const int version : {37, 38}) {
        SCOPED_TRACE(version);
        Fresh();
        for (const Player& p : TwoPlayers())
            players->FindOrAddPlayer(p.name) = p.record;
        PlayerRecord& last = players->FindOrAddPlayer(u"Cy");
        last = Distinct(3);
        last.levelNumber = 51;  // the game won: one past the last level
        last.restaurant = 7;
        last.level = 1;
        last.gameFinished = true;
        players->AddPlayer(u"Bob");  // the first name added is current
        const CPlayerSettings& bob = Distinct(2).settings;
        SetRunning(bob.musicVolume, bob.soundVolume, bob.customCursor, bob.fullScreen);
        players->CheckNewHighScore();
        const State before = Snapshot(*players);

        // Every value is the game's own: nothing to bring within range.
        engine.ClearRecords();
        const std::vector<uint8_t> file = Write(version);
        EXPECT_EQ(engine.LogLines(), std::vector<std::string>{});
        std::vector<Player> want;
        for (const auto& [name, record] : before.players)
            want.push_back({name, record});
        EXPECT_EQ(file, GameBlock(PlayerBlock(before.current, want, before.scores, version), version));
        // The version written by default.
        if (version == kSaveFormatCurrent) {
            EXPECT_EQ(Write(kSaveFormatCurrent), file);
        }

        Fresh();
        ASSERT_TRUE(Read(file));
        State expected = before;
        // Version 37 holds no bonus level played: each not won is offered again.
        if (version == 37) {
            for (auto& [name, record] : expected.players)
                record.bonusPlayed = {};
        }
        EXPECT_EQ(Snapshot(*players), expected);
    }
}

// A file of an older version: the player who opened the cooking book (hint
// 9 used up) has never had a flag for the closing-time lesson, which reads
// as not yet seen; no new-recipe notice is due; no bonus level reads as
// played to its end (a lost one is offered again); every field the version
// holds is kept, and the record written back in the current version reads
// the same again.
TEST_F(SaveBlockTest, OlderVersionsReadTheNewFlagsAsANewPlayerHasThem)
{
    const struct {
        int version;
        size_t size;
    } versions[] = {{35, 614}, {36, 669}, {37, 671}};
    for (const auto& v : versions) {
        SCOPED_TRACE(v.version);
        for (const int seed : {1, 2}) {
            PlayerRecord old = Distinct(seed);
            old.hintFlags[Hints::kCookingBook] = false;
            old.hintFlags[Hints::kClosingTime] = false;
            old.receptNoticePending = true;
            const std::vector<uint8_t> bytes = Record(old, v.version);
            ASSERT_EQ(bytes.size(), v.size);
            Fresh();
            ASSERT_TRUE(Read(AnnWithRecord(bytes, v.version)));
            const PlayerRecord* read = players->FindPlayer(u"Ann");
            ASSERT_NE(read, nullptr);

            PlayerRecord want = old;
            want.bonusPlayed = {};
            if (v.version < 37) {
                want.hintFlags[Hints::kClosingTime] = true;
                want.receptNoticePending = false;
            }
            if (v.version == 35) {
                want.levelNumber = 1;
                want.storyAfter = PlayerRecord().storyAfter;
            }
            EXPECT_EQ(*read, want);
            EXPECT_FALSE(read->hintFlags[Hints::kCookingBook]);

            const std::vector<uint8_t> current = Write(kSaveFormatCurrent);
            Fresh();
            ASSERT_TRUE(Read(current));
            EXPECT_EQ(*players->FindPlayer(u"Ann"), want);
        }
    }
}

TEST_F(SaveBlockTest, RefusedBlocksLeaveTheTableAsItWas)
{
    // One player of each version, to change one field of.
    const PlayerRecord good = Distinct(2);
    auto blockWith = [&](int version, size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> record = Record(good, version);
        std::copy(bytes.begin(), bytes.end(), record.begin() + static_cast<std::ptrdiff_t>(offset));
        return AnnWithRecord(record, version);
    };
    auto be32 = [](int32_t v) {
        Bytes b;
        b.Be32(v);
        return b.Data();
    };
    auto framed = [](int version, const std::vector<uint8_t>& playerBlock) { return GameBlock(playerBlock, version); };
    const std::vector<uint8_t> goodBlock36 = PlayerBlock(u"Ann", {{u"Ann", good}}, CPlayers::DefaultHighScores(), 36);
    const std::vector<uint8_t> goodBlock37 = PlayerBlock(u"Ann", {{u"Ann", good}}, CPlayers::DefaultHighScores(), 37);
    const std::vector<uint8_t> goodBlock38 = PlayerBlock(u"Ann", {{u"Ann", good}}, CPlayers::DefaultHighScores(), 38);

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases = {
        {"flag 2", blockWith(35, kMapIntro, {2})},
        {"flag 0x80", blockWith(35, kFullScreen, {0x80})},
        {"hint flag 0xFF", blockWith(35, kHints + 17, {0xFF})},
        {"restaurant 0", blockWith(35, kRestaurant, be32(0))},
        {"restaurant 8", blockWith(35, kRestaurant, be32(8))},
        {"level 0", blockWith(35, kLevel, be32(0))},
        {"level 10 of restaurant 6", blockWith(35, kLevel, be32(10))},
        {"level 6 of restaurant 1", blockWith(35, kRestaurant, {0, 0, 0, 1, 0, 0, 0, 6})},
        {"rank 5", blockWith(35, kLevels + 9 * 49, {5})},
        {"rank -1", blockWith(35, kLevels, {0xFF})},
        {"trophy state 3", blockWith(35, kTrophies + 24, {3})},
        {"trophy state -1", blockWith(35, kTrophies, {0xFF})},
        {"story 64", blockWith(35, kStoriesBefore + 50, {64})},
        {"story -2", blockWith(35, kStoriesBefore, {0xFE})},
        {"level number 0", blockWith(36, kLevelNumber, be32(0))},
        {"level number 52", blockWith(36, kLevelNumber, be32(52))},
        {"story after 64", blockWith(36, kStoriesAfter + 50, {64})},
        {"later hint flag 2", blockWith(37, kLaterHints, {2})},
        {"new-recipe notice flag 0xFF", blockWith(37, kReceptNotice, {0xFF})},
        {"bonus played flag 2", blockWith(38, kBonusPlayed + 5, {2})},
        {"version 34", framed(34, PlayerBlock(u"Ann", {{u"Ann", good}}, CPlayers::DefaultHighScores(), 35))},
        {"version 39", framed(39, goodBlock38)},
        {"version-36 players framed as 37", framed(37, goodBlock36)},
        {"version-37 players framed as 36", framed(36, goodBlock37)},
        {"version-37 players framed as 38", framed(38, goodBlock37)},
        {"version-38 players framed as 37", framed(37, goodBlock38)},
        {"version only", be32(37)},
        {"nothing", {}},
    };
    auto withPlayers = [&](const std::u16string& current, int32_t count, const std::vector<std::u16string>& names) {
        Bytes b;
        b.WStr(current);
        b.Be32(count);
        for (const std::u16string& n : names) {
            b.WStr(n);
            b.Append(Record(good, 35));
        }
        for (const HighScoreEntry& e : CPlayers::DefaultHighScores()) {
            b.Be32(e.score);
            b.WStr(e.name);
        }
        return framed(35, b.Data());
    };
    const std::u16string tooLong(CPlayers::kMaxNameLength + 1, u'x');
    cases.push_back({"player count -1", withPlayers(u"", -1, {})});
    cases.push_back({"more players than the data holds", withPlayers(u"", 1000000, {u"Ann"})});
    cases.push_back({"count larger than the players", withPlayers(u"", 2, {u"Ann"})});
    cases.push_back({"empty player name", withPlayers(u"", 1, {u""})});
    cases.push_back({"player name too long", withPlayers(u"", 1, {tooLong})});
    cases.push_back({"current name too long", withPlayers(tooLong, 0, {})});
    {
        std::vector<uint8_t> file = withPlayers(u"", 0, {});
        file.resize(file.size() - 3);
        cases.push_back({"high scores cut", file});
    }
    {
        std::vector<uint8_t> file = framed(36, goodBlock36);
        file[40] ^= 0x10;
        cases.push_back({"checksum does not match", file});
    }
    {
        std::vector<uint8_t> longer = goodBlock36;
        longer.push_back(0);
        cases.push_back({"a byte after the players", framed(36, longer)});
    }
    {
        std::vector<uint8_t> file = framed(36, goodBlock36);
        file[4] = 0x7F;  // a length far beyond the data
        cases.push_back({"length beyond the data", file});
    }
    {
        std::vector<uint8_t> file = framed(36, goodBlock36);
        file.pop_back();
        cases.push_back({"checksum cut", file});
    }
    {
        std::vector<uint8_t> file = framed(37, goodBlock37);
        file.resize(file.size() - 7);
        cases.push_back({"version 37 cut", file});
    }
    {
        std::vector<uint8_t> file = framed(38, goodBlock38);
        file.resize(file.size() - 5);
        cases.push_back({"version 38 cut", file});
    }

    players->AddPlayer(u"Keep");
    players->GetCurrentPlayer().totalScore = 77;
    const State before = Snapshot(*players);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Read(c.file));
        EXPECT_EQ(Snapshot(*players), before);
    }
    // The unchanged blocks of every version read.
    for (const int version : {35, 36, 37, 38})
        EXPECT_TRUE(Read(blockWith(version, kMapIntro, {good.mapIntroPending}))) << version;
}

// A stream that cannot tell how much it holds (as a pipe cannot): the length
// a block claims is all there is to judge it by.
class StreamOfUnknownLength : public GF::CInputStream {
public:
    explicit StreamOfUnknownLength(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    size_t Read(void* buffer, size_t count) override
    {
        const size_t n = std::min(count, bytes_.size() - pos_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), n, static_cast<uint8_t*>(buffer));
        pos_ += n;
        return n;
    }
    size_t Skip(size_t count) override
    {
        const size_t n = std::min(count, bytes_.size() - pos_);
        pos_ += n;
        return n;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

TEST_F(SaveBlockTest, AnOverlongBlockIsRefusedByItsLengthAlone)
{
    const std::vector<uint8_t> good =
        GameBlock(PlayerBlock(u"Ann", {{u"Ann", Distinct(2)}}, CPlayers::DefaultHighScores(), 37), 37);
    // The good block reads from such a stream too.
    {
        StreamOfUnknownLength in(good);
        ASSERT_TRUE(ReadSaveBlock(*players, in));
    }
    Fresh();
    players->AddPlayer(u"Keep");
    const State before = Snapshot(*players);
    // A length just past the largest block allowed.
    const uint32_t length = (16u << 20) + 1;
    std::vector<uint8_t> file = good;
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    StreamOfUnknownLength in(file);
    EXPECT_FALSE(ReadSaveBlock(*players, in));
    EXPECT_EQ(Snapshot(*players), before);
    // Refused for its length, before room is made for it.
    EXPECT_TRUE(engine.ContainsLog("Save block refused: a block of " + std::to_string(length) + " bytes"));

    // A negative player count, with nothing to measure it against.
    Bytes negative;
    negative.WStr(u"");
    negative.Be32(-1);
    for (const HighScoreEntry& e : CPlayers::DefaultHighScores()) {
        negative.Be32(e.score);
        negative.WStr(e.name);
    }
    StreamOfUnknownLength negativeIn(GameBlock(negative.Data(), 35));
    EXPECT_FALSE(ReadSaveBlock(*players, negativeIn));
    EXPECT_EQ(Snapshot(*players), before);
}

// The longest name a player may have is saved and read back in every
// format, as the current player's, a player's and a high-score name.
TEST_F(SaveBlockTest, TheLongestNamesSurviveASave)
{
    const std::u16string longest(CPlayers::kMaxNameLength, u'L');
    for (const int version : {35, 36, 37, 38}) {
        SCOPED_TRACE(version);
        Fresh();
        ASSERT_TRUE(players->AddPlayer(longest));
        players->GetCurrentPlayer().totalScore = 5000;
        ASSERT_TRUE(players->CheckNewHighScore());
        const std::vector<uint8_t> file = Write(version);
        const State before = Snapshot(*players);
        ASSERT_EQ(before.scores[0].name, longest);
        Fresh();
        ASSERT_TRUE(Read(file));
        EXPECT_EQ(Snapshot(*players), before);
    }
}

TEST_F(SaveBlockTest, TwoPlayersOfOneNameKeepTheFirst)
{
    const std::vector<Player> written = {{u"Ann", Distinct(1)}, {u"ann", Distinct(3)}, {u"Ann", Distinct(2)}};
    ASSERT_TRUE(Read(GameBlock(PlayerBlock(u"Ann", written, CPlayers::DefaultHighScores(), kSaveFormatCurrent),
                               kSaveFormatCurrent)));
    ASSERT_EQ(players->GetPlayerTable().size(), 2u);
    EXPECT_EQ(*players->FindPlayer(u"Ann"), Distinct(1));
    EXPECT_EQ(*players->FindPlayer(u"ann"), Distinct(3));
}

TEST_F(SaveBlockTest, PlayersAlreadyInTheTableKeepTheirRecords)
{
    players->AddPlayer(u"Ann");
    players->GetCurrentPlayer().totalScore = 7;
    const std::vector<Player> written = {{u"Ann", Distinct(1)}, {u"Bob", Distinct(2)}};
    ASSERT_TRUE(Read(GameBlock(PlayerBlock(u"Bob", written, Scores(), kSaveFormatCurrent), kSaveFormatCurrent)));
    EXPECT_EQ(players->FindPlayer(u"Ann")->totalScore, 7);
    EXPECT_EQ(*players->FindPlayer(u"Bob"), Distinct(2));
    EXPECT_EQ(players->GetCurrentName(), u"Bob");
    EXPECT_EQ(players->GetHighScores(), Scores());
}

TEST_F(SaveBlockTest, LoadingMakesTheCurrentPlayerCurrentInTheKitchen)
{
    PlayerRecord bob = Distinct(2);
    bob.hintFlags.fill(false);
    bob.hintFlags[9] = true;
    SetRunning(1, 2, false, true);
    ASSERT_TRUE(Read(GameBlock(PlayerBlock(u"Bob", {{u"Ann", Distinct(1)}, {u"Bob", bob}}, Scores(), 37), 37)));
    const HintFlags seen = KitchenHintFlags();
    for (int i = 0; i < ICurrentPlayer::kHintCount; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], i == 9) << i;
    ExpectRunning(bob.settings.musicVolume, bob.settings.soundVolume, bob.settings.customCursor,
                  bob.settings.fullScreen);

    // No player in the file: the kitchen sees no player's flags (those of
    // a new game) and the settings stay.
    Fresh();
    ASSERT_TRUE(Read(GameBlock(PlayerBlock(u"", {}, Scores(), 36), 36)));
    const HintTable::Records records = HintTable::DefaultRecords();
    for (int i = 0; i < ICurrentPlayer::kHintCount; ++i)
        EXPECT_EQ(KitchenHintFlags()[static_cast<size_t>(i)], records[static_cast<size_t>(i)].guestPending) << i;
    ExpectRunning(bob.settings.musicVolume, bob.settings.soundVolume, bob.settings.customCursor,
                  bob.settings.fullScreen);
}

TEST_F(SaveBlockTest, ValuesOutOfRangeAreWrittenSoThatTheFileStillReads)
{
    players->AddPlayer(u"Ann");
    PlayerRecord& record = players->GetCurrentPlayer();
    record.restaurant = 9;
    record.level = 0;
    record.levelNumber = 60;
    record.levelRank[3] = 7;
    record.trophyState[4] = 5;
    record.storyBefore[5] = 99;
    record.storyAfter[6] = -5;
    record.totalScore = 2'000'000'000;
    properties->SetInt("MusicVolume", 250);
    properties->SetInt("SoundVolume", -3);
    // A player who is not current keeps the settings of the record.
    players->AddPlayer(u"Bob");
    players->FindPlayer(u"Bob")->settings.musicVolume = 150;
    players->FindPlayer(u"Bob")->settings.soundVolume = -20;
    const std::vector<uint8_t> file = Write(36);

    Fresh();
    engine.ClearRecords();
    ASSERT_TRUE(Read(file));
    // The file holds the money within the bound already.
    EXPECT_FALSE(engine.ContainsLog("brought within"));
    const PlayerRecord& read = *players->FindPlayer(u"Ann");
    EXPECT_EQ(read.totalScore, PlayerRecord::kMaxCounter);
    EXPECT_EQ(players->FindPlayer(u"Bob")->settings.musicVolume, 100);
    EXPECT_EQ(players->FindPlayer(u"Bob")->settings.soundVolume, 0);
    EXPECT_EQ(read.restaurant, 7);
    EXPECT_EQ(read.level, 1);
    EXPECT_EQ(read.levelNumber, 51);
    EXPECT_EQ(read.levelRank[3], 4);
    EXPECT_EQ(read.trophyState[4], 2);
    EXPECT_EQ(read.storyBefore[5], -1);
    EXPECT_EQ(read.storyAfter[6], -1);
    EXPECT_EQ(read.settings.musicVolume, 100);
    EXPECT_EQ(read.settings.soundVolume, 0);
}

// Earlier versions wrote the finale's story 63 as the story before level 51
// of every record: such files still read, with no story there, so that the
// finale is not played again after the last level; the other stories and a
// 63 before any other level are kept.
TEST_F(SaveBlockTest, TheOldStoryBeforeLevelFiftyOneReadsAsNone)
{
    for (const int version : {35, 36, 37}) {
        SCOPED_TRACE(version);
        PlayerRecord old = Distinct(2);
        old.storyBefore[49] = 63;
        old.storyBefore[50] = 63;
        Fresh();
        ASSERT_TRUE(Read(AnnWithRecord(Record(old, version), version)));
        const PlayerRecord& read = *players->FindPlayer(u"Ann");
        EXPECT_EQ(read.storyBefore[50], PlayerRecord::kNoStory);
        EXPECT_EQ(read.storyBefore[49], 63);
        EXPECT_EQ(read.storyBefore[0], old.storyBefore[0]);
        EXPECT_EQ(read.storyBefore[44], old.storyBefore[44]);
        // A record whose entry is another story keeps it.
        old.storyBefore[50] = 26;
        Fresh();
        ASSERT_TRUE(Read(AnnWithRecord(Record(old, version), version)));
        EXPECT_EQ(players->FindPlayer(u"Ann")->storyBefore[50], 26);
    }
}

TEST_F(SaveBlockTest, AVolumeOutOfRangeInTheFileIsBroughtIntoRange)
{
    PlayerRecord ann = Distinct(1);
    std::vector<uint8_t> record = Record(ann, 35);
    record[kMusicVolume] = 0x9C;  // -100
    record[kMusicVolume + 1] = 0x7F;  // 127
    ASSERT_TRUE(Read(AnnWithRecord(record, 35)));
    EXPECT_EQ(players->FindPlayer(u"Ann")->settings.musicVolume, 0);
    EXPECT_EQ(players->FindPlayer(u"Ann")->settings.soundVolume, 100);
}

// Money, scores and hearts at the ends of int32 in a save that is otherwise
// good: the player is kept, each number brought within the bound the game
// can add to, and the sums of a won level stop at the bound instead of
// wrapping round to a debt.
TEST_F(SaveBlockTest, HostileMoneyScoresAndHeartsAreBoundedAndSumsDoNotWrap)
{
    constexpr int32_t max = PlayerRecord::kMaxCounter;
    const int32_t intMax = std::numeric_limits<int32_t>::max();
    const int32_t intMin = std::numeric_limits<int32_t>::min();
    constexpr size_t kHeartTotal = 10, kTotalScore = 18, kLevelStride = 9;
    const struct {
        const char* what;
        size_t offset;
        int32_t value;
        int32_t PlayerRecord::*field;
        int32_t read;
    } cases[] = {
        {"money INT_MAX", kTotalScore, intMax, &PlayerRecord::totalScore, max},
        {"money INT_MIN", kTotalScore, intMin, &PlayerRecord::totalScore, -max},
        {"hearts INT_MAX", kHeartTotal, intMax, &PlayerRecord::heartTotal, max},
        {"money at the bound", kTotalScore, max, &PlayerRecord::totalScore, max},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        std::vector<uint8_t> record = Record(Distinct(1), 36);
        for (int i = 0; i < 4; ++i)
            record[c.offset + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (24 - 8 * i));
        engine.ClearRecords();
        ASSERT_TRUE(Read(AnnWithRecord(record, 36)));
        const PlayerRecord& read = *players->FindPlayer(u"Ann");
        EXPECT_EQ(read.*c.field, c.read);
        EXPECT_EQ(engine.ContainsLog("brought within"), c.value != max);
    }

    // The scores kept per level and per bonus level.
    const struct {
        const char* what;
        size_t offset;
        int32_t value;
        int32_t (*field)(const PlayerRecord&);
        int32_t read;
    } listed[] = {
        {"a level's score INT_MAX", kLevels + 3 * kLevelStride + 1, intMax,
         [](const PlayerRecord& r) { return r.levelScore[3]; }, max},
        {"a bonus score just past the bound", kBonus + 2 * 4, max + 1,
         [](const PlayerRecord& r) { return r.bonusScore[2]; }, max},
        {"the last bonus score INT_MIN", kBonus + 5 * 4, intMin, [](const PlayerRecord& r) { return r.bonusScore[5]; },
         -max},
    };
    for (const auto& c : listed) {
        SCOPED_TRACE(c.what);
        Fresh();
        std::vector<uint8_t> record = Record(Distinct(1), 36);
        for (int i = 0; i < 4; ++i)
            record[c.offset + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(c.value) >> (24 - 8 * i));
        ASSERT_TRUE(Read(AnnWithRecord(record, 36)));
        EXPECT_EQ(c.field(*players->FindPlayer(u"Ann")), c.read);
    }

    // The sums of a won level.
    const struct {
        int32_t counter;
        int64_t add;
        int32_t sum;
    } sums[] = {
        {max, 199, max},
        {max - 10, 5, max - 5},
        {-max, -1, -max},
        {intMax, 1, max},
        {0, int64_t{intMax} - intMin, max},
        {100, -300, -200},
        // A counter beyond the bound counts as at the bound.
        {intMax, -1'500'000'000, -500'000'000},
        {intMin, 1'500'000'000, 500'000'000},
        {max, std::numeric_limits<int64_t>::max(), max},
        {-max, std::numeric_limits<int64_t>::min(), -max},
    };
    for (const auto& c : sums) {
        int32_t counter = c.counter;
        PlayerRecord::AddToCounter(counter, c.add);
        EXPECT_EQ(counter, c.sum) << c.counter << " + " << c.add;
    }
}

}  // namespace

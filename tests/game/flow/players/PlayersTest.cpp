// The players table: the current player, settings that travel with the
// player, progress, high scores, trophies, stories and bonus levels.
#include "game/flow/players/Players.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "game/flow/players/CheatClass.h"
#include "game/flow/players/LevelResultMerge.h"
#include "game/kitchen/session/LevelResult.h"
#include "tests/game/flow/players/PlayersFixture.h"

namespace {

using PlayersTableTest = PlayersTest;

TEST_F(PlayersTableTest, FirstPlayerAddedBecomesCurrentAndLaterOnesDoNot)
{
    EXPECT_TRUE(players->GetPlayerTable().empty());
    EXPECT_FALSE(players->HasPlayer());
    EXPECT_TRUE(players->AddPlayer(u"Ann"));
    EXPECT_EQ(players->GetCurrentName(), u"Ann");
    EXPECT_TRUE(players->AddPlayer(u"Bob"));
    EXPECT_EQ(players->GetCurrentName(), u"Ann");
    // An existing name and an empty one change nothing.
    players->GetCurrentPlayer().totalScore = 5;
    EXPECT_FALSE(players->AddPlayer(u"Ann"));
    EXPECT_FALSE(players->AddPlayer(u""));
    EXPECT_EQ(players->GetPlayerTable().size(), 2u);
    EXPECT_EQ(players->GetCurrentPlayer().totalScore, 5);
    // The new-player screen hands it the name as typed: every unit, any case.
    EXPECT_TRUE(players->AddPlayer(u"ann"));
    EXPECT_TRUE(players->AddPlayer(u"Zo\u00eb \u4e2d"));
    EXPECT_EQ(players->GetPlayerTable().size(), 4u);
    EXPECT_NE(players->FindPlayer(u"Zo\u00eb \u4e2d"), nullptr);
}

TEST_F(PlayersTableTest, NamesLongerThanTheLimitAreNotKept)
{
    const std::u16string longest(CPlayers::kMaxNameLength, u'x');
    EXPECT_TRUE(players->AddPlayer(longest));
    const std::u16string tooLong(CPlayers::kMaxNameLength + 1, u'y');
    EXPECT_FALSE(players->AddPlayer(tooLong));
    players->SelectPlayer(tooLong);
    EXPECT_EQ(players->GetCurrentName(), longest);
    players->FindOrAddPlayer(tooLong).totalScore = 9;
    EXPECT_EQ(players->GetPlayerTable().size(), 1u);
    // Found or added, the longest name is a player of its own.
    const std::u16string alsoLongest(CPlayers::kMaxNameLength, u'z');
    players->FindOrAddPlayer(alsoLongest).totalScore = 9;
    ASSERT_NE(players->FindPlayer(alsoLongest), nullptr);
    EXPECT_EQ(players->FindPlayer(alsoLongest)->totalScore, 9);
    // Selecting a name too long leaves the player who is current (not the
    // table's first) current.
    players->SelectPlayer(alsoLongest);
    players->SelectPlayer(tooLong);
    EXPECT_EQ(players->GetCurrentName(), alsoLongest);
}

TEST_F(PlayersTableTest, EmptyTableGivesADefaultRecordWhoseChangesDoNotLast)
{
    // The current name may even be set (its player was removed).
    players->AddPlayer(u"Ann");
    players->RemovePlayer(u"Ann");
    EXPECT_EQ(players->GetCurrentName(), u"Ann");
    for (int round = 0; round < 2; ++round) {
        PlayerRecord& record = players->GetCurrentPlayer();
        EXPECT_EQ(record, PlayerRecord());
        record.totalScore = 1234;
        record.restaurant = 5;
    }
    EXPECT_TRUE(players->GetPlayerTable().empty());
    EXPECT_FALSE(players->HasPlayer());
    EXPECT_EQ(players->GetStoryBefore(), 0);
    EXPECT_EQ(players->GetBonusKind(), 0);
    EXPECT_FALSE(players->CheckNewHighScore());
    LevelResult won;
    won.levelNumber = 1;
    won.rank = 3;
    won.score = 500;
    ApplyLevelResult(players->GetCurrentPlayer(), won, false);
    EXPECT_EQ(players->GetCurrentPlayer(), PlayerRecord());
    EXPECT_FALSE(players->HasTrophyRoomNews());
    EXPECT_FALSE(players->GetHintFlag(0));
    players->ClearHintFlag(0);
    EXPECT_TRUE(players->GetPlayerTable().empty());
}

TEST_F(PlayersTableTest, CurrentNameNotInTheTableSelectsTheFirstPlayer)
{
    players->AddPlayer(u"Cy");
    players->AddPlayer(u"Bob");
    players->SelectPlayer(u"Cy");
    players->FindPlayer(u"Bob")->settings.musicVolume = 17;
    players->FindPlayer(u"Bob")->hintFlags[3] = false;
    players->FindPlayer(u"Bob")->levelNumber = 11;
    players->RemovePlayer(u"Cy");
    SetRunning(90, 90, true, false);

    // Before anything selects him, what the kitchen and the map read of the
    // current player is Bob's.
    EXPECT_TRUE(players->HasPlayer());
    EXPECT_FALSE(players->GetHintFlag(3));
    EXPECT_TRUE(players->GetHintFlag(4));
    EXPECT_EQ(players->GetLevelNumber(), 11);
    EXPECT_EQ(players->GetBonusLevelIndex(), 2);
    EXPECT_TRUE(players->IsBonusLevelDue());
    EXPECT_EQ(players->GetCurrentName(), u"Cy");

    PlayerRecord& record = players->GetCurrentPlayer();
    EXPECT_EQ(&record, players->FindPlayer(u"Bob"));
    EXPECT_EQ(players->GetCurrentName(), u"Bob");
    // Bob's settings came into force; nothing was stored for the removed Cy.
    EXPECT_EQ(properties->GetInt("MusicVolume"), 17);
    // The kitchen's hints are Bob's.
    EXPECT_FALSE(KitchenHintFlags()[3]);
    EXPECT_TRUE(KitchenHintFlags()[4]);

    // Selecting a name the table does not hold does the same.
    players->SelectPlayer(u"nobody");
    EXPECT_EQ(players->GetCurrentName(), u"Bob");
}

TEST_F(PlayersTableTest, SettingsTravelWithThePlayerOnSelect)
{
    players->AddPlayer(u"Ann");
    players->AddPlayer(u"Bob");
    PlayerRecord& bob = *players->FindPlayer(u"Bob");
    bob.settings = CPlayerSettings{20, 30, true, false};
    bob.hintFlags[4] = false;

    // Ann plays with her own settings, then Bob takes over.
    SetRunning(70, 80, false, true);
    players->SelectPlayer(u"Bob");
    EXPECT_EQ(players->FindPlayer(u"Ann")->settings, (CPlayerSettings{70, 80, false, true}));
    ExpectRunning(20, 30, true, false);
    EXPECT_FALSE(KitchenHintFlags()[4]);
    EXPECT_TRUE(KitchenHintFlags()[5]);

    // Bob changes his volume and goes back to Ann: both keep theirs.
    SetRunning(25, 35, true, false);
    players->SelectPlayer(u"Ann");
    EXPECT_EQ(bob.settings, (CPlayerSettings{25, 35, true, false}));
    ExpectRunning(70, 80, false, true);
    EXPECT_TRUE(KitchenHintFlags()[4]);

    // Volumes outside 0 to 100 in force are kept within it.
    SetRunning(150, -5, false, true);
    players->SelectPlayer(u"Bob");
    EXPECT_EQ(players->FindPlayer(u"Ann")->settings, (CPlayerSettings{100, 0, false, true}));
}

// A level is played for the first time only when it is the next one of the
// progress and the game is not finished. Once it is, the progress rests on
// the first level of the last restaurant, level 44, which has been won like
// every other: playing it again is a replay (it may only improve the best
// results), not a first win paid again.
TEST_F(PlayersTableTest, LevelsAreReplaysOnceTheGameIsFinishedTheLastRestaurantsFirstIncluded)
{
    players->AddPlayer(u"Ann");
    PlayerRecord& record = players->GetCurrentPlayer();
    struct Case {
        int restaurant;
        int level;
        bool finished;
        int levelNumber;
        bool replay;
    };
    for (const Case& c : {Case{1, 1, false, 1, false}, Case{1, 3, false, 3, false}, Case{1, 3, false, 2, true},
                          Case{2, 1, false, 6, false}, Case{7, 7, false, 50, false}, Case{7, 7, false, 44, true}}) {
        SCOPED_TRACE(std::to_string(c.levelNumber));
        record.restaurant = c.restaurant;
        record.level = c.level;
        record.gameFinished = c.finished;
        EXPECT_EQ(players->IsReplay(c.levelNumber), c.replay);
    }
    // Winning level 50 finishes the game; level 44, where the progress now
    // rests, and level 50 are replays from then on.
    record.restaurant = 7;
    record.level = 7;
    record.gameFinished = false;
    LevelResult won;
    won.levelNumber = 50;
    won.rank = 4;
    EXPECT_TRUE(ApplyLevelResult(record, won, players->IsReplay(50)));
    ASSERT_TRUE(record.gameFinished);
    EXPECT_EQ(players->GetGlobalLevelNumber(), 44);
    for (const int level : {44, 45, 50, 1})
        EXPECT_TRUE(players->IsReplay(level)) << level;
}

TEST_F(PlayersTableTest, DefaultHighScores)
{
    const CPlayers::HighScoreList want = {{
        {1000, u"QUELLIRA"}, {900, u"TAV"}, {800, u"ZOBI"}, {700, u"PELIX"},
        {600, u"DRUVO"}, {500, u"KEB"}, {400, u"MIRK"}, {300, u"OSTAVENE"},
    }};
    EXPECT_EQ(players->GetHighScores(), want);
}

TEST_F(PlayersTableTest, HighScoreEntersAboveAnEqualScoreAndTheLastDropsOut)
{
    struct Case {
        int score;
        int wantPlace;  // -1: not entered
    };
    const Case cases[] = {{1000, 0}, {1001, 0}, {650, 4}, {300, 7}, {299, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        ReleasePlayers();
        GF::ReleaseCoreSingletons();
        players = GetPlayers();
        properties = GF::GetGameProperties();
        players->AddPlayer(u"Ann");
        players->GetCurrentPlayer().totalScore = c.score;
        const bool entered = players->CheckNewHighScore();
        const CPlayers::HighScoreList& list = players->GetHighScores();
        if (c.wantPlace < 0) {
            EXPECT_FALSE(entered);
            EXPECT_EQ(list, CPlayers::DefaultHighScores());
            EXPECT_EQ(properties->GetString("NewHighScoreName"), u"");
            continue;
        }
        EXPECT_TRUE(entered);
        EXPECT_EQ(list[static_cast<size_t>(c.wantPlace)], (HighScoreEntry{c.score, u"Ann"}));
        EXPECT_EQ(properties->GetInt("NewHighScore"), c.score);
        EXPECT_EQ(properties->GetString("NewHighScoreName"), u"Ann");
        // Eight remain, in order; the one at the bottom went.
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                                   [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.score > b.score; }));
        EXPECT_NE(list.back().name, u"OSTAVENE");
        // Those above keep their places; those below move down by one.
        const CPlayers::HighScoreList defaults = CPlayers::DefaultHighScores();
        for (size_t i = 0; i < list.size(); ++i) {
            if (i != static_cast<size_t>(c.wantPlace)) {
                EXPECT_EQ(list[i], defaults[i < static_cast<size_t>(c.wantPlace) ? i : i - 1]) << i;
            }
        }
    }
}

TEST_F(PlayersTableTest, TrophyRoomNews)
{
    players->AddPlayer(u"Ann");
    PlayerRecord& record = players->GetCurrentPlayer();
    record.cheapestItemPrice = 100;
    record.totalScore = 100;
    EXPECT_FALSE(players->HasTrophyRoomNews());  // still at the first level
    record.level = 2;
    EXPECT_TRUE(players->HasTrophyRoomNews());
    record.totalScore = 99;
    EXPECT_FALSE(players->HasTrophyRoomNews());
    record.trophyState[7] = 2;
    EXPECT_TRUE(players->HasTrophyRoomNews());
}

TEST_F(PlayersTableTest, StoriesAndBonusLevelsByLevelNumber)
{
    players->AddPlayer(u"Ann");
    PlayerRecord& record = players->GetCurrentPlayer();
    struct Case {
        int levelNumber, storyBefore, storyAfter, bonusKind, bonusIndex;
    };
    const Case cases[] = {
        {1, 0, -1, 0, -1},  {3, -1, -1, 0, -1}, {5, 36, -1, 1, 1},  {6, 3, -1, 0, -1},
        {11, 37, -1, 2, 2}, {18, 38, -1, 1, 3}, {23, 39, -1, 3, 4}, {33, 40, -1, 2, 5},
        {41, 41, -1, 3, 6}, {44, 27, 50, 0, -1}, {50, 61, 62, 0, -1}, {51, -1, -1, 0, -1},
        // Out of the tables' range: no story, never a read outside them.
        {0, -1, -1, 0, -1}, {52, -1, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelNumber);
        record.levelNumber = c.levelNumber;
        EXPECT_EQ(players->GetStoryBefore(), c.storyBefore);
        EXPECT_EQ(players->GetStoryAfter(), c.storyAfter);
        EXPECT_EQ(players->GetBonusKind(), c.bonusKind);
        EXPECT_EQ(players->GetBonusLevelIndex(), c.bonusIndex);
        EXPECT_EQ(players->GetLevelNumber(), c.levelNumber);
    }
}

// A bonus level is due after its level until it is won or played in this
// run; playing it is noted for the player who played it, not for another
// player at the same level.
TEST_F(PlayersTableTest, ABonusLevelPlayedIsNoLongerDueForThatPlayerOnly)
{
    for (const char16_t* name : {u"Ann", u"Bob"}) {
        players->AddPlayer(name);
        players->SelectPlayer(name);
        players->GetCurrentPlayer().levelNumber = 5;
    }
    players->SelectPlayer(u"Ann");
    EXPECT_TRUE(players->IsBonusLevelDue());
    LevelResult lost;
    lost.bonus = true;
    ApplyLevelResult(players->GetCurrentPlayer(), lost, false);
    EXPECT_FALSE(players->IsBonusLevelDue());
    players->SelectPlayer(u"Bob");
    EXPECT_TRUE(players->IsBonusLevelDue());
    players->GetCurrentPlayer().bonusScore[0] = 120;
    EXPECT_FALSE(players->IsBonusLevelDue());
}

TEST_F(PlayersTableTest, NewRecordDefaults)
{
    const PlayerRecord record;
    EXPECT_EQ(record.settings, (CPlayerSettings{60, 100, false, true}));
    EXPECT_EQ(record.restaurant, 1);
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.levelNumber, 1);
    EXPECT_TRUE(record.helpPending);
    EXPECT_TRUE(record.mapIntroPending);
    for (int i = 0; i < kLevelCount; ++i) {
        EXPECT_EQ(record.levelScore[static_cast<size_t>(i)], 0);
        EXPECT_EQ(record.levelHearts[static_cast<size_t>(i)], 0);
    }
    for (const bool flag : record.hintFlags)
        EXPECT_TRUE(flag);
    // Stories before levels 3, 14, 16... and after the first 44 levels: none.
    // None before level 51 either: the last level is followed by the map.
    for (const int index : {2, 13, 15, 20, 25, 29, 31, 35, 37, 39, 42, 50})
        EXPECT_EQ(record.storyBefore[static_cast<size_t>(index)], -1) << index;
    for (int i = 0; i < 44; ++i)
        EXPECT_EQ(record.storyAfter[static_cast<size_t>(i)], -1) << i;
}

TEST_F(PlayersTableTest, KitchenViewFollowsTheCurrentPlayer)
{
    ASSERT_EQ(CurrentPlayer(), players.Get());
    players->AddPlayer(u"Ann");
    players->AddPlayer(u"Bob");
    ICurrentPlayer& view = *CurrentPlayer();
    EXPECT_TRUE(view.HasPlayer());
    view.ClearHintFlag(3);
    // Out of range: nothing.
    view.ClearHintFlag(ICurrentPlayer::kHintCount);
    view.ClearHintFlag(-1);
    const PlayerRecord& ann = *players->FindPlayer(u"Ann");
    PlayerRecord want;
    want.hintFlags[3] = false;
    EXPECT_EQ(ann, want);
    EXPECT_FALSE(view.GetHintFlag(3));
    EXPECT_FALSE(view.GetHintFlag(-1));
    EXPECT_EQ(*players->FindPlayer(u"Bob"), PlayerRecord());
    // Indices on either side of the flags, a few past the end too: no flag
    // is read or cleared, and nothing after the flags in the record changes.
    constexpr int kCount = ICurrentPlayer::kHintCount;
    for (const int index : {-1000, -2, kCount, kCount + 1, kCount + 4, kCount + 9}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(view.GetHintFlag(index));
        view.ClearHintFlag(index);
        EXPECT_EQ(ann, want);
    }

    ReleasePlayers();
    players.Reset();
    EXPECT_EQ(CurrentPlayer(), nullptr);
}

TEST_F(PlayersTableTest, CheatCodeChangesOnlyTheCurrentRecord)
{
    players->AddPlayer(u"Ann");
    players->AddPlayer(u"Bob");
    PlayerRecord& ann = *players->FindPlayer(u"Ann");
    ann.totalScore = 123;
    for (const char16_t c : CCheatClass::kCode)
        CCheatClass::Instance()->OnChar(c);
    EXPECT_EQ(ann.restaurant, 7);
    EXPECT_EQ(ann.level, 4);
    EXPECT_EQ(ann.levelRank[45], 3);
    EXPECT_EQ(ann.levelRank[46], 0);
    EXPECT_EQ(ann.receptCount, 1000);
    EXPECT_FALSE(ann.helpPending);
    EXPECT_EQ(ann.trophyState[21], 2);
    EXPECT_TRUE(ann.levelAdvanced);
    EXPECT_EQ(ann.totalScore, 123);
    EXPECT_EQ(ann.levelNumber, 1);
    EXPECT_EQ(*players->FindPlayer(u"Bob"), PlayerRecord());
}

}  // namespace

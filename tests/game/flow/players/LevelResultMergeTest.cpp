// A level's result merged into a player's record: first wins and replays of
// restaurant levels, bonus levels won and lost, the developer keys' win, the
// progress through the restaurants and the trophies it wins, and results
// that no level gives (a level number outside the game, a rank above the
// highest, money past the counters' bound).
#include "game/flow/players/LevelResultMerge.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/kitchen/session/LevelResult.h"
#include "tests/game/flow/players/PlayersFixture.h"

namespace {

using LevelResultMergeTest = PlayersTest;

// A player on level 3 of the first restaurant with 900 money, who has won
// levels 1 and 2.
PlayerRecord MergeStartRecord()
{
    // Level number 3 is the next level of the progress, so a result for level 3 is a first win and
    // levels 1 and 2 are replays; the money is the sum of their best scores, 400 + 500 = 900, and
    // the hearts are 25 + 25 = 50.
    PlayerRecord record;
    record.restaurant = 1;
    record.level = 3;
    record.levelNumber = 3;
    record.totalScore = 900;
    record.heartTotal = 50;
    record.completedOrderTotal = 14;
    record.quickOrderTotal = 3;
    record.receptCount = 4;
    record.levelRank = {2, 1};
    record.levelScore = {400, 500};
    record.levelHearts = {25, 25};
    return record;
}

// Orders and quick orders are fixed at 7 and 2, so each counted first win moves the totals from 14
// to 21 and from 3 to 5, as the expected changes below show.
LevelResult RestaurantResult(int levelNumber, int rank, int score, int hearts)
{
    LevelResult result;
    result.levelNumber = levelNumber;
    result.rank = rank;
    result.score = score;
    result.hearts = hearts;
    result.ordersServed = 7;
    result.quickOrders = 2;
    return result;
}

// No level number is set: the cases choose the bonus slot through the record's levelNumber, with 5
// giving slot 0, 11 slot 1, 18 slot 2 and 41 slot 5.
LevelResult BonusResult(int rank, int score)
{
    LevelResult result;
    result.bonus = true;
    result.rank = rank;
    result.score = score;
    return result;
}

// Each case applies `before` to a fresh start record, copies it, and applies `change` to the copy
// to build the expected record, so `change` lists only what the merge itself alters.
struct MergeCase {
    const char* name;
    // Changes to the start record before the merge (or null).
    void (*before)(PlayerRecord&);
    LevelResult result;
    // Passed to the merge as its replay flag; the test sets it by hand instead of asking the
    // players table.
    bool replay;
    // What the merge should change in the record as it was before it.
    void (*change)(PlayerRecord&);
    // The value ApplyLevelResult is expected to return; only the win of level 50 expects true.
    bool finishesGame;
    // A line the merge logs, or null for none.
    const char* logged;
};

// Used where the merged record must equal the record as it was before the merge.
void NoChange(PlayerRecord&) {}

TEST_F(LevelResultMergeTest, ResultsMergedIntoTheRecord)
{
    const MergeCase cases[] = {
        {"first win of level 3", nullptr, RestaurantResult(3, 2, 300, 20), false,
         [](PlayerRecord& r) {
             // 3 → 4 for both level numbers; money 900 + 300 = 1200, hearts 50 + 20 = 70, orders
             // 14 + 7 = 21, quick orders 3 + 2 = 5, recipes 4 + 2 = 6.
             r.levelNumber = 4;
             r.level = 4;
             r.levelAdvanced = true;
             r.levelRank[2] = 2;
             r.levelScore[2] = 300;
             r.levelHearts[2] = 20;
             r.totalScore = 1200;
             r.heartTotal = 70;
             r.completedOrderTotal = 21;
             r.quickOrderTotal = 5;
             r.receptCount = 6;  // level 3 teaches two recipes
             r.receptNoticePending = true;
         },
         false, nullptr},
        {"a worse replay keeps the best rank, score and hearts", nullptr, RestaurantResult(1, 1, 200, 10), true,
         [](PlayerRecord& r) { r.levelNumber = 4; }, false, nullptr},
        {"a replay with a better rank and score raises them and the money by the difference", nullptr,
         RestaurantResult(1, 3, 450, 20), true,
         [](PlayerRecord& r) {
             // Rank 1 → 3 and best score 400 → 450, so the money rises by only the difference: 900
             // + 50 = 950. Orders are not counted again on a replay.
             r.levelNumber = 4;
             r.levelRank[0] = 3;
             r.levelScore[0] = 450;
             r.totalScore = 950;
         },
         false, nullptr},
        {"a replay with more hearts raises them and their total by the difference", nullptr,
         RestaurantResult(2, 1, 100, 31), true,
         [](PlayerRecord& r) {
             // Best hearts 25 → 31 add 6 to the total, 50 + 6 = 56; the score of 100 is below the
             // best of 500 and rank 1 is not above 1, so both stay.
             r.levelNumber = 4;
             r.levelHearts[1] = 31;
             r.heartTotal = 56;
         },
         false, nullptr},
        {"the first win of a restaurant's last level opens the next restaurant",
         [](PlayerRecord& r) {
             // Level 5 is the last of restaurant 1, as the progress test below shows.
             r.level = 5;
             r.levelNumber = 5;
         },
         RestaurantResult(5, 1, 250, 0), false,
         [](PlayerRecord& r) {
             // Money 900 + 250 = 1150; with 0 hearts the heart total stays 50; recipes 4 + 5 = 9.
             r.levelNumber = 6;
             r.restaurant = 2;
             r.level = 1;
             r.restaurantFinished = true;
             r.levelAdvanced = true;
             r.levelRank[4] = 1;
             r.levelScore[4] = 250;
             r.totalScore = 1150;
             r.completedOrderTotal = 21;
             r.quickOrderTotal = 5;
             r.receptCount = 9;  // level 5 teaches five
             r.receptNoticePending = true;
         },
         false, nullptr},
        {"reaching level 3 of the second restaurant wins a trophy",
         [](PlayerRecord& r) {
             // Restaurant 2 level 2 is level number 7, after the five levels of restaurant 1.
             r.restaurant = 2;
             r.level = 2;
             r.levelNumber = 7;
         },
         RestaurantResult(7, 1, 0, 0), false,
         [](PlayerRecord& r) {
             // The progress reaches level 3 of restaurant 2, so the merge wins trophy 21. A score
             // and hearts of 0 leave those totals unchanged, and recipes go 4 + 3 = 7.
             r.levelNumber = 8;
             r.level = 3;
             r.levelAdvanced = true;
             r.levelRank[6] = 1;
             r.completedOrderTotal = 21;
             r.quickOrderTotal = 5;
             r.receptCount = 7;  // level 7 teaches three
             r.receptNoticePending = true;
             r.trophyState[21] = 2;
         },
         false, nullptr},
        {"the tenth level with three stars wins a trophy, on a replay too",
         [](PlayerRecord& r) { std::fill(r.levelRank.begin() + 10, r.levelRank.begin() + 19, 3); },
         RestaurantResult(1, 3, 0, 0), true,
         [](PlayerRecord& r) {
             // Nine ranks of 3 were set at indices 10 to 18, and this replay adds index 0, which
             // makes ten and wins trophy 24.
             r.levelNumber = 4;
             r.levelRank[0] = 3;
             r.trophyState[24] = 2;
         },
         false, nullptr},
        {"a level of the last restaurant teaches without a notice: its story follows",
         [](PlayerRecord& r) {
             // Level 44 is the first level of restaurant 7.
             r.restaurant = 7;
             r.level = 1;
             r.levelNumber = 44;
         },
         RestaurantResult(44, 4, 700, 0), false,
         [](PlayerRecord& r) {
             // Money 900 + 700 = 1600; recipes 4 + 1 = 5, but receptNoticePending stays unset.
             r.levelNumber = 45;
             r.level = 2;
             r.levelAdvanced = true;
             r.levelRank[43] = 4;
             r.levelScore[43] = 700;
             r.totalScore = 1600;
             r.completedOrderTotal = 21;
             r.quickOrderTotal = 5;
             r.receptCount = 5;
         },
         false, nullptr},
        {"the first win of the last level finishes the game",
         [](PlayerRecord& r) {
             // Restaurant 7 level 7 is level 50, the last of the game.
             r.restaurant = 7;
             r.level = 7;
             r.levelNumber = 50;
         },
         RestaurantResult(50, 4, 100, 0), false,
         [](PlayerRecord& r) {
             // The level number goes one past the last, 51, and the progress rests on level 1 of
             // restaurant 7; money 900 + 100 = 1000.
             r.levelNumber = 51;
             r.level = 1;
             r.restaurantFinished = true;
             r.gameFinished = true;
             r.levelAdvanced = true;
             r.levelRank[49] = 4;
             r.levelScore[49] = 100;
             r.totalScore = 1000;
             r.completedOrderTotal = 21;
             r.quickOrderTotal = 5;
             r.receptCount = 5;
         },
         true, nullptr},
        {"a lost level changes nothing", nullptr, RestaurantResult(3, 0, 80, 5), false, NoChange, false, nullptr},
        {"a rank above the highest counts as the highest", nullptr, RestaurantResult(1, 9, 0, 0), true,
         [](PlayerRecord& r) {
             // Rank 9 is held at 4, so the rank goes from 2 to 4; a score and hearts of 0 stay
             // below the bests.
             r.levelNumber = 4;
             r.levelRank[0] = 4;
         },
         false, nullptr},
        {"a lost level wins no trophy, even where the progress stands on one",
         [](PlayerRecord& r) {
             // Restaurant 2 level 3 would stand on trophy 21, but a rank of 0 keeps the merge from
             // reaching it.
             r.restaurant = 2;
             r.level = 3;
             r.levelNumber = 8;
         },
         RestaurantResult(8, 0, 50, 0), false, NoChange, false, nullptr},
        {"the first win of a level that teaches no recipe sets no notice",
         [](PlayerRecord& r) {
             // Restaurant 2 level 6 is level number 11, the last of restaurant 2 (5 + 6), so the
             // win opens restaurant 3.
             r.restaurant = 2;
             r.level = 6;
             r.levelNumber = 11;
         },
         RestaurantResult(11, 1, 100, 0), false,
         [](PlayerRecord& r) {
             // The recipe count stays 4 and no notice is set.
             r.levelNumber = 12;
             r.restaurant = 3;
             r.level = 1;
             r.restaurantFinished = true;
             r.levelAdvanced = true;
             r.levelRank[10] = 1;
             r.levelScore[10] = 100;
             r.totalScore = 1000;
             r.completedOrderTotal = 21;
             r.quickOrderTotal = 5;
         },
         false, nullptr},
        {"a replay once the game is won keeps the level number one past the last",
         [](PlayerRecord& r) {
             // After the game the level number stays at 51 instead of becoming 47.
             r.restaurant = 7;
             r.level = 1;
             r.gameFinished = true;
             r.levelNumber = 51;
         },
         RestaurantResult(46, 1, 100, 0), true,
         [](PlayerRecord& r) {
             // Level 46 had no rank yet, so its slot at index 45 takes rank 1, and the money rises
             // by the full 100: 900 + 100 = 1000.
             r.levelRank[45] = 1;
             r.levelScore[45] = 100;
             r.totalScore = 1000;
         },
         false, nullptr},
        {"a level number below the game's changes nothing", nullptr, RestaurantResult(0, 2, 300, 20), false, NoChange,
         false, "Level result of level 0: no such level, the result is not kept"},
        {"a level number above the game's changes nothing", nullptr, RestaurantResult(51, 2, 300, 20), true, NoChange,
         false, "Level result of level 51: no such level, the result is not kept"},
        {"money past the counters' bound is held within it", nullptr, RestaurantResult(2, 1, 2'000'000'000, 0), true,
         [](PlayerRecord& r) {
             // 2'000'000'000 is held at kMaxCounter as the best of level 2. The money 900 +
             // (kMaxCounter − 500) would pass the bound, so it is held there too.
             r.levelNumber = 4;
             r.levelScore[1] = PlayerRecord::kMaxCounter;
             r.totalScore = PlayerRecord::kMaxCounter;
         },
         false, nullptr},
        {"a score below the counters' bound is held within it", nullptr, RestaurantResult(3, 1, -2'000'000'000, 0),
         false,
         [](PlayerRecord& r) {
             // The score is held at −kMaxCounter before it is added, giving a total of 900 −
             // kMaxCounter; the rank of 1 still counts as a win.
             r.levelNumber = 4;
             r.level = 4;
             r.levelAdvanced = true;
             r.levelRank[2] = 1;
             r.levelScore[2] = -PlayerRecord::kMaxCounter;
             r.totalScore = 900 - PlayerRecord::kMaxCounter;
             r.completedOrderTotal = 21;
             r.quickOrderTotal = 5;
             r.receptCount = 6;
             r.receptNoticePending = true;
         },
         false, nullptr},
        {"a bonus level's first win", [](PlayerRecord& r) { r.levelNumber = 5; }, BonusResult(3, 354), false,
         [](PlayerRecord& r) {
             // Slot 0 belongs to level 5: money 900 + 354 = 1254.
             r.bonusPlayed[0] = true;
             r.bonusScore[0] = 354;
             r.totalScore = 1254;
         },
         false, nullptr},
        {"a bonus level won again with less keeps its best",
         [](PlayerRecord& r) {
             // The best of 400 in slot 1 beats 354, so only the played flag changes.
             r.levelNumber = 11;
             r.bonusScore[1] = 400;
         },
         BonusResult(1, 354), true, [](PlayerRecord& r) { r.bonusPlayed[1] = true; }, false, nullptr},
        {"a bonus level won again with more raises its best and the money by the difference",
         [](PlayerRecord& r) {
             // Slot 5's best goes 400 → 550, and the money rises by 150: 900 + 150 = 1050.
             r.levelNumber = 41;
             r.bonusScore[5] = 400;
         },
         BonusResult(2, 550), true,
         [](PlayerRecord& r) {
             r.bonusPlayed[5] = true;
             r.bonusScore[5] = 550;
             r.totalScore = 1050;
         },
         false, nullptr},
        {"a lost bonus level is played but pays nothing", [](PlayerRecord& r) { r.levelNumber = 18; },
         BonusResult(0, 120), false, [](PlayerRecord& r) { r.bonusPlayed[2] = true; }, false, nullptr},
        {"a bonus result where no bonus level follows changes nothing", nullptr, BonusResult(3, 354), false, NoChange,
         false, "No bonus level follows level 3: the bonus result is not kept"},
    };
    // Each case starts from a fresh record, and each engine log is cleared before the merge, so
    // LogLines holds only what this merge wrote.
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRecord record = MergeStartRecord();
        if (c.before != nullptr)
            c.before(record);
        // Copied after `before` has run, so `change` is applied on top of the case's own start.
        PlayerRecord want = record;
        c.change(want);
        engine.ClearRecords();
        EXPECT_EQ(ApplyLevelResult(record, c.result, c.replay), c.finishesGame);
        EXPECT_EQ(record, want);
        // A case with no line expects an empty log.
        const std::vector<std::string> logged =
            c.logged ? std::vector<std::string>{c.logged} : std::vector<std::string>{};
        EXPECT_EQ(engine.LogLines(), logged);
    }
}

// The developer keys' win credits the level as won with the results as they
// stand, a rank of 0 among them.
TEST_F(LevelResultMergeTest, TheDeveloperKeysWin)
{
    // `change` is applied to a copy of the start record to build the expected result, as in the
    // merge cases.
    struct Case {
        const char* name;
        LevelResult result;
        bool replay;
        void (*change)(PlayerRecord&);
    };
    const Case cases[] = {
        {"first play, nothing earned yet", RestaurantResult(3, 0, 0, 0), false,
         [](PlayerRecord& r) {
             // Beyond the result's own values, the expected record adds 200 money and 40 hearts,
             // and counts 12 orders and 4 quick ones instead of 7 and 2. That gives 900 + 200 =
             // 1100, 50 + 40 = 90, 14 + 12 = 26 and 3 + 4 = 7, with the rank of 0 credited as 2.
             r.levelNumber = 4;
             r.level = 4;
             r.levelAdvanced = true;
             r.levelRank[2] = 2;
             r.totalScore = 1100;
             r.heartTotal = 90;
             r.completedOrderTotal = 26;
             r.quickOrderTotal = 7;
             r.receptCount = 6;
             r.receptNoticePending = true;
         }},
        {"first play with a star already", RestaurantResult(3, 3, 300, 10), false,
         [](PlayerRecord& r) {
             // Rank 3 is kept as it came; money 900 + 300 + 200 = 1400, hearts 50 + 10 + 40 = 100.
             r.levelNumber = 4;
             r.level = 4;
             r.levelAdvanced = true;
             r.levelRank[2] = 3;
             r.levelScore[2] = 300;
             r.levelHearts[2] = 10;
             r.totalScore = 1400;
             r.heartTotal = 100;
             r.completedOrderTotal = 26;
             r.quickOrderTotal = 7;
             r.receptCount = 6;
             r.receptNoticePending = true;
         }},
        {"a replay gets the money only", RestaurantResult(2, 0, 0, 0), true,
         [](PlayerRecord& r) {
             // Only the 200 is added; level 2's rank, score and hearts are left as they were.
             r.levelNumber = 4;
             r.totalScore = 1100;
         }},
        {"a bonus result gets no restaurant credit", BonusResult(2, 200), false, NoChange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRecord record = MergeStartRecord();
        PlayerRecord want = record;
        c.change(want);
        // Every case here expects false, including the first plays.
        EXPECT_FALSE(ApplyDeveloperWin(record, c.result, c.replay));
        EXPECT_EQ(record, want);
    }
}

// Restaurant 1 has five levels and restaurant 6 nine, and level 7 of restaurant 7 ends the game.
// These counts come from the expected values in the cases.
TEST_F(LevelResultMergeTest, TheProgressMovesThroughTheRestaurants)
{
    struct Case {
        const char* name;
        int restaurant, level;
        bool gameFinished;
        int wantRestaurant, wantLevel;
        bool wantRestaurantFinished, wantGameFinished, finishes;
    };
    const Case cases[] = {
        {"inside a restaurant", 1, 2, false, 1, 3, false, false, false},
        {"to the last level of restaurant 1", 1, 4, false, 1, 5, false, false, false},
        {"last level of restaurant 1", 1, 5, false, 2, 1, true, false, false},
        {"last level of restaurant 6", 6, 9, false, 7, 1, true, false, false},
        {"last level of the game", 7, 7, false, 7, 1, true, true, true},
        {"after the game", 7, 1, true, 7, 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A default record, so the finished flags start unset unless the case sets gameFinished.
        PlayerRecord record;
        record.restaurant = c.restaurant;
        record.level = c.level;
        record.gameFinished = c.gameFinished;
        EXPECT_EQ(AdvanceProgress(record), c.finishes);
        EXPECT_EQ(record.restaurant, c.wantRestaurant);
        EXPECT_EQ(record.level, c.wantLevel);
        EXPECT_EQ(record.restaurantFinished, c.wantRestaurantFinished);
        EXPECT_EQ(record.gameFinished, c.wantGameFinished);
        // Every case expects levelAdvanced to be set, even after the game, where AdvanceProgress
        // returns false.
        EXPECT_TRUE(record.levelAdvanced);
    }
}

// The level screen enters the total in the high-score list when a result
// finishes the game: once, not on the replays after it.
TEST_F(LevelResultMergeTest, FinishingTheGameChecksTheHighScoreOnce)
{
    // The record is taken by reference from the table, so CheckNewHighScore reads the merged
    // total.
    players->AddPlayer(u"Ann");
    PlayerRecord& record = players->GetCurrentPlayer();
    record.restaurant = 7;
    record.level = 7;
    record.levelNumber = 50;
    record.totalScore = 4900;
    // Round 0 is the first win and returns true; rounds 1 and 2 are replays, so the high score is
    // checked only once.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const bool replay = players->IsReplay(50);
        EXPECT_EQ(replay, round > 0);
        // The first win moves the level number to 51, so it is put back to 50 before each merge.
        record.levelNumber = 50;
        if (ApplyLevelResult(record, RestaurantResult(50, 4, 100 + round, 0), replay))
            players->CheckNewHighScore();
    }
    // The entry is 4900 + 100 = 5000, made in round 0 and never added again.
    EXPECT_EQ(players->GetHighScores()[0], (HighScoreEntry{5000, u"Ann"}));
    EXPECT_NE(players->GetHighScores()[1].name, u"Ann");
    // Each replay beats level 50's best by 1, with 101 and then 102, so 5000 + 1 + 1 = 5002; the
    // list still holds 5000.
    EXPECT_EQ(record.totalScore, 5002);
}

TEST_F(LevelResultMergeTest, TrophiesWonByTheProgress)
{
    struct Case {
        const char* name;
        // The three-star ranks go at even indices 0, 2, … 18, so the ten counted need not be next
        // to each other.
        int restaurant, level, threeStarLevels;
        int trophy;  // -1: none
    };
    const Case cases[] = {
        {"level 3 of restaurant 2", 2, 3, 0, 21},
        {"level 3 of restaurant 3", 3, 3, 0, 22},
        {"level 2 of restaurant 5", 5, 2, 0, 23},
        {"ten levels with three stars", 1, 1, 10, 24},
        {"nine levels with three stars", 1, 1, 9, -1},
        {"level 3 of restaurant 1", 1, 3, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRecord record;
        record.restaurant = c.restaurant;
        record.level = c.level;
        for (int i = 0; i < c.threeStarLevels; ++i)
            record.levelRank[static_cast<size_t>(i * 2)] = 3;
        UnlockTrophies(record);
        // Every trophy but the wanted one must stay at 0, and the wanted one must hold state 2.
        for (int t = 0; t < PlayerRecord::kTrophyCount; ++t)
            EXPECT_EQ(record.trophyState[static_cast<size_t>(t)], t == c.trophy ? 2 : 0) << "trophy " << t;
    }
    // A trophy already won keeps its state.
    PlayerRecord record;
    record.restaurant = 2;
    record.level = 3;
    // A trophy already in state 1 keeps that state instead of being raised to 2.
    record.trophyState[21] = 1;
    UnlockTrophies(record);
    EXPECT_EQ(record.trophyState[21], 1);
}

}  // namespace

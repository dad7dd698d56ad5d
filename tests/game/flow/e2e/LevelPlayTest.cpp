// The first level played to its end by clicks in the real game, headless:
// PPP_START_LEVEL opens the level with a scratch player, an input script
// clicks the kitchen's stores, its devices and the delivery plate in a
// steady round (a click the order does not need yet changes nothing), and
// the level ends when its time is up and the last customer is served. The
// results are read from the log; a second run with the same seed and script
// gives the same results.
#include "tests/game/flow/e2e/GameRun.h"
#include "tests/game/flow/e2e/PlayScripts.h"

namespace {

using LevelPlayTest = GameRunTest;

using play_scripts::Frames;
using play_scripts::LevelOneScript;

constexpr int kLevelMaxFrames = 4200;

TEST_F(LevelPlayTest, LevelOnePlayedByClicksEndsWithItsStatisticsAndReplaysTheSame)
{
    const std::string env = "PPP_START_LEVEL=1 PPP_FIXED_DT_MS=" + std::to_string(play_scripts::kFrameMs);
    const std::string script = LevelOneScript(kLevelMaxFrames);
    const std::string log = Run("level_one", script,
                                {{Frames(40000), "level_one_middle"}, {kLevelMaxFrames - 5, "level_one_end"}}, kLevelMaxFrames,
                                env);
    ASSERT_TRUE(Has(log, "PPP_START_LEVEL: level 1")) << log;
    ASSERT_TRUE(Has(log, "Level 1 over:")) << log;
    const std::map<std::string, int> stats = LevelStatistics(log, 1);
    for (const char* key : {"zacaz_count", "score", "ingridient_count", "zacaz_complete_count", "int_time_zacaz",
                            "zacaz_complete_cost", "quick_zacaz_count", "heart_count", "rang", "hint_count"})
        EXPECT_EQ(stats.count(key), 1u) << key;
    // Level 1 has eleven order records (two shuffled groups among them).
    EXPECT_EQ(stats.at("zacaz_count"), 11);
    // Orders were served and paid: at least three dishes, each paying at
    // least its base; the money is what the dishes paid with their tips.
    const int served = stats.at("zacaz_complete_count");
    const int score = stats.at("score");
    EXPECT_GE(served, 3);
    EXPECT_GE(stats.at("zacaz_complete_cost"), 35 * served);
    EXPECT_GE(score, stats.at("zacaz_complete_cost"));
    EXPECT_LE(stats.at("int_time_zacaz"), served);
    EXPECT_EQ(stats.at("hint_count"), 0);
    // Some dishes went out through the card's delivery button.
    EXPECT_TRUE(Has(log, "Order served from its card's delivery button"));
    // A star (the level's thresholds decide it) opens the statistics over
    // the level, no star the lose screen.
    const int rank = stats.at("rang");
    EXPECT_GE(rank, 0);
    EXPECT_LE(rank, 3);
    EXPECT_EQ(Has(log, "Create screen \"StatisticScreen\""), rank > 0);
    EXPECT_EQ(Has(log, "Create screen \"LoseScreen\""), rank == 0);

    // The same seed and the same clicks give the same level.
    const std::string again = Run("level_one_again", script, {}, kLevelMaxFrames, env);
    EXPECT_EQ(LevelStatistics(again, 1), stats);
}

}  // namespace

namespace {

// What the player reads around a level: the pause word over the dimmed
// kitchen while the window has no focus, then, the level ended at once with
// no star, the lose screen's title and one of the restaurant's two lines.
TEST_F(LevelPlayTest, ThePauseWordAndTheLoseScreenShowTheirOwnTexts)
{
    const std::string script = Click(80, 400, 476) + "frame 150 focus lost\nframe 200 focus gained\n"
                               "frame 260 key down 57\nframe 262 key up 57\n";
    const std::string log = Run("level_texts", script, {{180, "level_paused"}, {420, "level_lost"}}, 460,
                                "PPP_START_LEVEL=1 PPP_DEV_KEYS=1");
    ASSERT_TRUE(Has(log, "Create screen \"LoseScreen\"")) << log;
    EXPECT_EQ(TextsOf("title_pause"), std::vector<std::string>{"Paused"});
    EXPECT_EQ(TextsOf("title_lost"), std::vector<std::string>{"Oh no, closing time!"});
    const std::vector<std::string> line = TextsOf("placeholder");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_TRUE(line[0] == "The guests waited too long.\\nNonna says: try again, cara!" ||
                line[0] == "Not enough plates served today.\\nThe trattoria believes in you!")
        << line[0];
    // The pause word shows only while the focus is away.
    for (const Drawn& drawn : DrawnTexts()) {
        if (drawn.layout == "title_pause") {
            EXPECT_TRUE(drawn.frame > 150 && drawn.frame <= 205) << drawn.frame;
        }
    }
}

// The level screen's developer keys: 9 ends the level at once (no star: the
// lose screen), 1 wins it (the statistics); without PPP_DEV_KEYS=1 neither
// does anything.
TEST_F(LevelPlayTest, TheDeveloperKeysWorkOnlyWithTheDeveloperKeysOn)
{
    const std::string notice = Click(80, 400, 476);
    const std::string finish = notice + "frame 200 key down 57\nframe 202 key up 57\n";
    const std::string win = notice + "frame 200 key down 49\nframe 202 key up 49\n";

    const std::string off = Run("dev_keys_off", finish + "frame 260 key down 49\nframe 262 key up 49\n", {}, 400,
                                "PPP_START_LEVEL=1");
    EXPECT_FALSE(Has(off, "Level 1 over:"));
    EXPECT_FALSE(Has(off, "Create screen \"LoseScreen\""));
    EXPECT_FALSE(Has(off, "Create screen \"StatisticScreen\""));

    const std::string ended = Run("dev_keys_finish", finish, {}, 400, "PPP_START_LEVEL=1 PPP_DEV_KEYS=1");
    EXPECT_TRUE(Has(ended, "Level 1 over:"));
    EXPECT_TRUE(Has(ended, " rang=0 "));
    EXPECT_TRUE(Has(ended, "Create screen \"LoseScreen\""));

    const std::string won = Run("dev_keys_win", win, {}, 400, "PPP_START_LEVEL=1 PPP_DEV_KEYS=1");
    EXPECT_TRUE(Has(won, "Create screen \"StatisticScreen\""));
    EXPECT_FALSE(Has(won, "Create screen \"LoseScreen\""));
}

}  // namespace

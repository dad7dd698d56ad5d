// The bonus searches played to their end by clicks in the real game,
// headless: PPP_START_BONUS opens the bonus level with a scratch player at
// the level number it follows, an input script clicks every store of the
// kitchen (a store not on the list changes nothing), and the level ends when
// the last listed object reaches the plate; the rest of its time is paid out
// and the results are read from the log.
#include "tests/game/flow/e2e/GameRun.h"
#include "tests/game/flow/e2e/PlayScripts.h"

namespace {

using BonusPlayTest = GameRunTest;

using play_scripts::Frames;
using play_scripts::SearchScript;

constexpr int kBonusMaxFrames = 1500;

struct SearchRun {
    int bonus;
    int levelNumber;
    int stores;
    int found;
    int bonusSum;
    const char* shot;
};

TEST_F(BonusPlayTest, EverySearchFoundByClicksEndsAtTheTopRankWithTheTimeLeftPaid)
{
    const SearchRun runs[] = {{1, 5, 16, 9, 100, "bonus_1_search"}, {2, 11, 16, 9, 200, "bonus_2_hidden"}};
    for (const SearchRun& run : runs) {
        SCOPED_TRACE(run.shot);
        const std::string env =
            "PPP_START_BONUS=" + std::to_string(run.bonus) + " PPP_FIXED_DT_MS=" + std::to_string(play_scripts::kFrameMs);
        const std::string log =
            Run(run.shot, SearchScript(run.stores), {{Frames(9000), run.shot}}, kBonusMaxFrames, env);
        ASSERT_TRUE(Has(log, "PPP_START_LEVEL: level " + std::to_string(run.levelNumber))) << log;
        const std::map<std::string, int> stats = LevelStatistics(log, run.levelNumber);
        ASSERT_FALSE(stats.empty()) << log;
        EXPECT_EQ(stats.at("rang"), 3);
        EXPECT_EQ(stats.at("bonus_procent"), 100);
        const int timeLeft = stats.at("bonus_time_left");
        EXPECT_GT(timeLeft, 0);
        // Twenty for each find, a second of time left pays one, and the
        // restaurant's bonus sum.
        EXPECT_NEAR(stats.at("score"), run.found * 20 + timeLeft / 1000 + run.bonusSum, 2);
        // A won bonus level opens its statistics over the level.
        EXPECT_TRUE(Has(log, "Create screen \"StatisticScreen\""));
    }
}

}  // namespace

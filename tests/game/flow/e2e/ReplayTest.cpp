// A replay is a replay: the same seed and input script played through a
// whole level give the same statistics and the same save file on every
// build (Debug with the sanitizers, the optimised build players run), at
// any speed of the machine. Each run is reduced to a digest (the level's
// statistics, as the statistics screen is given them, and the size and an
// FNV-1a hash of the saved "Setting") and compared with the digest written
// below, which every build must give. When the game's play changes on
// purpose (levels, recipes, rules), the digests change with it: the failure
// prints the new line to put here, the same from every build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/game/flow/e2e/GameRun.h"
#include "tests/game/flow/e2e/PlayScripts.h"

namespace {

using ReplayTest = GameRunTest;

struct Replay {
    const char* name;
    const char* env;  // what opens the level
    int levelNumber;  // the number its statistics are logged under
    int maxFrames;
    std::string (*script)();
    const char* expected;  // the digest every build gives
};

std::string LevelOne()
{
    return play_scripts::LevelOneScript(4200);
}

std::string BonusOne()
{
    return play_scripts::SearchScript(16);
}

std::string Fnv1a(const std::string& bytes)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 0x100000001B3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The statistics in key order, then the save's size and hash.
std::string Digest(const std::map<std::string, int>& statistics, const std::string& save)
{
    std::string digest;
    for (const auto& [key, value] : statistics)
        digest += key + "=" + std::to_string(value) + " ";
    return digest + "save=" + std::to_string(save.size()) + ":" + Fnv1a(save);
}

const Replay kReplays[] = {
    {"replay_level_1", "PPP_START_LEVEL=1", 1, 4200, LevelOne,
     "heart_count=24 hint_count=0 ingridient_count=24 int_time_zacaz=6 quick_zacaz_count=7 rang=2 score=364 "
     "zacaz_complete_cost=330 zacaz_complete_count=7 zacaz_count=11 save=879:ef5f5419c4d9a6b6"},
    {"replay_bonus_1", "PPP_START_BONUS=1", 5, 1500, BonusOne,
     "bonus_procent=100 bonus_time_left=76050 rang=3 score=356 save=879:ff5a7be3d0a8c226"},
};

TEST_F(ReplayTest, ALevelPlayedByItsScriptGivesTheSameStatisticsAndSaveOnEveryBuild)
{
    for (const Replay& replay : kReplays) {
        SCOPED_TRACE(replay.name);
        // Each replay starts without a save file (the runs seed 1).
        std::filesystem::remove_all(dir_.path() / "save");
        const std::string env =
            std::string(replay.env) + " PPP_FIXED_DT_MS=" + std::to_string(play_scripts::kFrameMs);
        const std::string log = Run(replay.name, replay.script(), {}, replay.maxFrames, env);
        const std::map<std::string, int> statistics = LevelStatistics(log, replay.levelNumber);
        ASSERT_FALSE(statistics.empty()) << "the level did not end: " << log;
        const std::string save = Save();
        ASSERT_FALSE(save.empty()) << "no save file";
        EXPECT_EQ(Digest(statistics, save), replay.expected)
            << "the replay differs from what every build gave before; if the game's play changed on purpose, "
               "the new digest above is the one to write in kReplays";
    }
}

}  // namespace

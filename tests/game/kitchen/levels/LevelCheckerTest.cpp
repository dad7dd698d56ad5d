// The level checker: a simple greedy cook (HeadlessCook) plays restaurant
// levels of the sample content on their sessions alone, read from the built
// pack without the engine, with a fixed seed, as the game plays them (the
// engine's run of a level is compared with hers frame by frame in
// tests/game/kitchen/play/LevelTraceTest.cpp); she must reach gold (which
// alone wins the last restaurant's levels), and not with double its money.
//
// By default three levels are played; PPP_LEVEL_CHECK=all plays all fifty
// (PPP_LEVEL_CHECK=12,13 the levels named) and prints the table level ->
// money, thresholds and rank that the thresholds are tuned by
// (scripts/tune-thresholds). PPP_LEVEL_TRACE=<folder> writes each level's
// session state frame by frame there (level-N.trace, SessionTrace.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/common/files/RestaurantLevels.h"
#include "tests/game/kitchen/levels/HeadlessCook.h"
#include "tests/support/EngineLibraries.h"

namespace {

std::vector<int> Levels()
{
    const char* env = std::getenv("PPP_LEVEL_CHECK");
    const std::string wanted = env ? env : "";
    std::vector<int> levels;
    if (wanted == "all") {
        for (int n = 1; n <= kLevelCount; ++n)
            levels.push_back(n);
    } else if (!wanted.empty()) {
        std::stringstream in(wanted);
        for (std::string item; std::getline(in, item, ',');)
            levels.push_back(std::atoi(item.c_str()));
    } else {
        levels = {1, 12, 50};
    }
    return levels;
}

std::ofstream TraceFile(int n)
{
    const char* folder = std::getenv("PPP_LEVEL_TRACE");
    std::ofstream file;
    if (folder && *folder) {
        const std::string path = std::string(folder) + "/level-" + std::to_string(n) + ".trace";
        file.open(path);
        EXPECT_TRUE(file.is_open()) << "cannot write " << path;
    }
    return file;
}

TEST(LevelChecker, LinksNoEngine)
{
    bool mapsRead = false;
    const std::vector<std::string> found = EngineLibrariesLoaded(mapsRead);
    ASSERT_TRUE(mapsRead);
    EXPECT_TRUE(found.empty()) << found.front();
}

TEST(LevelChecker, GreedyCookReachesGoldButNotTwice)
{
    KitchenLevelSource source;
    ASSERT_TRUE(OpenBuiltContent(source)) << source.GetFailure();
    // The player's hint pages are the run's: the hint button's is shown in
    // the first level played.
    bool hintButtonPending = true;
    HeadlessCook cook(source, hintButtonPending);
    std::vector<CheckRow> rows;
    for (int n : Levels()) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::ofstream trace = TraceFile(n);
        rows.push_back(cook.Play(n, trace.is_open() ? &trace : nullptr));
        const CheckRow& r = rows.back();
        EXPECT_TRUE(r.ended) << "level " << n << " does not end";
        std::fprintf(stderr, "level %d: %d money, rank %d\n", n, r.money, r.rank);
        EXPECT_EQ(r.rank, RestaurantOfLevel(n) == kRestaurantCount ? 4 : 3)
            << "gold is out of reach on level " << n << ": " << r.money << " of " << r.thresholds[2];
        EXPECT_LT(r.money, 2 * r.thresholds[2]) << "level " << n << " is won too easily";
    }
    std::printf("level  money  bronze silver   gold  rank  served\n");
    for (const CheckRow& r : rows)
        std::printf("%5d %6d %7d %6d %6d %5d  %d/%d\n", r.level, r.money, r.thresholds[0], r.thresholds[1],
                    r.thresholds[2], r.rank, r.served, r.orders);
}

}  // namespace

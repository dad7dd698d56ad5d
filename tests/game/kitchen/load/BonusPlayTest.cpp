// The bonus levels played to their end on their sessions alone, read from
// the built pack without the engine: a simple player catches every throw of
// the catch games, and the level ends at the top rank with every catch, the
// time left paid out and the bonus sum paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/files/RandomShuffle.h"
#include "game/kitchen/load/KitchenLevelSource.h"
#include "game/kitchen/rules/BonusRules.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/load/BonusRun.h"

namespace {
namespace bonus_play {

constexpr float kFrameMs = 20.0f;

// The bonus levels: their index, the level number they follow (its
// restaurant's kitchen, bonus sum and customer) and whether they are catch
// games (the player's table of bonus places).
struct Place {
    int index;
    int levelNumber;
    bool catchGame;
};
constexpr Place kPlaces[] = {{1, 5, false}, {2, 11, false}, {3, 18, false},
                             {4, 23, true}, {5, 33, false}, {6, 41, true}};

// The plate the last catch game throws, sized at random.
constexpr int kPlateLevel = 6;
constexpr const char* kPlateName = "bonus.bonus_plate";

std::string BuiltPack()
{
    return std::string(PPP_CONTENT_BUILD_DIR) + "/resource.dat";
}

// What the catch game throws, as the field finds it: the kitchen's objects
// that are no devices (the plate in the last one), shuffled with the game's
// sequence.
std::vector<std::string> ThrowNames(const KitchenLevelSource& source, const KitchenLevelSource::BonusLevel& level)
{
    std::vector<std::string> names;
    if (level.index == kPlateLevel) {
        names.push_back(kPlateName);
    } else {
        for (const ObjectRecord& record : level.record.objects) {
            const GF::THolder<CObjectDescript> descript = source.GetObjectDescript(record.name);
            if (!descript || descript->deviceKind == CObjectDescript::kIngredientStore)
                names.push_back(record.name);
        }
    }
    RandomShuffle(names.begin(), names.end());
    return names;
}

TEST(BonusPlayTest, EveryCatchGamePlayedToItsEndByCatchingEachThrowEndsAtTheTopRank)
{
    KitchenLevelSource source;
    ASSERT_TRUE(source.Open(BuiltPack())) << source.GetFailure();
    for (const Place& place : kPlaces) {
        if (!place.catchGame)
            continue;
        SCOPED_TRACE("bonus level " + std::to_string(place.index));
        KitchenLevelSource::BonusLevel level;
        ASSERT_TRUE(source.LoadBonusLevel(place.index, place.levelNumber, level));
        GameSrand(7);
        const std::vector<std::string> names = ThrowNames(source, level);
        ASSERT_FALSE(names.empty());
        BonusSession session(
            level.record, place.index, place.levelNumber, BonusKind::Catch, [] { return GameRand(); }, level.timings);
        session.StartCatch(static_cast<int>(names.size()), place.index == kPlateLevel);
        EXPECT_TRUE(session.TakeProblems().empty());
        const int goal = session.Goal();
        ASSERT_GT(goal, 0);

        bonus_run::BonusRun run(session);
        run.Start();
        ASSERT_TRUE(run.RunToEnd(kFrameMs, 100000));
        const LevelResult& result = session.Result();
        EXPECT_EQ(run.Caught(), goal);
        EXPECT_EQ(result.rank, 3);
        EXPECT_EQ(result.percent, 100);
        EXPECT_GT(result.timeLeftMs, 0);
        EXPECT_GT(run.PayoutCoins(), 0);
        EXPECT_EQ(result.score, goal * CBonusRules::kCatchCoins * CBonusRules::kCoinValue +
                                    run.PayoutCoins() * CBonusRules::kCoinValue + session.BonusSum());
    }
}

}  // namespace bonus_play
}  // namespace

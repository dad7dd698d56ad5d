// The bonus levels played to their end on their sessions alone, read from
// the built pack without the engine: a simple player sends the cook for the
// search's listed objects in turn (she walks to stand at each, as in the
// game) and catches every throw of the catch games, and each level ends at
// the top rank with everything found or caught, the time left paid out and
// the bonus sum paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// What the catch game throws, as the field gives it to its session: the
// kitchen's objects that are no devices (the plate in the last one).
std::vector<std::string> ThrowNames(const KitchenLevelSource& source, const KitchenLevelSource::BonusLevel& level)
{
    if (level.index == kPlateLevel)
        return {kPlateName};
    return bonus_run::KitchenNames(level.record, source.Kinds());
}

// The kitchen object the player clicks for each listed name: the first of
// that name.
std::vector<int> ListedObjects(const BonusSession& session, const LevelData& record)
{
    std::vector<int> objects;
    for (const std::string& name : session.SearchList())
        for (size_t i = 0; i < record.objects.size(); ++i)
            if (record.objects[i].name == name) {
                objects.push_back(static_cast<int>(i));
                break;
            }
    return objects;
}

TEST(BonusPlayTest, EveryBonusLevelPlayedToItsEndByASimplePlayerEndsAtTheTopRank)
{
    KitchenLevelSource source;
    ASSERT_TRUE(source.Open(BuiltPack())) << source.GetFailure();
    for (const Place& place : kPlaces) {
        SCOPED_TRACE("bonus level " + std::to_string(place.index));
        KitchenLevelSource::BonusLevel level;
        ASSERT_TRUE(source.LoadBonusLevel(place.index, place.levelNumber, level));
        GameSrand(7);
        BonusSession session(
            level.record, place.index, place.levelNumber, place.catchGame ? BonusKind::Catch : BonusKind::Search,
            [] { return GameRand(); }, level.timings, source.Kinds());
        bonus_run::BonusRun run(session);
        int perThing = 0;
        if (place.catchGame) {
            session.StartCatch(ThrowNames(source, level), place.index == kPlateLevel);
            ASSERT_FALSE(session.ThrowNames().empty());
            perThing = CBonusRules::kCatchCoins * CBonusRules::kCoinValue;
        } else {
            session.StartSearch(bonus_run::KitchenNames(level.record, source.Kinds()));
            run.SetSearch(ListedObjects(session, level.record));
            perThing = CBonusRules::kFoundMoney;
        }
        EXPECT_TRUE(session.TakeProblems().empty());
        const int goal = session.Goal();
        ASSERT_GT(goal, 0);

        run.Start();
        ASSERT_TRUE(run.RunToEnd(kFrameMs, 100000));
        const LevelResult& result = session.Result();
        EXPECT_EQ(place.catchGame ? run.Caught() : static_cast<int>(run.Sent()), goal);
        // She walked to stand at each object she was sent for.
        EXPECT_EQ(run.Cells().size(), place.catchGame ? 0u : run.Sent());
        EXPECT_EQ(result.rank, 3);
        EXPECT_EQ(result.percent, 100);
        EXPECT_GT(result.timeLeftMs, 0);
        EXPECT_GT(run.PayoutCoins(), 0);
        EXPECT_EQ(result.score, goal * perThing + run.PayoutCoins() * CBonusRules::kCoinValue + session.BonusSum());
    }
}

// A bonus level that does not exist, or a closed source, reads nothing and
// leaves what it was given as it was.
TEST(BonusPlayTest, ABonusLevelOutOfRangeOrWithoutAPackIsRefused)
{
    KitchenLevelSource source;
    KitchenLevelSource::BonusLevel level;
    level.index = 99;
    EXPECT_FALSE(source.LoadBonusLevel(1, 5, level)) << "no pack open";
    ASSERT_TRUE(source.Open(BuiltPack())) << source.GetFailure();
    for (const int index : {0, 7, -1})
        EXPECT_FALSE(source.LoadBonusLevel(index, 5, level)) << index;
    EXPECT_EQ(level.index, 99);
    // A level number before the first takes the first restaurant's kitchen.
    for (const int levelNumber : {0, -3}) {
        KitchenLevelSource::BonusLevel early;
        EXPECT_TRUE(source.LoadBonusLevel(1, levelNumber, early)) << levelNumber;
        EXPECT_EQ(early.levelNumber, levelNumber);
    }
    ASSERT_TRUE(source.LoadBonusLevel(6, 41, level));
    EXPECT_EQ(level.index, 6);
    EXPECT_EQ(level.timings.animations.bonusTitleMs, 2200.0f);
    EXPECT_EQ(level.timings.animations.bonusSumMs, 1800.0f);
    EXPECT_EQ(level.timings.animations.flapClosedMs, 400.0f);
}

}  // namespace bonus_play
}  // namespace

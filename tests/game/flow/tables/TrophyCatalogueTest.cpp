/*
 * Checks the trophy catalogue's prices and prerequisites, and how owned trophies pick the trophy
 * room's decorations for each container. Owning builds the state array, and In keeps the
 * decoration keys placed in one container.
 */
#include "game/flow/tables/TrophyCatalogue.h"

#include <gtest/gtest.h>

namespace {

// Every index not listed stays 0 from the value-initialised array; 1 marks a trophy as owned.
std::array<int, kTrophyCount> Owning(std::initializer_list<int> owned)
{
    std::array<int, kTrophyCount> states{};
    for (int i : owned)
        states[static_cast<size_t>(i)] = 1;
    return states;
}

// Keys come out in the map's iteration order, and the expected lists are compared in that order.
std::vector<std::string> In(const DecorationMap& room, const std::string& container)
{
    std::vector<std::string> keys;
    for (const auto& [key, where] : room)
        if (where == container)
            keys.push_back(key);
    return keys;
}

TEST(TrophyCatalogue, PricesAndPrerequisitesAsListed)
{
    const auto& c = GetTrophyCatalogue();
    EXPECT_EQ(c[1].price, 100);
    EXPECT_EQ(c[19].price, 4400);
    EXPECT_EQ(c[19].prerequisites.size(), 9u);
    EXPECT_EQ(c[14].prerequisites, (std::vector<unsigned int>{13}));
    for (int i : {0, 20, 21, 22, 23, 24}) {
        EXPECT_EQ(c[static_cast<size_t>(i)].price, 0) << i;
        EXPECT_TRUE(c[static_cast<size_t>(i)].icon.empty()) << i;
    }
}

TEST(TrophyCatalogue, OwnedEntriesFurnishTheRoomInIndexOrder)
{
    struct Case {
        std::initializer_list<int> owned;
        const char* container;
        std::vector<std::string> expected;
    };
    // With nothing owned, each container keeps its default. Trophies 2 and 13 alone leave "_glas"
    // empty; adding 10 or 19 fills it.
    const Case cases[] = {
        {{}, "_floor", {"trofyroom.floor_bad"}},
        {{}, "_glas", {"trofyroom.glas_bad"}},
        {{}, "_table", {"trofyroom.table_1"}},
        {{1, 5}, "_floor", {"trofyroom.floor_new"}},
        {{4, 7, 12}, "_table", {"trofyroom.table_new"}},
        {{2, 13}, "_glas", {}},
        {{2, 13, 10}, "_glas", {"trofyroom.bra"}},
        {{2, 13, 19}, "_glas", {"trofyroom.baloons"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(In(OwnedRoomDecorations(Owning(c.owned)), c.container), c.expected) << c.container;

    // An awarded trophy not yet announced (state 2) adds nothing.
    std::array<int, kTrophyCount> states{};
    // The same index at state 2 leaves "_clock" empty, while state 1 adds the clock, so only state
    // 1 furnishes the room.
    states[21] = 2;
    EXPECT_TRUE(In(OwnedRoomDecorations(states), "_clock").empty());
    states[21] = 1;
    EXPECT_EQ(In(OwnedRoomDecorations(states), "_clock"), (std::vector<std::string>{"trofyroom.clock"}));
}

}  // namespace

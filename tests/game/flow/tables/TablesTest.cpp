/*
 * Checks three static content tables against fixed counts and sample keys: recipe keys grouped by
 * level 1 to 50, ingredient keys by level together with the screen layout picked from their count,
 * and story steps grouped by story id. Building a table a second time must leave its size
 * unchanged.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/flow/tables/IngredientTable.h"
#include "game/flow/tables/ReceptTable.h"
#include "game/flow/tables/StoryTable.h"

namespace {

// Totals the keys over all rows. An empty level adds nothing here, but it still counts as one of
// the 50 rows.
size_t KeyCount(const std::vector<std::vector<std::string>>& table)
{
    size_t count = 0;
    for (const auto& row : table)
        count += row.size();
    return count;
}

TEST(ReceptTable, FiftyGroupsOf122KeysWithTheTwelveEmptyLevels)
{
    const ReceptTable& table = GetReceptTable();
    ASSERT_EQ(table.size(), 50u);
    EXPECT_EQ(KeyCount(table), 122u);
    std::set<int> empty;
    // Levels are 1-based: ReceptsOfLevel(1) is the first group, and 0 and 51 lie outside and give
    // an empty list.
    for (int level = 1; level <= 50; ++level)
        if (ReceptsOfLevel(level).empty())
            empty.insert(level);
    EXPECT_EQ(empty, (std::set<int>{11, 14, 15, 24, 25, 26, 34, 39, 40, 41, 42, 43}));
    EXPECT_EQ(ReceptsOfLevel(1), (std::vector<std::string>{"recepts.recepts_001", "recepts.recepts_003",
                                                           "recepts.recepts_002"}));
    EXPECT_EQ(ReceptsOfLevel(12).size(), 8u);
    EXPECT_EQ(ReceptsOfLevel(12).front(), "recepts_restoran_3.037");
    EXPECT_EQ(ReceptsOfLevel(50), (std::vector<std::string>{"recepts_final.005"}));
    EXPECT_TRUE(ReceptsOfLevel(0).empty());
    EXPECT_TRUE(ReceptsOfLevel(51).empty());

    BuildReceptTable();  // a built table is never built twice
    EXPECT_EQ(GetReceptTable().size(), 50u);
}

TEST(IngredientTable, FiftyRowsOf101KeysNoneTwice)
{
    const IngredientTable& table = GetIngredientTable();
    ASSERT_EQ(table.size(), 50u);
    EXPECT_EQ(KeyCount(table), 101u);
    std::set<std::string> seen;
    for (const auto& row : table)
        for (const std::string& key : row) {
            // rfind starting at 0 can only match at position 0, so this is a prefix check: every
            // key must begin with "product_".
            EXPECT_EQ(key.rfind("product_", 0), 0u) << key;
            // insert returns false in second for a key already in the set, so a key listed under
            // two levels fails here.
            EXPECT_TRUE(seen.insert(key).second) << key;
        }
    EXPECT_EQ(IngredientsOfLevel(12).size(), 9u);
    EXPECT_EQ(IngredientsOfLevel(2).front(), "product_other.other_132b");
    EXPECT_EQ(IngredientsOfLevel(22), (std::vector<std::string>{"product_vegetables.vegetables_113"}));
    EXPECT_TRUE(IngredientsOfLevel(11).empty());
    EXPECT_TRUE(IngredientsOfLevel(-3).empty());
}

TEST(IngredientTable, LayoutByCountAndLineBreaks)
{
    struct Case {
        size_t count;
        const char* layout;
    };
    // Counts fall into bands of three: 1 to 3 use screen_1, 4 to 6 use screen_2, and 7 and above
    // use screen_3. A count of 0 gets no layout.
    const Case cases[] = {{0, ""},
                          {1, "main_menu.ingredients_screen_1"},
                          {3, "main_menu.ingredients_screen_1"},
                          {4, "main_menu.ingredients_screen_2"},
                          {6, "main_menu.ingredients_screen_2"},
                          {7, "main_menu.ingredients_screen_3"},
                          {12, "main_menu.ingredients_screen_3"}};
    for (const Case& c : cases)
        EXPECT_EQ(IngredientsLayoutForCount(c.count), c.layout) << c.count;

    EXPECT_EQ(BreakAtFirstSpace(u"Tomato"), u"Tomato");
    // Only the first space gets the two characters backslash and n after it, as "Sun dried tomato"
    // shows. Text with no space comes back unchanged.
    EXPECT_EQ(BreakAtFirstSpace(u"Olive oil"), u"Olive \\noil");
    EXPECT_EQ(BreakAtFirstSpace(u"Sun dried tomato"), u"Sun \\ndried tomato");
}

TEST(StoryTable, StoriesInIdOrderWithTheirSteps)
{
    CStoryTable table;
    table.BuildStoryTable();
    const std::vector<StoryItem>& items = table.Items();
    ASSERT_EQ(items.size(), 435u);

    std::set<int> ids;
    int last = -1;
    for (const StoryItem& item : items) {
        EXPECT_GE(item.storyId, last);  // stories lie together, in id order
        last = item.storyId;
        ids.insert(item.storyId);
    }
    EXPECT_EQ(ids.size(), 47u);
    // Find returns items.size() as its not-found value, both for ids missing from the numbering
    // and for a negative id.
    for (int missing : {9, 28, 35, 42, 49})
        EXPECT_EQ(table.Find(missing), items.size()) << missing;
    EXPECT_EQ(table.Find(-1), items.size());

    // Story 50: the stage dialog of level 44, "stage_7_1" then "stage_7_3".
    const size_t s50 = table.Find(50);
    // Find returns the index of story 50's first item; this guard keeps s50 + 5 inside the vector
    // before it is indexed.
    ASSERT_LT(s50 + 5, items.size());
    EXPECT_EQ(items[s50 + 3].key, "stage_7_1");
    EXPECT_TRUE(items[s50 + 3].side);
    EXPECT_EQ(items[s50 + 5].key, "stage_7_3");
    EXPECT_FALSE(items[s50 + 5].side);

    // Story 8 holds the only blender step of the table.
    int blenders = 0;
    for (const StoryItem& item : items)
        if (item.kind == StoryItem::Blender) {
            ++blenders;
            EXPECT_EQ(item.storyId, 8);
        }
    EXPECT_EQ(blenders, 1);

    // Story 23 ends back in "back_5.background" with its last line.
    const size_t s24 = table.Find(24);
    // Because stories lie in id order, the two items just before story 24's start are the last two
    // of story 23.
    EXPECT_EQ(items[s24 - 2].kind, StoryItem::Background);
    EXPECT_EQ(items[s24 - 2].key, "back_5.background");
    EXPECT_EQ(items[s24 - 1].key, "level_23_13");

    // Story 0 opens in the trophy room with Lili.
    EXPECT_EQ(items[0].key, "trofyroom.trofy_dialog");
    EXPECT_EQ(items[1].key, "dialog.pers_lili");

    // Building the same object again must not append a second copy of the 435 items.
    table.BuildStoryTable();  // built once
    EXPECT_EQ(table.Items().size(), 435u);
}

}  // namespace

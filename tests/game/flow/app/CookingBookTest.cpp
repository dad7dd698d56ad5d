// The cooking book: its spreads in order for a player who knows N recipes
// (titles, learned and locked recipes, the items section and its end), how a
// recipe's ingredients share the two pages, and the screen through the
// game's application on the recording engine with the sample content:
// "next" and "prev" at both ends (the last spread can be reached), a tab
// jump, and the book showing its pages directly when a page cannot be
// captured.
#include "game/flow/book/CookingBookScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/animation/SubstitutedContainer.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "framework/ui/GameManager.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/Application.h"
#include "game/flow/tables/ReceptTable.h"
#include "tests/game/flow/app/SampleAppFixture.h"

namespace {

using CookingBook::PageKind;
using CookingBook::Plan;

// A store ingredient or a device as the registry describes it.
GF::THolder<CObjectDescript> Descript(const std::string& name, int kind, const std::u16string& caption)
{
    GF::THolder<CObjectDescript> descript(new CObjectDescript());
    descript->name = name;
    descript->deviceKind = kind;
    descript->displayName = caption;
    return descript;
}

std::vector<GF::THolder<CObjectDescript>> Descripts(int ingredients)
{
    std::vector<GF::THolder<CObjectDescript>> out;
    for (int i = 0; i < ingredients; ++i)
        out.push_back(Descript("product_other.item_" + std::to_string(i), 0, u"item"));
    out.push_back(Descript("product_other.nameless", 0, u""));
    out.push_back(Descript("Devices.saucepan", 1, u"Saucepan"));
    out.push_back(Descript("Devices.electric_stove_6", 1, u"Stove"));
    return out;
}

// Every recipe key of the table, in the order the book shows them.
std::vector<std::string> AllRecepts(const ReceptTable& table)
{
    std::vector<std::string> keys;
    for (int level = 1; level <= kLevelCount && static_cast<size_t>(level - 1) < table.size(); ++level)
        for (const std::string& key : table[static_cast<size_t>(level - 1)])
            keys.push_back(key);
    return keys;
}

TEST(CookingBookPlan, SpreadsRunTitleRecipesPerChapterThenTheItemsForAnyNumberOfLearnedRecipes)
{
    const ReceptTable& table = GetReceptTable();
    const std::vector<std::string> recepts = AllRecepts(table);
    ASSERT_FALSE(recepts.empty());
    const int total = static_cast<int>(recepts.size());
    for (const int learned : {0, 1, 5, total - 1, total, total + 7}) {
        SCOPED_TRACE(learned);
        const Plan plan = CookingBook::BuildPlan(table, learned, Descripts(12));
        // 12 named ingredients, 3 gaps, 5 devices and the six-plate stove:
        // 21 items, three spreads of ten.
        ASSERT_EQ(plan.items.size(), 21u);
        EXPECT_EQ(plan.SpreadCount(), 7 + total + 3);
        EXPECT_EQ(plan.itemsStart, 7 + total + 1);
        EXPECT_EQ(plan.EntryOf(plan.itemsStart), "ingridients");
        EXPECT_EQ(plan.KindOf(plan.SpreadCount()), PageKind::Items);
        EXPECT_EQ(plan.KindOf(plan.SpreadCount() + 1), PageKind::None);
        EXPECT_EQ(plan.KindOf(0), PageKind::None);
        // (Asked of a copy, whose pages fill their storage exactly: a read
        // past them is a read outside it.)
        const Plan copy = plan;
        for (const int outside : {-1, 0, copy.SpreadCount() + 1, copy.SpreadCount() + 100})
            EXPECT_EQ(copy.EntryOf(outside), "") << outside;

        int recipe = 0;
        int chapter = 0;
        for (int spread = 1; spread < plan.itemsStart; ++spread) {
            if (chapter < CookingBook::kChapterCount &&
                plan.chapterStarts[static_cast<size_t>(chapter)] == spread) {
                EXPECT_EQ(plan.KindOf(spread), PageKind::Title);
                EXPECT_EQ(plan.EntryOf(spread), CookingBook::kCharacters[static_cast<size_t>(chapter)]);
                ++chapter;
                continue;
            }
            EXPECT_EQ(plan.KindOf(spread), PageKind::Recipe) << spread;
            // Learned recipes in the table's order, the rest locked.
            const std::string expected = recipe < learned ? recepts[static_cast<size_t>(recipe)] : "";
            EXPECT_EQ(plan.EntryOf(spread), expected) << spread;
            ++recipe;
        }
        EXPECT_EQ(chapter, CookingBook::kChapterCount);
        EXPECT_EQ(recipe, total);
        // Each chapter holds its restaurant's recipes.
        EXPECT_EQ(plan.chapterStarts[1] - plan.chapterStarts[0] - 1,
                  static_cast<int>(table[0].size() + table[1].size() + table[2].size() + table[3].size() +
                                   table[4].size()));
    }
}

// A recipe table of fewer rows than the game has levels: the rows there are
// fill the first chapter, the other chapters hold only their title spread.
TEST(CookingBookPlan, AShortRecipeTableFillsOnlyTheChaptersItReaches)
{
    const ReceptTable table = {{"recepts.a", "recepts.b"}, {}, {"recepts.c"}};
    const Plan plan = CookingBook::BuildPlan(table, 2, Descripts(2));
    EXPECT_EQ(plan.itemsStart, 7 + 3 + 1);
    EXPECT_EQ(plan.EntryOf(2), "recepts.a");
    EXPECT_EQ(plan.EntryOf(3), "recepts.b");
    EXPECT_EQ(plan.EntryOf(4), "");
    EXPECT_EQ(plan.KindOf(4), PageKind::Recipe);
    for (int chapter = 1; chapter < CookingBook::kChapterCount; ++chapter)
        EXPECT_EQ(plan.chapterStarts[static_cast<size_t>(chapter)], 4 + chapter) << chapter;
}

TEST(CookingBookPlan, ANewPlayersBookHasSevenTitleSpreadsAndEveryRecipeLocked)
{
    const Plan plan = CookingBook::BuildPlan(GetReceptTable(), 0, Descripts(3));
    int titles = 0;
    for (int spread = 1; spread <= plan.SpreadCount(); ++spread) {
        if (plan.KindOf(spread) == PageKind::Title)
            ++titles;
        if (plan.KindOf(spread) == PageKind::Recipe) {
            EXPECT_TRUE(plan.EntryOf(spread).empty()) << spread;
        }
    }
    EXPECT_EQ(titles, 7);
    EXPECT_EQ(plan.chapterStarts[0], 1);
}

TEST(CookingBookPlan, TheItemsSectionEndsWithTheSpreadHoldingTheLastItem)
{
    struct Case {
        int ingredients;
        size_t items;
        int spreads;  // of the items section
    };
    // 9 + ingredients items: exactly 20, just over 20, 25 and 30.
    for (const Case c : {Case{11, 20, 2}, Case{12, 21, 3}, Case{16, 25, 3}, Case{21, 30, 3}, Case{0, 9, 1}}) {
        SCOPED_TRACE(c.ingredients);
        const Plan plan = CookingBook::BuildPlan(GetReceptTable(), 0, Descripts(c.ingredients));
        ASSERT_EQ(plan.items.size(), c.items);
        EXPECT_EQ(plan.SpreadCount() - plan.itemsStart + 1, c.spreads);
        // Only one page holds the list's end, and it is on the last spread.
        int ends = 0;
        for (int spread = plan.itemsStart; spread <= plan.SpreadCount(); ++spread) {
            for (const bool right : {false, true}) {
                if (CookingBook::HoldsListEnd(CookingBook::FirstItem(spread, plan.itemsStart, right), plan.items.size())) {
                    ++ends;
                    EXPECT_EQ(spread, plan.SpreadCount());
                }
            }
        }
        EXPECT_EQ(ends, 1);
    }
}

TEST(CookingBookPlan, ItemsAreTheNamedStoresThenGapsThenTheDevices)
{
    const Plan plan = CookingBook::BuildPlan(GetReceptTable(), 0, Descripts(2));
    std::vector<std::string> names;
    for (const CookingBook::Item& item : plan.items)
        names.push_back(item.name);
    const std::vector<std::string> expected = {
        "product_other.item_0", "product_other.item_1", "", "", "", "Devices.microwave", "Devices.saucepan",
        "Devices.griddle", "Devices.mixer", "Devices.electric_stove_8", "Devices.electric_stove_6"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(plan.items[6].caption, u"Saucepan");
    EXPECT_EQ(plan.items[10].caption, u"Stove");
    EXPECT_TRUE(plan.items[5].caption.empty());
}

TEST(CookingBookPages, IngredientsShareThePagesInRowsAtMostFortyEightApart)
{
    struct Case {
        int count;
        int lastOnLeft;
    };
    // One ingredient stays on the left page; the left column takes 150 of 530.
    for (const Case c : {Case{1, 0}, Case{3, 0}, Case{4, 1}, Case{7, 1}, Case{8, 2}, Case{12, 3}})
        EXPECT_EQ(CookingBook::LeftShare(c.count), c.lastOnLeft) << c.count;
    EXPECT_FLOAT_EQ(CookingBook::RowStep(CookingBook::kLeftColumn, 1), 48.0f);
    EXPECT_FLOAT_EQ(CookingBook::RowStep(CookingBook::kLeftColumn, 3), 48.0f);
    EXPECT_FLOAT_EQ(CookingBook::RowStep(CookingBook::kLeftColumn, 5), 30.0f);
    EXPECT_FLOAT_EQ(CookingBook::RowStep(CookingBook::kRightColumn, 10), 38.0f);
    EXPECT_EQ(CookingBook::IngredientObject("Devices.electric_stove_6"), "Devices.electric_stove_8");
    EXPECT_EQ(CookingBook::IngredientObject("Devices.electric_x"), "Devices.electric_stove_8");
    EXPECT_EQ(CookingBook::IngredientObject("Devices.saucepan"), "Devices.saucepan");
    EXPECT_EQ(CookingBook::ChapterHintNumber(0), 1);
    EXPECT_EQ(CookingBook::ChapterHintNumber(6), 9);
    EXPECT_EQ(CookingBook::ChapterHintNumber(7), 8);
}

class CookingBookScreenTest : public SampleAppTest {
protected:
    CookingBookScreenTest()
    {
        players->AddPlayer(u"Anna");
        record = &players->GetCurrentPlayer();
        record->helpPending = false;
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            manager->Update(20.0f);
    }
    CCookingBookScreen* Open()
    {
        manager->CreateScreen("CookingBookScreen", "cookingbook.cookingbook", nullptr, nullptr);
        auto* screen = dynamic_cast<CCookingBookScreen*>(manager->GetTopScreen().Get());
        Run(30);
        return screen;
    }
    // Turns on with "next" and lets the turn end.
    void Next(CCookingBookScreen* screen)
    {
        screen->NextSpread();
        Run(52);
    }

    PlayerRecord* record = nullptr;
};

TEST_F(CookingBookScreenTest, OpensOnTheFirstSpreadWithTheSheetsLaidOutAndNoTabPressed)
{
    // Textures load (the masks are page-sized), so pages are captured.
    engine.SetUnknownTextureSize(512, 512);
    record->receptCount = 3;
    CCookingBookScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsFallback());
    EXPECT_EQ(screen->GetCurrentSpread(), 1);
    EXPECT_EQ(screen->GetCurrentTab(), -1);
    EXPECT_TRUE(screen->IsNextShown());
    EXPECT_FALSE(screen->IsPrevShown());
    EXPECT_FLOAT_EQ(screen->GetLeftSheet()->GetProgress(), 1.0f);
    EXPECT_FLOAT_EQ(screen->GetRightSheet()->GetProgress(), 0.0f);
    EXPECT_TRUE(screen->GetRightSheet()->IsReady());
    EXPECT_FALSE(screen->GetTurningSheet()->IsVisible());
    EXPECT_EQ(screen->GetPlan().EntryOf(2), "recepts.recepts_001");
    // The book's hint is seen.
    EXPECT_FALSE(record->hintFlags[CCookingBookScreen::kHintIndex]);
    // "prev" on the first spread turns nothing.
    screen->PrevSpread();
    EXPECT_FALSE(screen->IsTurning());
    EXPECT_EQ(screen->GetCurrentSpread(), 1);
}

TEST_F(CookingBookScreenTest, NextAndPrevTurnOneSpreadAndTheLastSpreadIsReachable)
{
    engine.SetUnknownTextureSize(512, 512);
    CCookingBookScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    Next(screen);
    EXPECT_EQ(screen->GetCurrentSpread(), 2);
    EXPECT_EQ(screen->GetCurrentTab(), 0);
    EXPECT_TRUE(screen->IsPrevShown());
    EXPECT_FLOAT_EQ(screen->GetLeftSheet()->GetProgress(), 1.0f);
    screen->PrevSpread();
    EXPECT_TRUE(screen->IsTurning());
    EXPECT_FALSE(screen->IsNextShown());
    // A second click during the turn changes nothing.
    screen->PrevSpread();
    Run(52);
    EXPECT_EQ(screen->GetCurrentSpread(), 1);
    EXPECT_FALSE(screen->IsPrevShown());

    // To the items, then on to the end.
    screen->JumpToChapter(CCookingBookScreen::kTabCount);
    Run(52);
    const int last = screen->GetPlan().SpreadCount();
    EXPECT_EQ(screen->GetCurrentSpread(), screen->GetPlan().itemsStart);
    EXPECT_EQ(screen->GetCurrentTab(), 7);
    while (screen->GetCurrentSpread() < last) {
        ASSERT_TRUE(screen->IsNextShown()) << screen->GetCurrentSpread();
        Next(screen);
    }
    EXPECT_EQ(screen->GetCurrentSpread(), last);
    EXPECT_FALSE(screen->IsNextShown());
    EXPECT_TRUE(screen->IsPrevShown());
    screen->NextSpread();
    EXPECT_FALSE(screen->IsTurning());
    EXPECT_EQ(screen->GetCurrentSpread(), last);
    EXPECT_FALSE(screen->IsFallback());
}

TEST_F(CookingBookScreenTest, ATabJumpsForwardOntoItsChapterAndTheCurrentTabDoesNothing)
{
    engine.SetUnknownTextureSize(512, 512);
    CCookingBookScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const int third = screen->GetPlan().chapterStarts[2];
    screen->JumpToChapter(3);
    EXPECT_TRUE(screen->IsTurning());
    Run(52);
    EXPECT_EQ(screen->GetCurrentSpread(), third);
    EXPECT_EQ(screen->GetCurrentTab(), 2);
    // The chapter on display: nothing turns.
    screen->JumpToChapter(3);
    EXPECT_FALSE(screen->IsTurning());
    // Back to the first chapter: the book still turns forward.
    screen->JumpToChapter(1);
    ASSERT_TRUE(screen->IsTurning());
    EXPECT_GT(screen->GetTurningSheet()->GetLayer(), screen->GetRightSheet()->GetLayer());
    Run(5);
    EXPECT_GT(screen->GetTurningSheet()->GetProgress(), 0.2f);
    Run(52);
    EXPECT_EQ(screen->GetCurrentSpread(), 1);
    EXPECT_EQ(screen->GetCurrentTab(), 0);
}

TEST_F(CookingBookScreenTest, ATabsHintShowsAfterTheCursorRestsOnItAndGoesWhenItLeaves)
{
    engine.SetUnknownTextureSize(512, 512);
    CCookingBookScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    const GF::THolder<GF::Eng::CBaseControl> tab = screen->FindControl("but3");
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->GetTag(), 3);
    // Left within 200 ms: no hint.
    screen->OnTabOver(tab);
    Run(5);
    screen->OnTabLeave(tab);
    Run(20);
    EXPECT_FALSE(screen->IsHintShown());
    screen->OnTabOver(tab);
    Run(11);
    EXPECT_TRUE(screen->IsHintShown());
    screen->OnTabLeave(tab);
    EXPECT_FALSE(screen->IsHintShown());
}

// The objects put into a part of a page.
int PlacedCount(const GF::TAnimationPtr& page, const std::string& part)
{
    GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER> place(page->FindChildByName(part).Get());
    if (!place)
        return -1;
    int count = 0;
    while (place->GetSubstAnimation(count))
        ++count;
    return count;
}

TEST_F(CookingBookScreenTest, ARecipePageShowsTheDishsOwnNameNotItsKeyAndSharesItsIngredients)
{
    GF::THolder<CRecept> recept(new CRecept());
    recept->name = "recepts.recepts_001";
    recept->text1 = u"Spaghetti\\nal pomodoro";
    for (const char* object : {"product_other.other_012", "Devices.electric_stove_6", "product_vegetables.vegetables_092",
                               "product_vegetables.vegetables_112", "product_spicery.spiceri_018"})
        recept->ingredients.push_back({object, "", u"step", 0});
    RegisterRecept(recept);
    const CookingBook::Builder builder{false, GF::THolder<GF::IScene>(new GF::Eng::CScene())};

    const GF::TAnimationPtr left = CookingBook::BuildRecipePage2(builder, "recepts.recepts_001");
    ASSERT_TRUE(left);
    EXPECT_EQ(std::u16string(left->GetPartText("_recept_name")), u"Spaghetti\\nal pomodoro");
    EXPECT_EQ(PlacedCount(left, "_recept_place"), 1);
    // Two of five ingredients on the left (a picture and a label each), three on the right.
    EXPECT_EQ(PlacedCount(left, "_column_place"), 4);
    const GF::TAnimationPtr right = CookingBook::BuildRecipePage1(builder, "recepts.recepts_001");
    ASSERT_TRUE(right);
    EXPECT_EQ(PlacedCount(right, "_column_place"), 6);

    // A recipe the registry does not know shows no name rather than its key;
    // a locked one shows the lock sign and no name.
    const GF::TAnimationPtr unknown = CookingBook::BuildRecipePage2(builder, "recepts.recepts_999");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(std::u16string(unknown->GetPartText("_recept_name")), u" ");
    const GF::TAnimationPtr locked = CookingBook::BuildRecipePage2(builder, "");
    ASSERT_TRUE(locked);
    EXPECT_EQ(std::u16string(locked->GetPartText("_recept_name")), u" ");
    EXPECT_EQ(PlacedCount(locked, "_recept_place"), 1);
    EXPECT_EQ(PlacedCount(locked, "_column_place"), 0);
    for (const GF::TAnimationPtr& page : {left, right, unknown, locked})
        page->Dispose();
    builder.scene->Reset();
    ReleaseRecepts();
}

TEST_F(CookingBookScreenTest, WithoutACapturedPageTheBookShowsItsPagesAndTurnsAtOnce)
{
    // No texture loads: the page outline is missing and no page is captured.
    CCookingBookScreen* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsFallback());
    EXPECT_TRUE(engine.ContainsLog("Cooking book: pages are shown without turning"));
    EXPECT_FALSE(screen->GetLeftSheet()->IsVisible());
    EXPECT_FALSE(screen->GetRightSheet()->IsVisible());
    Run(30);
    EXPECT_TRUE(screen->IsNextShown());
    screen->NextSpread();
    EXPECT_FALSE(screen->IsTurning());
    EXPECT_EQ(screen->GetCurrentSpread(), 2);
    Run(30);
    EXPECT_TRUE(screen->IsPrevShown());
}

}  // namespace

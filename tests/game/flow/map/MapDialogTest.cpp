// The progress map and the story dialog through the game's application on
// the recording engine with the sample content: which map actions each
// progress sequence queues, in order, and which one-shot flags of the
// player record it takes, with the buttons disabled until it is over; the
// story dialog's use of the story table (the story the record names, a bad
// index showing none) and its page order with "next" and "skip".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/resources/Resource.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/GameManager.h"
#include "game/flow/Application.h"
#include "game/flow/map/MapActions.h"
#include "game/flow/screens/DialogScreen.h"
#include "game/flow/screens/MapScreen.h"
#include "tests/game/flow/app/SampleAppFixture.h"
#include "tests/support/TestPaths.h"

namespace {

class MapDialogTest : public SampleAppTest {
protected:
    ~MapDialogTest() override
    {
        if (manager)
            manager->DestroyAllScreens();
        CMapScreen::ReleaseInstance();
    }
    void SetUp() override
    {
        if (script.empty())
            GTEST_SKIP() << "no sample content in " << ContentDir();
    }

    PlayerRecord& Player()
    {
        players->AddPlayer(u"Anna");
        PlayerRecord& record = players->GetCurrentPlayer();
        record.helpPending = false;
        record.mapIntroPending = false;
        record.storyBefore.fill(PlayerRecord::kNoStory);
        record.storyAfter.fill(PlayerRecord::kNoStory);
        return record;
    }

    template <class T>
    T* Open(const std::string& type, const std::string& layout)
    {
        manager->CreateScreen(type, layout, nullptr, nullptr);
        return dynamic_cast<T*>(manager->GetTopScreen().Get());
    }

    static std::vector<std::string> Queued(const CMapScreen& map)
    {
        std::vector<std::string> steps;
        for (const TActionPtr& action : map.GetQueue()) {
            const auto* step = dynamic_cast<const CMapAction*>(action.Get());
            steps.push_back(step != nullptr ? step->Describe() : "?");
        }
        return steps;
    }

};

struct SequenceCase {
    const char* name;
    int restaurant;
    int level;
    bool intro;
    bool advanced;
    bool restaurantFinished;
    bool gameFinished;
    std::vector<std::string> steps;
    // The result the map finishes with once the sequence is over ("" none).
    const char* result;
};

class MapSequenceTest : public MapDialogTest, public testing::WithParamInterface<SequenceCase> {};

TEST_P(MapSequenceTest, QueuesItsActionsTakesTheFlagsAndHoldsTheButtonsUntilDone)
{
    const SequenceCase& c = GetParam();
    PlayerRecord& record = Player();
    record.restaurant = c.restaurant;
    record.level = c.level;
    for (int i = 0; i < GlobalLevelNumber(c.restaurant, c.level) - 1; ++i)
        record.levelRank[static_cast<size_t>(i)] = 3;
    record.mapIntroPending = c.intro;
    record.levelAdvanced = c.advanced;
    record.restaurantFinished = c.restaurantFinished;
    record.gameFinished = c.gameFinished;

    CMapScreen* map = Open<CMapScreen>("MapScreen", "ProgressMap.map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(CMapScreen::Instance().Get(), map);
    EXPECT_EQ(Queued(*map), c.steps);
    EXPECT_FALSE(record.mapIntroPending);
    EXPECT_FALSE(record.levelAdvanced);
    EXPECT_FALSE(record.restaurantFinished);
    EXPECT_EQ(record.gameFinished, c.gameFinished);

    const GF::THolder<GF::Eng::CBaseControl> next = map->FindControl("continue");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->IsEnabled(), c.steps.empty());
    // A click while the sequence runs starts no level; the recommendation
    // card takes its own click.
    for (int frame = 0; frame < 600 && manager->GetScreenCount() == 1 && manager->GetTopScreen().Get() == map;
         ++frame) {
        if (frame % 50 == 49)
            GF::GetKeyset()->SetState(GF::CKeyset::KEY_LBUTTON, 1);
        manager->Update(20.0f);
    }
    if (c.result[0] != '\0') {
        ASSERT_TRUE(manager->GetTopScreen());
        EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), "FinalScreen");
        return;
    }
    ASSERT_EQ(manager->GetTopScreen().Get(), map);
    EXPECT_TRUE(map->IsQueueEmpty());
    EXPECT_TRUE(next->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, MapSequenceTest,
    testing::Values(
        SequenceCase{"FirstVisit", 1, 1, true, false, false, false, {"wait 1500", "move", "wait 400", "call"}, ""},
        // A won level only grows its star: nothing is queued.
        SequenceCase{"WonLevel", 1, 3, false, true, false, false, {}, ""},
        SequenceCase{"RestaurantFinished", 2, 1, false, true, true, false,
                     {"wait 1500", "show", "wait 400", "recommend", "move", "wait 400", "rank", "call"}, ""},
        SequenceCase{"GameFinished", 7, 8, false, true, true, true, {"wait 1500", "rank", "wait 4500", "call"},
                     "final"}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// The map's own hint is used up once the player is past the third level of
// a restaurant, when the map comes on top; it opens no page.
TEST_F(MapDialogTest, TheMapHintIsUsedUpPastTheThirdLevel)
{
    PlayerRecord& record = Player();
    for (const int level : {1, 3, 4}) {
        record.level = level;
        manager->ShowScreen("MapScreen", "ProgressMap.map", nullptr, nullptr);
        ASSERT_TRUE(manager->GetTopScreen());
        EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), "MapScreen");
        EXPECT_EQ(record.hintFlags[CMapScreen::kMapHintIndex], level <= CMapScreen::kMapHintAfterLevel) << level;
        manager->DestroyAllScreens();
    }
    EXPECT_FALSE(manager->FindScreen("HintScreen"));
}

// The story dialog plays the story the record names for the level, from the
// table's first step with that id, and clears the entry; a bad index names
// none.
TEST_F(MapDialogTest, TheDialogTakesItsStoryFromTheRecordOnce)
{
    struct Case {
        int levelNumber;
        bool stage;
        int stored;
        int expected;
    };
    for (const Case& c : {Case{1, false, 0, 0}, Case{2, true, 36, 36}, Case{5, false, 64, -1}, Case{5, false, -7, -1},
                          Case{0, false, 3, -1}, Case{52, true, 3, -1}}) {
        SCOPED_TRACE(std::to_string(c.levelNumber) + "/" + std::to_string(c.stored));
        PlayerRecord& record = Player();
        record.levelNumber = c.levelNumber;
        const int index = c.stage ? c.levelNumber : c.levelNumber - 1;
        if (index >= 0 && index < PlayerRecord::kStoryCount)
            (c.stage ? record.storyAfter : record.storyBefore)[static_cast<size_t>(index)] = c.stored;
        EXPECT_EQ(CDialogScreen::TakeStoryId(c.stage), c.expected);
        EXPECT_EQ(CDialogScreen::TakeStoryId(c.stage), PlayerRecord::kNoStory);
    }

    PlayerRecord& record = Player();
    record.levelNumber = 1;
    record.storyBefore[0] = 0;
    GF::GetGameProperties()->SetInt("start_level_dialog", 0);
    CDialogScreen* dialog = Open<CDialogScreen>("DialogScreen", "dialog.dialog_screen");
    ASSERT_NE(dialog, nullptr);
    CStoryTable table;
    table.BuildStoryTable();
    EXPECT_EQ(dialog->GetStoryId(), 0);
    // The opening backdrop and persons play at once, up to the first line.
    size_t firstLine = table.Find(0);
    while (table.Items()[firstLine].kind != StoryItem::Text)
        ++firstLine;
    EXPECT_EQ(dialog->GetPosition(), firstLine + 1);
    EXPECT_TRUE(dialog->GetBackdrop());
}

// "next" shows the story's lines one per click, in the table's order, and
// only once the line is typed; "skip" ends the story at once.
TEST_F(MapDialogTest, NextPlaysTheLinesInOrderAndSkipEndsTheStory)
{
    CStoryTable table;
    table.BuildStoryTable();
    const std::vector<StoryItem>& items = table.Items();
    std::vector<size_t> lines;
    for (size_t i = table.Find(1); i < items.size() && items[i].storyId == 1; ++i)
        if (items[i].kind == StoryItem::Text)
            lines.push_back(i);
    ASSERT_GE(lines.size(), 3u);

    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "next");
        PlayerRecord& record = Player();
        record.levelNumber = 2;
        record.storyBefore[1] = 1;
        GF::GetGameProperties()->SetInt("start_level_dialog", 0);
        CDialogScreen* dialog = Open<CDialogScreen>("DialogScreen", "dialog.dialog_screen");
        ASSERT_NE(dialog, nullptr);
        // Kept: the screen list lets the dialog go when it closes.
        const GF::THolder<GF::IScreen> keep(dialog);
        const GF::THolder<GF::Eng::CBaseControl> next = dialog->FindControl("next");
        const GF::THolder<GF::Eng::CBaseControl> ok = dialog->FindControl("ok");
        ASSERT_TRUE(next && ok);
        // The table rows of the lines shown, in order.
        std::vector<size_t> shown;
        for (int frame = 0; frame < 3000 && manager->GetTopScreen().Get() == dialog; ++frame) {
            const size_t at = dialog->GetPosition() - 1;
            if (at < items.size() && items[at].kind == StoryItem::Text && (shown.empty() || shown.back() != at))
                shown.push_back(at);
            EXPECT_FALSE(next->IsEnabled() && dialog->GetShown() != dialog->GetLine());
            if (skip && shown.size() == 2 && dialog->FindControl("skip")->IsEnabled()) {
                dialog->GetResult() = "escape";
                dialog->Close();
                break;
            }
            if (next->IsEnabled() || ok->IsEnabled()) {
                dialog->GetResult() = "continue";
                dialog->Close();
            }
            manager->Update(20.0f);
        }
        ASSERT_TRUE(manager->GetTopScreen());
        EXPECT_NE(manager->GetTopScreen()->GetTypeName(), "DialogScreen");
        if (skip)
            EXPECT_EQ(shown, std::vector<size_t>(lines.begin(), lines.begin() + 2));
        else
            EXPECT_EQ(shown, lines);
        manager->DestroyAllScreens();
    }
}

}  // namespace

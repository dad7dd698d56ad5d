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
#include "game/flow/screens/HelpScreen.h"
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

namespace {

class HelpScreenTest : public MapDialogTest {
protected:
    CHelpScreen* OpenHelp(int inGameHelp, int inGameOption)
    {
        Player().helpPending = true;
        GF::GetGameProperties()->SetInt("in_game_help", inGameHelp);
        GF::GetGameProperties()->SetInt("in_game_option", inGameOption);
        CHelpScreen* help = Open<CHelpScreen>("HelpScreen", "");
        if (help != nullptr)
            help->Activate();
        return help;
    }
    static std::string ContentName(const CHelpScreen& help)
    {
        return help.GetContent() ? help.GetContent()->GetName() : "";
    }
    // The name of the item the button stands on.
    static std::string ItemOf(const GF::THolder<CDeliveryButton>& button)
    {
        return button && button->GetItem() ? button->GetItem()->GetName() : "";
    }
};

// Six pages from the start menu, five over a level or before the first one;
// whichever, opening the help clears the first-play help flag.
TEST_F(HelpScreenTest, PageCountFollowsWhereTheHelpWasOpenedAndTheFlagIsCleared)
{
    struct Case {
        int inGameHelp;
        int inGameOption;
        int pages;
    };
    for (const Case& c : {Case{0, 0, 6}, Case{1, 0, 5}, Case{0, 1, 5}, Case{1, 1, 5}}) {
        SCOPED_TRACE(std::to_string(c.inGameHelp) + "/" + std::to_string(c.inGameOption));
        CHelpScreen* help = OpenHelp(c.inGameHelp, c.inGameOption);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->GetPageCount(), c.pages);
        EXPECT_EQ(help->GetPage(), 1);
        EXPECT_FALSE(players->GetCurrentPlayer().helpPending);
        manager->DestroyAllScreens();
    }
}

// "next" leafs page by page, with the next button on the first page's own
// place; "skip" is greyed on the last page, "back" on the first; "back" on
// page 2 shows page 1 again; "next" on the last page ends the help.
TEST_F(HelpScreenTest, NextAndBackLeafThroughThePagesAndTheLastNextEndsTheHelp)
{
    CHelpScreen* help = OpenHelp(0, 0);
    ASSERT_NE(help, nullptr);
    const GF::THolder<GF::IScreen> keep(help);
    const GF::THolder<CDeliveryButton> next = help->GetNext();
    ASSERT_TRUE(next && help->GetSkip() && help->GetPrev());
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(help->GetPage(), page);
        EXPECT_EQ(ContentName(*help), "help_" + std::to_string(page));
        EXPECT_EQ(ItemOf(next), page == 1 ? "help_next_2" : "help_next");
        EXPECT_EQ(help->GetNext(), next);  // the same button, moved
        EXPECT_TRUE(next->IsEnabled());
        EXPECT_EQ(help->GetSkip()->IsEnabled(), page < 6);
        EXPECT_EQ(help->GetPrev()->IsEnabled(), page > 1);
        // Texts of the page's own, not the layouts' placeholders.
        const char16_t* title = help->GetContent()->GetPartText("_title");
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(std::u16string(title), std::u16string(::GetText("help_title_" + std::to_string(page))));
        if (page == 2) {
            help->OnPrevClick({}, {}, 0);
            EXPECT_EQ(help->GetPage(), 1);
            EXPECT_EQ(ItemOf(help->GetNext()), "help_next_2");
            help->OnNextClick({}, {}, 0);
        }
        EXPECT_FALSE(help->IsFinished());
        manager->Update(20.0f);
        help->OnNextClick({}, {}, 0);
    }
    EXPECT_TRUE(help->IsFinished());
    EXPECT_EQ(help->GetResult(), "escape");
    manager->Update(20.0f);
    EXPECT_NE(manager->GetTopScreen().Get(), help);
}

TEST_F(HelpScreenTest, SkipEndsTheHelpWithEscapeAndTheFlowReturnsToTheLevel)
{
    // Over a running level: "escape" takes only the help away.
    manager->CreateScreen("GameScreen", "interfaces.interface", nullptr, nullptr);
    const GF::THolder<GF::IScreen> game = manager->GetTopScreen();
    Player();
    GF::GetGameProperties()->SetInt("in_game_option", 1);
    manager->ShowScreen("HelpScreen", "", nullptr, nullptr);
    auto* help = dynamic_cast<CHelpScreen*>(manager->GetTopScreen().Get());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetPageCount(), 5);
    manager->Update(20.0f);
    help->OnSkipClick({}, {}, 0);
    EXPECT_TRUE(help->IsFinished());
    manager->Update(20.0f);
    ASSERT_TRUE(manager->GetTopScreen());
    EXPECT_EQ(manager->GetTopScreen(), game);
    EXPECT_EQ(GF::GetGameProperties()->GetInt("in_game_option"), 0);
}

// On the device page the steam rises at the griddle, the saucepan and the
// stove while the page's scene is at their moments, and is gone after them
// and once the page is left.
TEST_F(HelpScreenTest, SteamRisesAtTheDevicesAtTheirMomentsOfThePageOnly)
{
    CHelpScreen* help = OpenHelp(0, 0);
    ASSERT_NE(help, nullptr);
    const GF::THolder<GF::IScreen> keep(help);
    ASSERT_EQ(help->GetFog().size(), 3u);
    const std::vector<std::string> parts = {help->GetFog()[0].part, help->GetFog()[1].part, help->GetFog()[2].part};
    EXPECT_EQ(parts, (std::vector<std::string>{"_saucepan", "_griddle", "_stove"}));
    // Page 4 shows no steam whatever its time.
    for (int i = 0; i < 3; ++i)
        help->OnNextClick({}, {}, 0);
    for (int frame = 0; frame < 60; ++frame)
        manager->Update(200.0f);
    for (const CHelpScreen::HelpItem& item : help->GetFog())
        EXPECT_FALSE(item.object) << item.part;
    help->OnNextClick({}, {}, 0);
    ASSERT_EQ(help->GetPage(), 5);
    std::vector<std::vector<bool>> seen(3);
    std::vector<float> times;
    for (int frame = 0; frame < 1200; ++frame) {
        manager->Update(20.0f);
        const float t = help->GetContent()->GetCurrentTime();
        for (size_t i = 0; i < 3; ++i) {
            const CHelpScreen::HelpItem& item = help->GetFog()[i];
            const bool running = static_cast<bool>(item.object);
            // One frame of slack at each end: the check runs before the
            // page's clock moves on.
            if (t >= item.start + 20.0f && t < item.start + item.duration - 20.0f)
                EXPECT_TRUE(running) << item.part << " at " << t;
            if (t < item.start - 20.0f || t > item.start + item.duration + 20.0f)
                EXPECT_FALSE(running) << item.part << " at " << t;
            if (running) {
                EXPECT_EQ(item.object->GetScene(), help->GetScene());
                // Drawn over the page it rises from, above its device.
                EXPECT_GT(item.object->GetEmitterY(), 100.0f) << item.part;
                EXPECT_LT(item.object->GetEmitterY(), 200.0f) << item.part;
                EXPECT_GT(item.object->GetLayer(), help->GetContent()->GetLayer()) << item.part;
            }
        }
        if (t > 21500.0f)
            break;
    }
    // The stove's steam is up; leaving the page takes it away.
    ASSERT_TRUE(help->GetFog()[2].object);
    help->OnNextClick({}, {}, 0);
    manager->Update(20.0f);
    for (const CHelpScreen::HelpItem& item : help->GetFog())
        EXPECT_FALSE(item.object) << item.part;
}

}  // namespace

// The progress map and the story dialog through the game's application on
// the recording engine with the sample content: which map actions each
// progress sequence queues, in order, and which one-shot flags of the
// player record it takes, with the buttons disabled until it is over; the
// story dialog's use of the story table (the story the record names, a bad
// index showing none) and its page order with "next" and "skip".
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/animation/DrawableAbstract.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/core/MemoryOutputStream.h"
#include "framework/core/Mouse.h"
#include "framework/media/GameSound.h"
#include "framework/media/ISprite.h"
#include "framework/media/ParticleList.h"
#include "framework/resources/Resource.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/Entry.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/effects/HintTable.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/Application.h"
#include "game/flow/FlowState.h"
#include "game/flow/map/MapActions.h"
#include "game/flow/players/SaveBlock.h"
#include "game/flow/screens/ClipedBack.h"
#include "game/flow/screens/DialogScreen.h"
#include "game/flow/screens/GameScreen.h"
#include "game/flow/screens/HelpScreen.h"
#include "game/flow/screens/LayoutParts.h"
#include "game/flow/screens/MapScreen.h"
#include "game/kitchen/effects/HintPopup.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "tests/game/flow/app/SampleAppFixture.h"
#include "tests/support/RequireContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestPaths.h"

namespace {

class MapDialogTest : public SampleAppTest {
protected:
    MapDialogTest()
    {
        // The game's texts, for the lines and pages shown.
        const std::string texts = TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Binary" / "textdata.txt");
        if (!texts.empty()) {
            engine.AddFile("Binary\\textdata.txt", texts);
            GetTextTable().Clear();
            LoadTextData();
        }
    }
    ~MapDialogTest() override
    {
        if (manager)
            manager->DestroyAllScreens();
    }
    void SetUp() override
    {
        PPP_REQUIRE_CONTENT(!script.empty());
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

    // The story dialog before the level the record names.
    CDialogScreen* OpenDialog()
    {
        GetFlowState()->stageStory = false;
        return Open<CDialogScreen>("DialogScreen", "dialog.dialog_screen");
    }

    // The progress map over the record as it stands, run for `frames`
    // frames of 20 ms.
    CMapScreen* OpenMap(int frames = 0)
    {
        CMapScreen* map = Open<CMapScreen>("MapScreen", "ProgressMap.map");
        for (int frame = 0; map != nullptr && frame < frames; ++frame)
            manager->Update(20.0f);
        return map;
    }

    // A start of the game: the save file "Setting" read into an empty
    // players table. A `version` other than the current one first writes
    // the game's block of the file again in that version's layout, as the
    // game of that version left it.
    void Restart(int version)
    {
        const std::filesystem::path file = saveDir.path() / "Setting";
        std::string bytes = TempDir::ReadFile(file);
        ASSERT_GT(bytes.size(), kFrameworkSettingsSize) << "no save file";
        if (version != kSaveFormatCurrent) {
            GF::CMemoryOutputStream block;
            ASSERT_TRUE(WriteSaveBlock(*players, block, version));
            bytes.resize(kFrameworkSettingsSize);
            bytes.append(block.GetBytes().begin(), block.GetBytes().end());
            saveDir.WriteFile("Setting", bytes);
        }
        players.Reset();
        ReleasePlayers();
        manager->LoadSettings();
        players = GetPlayers();
    }
    // The framework's four settings before the game's block in the file.
    static constexpr size_t kFrameworkSettingsSize = 16;

    // The level screen on the normal level the record names.
    CGameScreen* OpenLevel()
    {
        GetFlowState()->levelType = 0;
        return Open<CGameScreen>("GameScreen", "interfaces.interface");
    }

    // Hands the engine a file of the built content under its pack name
    // (folder, a backslash, name); false when the content lacks it.
    bool AddContentFile(const std::string& folder, const std::string& name)
    {
        const std::string bytes = TempDir::ReadFile(std::filesystem::path(ContentDir()) / folder / name);
        if (bytes.empty())
            return false;
        engine.AddFile(folder + "\\" + name, bytes);
        return true;
    }

    static std::vector<std::string> Queued(const CMapScreen& map)
    {
        std::vector<std::string> steps;
        for (const TActionPtr& action : map.Actions().GetQueue()) {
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

void PrintTo(const SequenceCase& c, std::ostream* os)
{
    *os << c.name << ": restaurant " << c.restaurant << ", level " << c.level;
}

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

    CMapScreen* map = OpenMap();
    ASSERT_NE(map, nullptr);
    // The map goes when the manager lets it go; the test looks at it after.
    GF::THolder<GF::IScreen> keep = manager->GetTopScreen();
    EXPECT_EQ(Queued(*map), c.steps);
    // While the sequence runs the record keeps the flags that chose it: a
    // player who quits now (the exit save writes the record) and comes back
    // sees the sequence again.
    if (!c.steps.empty()) {
        for (int frame = 0; frame < 50; ++frame)
            manager->Update(20.0f);
        EXPECT_FALSE(map->Actions().IsQueueEmpty());
        EXPECT_EQ(record.mapIntroPending, c.intro);
        EXPECT_EQ(record.levelAdvanced, c.advanced);
        EXPECT_EQ(record.restaurantFinished, c.restaurantFinished);
        manager->DestroyAllScreens();
        map = OpenMap();
        ASSERT_NE(map, nullptr);
        keep = manager->GetTopScreen();
        EXPECT_EQ(Queued(*map), c.steps);
    }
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
    // Once it has run, the flags are taken.
    EXPECT_FALSE(record.mapIntroPending);
    EXPECT_FALSE(record.levelAdvanced);
    EXPECT_FALSE(record.restaurantFinished);
    EXPECT_EQ(record.gameFinished, c.gameFinished);
    if (c.result[0] != '\0') {
        ASSERT_TRUE(manager->GetTopScreen());
        EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), "FinalScreen");
        return;
    }
    ASSERT_EQ(manager->GetTopScreen().Get(), map);
    EXPECT_TRUE(map->Actions().IsQueueEmpty());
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
    [](const testing::TestParamInfo<SequenceCase>& test) { return std::string(test.param.name); });

// The bottom buttons stand clear of every restaurant's place and level
// icons, and a click on a button is the button's, whatever restaurant the
// player is at: "continue" starts the level the player is due to play,
// "menu" and "trophy" their screens. Each restaurant is tried as the
// current one, so that its whole row of icons is spread out, the rows of
// the restaurants before it too.
TEST_F(MapDialogTest, ABottomButtonClickIsTheButtonsAtEveryRestaurant)
{
    struct Button {
        const char* name;
        const char* result;
    };
    constexpr Button kButtons[] = {{"continue", "escape"}, {"menu", "main_menu"}, {"trophy", "trofy_screen"}};
    // An icon's half size, grown as the pointer makes it.
    constexpr float kIconReach = 20.0f;
    // The game's screen, on which the areas are measured.
    GF::GetGameProperties()->virtualWidth = 800;
    GF::GetGameProperties()->virtualHeight = 600;
    for (int restaurant = 1; restaurant <= 7; ++restaurant) {
        for (const Button& button : kButtons) {
            SCOPED_TRACE(std::to_string(restaurant) + " " + button.name);
            PlayerRecord& record = Player();
            record.restaurant = restaurant;
            record.level = LevelsInRestaurant(restaurant);
            const int due = GlobalLevelNumber(restaurant, record.level);
            for (int i = 0; i < due - 1; ++i)
                record.levelRank[static_cast<size_t>(i)] = 1 + i % 3;
            CMapScreen* map = OpenMap(100);
            ASSERT_NE(map, nullptr);
            const GF::THolder<GF::IScreen> keep(map);
            const GF::THolder<GF::Eng::CBaseControl> control = map->FindControl(button.name);
            ASSERT_TRUE(control);
            const GF::TRect<int> rect = control->GetRect();
            ASSERT_LT(rect.left, rect.right);
            for (const GF::TRect<int>& area : CMapScreen::kRestaurantAreas)
                EXPECT_TRUE(area.right < rect.left || rect.right < area.left || area.bottom < rect.top ||
                            rect.bottom < area.top)
                    << "an area under the button at " << area.left << "," << area.top << " button " << rect.left << ","
                    << rect.top << "," << rect.right << "," << rect.bottom;
            ProgressMap& content = map->GetProgressMap();
            for (int row = 0; row < 7; ++row) {
                for (const ProgressMapItem& item : content.Row(row)) {
                    if (!item.icon)
                        continue;
                    const CPropertiesTransform& at = item.icon->GetTransform();
                    EXPECT_TRUE(at.x + kIconReach < static_cast<float>(rect.left) ||
                                at.x - kIconReach > static_cast<float>(rect.right) ||
                                at.y + kIconReach < static_cast<float>(rect.top) ||
                                at.y - kIconReach > static_cast<float>(rect.bottom))
                        << "level " << item.level << "'s icon under the button at " << at.x << "," << at.y;
                }
            }
            // The pointer rests on the button's middle, then clicks. Where an
            // icon could still meet a button, the button wins: the first won
            // level's icon is put under the button's middle on purpose.
            const int x = (rect.left + rect.right) / 2;
            const int y = (rect.top + rect.bottom) / 2;
            ASSERT_FALSE(content.Row(restaurant - 1).empty());
            if (const GF::TAnimationPtr& icon = content.Row(restaurant - 1).front().icon)
                icon->SetPosition(static_cast<float>(x), static_cast<float>(y));
            engine.SetMousePos(static_cast<float>(x), static_cast<float>(y));
            GF::GetMouse()->SetPosition(static_cast<float>(x), static_cast<float>(y));
            for (int frame = 0; frame < 80; ++frame)
                manager->Update(20.0f);
            EXPECT_EQ(content.GetHoveredIcon(), -1);
            engine.SetKeyState(1, true);
            SetHeldMouseButtons(GF::Eng::CBaseControl::MouseLeft);
            GF::GetKeyset()->OnKeyDown(GF::CKeyset::KEY_LBUTTON, true);
            manager->Update(20.0f);
            engine.SetKeyState(1, false);
            SetHeldMouseButtons(0);
            GF::GetKeyset()->OnKeyUp(GF::CKeyset::KEY_LBUTTON, true);
            for (int frame = 0; frame < 60 && manager->GetTopScreen().Get() == map; ++frame)
                manager->Update(20.0f);
            EXPECT_NE(manager->GetTopScreen().Get(), map);
            EXPECT_EQ(map->GetResult(), button.result);
            EXPECT_EQ(record.levelNumber, due);
            manager->DestroyAllScreens();
            engine.SetMousePos(0.0f, 0.0f);
            GF::GetMouse()->SetPosition(0.0f, 0.0f);
        }
    }
}

// After a finished restaurant the map's card says which restaurant it
// stands for and how to go on, after the first restaurant and the later
// ones alike; the map waits for the click, and then moves on by itself.
TEST_F(MapDialogTest, TheCardOfAFinishedRestaurantSaysWhatItIsAndHowToGoOn)
{
    const char16_t* click = ::GetText("map_rec_click");
    ASSERT_NE(click, nullptr);
    EXPECT_FALSE(std::u16string(click).empty());
    for (int finished = 1; finished <= 6; ++finished) {
        SCOPED_TRACE("restaurant " + std::to_string(finished));
        PlayerRecord& record = Player();
        record.restaurant = finished + 1;
        record.level = 1;
        for (int i = 0; i < GlobalLevelNumber(finished + 1, 1) - 1; ++i)
            record.levelRank[static_cast<size_t>(i)] = 2;
        record.levelAdvanced = true;
        record.restaurantFinished = true;
        CMapScreen* map = OpenMap();
        ASSERT_NE(map, nullptr);
        const GF::THolder<GF::IScreen> keep(map);
        auto head = [&]() -> const CMapAction* {
            return map->Actions().GetQueue().empty()
                       ? nullptr
                       : dynamic_cast<const CMapAction*>(map->Actions().GetQueue().front().Get());
        };
        // The card stands, shown in full, and waits: no click, no change.
        for (int frame = 0; frame < 400; ++frame)
            manager->Update(20.0f);
        const CMapAction* waiting = head();
        ASSERT_NE(waiting, nullptr);
        ASSERT_EQ(waiting->Describe(), "recommend");
        const GF::TAnimationPtr card = waiting->ShownCard();
        ASSERT_TRUE(card);
        const char16_t* praise = ::GetText("map_rec_" + std::to_string(finished));
        ASSERT_NE(praise, nullptr);
        EXPECT_FALSE(std::u16string(praise).empty());
        const char16_t* text = card->GetPartText("_text");
        const char16_t* how = card->GetPartText("_click");
        ASSERT_NE(text, nullptr);
        ASSERT_NE(how, nullptr);
        EXPECT_EQ(std::u16string(text), std::u16string(praise));
        EXPECT_EQ(std::u16string(how), std::u16string(click));
        // A click anywhere moves the card and the sequence on.
        GF::GetKeyset()->SetState(GF::CKeyset::KEY_LBUTTON, 1);
        for (int frame = 0; frame < 200 && !map->Actions().IsQueueEmpty(); ++frame)
            manager->Update(20.0f);
        EXPECT_TRUE(map->Actions().IsQueueEmpty());
        EXPECT_TRUE(map->FindControl("continue")->IsEnabled());
        manager->DestroyAllScreens();
    }
}

// The buildings of the map's picture (content/art/progress_map.svg): walls
// and roof of each restaurant, in screen pixels; the gala's pointed roof
// as its wide eaves and its narrow top.
constexpr GF::TRect<int> kMapBuildings[] = {
    {152, 62, 248, 166}, {50, 228, 140, 326}, {522, 456, 638, 554}, {558, 62, 672, 160},
    {118, 450, 214, 524}, {632, 200, 758, 362}, {330, 230, 456, 340}, {356, 208, 430, 230},
};

bool Overlap(const GF::TRect<int>& a, const GF::TRect<int>& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Describe(const GF::TRect<int>& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + ".." + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Nothing the map puts on the picture covers a building or a button or
// runs past the screen's edge, at every restaurant: the cook, the medals
// and decorations of the restaurants finished, and the level icons of each
// restaurant where they stand once spread out (clear of the other
// restaurants' cook and medals too).
TEST_F(MapDialogTest, TheFigureMedalsDecorationsAndIconsStandClearOfBuildingsAndButtons)
{
    GF::GetGameProperties()->virtualWidth = 800;
    GF::GetGameProperties()->virtualHeight = 600;
    // A map icon's half size (32 px at rest).
    constexpr int kIconHalf = 16;
    const GF::TRect<int> screen{0, 0, 800, 600};
    for (int restaurant = 1; restaurant <= 7; ++restaurant) {
        SCOPED_TRACE("restaurant " + std::to_string(restaurant));
        PlayerRecord& record = Player();
        record.restaurant = restaurant;
        record.level = LevelsInRestaurant(restaurant);
        for (int i = 0; i < GlobalLevelNumber(restaurant, record.level) - 1; ++i)
            record.levelRank[static_cast<size_t>(i)] = 1 + i % 3;
        CMapScreen* map = OpenMap(100);
        ASSERT_NE(map, nullptr);
        const GF::THolder<GF::IScreen> keep(map);
        std::vector<GF::TRect<int>> blocked(std::begin(kMapBuildings), std::end(kMapBuildings));
        for (const char* name : {"continue", "menu", "trophy"}) {
            const GF::THolder<GF::Eng::CBaseControl> control = map->FindControl(name);
            ASSERT_TRUE(control) << name;
            blocked.push_back(control->GetRect());
        }
        ASSERT_TRUE(map->GetRank());
        blocked.push_back(map->GetRank()->GetBoundingRect());
        auto expectClear = [&](const GF::TRect<int>& box, const std::string& what) {
            EXPECT_LT(box.left, box.right) << what;
            EXPECT_TRUE(box.left >= screen.left && box.top >= screen.top && box.right <= screen.right &&
                        box.bottom <= screen.bottom)
                << what << " past the edge: " << Describe(box);
            for (const GF::TRect<int>& other : blocked)
                EXPECT_FALSE(Overlap(box, other)) << what << " " << Describe(box) << " on " << Describe(other);
        };
        // The cook and the medals, each with its restaurant's row.
        std::vector<std::pair<GF::TRect<int>, int>> figures;
        if (restaurant < 7) {
            ASSERT_TRUE(map->GetPerson());
            figures.emplace_back(map->GetPerson()->GetBoundingRect(), restaurant - 1);
            expectClear(figures.back().first, "the cook");
        }
        ASSERT_EQ(map->GetMedals().size(), static_cast<size_t>(restaurant - 1));
        for (size_t i = 0; i < map->GetMedals().size(); ++i) {
            ASSERT_TRUE(map->GetMedals()[i]);
            figures.emplace_back(map->GetMedals()[i]->GetBoundingRect(), static_cast<int>(i));
            expectClear(figures.back().first, "medal " + std::to_string(i + 1));
        }
        for (size_t i = 0; i < map->GetDecorations().size(); ++i) {
            ASSERT_TRUE(map->GetDecorations()[i]);
            const GF::TRect<int> box = map->GetDecorations()[i]->GetBoundingRect();
            expectClear(box, "decoration " + std::to_string(i + 1));
            for (const auto& [figure, row] : figures)
                EXPECT_FALSE(Overlap(box, figure)) << "decoration " << i + 1 << " on " << Describe(figure);
        }
        ProgressMap& content = map->GetProgressMap();
        for (int row = 0; row < 7; ++row) {
            for (int j = 0; j < static_cast<int>(content.Row(row).size()); ++j) {
                const GF::TPoint<float> at = content.SpreadPosition(row, j);
                const GF::TRect<int> box{static_cast<int>(at.x) - kIconHalf, static_cast<int>(at.y) - kIconHalf,
                                         static_cast<int>(at.x) + kIconHalf, static_cast<int>(at.y) + kIconHalf};
                const std::string what = "level " + std::to_string(content.Row(row)[static_cast<size_t>(j)].level);
                expectClear(box, what);
                // The icons of the open row lie there now.
                if (row == restaurant - 1) {
                    const CPropertiesTransform& now = content.Row(row)[static_cast<size_t>(j)].icon->GetTransform();
                    EXPECT_NEAR(now.x, at.x, 1.0f) << what;
                    EXPECT_NEAR(now.y, at.y, 1.0f) << what;
                }
                // No icon on another restaurant's cook or medal; its own
                // cook's feet may touch its fan.
                for (const auto& [figure, owner] : figures) {
                    if (owner != row) {
                        EXPECT_FALSE(Overlap(box, figure)) << what << " on " << Describe(figure);
                    }
                }
            }
        }
        manager->DestroyAllScreens();
    }
}

// A restaurant pointed at opens its icons, which stand on the meadow
// beside it, partly outside its area: the pointer moved from the
// restaurant onto each of them keeps the row open and points at that
// level, which a click replays.
TEST_F(MapDialogTest, APointedRestaurantsIconsStayOpenUnderThePointerOutsideItsArea)
{
    GF::GetGameProperties()->virtualWidth = 800;
    GF::GetGameProperties()->virtualHeight = 600;
    auto point = [&](float x, float y) {
        engine.SetMousePos(x, y);
        GF::GetMouse()->SetPosition(x, y);
    };
    PlayerRecord& record = Player();
    record.restaurant = 7;
    record.level = 1;
    for (int i = 0; i < GlobalLevelNumber(7, 1) - 1; ++i)
        record.levelRank[static_cast<size_t>(i)] = 2;
    CMapScreen* map = OpenMap(60);
    ASSERT_NE(map, nullptr);
    const GF::THolder<GF::IScreen> keep(map);
    ProgressMap& content = map->GetProgressMap();
    for (int restaurant = 1; restaurant <= 6; ++restaurant) {
        SCOPED_TRACE("restaurant " + std::to_string(restaurant));
        const GF::TRect<int>& area = CMapScreen::kRestaurantAreas[static_cast<size_t>(restaurant - 1)];
        const std::vector<ProgressMapItem>& row = content.Row(restaurant - 1);
        ASSERT_EQ(row.size(), static_cast<size_t>(LevelsInRestaurant(restaurant)));
        // On the restaurant until its icons have opened, then from icon to
        // icon along the row.
        point(static_cast<float>(area.left + area.right) / 2.0f, static_cast<float>(area.top + area.bottom) / 2.0f);
        for (int frame = 0; frame < 80; ++frame)
            manager->Update(20.0f);
        ASSERT_EQ(content.GetOpenRestaurant(), restaurant - 1);
        int outside = 0;
        for (int j = 0; j < static_cast<int>(row.size()); ++j) {
            SCOPED_TRACE("level " + std::to_string(row[static_cast<size_t>(j)].level));
            const GF::TPoint<float> at = content.SpreadPosition(restaurant - 1, j);
            outside += CMapScreen::AreaAt(static_cast<int>(at.x), static_cast<int>(at.y)) != restaurant - 1 ? 1 : 0;
            point(at.x, at.y);
            for (int frame = 0; frame < 3; ++frame)
                manager->Update(20.0f);
            EXPECT_EQ(content.GetOpenRestaurant(), restaurant - 1);
            EXPECT_EQ(content.GetHoveredLevel(), row[static_cast<size_t>(j)].level);
        }
        EXPECT_GT(outside, 0) << "every icon inside the area: the case tries nothing";
    }
    point(0.0f, 0.0f);
}

// A click on the map counts only once the pointer has moved since the map
// opened: "Play" clicked twice on the menu opens the map, and the second
// click, on the seventh restaurant right under where "Play" was, does not
// open the trophy room; pointed at and clicked, it does.
TEST_F(MapDialogTest, TheClickThatOpenedTheMapClickedAgainOpensNoTrophyRoom)
{
    GF::GetGameProperties()->virtualWidth = 800;
    GF::GetGameProperties()->virtualHeight = 600;
    PlayerRecord& record = Player();
    record.restaurant = 2;
    record.level = 2;
    record.levelRank[0] = 1;
    // The menu's "Play" stands at (400, 248), on the seventh restaurant's area.
    ASSERT_EQ(CMapScreen::AreaAt(400, 248), 6);
    auto point = [&](float x, float y) {
        engine.SetMousePos(x, y);
        GF::GetMouse()->SetPosition(x, y);
    };
    auto click = [&] {
        GF::GetKeyset()->OnKeyDown(GF::CKeyset::KEY_LBUTTON, true);
        manager->Update(20.0f);
        GF::GetKeyset()->OnKeyUp(GF::CKeyset::KEY_LBUTTON, true);
        for (int frame = 0; frame < 40; ++frame)
            manager->Update(20.0f);
    };
    point(400.0f, 248.0f);
    CMapScreen* map = OpenMap(60);
    ASSERT_NE(map, nullptr);
    const GF::THolder<GF::IScreen> keep(map);
    click();
    EXPECT_EQ(manager->GetTopScreen().Get(), map);
    EXPECT_NE(map->GetResult(), "trofy_screen");
    point(420.0f, 262.0f);
    for (int frame = 0; frame < 30; ++frame)
        manager->Update(20.0f);
    click();
    EXPECT_EQ(map->GetResult(), "trofy_screen");
    point(0.0f, 0.0f);
}

// The figure stands at the restaurant being played, but for the seventh,
// whose level icons it would cover: there it has gone in once it has
// entered, on a plain visit, after the move from the sixth and once the
// game is finished, also when a finished sequence lets it enter again or
// the pointer passes the next level's icon: neither the figure nor its
// picture is drawn.
TEST_F(MapDialogTest, TheFigureIsHiddenAtTheSeventhRestaurantOnceItHasEntered)
{
    // Whether the figure's picture is drawn: the sprite in the scene's list,
    // not transparent.
    const auto Drawn = [](const GF::TAnimationPtr& figure) {
        auto* image = dynamic_cast<GF::CDrawableAbstract*>(figure->FindChildByName("_image").Get());
        return image != nullptr && image->IsVisible() && image->GetTransform().alpha > 0.0f;
    };
    struct Case {
        int restaurant;
        int level;
        bool restaurantFinished;
        bool gameFinished;
        bool visible;
    };
    for (const Case& c : {Case{6, 3, false, false, true}, Case{7, 3, false, false, false},
                          Case{7, 1, true, false, false}, Case{7, 1, false, true, false}}) {
        SCOPED_TRACE(std::to_string(c.restaurant) + "/" + std::to_string(c.level));
        PlayerRecord& record = Player();
        record.restaurant = c.restaurant;
        record.level = c.level;
        for (int i = 0; i < GlobalLevelNumber(c.restaurant, c.level) - 1; ++i)
            record.levelRank[static_cast<size_t>(i)] = 2;
        record.levelAdvanced = c.restaurantFinished;
        record.restaurantFinished = c.restaurantFinished;
        record.gameFinished = c.gameFinished;
        CMapScreen* map = OpenMap();
        ASSERT_NE(map, nullptr);
        const GF::THolder<GF::IScreen> keep(map);
        for (int frame = 0; frame < 600 && !(map->Actions().IsQueueEmpty() && frame > 50); ++frame) {
            // The recommendation card waits for a click.
            if (frame % 50 == 49)
                GF::GetKeyset()->SetState(GF::CKeyset::KEY_LBUTTON, 1);
            manager->Update(20.0f);
        }
        ASSERT_TRUE(map->Actions().IsQueueEmpty());
        ASSERT_TRUE(map->GetPerson());
        EXPECT_EQ(map->GetPerson()->IsVisible(), c.visible);
        EXPECT_EQ(Drawn(map->GetPerson()), c.visible);
        map->OnSequenceDone();
        // Pointing at the next level's icon, whose place the figure is.
        map->GetProgressMap().SetHovered(0);
        map->GetProgressMap().SetHovered(-1);
        for (int frame = 0; frame < 30; ++frame)
            manager->Update(20.0f);
        EXPECT_EQ(map->GetPerson()->IsVisible(), c.visible);
        EXPECT_EQ(Drawn(map->GetPerson()), c.visible);
        manager->DestroyAllScreens();
    }
}

// A quit between a won level and the next map loses nothing that was due:
// "continue" on the map offers the story before the player's next level
// when it was never told, then the bonus level that follows when it was
// never won; a replay from the map plays the level itself.
TEST_F(MapDialogTest, ContinueOffersWhatAWonLevelLeftDue)
{
    struct Case {
        const char* name;
        int restaurant;
        int level;
        int storyBefore;
        int bonusScore;
        int replay;
        const char* screen;
        int levelType;
    };
    const Case cases[] = {
        {"story before level 3", 1, 3, 2, 0, 0, "DialogScreen", 0},
        {"bonus level after level 4", 1, 5, PlayerRecord::kNoStory, 0, 0, "GameScreen", 1},
        {"bonus level already won", 1, 5, PlayerRecord::kNoStory, 1500, 0, "GameScreen", 0},
        {"level 5 replayed", 2, 2, PlayerRecord::kNoStory, 0, 5, "GameScreen", 0},
        {"level 3 replayed", 1, 5, PlayerRecord::kNoStory, 1500, 3, "GameScreen", 0},
    };
    engine.ClearRecords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRecord& record = Player();
        record.restaurant = c.restaurant;
        record.level = c.level;
        const int due = GlobalLevelNumber(c.restaurant, c.level);
        for (int i = 0; i < due - 1; ++i)
            record.levelRank[static_cast<size_t>(i)] = 2;
        record.storyBefore[static_cast<size_t>(due - 1)] = c.storyBefore;
        record.storyBefore[2] = c.replay == 3 ? 2 : record.storyBefore[2];
        record.bonusScore[0] = c.bonusScore;
        GetFlowState()->levelType = 0;
        CMapScreen* map = OpenMap(10);
        ASSERT_NE(map, nullptr);
        // Kept: the flow lets the map go when it closes.
        const GF::THolder<GF::IScreen> keep(map);
        if (c.replay != 0)
            record.levelNumber = c.replay;
        map->GetResult() = "escape";
        map->Close();
        for (int frame = 0; frame < 5 && manager->GetTopScreen().Get() == map; ++frame)
            manager->Update(20.0f);
        ASSERT_TRUE(manager->GetTopScreen());
        EXPECT_TRUE(engine.ContainsLog(std::string("Create screen \"") + c.screen + "\""));
        if (std::string(c.screen) == "DialogScreen")
            EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), c.screen);
        else
            EXPECT_FALSE(engine.ContainsLog("Create screen \"DialogScreen\""));
        EXPECT_EQ(GetFlowState()->levelType, c.levelType);
        manager->DestroyAllScreens();
        engine.ClearRecords();
    }
}

// A bonus level played to its end is not offered again by "continue": lost,
// the way on is the next restaurant level (a player who cannot win it is
// not held back); won by the developer key, its score is recorded as one
// won by play, so it is not due again either. Both hold over a restart
// (the end of the bonus level is in the save file before the next screen
// opens), which each case makes before it opens the map. A save file of the
// version before, which does not say which bonus levels were played,
// offers a lost one once more, as it always did. A quit before it came
// still offers it (the case above).
TEST_F(MapDialogTest, ABonusLevelPlayedToItsEndLeavesContinueToTheNextLevel)
{
    ASSERT_TRUE(AddContentFile("Binary", "bonus_1.bin"));
    const ScopedEnv keys("PPP_DEV_KEYS", "1");
    struct Case {
        const char16_t* player;
        int key;
        const char* overlay;
        int score;
        // The save format of the file the restart reads.
        int restart;
        // The level "continue" opens: 0 the next restaurant level, 1 the
        // bonus level again.
        int levelType;
    };
    const Case cases[] = {
        {u"Lost", CGameScreen::kFinishKey, "LoseScreen", 0, kSaveFormatCurrent, 0},
        {u"Keyed", CGameScreen::kWinKey, "StatisticScreen", CGameScreen::kDevMoney, kSaveFormatCurrent, 0},
        {u"Lost, old file", CGameScreen::kFinishKey, "LoseScreen", 0, kSaveFormat37, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.overlay) + ", restart " + std::to_string(c.restart));
        players->AddPlayer(c.player);
        players->SelectPlayer(c.player);
        PlayerRecord& record = players->GetCurrentPlayer();
        record.helpPending = false;
        record.mapIntroPending = false;
        record.storyBefore.fill(PlayerRecord::kNoStory);
        record.storyAfter.fill(PlayerRecord::kNoStory);
        record.restaurant = 1;
        record.level = 5;
        record.levelNumber = 5;
        for (int i = 0; i < 4; ++i)
            record.levelRank[static_cast<size_t>(i)] = 2;
        GetFlowState()->levelType = 1;
        CGameScreen* level = Open<CGameScreen>("GameScreen", "interfaces.interface");
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->GetField());
        level->Activate();
        level->OnKeysetEvent(c.key);
        for (int frame = 0; frame < 1000 && !manager->FindScreen(c.overlay); ++frame)
            manager->Update(20.0f);
        ASSERT_TRUE(manager->FindScreen(c.overlay));
        EXPECT_EQ(record.bonusScore[0], c.score);
        manager->DestroyAllScreens();
        ASSERT_NO_FATAL_FAILURE(Restart(c.restart));
        ASSERT_EQ(players->GetCurrentName(), c.player);

        GetFlowState()->levelType = 0;
        CMapScreen* map = OpenMap(10);
        ASSERT_NE(map, nullptr);
        const GF::THolder<GF::IScreen> keep(map);
        map->GetResult() = "escape";
        map->Close();
        for (int frame = 0; frame < 5 && manager->GetTopScreen().Get() == map; ++frame)
            manager->Update(20.0f);
        ASSERT_TRUE(manager->GetTopScreen());
        EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), "GameScreen");
        EXPECT_EQ(GetFlowState()->levelType, c.levelType)
            << (c.levelType == 0 ? "continue offered the bonus level again" : "continue passed the bonus level by");
        manager->DestroyAllScreens();
    }
}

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
    CDialogScreen* dialog = OpenDialog();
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
// While one person speaks the other darkens evenly: a black copy of its own
// picture fades over it, so that skin, hair and hat keep their hues, and
// the person's picture itself keeps its colours; the speaker stands clear,
// and the marks of silence over the two places draw nothing.
TEST_F(MapDialogTest, TheSilentPersonDarkensEvenlyUnderItsOwnShade)
{
    using SpritePtr = GF::TSmartIPtr<GF::ISprite, GF::IID_SPRITE>;
    PlayerRecord& record = Player();
    record.levelNumber = 2;
    record.storyBefore[1] = 1;
    CDialogScreen* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const GF::THolder<GF::IScreen> keep(dialog);
    const GF::THolder<GF::Eng::CBaseControl> next = dialog->FindControl("next");
    ASSERT_TRUE(next);
    // Story 1: Jo (right) speaks first, then Lili (left).
    for (const bool speakerLeft : {false, true}) {
        SCOPED_TRACE(speakerLeft ? "Lili speaks" : "Jo speaks");
        for (int frame = 0; frame < 400 && !next->IsEnabled(); ++frame)
            manager->Update(20.0f);
        for (int frame = 0; frame < 30; ++frame)
            manager->Update(20.0f);
        for (const bool side : {true, false}) {
            const GF::TAnimationPtr& person = dialog->GetPerson(side);
            ASSERT_TRUE(person);
            const SpritePtr picture(person->FindChildByName("_person").Get());
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->GetColor() & 0x00FFFFFFu, 0x00FFFFFFu) << "the picture is tinted";
            const GF::TAnimationPtr dim = PlacedObject(person, "_dim");
            ASSERT_TRUE(dim);
            const SpritePtr shade(dim->FindChildByName("_shade").Get());
            ASSERT_TRUE(shade);
            const uint32_t colour = shade->GetColor();
            EXPECT_EQ(colour & 0x00FFFFFFu, 0u) << "the shade is not black";
            const uint32_t alpha = colour >> 24;
            if (side == speakerLeft)
                EXPECT_EQ(alpha, 0u) << "the speaker is shaded";
            else
                // Darker, but by a tenth at most: a light skin stays
                // lighter than a tan one instead of turning tan.
                EXPECT_TRUE(alpha >= 10u && alpha <= 25u) << "shade alpha " << alpha;
        }
        for (const char* name : {"_left_blender", "_right_blender"}) {
            const GF::TAnimationPtr blender = PlacedObject(dialog->GetRootObject(), name);
            ASSERT_TRUE(blender);
            const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> mark = blender->FindChildByName("_shade");
            ASSERT_TRUE(mark);
            const GF::TRect<int> box = mark->GetBoundingRect();
            EXPECT_FALSE(box.left < box.right && box.top < box.bottom) << name << " draws over the place";
        }
        dialog->GetResult() = "continue";
        dialog->Close();
        manager->Update(20.0f);
    }
    manager->DestroyAllScreens();
}

// The text panel at the bottom stands over the persons and the table of
// the backdrop: once the dialog is shown it is fully opaque, so nothing of
// them shows through its paper.
TEST_F(MapDialogTest, TheTextPanelIsOpaqueOverThePersons)
{
    using SpritePtr = GF::TSmartIPtr<GF::ISprite, GF::IID_SPRITE>;
    PlayerRecord& record = Player();
    record.levelNumber = 2;
    record.storyBefore[1] = 1;
    CDialogScreen* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const GF::THolder<GF::IScreen> keep(dialog);
    const GF::THolder<GF::Eng::CBaseControl> next = dialog->FindControl("next");
    ASSERT_TRUE(next);
    for (int frame = 0; frame < 400 && !next->IsEnabled(); ++frame)
        manager->Update(20.0f);
    ASSERT_TRUE(next->IsEnabled());
    const SpritePtr panel(dialog->GetRootObject()->FindChildByName("_panel").Get());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetColor() >> 24, 255u) << "the panel lets what lies behind it through";
    const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> drawn(panel.Get());
    ASSERT_TRUE(drawn);
    for (const bool side : {true, false}) {
        const GF::TAnimationPtr& person = dialog->GetPerson(side);
        ASSERT_TRUE(person);
        EXPECT_LT(person->GetLayer(), drawn->GetLayer()) << (side ? "Lili" : "Jo") << " stands over the panel";
    }
    manager->DestroyAllScreens();
}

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
        CDialogScreen* dialog = OpenDialog();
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
        GetFlowState()->helpBeforeLevel = inGameHelp != 0;
        GetFlowState()->overLevel = inGameOption != 0;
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
    // The help is opened without a layout name: no layout is looked for.
    EXPECT_FALSE(engine.ContainsLog("AnimatioData \"\" not found"));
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
    // Over a running level (the flow's overLevel set): "escape" takes only the
    // help away. The start screen stands in for the level beneath, which
    // needs the level files.
    manager->CreateScreen("SplashScreen", "splash.splash_screen", nullptr, nullptr);
    const GF::THolder<GF::IScreen> game = manager->GetTopScreen();
    Player();
    GetFlowState()->overLevel = true;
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
    EXPECT_FALSE(GetFlowState()->overLevel);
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
            if (t >= item.start + 20.0f && t < item.start + item.duration - 20.0f) {
                EXPECT_TRUE(running) << item.part << " at " << t;
            }
            if (t < item.start - 20.0f || t > item.start + item.duration + 20.0f) {
                EXPECT_FALSE(running) << item.part << " at " << t;
            }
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

namespace {

using StoryContentTest = MapDialogTest;

// Every story of the table plays with the sample content: each backdrop and
// person it names is there, each person is one of the story's nine, each
// line has a text, and whoever speaks a line stands on that line's side.
TEST_F(StoryContentTest, EveryStoryHasItsTextsBackdropsAndAKnownPersonForEachLine)
{
    const std::set<std::string> persons = {"dialog.pers_lili",    "dialog.pers_jo",       "dialog.pers_andy",
                                           "dialog.pers_enrique", "dialog.pers_henry",    "dialog.pers_rakorshi",
                                           "dialog.pers_akira",   "dialog.pers_vinsent",  "dialog.pers_henry_2"};
    const GF::THolder<GF::Eng::CResource> resources = GF::Eng::CResource::Instance();
    CStoryTable table;
    table.BuildStoryTable();
    const std::vector<StoryItem>& items = table.Items();
    std::set<int> stories;
    std::string left;
    std::string right;
    size_t lines = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const StoryItem& item = items[i];
        SCOPED_TRACE("story " + std::to_string(item.storyId) + " item " + std::to_string(i) + " " + item.key);
        if (stories.insert(item.storyId).second)
            left = right = "";
        switch (item.kind) {
        case StoryItem::Background:
            EXPECT_TRUE(resources->GetAnimationData(item.key));
            break;
        case StoryItem::Person:
            (item.side ? left : right) = item.key;
            if (!item.key.empty()) {
                EXPECT_TRUE(persons.count(item.key));
                EXPECT_TRUE(resources->GetAnimationData(item.key));
            }
            break;
        case StoryItem::Text: {
            ++lines;
            const char16_t* text = ::GetText(item.key);
            EXPECT_TRUE(text != nullptr && text[0] != u'\0');
            EXPECT_FALSE((item.side ? left : right).empty()) << "nobody on the speaker's side";
            break;
        }
        default:
            break;
        }
    }
    EXPECT_EQ(stories.size(), 47u);
    EXPECT_GT(lines, 200u);
    for (const char* shared : {"dialog.dialog_screen", "dialog.blender_2", "dialog.phone", "dialog.border",
                               "dialog.pers_shade"})
        EXPECT_TRUE(resources->GetAnimationData(shared)) << shared;
}

// No story waits before level 51: once level 50 is won no further story
// plays. Story 63 (the grand finale with Grandpa) is still in the table and
// plays when a dialog is opened on it.
TEST_F(StoryContentTest, NoStoryAfterTheLastLevelAndStorySixtyThreeStillPlays)
{
    PlayerRecord& record = Player();
    record.Reset();
    record.helpPending = false;
    EXPECT_EQ(record.storyBefore[50], PlayerRecord::kNoStory);
    record.levelNumber = 51;
    EXPECT_EQ(players->GetStoryBefore(), PlayerRecord::kNoStory);
    record.storyBefore[50] = 63;
    EXPECT_EQ(players->GetStoryBefore(), 63);
    CDialogScreen* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetStoryId(), 63);
    EXPECT_EQ(record.storyBefore[50], PlayerRecord::kNoStory);
    ASSERT_TRUE(dialog->GetPerson(false));
    EXPECT_STREQ(dialog->GetPerson(false)->GetName(), "pers_henry_2");
    EXPECT_EQ(dialog->GetLine(), std::u16string(::GetText("final_5")));
}

// Lili's own room behind the first story is furnished as the player's
// trophy room: the decorations of the trophies owned stand in their places.
TEST_F(StoryContentTest, LilisRoomShowsTheTrophiesThePlayerOwns)
{
    for (const bool floorOwned : {false, true}) {
        SCOPED_TRACE(floorOwned);
        PlayerRecord& record = Player();
        record.levelNumber = 1;
        record.storyBefore[0] = 0;
        record.trophyState.fill(0);
        record.trophyState[1] = floorOwned ? 1 : 0;
        CDialogScreen* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        const GF::TAnimationPtr room = dialog->GetBackdrop();
        ASSERT_TRUE(room);
        EXPECT_STREQ(room->GetName(), "trofy_dialog");
        const GF::TAnimationPtr floor = PlacedObject(room, "_floor");
        ASSERT_TRUE(floor);
        EXPECT_STREQ(floor->GetName(), floorOwned ? "floor" : "floor_bad");
        EXPECT_TRUE(PlacedObject(room, "_table"));
        EXPECT_FALSE(PlacedObject(room, "_piano"));
        manager->DestroyAllScreens();
    }
}

// A pen scratches while a line is typed and stops as soon as the line
// stands; the dialog's end stops every sound.
TEST_F(StoryContentTest, ThePenScratchesWhileALineIsTypedOnly)
{
    ASSERT_TRUE(AddContentFile("Sound", "story_type.ogg"));
    PlayerRecord& record = Player();
    record.levelNumber = 2;
    record.storyBefore[1] = 1;
    CDialogScreen* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const GF::THolder<GF::IScreen> keep(dialog);
    const GF::THolder<GF::Eng::CGameSound> sound = GF::Eng::CGameSound::Instance();
    auto plays = [&sound] {
        const GF::Eng::CGameSound::SoundDataList* list = sound->Find(CDialogScreen::kTypeSound);
        return list != nullptr ? list->Get().size() : size_t{0};
    };
    ASSERT_FALSE(dialog->GetLine().empty());
    EXPECT_EQ(plays(), 1u);
    manager->Update(20.0f);
    EXPECT_NE(dialog->GetShown(), dialog->GetLine());
    EXPECT_EQ(plays(), 1u);
    for (int frame = 0; frame < 500 && dialog->GetShown() != dialog->GetLine(); ++frame)
        manager->Update(20.0f);
    manager->Update(20.0f);
    EXPECT_EQ(plays(), 0u);
    // The next line starts it again, once.
    dialog->GetResult() = "continue";
    dialog->Close();
    EXPECT_EQ(plays(), 1u);
}

class ClipedBackTest : public MapDialogTest {
protected:
    // Draws one frame of `delta` seconds; the clipping rectangles it set.
    std::vector<RecordingEngine::Clip> Frame(CClipedBack& back, float delta)
    {
        engine.SetDefaultDelta(delta);
        engine.ClearRecords();
        back.Draw();
        return engine.Clips();
    }
    static std::vector<std::array<int, 4>> Rects(const std::vector<RecordingEngine::Clip>& clips)
    {
        std::vector<std::array<int, 4>> rects;
        for (const RecordingEngine::Clip& c : clips)
            if (rects.empty() || rects.back() != std::array<int, 4>{c.x, c.y, c.w, c.h})
                rects.push_back({c.x, c.y, c.w, c.h});
        return rects;
    }
    using Rect = std::array<int, 4>;
    static constexpr Rect kNone{0, 0, 0, 0};
    static constexpr Rect kLeft{0, 0, 400, 600};
    static constexpr Rect kRight{400, 0, 400, 600};
};

TEST_F(ClipedBackTest, OneBackdropFillsTheScreenTwoSplitItAndANewRightHalfFadesInForHalfASecond)
{
    const GF::THolder<CClipedBack> back = CreateClipedBack();
    // Nothing set: nothing drawn.
    EXPECT_EQ(Rects(Frame(*back, 0.02f)), (std::vector<Rect>{kNone}));
    // A right half without a main backdrop is kept but not drawn, and no
    // change-over starts.
    back->SetRightBackground("back_2.background");
    EXPECT_FALSE(back->IsChanging());
    ASSERT_TRUE(back->GetRightBackground());
    Frame(*back, 0.02f);
    EXPECT_TRUE(engine.Quads().empty());

    back->SetMainBackground("back_1.background");
    ASSERT_TRUE(back->GetMainBackground());
    EXPECT_EQ(Rects(Frame(*back, 0.02f)), (std::vector<Rect>{kLeft, kNone, kRight, kNone}));
    EXPECT_FALSE(engine.Quads().empty());

    // A new right half: the main backdrop over the whole screen, the old and
    // the new right halves clipped, the new one fading in, until the frame
    // times add up to more than half a second.
    const GF::TAnimationPtr old = back->GetRightBackground();
    back->SetRightBackground("dialog.ded_back");
    EXPECT_TRUE(back->IsChanging());
    const GF::TAnimationPtr incoming = back->GetRightBackground();
    ASSERT_TRUE(incoming);
    EXPECT_NE(incoming, old);
    int frames = 0;
    while (back->IsChanging() && frames < 100) {
        const std::vector<Rect> rects = Rects(Frame(*back, 0.1f));
        ++frames;
        if (back->IsChanging()) {
            EXPECT_EQ(rects, (std::vector<Rect>{kNone, kRight, kNone, kRight, kNone}));
            EXPECT_NEAR(incoming->GetAlpha(), back->GetChangeTime() * 2.0f, 1e-4f);
        } else {
            // The frame that ends it draws the split with the new half.
            EXPECT_EQ(rects, (std::vector<Rect>{kLeft, kNone, kRight, kNone}));
        }
    }
    EXPECT_EQ(frames, 6);  // 0.5 s is not yet more than half a second
    EXPECT_EQ(back->GetRightBackground(), incoming);
    EXPECT_FLOAT_EQ(incoming->GetAlpha(), 1.0f);

    // Hidden, it draws nothing and a change-over does not move on.
    back->SetRightBackground("back_3.background");
    back->SetVisible(false);
    EXPECT_TRUE(Frame(*back, 0.3f).empty());
    EXPECT_FLOAT_EQ(back->GetChangeTime(), 0.0f);
    back->SetVisible(true);
    Frame(*back, 0.3f);
    EXPECT_TRUE(back->IsChanging());
}

// The dialog sets its backdrops on the split background: those set at once
// fill the screen, the others come in as the right half, with the border
// shown only while the right half differs from the whole screen's.
TEST_F(ClipedBackTest, TheDialogSplitsItsBackdropForACallAndShowsTheBorder)
{
    PlayerRecord& record = Player();
    record.levelNumber = 17;
    record.storyBefore[16] = 12;
    CDialogScreen* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    const GF::THolder<GF::IScreen> keep(dialog);
    ASSERT_TRUE(dialog->GetBack());
    EXPECT_STREQ(dialog->GetBack()->GetMainBackground()->GetName(), "background");
    const GF::TAnimationPtr border = PlacedObject(dialog->GetRootObject(), "_border");
    ASSERT_TRUE(border);
    // The border's "_show" runs from 0 to 300 ms of its time line, "_hide"
    // after it: the same backdrop on both halves keeps it hidden.
    EXPECT_GE(border->GetStartTime(), 300.0f);
    // The line before the call, then the call: the right half becomes
    // Grandpa's room with the border shown.
    for (int frame = 0; frame < 600 && dialog->GetStoryId() == 12; ++frame) {
        const GF::TAnimationPtr right = dialog->GetBack()->GetRightBackground();
        if (right && std::string(right->GetObjectData() ? right->GetName() : "") == "ded_back")
            break;
        if (dialog->FindControl("next")->IsEnabled()) {
            dialog->GetResult() = "continue";
            dialog->Close();
        }
        manager->Update(20.0f);
    }
    const GF::TAnimationPtr right = dialog->GetBack()->GetRightBackground();
    ASSERT_TRUE(right);
    EXPECT_STREQ(right->GetName(), "ded_back");
    EXPECT_TRUE(border->IsVisible());
    EXPECT_LT(border->GetStartTime(), 300.0f);
    EXPECT_STREQ(dialog->GetPerson(false)->GetName(), "pers_henry");
}

}  // namespace

namespace {

// After the game is finished the progress rests on level 44; the map offers
// it, like every other level, as a replay.
TEST_F(MapDialogTest, AfterTheGameIsFinishedTheLastRestaurantsLevelsAreOfferedAsReplays)
{
    PlayerRecord& record = Player();
    record.restaurant = 7;
    record.level = 1;
    record.gameFinished = true;
    record.levelRank.fill(3);
    CMapScreen* map = OpenMap(100);
    ASSERT_NE(map, nullptr);
    const GF::THolder<GF::IScreen> keep(map);
    ProgressMap& content = map->GetProgressMap();
    ASSERT_EQ(content.GetOpenRestaurant(), 6);
    const std::vector<ProgressMapItem>& row = content.Row(6);
    ASSERT_FALSE(row.empty());
    const std::u16string replay = ::GetText("replay_level");
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(row[i].level);
        content.SetHovered(static_cast<int>(i));
        ASSERT_TRUE(content.GetHintCard());
        const char16_t* text = content.GetHintCard()->GetPartText("_text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text).substr(0, replay.size()), replay);
        // Every level won: its star, none still to come or next.
        EXPECT_FALSE(row[i].coming);
        EXPECT_STREQ(row[i].icon->GetName(), "star_gold_2");
    }
    EXPECT_EQ(row.size(), 7u);
    EXPECT_EQ(row.front().level, 44);
}

// A finished restaurant's row: a star for each level in the colour of its
// rank, the highest rank's gold like the third's; rows outside the seven
// are empty.
TEST_F(MapDialogTest, AFinishedRestaurantsStarsShowEachLevelsRank)
{
    PlayerRecord& record = Player();
    record.restaurant = 2;
    record.level = 1;
    record.levelRank[0] = 1;
    record.levelRank[1] = 2;
    record.levelRank[2] = 3;
    record.levelRank[3] = 4;
    record.levelRank[4] = 4;
    CMapScreen* map = OpenMap(100);
    ASSERT_NE(map, nullptr);
    const GF::THolder<GF::IScreen> keep(map);
    ProgressMap& content = map->GetProgressMap();
    const std::vector<ProgressMapItem>& row = content.Row(0);
    ASSERT_EQ(row.size(), 5u);
    const char* const names[] = {"star_bronz", "star_sriblo", "star_gold", "star_gold", "star_gold"};
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(row[i].icon);
        EXPECT_FALSE(row[i].coming);
        EXPECT_STREQ(row[i].icon->GetName(), names[i]);
    }
    EXPECT_TRUE(content.Row(-1).empty());
    EXPECT_TRUE(content.Row(7).empty());
}

}  // namespace

namespace {

// The map runs its particle effects itself (the scene draws an effect that
// follows no animation but does not run it): the new star's burst plays and
// leaves once its particles are gone.
TEST_F(MapDialogTest, TheNewStarsBurstRunsAndLeaves)
{
    PlayerRecord& record = Player();
    record.restaurant = 1;
    record.level = 3;
    record.levelRank[0] = 3;
    record.levelRank[1] = 2;
    record.levelAdvanced = true;
    CMapScreen* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const GF::THolder<GF::IScreen> keep(map);
    EXPECT_EQ(map->GetEffects().Count(), 1u);
    for (int frame = 0; frame < 250 && map->GetEffects().Count() > 0; ++frame)
        manager->Update(20.0f);
    EXPECT_EQ(map->GetEffects().Count(), 0u);
}

}  // namespace

namespace {

// The level screen plays level 44 of a finished game as a replay (its best
// results may improve, its first win is not paid again); before the game is
// finished the same level, next in the progress, is a first play.
TEST_F(MapDialogTest, TheLevelScreenPlaysTheLastRestaurantsLevelsAsReplaysOnceTheGameIsFinished)
{
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        PlayerRecord& record = Player();
        record.restaurant = 7;
        record.level = 1;
        record.levelNumber = 44;
        record.gameFinished = finished;
        CGameScreen* level = OpenLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->IsReplay(), finished);
        manager->DestroyAllScreens();
    }
}

// While another screen covers the level (its close ran: options, help, a
// hint page) the particles the kitchen has let go of stand still; they run
// again when the level is on top again, and after the level has gone.
TEST_F(MapDialogTest, TheLevelStopsTheParticlesWhileItIsCovered)
{
    // The level's file, so that the level opens instead of going back to
    // the map as an unreadable level does.
    ASSERT_TRUE(AddContentFile("Binary", "level_1.bin"));
    PlayerRecord& record = Player();
    record.levelNumber = 1;
    CGameScreen* level = OpenLevel();
    ASSERT_NE(level, nullptr);
    const GF::THolder<GF::IScreen> keep(level);
    ASSERT_TRUE(level->GetField());
    level->Activate();
    GF::Eng::CParticleList& particles = GF::Eng::CParticleList::Instance();
    EXPECT_TRUE(particles.IsEnabled());
    level->Close();
    EXPECT_FALSE(particles.IsEnabled());
    level->Activate();
    EXPECT_TRUE(particles.IsEnabled());
    level->Close();
    manager->DestroyAllScreens();
    EXPECT_TRUE(particles.IsEnabled());
}

// A hint page keeps the field of the level it covers running (its idle
// frame: the wall clock's timer goes on) until that level goes; a page over
// any other screen runs no field, not even one whose display is built.
TEST_F(MapDialogTest, AHintPageRunsTheFieldOfTheLevelItCoversOnly)
{
    constexpr int kPageHint = 6;
    constexpr int kFrames = 10;
    constexpr float kFrameMs = 20.0f;
    const auto frames = [this] {
        for (int i = 0; i < kFrames; ++i)
            manager->Update(kFrameMs);
    };
    ASSERT_TRUE(AddContentFile("Binary", "level_1.bin"));
    Player().levelNumber = 1;
    CGameScreen* level = OpenLevel();
    ASSERT_NE(level, nullptr);
    const GF::THolder<GF::IScreen> keep(level);
    const GF::THolder<CGameFieldBase> field = level->GetField();
    ASSERT_TRUE(field);
    const float start = field->GetWallClock().GetTimer();
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), kPageHint, level->GetScene(), {0, 0, 0, 0}));
    ASSERT_TRUE(manager->FindScreen("HintScreen"));
    frames();
    EXPECT_FLOAT_EQ(field->GetWallClock().GetTimer(), start + kFrames * kFrameMs);

    // The level goes while its page stays open: its field runs no more.
    manager->DestroyScreen("GameScreen");
    ASSERT_TRUE(manager->FindScreen("HintScreen"));
    ASSERT_FALSE(level->GetField());
    const float gone = field->GetWallClock().GetTimer();
    frames();
    EXPECT_EQ(field->GetWallClock().GetTimer(), gone);
    manager->DestroyAllScreens();

    // A field built outside any level screen, and a page over the map.
    CMapScreen* map = OpenMap();
    ASSERT_NE(map, nullptr);
    const GF::THolder<GF::IScene> scene = map->GetScene();
    const GF::THolder<CGameFieldBase> stray = CGameScreen::CreateField(CGameScreen::kNormalLevel, scene);
    ASSERT_TRUE(stray);
    stray->BuildInterface(scene->CreateAnimationObject("interfaces.interface"), nullptr);
    players->GetCurrentPlayer().hintFlags[kPageHint] = true;
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), kPageHint, scene, {0, 0, 0, 0}));
    ASSERT_TRUE(manager->FindScreen("HintScreen"));
    frames();
    EXPECT_EQ(stray->GetWallClock().GetTimer(), 0.0f);
    manager->DestroyAllScreens();
    stray->DetachInterface();
}


// The first star's banner over the kitchen keeps its place among the
// kitchen's layers; an award that comes while a hint page lies over the
// kitchen (its coin landed as the page opened) shows above every part of
// the page, not hidden under its card.
TEST_F(MapDialogTest, AnAwardWhileAHintPageIsOpenShowsAboveThePage)
{
    constexpr int kPageHint = 6;
    ASSERT_TRUE(AddContentFile("Binary", "level_1.bin"));
    Player().levelNumber = 1;
    CGameScreen* level = OpenLevel();
    ASSERT_NE(level, nullptr);
    const GF::THolder<GF::IScreen> keep(level);
    const GF::THolder<CGameFieldBase> field = level->GetField();
    ASSERT_TRUE(field);
    level->Activate();
    manager->Update(20.0f);
    field->AddMoney(1000000);
    ASSERT_EQ(field->GetRank(), 1);
    ASSERT_TRUE(field->GetAwardText());
    EXPECT_EQ(field->GetAwardText()->GetLayer(), CGameFieldBase::kAwardTextLayer);

    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), kPageHint, level->GetScene(), {0, 0, 0, 0}));
    auto* page = dynamic_cast<GF::Eng::CScreenAbstract*>(manager->FindScreen("HintScreen").Get());
    ASSERT_NE(page, nullptr);
    manager->Update(20.0f);
    field->AddMoney(0);
    ASSERT_EQ(field->GetRank(), 2);
    ASSERT_TRUE(field->GetAwardText());
    int pageTop = 0;
    for (const char* part : {"_panel", "_picture", "_title", "_text", "_arrow"}) {
        const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> drawn = page->GetRootObject()->FindChildByName(part);
        ASSERT_TRUE(drawn) << part;
        pageTop = std::max(pageTop, drawn->GetLayer());
    }
    EXPECT_GT(field->GetAwardText()->GetLayer(), pageTop) << "the banner lies under the hint page";
    manager->DestroyAllScreens();
}

}  // namespace

namespace {

// Every level of the current restaurant has its icon: the won levels their
// stars, the next level its icon, and the levels still to come a pale star
// each, so that the row shows "level 2 of 5". Those still to come answer
// no pointing: they cannot be chosen yet.
TEST_F(MapDialogTest, EveryLevelOfTheCurrentRestaurantHasAnIconAndOnlyPlayableOnesAnswer)
{
    PlayerRecord& record = Player();
    record.restaurant = 1;
    record.level = 2;
    record.levelRank[0] = 2;
    CMapScreen* map = OpenMap(100);
    ASSERT_NE(map, nullptr);
    const GF::THolder<GF::IScreen> keep(map);
    ProgressMap& content = map->GetProgressMap();
    ASSERT_EQ(content.GetOpenRestaurant(), 0);
    const std::vector<ProgressMapItem>& row = content.Row(0);
    ASSERT_EQ(row.size(), 5u);
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(row[i].icon);
        EXPECT_EQ(row[i].level, static_cast<int>(i) + 1);
        EXPECT_TRUE(row[i].icon->IsVisible());
        EXPECT_EQ(row[i].coming, i >= 2);
        EXPECT_STREQ(row[i].icon->GetName(), i == 0 ? "star_sriblo" : i == 1 ? "star_blink" : "star_open");
    }
    // Spread around the place: no two icons on the same spot.
    for (size_t i = 1; i < row.size(); ++i) {
        const CPropertiesTransform& a = row[i - 1].icon->GetTransform();
        const CPropertiesTransform& b = row[i].icon->GetTransform();
        EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 10.0f) << i;
    }
    // Pointing at each icon: the won level and the next one answer, those
    // still to come do not.
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        const CPropertiesTransform& at = row[i].icon->GetTransform();
        GF::GetMouse()->SetPosition(at.x, at.y);
        manager->Update(20.0f);
        EXPECT_EQ(content.GetHoveredLevel(), i < 2 ? static_cast<int>(i) + 1 : -1);
    }
    // The newest won star is the one before the next level's icon.
    EXPECT_EQ(content.GetLatestIcon().Get(), row[0].icon.Get());
    // The blinking place the icons fan from stands for the next level, not
    // for a level won before it.
    EXPECT_EQ(content.IconAt(GF::TPoint<float>(row[0].anchorX, row[0].anchorY)), 1);
}

}  // namespace

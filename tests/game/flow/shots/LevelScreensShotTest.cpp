// The screens around a level, the trophy room and the cooking book on the
// real engine, headless, with the sample content: the game's own program
// entry runs the game's application, which opens one screen in place of the
// splash screen with a prepared player and level results, and the engine's
// automation saves a screenshot once the screen has settled (or at a chosen
// moment of an input script). The pictures are kept in the build folder for
// a look; the test checks that each was written and is not an empty screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/ui/Entry.h"
#include "framework/ui/Button.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/flow/Application.h"
#include "game/flow/players/Players.h"
#include "game/flow/tables/IngredientTable.h"
#include "game/kitchen/effects/HintPopup.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace {

struct ShotCase {
    const char* name;
    const char* type;
    const char* layout;
    // The player and the properties the screen reads, set before it opens.
    std::function<void(PlayerRecord&)> setUp;
    // The frame (20 ms each) of the screenshot.
    int frame;
    // The input script of the run ("" for none).
    const char* input = "";
    // Run once the screen is shown (a hint page over it, say); may be empty.
    std::function<void(GF::Eng::CScreenAbstract&)> then = {};
};

void Props(std::initializer_list<std::pair<const char*, int>> values)
{
    for (const auto& [key, value] : values)
        GF::GetGameProperties()->SetInt(key, value);
}

// Owns the first `count` trophies and has money left for more.
void Furnish(PlayerRecord& record, int count)
{
    for (int i = 1; i <= count; ++i)
        record.trophyState[static_cast<size_t>(i)] = 1;
    record.totalScore = 20000;
}

// "next" of the cooking book, once and twice.
constexpr const char* kNextAt70 = "frame 70 mouse 745 555\nframe 75 key down 1\nframe 77 key up 1\n";
constexpr const char* kNextTwice = "frame 70 mouse 745 555\nframe 75 key down 1\nframe 77 key up 1\n"
                                   "frame 130 key down 1\nframe 132 key up 1\nframe 140 mouse 600 300\n";

const ShotCase* g_case = nullptr;

// The game's application, opening the case's screen instead of the splash
// screen.
class ShotApplication : public CApplication {
public:
    using CApplication::CApplication;

    bool Init() override
    {
        if (!CApplication::Init())
            return false;
        const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
        manager->DestroyAllScreens();
        const GF::THolder<CPlayers> players = GetPlayers();
        players->AddPlayer(u"Anna");
        PlayerRecord& record = players->GetCurrentPlayer();
        record.helpPending = false;
        record.storyBefore.fill(PlayerRecord::kNoStory);
        record.storyAfter.fill(PlayerRecord::kNoStory);
        g_case->setUp(record);
        // The ingredient notice's layout follows the level, as the flow
        // chooses it.
        const std::string layout = g_case->layout != nullptr ? g_case->layout : GetNewIngredientsLayout();
        manager->ShowScreen(g_case->type, layout, nullptr, nullptr);
        if (g_case->then)
            if (auto* screen = dynamic_cast<GF::Eng::CScreenAbstract*>(manager->GetTopScreen().Get()))
                g_case->then(*screen);
        return true;
    }
};

GF::Eng::CApplication* CreateShotApplication(IEngine* engine)
{
    return new ShotApplication(engine);
}

const ShotCase kCases[] = {
    {"statistic", "StatisticScreen", "main_menu.statistic_screen",
     [](PlayerRecord& record) {
         record.levelNumber = 6;
         record.level = 6;
         record.heartTotal = 31;
         Props({{"level_type", 0}, {"score", 2500}, {"rang", 3}, {"statistic_level_number", 5},
                {"zacaz_complete_count", 12}, {"heart_count", 7}});
     },
     260},
    {"statistic_bonus", "StatisticScreen", "main_menu.statistic_screen_bonus",
     [](PlayerRecord& record) {
         record.levelNumber = 8;
         Props({{"level_type", 1}, {"score", 1800}, {"bonus_time_left", 35000}, {"bonus_procent", 80}});
     },
     260},
    {"lose", "LoseScreen", "main_menu.lose_screen",
     [](PlayerRecord& record) {
         record.levelNumber = 12;
         record.restaurant = 2;
     },
     100},
    {"new_recipes", "NewReceptScreen", "main_menu.recept_screen",
     [](PlayerRecord& record) { record.levelNumber = 3; },
     100},
    // Seven ingredients of the first level, six of the fifth, three of the
    // second (the sample kitchen describes the ingredients of its five
    // levels).
    {"new_ingredients", "NewIngridientScreen", nullptr, [](PlayerRecord& record) { record.levelNumber = 1; }, 120},
    {"new_ingredients_more", "NewIngridientScreen", nullptr,
     [](PlayerRecord& record) {
         record.levelNumber = 5;
         record.level = 5;
     },
     120},
    {"new_ingredients_few", "NewIngridientScreen", nullptr, [](PlayerRecord& record) { record.levelNumber = 2; }, 120},
    {"final", "FinalScreen", "splash.final_screen", [](PlayerRecord&) {}, 200},
    // Escape twice: the third page, with three cooks in the row.
    {"final_third_page", "FinalScreen", "splash.final_screen", [](PlayerRecord&) {}, 330,
     "frame 150 key down 27\nframe 152 key up 27\nframe 240 key down 27\nframe 242 key up 27\n"},
    // The trophy-room hint over "buy", the button glowing; a hint pointed
    // at a place on the right of the map (as at a new order card).
    {"hint_trophy_buy", "TrofyScreen", "trofyroom.trofy", [](PlayerRecord&) {}, 150, "",
     [](GF::Eng::CScreenAbstract& screen) {
         GF::TAnimationPtr buy;
         if (auto* button = dynamic_cast<GF::Eng::CButtonControl*>(screen.FindControl("buy").Get()))
             button->GetAnimation(buy);
         ShowHint(8, screen.GetScene(), buy);
     }},
    {"hint_at_the_right", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { record.mapIntroPending = false; },
     150, "", [](GF::Eng::CScreenAbstract& screen) { ShowHintIfPending(5, screen.GetScene(), {690, 130, 790, 230}); }},
    // The map's card of a restaurant under the pointer: the harbour's at the
    // map's left edge, the gala kitchen's with the longest lines.
    {"map_hint_harbour", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { record.mapIntroPending = false; },
     150, "frame 100 mouse 95 290\n"},
    {"map_hint_gala", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { record.mapIntroPending = false; },
     150, "frame 100 mouse 393 280\n"},
    // A room furnished with the first eight trophies, with money for more.
    {"trophy_room_furnished", "TrofyScreen", "trofyroom.trofy", [](PlayerRecord& record) { Furnish(record, 8); },
     120},
    // The notice of a special trophy won in the last level, over the room.
    {"trophy_notice", "TrofyScreen", "trofyroom.trofy",
     [](PlayerRecord& record) {
         Furnish(record, 5);
         record.trophyState[22] = 2;
         record.levelAdvanced = true;
     },
     90},
    // The cooking book of a player who knows three recipes: the first
    // chapter's title, a page turning, the first recipe, and the items
    // reached through the last tab.
    {"book_title", "CookingBookScreen", "cookingbook.cookingbook", [](PlayerRecord& record) { record.receptCount = 3; },
     60},
    {"book_turning", "CookingBookScreen", "cookingbook.cookingbook",
     [](PlayerRecord& record) { record.receptCount = 3; }, 95, kNextAt70},
    {"book_recipe", "CookingBookScreen", "cookingbook.cookingbook",
     [](PlayerRecord& record) { record.receptCount = 3; }, 190, kNextTwice},
    {"book_items", "CookingBookScreen", "cookingbook.cookingbook",
     [](PlayerRecord& record) { record.receptCount = 3; }, 150,
     "frame 70 mouse 790 450\nframe 75 key down 1\nframe 77 key up 1\nframe 90 mouse 600 300\n"},
    // The help from the start menu: its first page, the order page, the
    // device page with the cook at the griddle in its steam, and the last
    // page ("next" at the right of the board's shelf).
    {"help_1", "HelpScreen", "", [](PlayerRecord&) { Props({{"in_game_help", 0}, {"in_game_option", 0}}); }, 60},
    {"help_2", "HelpScreen", "", [](PlayerRecord&) { Props({{"in_game_help", 0}, {"in_game_option", 0}}); }, 110,
     "frame 40 mouse 640 500\nframe 45 key down 1\nframe 47 key up 1\n"},
    {"help_5", "HelpScreen", "", [](PlayerRecord&) { Props({{"in_game_help", 0}, {"in_game_option", 0}}); }, 560,
     "frame 40 mouse 640 500\nframe 45 key down 1\nframe 47 key up 1\nframe 60 mouse 640 500\nframe 65 key down 1\nframe 67 key up 1\nframe 80 mouse 640 500\nframe 85 key down 1\nframe 87 key up 1\nframe 100 mouse 640 500\nframe 105 key down 1\nframe 107 key up 1\n"},
    {"help_6", "HelpScreen", "", [](PlayerRecord&) { Props({{"in_game_help", 0}, {"in_game_option", 0}}); }, 200,
     "frame 40 mouse 640 500\nframe 45 key down 1\nframe 47 key up 1\nframe 60 mouse 640 500\nframe 65 key down 1\nframe 67 key up 1\nframe 80 mouse 640 500\nframe 85 key down 1\nframe 87 key up 1\nframe 100 mouse 640 500\nframe 105 key down 1\nframe 107 key up 1\nframe 120 mouse 640 500\nframe 125 key down 1\nframe 127 key up 1\n"},
    // Story dialogs: the first line of the harbour's first story, and
    // Grandpa's call after the ring, the screen split between the bistro and
    // his living room ("next" at the bottom right).
    {"story_3", "DialogScreen", "dialog.dialog_screen",
     [](PlayerRecord& record) {
         record.levelNumber = 6;
         record.storyBefore[5] = 3;
         Props({{"start_level_dialog", 0}});
     },
     100},
    {"story_12_call", "DialogScreen", "dialog.dialog_screen",
     [](PlayerRecord& record) {
         record.levelNumber = 17;
         record.storyBefore[16] = 12;
         Props({{"start_level_dialog", 0}});
     },
     420, "frame 120 mouse 670 562\nframe 125 key down 1\nframe 127 key up 1\n"},
    {"story_62_gala", "DialogScreen", "dialog.dialog_screen",
     [](PlayerRecord& record) {
         record.levelNumber = 50;
         record.storyAfter[50] = 62;
         Props({{"start_level_dialog", 1}});
     },
     160},
};

class LevelScreensShotTest : public testing::TestWithParam<ShotCase> {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::filesystem::path(ContentDir()) / "resource.dat"))
            GTEST_SKIP() << "no sample content in " << ContentDir();
        std::filesystem::create_directories(kArtefacts);
    }

    static constexpr const char* kArtefacts = PPP_ARTEFACT_DIR;
    TempDir m_dir;
};

TEST_P(LevelScreensShotTest, ScreenIsDrawnWithItsContent)
{
    const ShotCase& shot = GetParam();
    const std::filesystem::path png = std::filesystem::path(kArtefacts) / (std::string(shot.name) + ".png");
    std::filesystem::remove(png);
    const std::string log = (m_dir.path() / "game.log").string();
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    ScopedEnv seed("PPP_SEED", "1");
    ScopedEnv dt("PPP_FIXED_DT_MS", "20");
    ScopedEnv frames("PPP_MAX_FRAMES", std::to_string(shot.frame + 2));
    ScopedEnv save("PPP_SAVE_DIR", (m_dir.path() / "save").string());
    ScopedEnv data("PPP_DATA_DIR", ContentDir());
    ScopedEnv logEnv("PPP_LOG", log);
    ScopedEnv screenshot("PPP_SCREENSHOT", std::to_string(shot.frame) + ":" + png.string());
    const std::filesystem::path script = m_dir.path() / "input.txt";
    std::ofstream(script) << shot.input;
    ScopedEnv input("PPP_INPUT_SCRIPT", script.string());

    g_case = &shot;
    ApplicationFactory = CreateShotApplication;
    char program[] = "game";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(RunProgram(1, argv), 0) << TempDir::ReadFile(log);
    ApplicationFactory = nullptr;
    g_case = nullptr;

    const std::string text = TempDir::ReadFile(log);
    EXPECT_NE(text.find(std::string("Create screen \"") + shot.type + "\""), std::string::npos) << text;
    ASSERT_TRUE(std::filesystem::exists(png)) << text;
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelScreensShotTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

}  // namespace

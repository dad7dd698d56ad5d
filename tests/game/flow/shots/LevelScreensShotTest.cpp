// The screens around a level, the trophy room and the cooking book on the
// real engine, headless, with the sample content: the game's own program
// entry runs the game's application, which opens one screen in place of the
// splash screen with a prepared player and level results, and the engine's
// automation saves a screenshot once the screen has settled (or at a chosen
// moment of an input script). The pictures are kept in the build folder for
// a look; the test checks that each was written and is not one flat colour.
// Screens opened over a running level (the new-recipe notice after a won
// level, the options' confirmation, the quit question) are each taken over
// the level and alone: the button of the screen on top must show the same
// pixels at its place in both pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/CoreSingletons.h"
#include "framework/media/Scene.h"
#include "framework/ui/Entry.h"
#include "framework/ui/Button.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/flow/Application.h"
#include "game/flow/FlowState.h"
#include "game/common/effects/HintTable.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/StatisticScreen.h"
#include "game/flow/tables/IngredientTable.h"
#include "game/kitchen/effects/HintPopup.h"
#include "platform/PngImage.h"
#include "tests/support/RequireContent.h"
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

void PrintTo(const ShotCase& c, std::ostream* os)
{
    *os << c.name << ": " << c.type << " at frame " << c.frame;
}

// The level result the statistics screen shows.
LevelResult& NewResult()
{
    GetFlowState()->levelResult = LevelResult();
    return GetFlowState()->levelResult;
}

// The help as the start menu opens it: neither before the first level nor
// over a running one.
void MenuHelp(PlayerRecord&)
{
    GetFlowState()->helpBeforeLevel = false;
    GetFlowState()->overLevel = false;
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

// A player at the first level of `restaurant`, every earlier level won:
// the map shows the restaurant's whole row of icons (the next level's and
// the pale ones still to come) and the medals of the restaurants before.
void AtRestaurant(PlayerRecord& record, int restaurant)
{
    record.mapIntroPending = false;
    record.restaurant = restaurant;
    record.level = 1;
    for (int i = 0; i < GlobalLevelNumber(restaurant, 1) - 1; ++i)
        record.levelRank[static_cast<size_t>(i)] = 1 + i % 3;
}

// A player who has just won the last level of `finished`: the map plays
// the finished restaurant's sequence, its card waiting for a click.
void JustFinished(PlayerRecord& record, int finished)
{
    AtRestaurant(record, finished + 1);
    record.levelRank[static_cast<size_t>(GlobalLevelNumber(finished + 1, 1) - 2)] = 3;
    record.levelAdvanced = true;
    record.restaurantFinished = true;
}

const ShotCase* g_case = nullptr;

// The screen whose panel and button the picture is checked at: its type,
// the button, and the rectangles of the button and of the layout's panel
// ("_panel") seen on the last frame that screen was on top.
const char* g_watchType = nullptr;
const char* g_watchButton = nullptr;
std::optional<GF::TRect<int>> g_watchedRect;
std::optional<GF::TRect<int>> g_watchedPanel;
// Called after each frame of a run with the frame's number, when set.
std::function<void(int)> g_afterFrame;
int g_frame = 0;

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

    bool Update(float dtMs) override
    {
        const bool running = CApplication::Update(dtMs);
        if (g_afterFrame)
            g_afterFrame(g_frame);
        ++g_frame;
        if (g_watchType == nullptr)
            return running;
        const GF::THolder<GF::IScreen> top = GF::GetGameManager()->GetTopScreen();
        if (auto* screen = dynamic_cast<GF::Eng::CScreenAbstract*>(top.Get());
            screen != nullptr && top->GetTypeName() == g_watchType) {
            if (const GF::THolder<GF::Eng::CBaseControl> button = screen->FindControl(g_watchButton))
                g_watchedRect = button->GetRect();
            if (const GF::TAnimationPtr root = screen->GetRootObject())
                if (const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> panel{root->FindChildByName("_panel").Get()})
                    g_watchedPanel = panel->GetBoundingRect();
        }
        return running;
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
         GetFlowState()->levelType = 0;
         LevelResult& result = NewResult();
         result.score = 2500;
         result.rank = 3;
         result.levelNumber = 5;
         result.ordersServed = 12;
         result.hearts = 7;
     },
     260},
    {"statistic_bonus", "StatisticScreen", "main_menu.statistic_screen_bonus",
     [](PlayerRecord& record) {
         record.levelNumber = 8;
         GetFlowState()->levelType = 1;
         LevelResult& result = NewResult();
         result.bonus = true;
         result.score = 1800;
         result.timeLeftMs = 35000;
         result.percent = 80;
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
         ShowHint(*GetHintTable(), 8, screen.GetScene(), buy);
     }},
    {"hint_at_the_right", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { record.mapIntroPending = false; },
     150, "",
     [](GF::Eng::CScreenAbstract& screen) {
         ShowHintIfPending(*GetHintTable(), 5, screen.GetScene(), {690, 130, 790, 230});
     }},
    // The map's card of a restaurant under the pointer: the harbour's at the
    // map's left edge, the gala kitchen's with the longest lines.
    {"map_hint_harbour", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { record.mapIntroPending = false; },
     150, "frame 100 mouse 95 290\n"},
    {"map_hint_gala", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { record.mapIntroPending = false; },
     150, "frame 100 mouse 393 280\n"},
    // The map at each restaurant, its whole row of level icons spread out
    // above the bottom buttons.
    {"map_restaurant_1", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { AtRestaurant(record, 1); }, 150},
    {"map_restaurant_2", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { AtRestaurant(record, 2); }, 150},
    {"map_restaurant_3", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { AtRestaurant(record, 3); }, 150},
    {"map_restaurant_4", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { AtRestaurant(record, 4); }, 150},
    {"map_restaurant_5", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { AtRestaurant(record, 5); }, 150},
    {"map_restaurant_6", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { AtRestaurant(record, 6); }, 150},
    {"map_restaurant_7", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { AtRestaurant(record, 7); }, 150},
    // The card of a restaurant just finished, with its words, waiting for
    // the click that moves the cook on.
    {"map_card_1", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { JustFinished(record, 1); }, 200},
    {"map_card_3", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { JustFinished(record, 3); }, 200},
    {"map_card_6", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { JustFinished(record, 6); }, 200},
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
    {"help_1", "HelpScreen", "", MenuHelp, 60},
    {"help_2", "HelpScreen", "", MenuHelp, 110,
     "frame 40 mouse 640 500\nframe 45 key down 1\nframe 47 key up 1\n"},
    {"help_5", "HelpScreen", "", MenuHelp, 560,
     "frame 40 mouse 640 500\nframe 45 key down 1\nframe 47 key up 1\nframe 60 mouse 640 500\nframe 65 key down 1\nframe 67 key up 1\nframe 80 mouse 640 500\nframe 85 key down 1\nframe 87 key up 1\nframe 100 mouse 640 500\nframe 105 key down 1\nframe 107 key up 1\n"},
    {"help_6", "HelpScreen", "", MenuHelp, 200,
     "frame 40 mouse 640 500\nframe 45 key down 1\nframe 47 key up 1\nframe 60 mouse 640 500\nframe 65 key down 1\nframe 67 key up 1\nframe 80 mouse 640 500\nframe 85 key down 1\nframe 87 key up 1\nframe 100 mouse 640 500\nframe 105 key down 1\nframe 107 key up 1\nframe 120 mouse 640 500\nframe 125 key down 1\nframe 127 key up 1\n"},
    // Story dialogs: the first line of the harbour's first story, and
    // Grandpa's call after the ring, the screen split between the bistro and
    // his living room ("next" at the bottom right).
    {"story_3", "DialogScreen", "dialog.dialog_screen",
     [](PlayerRecord& record) {
         record.levelNumber = 6;
         record.storyBefore[5] = 3;
         GetFlowState()->stageStory = false;
     },
     100},
    // Lili at home in her first story, alone.
    {"story_0_home", "DialogScreen", "dialog.dialog_screen",
     [](PlayerRecord& record) {
         record.levelNumber = 1;
         record.storyBefore[0] = 0;
         GetFlowState()->stageStory = false;
     },
     100},
    {"story_12_call", "DialogScreen", "dialog.dialog_screen",
     [](PlayerRecord& record) {
         record.levelNumber = 17;
         record.storyBefore[16] = 12;
         GetFlowState()->stageStory = false;
     },
     420, "frame 120 mouse 670 562\nframe 125 key down 1\nframe 127 key up 1\n"},
    {"story_62_gala", "DialogScreen", "dialog.dialog_screen",
     [](PlayerRecord& record) {
         record.levelNumber = 50;
         record.storyAfter[50] = 62;
         GetFlowState()->stageStory = true;
     },
     160},
};

// The decoded picture of a run; empty when it cannot be read.
PngImage Picture(const std::filesystem::path& png)
{
    PngImage image;
    const std::string bytes = TempDir::ReadFile(png);
    if (bytes.empty() || !image.Decode(bytes.data(), bytes.size()))
        return {};
    return image;
}

// Colours of a grid of points over the picture: a screen drawn with its
// content has many, an empty or flat one a single colour.
size_t GridColours(const PngImage& image)
{
    std::set<uint32_t> colours;
    for (int y = 4; y < image.Height(); y += 16)
        for (int x = 4; x < image.Width(); x += 16)
            colours.insert(image.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + x] |
                           0xFF000000u);
    return colours.size();
}

// The mean difference per colour channel of two pictures over the middle
// half of a rectangle (the button's face, away from its soft edge).
double MeanDifference(const PngImage& a, const PngImage& b, const GF::TRect<int>& rect)
{
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    long long sum = 0;
    long long count = 0;
    for (int y = rect.top + h / 4; y < rect.bottom - h / 4; ++y) {
        for (int x = rect.left + w / 4; x < rect.right - w / 4; ++x) {
            if (x < 0 || y < 0 || x >= a.Width() || y >= a.Height() || x >= b.Width() || y >= b.Height())
                continue;
            const uint32_t p = a.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(a.Width()) + x];
            const uint32_t q = b.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(b.Width()) + x];
            for (int shift = 0; shift < 24; shift += 8)
                sum += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
            count += 3;
        }
    }
    return count == 0 ? 255.0 : static_cast<double>(sum) / static_cast<double>(count);
}

class ShotRun {
public:
    // Runs the game with the case's screen and returns the log; the picture
    // is written to `png`.
    // `shots` replaces the one screenshot with a whole PPP_SCREENSHOT list.
    static std::string Run(const ShotCase& shot, const std::filesystem::path& png, const std::filesystem::path& dir,
                           bool devKeys = false, const std::string& shots = "")
    {
        std::filesystem::remove(png);
        const std::string log = (dir / (std::string(shot.name) + ".log")).string();
        ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
        ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
        ScopedEnv seed("PPP_SEED", "1");
        ScopedEnv dt("PPP_FIXED_DT_MS", "20");
        ScopedEnv frames("PPP_MAX_FRAMES", std::to_string(shot.frame + 2));
        ScopedEnv save("PPP_SAVE_DIR", (dir / (std::string(shot.name) + "_save")).string());
        ScopedEnv data("PPP_DATA_DIR", ContentDir());
        ScopedEnv logEnv("PPP_LOG", log);
        ScopedEnv screenshot("PPP_SCREENSHOT", shots.empty() ? std::to_string(shot.frame) + ":" + png.string() : shots);
        ScopedEnv keys("PPP_DEV_KEYS", devKeys ? "1" : nullptr);
        const std::filesystem::path script = dir / (std::string(shot.name) + "_input.txt");
        std::ofstream(script) << shot.input;
        ScopedEnv input("PPP_INPUT_SCRIPT", script.string());

        g_case = &shot;
        g_frame = 0;
        TheEntry().applicationFactory = CreateShotApplication;
        char program[] = "game";
        char* argv[] = {program, nullptr};
        EXPECT_EQ(RunProgram(1, argv), 0) << TempDir::ReadFile(log);
        TheEntry().applicationFactory = nullptr;
        g_case = nullptr;
        return TempDir::ReadFile(log);
    }
};

class LevelScreensShotTest : public testing::TestWithParam<ShotCase> {
protected:
    void SetUp() override
    {
        PPP_REQUIRE_CONTENT(std::filesystem::exists(std::filesystem::path(ContentDir()) / "resource.dat"));
        std::filesystem::create_directories(kArtefacts);
    }

    static constexpr const char* kArtefacts = PPP_ARTEFACT_DIR;
    TempDir m_dir;
};

TEST_P(LevelScreensShotTest, ScreenIsDrawnWithItsContent)
{
    const ShotCase& shot = GetParam();
    const std::filesystem::path png = std::filesystem::path(kArtefacts) / (std::string(shot.name) + ".png");
    const std::string text = ShotRun::Run(shot, png, m_dir.path());
    EXPECT_NE(text.find(std::string("Create screen \"") + shot.type + "\""), std::string::npos) << text;
    ASSERT_TRUE(std::filesystem::exists(png)) << text;
    const PngImage image = Picture(png);
    ASSERT_EQ(image.Width(), 800);
    ASSERT_EQ(image.Height(), 600);
    EXPECT_GE(GridColours(image), 24u) << "a flat picture";
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelScreensShotTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ShotCase>& param) { return std::string(param.param.name); });

}  // namespace

namespace {

// Level 1 played for the first time by a player who has seen every in-game
// hint; the new-ingredient notice it opens is taken away, as its "ok" does.
void FirstLevel(PlayerRecord& record)
{
    record.levelNumber = 1;
    record.restaurant = 1;
    record.level = 1;
    record.mapIntroPending = false;
    record.hintFlags.fill(false);
    const GF::THolder<CFlowState> flow = GetFlowState();
    flow->levelType = 0;
    flow->overLevel = false;
}

void LeaveTheIngredientNotice(GF::Eng::CScreenAbstract&)
{
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    if (manager->FindScreen("NewIngridientScreen"))
        manager->DestroyScreen("NewIngridientScreen");
    if (const GF::THolder<GF::IScreen> level = manager->FindScreen("GameScreen"))
        level->Activate();
}

// The options of a running level by themselves.
void OptionsOfALevel(PlayerRecord& record)
{
    record.levelNumber = 1;
    GetFlowState()->overLevel = true;
}

struct OverLevelCase {
    const char* name;
    // The run over the level, and the run of the same screen without it.
    ShotCase overLevel;
    ShotCase alone;
    // The screen on top at the screenshot and its button that is compared.
    const char* top;
    const char* button;
    bool devKeys;
};

void PrintTo(const OverLevelCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<OverLevelCase> OverLevelCases()
{
    return {
        // Won with the developer key 1; return completes the results' counters
        // and a second return leaves them: the new recipes follow.
        {"new_recipes",
         {"over_level_new_recipes", "GameScreen", "interfaces.interface", FirstLevel, 280,
          "frame 40 key down 49\nframe 41 key up 49\nframe 150 key down 13\nframe 151 key up 13\n"
          "frame 180 key down 13\nframe 181 key up 13\n",
          LeaveTheIngredientNotice},
         {"alone_new_recipes", "NewReceptScreen", "main_menu.recept_screen",
          [](PlayerRecord& record) { record.levelNumber = 2; }, 100},
         "NewReceptScreen", "ok", true},
        // Escape opens the options over the level; "replay" asks first.
        {"options_confirmation",
         {"over_level_confirmation", "GameScreen", "interfaces.interface", FirstLevel, 170,
          "frame 40 key down 27\nframe 41 key up 27\nframe 100 mouse 495 390\nframe 105 key down 1\n"
          "frame 107 key up 1\n",
          LeaveTheIngredientNotice},
         {"alone_confirmation", "InGameMenuScreen", "main_menu.options_screen", OptionsOfALevel, 120,
          "frame 50 mouse 495 390\nframe 55 key down 1\nframe 57 key up 1\n"},
         "confirm_screen", "yes", false},
        // Closing the window during a level asks whether to quit.
        {"quit_question",
         {"over_level_quit", "GameScreen", "interfaces.interface", FirstLevel, 110, "frame 50 close\n",
          LeaveTheIngredientNotice},
         {"alone_quit", "InGameMenuScreen", "main_menu.options_screen", OptionsOfALevel, 110, "frame 50 close\n"},
         "confirm_screen", "yes", false},
    };
}

class OverLevelShotTest : public testing::TestWithParam<OverLevelCase> {
protected:
    void SetUp() override
    {
        PPP_REQUIRE_CONTENT(std::filesystem::exists(std::filesystem::path(ContentDir()) / "resource.dat"));
        std::filesystem::create_directories(kArtefacts);
    }
    void TearDown() override
    {
        g_watchType = nullptr;
        g_watchButton = nullptr;
        g_watchedRect.reset();
        g_watchedPanel.reset();
    }

    static constexpr const char* kArtefacts = PPP_ARTEFACT_DIR;
    TempDir m_dir;
};

// Whoever opens a screen over a running level (the application, the
// framework's confirmation, the window's close), it is drawn above the
// kitchen: its panel with its text and its button show at their places just
// as they do where no level lies beneath (no cook, device or display of the
// kitchen over them).
TEST_P(OverLevelShotTest, TheScreenOnTopIsDrawnAboveTheKitchen)
{
    const OverLevelCase& c = GetParam();
    g_watchType = c.top;
    g_watchButton = c.button;
    std::optional<GF::TRect<int>> rects[2];
    std::optional<GF::TRect<int>> panels[2];
    PngImage pictures[2];
    const ShotCase* runs[2] = {&c.overLevel, &c.alone};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(runs[i]->name);
        g_watchedRect.reset();
        g_watchedPanel.reset();
        const std::filesystem::path png = std::filesystem::path(kArtefacts) / (std::string(runs[i]->name) + ".png");
        const std::string log = ShotRun::Run(*runs[i], png, m_dir.path(), c.devKeys && i == 0);
        ASSERT_TRUE(g_watchedRect.has_value()) << c.top << " never came on top\n" << log;
        rects[i] = g_watchedRect;
        ASSERT_TRUE(g_watchedPanel.has_value()) << c.top << " has no panel";
        panels[i] = g_watchedPanel;
        pictures[i] = Picture(png);
        ASSERT_EQ(pictures[i].Width(), 800) << log;
        EXPECT_GE(GridColours(pictures[i]), 24u) << "a flat picture";
    }
    const GF::TRect<int>& rect = *rects[0];
    EXPECT_EQ(rect.left, rects[1]->left);
    EXPECT_EQ(rect.top, rects[1]->top);
    ASSERT_GT(rect.right - rect.left, 8);
    ASSERT_GT(rect.bottom - rect.top, 8);
    EXPECT_LT(MeanDifference(pictures[0], pictures[1], rect), 8.0)
        << c.button << " of " << c.top << " at " << rect.left << "," << rect.top << " is not what is drawn there";
    const GF::TRect<int>& panel = *panels[0];
    EXPECT_EQ(panel.left, panels[1]->left);
    EXPECT_EQ(panel.top, panels[1]->top);
    ASSERT_GT(panel.right - panel.left, 100);
    ASSERT_GT(panel.bottom - panel.top, 100);
    EXPECT_LT(MeanDifference(pictures[0], pictures[1], panel), 8.0)
        << "the panel of " << c.top << " at " << panel.left << "," << panel.top << " is not what is drawn there";
}

INSTANTIATE_TEST_SUITE_P(OverLevel, OverLevelShotTest, testing::ValuesIn(OverLevelCases()),
                         [](const testing::TestParamInfo<OverLevelCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace

namespace {

// What a frame of the results' run showed, as the frame's update left it.
struct ResultsFrame {
    enum class State { Other, Standing, Leaving, Gone } state = State::Other;
    float cookAlpha = -1.0f;
};

// The share of the way from picture `from` to picture `to` that `at` has
// gone over a rectangle, each channel weighed by its change: 0 where `at`
// is `from`, 1 where it is `to`.
double ShareOfTheWay(const PngImage& from, const PngImage& at, const PngImage& to, const GF::TRect<int>& rect)
{
    double along = 0.0;
    double whole = 0.0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, from.Height()); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, from.Width()); ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(from.Width()) + static_cast<size_t>(x);
            for (int shift = 0; shift < 24; shift += 8) {
                const double a = static_cast<double>((from.Pixels()[i] >> shift) & 0xFF);
                const double b = static_cast<double>((at.Pixels()[i] >> shift) & 0xFF);
                const double c = static_cast<double>((to.Pixels()[i] >> shift) & 0xFF);
                along += (b - a) * (c - a);
                whole += (c - a) * (c - a);
            }
        }
    }
    return whole > 0.0 ? along / whole : 0.0;
}

class ResultsFadeShotTest : public testing::Test {
protected:
    void SetUp() override
    {
        PPP_REQUIRE_CONTENT(std::filesystem::exists(std::filesystem::path(ContentDir()) / "resource.dat"));
        std::filesystem::create_directories(kArtefacts);
    }
    void TearDown() override { g_afterFrame = nullptr; }

    static constexpr const char* kArtefacts = PPP_ARTEFACT_DIR;
    TempDir m_dir;
};

// The results of a won level over its kitchen, from the last return on: the
// panel fades out with the cook and the star in its places. In the middle of
// the fade their pixels stand part of the way from the panel standing to the
// kitchen alone, and once the panel has gone the kitchen shows where they
// were just as it did before the results, with nothing of them left. The
// fireworks are taken out of the scene as they start, so that none crosses
// the places looked at, and the new-recipe notice that comes next is not
// drawn.
TEST_F(ResultsFadeShotTest, TheCookAndTheStarFadeOutWithThePanelAndNothingOfThemStays)
{
    constexpr int kBefore = 38;
    constexpr int kFirst = 170;
    constexpr int kLast = 215;
    // Every frame's picture in the run's folder; the four looked at are kept
    // in the build folder for a look.
    const std::filesystem::path dir = m_dir.path();
    const auto picturePath = [&dir](int frame) { return dir / ("results_fade_" + std::to_string(frame) + ".png"); };
    std::string shots = std::to_string(kBefore) + ":" + picturePath(kBefore).string();
    for (int frame = kFirst; frame <= kLast; ++frame)
        shots += ";" + std::to_string(frame) + ":" + picturePath(frame).string();

    std::vector<ResultsFrame> frames(static_cast<size_t>(kLast) + 1);
    std::optional<GF::TRect<int>> cookRect;
    std::optional<GF::TRect<int>> starRect;
    g_afterFrame = [&](int frame) {
        const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
        const GF::THolder<GF::IScreen> top = manager->GetTopScreen();
        auto* stats = dynamic_cast<CStatisticScreen*>(top.Get());
        if (stats != nullptr)
            if (auto* scene = dynamic_cast<GF::Eng::CScene*>(stats->GetScene().Get()))
                for (const GF::TAnimationPtr& animation : scene->GetAnimations())
                    if (std::string(animation->GetName()).find("firework") != std::string::npos)
                        animation->Dispose();
        if (frame < 0 || frame > kLast)
            return;
        ResultsFrame& seen = frames[static_cast<size_t>(frame)];
        if (stats == nullptr) {
            // The notice that follows is kept out of the pictures, so that
            // the kitchen shows alone where the cook and the star stood.
            if (auto* next = dynamic_cast<GF::Eng::CScreenAbstract*>(top.Get()))
                if (const GF::TAnimationPtr root = next->GetRootObject(); root && top->GetTypeName() != "GameScreen")
                    root->SetChildrenVisible(false);
            const bool shownBefore = std::any_of(frames.begin(), frames.begin() + frame, [](const ResultsFrame& f) {
                return f.state == ResultsFrame::State::Leaving;
            });
            seen.state = shownBefore ? ResultsFrame::State::Gone : ResultsFrame::State::Other;
            return;
        }
        seen.state = stats->IsLeaving() ? ResultsFrame::State::Leaving : ResultsFrame::State::Standing;
        if (stats->GetCook() && stats->GetStar()) {
            seen.cookAlpha = stats->GetCook()->GetTransform().alpha;
            if (seen.state == ResultsFrame::State::Standing && stats->IsIdle()) {
                cookRect = stats->GetCook()->GetBoundingRect();
                starRect = stats->GetStar()->GetBoundingRect();
            }
        }
    };
    const ShotCase run{"results_fade", "GameScreen", "interfaces.interface", FirstLevel, kLast,
                       "frame 40 key down 49\nframe 41 key up 49\nframe 150 key down 13\nframe 151 key up 13\n"
                       "frame 180 key down 13\nframe 181 key up 13\n",
                       LeaveTheIngredientNotice};
    const std::string log = ShotRun::Run(run, picturePath(kLast), m_dir.path(), true, shots);
    g_afterFrame = nullptr;
    ASSERT_TRUE(cookRect && starRect) << "the results never stood idle with their cook and star\n" << log;

    // The last frame the panel stood, the frame of the fade whose cook is
    // nearest half faded, and the second frame after the panel went.
    int standing = -1;
    int middle = -1;
    int gone = -1;
    for (int frame = kFirst; frame <= kLast; ++frame) {
        const ResultsFrame& f = frames[static_cast<size_t>(frame)];
        if (f.state == ResultsFrame::State::Standing)
            standing = frame;
        if (f.state == ResultsFrame::State::Leaving && f.cookAlpha >= 0.0f &&
            (middle < 0 || std::abs(f.cookAlpha - 0.5f) < std::abs(frames[static_cast<size_t>(middle)].cookAlpha - 0.5f)))
            middle = frame;
        if (f.state == ResultsFrame::State::Gone && gone < 0)
            gone = frame + 1;
    }
    ASSERT_GE(standing, kFirst) << log;
    ASSERT_GT(middle, standing) << "the panel never faded out\n" << log;
    ASSERT_GT(gone, middle) << "the panel never went\n" << log;
    ASSERT_LE(gone, kLast) << log;
    const std::pair<const char*, int> kept[] = {{"before", kBefore}, {"standing", standing}, {"middle", middle},
                                                 {"gone", gone}};
    for (const auto& [what, frame] : kept)
        std::filesystem::copy_file(picturePath(frame),
                                   std::filesystem::path(kArtefacts) / ("results_fade_" + std::string(what) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    const PngImage before = Picture(picturePath(kBefore));
    const PngImage up = Picture(picturePath(standing));
    const PngImage half = Picture(picturePath(middle));
    const PngImage after = Picture(picturePath(gone));
    for (const PngImage* picture : {&before, &up, &half, &after})
        ASSERT_EQ(picture->Width(), 800);

    const std::pair<const char*, GF::TRect<int>> places[] = {{"cook", *cookRect}, {"star", *starRect}};
    for (const auto& [name, rect] : places) {
        SCOPED_TRACE(name);
        ASSERT_GT(rect.right - rect.left, 16);
        ASSERT_GT(rect.bottom - rect.top, 16);
        // Standing, the panel shows there: far from the kitchen alone.
        EXPECT_GT(MeanDifference(up, before, rect), 20.0);
        // Half way through the fade, partly there.
        const double share = ShareOfTheWay(up, half, before, rect);
        EXPECT_GT(share, 0.2) << "frame " << middle << " still shows them whole";
        EXPECT_LT(share, 0.8) << "frame " << middle << " shows nothing of them";
        // Gone: the kitchen as it was.
        EXPECT_LT(MeanDifference(after, before, rect), 2.0) << "frame " << gone << " still shows them";
    }
}

}  // namespace

// The game's screen flow through the game's application on the recording
// engine: each condition of the flow table, asked of the players and the
// flow's state, where it holds and where it just fails and the next row
// answers (a screen finishing with a result word gives the next screen type
// and layout, laid over the finished one or in place of every screen, and
// the flow's state the row leaves); the quit question; and every layout the
// flow and the front door's screens name exists in the sample content. The
// table read alone, row by row, is ScreenFlowTest's.
#include "game/flow/Application.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/media/Scene.h"
#include "framework/resources/Resource.h"
#include "framework/resources/ResourceCache.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/DevStart.h"
#include "game/flow/FlowState.h"
#include "game/flow/ScreenIds.h"
#include "game/flow/screens/FinalScreen.h"
#include "game/flow/screens/LoseScreen.h"
#include "game/flow/screens/NewIngridientScreen.h"
#include "game/flow/screens/SplashScreen.h"
#include "game/flow/screens/StatisticScreen.h"
#include "game/flow/tables/IngredientTable.h"
#include "platform/PngImage.h"
#include "tests/game/flow/players/PlayersFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RequireContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestPaths.h"

namespace {

// A screen that records the layout it was opened with and finishes with the
// word it is given.
class FlowScreen : public GF::Eng::CScreenAbstract {
public:
    void Init(const std::string& layout, GF::IScene* scene, const char* text) override
    {
        layoutName = layout;
        CScreenAbstract::Init("", scene, text);
    }
    bool Update(float) override
    {
        if (finishWith.empty())
            return true;
        m_result = finishWith;
        finishWith.clear();
        return false;
    }

    std::string layoutName;
    std::string finishWith;
    int closes = 0;

protected:
    void OnClose() override
    {
        ++closes;
        CScreenAbstract::OnClose();
    }
};

constexpr const char* kTypes[] = {
    "NewReceptScreen", "HelpScreen",       "HintScreen",        "NewArtefactScreen",      "FinalScreen",
    "LoseScreen",      "TrofyScreen",      "MapScreen",         "GameScreen",             "CookingBookScreen",
    "StatisticScreen", "InGameMenuScreen", "MainMenuScreen",    "SplashScreen",           "DialogScreen",
    "HighScoreScreen", "CookChangePlayerScreen", "CreditsScreen", "NewIngridientScreen",
};

// The joined description script of the sample content.
std::string SampleScript()
{
    return TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Animation" / "effects.as");
}

class FlowTest : public PlayersTest {
protected:
    FlowTest()
    {
        script = SampleScript();
        if (!script.empty())
            engine.AddFile("Animation\\effects.as", script);
        app = std::make_unique<CApplication>(&engine);
        EXPECT_TRUE(app->Init());
        manager = GF::GetGameManager();
        // The game's screens give way to recording ones; the application's
        // handlers stay.
        for (const char* type : kTypes)
            manager->RegisterScreen(type, [] { return GF::THolder<GF::IScreen>(new FlowScreen()); });
        manager->DestroyAllScreens();
    }
    ~FlowTest() override
    {
        if (manager)
            manager->DestroyAllScreens();
        app.reset();
        manager.Reset();
        GF::Eng::CResource::Instance()->Clear();
    }

    FlowScreen* Open(const std::string& type, bool over)
    {
        if (over)
            manager->ShowScreen(type, "", nullptr, nullptr);
        else
            manager->CreateScreen(type, "", nullptr, nullptr);
        return dynamic_cast<FlowScreen*>(manager->GetTopScreen().Get());
    }
    FlowScreen* Top() { return dynamic_cast<FlowScreen*>(manager->GetTopScreen().Get()); }

public:
    // A current player at level 1 with no stories, no bonus, no news.
    PlayerRecord& Player()
    {
        players->AddPlayer(u"Anna");
        PlayerRecord& record = players->GetCurrentPlayer();
        record.helpPending = false;
        record.storyBefore.fill(PlayerRecord::kNoStory);
        record.storyAfter.fill(PlayerRecord::kNoStory);
        record.cheapestItemPrice = 10000000;
        return record;
    }

protected:
    std::string script;
    std::unique_ptr<CApplication> app;
    GF::THolder<GF::Eng::CGameManager> manager;
};

struct FlowCase {
    const char* name;
    // The screens opened first, the last one finishing; "+" before a type
    // lays it over the one before.
    std::vector<std::string> screens;
    const char* result;
    std::function<void(FlowTest&)> setUp;
    // The top screen afterwards ("" for none), its layout and the number of
    // screens in the list.
    const char* type;
    const char* layout;
    size_t count;
    // A value of the flow's state and what it is afterwards (none for no
    // check).
    int (*state)(const CFlowState&) = nullptr;
    int value = 0;
};

void PrintTo(const FlowCase& c, std::ostream* os)
{
    const std::string& last = c.screens.back();
    *os << c.name << ": " << (last[0] == '+' ? last.substr(1) : last) << " ends with \"" << c.result << "\"";
}

// The level result the statistics screen shows, cleared first.
LevelResult& NewResult()
{
    GetFlowState()->levelResult = LevelResult();
    return GetFlowState()->levelResult;
}

// The values of the flow's state the rows check.
int LevelType(const CFlowState& s) { return s.levelType; }
int OverLevel(const CFlowState& s) { return s.overLevel ? 1 : 0; }
int HelpBeforeLevel(const CFlowState& s) { return s.helpBeforeLevel ? 1 : 0; }
int StageStory(const CFlowState& s) { return s.stageStory ? 1 : 0; }
int BookFromTrophies(const CFlowState& s) { return s.bookFromTrophies ? 1 : 0; }

void FirstWinOfLevel1(FlowTest& t)
{
    PlayerRecord& record = t.Player();
    record.level = 2;
    record.levelNumber = 2;
    record.receptCount = 3;
    record.receptNoticePending = true;
}

// Each row sets up the situation of a condition of the flow table: one
// where it holds, or where it just fails and the row after it answers; and
// each row that answers whatever the situation is carried out once, with
// the screen it lays over the one below or puts in the place of all.
const std::vector<FlowCase>& Cases()
{
    auto player = [](FlowTest& t) { t.Player(); };
    auto storyBefore = [](FlowTest& t) { t.Player().storyBefore[0] = 0; };
    auto storyAfter = [](FlowTest& t) { t.Player().storyAfter[1] = 3; };
    auto help = [](FlowTest& t) { t.Player().helpPending = true; };
    auto bonus = [](FlowTest& t) { t.Player().levelNumber = 5; };
    auto news = [](FlowTest& t) { t.Player().trophyState[3] = 2; };
    static const std::vector<FlowCase> cases = {
        {"SplashEscapeFirstStory", {"SplashScreen"}, "escape", storyBefore, "DialogScreen", "dialog.dialog_screen", 1,
         StageStory, 0},
        {"SplashEscapeMap", {"SplashScreen"}, "escape", player, "MapScreen", "ProgressMap.map", 1},
        // Only the game's first story is told from the start screen; a later
        // one waits for the map.
        {"SplashEscapeLaterStory", {"SplashScreen"}, "escape",
         [](FlowTest& t) {
             PlayerRecord& record = t.Player();
             record.level = 2;
             record.levelNumber = 2;
             record.storyBefore[1] = 1;
         },
         "MapScreen", "ProgressMap.map", 1},
        // No condition: the one row that ends the game (nothing else here
        // carries out a quit row).
        {"SplashQuit", {"SplashScreen"}, "quit", player, "", "", 0},
        {"MapEscapeHelp", {"MapScreen"}, "escape", help, "HelpScreen", "", 1, HelpBeforeLevel, 1},
        {"MapEscapeStory", {"MapScreen"}, "escape", storyAfter, "DialogScreen", "dialog.dialog_screen", 1,
         StageStory, 1},
        // The map leads on to the player's next level, whose story before it
        // is still to be told (as after a quit between a won level and it).
        {"MapEscapeDueStory", {"MapScreen"}, "escape",
         [](FlowTest& t) { t.Player().storyBefore[0] = 4; GetFlowState()->stageStory = true; }, "DialogScreen",
         "dialog.dialog_screen", 1, StageStory, 0},
        // Level 5 is next, and the bonus level after level 4 was never won.
        {"MapEscapeDueBonus", {"MapScreen"}, "escape",
         [](FlowTest& t) {
             PlayerRecord& record = t.Player();
             record.level = 5;
             record.levelNumber = 5;
         },
         "GameScreen", "interfaces.interface", 1, LevelType, 1},
        {"MapEscapeLevel", {"MapScreen"}, "escape", [](FlowTest& t) { t.Player(); GetFlowState()->levelType = 3; },
         "GameScreen", "interfaces.interface", 1, LevelType, 0},
        // Level 1's notice still due after a quit on the statistics: over the
        // map; once seen, "continue" plays level 2; a replay of level 1 from
        // the map does not carry it.
        {"MapEscapeNewRecipes", {"MapScreen"}, "escape", [](FlowTest& t) { FirstWinOfLevel1(t); }, "NewReceptScreen",
         "main_menu.recept_screen", 2},
        {"MapEscapeNewRecipesSeen", {"MapScreen"}, "escape",
         [](FlowTest& t) { FirstWinOfLevel1(t); t.Player().receptNoticePending = false; }, "GameScreen",
         "interfaces.interface", 1},
        // The game finished: the map's level is a replay, whose story is
        // not told again before it.
        {"MapEscapeFinishedGameReplay", {"MapScreen"}, "escape",
         [](FlowTest& t) {
             PlayerRecord& record = t.Player();
             record.gameFinished = true;
             record.restaurant = 7;
             record.level = 1;
             record.levelNumber = 44;
             record.storyBefore[43] = 51;
         },
         "GameScreen", "interfaces.interface", 1},
        // A level before the progress played again from the map: neither
        // its story before it nor the bonus level after it is due.
        {"MapEscapeReplayNoStory", {"MapScreen"}, "escape",
         [](FlowTest& t) {
             PlayerRecord& record = t.Player();
             record.level = 3;
             record.levelNumber = 2;
             record.storyBefore[1] = 1;
         },
         "GameScreen", "interfaces.interface", 1},
        {"MapEscapeReplayNoBonus", {"MapScreen"}, "escape",
         [](FlowTest& t) {
             PlayerRecord& record = t.Player();
             record.restaurant = 2;
             record.level = 1;
             record.levelNumber = 5;
         },
         "GameScreen", "interfaces.interface", 1, LevelType, 0},
        {"MapEscapeReplayNoRecipes", {"MapScreen"}, "escape",
         [](FlowTest& t) { FirstWinOfLevel1(t); t.Player().levelNumber = 1; }, "GameScreen", "interfaces.interface", 1},
        {"GameDialog", {"GameScreen"}, "dialog", storyBefore, "DialogScreen", "dialog.dialog_screen", 1},
        {"GameDialogNone", {"GameScreen"}, "dialog", player, "MapScreen", "ProgressMap.map", 1},
        {"DialogBeforeLevel", {"DialogScreen"}, "escape",
         [](FlowTest& t) { t.Player(); GetFlowState()->stageStory = true; GetFlowState()->levelType = 2; }, "GameScreen",
         "interfaces.interface", 1, LevelType, 0},
        {"DialogBonus", {"DialogScreen"}, "escape", bonus, "GameScreen", "interfaces.interface", 1, LevelType, 1},
        {"DialogTrophies", {"DialogScreen"}, "escape", news, "TrofyScreen", "trofyroom.trofy", 1},
        {"DialogMap", {"DialogScreen"}, "escape", player, "MapScreen", "ProgressMap.map", 1},
        {"StatisticStory", {"GameScreen", "+StatisticScreen"}, "back", storyBefore, "DialogScreen",
         "dialog.dialog_screen", 1},
        // Level 1 won for the first time: the record stands at level 2, knows
        // the level's three recipes and has their notice due.
        {"StatisticNewRecipes", {"GameScreen", "+StatisticScreen"}, "back",
         [](FlowTest& t) { FirstWinOfLevel1(t); }, "NewReceptScreen", "main_menu.recept_screen", 2},
        // The same level won again: the record is where it was, and the
        // notice was seen after the first win.
        {"StatisticReplayNoRecipes", {"GameScreen", "+StatisticScreen"}, "back",
         [](FlowTest& t) { FirstWinOfLevel1(t); t.Player().receptNoticePending = false; }, "MapScreen",
         "ProgressMap.map", 1},
        // An earlier level replayed while the notice of the next one is
        // still due: the replay teaches nothing, the notice waits.
        {"StatisticReplayWhileNoticeDue", {"GameScreen", "+StatisticScreen"}, "back",
         [](FlowTest& t) {
             PlayerRecord& record = t.Player();
             record.level = 4;
             record.levelNumber = 3;
             record.receptNoticePending = true;
         },
         "MapScreen", "ProgressMap.map", 1},
        {"StatisticBonusNoRecipes", {"GameScreen", "+StatisticScreen"}, "back",
         [](FlowTest& t) { FirstWinOfLevel1(t); GetFlowState()->levelType = 1; }, "MapScreen", "ProgressMap.map", 1},
        {"StatisticBonusNext", {"GameScreen", "+StatisticScreen"}, "back", bonus, "GameScreen", "interfaces.interface",
         1, LevelType, 1},
        {"StatisticBonusAfterBonus", {"GameScreen", "+StatisticScreen"}, "back",
         [](FlowTest& t) { t.Player().levelNumber = 5; GetFlowState()->levelType = 1; }, "MapScreen", "ProgressMap.map", 1},
        {"StatisticTrophies", {"GameScreen", "+StatisticScreen"}, "back", news, "TrofyScreen", "trofyroom.trofy", 1},
        {"NewRecipeAnyWord", {"GameScreen", "+NewReceptScreen"}, "ok", player, "MapScreen", "ProgressMap.map", 1},
        {"BookFromMenu", {"CookingBookScreen"}, "escape", player, "SplashScreen", "splash.splash_screen", 1},
        {"BookFromTrophies", {"CookingBookScreen"}, "escape",
         [](FlowTest& t) { t.Player(); GetFlowState()->bookFromTrophies = true; }, "TrofyScreen", "trofyroom.trofy", 1,
         BookFromTrophies, 0},
        {"HelpStartsLevel", {"HelpScreen"}, "escape", [](FlowTest& t) { t.Player(); GetFlowState()->helpBeforeLevel = true; },
         "GameScreen", "interfaces.interface", 1, HelpBeforeLevel, 0},
        {"HelpOverLevel", {"GameScreen", "+HelpScreen"}, "escape",
         [](FlowTest& t) { t.Player(); GetFlowState()->overLevel = true; }, "GameScreen", "", 1, OverLevel, 0},
        {"HelpFromMenu", {"HelpScreen"}, "escape", player, "SplashScreen", "splash.splash_screen", 1},
        // The stage story of a level that a bonus level follows: the level
        // itself comes first.
        {"DialogBeforeLevelBonusNext", {"DialogScreen"}, "escape",
         [](FlowTest& t) { t.Player().levelNumber = 5; GetFlowState()->stageStory = true; }, "GameScreen",
         "interfaces.interface", 1, LevelType, 0},
        {"NewRecipeBonusNext", {"GameScreen", "+NewReceptScreen"}, "ok", bonus, "GameScreen", "interfaces.interface",
         1, LevelType, 1},
        // The level's menu and help lie over it; the options from the main
        // menu do not, whatever a level left behind.
        {"LevelMenu", {"GameScreen"}, "menu", player, "InGameMenuScreen", "main_menu.options_screen", 2, OverLevel, 1},
        {"LevelHelp", {"GameScreen"}, "help", player, "HelpScreen", "", 2, OverLevel, 1},
        {"OptionsFromMainMenu", {"SplashScreen", "+MainMenuScreen"}, "options",
         [](FlowTest& t) { t.Player(); GetFlowState()->overLevel = true; }, "InGameMenuScreen",
         "main_menu.options_screen", 3, OverLevel, 0},
        {"LevelMenuReplay", {"GameScreen", "+InGameMenuScreen"}, "replay",
         [](FlowTest& t) { t.Player(); GetFlowState()->overLevel = true; }, "GameScreen", "interfaces.interface", 1,
         OverLevel, 0},
        {"LevelMenuMap", {"GameScreen", "+InGameMenuScreen"}, "map",
         [](FlowTest& t) { t.Player(); GetFlowState()->overLevel = true; }, "MapScreen", "ProgressMap.map", 1,
         OverLevel, 0},
        {"LevelMenuMainMenu", {"GameScreen", "+InGameMenuScreen"}, "main_menu",
         [](FlowTest& t) { t.Player(); GetFlowState()->overLevel = true; }, "SplashScreen", "splash.splash_screen", 1,
         OverLevel, 0},
        // The menu's "continue" and its escape key: back to the level.
        {"LevelMenuResume", {"GameScreen", "+InGameMenuScreen"}, "back",
         [](FlowTest& t) { t.Player(); GetFlowState()->overLevel = true; }, "GameScreen", "", 1, OverLevel, 0},
        // The help from the start screen starts no level when it ends.
        {"HelpFromStart", {"SplashScreen"}, "help",
         [](FlowTest& t) { t.Player(); GetFlowState()->helpBeforeLevel = true; }, "HelpScreen", "", 1,
         HelpBeforeLevel, 0},
        {"MapTrophies", {"MapScreen"}, "trofy_screen", player, "TrofyScreen", "trofyroom.trofy", 1},
        {"MapFinal", {"MapScreen"}, "final", player, "FinalScreen", "splash.final_screen", 1},
        {"FinalEscape", {"FinalScreen"}, "escape", player, "SplashScreen", "splash.splash_screen", 1},
        {"LoseMainMenu", {"LoseScreen"}, "main_menu", player, "SplashScreen", "splash.splash_screen", 1},
        // The rows that answer whatever the situation, each carried out: the
        // screens laid over the one below (one more in the list) and those
        // that take the place of every screen (one left).
        {"SplashMenu", {"SplashScreen"}, "menu", player, "MainMenuScreen", "main_menu.main_menu", 2},
        {"SplashChangePlayer", {"SplashScreen"}, "change_player", player, "CookChangePlayerScreen",
         "main_menu.changeplayer_screen", 2},
        {"SplashHighScores", {"SplashScreen"}, "high_scores", player, "HighScoreScreen", "main_menu.hightscore", 2},
        {"MainMenuCredits", {"SplashScreen", "+MainMenuScreen"}, "credits", player, "CreditsScreen",
         "main_menu.credits_screen", 3},
        {"MainMenuBook", {"SplashScreen", "+MainMenuScreen"}, "cooking_book", player, "CookingBookScreen",
         "cookingbook.cookingbook", 1, BookFromTrophies, 0},
        {"MainMenuHelp", {"SplashScreen", "+MainMenuScreen"}, "help",
         [](FlowTest& t) { t.Player(); GetFlowState()->helpBeforeLevel = true; }, "HelpScreen", "", 1,
         HelpBeforeLevel, 0},
        {"MapMainMenu", {"MapScreen"}, "main_menu", player, "SplashScreen", "splash.splash_screen", 1},
        {"LevelToMap", {"GameScreen"}, "map_screen", player, "MapScreen", "ProgressMap.map", 1},
        {"LevelToTrophies", {"GameScreen"}, "trofy_screen", player, "TrofyScreen", "trofyroom.trofy", 1},
        // The same level again, of the kind it was.
        {"LoseReplay", {"LoseScreen"}, "replay", [](FlowTest& t) { t.Player(); GetFlowState()->levelType = 2; },
         "GameScreen", "interfaces.interface", 1, LevelType, 2},
        {"TrophiesEscape", {"TrofyScreen"}, "escape", player, "MapScreen", "ProgressMap.map", 1},
        {"TrophiesBook", {"TrofyScreen"}, "cooking_book", player, "CookingBookScreen", "cookingbook.cookingbook", 1,
         BookFromTrophies, 1},
        // "back" of the player list opens a new start screen; of the scores
        // it only takes them off the start screen beneath; "splash" starts
        // afresh from an overlay too.
        {"ChangePlayerBack", {"SplashScreen", "+CookChangePlayerScreen"}, "back", player, "SplashScreen",
         "splash.splash_screen", 1},
        {"HighScoresBack", {"SplashScreen", "+HighScoreScreen"}, "back", player, "SplashScreen", "", 1},
        {"OptionsOk", {"SplashScreen", "+MainMenuScreen", "+InGameMenuScreen"}, "splash", player, "SplashScreen",
         "splash.splash_screen", 1},
    };
    return cases;
}

class FlowTableTest : public FlowTest, public testing::WithParamInterface<FlowCase> {};

TEST_P(FlowTableTest, ResultWordOpensTheNextScreen)
{
    const FlowCase& c = GetParam();
    c.setUp(*this);
    FlowScreen* last = nullptr;
    for (const std::string& entry : c.screens) {
        const bool over = entry[0] == '+';
        last = Open(over ? entry.substr(1) : entry, over);
        ASSERT_NE(last, nullptr) << entry;
    }
    last->finishWith = c.result;
    manager->UpdateTopScreen(16.0f);
    ASSERT_EQ(manager->GetScreenCount(), c.count);
    if (c.count == 0)
        return;
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Top()->GetTypeName(), c.type);
    if (c.layout[0] != '\0') {
        EXPECT_EQ(Top()->layoutName, c.layout);
    }
    if (c.state != nullptr) {
        EXPECT_EQ(c.state(*GetFlowState()), c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FlowTableTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FlowCase>& param) { return std::string(param.param.name); });

TEST_F(FlowTest, TheQuitQuestionIsAskedOnceAndOnlyYesEndsTheGame)
{
    manager->RegisterScreen("confirm_screen", [] { return GF::THolder<GF::IScreen>(new FlowScreen()); });
    Open("SplashScreen", false);
    EXPECT_FALSE(app->ExitRequest());
    ASSERT_EQ(manager->GetScreenCount(), 2u);
    EXPECT_EQ(Top()->GetTypeName(), "confirm_screen");
    EXPECT_EQ(Top()->layoutName, "main_menu.confirm_screen");
    EXPECT_FALSE(app->ExitRequest());  // asked already
    EXPECT_EQ(manager->GetScreenCount(), 2u);

    Top()->finishWith = "no";
    manager->UpdateTopScreen(16.0f);
    ASSERT_EQ(manager->GetScreenCount(), 1u);
    EXPECT_EQ(Top()->GetTypeName(), "SplashScreen");

    EXPECT_FALSE(app->ExitRequest());
    Top()->finishWith = "yes";
    EXPECT_FALSE(manager->UpdateTopScreen(16.0f));
    EXPECT_EQ(manager->GetScreenCount(), 0u);
}

// The level, and the help that lies over it, stop their play before the
// quit question shows over them; another screen is left as it is.
TEST_F(FlowTest, TheQuitQuestionStopsTheLevelItIsAskedOver)
{
    manager->RegisterScreen("confirm_screen", [] { return GF::THolder<GF::IScreen>(new FlowScreen()); });
    const struct {
        const char* type;
        int closes;
    } cases[] = {{"GameScreen", 1}, {"HelpScreen", 1}, {"MapScreen", 0}};
    for (const auto& c : cases) {
        FlowScreen* asked = Open(c.type, false);
        ASSERT_NE(asked, nullptr) << c.type;
        const GF::THolder<GF::IScreen> keep(asked);
        EXPECT_FALSE(app->ExitRequest());
        FlowScreen* question = Top();
        ASSERT_NE(question, nullptr) << c.type;
        EXPECT_EQ(question->GetTypeName(), "confirm_screen") << c.type;
        EXPECT_EQ(asked->closes, c.closes) << c.type;
        manager->DestroyAllScreens();
    }
}

// PPP_START_LEVEL=N plays level N at once with a scratch player whose
// progress stands at that level: the run is the player's next level, not a
// replay, at a restaurant's first and last level alike.
TEST_F(FlowTest, AStartLevelRunPlaysTheLevelAsTheScratchPlayersNext)
{
    const ScopedEnv bonus("PPP_START_BONUS", nullptr);
    for (const int number : {1, 5, 6, 43, kLevelCount}) {
        const ScopedEnv start("PPP_START_LEVEL", std::to_string(number));
        // The entry holds the renderer's warming until the first frame; the
        // level, loaded before it, lets the warming go on while it loads.
        engine.System_SetStateBool(ENG_STATE_WARMAFTERFIRSTFRAME, true);
        ASSERT_TRUE(StartLevelAtOnce(*manager)) << number;
        EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_WARMAFTERFIRSTFRAME)) << number;
        FlowScreen* const top = Top();
        ASSERT_NE(top, nullptr) << number;
        EXPECT_EQ(top->GetTypeName(), "GameScreen") << number;
        const PlayerRecord& record = players->GetCurrentPlayer();
        EXPECT_EQ(record.levelNumber, number);
        EXPECT_EQ(record.restaurant, RestaurantOfLevel(number));
        EXPECT_EQ(players->GetGlobalLevelNumber(), number);
        EXPECT_FALSE(players->IsReplay(number)) << number;
        manager->DestroyAllScreens();
    }
}

// A level started at once skips the splash screen: the pictures decoded
// ahead for it are given back before the level loads rather than held
// through the level's load until its first frame.
TEST_F(FlowTest, AStartLevelRunGivesBackTheSplashPicturesDecodedAhead)
{
    const ScopedEnv bonus("PPP_START_BONUS", nullptr);
    const ScopedEnv start("PPP_START_LEVEL", "1");
    const std::vector<uint32_t> pixels(4, 0xFF00FF00u);
    std::vector<uint8_t> png;
    ASSERT_TRUE(PngImage::Encode(pixels.data(), 2, 2, 8, true, png));
    engine.AddFile("Texture\\splash_test.png", png);
    const GF::THolder<GF::Eng::CResourceCache> cache = GF::Eng::CResourceCache::Instance();
    const int index = cache->AddTexture(CApplication::kSplashTextures[0], "Texture\\splash_test");
    ASSERT_EQ(cache->PreloadTextures({CApplication::kSplashTextures[0]}), 1);
    ASSERT_TRUE(cache->GetTextureObject(index)->IsPreloaded());
    ASSERT_TRUE(StartLevelAtOnce(*manager));
    EXPECT_FALSE(cache->GetTextureObject(index)->IsPreloaded());
    manager->DestroyAllScreens();
}

// A fresh application on the game's own screens.
void RestartWithGameScreens(FlowTest& t,
                            std::unique_ptr<CApplication>& app, GF::THolder<GF::Eng::CGameManager>& manager,
                            RecordingEngine& engine, const std::string& script)
{
    manager.Reset();
    app.reset();
    GF::ReleaseProcessWide();
    engine.AddFile("Animation\\effects.as", script);
    app = std::make_unique<CApplication>(&engine);
    ASSERT_TRUE(app->Init());
    manager = GF::GetGameManager();
    (void)t;
}

TEST_F(FlowTest, EveryTypeHasAFactoryAndTheFirstStartShowsTheSplashWithTheGamesVolumes)
{
    RestartWithGameScreens(*this, app, manager, engine, script);
    ASSERT_EQ(manager->GetScreenCount(), 1u);
    EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), "SplashScreen");
    EXPECT_EQ(GF::GetGameProperties()->GetInt("MusicVolume"), 60);
    EXPECT_EQ(GF::GetGameProperties()->GetInt("SoundVolume"), 100);
    for (const char* type : kTypes) {
        const GF::THolder<GF::IScreen> screen = manager->CreateScreen(type, "", nullptr, nullptr);
        EXPECT_TRUE(screen) << type;
    }
}

// Without a player every choice but "quit" waits for the new-player screen.
// A name typed there lets the held choice through; a cancelled prompt drops
// it and leaves the start menu, instead of asking again for ever.
TEST_F(FlowTest, TheSplashHoldsAChoiceUntilAPlayerExistsAndACancelReturnsToTheMenu)
{
    CSplashScreen::SetLogoStarted(true);
    RestartWithGameScreens(*this, app, manager, engine, script);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "named");
        auto* splash = dynamic_cast<CSplashScreen*>(manager->GetTopScreen().Get());
        ASSERT_NE(splash, nullptr);
        splash->GetResult() = "menu";
        splash->Close();
        ASSERT_EQ(manager->GetTopScreen()->GetTypeName(), "new_player_screen");
        EXPECT_EQ(splash->GetHeldResult(), "menu");

        GF::GetGameProperties()->SetString("NewPlayerName", cancel ? u"" : u"Anna");
        manager->DestroyScreen("new_player_screen");
        splash->Activate();
        for (int frame = 0; frame < 100; ++frame)
            manager->Update(20.0f);
        if (cancel) {
            EXPECT_TRUE(GetPlayers()->GetCurrentName().empty());
            EXPECT_TRUE(splash->GetHeldResult().empty());
            ASSERT_EQ(manager->GetScreenCount(), 1u);
            EXPECT_EQ(manager->GetTopScreen().Get(), splash);
        } else {
            EXPECT_EQ(GetPlayers()->GetCurrentName(), u"Anna");
            ASSERT_EQ(manager->GetScreenCount(), 2u);
            EXPECT_EQ(manager->GetTopScreen()->GetTypeName(), "MainMenuScreen");
        }
    }
    CSplashScreen::SetLogoStarted(false);
}

// While the intro logo plays, "quit" only skips the logo: it asks nothing.
// Once the logo has gone, "quit" asks before it quits, and the start-up log
// says, once, that the menu takes input, with the designed lengths of the
// logo and of the screen's entrance.
TEST_F(FlowTest, QuitAsksOnlyOnceTheIntroLogoHasGone)
{
    const LogCapture log;
    const std::string interactive = "start menu interactive (designed: intro logo 3200 ms, entrance 400 ms)";
    CSplashScreen::SetLogoStarted(false);
    RestartWithGameScreens(*this, app, manager, engine, script);
    auto* splash = dynamic_cast<CSplashScreen*>(manager->GetTopScreen().Get());
    ASSERT_NE(splash, nullptr);
    const auto quitAsks = [&] {
        for (const auto& binding : splash->GetControlBindings())
            if (binding.controlName == "quit")
                return binding.confirm;
        ADD_FAILURE() << "no quit button";
        return false;
    };
    EXPECT_FALSE(quitAsks());
    for (int frame = 0; frame < 1000 && !quitAsks(); ++frame) {
        EXPECT_FALSE(log.Contains("start menu interactive")) << frame;
        manager->Update(20.0f);
    }
    EXPECT_TRUE(quitAsks());
    for (int frame = 0; frame < 10; ++frame)
        manager->Update(20.0f);
    int lines = 0;
    for (const std::string& line : log.Lines())
        lines += line.find(interactive) != std::string::npos;
    EXPECT_EQ(lines, 1);
    CSplashScreen::SetLogoStarted(false);
}

// Every layout the flow and the front door's screens open, and every object
// they create by name, is in the sample content: a missing quit question
// would answer "yes" by itself.
TEST_F(FlowTest, EveryNamedLayoutIsInTheContent)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    const GF::THolder<GF::Eng::CResource> resources = GF::Eng::CResource::Instance();
    for (const char* name : {
             "splash.splash_screen", "splash.logo", "splash.ray", "splash.komiks", "splash.final_screen",
             "main_menu.main_menu", "main_menu.options_screen", "main_menu.hightscore", "main_menu.credits_screen",
             "main_menu.exist_screen", "main_menu.changeplayer_screen", "main_menu.confirm_screen",
             "main_menu.newplayer_1_screen", "main_menu.newplayer_screen", "main_menu.recept_screen",
             "main_menu.poloska", "cursor.custom", "dialog.dialog_screen", "ProgressMap.map", "interfaces.interface",
             "trofyroom.trofy", "cookingbook.cookingbook", "help.help_screen", "help.help_1", "help.help_5",
             "help.help_6",
             "main_menu.statistic_screen", "main_menu.statistic_screen_bonus", "main_menu.lose_screen",
             "main_menu.ingredients_screen_1", "main_menu.ingredients_screen_2", "main_menu.ingredients_screen_3",
             "main_menu.element_ingr", "main_menu.firework", "main_menu.man_1", "main_menu.man_7",
             "interfaces.star_bronz_b", "interfaces.star_sriblo_b", "interfaces.star_gold_b",
             "product_meat.meat_133", "product_spicery.spiceri_114a", "recepts_restoran_6.011",
             "trofyroom.trofi_1", "trofyroom.trofi_2", "trofyroom.trofi_3", "trofyroom.trofi_4",
             "trofyroom.lighting", "trofyroom.avalible", "trofyroom.sold", "recepts.recepts_003",
             "recepts_final.010", "recepts_restoran_3.026", "recepts_restoran_3.029", "recepts_restoran_3.035",
             "recepts_restoran.rec_res_054", "recepts_restoran.rec_res_043", "recepts.recepts_022",
             "recepts_final.007"}) {
        EXPECT_TRUE(resources->GetAnimationData(name)) << name;
    }
}

// Every layout the screen list gives the flow to open a screen with is in
// the sample content.
TEST_F(FlowTest, EveryLayoutOfTheScreenListIsInTheContent)
{
    if (script.empty())
        GTEST_SKIP() << "no sample content in " << ContentDir();
    const GF::THolder<GF::Eng::CResource> resources = GF::Eng::CResource::Instance();
    for (const ScreenInfo& info : kScreenInfos) {
        if (info.layout[0] != '\0') {
            EXPECT_TRUE(resources->GetAnimationData(info.layout)) << info.type << " " << info.layout;
        }
    }
}

}  // namespace

namespace {

// The notice layout follows the current player's level: none for an empty
// row, one line up to three ingredients, two up to six, three beyond.
TEST_F(FlowTest, TheIngredientNoticeLayoutFollowsThePlayersLevel)
{
    PlayerRecord& record = Player();
    const std::pair<int, const char*> cases[] = {
        {11, ""}, {22, "main_menu.ingredients_screen_1"}, {2, "main_menu.ingredients_screen_1"},
        {6, "main_menu.ingredients_screen_2"}, {5, "main_menu.ingredients_screen_2"},
        {1, "main_menu.ingredients_screen_3"}, {12, "main_menu.ingredients_screen_3"},
    };
    for (const auto& [level, layout] : cases) {
        record.levelNumber = level;
        EXPECT_EQ(GetNewIngredientsLayout(), layout) << level;
    }
}

// On the game's own screens: the notice of level 1 shows its seven
// ingredients three to a line, centred and staggered, level 12 its nine in
// three full lines; keys without a kitchen object description are left out
// without a crash.
TEST_F(FlowTest, TheIngredientNoticePlacesWhatItCanShowAndSkipsTheRest)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    const std::string objects =
        TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Binary" / "objects.obj");
    ASSERT_FALSE(objects.empty());
    // First a description file without a single record.
    engine.AddFile("Binary\\objects.obj", std::string(4, '\0'));
    RestartWithGameScreens(*this, app, manager, engine, script);
    players = GetPlayers();  // the restart made a new players table
    PlayerRecord& record = Player();
    record.levelNumber = 12;
    manager->ShowScreen("NewIngridientScreen", GetNewIngredientsLayout(), nullptr, nullptr);
    auto* notice = dynamic_cast<CNewIngridientScreen*>(manager->GetTopScreen().Get());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->GetElements().empty());
    manager->DestroyAllScreens();

    ReleaseObjectDescripts();
    engine.AddFile("Binary\\objects.obj", objects);
    LoadObjectDescripts();
    record.levelNumber = 1;
    manager->ShowScreen("NewIngridientScreen", GetNewIngredientsLayout(), nullptr, nullptr);
    notice = dynamic_cast<CNewIngridientScreen*>(manager->GetTopScreen().Get());
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->GetElements().size(), 7u);
    // Three lines of three, two and... seven: 3 + 3 + 1, centred on "_place".
    const CPropertiesTransform& first = notice->GetElements().front()->GetTransform();
    const CPropertiesTransform& last = notice->GetElements().back()->GetTransform();
    EXPECT_FLOAT_EQ(first.x - last.x, -105.0f);
    EXPECT_FLOAT_EQ(last.y - first.y, 160.0f);
    EXPECT_FLOAT_EQ(notice->GetDelays().back(), 2100.0f);
    manager->DestroyAllScreens();

    record.levelNumber = 12;
    manager->ShowScreen("NewIngridientScreen", GetNewIngredientsLayout(), nullptr, nullptr);
    notice = dynamic_cast<CNewIngridientScreen*>(manager->GetTopScreen().Get());
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(notice->GetElements().size(), 9u);
    const CPropertiesTransform& a = notice->GetElements().front()->GetTransform();
    const CPropertiesTransform& b = notice->GetElements().back()->GetTransform();
    EXPECT_FLOAT_EQ(b.x - a.x, 210.0f);
    EXPECT_FLOAT_EQ(b.y - a.y, 160.0f);
    EXPECT_FLOAT_EQ(notice->GetDelays().back(), 2700.0f);
}

// The statistics count the money up over a second, and the first return
// completes every counter; the second ends the screen with "back". The
// hearts are the player's total, counted up from the total before the level
// (the level screen has added the level's 12 to the 28 there were).
TEST_F(FlowTest, TheStatisticsCountUpAndReturnCompletesThenLeaves)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    RestartWithGameScreens(*this, app, manager, engine, script);
    players = GetPlayers();  // the restart made a new players table
    Player().heartTotal = 40;
    LevelResult& result = NewResult();
    result.score = 2500;
    result.ordersServed = 7;
    result.hearts = 12;
    result.rank = 2;
    result.levelNumber = 3;
    manager->DestroyAllScreens();
    manager->CreateScreen("StatisticScreen", "main_menu.statistic_screen", nullptr, nullptr);
    // Held as the game manager holds a finishing screen: "back" changes the
    // screens while the screen closes.
    const GF::THolder<GF::IScreen> held = manager->GetTopScreen();
    auto* stats = dynamic_cast<CStatisticScreen*>(held.Get());
    ASSERT_NE(stats, nullptr);
    stats->Activate();
    for (int i = 0; i < 200 && stats->GetStep() == CStatisticScreen::Step::Waiting; ++i)
        manager->UpdateTopScreen(10.0f);
    ASSERT_EQ(stats->GetStep(), CStatisticScreen::Step::Money);
    for (int i = 0; i < 50; ++i)
        manager->UpdateTopScreen(10.0f);
    const GF::TAnimationPtr panel = stats->GetPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(std::u16string(panel->GetPartText("_many")), u"1250");
    ASSERT_TRUE(stats->GetCook());
    ASSERT_TRUE(stats->GetStar());

    stats->GetResult() = "ok";
    stats->Close();
    EXPECT_TRUE(stats->IsSkipping());
    stats->OnActivate();
    manager->UpdateTopScreen(10.0f);
    EXPECT_EQ(stats->GetStep(), CStatisticScreen::Step::Done);
    EXPECT_EQ(std::u16string(panel->GetPartText("_heart")), u"40");
    // The second return fades the panel out (400 ms); the end of the fade
    // ends the screen with "back".
    stats->GetResult() = "ok";
    stats->Close();
    EXPECT_TRUE(stats->IsHiding());
    EXPECT_EQ(stats->GetResult(), "ok");
    int frames = 0;
    for (; frames < 100 && stats->GetResult() != "back"; ++frames)
        manager->UpdateTopScreen(10.0f);
    EXPECT_EQ(stats->GetResult(), "back");
    EXPECT_GE(frames, 38);
    EXPECT_LE(frames, 45);
}

// Over a level the results share the level's scene. The cook and the star
// sit in the panel's places, so they show with it and, after the last
// return, fade out with it (their alpha is the place's all the while), and
// once the screen is gone the scene holds exactly what the level put there
// before: nothing of the panel stays drawn in the kitchen.
TEST_F(FlowTest, TheStatisticsCookAndStarFadeWithThePanelAndLeaveTheLevelsScene)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    RestartWithGameScreens(*this, app, manager, engine, script);
    players = GetPlayers();
    Player();
    LevelResult& result = NewResult();
    result.rank = 3;
    result.levelNumber = 2;
    manager->DestroyAllScreens();
    const GF::THolder<GF::Eng::CScene> level(new GF::Eng::CScene());
    level->Update(0.0f);
    const int drawables = level->GetDrawableCount();
    const int animations = level->GetAnimationCount();

    manager->ShowScreen("StatisticScreen", "main_menu.statistic_screen", level.Get(), nullptr);
    auto* stats = dynamic_cast<CStatisticScreen*>(manager->GetTopScreen().Get());
    ASSERT_NE(stats, nullptr);
    const GF::TAnimationPtr cook = stats->GetCook();
    const GF::TAnimationPtr star = stats->GetStar();
    ASSERT_TRUE(cook);
    ASSERT_TRUE(star);
    const GF::TAnimationPtr root = stats->GetRootObject();
    ASSERT_TRUE(root);
    using Place = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;
    const Place cookPlace(root->FindChildByName("_pers_place").Get());
    const Place starPlace(root->FindChildByName("_star_place").Get());
    ASSERT_TRUE(cookPlace && starPlace);
    bool fading = false;
    for (int i = 0; i < 100 && stats->IsShowing(); ++i) {
        manager->UpdateTopScreen(10.0f);
        const float alpha = cookPlace->GetTransform().alpha;
        fading = fading || (alpha > 0.05f && alpha < 0.95f);
        EXPECT_NEAR(cook->GetTransform().alpha, alpha, 0.02f) << i;
        EXPECT_NEAR(star->GetTransform().alpha, starPlace->GetTransform().alpha, 0.02f) << i;
    }
    EXPECT_TRUE(fading) << "the panel should fade in";
    EXPECT_GT(level->GetDrawableCount(), drawables);

    // Return completes the counters, and return again fades the panel out;
    // the updates stop at the end of the fade, before the screen ends.
    const GF::THolder<GF::CKeyset> keys = GF::GetKeyset();
    for (int press = 0; press < 2; ++press) {
        keys->SetState(GF::CKeyset::KEY_RETURN, 1);
        for (int i = 0; i < 3 && !stats->IsLeaving(); ++i)
            manager->UpdateTopScreen(10.0f);
    }
    ASSERT_TRUE(stats->IsLeaving());
    ASSERT_TRUE(stats->IsHiding());
    fading = false;
    for (int i = 0; i < 100 && !root->IsFinished(); ++i) {
        manager->UpdateTopScreen(10.0f);
        const float alpha = cookPlace->GetTransform().alpha;
        fading = fading || (alpha > 0.05f && alpha < 0.95f);
        EXPECT_NEAR(cook->GetTransform().alpha, alpha, 0.02f) << i;
        EXPECT_NEAR(star->GetTransform().alpha, starPlace->GetTransform().alpha, 0.02f) << i;
    }
    EXPECT_TRUE(fading) << "the panel should fade out";
    EXPECT_LT(cook->GetTransform().alpha, 0.05f);
    EXPECT_LT(star->GetTransform().alpha, 0.05f);
    EXPECT_EQ(manager->GetTopScreen().Get(), stats);

    manager->DestroyScreen("StatisticScreen");
    level->Update(0.0f);
    EXPECT_EQ(level->GetDrawableCount(), drawables);
    EXPECT_EQ(level->GetAnimationCount(), animations);
    for (const GF::TAnimationPtr& left : level->GetAnimations())
        EXPECT_TRUE(left.Get() != cook.Get() && left.Get() != star.Get()) << left->GetName();
}

// Half a second into the hearts' count the player's total stands half way
// from the total before the level (28) to the total now (40).
TEST_F(FlowTest, TheHeartsCountUpFromTheTotalBeforeTheLevel)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    RestartWithGameScreens(*this, app, manager, engine, script);
    players = GetPlayers();
    Player().heartTotal = 40;
    LevelResult& result = NewResult();
    result.hearts = 12;
    result.rank = 1;
    manager->DestroyAllScreens();
    manager->CreateScreen("StatisticScreen", "main_menu.statistic_screen", nullptr, nullptr);
    const GF::THolder<GF::IScreen> held = manager->GetTopScreen();
    auto* stats = dynamic_cast<CStatisticScreen*>(held.Get());
    ASSERT_NE(stats, nullptr);
    stats->Activate();
    for (int i = 0; i < 1000 && stats->GetStep() != CStatisticScreen::Step::Hearts; ++i)
        manager->UpdateTopScreen(10.0f);
    ASSERT_EQ(stats->GetStep(), CStatisticScreen::Step::Hearts);
    const GF::TAnimationPtr panel = stats->GetPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(std::u16string(panel->GetPartText("_heart")), u"28");
    for (int i = 0; i < 50; ++i)
        manager->UpdateTopScreen(10.0f);
    EXPECT_EQ(std::u16string(panel->GetPartText("_heart")), u"34");
    for (int i = 0; i < 60; ++i)
        manager->UpdateTopScreen(10.0f);
    EXPECT_EQ(stats->GetStep(), CStatisticScreen::Step::Done);
    EXPECT_EQ(std::u16string(panel->GetPartText("_heart")), u"40");
}

// Loads the text table from "key = text" pairs (kept exactly, trailing
// spaces too), as the content builder writes them.
void SetTexts(std::initializer_list<std::pair<const char*, std::u16string>> entries)
{
    std::u16string file;
    for (const auto& [key, text] : entries) {
        file += std::u16string(key, key + std::char_traits<char>::length(key)) + u"\n";
        file += u"        " + text + u"\n";
    }
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : file) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    GetTextTable().Clear();
    ASSERT_TRUE(GetTextTable().Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The star and the line follow the rank (a missing rank counts as 1): the
// bronze star for 1, silver for 2, gold for 3 and for the top award 4. The
// line joins its entry, the level number and the closing entry with single
// spaces, whether or not the entry ends with its own space.
TEST_F(FlowTest, TheStatisticsStarAndLineFollowTheRank)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    RestartWithGameScreens(*this, app, manager, engine, script);
    players = GetPlayers();
    Player();
    SetTexts({{"statistic_1", u"One star for level "}, {"statistic_2", u"Two stars for level"},
              {"statistic_3", u"Three stars for level "}, {"statistic_4", u"Top marks for level"},
              {"cmplete_text", u"complete!"}});
    NewResult().levelNumber = 5;
    const struct {
        int rank;
        const char* star;
        const char16_t* line;
    } cases[] = {
        {0, "star_bronz_b", u"One star for level 5 complete!"},
        {1, "star_bronz_b", u"One star for level 5 complete!"},
        {2, "star_sriblo_b", u"Two stars for level 5 complete!"},
        {3, "star_gold_b", u"Three stars for level 5 complete!"},
        {4, "star_gold_b", u"Top marks for level 5 complete!"},
    };
    for (const auto& c : cases) {
        GetFlowState()->levelResult.rank = c.rank;
        manager->DestroyAllScreens();
        manager->CreateScreen("StatisticScreen", "main_menu.statistic_screen", nullptr, nullptr);
        auto* stats = dynamic_cast<CStatisticScreen*>(manager->GetTopScreen().Get());
        ASSERT_NE(stats, nullptr);
        ASSERT_TRUE(stats->GetStar()) << c.rank;
        EXPECT_NE(std::string(stats->GetStar()->GetName()).find(c.star), std::string::npos)
            << c.rank << " " << stats->GetStar()->GetName();
        ASSERT_TRUE(stats->GetPanel());
        EXPECT_EQ(std::u16string(stats->GetPanel()->GetPartText("_text")), c.line) << c.rank;
    }
    manager->DestroyAllScreens();
    GetTextTable().Clear();
}

// The lose screen shows the cook of the level played (a replay of the first
// restaurant's level 3 here) and one of the two texts of the restaurant the
// player has reached, both over many losses; its buttons end it with their
// words, which the flow answers with the start menu or the level again.
TEST_F(FlowTest, TheLoseScreenShowsTheLevelsCookAndTheReachedRestaurantsTexts)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    RestartWithGameScreens(*this, app, manager, engine, script);
    players = GetPlayers();
    PlayerRecord& record = Player();
    record.levelNumber = 3;
    record.restaurant = 2;
    SetTexts({{"lose_1_1", u"Nonna waits"}, {"lose_1_2", u"Try again"}, {"lose_2_1", u"The fish got away"},
              {"lose_2_2", u"The sailors left hungry"}});
    const std::u16string first = ::GetText("lose_2_1");
    const std::u16string second = ::GetText("lose_2_2");
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);
    bool seen[2] = {false, false};
    for (const int random : {0, 1, 1, 0}) {
        engine.QueueRandomInt(random);
        manager->DestroyAllScreens();
        manager->CreateScreen("LoseScreen", "main_menu.lose_screen", nullptr, nullptr);
        auto* lose = dynamic_cast<CLoseScreen*>(manager->GetTopScreen().Get());
        ASSERT_NE(lose, nullptr);
        ASSERT_TRUE(lose->GetCook());
        EXPECT_NE(std::string(lose->GetCook()->GetName()).find("man_" + std::to_string(CookOfLevel(3))),
                  std::string::npos)
            << lose->GetCook()->GetName();
        const std::u16string text = lose->GetRootObject()->GetPartText("_text");
        EXPECT_TRUE(text == first || text == second);
        seen[text == first ? 0 : 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    GetTextTable().Clear();

    // The level to replay, which the level screen reads (without it the
    // screen goes back to the map).
    engine.AddFile("Binary\\level_3.bin",
                   TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Binary" / "level_3.bin"));
    for (const char* word : {"replay", "main_menu"}) {
        manager->DestroyAllScreens();
        manager->ShowScreen("LoseScreen", "main_menu.lose_screen", nullptr, nullptr);
        const GF::THolder<GF::IScreen> held = manager->GetTopScreen();
        held->GetResult() = word;
        held->Close();
        // The screen that follows the lose screen (this kitchen-less test
        // has no level files, so the level screen would go on to the map
        // once it finds its level missing).
        for (int i = 0; i < 200 && manager->GetTopScreen() &&
                        manager->GetTopScreen()->GetTypeName() == "LoseScreen";
             ++i)
            manager->UpdateTopScreen(20.0f);
        ASSERT_TRUE(manager->GetTopScreen()) << word;
        EXPECT_EQ(manager->GetTopScreen()->GetTypeName(),
                  std::string(word) == "replay" ? "GameScreen" : "SplashScreen")
            << word;
    }
    manager->DestroyAllScreens();
}

// The final screen plays its five pages one after the other: "next" is
// enabled only once a page has played, each press shows the next page and
// keeps the screen, and the press after the fifth ends it with "escape".
TEST_F(FlowTest, TheFinalScreenPlaysFivePagesThenEnds)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    RestartWithGameScreens(*this, app, manager, engine, script);
    players = GetPlayers();
    Player();
    manager->DestroyAllScreens();
    manager->ShowScreen("FinalScreen", "splash.final_screen", nullptr, nullptr);
    const GF::THolder<GF::IScreen> held = manager->GetTopScreen();
    auto* final = dynamic_cast<CFinalScreen*>(held.Get());
    ASSERT_NE(final, nullptr);
    ASSERT_TRUE(final->GetNextButton());
    for (int page = 1; page <= CFinalScreen::kPartCount; ++page) {
        EXPECT_EQ(final->GetPart(), page);
        manager->UpdateTopScreen(20.0f);
        EXPECT_FALSE(final->GetNextButton()->IsEnabled()) << page;
        for (int i = 0; i < 200 && !final->GetNextButton()->IsEnabled(); ++i)
            manager->UpdateTopScreen(20.0f);
        ASSERT_TRUE(final->GetNextButton()->IsEnabled()) << page;
        final->GetResult() = "escape";
        final->Close();
        EXPECT_EQ(final->GetResult(), page < CFinalScreen::kPartCount ? "next" : "escape") << page;
        if (page < CFinalScreen::kPartCount) {
            EXPECT_EQ(manager->GetTopScreen().Get(), held.Get());
            final->Activate();
        }
    }
    EXPECT_EQ(final->GetPart(), CFinalScreen::kPartCount);
    manager->DestroyAllScreens();
}

}  // namespace

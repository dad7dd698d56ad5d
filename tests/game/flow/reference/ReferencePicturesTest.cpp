// What a player sees, held against pictures kept in the repository: every
// kind of screen once and each restaurant's kitchen once with its award
// banner showing, each opened by the game's application on the real engine,
// headless, with a prepared player (as the screen shots do), and its frame
// compared with the kept picture at half size.
//
// The comparison forgives what differs between two runs of the software
// renderer (a pixel's shade at an edge, a glyph's antialiasing) but not a
// text that is not the one the picture shows, nor a panel that lets what
// lies behind it through: the picture is cut into small tiles and each
// tile's mean difference must stay under a limit, so that a change spread
// thinly over a whole panel shows as surely as a wrong word in one place.
//
// Each run leaves its picture, the kept one and a picture of their
// difference (tiles over the limit in red) in the build folder, and prints
// its figures. PPP_REFERENCE_REFRESH=1 writes the pictures of the run into
// the repository instead of comparing them (scripts/refresh-reference-pictures).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/ui/Entry.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/effects/HintTable.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/Application.h"
#include "game/flow/FlowState.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/GameScreen.h"
#include "game/flow/screens/SplashScreen.h"
#include "game/flow/tables/IngredientTable.h"
#include "game/kitchen/effects/HintPopup.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/GameFieldBase.h"
#include "platform/PngImage.h"
#include "tests/support/RequireContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace {

// The kept pictures are the screen at half its size (each pixel the mean of
// two by two), which also smooths the renderer's edges.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kWidth = kScreenWidth / 2;
constexpr int kHeight = kScreenHeight / 2;
// A tile of the comparison, in pixels of the kept picture (16 by 16 on the
// screen: about a word of a panel's text).
constexpr int kTile = 8;
// The largest mean difference of a tile, in levels of a colour channel
// (0 to 255). The same pictures drawn by Mesa's other software rasteriser
// (softpipe) stay under 4 (the edges of the award's sparks); the story's
// panel at 94 % opacity gives 9.7 over the floor behind it, and a text
// changed for its neighbour's 30 and more.
constexpr double kTileLimit = 6.0;

struct ReferenceCase {
    std::string name;
    const char* type;
    // The layout; null: as the flow chooses it (the ingredient notice's
    // follows the level).
    const char* layout;
    std::function<void(PlayerRecord&)> setUp;
    // The frame (20 ms each) of the picture.
    int frame;
    std::string input = "";
    // Run once the screen is shown; may be empty.
    std::function<void(GF::Eng::CScreenAbstract&)> then = {};
    // Run after each frame with its number; may be empty.
    std::function<void(int)> everyFrame = {};
};

void PrintTo(const ReferenceCase& c, std::ostream* os)
{
    *os << c.name << ": " << c.type << " at frame " << c.frame;
}

const ReferenceCase* g_case = nullptr;
int g_frame = 0;

// A kitchen's wall clock shows the time of day: its hands are hidden, so
// that the picture is the same whenever it is taken. (The frame is drawn
// at the end of the application's update, after the clock has turned them.)
void HideTheWallClocksHands()
{
    auto* level = dynamic_cast<CGameScreen*>(GF::GetGameManager()->FindScreen("GameScreen").Get());
    if (level == nullptr || !level->GetField())
        return;
    const GF::TAnimationPtr& clock = level->GetField()->GetWallClock().GetClock();
    for (const char* part : {"_hour", "_min", "_second"})
        if (const GF::TAnimationPtr hand = FieldParts::Content(clock, part))
            hand->SetVisible(false);
}

// The game's application, opening the case's screen instead of the splash
// screen.
class ReferenceApplication : public CApplication {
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
        record.introShown = true;
        record.storyBefore.fill(PlayerRecord::kNoStory);
        record.storyAfter.fill(PlayerRecord::kNoStory);
        g_case->setUp(record);
        const std::string layout = g_case->layout != nullptr ? g_case->layout : GetNewIngredientsLayout();
        manager->ShowScreen(g_case->type, layout, nullptr, nullptr);
        if (g_case->then)
            if (auto* screen = dynamic_cast<GF::Eng::CScreenAbstract*>(manager->GetTopScreen().Get()))
                g_case->then(*screen);
        return true;
    }

    bool Update(float dtMs) override
    {
        HideTheWallClocksHands();
        const bool running = CApplication::Update(dtMs);
        if (g_case->everyFrame)
            g_case->everyFrame(g_frame);
        ++g_frame;
        return running;
    }
};

GF::Eng::CApplication* CreateReferenceApplication(IEngine* engine)
{
    return new ReferenceApplication(engine);
}

// --- The players and moments of the pictures ---

void Nothing(PlayerRecord&) {}

// The start menu without its intro logo.
void StartMenu(PlayerRecord&)
{
    CSplashScreen::SetLogoStarted(true);
}

// A player at the first level of `restaurant`, every earlier level won.
void AtRestaurant(PlayerRecord& record, int restaurant)
{
    record.mapIntroPending = false;
    record.restaurant = restaurant;
    record.level = 1;
    record.levelNumber = GlobalLevelNumber(restaurant, 1);
    for (int i = 0; i < GlobalLevelNumber(restaurant, 1) - 1; ++i)
        record.levelRank[static_cast<size_t>(i)] = 1 + i % 3;
}

// The first level of `restaurant`, played by a player who has seen every
// hint.
void KitchenOf(PlayerRecord& record, int restaurant)
{
    AtRestaurant(record, restaurant);
    record.hintFlags.fill(false);
    const GF::THolder<CFlowState> flow = GetFlowState();
    flow->levelType = 0;
    flow->overLevel = false;
}

// The new-ingredient notice a level opens with is taken away, as its "ok"
// does.
void LeaveTheIngredientNotice(GF::Eng::CScreenAbstract&)
{
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    if (manager->FindScreen("NewIngridientScreen"))
        manager->DestroyScreen("NewIngridientScreen");
    if (const GF::THolder<GF::IScreen> level = manager->FindScreen("GameScreen"))
        level->Activate();
}

// At `frame` the level's money jumps and its rank climbs to `rank`, one
// award after the other; the last award's banner shows in the picture.
std::function<void(int)> AwardAt(int frame, int rank)
{
    return [frame, rank](int now) {
        if (now != frame)
            return;
        auto* level = dynamic_cast<CGameScreen*>(GF::GetGameManager()->FindScreen("GameScreen").Get());
        if (level == nullptr || !level->GetField())
            return;
        const GF::THolder<CGameFieldBase>& field = level->GetField();
        field->AddMoney(1000000);
        for (int step = 0; step < 4 && field->GetRank() < rank; ++step)
            field->AddMoney(0);
    };
}

// The page of hint `index` over the running level, in the middle of the
// screen.
void OpenHintPage(int index)
{
    auto* level = dynamic_cast<CGameScreen*>(GF::GetGameManager()->FindScreen("GameScreen").Get());
    if (level == nullptr)
        return;
    GetPlayers()->GetCurrentPlayer().hintFlags[static_cast<size_t>(index)] = true;
    ShowHintIfPending(*GetHintTable(), index, level->GetScene(), {0, 0, 0, 0});
}

// The options over a running level.
void OptionsOfALevel(PlayerRecord& record)
{
    record.levelNumber = 1;
    GetFlowState()->overLevel = true;
}

// Clicks at (x, y) at each of `frames`.
std::string Clicks(std::initializer_list<int> frames, int x, int y)
{
    std::string script;
    for (const int frame : frames)
        script += "frame " + std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) +
                  "\nframe " + std::to_string(frame + 5) + " key down 1\nframe " + std::to_string(frame + 7) +
                  " key up 1\n";
    return script;
}

std::vector<ReferenceCase> Cases()
{
    std::vector<ReferenceCase> cases = {
        {"start_menu", "SplashScreen", "splash.splash_screen", StartMenu, 80},
        {"main_menu", "MainMenuScreen", "main_menu.main_menu", Nothing, 60},
        {"options", "InGameMenuScreen", "main_menu.options_screen", OptionsOfALevel, 60},
        {"high_scores", "HighScoreScreen", "main_menu.hightscore", Nothing, 60},
        {"credits", "CreditsScreen", "main_menu.credits_screen", Nothing, 60},
        {"change_player", "CookChangePlayerScreen", "main_menu.changeplayer_screen", Nothing, 60},
        {"map", "MapScreen", "ProgressMap.map", [](PlayerRecord& record) { AtRestaurant(record, 2); }, 150},
        // The harbour's first story: its panel lies over the two persons
        // and the table.
        {"story", "DialogScreen", "dialog.dialog_screen",
         [](PlayerRecord& record) {
             record.levelNumber = 6;
             record.storyBefore[5] = 3;
             GetFlowState()->stageStory = false;
         },
         100},
        {"trophy_room", "TrofyScreen", "trofyroom.trofy",
         [](PlayerRecord& record) {
             for (int i = 1; i <= 6; ++i)
                 record.trophyState[static_cast<size_t>(i)] = 1;
             record.totalScore = 20000;
         },
         120},
        // The notice of a trophy won in the last level, over the room.
        {"new_trophy", "TrofyScreen", "trofyroom.trofy",
         [](PlayerRecord& record) {
             record.trophyState[22] = 2;
             record.levelAdvanced = true;
         },
         90},
        {"cooking_book", "CookingBookScreen", "cookingbook.cookingbook",
         [](PlayerRecord& record) { record.receptCount = 3; }, 60},
        // The help's fourth page: the cook in her frame.
        {"help", "HelpScreen", "",
         [](PlayerRecord&) {
             GetFlowState()->helpBeforeLevel = false;
             GetFlowState()->overLevel = false;
         },
         150, Clicks({40, 60, 80}, 640, 500)},
        {"statistic", "StatisticScreen", "main_menu.statistic_screen",
         [](PlayerRecord& record) {
             record.levelNumber = 6;
             record.level = 6;
             GetFlowState()->levelType = 0;
             GetFlowState()->levelResult = LevelResult();
             LevelResult& result = GetFlowState()->levelResult;
             result.score = 2500;
             result.rank = 3;
             result.levelNumber = 5;
             result.ordersServed = 12;
             result.hearts = 7;
         },
         260},
        {"lose", "LoseScreen", "main_menu.lose_screen",
         [](PlayerRecord& record) {
             record.levelNumber = 12;
             record.restaurant = 2;
         },
         100},
        {"final", "FinalScreen", "splash.final_screen", Nothing, 200},
        {"new_recipes", "NewReceptScreen", "main_menu.recept_screen",
         [](PlayerRecord& record) { record.levelNumber = 3; }, 100},
        {"new_ingredients", "NewIngridientScreen", nullptr, [](PlayerRecord& record) { record.levelNumber = 2; },
         120},
        // The pause of a running level (the window lost the focus) and the
        // quit question over it.
        {"quit_question", "GameScreen", "interfaces.interface", [](PlayerRecord& record) { KitchenOf(record, 1); },
         110, "frame 50 close\n", LeaveTheIngredientNotice},
    };
    // Each restaurant's kitchen with an award's banner: bronze, silver and
    // gold in turn, the chef's hat in the seventh. In the first the stove's
    // hint page has opened just before the first star, whose banner shows
    // above it.
    for (int restaurant = 1; restaurant <= kRestaurantCount; ++restaurant) {
        const int rank = restaurant == kRestaurantCount ? 4 : 1 + (restaurant - 1) % 3;
        std::function<void(int)> award = AwardAt(100, rank);
        if (restaurant == 1)
            award = [award](int frame) {
                if (frame == 90)
                    OpenHintPage(Hints::kStove);
                award(frame);
            };
        cases.push_back({"kitchen_" + std::to_string(restaurant), "GameScreen", "interfaces.interface",
                         [restaurant](PlayerRecord& record) { KitchenOf(record, restaurant); }, 130, "",
                         LeaveTheIngredientNotice, award});
    }
    return cases;
}

// --- Pictures ---

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // B, G, R, A
};

Picture Read(const std::filesystem::path& png)
{
    PngImage image;
    const std::string bytes = TempDir::ReadFile(png);
    if (bytes.empty() || !image.Decode(bytes.data(), bytes.size()))
        return {};
    Picture picture{image.Width(), image.Height(), {}};
    picture.pixels = image.TakePixels();
    return picture;
}

bool Write(const std::filesystem::path& png, const Picture& picture)
{
    return PngImage::WriteFile(png.string(), picture.pixels.data(), picture.width, picture.height,
                               static_cast<size_t>(picture.width) * 4, false);
}

int Channel(uint32_t pixel, int channel)
{
    return static_cast<int>((pixel >> (8 * channel)) & 0xFF);
}

// The screen at half size, each pixel the rounded mean of two by two.
Picture Halve(const Picture& screen)
{
    Picture half{screen.width / 2, screen.height / 2, {}};
    half.pixels.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height));
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            uint32_t out = 0xFF000000u;
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += Channel(screen.pixels[static_cast<size_t>(2 * y + dy) * static_cast<size_t>(screen.width) +
                                                     static_cast<size_t>(2 * x + dx)],
                                       c);
                out |= static_cast<uint32_t>((sum + 2) / 4) << (8 * c);
            }
            half.pixels[static_cast<size_t>(y) * static_cast<size_t>(half.width) + static_cast<size_t>(x)] = out;
        }
    }
    return half;
}

struct Difference {
    // The worst tile's mean difference per channel and where it lies (its
    // top left corner, in screen pixels).
    double worstTile = 0.0;
    int worstX = 0;
    int worstY = 0;
    int tilesOver = 0;
    // The mean difference over the whole picture, and the share of pixels
    // whose largest channel difference is above 24.
    double mean = 0.0;
    double changedShare = 0.0;
    Picture picture;  // grey: the difference, four times; red: tiles over the limit
};

Difference Compare(const Picture& actual, const Picture& expected)
{
    Difference d;
    d.picture = {actual.width, actual.height, std::vector<uint32_t>(actual.pixels.size(), 0xFF000000u)};
    long long total = 0;
    long long changed = 0;
    for (int ty = 0; ty < actual.height; ty += kTile) {
        for (int tx = 0; tx < actual.width; tx += kTile) {
            long long sum = 0;
            int count = 0;
            for (int y = ty; y < std::min(ty + kTile, actual.height); ++y) {
                for (int x = tx; x < std::min(tx + kTile, actual.width); ++x) {
                    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(actual.width) + static_cast<size_t>(x);
                    int largest = 0;
                    for (int c = 0; c < 3; ++c) {
                        const int delta = std::abs(Channel(actual.pixels[i], c) - Channel(expected.pixels[i], c));
                        sum += delta;
                        largest = std::max(largest, delta);
                    }
                    count += 3;
                    changed += largest > 24 ? 1 : 0;
                    const uint32_t grey = static_cast<uint32_t>(std::min(255, largest * 4));
                    d.picture.pixels[i] = 0xFF000000u | grey << 16 | grey << 8 | grey;
                }
            }
            total += sum;
            const double mean = static_cast<double>(sum) / static_cast<double>(count);
            if (mean > d.worstTile) {
                d.worstTile = mean;
                d.worstX = tx * 2;
                d.worstY = ty * 2;
            }
            if (mean > kTileLimit) {
                ++d.tilesOver;
                for (int y = ty; y < std::min(ty + kTile, actual.height); ++y)
                    for (int x = tx; x < std::min(tx + kTile, actual.width); ++x)
                        d.picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(actual.width) +
                                         static_cast<size_t>(x)] |= 0x00C00000u;
            }
        }
    }
    const double pixels = static_cast<double>(actual.pixels.size());
    d.mean = static_cast<double>(total) / (3.0 * pixels);
    d.changedShare = static_cast<double>(changed) / pixels;
    return d;
}

// Runs the game with the case's screen; the screen's picture is written to
// `png`. Returns the log.
std::string RunGame(const ReferenceCase& shot, const std::filesystem::path& png, const std::filesystem::path& dir)
{
    std::filesystem::remove(png);
    const std::string log = (dir / (shot.name + ".log")).string();
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    ScopedEnv seed("PPP_SEED", "1");
    ScopedEnv dt("PPP_FIXED_DT_MS", "20");
    ScopedEnv frames("PPP_MAX_FRAMES", std::to_string(shot.frame + 2));
    ScopedEnv save("PPP_SAVE_DIR", (dir / "save").string());
    ScopedEnv data("PPP_DATA_DIR", ContentDir());
    ScopedEnv logEnv("PPP_LOG", log);
    ScopedEnv screenshot("PPP_SCREENSHOT", std::to_string(shot.frame) + ":" + png.string());
    ScopedEnv keys("PPP_DEV_KEYS", nullptr);
    const std::filesystem::path script = dir / "input.txt";
    std::ofstream(script) << shot.input;
    ScopedEnv input("PPP_INPUT_SCRIPT", script.string());

    g_case = &shot;
    g_frame = 0;
    TheEntry().applicationFactory = CreateReferenceApplication;
    char program[] = "game";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(RunProgram(1, argv), 0) << TempDir::ReadFile(log);
    TheEntry().applicationFactory = nullptr;
    g_case = nullptr;
    CSplashScreen::SetLogoStarted(false);
    return TempDir::ReadFile(log);
}

bool Refreshing()
{
    const char* refresh = std::getenv("PPP_REFERENCE_REFRESH");
    return refresh != nullptr && std::string(refresh) == "1";
}

class ReferencePicturesTest : public testing::TestWithParam<ReferenceCase> {
protected:
    void SetUp() override
    {
        PPP_REQUIRE_CONTENT(std::filesystem::exists(std::filesystem::path(ContentDir()) / "resource.dat"));
        std::filesystem::create_directories(kArtefacts);
    }

    static constexpr const char* kArtefacts = PPP_ARTEFACT_DIR;
    static constexpr const char* kReferences = PPP_REFERENCE_DIR;
    TempDir m_dir;
};

TEST_P(ReferencePicturesTest, TheScreenLooksAsItsKeptPicture)
{
    const ReferenceCase& shot = GetParam();
    const std::filesystem::path screen = m_dir.path() / "screen.png";
    const std::string log = RunGame(shot, screen, m_dir.path());
    const Picture full = Read(screen);
    ASSERT_EQ(full.width, kScreenWidth) << log;
    ASSERT_EQ(full.height, kScreenHeight) << log;
    const Picture actual = Halve(full);

    const std::filesystem::path artefacts(kArtefacts);
    const std::filesystem::path kept = std::filesystem::path(kReferences) / (shot.name + ".png");
    ASSERT_TRUE(Write(artefacts / (shot.name + "_actual.png"), actual));
    if (Refreshing()) {
        const Picture before = Read(kept);
        if (before.width == kWidth && before.height == kHeight) {
            const Difference d = Compare(actual, before);
            Write(artefacts / (shot.name + "_difference.png"), d.picture);
            std::printf("refreshed %-16s worst tile %5.1f at (%d, %d), %d tiles over %.1f, mean %.2f, %.2f %% of pixels changed\n",
                        shot.name.c_str(), d.worstTile, d.worstX, d.worstY, d.tilesOver, kTileLimit, d.mean,
                        100.0 * d.changedShare);
        } else {
            std::printf("refreshed %-16s (new)\n", shot.name.c_str());
        }
        ASSERT_TRUE(Write(kept, actual)) << kept;
        return;
    }

    const Picture expected = Read(kept);
    ASSERT_EQ(expected.width, kWidth) << kept << " is missing or not " << kWidth << " by " << kHeight
                                      << " (scripts/refresh-reference-pictures makes it)";
    ASSERT_EQ(expected.height, kHeight) << kept;
    const Difference d = Compare(actual, expected);
    ASSERT_TRUE(Write(artefacts / (shot.name + "_expected.png"), expected));
    ASSERT_TRUE(Write(artefacts / (shot.name + "_difference.png"), d.picture));
    std::printf("%-16s worst tile %5.1f at (%d, %d), %d tiles over %.1f, mean %.2f, %.2f %% of pixels changed\n",
                shot.name.c_str(), d.worstTile, d.worstX, d.worstY, d.tilesOver, kTileLimit, d.mean, 100.0 * d.changedShare);
    EXPECT_LE(d.worstTile, kTileLimit)
        << shot.name << " differs from its kept picture: worst at (" << d.worstX << ", " << d.worstY << "), "
        << d.tilesOver << " tiles over the limit; see " << (artefacts / (shot.name + "_difference.png"))
        << " beside _actual.png and _expected.png";
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferencePicturesTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ReferenceCase>& param) { return param.param.name; });

}  // namespace

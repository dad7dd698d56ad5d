// The whole game, from a new player to the final screen, through the real
// screens on the real engine, headless, at the largest frame step the
// framework takes (50 ms). The game's own program entry runs the game's
// application; a player in the test looks at the screen on top every frame
// and answers it as a player would, with window events (mouse moves and
// clicks on a control, typed text, keys): she types her name,
// moves the comic and the stories on, opens every level from the map's
// "Continue" (or the story or statistics that lead on), wins each
// restaurant level with the developer key 1 and each bonus level by its
// clicks (a search over the kitchen's stores, a catch at the thrown
// objects), closes the statistics, the new recipes and ingredients, the
// trophy notices and the hint pages, and at the first map of every
// restaurant looks into the trophy room through "Trophies". After the final
// screen and the start screen after it she closes the window.
//
// Checked: every screen the flow opened answers the row of the flow table
// for the screen that ended and its word; no click on a bottom button of
// the map opens a level other than the one it names; what was seen (levels,
// bonus levels, stories, statistics, notices, maps); the save at the end
// (every level won, every story told, the game finished); and a restart
// that lands on the finished game's map. A second run quits and starts
// again at every map, and must end with the same save, byte for byte.
// Pictures of each restaurant's map and of the final screen are kept
// beside the test for a look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "framework/core/Delegate.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/Entry.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/Application.h"
#include "game/flow/ScreenFlow.h"
#include "game/flow/ScreenIds.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/GameScreen.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/field/HansvelGameField.h"
#include "game/kitchen/orders/Zacaz.h"
#include "platform/PngImage.h"
#include "platform/SdlEngine.h"
#include "tests/game/flow/e2e/PlayScripts.h"
#include "tests/support/RequireContent.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace {

constexpr int kFrameMs = 50;
// A screen stands this long before the player answers it.
constexpr int kSettleFrames = 8;
// A screen whose picture is kept has stood this long (its fade-in is over).
constexpr int kPictureFrames = 40;
// A click that changed nothing is tried again after this long.
constexpr int kRetryFrames = 30;
// Two minutes on one screen: the player gives up and the run ends.
constexpr int kStuckFrames = 2400;
// Far more than the whole game takes; the engine ends a run that gets lost.
constexpr int kMaxFrames = 100000;

enum class EventKind { Created, Finished, Closed };

struct ScreenEvent {
    EventKind kind;
    std::string type;
    std::string word;
    int frame;
};

struct LevelOpened {
    int number;
    int levelType;
    int bonusIndex;
    bool replay;
    int frames = 0;  // on top
};

// What the player does at the maps of a run.
enum class AtMap {
    // Goes on with "Continue" (and "Trophies" at each restaurant's first map).
    Play,
    // As Play, but the first time she sees each map she quits and starts
    // the game again.
    QuitFirst,
    // Quits at once (the restart after the finished game).
    Quit,
};

// The player of the test, kept over the runs of one test.
struct Player {
    AtMap atMap = AtMap::Play;
    std::filesystem::path shots;

    // Per run.
    int frame = 0;
    const void* top = nullptr;
    std::string topType;
    int since = 0;
    int lastAction = -100000;
    bool quitAsked = false;
    // A level screen was made and is still to be looked at.
    bool gameMade = false;
    std::vector<std::pair<int, SDL_Event>> inputs;
    std::vector<ScreenEvent> events;

    // Over the runs.
    long long totalFrames = 0;
    std::vector<LevelOpened> levels;
    std::vector<std::string> screens;  // every screen made, over the runs
    std::set<int> trophyVisited;       // restaurants whose map led to the trophy room
    std::set<std::string> mapsQuit;    // the maps quit at (QuitFirst)
    std::set<int> mapShots;
    bool finalShot = false;
    // The player as the map after the restart found her.
    std::optional<PlayerRecord> restarted;
    bool finalSeen = false;
    bool gameDone = false;
    // The level the last "Continue" named (0 for none pending), and whether
    // "Trophies" was the last bottom button clicked.
    int continueNamed = 0;
    bool trophyClicked = false;
    int continueClicks = 0;
    // The next store of the search to click.
    int spot = 0;
    std::vector<std::string> problems;
    std::map<std::string, long long> framesOn;  // frames by the screen on top

    void NewRun()
    {
        frame = 0;
        top = nullptr;
        topType.clear();
        since = 0;
        lastAction = -100000;
        quitAsked = false;
        gameMade = false;
        inputs.clear();
        events.clear();
    }

    void Problem(const std::string& what)
    {
        if (problems.size() < 50)
            problems.push_back("frame " + std::to_string(totalFrames) + ": " + what);
    }

    void At(int delay, const SDL_Event& event) { inputs.emplace_back(frame + delay, event); }

    void Click(int x, int y)
    {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x;
        move.motion.y = y;
        At(0, move);
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = x;
        down.button.y = y;
        At(3, down);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        At(5, up);
        lastAction = frame;
    }

    void Key(SDL_Keycode key, SDL_Scancode code)
    {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = key;
        down.key.keysym.scancode = code;
        At(0, down);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        At(2, up);
        lastAction = frame;
    }

    void Type(const char* text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
        At(0, event);
        lastAction = frame;
    }

    void CloseWindow()
    {
        SDL_Event event{};
        event.type = SDL_QUIT;
        At(0, event);
        quitAsked = true;
        lastAction = frame;
    }

    // Clicks the top screen's control when it is shown and enabled: at its
    // centre, or at the `point`th of nine points spread over its face (the
    // map's bottom buttons, which a player hits anywhere); false when it is
    // not there to click.
    bool ClickControl(GF::Eng::CScreenAbstract& screen, const char* name, int point = -1)
    {
        const GF::THolder<GF::Eng::CBaseControl> control = screen.FindControl(name);
        if (!control || !control->IsVisible() || !control->IsEnabled())
            return false;
        const GF::TRect<int>& r = control->GetRect();
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        if (point < 0)
            Click(r.left + w / 2, r.top + h / 2);
        else
            Click(r.left + w * (1 + point % 3) / 4, r.top + h * (2 + point / 3 % 3) / 6);
        return true;
    }

    void Shot(const std::string& name)
    {
        auto* engine = dynamic_cast<SdlEngine*>(Application ? Application->GetEngine() : nullptr);
        std::vector<uint32_t> pixels;
        int w = 0;
        int h = 0;
        if (engine == nullptr || !engine->ReadScreenPixels(pixels, &w, &h) ||
            !PngImage::WriteFile((shots / (name + ".png")).string(), pixels.data(), w, h, static_cast<size_t>(w) * 4,
                                 false))
            Problem("no picture of " + name);
    }

    void Frame();
    void Answer(GF::Eng::CScreenAbstract& screen);
    void AnswerMap(GF::Eng::CScreenAbstract& screen);
    void AnswerLevel(CGameScreen& screen);
    void NoteLevel();
};

Player* g_player = nullptr;

void Player::Frame()
{
    ++frame;
    ++totalFrames;
    ++framesOn[topType];
    if (topType == TypeName(ScreenId::Game) && !levels.empty())
        ++levels.back().frames;
    for (auto it = inputs.begin(); it != inputs.end();) {
        if (it->first <= frame) {
            SDL_PushEvent(&it->second);
            it = inputs.erase(it);
        } else {
            ++it;
        }
    }
    NoteLevel();
    const GF::THolder<GF::IScreen> screen = GF::GetGameManager()->GetTopScreen();
    auto* base = dynamic_cast<GF::Eng::CScreenAbstract*>(screen.Get());
    if (base == nullptr)
        return;
    if (base != top || screen->GetTypeName() != topType) {
        top = base;
        topType = screen->GetTypeName();
        since = frame;
        lastAction = -100000;
    }
    if (frame - since > kStuckFrames) {
        if (!quitAsked) {
            Problem("stuck on " + topType);
            Shot("whole_game_stuck");
            CloseWindow();
        }
        return;
    }
    if (!inputs.empty() || frame - since < kSettleFrames || frame - lastAction < kRetryFrames)
        return;
    Answer(*base);
}

// A level screen made since the last frame: which level it plays.
void Player::NoteLevel()
{
    const GF::THolder<GF::IScreen> found = GF::GetGameManager()->FindScreen(TypeName(ScreenId::Game));
    auto* game = dynamic_cast<CGameScreen*>(found.Get());
    if (game == nullptr || !gameMade)
        return;
    gameMade = false;
    // The kind of level, read off the field the screen made: the bonus
    // field's kind, the restaurant field's 0 (-1 for no field).
    int bonus = 0;
    int levelType = -1;
    if (auto* field = dynamic_cast<CHansvelGameField*>(game->GetField().Get())) {
        bonus = field->GetBonusIndex();
        levelType = field->GetKind();
    } else if (dynamic_cast<CGameField*>(game->GetField().Get()) != nullptr) {
        levelType = CGameScreen::kNormalLevel;
    }
    levels.push_back({game->GetLevelNumber(), levelType, bonus, game->IsReplay()});
    if (trophyClicked)
        Problem("\"Trophies\" opened level " + std::to_string(game->GetLevelNumber()));
    if (levelType == CGameScreen::kNormalLevel) {
        if (continueNamed == 0)
            Problem("level " + std::to_string(game->GetLevelNumber()) + " opened with no \"Continue\" naming it");
        else if (game->GetLevelNumber() != continueNamed)
            Problem("\"Continue\" named level " + std::to_string(continueNamed) + " and opened level " +
                    std::to_string(game->GetLevelNumber()));
        continueNamed = 0;
    }
}

void Player::Answer(GF::Eng::CScreenAbstract& screen)
{
    const std::optional<ScreenId> id = ScreenOfType(topType);
    if (topType == CApplication::kConfirmType) {
        if (!quitAsked)
            Problem("a question nobody asked for");
        ClickControl(screen, "yes");
        return;
    }
    if (topType == "new_player_screen") {
        Type("Anna");
        Key(SDLK_RETURN, SDL_SCANCODE_RETURN);
        return;
    }
    if (!id) {
        Problem("an unknown screen " + topType);
        CloseWindow();
        return;
    }
    switch (*id) {
    case ScreenId::Splash:
        if (finalSeen) {
            gameDone = true;
            if (!quitAsked)
                CloseWindow();
        } else if (!ClickControl(screen, "next")) {
            ClickControl(screen, "play");
        }
        return;
    case ScreenId::Dialog:
        if (!ClickControl(screen, "skip") && !ClickControl(screen, "next"))
            ClickControl(screen, "ok");
        return;
    case ScreenId::Map:
        AnswerMap(screen);
        return;
    case ScreenId::Help:
        Click(400, 500);  // "Skip"
        return;
    case ScreenId::Game:
        if (auto* game = dynamic_cast<CGameScreen*>(&screen))
            AnswerLevel(*game);
        return;
    case ScreenId::Hint:
        ClickControl(screen, "back");
        return;
    case ScreenId::Statistic:
    case ScreenId::NewRecept:
    case ScreenId::NewIngridient:
    case ScreenId::NewArtefact:
        ClickControl(screen, "ok");
        return;
    case ScreenId::Trofy:
        if (continueNamed != 0 && !trophyClicked)
            Problem("\"Continue\" named level " + std::to_string(continueNamed) + " and opened the trophy room");
        trophyClicked = false;
        ClickControl(screen, "exit");
        return;
    case ScreenId::Final:
        finalSeen = true;
        if (!finalShot && frame - since < kPictureFrames)
            return;
        if (!finalShot) {
            finalShot = true;
            Shot("whole_game_final");
        }
        ClickControl(screen, "next");
        return;
    default:
        Problem("the player does not expect " + topType);
        CloseWindow();
        return;
    }
}

void Player::AnswerMap(GF::Eng::CScreenAbstract& screen)
{
    PlayerRecord& record = GetPlayers()->GetCurrentPlayer();
    const std::string key = std::to_string(continueClicks) + "/" + std::to_string(trophyVisited.size()) + "/" +
                            std::to_string(record.levelNumber);
    if (atMap == AtMap::Quit || (atMap == AtMap::QuitFirst && !mapsQuit.count(key))) {
        if (atMap == AtMap::Quit && frame - since < kPictureFrames)
            return;
        if (atMap == AtMap::Quit && !restarted) {
            restarted = record;
            Shot("whole_game_map_finished");
        }
        mapsQuit.insert(key);
        if (!quitAsked)
            CloseWindow();
        return;
    }
    const GF::THolder<GF::Eng::CBaseControl> go = screen.FindControl("continue");
    if (!go || !go->IsVisible() || !go->IsEnabled()) {
        // A sequence runs (the last one opens the final screen by itself);
        // the card of a finished restaurant waits for a click, which the
        // player makes where the map has nothing to click.
        Click(400, 95);
        return;
    }
    if (!mapShots.count(record.restaurant)) {
        mapShots.insert(record.restaurant);
        Shot("whole_game_map_restaurant_" + std::to_string(record.restaurant));
    }
    if (!trophyVisited.count(record.restaurant)) {
        trophyVisited.insert(record.restaurant);
        trophyClicked = ClickControl(screen, "trophy", record.restaurant);
        if (!trophyClicked)
            Problem("no \"Trophies\" on the map of restaurant " + std::to_string(record.restaurant));
        return;
    }
    continueNamed = GlobalLevelNumber(record.restaurant, record.level);
    ClickControl(screen, "continue", continueClicks++);
}

void Player::AnswerLevel(CGameScreen& screen)
{
    auto* bonus = dynamic_cast<CHansvelGameField*>(screen.GetField().Get());
    if (bonus == nullptr) {
        Key(SDLK_1, SDL_SCANCODE_1);  // the developer key that wins the level
        return;
    }
    if (bonus->GetKind() == CHansvelGameField::kCatch) {
        // At the first thrown object in the air.
        for (const GF::THolder<CFlyObject>& flight : bonus->GetCatchable()) {
            if (const GF::TAnimationPtr target = flight->GetFirstTarget()) {
                const GF::TRect<int> r = target->GetBoundingRect();
                Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                lastAction = frame - kRetryFrames + 6;
                return;
            }
        }
        return;
    }
    // The search: an object the order card asks for, clicked where its
    // picture is (a thin picture may be empty in its middle); the
    // kitchen's stores in turn when none is to be seen.
    if (const GF::THolder<CZacaz> order = bonus->GetPanel().GetSelected()) {
        for (const GF::THolder<CCookObject>& object : bonus->GetKitchenObjects()) {
            if (!object->IsActive() || !object->IsUsable() || order->Rules().NextStepForSupplier(object->GetName()) < 0)
                continue;
            const GF::TRect<int>& r = object->GetRect();
            for (int y = (r.top + r.bottom) / 2; y < r.bottom; y += 4) {
                for (const int x : {(r.left + r.right) / 2, (3 * r.left + r.right) / 4, (r.left + 3 * r.right) / 4}) {
                    const GF::TPoint<float> at{static_cast<float>(x), static_cast<float>(y)};
                    if (bonus->FindObjectAt(at) == object) {
                        Click(x, y);
                        lastAction = frame - kRetryFrames + 6;
                        return;
                    }
                }
            }
        }
    }
    constexpr int kSpotCount = static_cast<int>(std::size(play_scripts::kSpots));
    const auto& p = play_scripts::kSpots[spot % kSpotCount];
    ++spot;
    Click(p[0], p[1]);
    lastAction = frame - kRetryFrames + 6;
}

// The game's application with the player's eyes on its screens.
class WatchedApplication : public CApplication {
public:
    using CApplication::CApplication;

    ~WatchedApplication() override
    {
        if (m_gameManager) {
            m_gameManager->ScreenCreatedList().Remove(m_created);
            m_gameManager->ScreenFinishedList().Remove(m_finished);
        }
    }

    // The lists are watched before the application makes its first screen.
    bool Init() override
    {
        const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
        manager->ScreenCreatedList().Add(m_created);
        manager->ScreenFinishedList().Add(m_finished);
        return CApplication::Init();
    }

    bool Update(float dtMs) override
    {
        const bool running = CApplication::Update(dtMs);
        g_player->Frame();
        return running;
    }

private:
    void OnCreated(GF::THolder<GF::IScreen> screen)
    {
        g_player->events.push_back({EventKind::Created, screen->GetTypeName(), "", g_player->frame});
        g_player->screens.push_back(screen->GetTypeName());
        if (screen->GetTypeName() == TypeName(ScreenId::Game))
            g_player->gameMade = true;
        if (auto* base = dynamic_cast<GF::Eng::CScreenAbstract*>(screen.Get()))
            base->GetCloseDelegates().Add(m_closed);
    }
    void OnFinished(GF::THolder<GF::IScreen> screen)
    {
        g_player->events.push_back({EventKind::Finished, screen->GetTypeName(), screen->GetResult(), g_player->frame});
    }
    void OnClosed(GF::THolder<GF::IScreen> screen)
    {
        g_player->events.push_back({EventKind::Closed, screen->GetTypeName(), screen->GetResult(), g_player->frame});
    }

    using Handler = GF::IDelegate1<void, GF::THolder<GF::IScreen>>;
    GF::THolder<Handler> m_created = GF::CreateDelegate(this, &WatchedApplication::OnCreated);
    GF::THolder<Handler> m_finished = GF::CreateDelegate(this, &WatchedApplication::OnFinished);
    GF::THolder<Handler> m_closed = GF::CreateDelegate(this, &WatchedApplication::OnClosed);
};

GF::Eng::CApplication* CreateWatchedApplication(IEngine* engine)
{
    return new WatchedApplication(engine);
}

// The screens the flow never opens: those a screen lays over itself (the
// level its notices, statistics and hint pages, the trophy room its notice)
// and the framework's own.
bool OpenedByAScreen(const std::string& type)
{
    for (const ScreenId id : {ScreenId::NewIngridient, ScreenId::Statistic, ScreenId::Lose, ScreenId::Hint,
                              ScreenId::NewArtefact})
        if (type == TypeName(id))
            return true;
    return type == "new_player_screen" || type == CApplication::kConfirmType;
}

// The rows of the table that may answer a screen ending with a word: those
// of its moment, screen and word up to the first that always holds.
std::vector<const Flow::Row*> Candidates(Flow::Moment moment, const std::string& type, const std::string& word)
{
    std::vector<const Flow::Row*> rows;
    const std::optional<ScreenId> from = ScreenOfType(type);
    for (const Flow::Row& row : Flow::Rows()) {
        if (row.moment != moment || (row.from && row.from != from) || (!row.word.empty() && row.word != word))
            continue;
        rows.push_back(&row);
        if (row.condition == Flow::If::Always)
            break;
    }
    return rows;
}

bool OpensAScreen(Flow::Go go)
{
    return go == Flow::Go::Replace || go == Flow::Go::Overlay || go == Flow::Go::OverlayInstead;
}

// Every screen the flow made answers a row of the table for a screen that
// ended (finished or closed) with its word in the same frame, before it was
// made; and an end whose only row opens a screen made one.
std::vector<std::string> CheckAgainstTheTable(const std::vector<ScreenEvent>& events)
{
    struct End {
        const ScreenEvent* event;
        std::vector<const Flow::Row*> rows;
    };
    std::vector<std::string> faults;
    std::vector<End> ends;  // this frame's ends not yet answered by a screen
    auto what = [](const ScreenEvent& event) {
        return "frame " + std::to_string(event.frame) + ": " + event.type + " ended with \"" + event.word + "\"";
    };
    auto settle = [&] {
        for (const End& end : ends)
            if (end.rows.size() == 1 && OpensAScreen(end.rows[0]->go))
                faults.push_back(what(*end.event) + " and the table's only row opens " +
                                 TypeName(end.rows[0]->next) + ", which was not made");
        ends.clear();
    };
    for (const ScreenEvent& event : events) {
        if (!ends.empty() && ends.back().event->frame != event.frame)
            settle();
        if (event.kind != EventKind::Created) {
            ends.push_back({&event, Candidates(event.kind == EventKind::Finished ? Flow::Moment::Finished
                                                                                 : Flow::Moment::Closed,
                                               event.type, event.word)});
            continue;
        }
        if (OpenedByAScreen(event.type))
            continue;
        // The latest end a row of which opens this screen.
        bool answered = false;
        for (auto end = ends.rbegin(); end != ends.rend() && !answered; ++end) {
            for (const Flow::Row* row : end->rows) {
                if (OpensAScreen(row->go) && event.type == TypeName(row->next)) {
                    ends.erase(std::next(end).base());
                    answered = true;
                    break;
                }
            }
        }
        // The first screen of a run is the application's own.
        if (!answered && !(&event == &events.front() && event.type == CApplication::kSplashType))
            faults.push_back("frame " + std::to_string(event.frame) + ": " + event.type +
                             " was made with no row of the table for it");
    }
    settle();
    return faults;
}

// The check of the screens against the table on made-up runs: what the
// table says passes, a screen it does not name or one it names and that
// was not made is caught.
TEST(WholeGameFlowCheck, ScreensTheTableDoesNotNameAreCaught)
{
    using enum EventKind;
    struct Case {
        const char* name;
        std::vector<ScreenEvent> events;
        size_t faults;
    };
    const Case cases[] = {
        {"continue opens the level", {{Closed, "MapScreen", "escape", 5}, {Created, "GameScreen", "", 5}}, 0},
        {"the level lays its notice over itself",
         {{Closed, "MapScreen", "escape", 5}, {Created, "GameScreen", "", 5}, {Created, "NewIngridientScreen", "", 5}},
         0},
        {"the statistics lead to the map",
         {{Finished, "StatisticScreen", "back", 7}, {Closed, "GameScreen", "", 7}, {Closed, "StatisticScreen", "back", 7},
          {Created, "MapScreen", "", 7}},
         0},
        {"continue opens the trophy room", {{Closed, "MapScreen", "escape", 5}, {Created, "TrofyScreen", "", 5}}, 1},
        {"a screen made in another frame", {{Closed, "MapScreen", "escape", 5}, {Created, "GameScreen", "", 6}}, 1},
        {"the trophy room closes and nothing opens", {{Closed, "TrofyScreen", "escape", 9}}, 1},
        {"a level made by nobody", {{Created, "SplashScreen", "", 0}, {Created, "GameScreen", "", 3}}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckAgainstTheTable(c.events).size(), c.faults) << c.name;
}

class WholeGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        PPP_REQUIRE_CONTENT(std::filesystem::exists(std::filesystem::path(ContentDir()) / "resource.dat"));
        std::filesystem::create_directories(kArtefacts);
        player_.shots = kArtefacts;
        g_player = &player_;
    }
    void TearDown() override { g_player = nullptr; }

    // One start of the game, played until it ends. The log of the run.
    std::string Run(const std::string& name)
    {
        player_.NewRun();
        const std::filesystem::path log = dir_.path() / (name + ".log");
        ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
        ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
        ScopedEnv seed("PPP_SEED", "1");
        ScopedEnv dt("PPP_FIXED_DT_MS", std::to_string(kFrameMs));
        ScopedEnv frames("PPP_MAX_FRAMES", std::to_string(kMaxFrames));
        ScopedEnv save("PPP_SAVE_DIR", (dir_.path() / "save").string());
        ScopedEnv data("PPP_DATA_DIR", ContentDir());
        ScopedEnv logEnv("PPP_LOG", log.string());
        ScopedEnv keys("PPP_DEV_KEYS", "1");
        ScopedEnv input("PPP_INPUT_SCRIPT", nullptr);
        ScopedEnv screenshot("PPP_SCREENSHOT", nullptr);
        ScopedEnv start("PPP_START_LEVEL", nullptr);
        ScopedEnv bonus("PPP_START_BONUS", nullptr);
        ScopedEnv devScreen("PPP_DEV_SCREEN", nullptr);
        ApplicationFactory = CreateWatchedApplication;
        char program[] = "game";
        char* argv[] = {program, nullptr};
        EXPECT_EQ(RunProgram(1, argv), 0) << TempDir::ReadFile(log);
        ApplicationFactory = nullptr;
        std::filesystem::copy_file(log, std::filesystem::path(kArtefacts) / (name + ".log"),
                                   std::filesystem::copy_options::overwrite_existing);
        for (const std::string& fault : CheckAgainstTheTable(player_.events))
            ADD_FAILURE() << name << ": " << fault;
        return TempDir::ReadFile(log);
    }

    // The whole game from a new player, with the runs that take (one, or a
    // start again at every map).
    void PlayTheWholeGame(AtMap atMap)
    {
        player_.atMap = atMap;
        const auto start = std::chrono::steady_clock::now();
        int runs = 0;
        std::string log;
        while (!player_.gameDone && runs < 200) {
            log = Run("whole_game_" + std::to_string(++runs));
            // A run ends where the player quit (at the start screen after
            // the final one, or at a map); one that ends otherwise has lost
            // its way.
            if (!player_.quitAsked) {
                ADD_FAILURE() << "the run ended by itself on " << player_.topType << "\n" << log;
                break;
            }
            if (!player_.problems.empty())
                break;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("The whole game: %d run(s), %lld frames of %d ms, %.1f s\n", runs, player_.totalFrames, kFrameMs,
                    seconds);
        for (const LevelOpened& level : player_.levels)
            std::printf("  level %d (kind %d): %d frames\n", level.number, level.levelType, level.frames);
        for (const auto& [type, n] : player_.framesOn)
            std::printf("  frames on %s: %lld\n", type.c_str(), n);
        for (const std::string& problem : player_.problems)
            ADD_FAILURE() << problem;
        EXPECT_TRUE(player_.gameDone) << "the game was not played to its end; last screen " << player_.topType;
    }

    static constexpr const char* kArtefacts = PPP_ARTEFACT_DIR;
    TempDir dir_;
    Player player_;
};

int Count(const std::vector<std::string>& screens, ScreenId id)
{
    int n = 0;
    for (const std::string& type : screens)
        n += type == TypeName(id) ? 1 : 0;
    return n;
}

TEST_F(WholeGameTest, NewPlayerPlaysEveryLevelToTheFinalScreenThroughTheRealScreens)
{
    PlayTheWholeGame(AtMap::Play);

    // Every restaurant level once, in order, none of them a replay, and the
    // six bonus levels, each after the level it follows.
    std::vector<int> restaurantLevels;
    std::vector<int> bonusLevels;
    for (const LevelOpened& level : player_.levels) {
        EXPECT_FALSE(level.replay) << "level " << level.number << " was a replay";
        if (level.levelType == CGameScreen::kNormalLevel)
            restaurantLevels.push_back(level.number);
        else
            bonusLevels.push_back(level.bonusIndex);
    }
    std::vector<int> all(kLevelCount);
    for (int i = 0; i < kLevelCount; ++i)
        all[static_cast<size_t>(i)] = i + 1;
    EXPECT_EQ(restaurantLevels, all);
    EXPECT_EQ(bonusLevels, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    // What the player saw on the way.
    const std::map<std::string, int> seen = {
        {"stories", Count(player_.screens, ScreenId::Dialog)},
        {"statistics", Count(player_.screens, ScreenId::Statistic)},
        {"new recipes", Count(player_.screens, ScreenId::NewRecept)},
        {"new ingredients", Count(player_.screens, ScreenId::NewIngridient)},
        {"maps", Count(player_.screens, ScreenId::Map)},
        {"trophy rooms", Count(player_.screens, ScreenId::Trofy)},
        {"final screens", Count(player_.screens, ScreenId::Final)},
    };
    for (const auto& [what, n] : seen)
        std::printf("  %s: %d\n", what.c_str(), n);
    // A story before every level but the four that have none, and the
    // game's last; statistics after every level but restaurant 7's, which
    // lead to a story instead; the trophy room at each restaurant's first
    // map besides its news.
    EXPECT_EQ(seen.at("stories"), 46);
    EXPECT_EQ(seen.at("statistics"), kLevelCount + 6 - (kLevelCount - GlobalLevelNumber(kRestaurantCount, 0)));
    EXPECT_EQ(seen.at("new recipes"), 31);
    EXPECT_EQ(seen.at("new ingredients"), 26);
    EXPECT_EQ(seen.at("maps"), 51 + kRestaurantCount);
    EXPECT_EQ(seen.at("final screens"), 1);
    EXPECT_EQ(player_.mapShots.size(), static_cast<size_t>(kRestaurantCount));

    // The save at the end: every level won, every story told, the game
    // finished. A new start with "Play" lands on the finished game's map.
    const std::string save = TempDir::ReadFile(dir_.path() / "save" / "Setting");
    ASSERT_FALSE(save.empty());
    player_.atMap = AtMap::Quit;
    player_.finalSeen = false;
    player_.screens.clear();
    Run("whole_game_again");
    for (const std::string& problem : player_.problems)
        ADD_FAILURE() << problem;
    EXPECT_EQ(player_.screens,
              (std::vector<std::string>{TypeName(ScreenId::Splash), TypeName(ScreenId::Map), CApplication::kConfirmType}));
    EXPECT_EQ(TempDir::ReadFile(dir_.path() / "save" / "Setting"), save) << "a look at the map changed the save";
    ASSERT_TRUE(player_.restarted.has_value());
    const PlayerRecord record = *player_.restarted;
    EXPECT_TRUE(record.gameFinished);
    EXPECT_EQ(record.restaurant, kRestaurantCount);
    for (int n = 1; n <= kLevelCount; ++n)
        EXPECT_GT(record.levelRank[static_cast<size_t>(n - 1)], 0) << "level " << n << " is not won in the save";
    for (size_t i = 0; i < record.storyBefore.size(); ++i) {
        EXPECT_EQ(record.storyBefore[i], PlayerRecord::kNoStory) << "the story before level " << i + 1 << " is untold";
        EXPECT_EQ(record.storyAfter[i], PlayerRecord::kNoStory) << "the story after level " << i << " is untold";
    }
    EXPECT_TRUE(record.introShown);
    EXPECT_FALSE(record.helpPending);

    // Again from a new player, quitting at every map the first time it
    // shows (while its sequence runs) and starting the game again: the same
    // player in the save at the end. The bonus levels' money is left out:
    // every start seeds the random numbers afresh, so the cook's walks and
    // the throws of the catch games, and with them the time left, differ.
    std::filesystem::remove_all(dir_.path() / "save");
    player_ = Player{};
    player_.shots = dir_.path();  // the pictures of the first play are kept
    PlayTheWholeGame(AtMap::QuitFirst);
    EXPECT_GT(player_.mapsQuit.size(), 50u);
    player_.atMap = AtMap::Quit;
    player_.finalSeen = false;
    Run("whole_game_chained_again");
    ASSERT_TRUE(player_.restarted.has_value());
    const PlayerRecord& chained = *player_.restarted;
    for (const int32_t score : chained.bonusScore)
        EXPECT_GT(score, 0) << "a bonus level is not won in the chained save";
    const auto same = [](const PlayerRecord& r) {
        return std::tuple(r.quickOrderTotal, r.heartTotal, r.completedOrderTotal, r.level, r.levelNumber, r.restaurant,
                          r.restaurantFinished, r.gameFinished, r.levelAdvanced, r.levelRank, r.levelScore,
                          r.levelHearts, r.introShown, r.trophyState, r.hintFlags, r.storyBefore, r.storyAfter,
                          r.receptCount, r.helpPending, r.mapIntroPending);
    };
    EXPECT_TRUE(same(chained) == same(record)) << "quitting at every map changed the save";
    EXPECT_TRUE(chained.settings == record.settings);
}

}  // namespace

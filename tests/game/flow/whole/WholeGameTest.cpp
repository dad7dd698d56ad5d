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
// objects) but the first, which she loses and leaves for the main menu,
// closes the statistics, the new
// recipes and ingredients, the trophy notices and the hint pages, and at
// the first map of every restaurant looks into the trophy room through
// "Trophies". After the final screen and the start screen after it she
// closes the window.
//
// Checked as it happens, each fault ending the run at once with what went
// wrong: on every map, every point of "Continue" and "Trophies" (a grid over
// the whole button, its corners and edges included) is asked of the map
// before the click: it must be the button's, with no level icon and no
// restaurant's place beneath it, and the click itself lands on one of those
// points in turn and must do what the map said; a level that opens is the
// one "Continue" named; after the lost bonus level "Continue" leads on to
// the next restaurant level; a screen that does not change for 200 frames
// (a level: for its day and the end of it) stops the run with the screen,
// the screen expected next and the player's record; every screen the flow
// opened answers the row of the flow table for the screen that ended and
// its word. At the end: what was seen (levels, bonus levels, stories,
// statistics, notices, maps); the save (every level won, every story told,
// the game finished); and a restart that lands on the finished game's map.
//
// The second test wins a level of each restaurant by clicks in the
// kitchen, each from a start at that level, up to its statistics (the map
// after it in the last restaurant, whose levels have none): the first
// level of each restaurant but the last, and level 44, the last
// restaurant's first, which counts only with gold. The player is a quick
// one who keeps the cook busy (the selected order's steps clicked ahead
// of the cook, the plate as soon as the dish is made, the card of another
// order while a device works: a made dish first, then the least patient
// order with a step to click), and closes the day with the developer key 9
// once the level is won (its first star; gold in the last restaurant), so
// that the level ends with what she earned.
//
// The third test quits and starts again at every map the first time it
// shows (while its sequence runs): after every restart the player's record
// must be as the quit left it, and the map must queue the sequence the quit
// cut off; the first restart that lost something stops the run and names
// it. It looks at the end of the game first, from a level-50 start, so that
// a lost final screen shows within a minute, then plays the whole game.
// Pictures of each restaurant's map and of the final screen are kept beside
// the test for a look.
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
#include "framework/core/TextConvert.h"
#include "framework/media/DrawnTexts.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/Entry.h"
#include "framework/ui/GameManager.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/files/ObjectDescript.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/Application.h"
#include "game/flow/ScreenFlow.h"
#include "game/flow/ScreenIds.h"
#include "game/flow/map/MapActions.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/GameScreen.h"
#include "game/flow/screens/MapScreen.h"
#include "game/flow/screens/SplashScreen.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/field/HansvelGameField.h"
#include "game/kitchen/orders/Zacaz.h"
#include "platform/PngImage.h"
#include "platform/SdlEngine.h"
#include "tests/game/flow/e2e/PlayScripts.h"
#include "tests/support/GameRunDrawing.h"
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
// A screen that does not change for this long has stopped the game.
constexpr int kStuckFrames = 200;
// A level in play may stand for its day and this long after it (the last
// customers, the coins, the award).
constexpr int kLevelEndFrames = 1200;
// Far more than the whole game takes; the engine ends a run that gets lost.
constexpr int kMaxFrames = 100000;
// Points of a button's grid are at most this far apart, so that no icon
// (some 24 pixels across) fits between them.
constexpr int kGridStep = 8;
// The bonus level the player loses on purpose, and leaves for the main menu.
constexpr int kLostBonus = 1;
// The kitchen's player clicks at most this often (a click's press and
// release take five frames).
constexpr int kClickFrames = 6;
// Clicks ahead of the cook: she has at most this many actions queued (a
// step takes two) when the player clicks on.
constexpr size_t kQueueAhead = 6;
// The level of the last restaurant won by clicks: its first.
constexpr int kLastRestaurantClicksLevel = 44;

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
    bool byClicks = false;
    // Played by clicks: the money the kitchen showed last.
    int money = 0;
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

// The screens the table may open when `type` ends with `word`, for a
// failure's message.
std::string NextScreens(const std::string& type, const std::string& word)
{
    std::vector<std::string> names;
    for (const Flow::Moment moment : {Flow::Moment::Finished, Flow::Moment::Closed})
        for (const Flow::Row* row : Candidates(moment, type, word))
            if (OpensAScreen(row->go) && std::find(names.begin(), names.end(), TypeName(row->next)) == names.end())
                names.emplace_back(TypeName(row->next));
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text.empty() ? "a change of " + type : text;
}

template <class T>
std::string Join(const T& values)
{
    std::string text;
    for (const auto& value : values) {
        if (!text.empty())
            text += ",";
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
            text += value ? "1" : "0";
        else if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
            text += std::to_string(value);
        else
            text += value;
    }
    return text;
}

// The player's record as a failure names it.
std::string Describe(const PlayerRecord& r)
{
    int won = 0;
    for (const int32_t rank : r.levelRank)
        won += rank > 0 ? 1 : 0;
    const auto at = [](const auto& table, int index) {
        return index >= 0 && index < static_cast<int>(table.size()) ? std::to_string(table[static_cast<size_t>(index)])
                                                                   : std::string("-");
    };
    return "the player's record: restaurant " + std::to_string(r.restaurant) + ", level " + std::to_string(r.level) +
           " (level number " + std::to_string(r.levelNumber) + "), " + std::to_string(won) +
           " levels won, bonus scores " + Join(r.bonusScore) + ", story before the level " +
           at(r.storyBefore, r.levelNumber - 1) + ", after the last " + at(r.storyAfter, r.levelNumber - 1) +
           ", flags: level won " + std::to_string(r.levelAdvanced) + ", restaurant finished " +
           std::to_string(r.restaurantFinished) + ", game finished " + std::to_string(r.gameFinished) +
           ", first visit " + std::to_string(r.mapIntroPending) + ", help " + std::to_string(r.helpPending) +
           ", recipe notice " + std::to_string(r.receptNoticePending) + ", intro shown " +
           std::to_string(r.introShown);
}

// What a restart changed in the record: each field by name, with its value
// before and after.
std::vector<std::string> Changes(const PlayerRecord& before, const PlayerRecord& after)
{
    std::vector<std::string> changes;
    const auto field = [&](const char* name, const auto& a, const auto& b) {
        if (a == b)
            return;
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(a)>>)
            changes.push_back(std::string(name) + " " + std::to_string(a) + " -> " + std::to_string(b));
        else if constexpr (requires { a.begin(); })
            changes.push_back(std::string(name) + " " + Join(a) + " -> " + Join(b));
        else
            changes.emplace_back(name);
    };
    field("money", before.totalScore, after.totalScore);
    field("orders served", before.completedOrderTotal, after.completedOrderTotal);
    field("quick orders", before.quickOrderTotal, after.quickOrderTotal);
    field("hearts", before.heartTotal, after.heartTotal);
    field("restaurant", before.restaurant, after.restaurant);
    field("level", before.level, after.level);
    field("level number", before.levelNumber, after.levelNumber);
    field("the restaurant-finished flag", before.restaurantFinished, after.restaurantFinished);
    field("the game-finished flag", before.gameFinished, after.gameFinished);
    field("the level-won flag", before.levelAdvanced, after.levelAdvanced);
    field("the first-visit flag", before.mapIntroPending, after.mapIntroPending);
    field("the help flag", before.helpPending, after.helpPending);
    field("the intro flag", before.introShown, after.introShown);
    field("the new-recipe notice", before.receptNoticePending, after.receptNoticePending);
    field("recipes", before.receptCount, after.receptCount);
    field("bonus scores", before.bonusScore, after.bonusScore);
    field("level ranks", before.levelRank, after.levelRank);
    field("level scores", before.levelScore, after.levelScore);
    field("level hearts", before.levelHearts, after.levelHearts);
    field("trophies", before.trophyState, after.trophyState);
    field("hints", before.hintFlags, after.hintFlags);
    field("stories before levels", before.storyBefore, after.storyBefore);
    field("stories after levels", before.storyAfter, after.storyAfter);
    field("settings", before.settings == after.settings, true);
    return changes;
}

// The map's queued sequence, as its actions name themselves.
std::vector<std::string> Sequence(const CMapScreen& map)
{
    std::vector<std::string> steps;
    for (const TActionPtr& action : map.Actions().GetQueue()) {
        const auto* step = dynamic_cast<const CMapAction*>(action.Get());
        steps.push_back(step != nullptr ? step->Describe() : "?");
    }
    return steps;
}

// Points over the whole face of a rectangle (bounds inclusive): its
// corners, along its edges and inside, at most kGridStep apart.
std::vector<GF::TPoint<int>> Grid(const GF::TRect<int>& r)
{
    std::vector<GF::TPoint<int>> points;
    const int nx = std::max(1, (r.right - r.left + kGridStep - 1) / kGridStep);
    const int ny = std::max(1, (r.bottom - r.top + kGridStep - 1) / kGridStep);
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            points.push_back({r.left + (r.right - r.left) * i / nx, r.top + (r.bottom - r.top) * j / ny});
    return points;
}

// The point of the grid that the `n`th click of a button takes: the
// corners first, then the others in a stride that goes over the face.
GF::TPoint<int> GridPoint(const GF::TRect<int>& r, int n)
{
    const std::vector<GF::TPoint<int>> points = Grid(r);
    const GF::TPoint<int> corners[] = {{r.left, r.bottom}, {r.right, r.top}, {r.left, r.top}, {r.right, r.bottom}};
    if (n < 4)
        return corners[n];
    return points[static_cast<size_t>((n - 4) * 7) % points.size()];
}

std::string ButtonTitle(const std::string& name)
{
    return name == "continue" ? "\"Continue\"" : name == "trophy" ? "\"Trophies\"" : "\"" + name + "\"";
}

std::string At(const GF::TPoint<int>& p)
{
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

// The player of the test, kept over the runs of one test.
struct Player {
    AtMap atMap = AtMap::Play;
    std::filesystem::path shots;
    // Restaurant levels are won by clicks in the kitchen (else by the
    // developer key); a bonus level is lost on purpose.
    bool playKitchens = false;
    bool loseABonus = false;

    // Per run.
    int frame = 0;
    const void* top = nullptr;
    std::string topType;
    int since = 0;
    // The last frame in which the screen on top changed: it came, a screen
    // was made or ended, the map's sequence went on, the comic turned.
    int progress = 0;
    size_t eventsSeen = 0;
    size_t queueSeen = 0;
    int comicPart = 0;
    int lastAction = -100000;
    bool quitAsked = false;
    // Ends the run at once (a fault was found).
    bool stop = false;
    // A level screen was made and is still to be looked at.
    bool gameMade = false;
    // What the player's last answer should bring.
    std::string expecting;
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
    int trophyClicks = 0;
    int mapsChecked = 0;
    // The next store of the search to click.
    int spot = 0;
    // The day of the level played by clicks is closed (key 9 pressed).
    bool dayClosed = false;
    // The bonus level lost on purpose: lost, and the level "Continue" opened
    // after it (0 until then).
    bool bonusLost = false;
    int levelAfterLostBonus = 0;
    // The quit of the run before, for the check of the restart: the record
    // as it was, the map's sequence and where it was.
    std::optional<PlayerRecord> quitRecord;
    std::vector<std::string> quitSequence;
    std::string quitWhere;
    bool checkRecordAtStart = false;
    bool checkSequenceAtMap = false;
    int restartsChecked = 0;
    std::vector<std::string> problems;
    std::map<std::string, long long> framesOn;  // frames by the screen on top
    // Levels opened before this run.
    size_t levelsAtRunStart = 0;

    void NewRun()
    {
        frame = 0;
        top = nullptr;
        topType.clear();
        since = 0;
        progress = 0;
        eventsSeen = 0;
        queueSeen = 0;
        comicPart = 0;
        lastAction = -100000;
        quitAsked = false;
        stop = false;
        gameMade = false;
        expecting.clear();
        inputs.clear();
        events.clear();
        checkRecordAtStart = quitRecord.has_value();
        checkSequenceAtMap = quitRecord.has_value();
        levelsAtRunStart = levels.size();
    }

    // A fault: the run ends at once.
    void Fail(const std::string& what)
    {
        if (problems.size() < 50)
            problems.push_back("frame " + std::to_string(totalFrames) + ": " + what);
        stop = true;
    }

    void Push(int delay, const SDL_Event& event) { inputs.emplace_back(frame + delay, event); }

    void Click(int x, int y)
    {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = x;
        move.motion.y = y;
        Push(0, move);
        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.state = SDL_PRESSED;
        down.button.x = x;
        down.button.y = y;
        Push(3, down);
        SDL_Event up = down;
        up.type = SDL_MOUSEBUTTONUP;
        up.button.state = SDL_RELEASED;
        Push(5, up);
        lastAction = frame;
    }

    void Key(SDL_Keycode key, SDL_Scancode code)
    {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.state = SDL_PRESSED;
        down.key.keysym.sym = key;
        down.key.keysym.scancode = code;
        Push(0, down);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
        Push(2, up);
        lastAction = frame;
    }

    void Type(const char* text)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
        Push(0, event);
        lastAction = frame;
    }

    // Quits; a quit at a map notes the map's sequence after this.
    void CloseWindow()
    {
        SDL_Event event{};
        event.type = SDL_QUIT;
        Push(0, event);
        quitSequence.clear();
        quitWhere = topType;
        quitAsked = true;
        lastAction = frame;
        expecting = CApplication::kConfirmType;
    }

    // Looks again `frames` frames after this one, not after kRetryFrames.
    void LookAgainIn(int frames) { lastAction = frame - kRetryFrames + frames; }

    // Clicks the top screen's control at its centre when it is shown and
    // enabled; false when it is not there to click. The answer should bring
    // what the table opens when the screen ends with `word`.
    bool ClickControl(GF::Eng::CScreenAbstract& screen, const char* name, const char* word = nullptr)
    {
        const GF::THolder<GF::Eng::CBaseControl> control = screen.FindControl(name);
        if (!control || !control->IsVisible() || !control->IsEnabled())
            return false;
        const GF::TRect<int>& r = control->GetRect();
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        expecting = NextScreens(topType, word != nullptr ? word : name);
        return true;
    }

    void Shot(const std::string& name)
    {
        auto* engine = dynamic_cast<SdlEngine*>(TheEntry().application ? TheEntry().application->GetEngine() : nullptr);
        std::vector<uint32_t> pixels;
        int w = 0;
        int h = 0;
        if (engine == nullptr || !engine->ReadScreenPixels(pixels, &w, &h) ||
            !PngImage::WriteFile((shots / (name + ".png")).string(), pixels.data(), w, h, static_cast<size_t>(w) * 4,
                                 false))
            Fail("no picture of " + name);
    }

    void Frame();
    void Watch(GF::Eng::CScreenAbstract& screen);
    void CheckRestart(GF::Eng::CScreenAbstract& screen);
    void Answer(GF::Eng::CScreenAbstract& screen);
    void AnswerMap(CMapScreen& map);
    bool CheckButtons(CMapScreen& map);
    void AnswerLevel(CGameScreen& screen);
    void PlayKitchen(CGameScreen& screen, CGameField& field);
    void PlayBonus(CHansvelGameField& bonus);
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
    if (base == nullptr || stop)
        return;
    if (base != top || screen->GetTypeName() != topType) {
        top = base;
        topType = screen->GetTypeName();
        since = frame;
        progress = frame;
        lastAction = -100000;
    }
    CheckRestart(*base);
    Watch(*base);
    if (stop || !inputs.empty() || frame - since < kSettleFrames || frame - lastAction < kRetryFrames)
        return;
    Answer(*base);
}

// A screen that does not change for kStuckFrames stops the run; a level in
// play may take its day.
void Player::Watch(GF::Eng::CScreenAbstract& screen)
{
    if (events.size() != eventsSeen) {
        eventsSeen = events.size();
        progress = frame;
    }
    int limit = kStuckFrames;
    if (auto* map = dynamic_cast<CMapScreen*>(&screen)) {
        if (map->Actions().GetQueue().size() != queueSeen) {
            queueSeen = map->Actions().GetQueue().size();
            progress = frame;
        }
    } else if (auto* splash = dynamic_cast<CSplashScreen*>(&screen)) {
        if (splash->GetComicPart() != comicPart) {
            comicPart = splash->GetComicPart();
            progress = frame;
        }
    } else if (auto* game = dynamic_cast<CGameScreen*>(&screen)) {
        if (game->IsPlaying() && game->GetField())
            limit = static_cast<int>(game->GetField()->GetLevel().time) / kFrameMs + kLevelEndFrames;
    }
    if (frame - progress <= limit)
        return;
    Shot("whole_game_stuck");
    Fail(topType + " has not changed for " + std::to_string(frame - progress) + " frames; expected " +
         (expecting.empty() ? std::string("a change") : expecting) + "; " +
         Describe(GetPlayers()->GetCurrentPlayer()));
}

// After a restart: the record as the quit left it (at the first frame, the
// save just read), and at the first map the sequence the quit cut off.
void Player::CheckRestart(GF::Eng::CScreenAbstract& screen)
{
    if (checkRecordAtStart) {
        checkRecordAtStart = false;
        const std::vector<std::string> changes = Changes(*quitRecord, GetPlayers()->GetCurrentPlayer());
        if (!changes.empty())
            Fail("the restart after the quit at " + quitWhere + " lost " + Join(changes) + "; " +
                 Describe(GetPlayers()->GetCurrentPlayer()));
    }
    auto* map = dynamic_cast<CMapScreen*>(&screen);
    if (!checkSequenceAtMap || map == nullptr)
        return;
    checkSequenceAtMap = false;
    ++restartsChecked;
    const std::vector<std::string> sequence = Sequence(*map);
    if (sequence != quitSequence)
        Fail("the restart after the quit at " + quitWhere + " lost the map's sequence: it ran [" +
             Join(quitSequence) + "] and runs [" + Join(sequence) + "] after the restart; " +
             Describe(GetPlayers()->GetCurrentPlayer()));
}

// A level screen made since the last frame: which level it plays.
void Player::NoteLevel()
{
    const GF::THolder<GF::IScreen> found = GF::GetGameManager()->FindScreen(TypeName(ScreenId::Game));
    auto* game = dynamic_cast<CGameScreen*>(found.Get());
    if (game == nullptr || !gameMade)
        return;
    gameMade = false;
    dayClosed = false;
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
    const int number = game->GetLevelNumber();
    levels.push_back({number, levelType, bonus, game->IsReplay()});
    levels.back().byClicks = playKitchens && levelType == CGameScreen::kNormalLevel;
    if (trophyClicked)
        Fail("a click on \"Trophies\" opened level " + std::to_string(number));
    if (bonusLost && levelAfterLostBonus == 0 && continueNamed != 0) {
        levelAfterLostBonus = levelType == CGameScreen::kNormalLevel ? number : -1;
        if (levelType != CGameScreen::kNormalLevel)
            Fail("\"Continue\" offered bonus level " + std::to_string(bonus) +
                 " again after it was lost, instead of the next level");
    }
    if (levelType == CGameScreen::kNormalLevel) {
        if (continueNamed == 0)
            Fail("level " + std::to_string(number) + " opened with no \"Continue\" naming it");
        else if (number != continueNamed)
            Fail("\"Continue\" named level " + std::to_string(continueNamed) + " and opened level " +
                 std::to_string(number));
        continueNamed = 0;
    }
}

void Player::Answer(GF::Eng::CScreenAbstract& screen)
{
    const std::optional<ScreenId> id = ScreenOfType(topType);
    if (topType == CApplication::kConfirmType) {
        if (!quitAsked)
            Fail("a question nobody asked for");
        // The record the exit save writes, for the check of the restart.
        quitRecord = GetPlayers()->GetCurrentPlayer();
        ClickControl(screen, "yes");
        expecting = "the end of the run";
        return;
    }
    if (topType == "new_player_screen") {
        Type("Anna");
        Key(SDLK_RETURN, SDL_SCANCODE_RETURN);
        expecting = "the start screen with a player";
        return;
    }
    if (!id) {
        Fail("an unknown screen " + topType);
        return;
    }
    switch (*id) {
    case ScreenId::Splash:
        if (finalSeen) {
            gameDone = true;
            if (!quitAsked)
                CloseWindow();
        } else if (!ClickControl(screen, "next")) {
            ClickControl(screen, "play", "escape");
        }
        return;
    case ScreenId::Dialog:
        if (!ClickControl(screen, "skip", "escape") && !ClickControl(screen, "next", "escape"))
            ClickControl(screen, "ok", "escape");
        return;
    case ScreenId::Map:
        if (auto* map = dynamic_cast<CMapScreen*>(&screen))
            AnswerMap(*map);
        return;
    case ScreenId::Help:
        Click(400, 500);  // "Skip"
        expecting = NextScreens(topType, "escape");
        return;
    case ScreenId::Game:
        if (auto* game = dynamic_cast<CGameScreen*>(&screen))
            AnswerLevel(*game);
        return;
    case ScreenId::Hint:
        ClickControl(screen, "back", "escape");
        return;
    case ScreenId::Statistic:
        if (playKitchens && !levels.empty() && levels.back().byClicks) {
            // The results of the level won by clicks are in: the record
            // the statistics show is taken, and the run ends.
            restarted = GetPlayers()->GetCurrentPlayer();
            if (!quitAsked)
                CloseWindow();
            return;
        }
        [[fallthrough]];
    case ScreenId::NewRecept:
    case ScreenId::NewIngridient:
    case ScreenId::NewArtefact:
        ClickControl(screen, "ok", "back");
        return;
    case ScreenId::Lose:
        if (!loseABonus || bonusLost || levels.empty() || levels.back().bonusIndex != kLostBonus) {
            Fail("level " + std::to_string(levels.empty() ? 0 : levels.back().number) + " was lost; " +
                 Describe(GetPlayers()->GetCurrentPlayer()));
            return;
        }
        // The lost bonus level is left for the main menu; "Play" and
        // "Continue" must lead on.
        bonusLost = true;
        ClickControl(screen, "main_menu");
        return;
    case ScreenId::Trofy:
        if (continueNamed != 0 && !trophyClicked)
            Fail("\"Continue\" named level " + std::to_string(continueNamed) + " and opened the trophy room");
        trophyClicked = false;
        ClickControl(screen, "exit", "escape");
        return;
    case ScreenId::Final:
        finalSeen = true;
        if (!finalShot && frame - since < kPictureFrames)
            return;
        if (!finalShot) {
            finalShot = true;
            Shot("whole_game_final");
        }
        ClickControl(screen, "next", "escape");
        return;
    default:
        Fail("the player does not expect " + topType);
        return;
    }
}

void Player::AnswerMap(CMapScreen& map)
{
    PlayerRecord& record = GetPlayers()->GetCurrentPlayer();
    if (playKitchens && levels.size() > levelsAtRunStart && levels.back().byClicks) {
        // The last restaurant's levels have no statistics: the map after
        // the level won by clicks ends the run, with the record it shows.
        if (!restarted)
            restarted = record;
        if (!quitAsked)
            CloseWindow();
        return;
    }
    const std::string where = "the map at level " + std::to_string(record.levelNumber) + " (restaurant " +
                              std::to_string(record.restaurant) + ", " + std::to_string(continueClicks) +
                              " levels opened, " + std::to_string(trophyVisited.size()) + " trophy rooms)";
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
        quitSequence = Sequence(map);
        quitWhere = where;
        return;
    }
    const GF::THolder<GF::Eng::CBaseControl> go = map.FindControl("continue");
    if (!go || !go->IsVisible() || !go->IsEnabled()) {
        // A sequence runs (the last one opens the final screen by itself);
        // the card of a finished restaurant waits for a click, which the
        // player makes where the map has nothing to click.
        Click(400, 95);
        expecting = "the end of the map's sequence, or " + NextScreens(topType, "final");
        return;
    }
    if (!CheckButtons(map))
        return;
    if (!mapShots.count(record.restaurant)) {
        mapShots.insert(record.restaurant);
        Shot("whole_game_map_restaurant_" + std::to_string(record.restaurant));
    }
    // The click itself, at a point of the grid in turn: what the map said
    // of that point, it must do.
    const char* name = trophyVisited.count(record.restaurant) ? "continue" : "trophy";
    const GF::THolder<GF::Eng::CBaseControl> button = map.FindControl(name);
    if (!button || !button->IsVisible() || !button->IsEnabled()) {
        Fail("no " + ButtonTitle(name) + " to click on " + where);
        return;
    }
    const GF::TPoint<int> p = GridPoint(button->GetRect(), std::string(name) == "trophy" ? trophyClicks++
                                                                                         : continueClicks++);
    if (std::string(name) == "trophy") {
        trophyVisited.insert(record.restaurant);
        trophyClicked = true;
        expecting = std::string(TypeName(ScreenId::Trofy)) + " (\"Trophies\" clicked at " + At(p) + ")";
    } else {
        continueNamed = GlobalLevelNumber(record.restaurant, record.level);
        expecting = NextScreens(topType, "escape") + " (\"Continue\" clicked at " + At(p) + ")";
    }
    Click(p.x, p.y);
}

// Every point of "Continue" and "Trophies", asked of the map before a click:
// the button takes it, and nothing of the map lies beneath it, neither a
// level icon of the open restaurant nor a restaurant's place.
bool ButtonsFault(CMapScreen& map, const PlayerRecord& record, std::string& fault)
{
    const ProgressMap& content = map.GetProgressMap();
    const int open = content.GetOpenRestaurant();
    for (const char* name : {"continue", "trophy"}) {
        const GF::THolder<GF::Eng::CBaseControl> button = map.FindControl(name);
        if (!button || !button->IsVisible()) {
            fault = "no " + ButtonTitle(name) + " on the map";
            return true;
        }
        const std::string on = " on " + ButtonTitle(name) + " of restaurant " + std::to_string(record.restaurant) +
                               "'s map (level " + std::to_string(record.levelNumber) + ")";
        for (const GF::TPoint<int>& p : Grid(button->GetRect())) {
            const CMapScreen::ClickTarget target = map.TargetAt(p);
            if (target.button != name) {
                fault = "a click at " + At(p) + on + " would " +
                        (target.level >= 0       ? "open level " + std::to_string(target.level)
                         : target.trophyRoom     ? std::string("open the trophy room")
                         : target.button.empty() ? std::string("do nothing")
                                                 : "be " + ButtonTitle(target.button) + "'s");
                return true;
            }
            if (open >= 0) {
                for (const ProgressMapItem& item : content.Row(open)) {
                    if (!item.icon || !item.icon->IsVisible())
                        continue;
                    const GF::TRect<int> r = item.icon->GetBoundingRect();
                    if (r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom) {
                        fault = "the icon of level " + std::to_string(item.level) + " (restaurant " +
                                std::to_string(open + 1) + ") lies at " + At(p) + on;
                        return true;
                    }
                }
            }
            if (const int area = CMapScreen::AreaAt(p.x, p.y); area >= 0) {
                fault = "restaurant " + std::to_string(area + 1) + "'s place lies at " + At(p) + on;
                return true;
            }
        }
    }
    return false;
}

bool Player::CheckButtons(CMapScreen& map)
{
    ++mapsChecked;
    std::string fault;
    if (!ButtonsFault(map, GetPlayers()->GetCurrentPlayer(), fault))
        return true;
    Shot("whole_game_map_fault");
    Fail(fault);
    return false;
}

void Player::AnswerLevel(CGameScreen& screen)
{
    expecting = std::string(TypeName(ScreenId::Statistic)) + ", " + TypeName(ScreenId::Dialog) + " or " +
                TypeName(ScreenId::Lose) + " (the level's end)";
    if (auto* bonus = dynamic_cast<CHansvelGameField*>(screen.GetField().Get())) {
        if (loseABonus && !bonusLost && bonus->GetBonusIndex() == kLostBonus) {
            // The day closed at once, with nothing found: lost.
            if (!dayClosed)
                Key(SDLK_9, SDL_SCANCODE_9);
            dayClosed = true;
            return;
        }
        PlayBonus(*bonus);
        return;
    }
    auto* field = dynamic_cast<CGameField*>(screen.GetField().Get());
    if (field != nullptr && !levels.empty() && levels.back().byClicks) {
        PlayKitchen(screen, *field);
        return;
    }
    Key(SDLK_1, SDL_SCANCODE_1);  // the developer key that wins the level
}

// Whether the kitchen could take a step of `rules` now, as its card shows:
// an ingredient before the current (device) step not yet given to the cook
// whose store is free, or the device step once everything before it is
// done and the device is free.
bool HasWorkNow(CGameField& field, const COrderRules& rules)
{
    if (rules.IsBeingServed())
        return false;
    auto free = [&](int step) {
        const std::string& name = rules.GetIngredient(step).objectName;
        for (const GF::THolder<CCookObject>& object : field.GetKitchenObjects())
            if (object->GetName() == name && object->IsUsable() && object->IsActive())
                return true;
        return false;
    };
    const int current = rules.GetCurrentStep();
    for (int step = 0; step < current && step < rules.GetStepCount(); ++step)
        if (!rules.IsStepFlagSet(step) && free(step))
            return true;
    return current < rules.GetStepCount() && rules.GetStepsDone() == current && !rules.IsBusy() &&
           !rules.IsStepFlagSet(current) && free(current);
}

// Every step made and none under way: the dish waits for the plate.
bool DishMade(const COrderRules& rules)
{
    return !rules.IsBeingServed() && !rules.IsBusy() && rules.GetClaimedSteps() == rules.GetStepCount() &&
           rules.GetStepsDone() == rules.GetStepCount();
}

// One look of the kitchen's player, a quick one who keeps the cook busy:
// one click at a time, as often as a hand clicks. The selected order's
// dish goes to the plate when it is made; else its next step is clicked
// where the kitchen gives it, ahead of the cook (her queue takes the
// clicks in turn), each of its free ingredients in turn and the device
// once they are in; with nothing to click on it (a device works, the cook
// still carries what it needs), the player turns to the card of another
// order: a dish made first, then one with a step to click, the least
// patient first. Once the level is won (its first star; gold in the last
// restaurant, which wins with nothing less) the day is closed.
void Player::PlayKitchen(CGameScreen& screen, CGameField& field)
{
    const int needed = GetPlayers()->GetCurrentPlayer().restaurant == kRestaurantCount ? 3 : 1;
    levels.back().money = field.GetMoney();
    if (field.GetRank() >= needed) {
        if (!dayClosed) {
            // The last restaurant's kitchen as its gold is won, for a look.
            if (needed > 1)
                Shot("whole_game_clicks_level_" + std::to_string(levels.back().number));
            Key(SDLK_9, SDL_SCANCODE_9);
        }
        dayClosed = true;
        return;
    }
    LookAgainIn(1);
    if (!screen.IsPlaying() || field.GetInputState() != CGameField::InputState::Ready)
        return;
    CReceptPanel& panel = field.GetPanel();
    const GF::THolder<CZacaz> selected = panel.GetSelected();
    if (selected && selected->Rules().IsReadyToServe() && !selected->Rules().IsBeingServed()) {
        if (const GF::TAnimationPtr& plate = field.GetPlate(); plate && plate->IsFinished()) {
            const GF::TRect<int> r = plate->GetBoundingRect();
            Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            LookAgainIn(kClickFrames);
        }
        return;
    }
    if (selected && !selected->Rules().IsBeingServed() && field.CookQueueSize() < kQueueAhead) {
        for (const GF::THolder<CCookObject>& object : field.GetKitchenObjects()) {
            if (!object->IsUsable() || !object->IsActive())
                continue;
            const bool device =
                object->GetDescript() && object->GetDescript()->deviceKind != CObjectDescript::kIngredientStore;
            int step = selected->Rules().NextStepForSupplier(object->GetName());
            if (step < 0 && device)
                step = selected->Rules().StepForSupplier(object->GetName());
            if (step < 0)
                continue;
            const GF::TRect<int>& r = object->GetRect();
            for (int y = (r.top + r.bottom) / 2; y < r.bottom; y += 4) {
                for (const int x : {(r.left + r.right) / 2, (3 * r.left + r.right) / 4, (r.left + 3 * r.right) / 4}) {
                    if (field.FindObjectAt({static_cast<float>(x), static_cast<float>(y)}) == object) {
                        Click(x, y);
                        LookAgainIn(kClickFrames);
                        return;
                    }
                }
            }
        }
    }
    if (!panel.IsIdle() || (selected && selected->Rules().IsBeingServed()))
        return;
    GF::THolder<CZacaz> best;
    bool bestMade = false;
    for (const GF::THolder<CZacaz>& order : panel.GetOrders()) {
        if (order.Get() == selected.Get() || order->IsDetached() || !order->GetCard())
            continue;
        const bool made = DishMade(order->Rules());
        if (!made && !HasWorkNow(field, order->Rules()))
            continue;
        if (!best || (made && !bestMade) ||
            (made == bestMade && order->Rules().GetPatience() < best->Rules().GetPatience())) {
            best = order;
            bestMade = made;
        }
    }
    if (!best)
        return;
    const GF::TRect<int> r = best->GetCard()->GetBoundingRect();
    for (int y = (r.top + r.bottom) / 2; y < r.bottom; y += 4) {
        const GF::TPoint<float> at{static_cast<float>((r.left + r.right) / 2), static_cast<float>(y)};
        if (panel.HitTest(at) == best) {
            Click(static_cast<int>(at.x), y);
            LookAgainIn(kClickFrames);
            return;
        }
    }
}

void Player::PlayBonus(CHansvelGameField& bonus)
{
    if (bonus.GetKind() == CHansvelGameField::kCatch) {
        // At the first thrown object in the air.
        for (const GF::THolder<CFlyObject>& flight : bonus.GetCatchable()) {
            if (const GF::TAnimationPtr target = flight->GetFirstTarget()) {
                const GF::TRect<int> r = target->GetBoundingRect();
                Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                LookAgainIn(6);
                return;
            }
        }
        return;
    }
    // The search: an object the order card asks for, clicked where its
    // picture is (a thin picture may be empty in its middle); the
    // kitchen's stores in turn when none is to be seen.
    if (const GF::THolder<CZacaz> order = bonus.GetPanel().GetSelected()) {
        for (const GF::THolder<CCookObject>& object : bonus.GetKitchenObjects()) {
            if (!object->IsActive() || !object->IsUsable() || order->Rules().NextStepForSupplier(object->GetName()) < 0)
                continue;
            const GF::TRect<int>& r = object->GetRect();
            for (int y = (r.top + r.bottom) / 2; y < r.bottom; y += 4) {
                for (const int x : {(r.left + r.right) / 2, (3 * r.left + r.right) / 4, (r.left + 3 * r.right) / 4}) {
                    const GF::TPoint<float> at{static_cast<float>(x), static_cast<float>(y)};
                    if (bonus.FindObjectAt(at) == object) {
                        Click(x, y);
                        LookAgainIn(6);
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
    LookAgainIn(6);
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
        // A fault ends the run at once.
        return running && !g_player->stop;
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

// Every screen the flow made answers a row of the table for a screen that
// ended (finished or closed) with its word in the same frame, before it was
// made; and an end whose only row opens a screen made one. The run's first
// screen, `first`, is the application's own.
std::vector<std::string> CheckAgainstTheTable(const std::vector<ScreenEvent>& events,
                                              const std::string& first = CApplication::kSplashType)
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
        if (!answered && !(&event == &events.front() && event.type == first))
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

    // One start of the game, played until it ends (or a fault stops it);
    // `startLevel` opens that level at once, as PPP_START_LEVEL does. The
    // log of the run.
    std::string Run(const std::string& name, const char* startLevel = nullptr)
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
        ScopedEnv start("PPP_START_LEVEL", startLevel);
        ScopedEnv bonus("PPP_START_BONUS", nullptr);
        ScopedEnv devScreen("PPP_DEV_SCREEN", nullptr);
        ScopedEnv devHint("PPP_DEV_HINT", nullptr);
        TheEntry().applicationFactory = CreateWatchedApplication;
        // What the player reads: every text each layout showed.
        GF::Eng::CDrawnTexts::Listen([this](uint64_t, const std::vector<GF::Eng::DrawnText>& texts) {
            for (const GF::Eng::DrawnText& text : texts)
                drawn_[text.layout].insert(text.text);
        });
        char program[] = "game";
        char* argv[] = {program, nullptr};
        const int status = RunProgram(1, argv);
        GF::Eng::CDrawnTexts::Listen({});
        if (!player_.stop) {
            EXPECT_EQ(status, 0) << TempDir::ReadFile(log);
        }
        TheEntry().applicationFactory = nullptr;
        std::filesystem::copy_file(log, std::filesystem::path(kArtefacts) / (name + ".log"),
                                   std::filesystem::copy_options::overwrite_existing);
        for (const std::string& fault :
             CheckAgainstTheTable(player_.events, startLevel ? TypeName(ScreenId::Game) : CApplication::kSplashType))
            player_.Fail(name + ": " + fault);
        return TempDir::ReadFile(log);
    }

    // Runs until the player is done with the game (one run, or a start
    // again at every map), or a fault or a run that ends by itself stops
    // it; true when she is done.
    bool PlayOn(const std::string& name)
    {
        const auto start = std::chrono::steady_clock::now();
        const long long framesBefore = player_.totalFrames;
        int runs = 0;
        // The chained play has some sixty maps; more starts than that are a
        // game going round in circles.
        constexpr int kMaxRuns = 100;
        while (!player_.gameDone && player_.problems.empty() && runs < kMaxRuns) {
            const std::string log = Run(name + "_" + std::to_string(++runs));
            // A run ends where the player quit (at the start screen after
            // the final one, or at a map); one that ends otherwise has lost
            // its way.
            if (!player_.quitAsked && player_.problems.empty())
                player_.Fail("the run ended by itself on " + player_.topType + "; " +
                             Describe(GetPlayers()->GetCurrentPlayer()) + "\n" + log);
        }
        if (!player_.gameDone && player_.problems.empty())
            player_.Fail(std::to_string(runs) + " starts did not finish the game; the last quit at " +
                         player_.quitWhere);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s: %d run(s), %lld frames of %d ms, %.1f s\n", name.c_str(), runs,
                    player_.totalFrames - framesBefore, kFrameMs, seconds);
        for (const std::string& problem : player_.problems)
            ADD_FAILURE() << problem;
        return player_.gameDone && player_.problems.empty();
    }

    void PrintFrames() const
    {
        for (const LevelOpened& level : player_.levels)
            std::printf("  level %d (kind %d%s): %d frames\n", level.number, level.levelType,
                        level.byClicks ? ", by clicks" : "", level.frames);
        for (const auto& [type, n] : player_.framesOn)
            std::printf("  frames on %s: %lld\n", type.c_str(), n);
    }

    // A restart at once after the game was finished: the finished game's
    // map, and the record the map found.
    PlayerRecord RestartAtTheEnd(const std::string& name)
    {
        const std::string save = TempDir::ReadFile(dir_.path() / "save" / "Setting");
        EXPECT_FALSE(save.empty());
        player_.atMap = AtMap::Quit;
        player_.finalSeen = false;
        player_.restarted.reset();
        player_.screens.clear();
        Run(name);
        for (const std::string& problem : player_.problems)
            ADD_FAILURE() << problem;
        EXPECT_EQ(player_.screens, (std::vector<std::string>{TypeName(ScreenId::Splash), TypeName(ScreenId::Map),
                                                              CApplication::kConfirmType}));
        EXPECT_EQ(TempDir::ReadFile(dir_.path() / "save" / "Setting"), save) << "a look at the map changed the save";
        return player_.restarted.value_or(PlayerRecord());
    }

    // The save at the end of a whole game: every level won, every story
    // told, the game finished.
    static void ExpectTheGameFinished(const PlayerRecord& record)
    {
        EXPECT_TRUE(record.gameFinished);
        EXPECT_EQ(record.restaurant, kRestaurantCount);
        for (int n = 1; n <= kLevelCount; ++n)
            EXPECT_GT(record.levelRank[static_cast<size_t>(n - 1)], 0) << "level " << n << " is not won in the save";
        for (size_t i = 0; i < record.storyBefore.size(); ++i) {
            EXPECT_EQ(record.storyBefore[i], PlayerRecord::kNoStory) << "the story before level " << i + 1
                                                                     << " is untold";
            EXPECT_EQ(record.storyAfter[i], PlayerRecord::kNoStory) << "the story after level " << i << " is untold";
        }
        EXPECT_TRUE(record.introShown);
        EXPECT_FALSE(record.helpPending);
    }

    // The texts the player read at the moments that matter: each layout
    // drawn, and only ever with the text of its key in the game's table
    // (a layout that names another text shows its neighbour's).
    void ExpectTextsRead(const std::vector<std::pair<const char*, const char*>>& layoutKeys) const
    {
        const std::string bytes = TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Binary" / "textdata.txt");
        CTextTable table;
        ASSERT_TRUE(table.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        for (const auto& [layout, key] : layoutKeys) {
            ASSERT_TRUE(table.Contains(key)) << key;
            const auto found = drawn_.find(layout);
            if (found == drawn_.end()) {
                ADD_FAILURE() << "the layout \"" << layout << "\" was never drawn";
                continue;
            }
            for (const std::u16string& text : found->second)
                EXPECT_EQ(GF::Utf16ToUtf8(text), GF::Utf16ToUtf8(table.GetText(key)))
                    << "the layout \"" << layout << "\" showed another text than \"" << key << "\"";
        }
    }

    static constexpr const char* kArtefacts = PPP_ARTEFACT_DIR;
    TempDir dir_;
    Player player_;
    std::map<std::string, std::set<std::u16string>> drawn_;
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
    player_.atMap = AtMap::Play;
    player_.loseABonus = true;
    const bool done = PlayOn("whole_game");
    PrintFrames();
    ASSERT_TRUE(done) << "the game was not played to its end; last screen " << player_.topType;

    // Every restaurant level once, in order, none of them a replay; and the
    // six bonus levels, each after the level it follows, the lost first one
    // not again: "Continue" went on to the next level.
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
    EXPECT_TRUE(player_.bonusLost);
    EXPECT_GT(player_.levelAfterLostBonus, 0) << "no level came after the lost bonus level";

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
    // lead to a story instead, and the lost bonus level; the trophy room at
    // each restaurant's first map besides its news (the lost bonus level's
    // way back through the main menu leads to the map the statistics would
    // have led to); the buttons checked on every map but the finished
    // game's, which opens the final screen by itself.
    EXPECT_EQ(seen.at("stories"), 46);
    EXPECT_EQ(seen.at("statistics"), kLevelCount + 5 - (kLevelCount - GlobalLevelNumber(kRestaurantCount, 0)));
    EXPECT_EQ(seen.at("new recipes"), 31);
    EXPECT_EQ(seen.at("new ingredients"), 26);
    EXPECT_EQ(seen.at("maps"), 51 + kRestaurantCount);
    EXPECT_EQ(player_.mapsChecked, seen.at("maps") - 1);
    EXPECT_EQ(seen.at("final screens"), 1);
    EXPECT_EQ(player_.mapShots.size(), static_cast<size_t>(kRestaurantCount));

    // What the player read at the moments that matter: the day's closed
    // sign, the award banners, the level's end, the trophy room and its
    // notices, the screens' titles, the lose screen and the final screen.
    ExpectTextsRead({
        {"hud_closed", "kitchen_closed"},
        {"star_text_1_b", "star_text_1_b"},
        {"star_text_2", "star_text_2"},
        {"star_text_3", "star_text_3"},
        {"level_complete", "level_complete"},
        {"trofy_title", "trofy_title"},
        {"trofy_new", "trofy_new"},
        {"trofy_notice_1", "trofy_notice_1"},
        {"trofy_notice_2", "trofy_notice_2"},
        {"trofy_notice_3", "trofy_notice_3"},
        {"title_new", "title_new_player"},
        {"title_results", "title_results"},
        {"caption_first", "caption_1"},
        {"caption_more", "caption_2"},
        {"title_recipes", "title_recipes"},
        {"title_lost", "title_lost"},
        {"title_final", "title_final"},
        {"final_1", "final_1"},
        {"final_5", "final_5"},
    });

    // A new start with "Play" lands on the finished game's map; the save
    // holds the finished game and the lost bonus level unwon.
    const PlayerRecord record = RestartAtTheEnd("whole_game_again");
    ExpectTheGameFinished(record);
    for (size_t i = 0; i < record.bonusScore.size(); ++i)
        EXPECT_EQ(record.bonusScore[i] > 0, static_cast<int>(i) + 1 != kLostBonus) << "bonus level " << i + 1;
}

// The first level of each restaurant but the last, won by clicks in the
// kitchen from a start at that level: the level ends won, by what the cook
// earned, and its statistics come with the rank and money in the record.
TEST_F(WholeGameTest, TheFirstLevelOfEachRestaurantIsWonByClicksInTheKitchen)
{
    // Whether each kitchen can be won by clicks is the game's own rule: the
    // optimised build plays it. Built with AddressSanitizer, the kitchen's
    // click paths are looked over by the level played by clicks, the
    // kitchen's play suite and its fuzz target.
    if (kAddressSanitized)
        GTEST_SKIP() << "played on the optimised build";
    player_.playKitchens = true;
    const auto start = std::chrono::steady_clock::now();
    // The first level of each restaurant but the last, then the level of
    // the last restaurant that a quick player wins.
    std::vector<int> played;
    for (int restaurant = 1; restaurant < kRestaurantCount; ++restaurant)
        played.push_back(GlobalLevelNumber(restaurant, 1));
    played.push_back(kLastRestaurantClicksLevel);
    for (const int level : played) {
        if (!player_.problems.empty())
            break;
        SCOPED_TRACE("level " + std::to_string(level));
        player_.continueNamed = level;
        player_.restarted.reset();
        player_.quitRecord.reset();
        const size_t opened = player_.levels.size();
        Run("whole_game_clicks_" + std::to_string(level), std::to_string(level).c_str());
        if (!player_.quitAsked && player_.problems.empty())
            player_.Fail("the run ended by itself on " + player_.topType);
        for (const std::string& problem : player_.problems)
            ADD_FAILURE() << problem;
        ASSERT_EQ(player_.levels.size(), opened + 1);
        EXPECT_EQ(player_.levels.back().number, level);
        EXPECT_TRUE(player_.levels.back().byClicks);
        ASSERT_TRUE(player_.restarted.has_value())
            << "no statistics after the level; the kitchen showed $" << player_.levels.back().money << " after "
            << player_.levels.back().frames << " frames";
        const size_t slot = static_cast<size_t>(level - 1);
        EXPECT_GT(player_.restarted->levelRank[slot], 0);
        EXPECT_GT(player_.restarted->levelScore[slot], 0);
        std::printf("  level %d won by clicks in %d frames: rank %d, $%d\n", level, player_.levels.back().frames,
                    player_.restarted->levelRank[slot], player_.restarted->levelScore[slot]);
    }
    std::printf("The first levels by clicks: %lld frames, %.1f s\n", player_.totalFrames,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

// Again from a new player, quitting at every map the first time it shows
// (while its sequence runs) and starting the game again: each restart finds
// the record as the quit left it and plays the map's sequence again. First
// the end of the game, from a start at the last level: its map, quit while
// the finished game's sequence runs, must lead to the final screen after
// the restart.
TEST_F(WholeGameTest, QuittingAtEveryMapAndStartingAgainLosesNothing)
{
    // Sixty starts of the game in one process, each drawn in software: the
    // optimised build plays them. Built with AddressSanitizer, the straight
    // play's restart and the other end-to-end games' quits and starts look
    // for memory errors on those paths.
    if (kAddressSanitized)
        GTEST_SKIP() << "played on the optimised build";
    player_.atMap = AtMap::QuitFirst;
    player_.continueNamed = kLevelCount;
    Run("whole_game_end_1", "50");
    if (!player_.quitAsked && player_.problems.empty())
        player_.Fail("the start at the last level ended by itself on " + player_.topType);
    ASSERT_TRUE(PlayOn("whole_game_end_again")) << "the game did not end after a quit at its last map";
    EXPECT_EQ(player_.restartsChecked, 1);
    EXPECT_TRUE(player_.finalSeen);

    // The whole game.
    std::filesystem::remove_all(dir_.path() / "save");
    player_ = Player{};
    player_.shots = dir_.path();  // the pictures of the straight play are kept
    player_.atMap = AtMap::QuitFirst;
    const bool done = PlayOn("whole_game_chained");
    PrintFrames();
    ASSERT_TRUE(done);
    EXPECT_GT(player_.mapsQuit.size(), 50u);
    EXPECT_EQ(player_.restartsChecked, static_cast<int>(player_.mapsQuit.size()));

    const PlayerRecord record = RestartAtTheEnd("whole_game_chained_again");
    ExpectTheGameFinished(record);
    for (const int32_t score : record.bonusScore)
        EXPECT_GT(score, 0) << "a bonus level is not won in the chained save";
}

}  // namespace

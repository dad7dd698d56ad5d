#include "game/flow/Application.h"

#include <cstdlib>

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineLog.h"
#include "framework/media/SmoothShow.h"
#include "framework/resources/ResourceCache.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/flow/book/CookingBookScreen.h"
#include "game/flow/players/Players.h"
#include "game/flow/players/SaveBlock.h"
#include "game/flow/screens/CookChangePlayerScreen.h"
#include "game/flow/screens/CreditsScreen.h"
#include "game/flow/screens/DialogScreen.h"
#include "game/flow/screens/FinalScreen.h"
#include "game/flow/screens/GameScreen.h"
#include "game/flow/screens/HelpScreen.h"
#include "game/flow/screens/HighScoreScreen.h"
#include "game/flow/screens/HintScreen.h"
#include "game/flow/screens/InGameMenuScreen.h"
#include "game/flow/screens/LoseScreen.h"
#include "game/flow/screens/MainMenuScreen.h"
#include "game/flow/screens/MapScreen.h"
#include "game/flow/screens/NewArtefactScreen.h"
#include "game/flow/screens/NewIngridientScreen.h"
#include "game/flow/screens/NewReceptScreen.h"
#include "game/flow/screens/SplashScreen.h"
#include "game/flow/screens/StatisticScreen.h"
#include "game/flow/screens/TrofyScreen.h"
#include "game/flow/tables/GlobalObjects.h"
#include "game/flow/tables/ReceptTable.h"
#include "game/kitchen/effects/HintPopup.h"
#include "game/common/effects/HintTable.h"
#include "game/common/player/ICurrentPlayer.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/common/files/RestaurantLevels.h"
#include "platform/DevKeys.h"
#include "platform/ProcessClock.h"

namespace {

// Screens the flow opens, with the layouts it opens them with.
constexpr const char* kMapType = "MapScreen";
constexpr const char* kMapLayout = "ProgressMap.map";
constexpr const char* kGameType = "GameScreen";
constexpr const char* kGameLayout = "interfaces.interface";
constexpr const char* kDialogType = "DialogScreen";
constexpr const char* kDialogLayout = "dialog.dialog_screen";
constexpr const char* kTrofyType = "TrofyScreen";
constexpr const char* kTrofyLayout = "trofyroom.trofy";
constexpr const char* kBookType = "CookingBookScreen";
constexpr const char* kBookLayout = "cookingbook.cookingbook";
constexpr const char* kHelpType = "HelpScreen";
constexpr const char* kOptionsType = "InGameMenuScreen";
constexpr const char* kOptionsLayout = "main_menu.options_screen";
constexpr const char* kChangePlayerType = "CookChangePlayerScreen";

// The scene of a screen of the framework's kind; empty for another.
GF::THolder<GF::IScene> SceneOf(const GF::THolder<GF::IScreen>& screen)
{
    auto* base = dynamic_cast<GF::Eng::CScreenAbstract*>(screen.Get());
    return base != nullptr ? base->GetScene() : GF::THolder<GF::IScene>();
}

int GetSwitch(const char* key)
{
    return GF::GetGameProperties()->GetInt(key);
}

void SetSwitch(const char* key, int value)
{
    GF::GetGameProperties()->SetInt(key, value);
}

}  // namespace

CApplication::CApplication(IEngine* engine)
{
    m_engine = engine;
    if (m_engine != nullptr)
        m_engine->System_SetStateString(ENG_STATE_ICON, "107");
    m_created = GF::CreateDelegate(this, &CApplication::OnScreenCreated);
    m_finished = GF::CreateDelegate(this, &CApplication::OnScreenFinished);
    m_confirmClosed = GF::CreateDelegate(this, &CApplication::OnConfirmScreenClosed);
    m_save = GF::CreateDelegate(this, &CApplication::OnSaveData);
    m_load = GF::CreateDelegate(this, &CApplication::OnLoadData);
    m_defaults = GF::CreateDelegate(this, &CApplication::ApplyVolumes);
}

CApplication::~CApplication()
{
    if (InstalledHintPage() == &HintScreenPage())
        InstallHintPage(nullptr);
    RemoveDelegates();
    m_closeHandlers.clear();
}

void CApplication::RemoveDelegates()
{
    if (!m_gameManager)
        return;
    m_gameManager->ScreenCreatedList().Remove(m_created);
    m_gameManager->ScreenFinishedList().Remove(m_finished);
    m_gameManager->LoadDataList().Remove(m_load);
    m_gameManager->SaveDataList().Remove(m_save);
    m_gameManager->DefaultsAppliedList().Remove(m_defaults);
}

bool CApplication::Init()
{
    if (!GF::Eng::CApplication::Init())
        return false;
    // The game's own process-wide objects, made in their order so that the
    // shutdown releases them in the reverse one.
    MakeGlobalObjects();
    RequestInterfaceTextures();
    RegisterScreenHandlers();
    RegisterDelegates();
    m_gameManager->LoadSettings();
    // The kitchen's object descriptions and recipes, read once for the game.
    LoadObjectDescripts();
    LoadRecepts();
    LogProcessTime("game tables read");
    RegisterScreens();
    // The kitchen opens its hint pages as this flow's hint screen.
    InstallHintPage(&HintScreenPage());
    if (StartLevelAtOnce())
        return true;
    m_gameManager->CreateScreen(kSplashType, kSplashLayout, nullptr, nullptr);
    if (const GF::THolder<GF::IScreen> splash = m_gameManager->FindScreen(kSplashType))
        splash->Activate();
    OpenDeveloperScreen();
    return true;
}

bool CApplication::StartLevelAtOnce()
{
    // PPP_START_LEVEL=N (tests and replays) plays level N straight away with
    // a scratch player, skipping the front door; PPP_START_BONUS=N (1 to 6)
    // plays bonus level N at the level number it follows.
    int bonusKind = 0;
    long level = 0;
    if (const char* bonus = std::getenv("PPP_START_BONUS"); bonus != nullptr && *bonus != '\0') {
        char* end = nullptr;
        const long index = std::strtol(bonus, &end, 10);
        for (const CPlayers::BonusLevel& place : CPlayers::kBonusLevels)
            if (*end == '\0' && place.index == index) {
                level = place.levelNumber;
                bonusKind = place.kind;
            }
        if (bonusKind == 0) {
            GF::EngineLog("PPP_START_BONUS is not a bonus level from 1 to %zu: %s", CPlayers::kBonusLevels.size(),
                          bonus);
            return false;
        }
    } else {
        const char* value = std::getenv("PPP_START_LEVEL");
        if (value == nullptr || *value == '\0')
            return false;
        char* end = nullptr;
        level = std::strtol(value, &end, 10);
        if (*end != '\0' || level < 1 || level > kLevelCount) {
            GF::EngineLog("PPP_START_LEVEL is not a level number from 1 to %d: %s", kLevelCount, value);
            return false;
        }
    }
    // The scratch player is no player's: without a save folder of its own
    // (PPP_SAVE_DIR) the run writes nothing to the save file.
    if (const char* saveDir = std::getenv("PPP_SAVE_DIR"); saveDir == nullptr || *saveDir == '\0') {
        GF::EngineLog("PPP_START_LEVEL without PPP_SAVE_DIR: nothing of this run is saved");
        m_gameManager->DisableSaving();
    }
    const GF::THolder<CPlayers> players = GetPlayers();
    const std::u16string name = u"Scratch cook";
    players->AddPlayer(name);
    players->SelectPlayer(name);
    PlayerRecord& record = players->GetCurrentPlayer();
    const int number = static_cast<int>(level);
    record.restaurant = RestaurantOfLevel(number);
    record.level = number - GlobalLevelNumber(record.restaurant, 0);
    record.levelNumber = number;
    record.helpPending = false;
    record.mapIntroPending = false;
    // A replay plays the level alone: no hint page stops it, except the
    // developer's hint PPP_DEV_HINT (with the developer keys on), kept for a
    // look at that page where the level shows it.
    record.hintFlags.fill(false);
    if (DevKeysEnabled() && std::getenv("PPP_DEV_HINT") != nullptr)
        if (const int hint = DeveloperHintIndex(); hint >= 0)
            record.hintFlags[static_cast<size_t>(hint)] = true;
    SetSwitch("level_type", bonusKind);
    GF::EngineLog("PPP_START_LEVEL: level %d, level type %d", number, bonusKind);
    m_gameManager->CreateScreen(kGameType, kGameLayout, nullptr, nullptr);
    if (const GF::THolder<GF::IScreen> game = m_gameManager->FindScreen(kGameType))
        game->Activate();
    return true;
}

void CApplication::OpenDeveloperScreen()
{
    // With the developer keys on, PPP_DEV_SCREEN opens the trophy room, the
    // cooking book, a hint's page, the help or a story straight away, for a
    // look at screens the flow reaches only late in a game.
    if (!DevKeysEnabled())
        return;
    const char* type = std::getenv("PPP_DEV_SCREEN");
    if (type == nullptr)
        return;
    const std::string wanted = type;
    if (wanted == kTrofyType)
        m_gameManager->ShowScreen(kTrofyType, kTrofyLayout, nullptr, nullptr);
    else if (wanted == kBookType)
        m_gameManager->ShowScreen(kBookType, kBookLayout, nullptr, nullptr);
    else if (wanted == CHintScreen::kType)
        OpenDeveloperHint();
    else if (wanted == kHelpType)
        m_gameManager->ShowScreen(kHelpType, "", nullptr, nullptr);
    else if (wanted == kDialogType)
        OpenDeveloperStory();
    else
        GF::EngineLog("PPP_DEV_SCREEN names no screen to open: %s", type);
}

void CApplication::OpenDeveloperStory()
{
    // Story PPP_DEV_STORY (0 when unset) before the current player's level;
    // a player is made when there is none, as the dialog plays the story of
    // a player's record.
    int story = 0;
    if (const char* text = std::getenv("PPP_DEV_STORY")) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        story = end != text && *end == 0 && value >= 0 && value <= PlayerRecord::kMaxStoryId ? static_cast<int>(value)
                                                                                             : -1;
    }
    if (story < 0) {
        GF::EngineLog("PPP_DEV_STORY names no story");
        return;
    }
    const GF::THolder<CPlayers> players = GetPlayers();
    if (players->GetPlayerTable().empty())
        players->AddPlayer(u"Lili");
    PlayerRecord& record = players->GetCurrentPlayer();
    record.levelNumber = 1;
    record.storyBefore[0] = story;
    SetSwitch("start_level_dialog", 0);
    m_gameManager->ShowScreen(kDialogType, kDialogLayout, nullptr, nullptr);
}

int CApplication::DeveloperHintIndex()
{
    // PPP_DEV_HINT: an index of the hint table, 5 when unset, -1 when it
    // names none.
    const char* text = std::getenv("PPP_DEV_HINT");
    if (text == nullptr)
        return 5;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == 0 && value >= 0 && value < HintTable::kCount ? static_cast<int>(value) : -1;
}

void CApplication::OpenDeveloperHint()
{
    // The page of hint PPP_DEV_HINT (an index of the hint table, 5 when
    // unset) over the start screen, whether or not the player has seen it.
    const int index = DeveloperHintIndex();
    const HintRecord* record = GetHintTable()->Find(index);
    if (record == nullptr || !record->screen) {
        GF::EngineLog("PPP_DEV_HINT names no hint with a page");
        return;
    }
    GF::THolder<GF::IScene> scene;
    if (auto* top = dynamic_cast<GF::Eng::CScreenAbstract*>(m_gameManager->GetTopScreen().Get()))
        scene = top->GetScene();
    ShowHintScreen(index, scene);
}

void CApplication::RequestInterfaceTextures()
{
    // The first screen draws few of the group's textures; waiting for all
    // of them would hold its first frame back. They load one after each
    // frame instead, and a texture drawn before its turn loads when it is
    // drawn.
    const GF::THolder<GF::Eng::CResourceCache> cache = GF::Eng::CResourceCache::Instance();
    cache->RequestGroup(kInterfaceGroup);
    cache->StartRequested();
    m_interfaceTexturesPending = true;
}

void CApplication::LoadInterfaceTextureStep()
{
    if (!m_interfaceTexturesPending)
        return;
    // The cache counts every entry of the group once, loaded or failed, and
    // each step moves on by one entry, so the steps end after one per
    // texture whatever the files hold.
    const GF::THolder<GF::Eng::CResourceCache> cache = GF::Eng::CResourceCache::Instance();
    if (cache->GetProgress() < 1.0f)
        cache->LoadNext();
    m_interfaceTexturesPending = cache->GetProgress() < 1.0f;
}

void CApplication::RegisterScreenHandlers()
{
    using Handler = void (CApplication::*)(GF::THolder<GF::IScreen>);
    static constexpr std::pair<const char*, Handler> kHandlers[] = {
        {"TrofyScreen", &CApplication::OnTrofyScreenClosed},
        {"MapScreen", &CApplication::OnMapScreenClosed},
        {"GameScreen", &CApplication::OnGameScreenClosed},
        {"CookingBookScreen", &CApplication::OnCookingBookScreenClosed},
        {"StatisticScreen", &CApplication::OnStatisticScreenClosed},
        {"InGameMenuScreen", &CApplication::OnInGameMenuScreenClosed},
        {"MainMenuScreen", &CApplication::OnMainMenuScreenClosed},
        {"SplashScreen", &CApplication::OnSplashScreenClosed},
        {"DialogScreen", &CApplication::OnDialogScreenClosed},
        {"LoseScreen", &CApplication::OnLoseScreenClosed},
        {"FinalScreen", &CApplication::OnFinalScreenClosed},
        {"HintScreen", &CApplication::OnHintScreenClosed},
        {"HelpScreen", &CApplication::OnHelpScreenClosed},
        {"NewReceptScreen", &CApplication::OnNewReceptScreenClosed},
    };
    for (const auto& [type, handler] : kHandlers)
        m_closeHandlers[type] = GF::CreateDelegate(this, handler);
}

void CApplication::RegisterDelegates()
{
    m_gameManager->ScreenCreatedList().Add(m_created);
    m_gameManager->ScreenFinishedList().Add(m_finished);
    m_gameManager->LoadDataList().Add(m_load);
    m_gameManager->SaveDataList().Add(m_save);
    m_gameManager->DefaultsAppliedList().Add(m_defaults);
}

void CApplication::RegisterScreens()
{
    static constexpr std::pair<const char*, GF::THolder<GF::IScreen> (*)()> kScreens[] = {
        {"NewReceptScreen", &CreateNewReceptScreen},
        {"HelpScreen", &CreateHelpScreen},
        {"HintScreen", &CreateHintScreen},
        {"NewArtefactScreen", &CreateNewArtefactScreen},
        {"FinalScreen", &CreateFinalScreen},
        {"LoseScreen", &CreateLoseScreen},
        {"TrofyScreen", &CreateTrofyScreen},
        {"MapScreen", &CreateMapScreen},
        {"GameScreen", &CreateGameScreen},
        {"CookingBookScreen", &CreateCookingBookScreen},
        {"StatisticScreen", &CreateStatisticScreen},
        {"InGameMenuScreen", &CreateInGameMenuScreen},
        {"MainMenuScreen", &CreateMainMenuScreen},
        {"SplashScreen", &CreateSplashScreen},
        {"DialogScreen", &CreateDialogScreen},
        {"HighScoreScreen", &CreateHighScoreScreen},
        {"CookChangePlayerScreen", &CreateCookChangePlayerScreen},
        {"CreditsScreen", &CreateCreditsScreen},
        {"NewIngridientScreen", &CreateNewIngridientScreen},
    };
    for (const auto& [type, factory] : kScreens)
        m_gameManager->RegisterScreen(type, factory);
}

GF::THolder<CApplication::ScreenHandler> CApplication::FindCloseHandler(const std::string& type) const
{
    auto it = m_closeHandlers.find(type);
    return it == m_closeHandlers.end() ? GF::THolder<ScreenHandler>() : it->second;
}

void CApplication::Shutdown()
{
    GF::Eng::CApplication::Shutdown();
    RemoveDelegates();
}

bool CApplication::Update(float dtMs)
{
    if (!GF::Eng::CApplication::Update(dtMs))
        return false;
    // After the frame has been drawn: the texture is on screen the frame it
    // is first needed either way.
    LoadInterfaceTextureStep();
    return true;
}

bool CApplication::ExitRequest()
{
    if (!m_gameManager)
        return true;
    GF::THolder<GF::IScreen> top = m_gameManager->GetTopScreen();
    if (!top)
        return true;  // nothing to ask over: the game is ending anyway
    if (top->GetTypeName() == kConfirmType)
        return false;  // a question is already on screen
    // The level stops its play before the question shows over it.
    if (top->GetTypeName() == kGameType || top->GetTypeName() == kHelpType)
        top->Close();
    const GF::THolder<GF::IScene> scene = SceneOf(top);
    m_gameManager->ShowScreen(kConfirmType, kConfirmLayout, scene.Get(), kQuitQuestion);
    const GF::THolder<GF::IScreen> confirm = m_gameManager->GetTopScreen();
    if (auto* question = dynamic_cast<GF::Eng::CScreenAbstract*>(confirm.Get());
        question != nullptr && confirm->GetTypeName() == kConfirmType)
        question->GetCloseDelegates().Add(m_confirmClosed);
    return false;
}

void CApplication::OnConfirmScreenClosed(GF::THolder<GF::IScreen> screen)
{
    if (screen && screen->GetResult() == "yes") {
        // The next update finds no screen and the engine's loop ends.
        m_gameManager->DestroyAllScreens();
        return;
    }
    m_gameManager->DestroyScreen(kConfirmType);
}

void CApplication::ChangeScreen(const GF::THolder<GF::IScreen>& screen, const std::string& type,
                                const std::string& layout, bool fade)
{
    if (fade) {
        GF::THolder<GF::Eng::CSmoothShow> effect(
            new GF::Eng::CSmoothShow(m_gameManager->Renderer().Engine(), m_gameManager->FocusGainList()));
        const GF::THolder<GF::IScene> scene = SceneOf(screen);
        effect->Start(scene.Get(), kFadeMs);
        m_gameManager->SetTransitionEffect(effect);
    }
    // What the player knows as a level starts (every level starts here), so
    // that the notice after it announces only what the level taught.
    if (type == kGameType)
        SetSwitch(kReceptCountAtStartKey, GetPlayers()->GetCurrentPlayer().receptCount);
    m_gameManager->DestroyAllScreens();
    m_gameManager->CreateScreen(type, layout, nullptr, nullptr);
}

void CApplication::Overlay(const GF::THolder<GF::IScreen>& screen, const std::string& type, const std::string& layout)
{
    const GF::THolder<GF::IScene> scene = SceneOf(screen);
    m_gameManager->ShowScreen(type, layout, scene.Get(), nullptr);
}

void CApplication::OnScreenCreated(GF::THolder<GF::IScreen> screen)
{
    const GF::THolder<ScreenHandler> handler = FindCloseHandler(screen->GetTypeName());
    if (!handler)
        return;
    if (auto* base = dynamic_cast<GF::Eng::CScreenAbstract*>(screen.Get()))
        base->GetCloseDelegates().Add(handler);
}

void CApplication::OnScreenFinished(GF::THolder<GF::IScreen> screen)
{
    const std::string& result = screen->GetResult();
    const std::string& type = screen->GetTypeName();
    if (result == "back") {
        if (type == kChangePlayerType) {
            ChangeScreen(screen, kSplashType, kSplashLayout, true);
        } else if (const GF::THolder<GF::IScreen> top = m_gameManager->GetTopScreen()) {
            // Copied: the name goes with the screen.
            const std::string topType = top->GetTypeName();
            m_gameManager->DestroyScreen(topType);
        }
    } else if (result == "splash") {
        ChangeScreen(screen, kSplashType, kSplashLayout, true);
    }
    if (type == kHelpType && result == "escape") {
        if (GetSwitch("in_game_help") != 0) {
            SetSwitch("in_game_help", 0);
            SetSwitch("level_type", 0);
            ChangeScreen(screen, kGameType, kGameLayout, true);
        } else if (GetSwitch("in_game_option") != 0) {
            SetSwitch("in_game_option", 0);
            m_gameManager->DestroyScreen(kHelpType);
        } else {
            ChangeScreen(screen, kSplashType, kSplashLayout, true);
        }
    }
}

void CApplication::OnSplashScreenClosed(GF::THolder<GF::IScreen> screen)
{
    const std::string& result = screen->GetResult();
    if (result == "escape") {
        if (GetPlayers()->GetStoryBefore() == 0) {
            SetSwitch("start_level_dialog", 0);
            ChangeScreen(screen, kDialogType, kDialogLayout, true);
        } else {
            ChangeScreen(screen, kMapType, kMapLayout, true);
        }
    } else if (result == "menu") {
        Overlay(screen, "MainMenuScreen", "main_menu.main_menu");
    } else if (result == "quit") {
        m_gameManager->DestroyAllScreens();
    } else if (result == "help") {
        SetSwitch("in_game_help", 0);
        ChangeScreen(screen, kHelpType, "", true);
    } else if (result == "change_player") {
        Overlay(screen, kChangePlayerType, "main_menu.changeplayer_screen");
    } else if (result == "high_scores") {
        Overlay(screen, "HighScoreScreen", "main_menu.hightscore");
    }
}

void CApplication::OnMainMenuScreenClosed(GF::THolder<GF::IScreen> screen)
{
    const std::string& result = screen->GetResult();
    if (result == "options") {
        SetSwitch("in_game_option", 0);
        Overlay(screen, kOptionsType, kOptionsLayout);
    } else if (result == "cooking_book") {
        ChangeScreen(screen, kBookType, kBookLayout, false);
    } else if (result == "credits") {
        Overlay(screen, "CreditsScreen", "main_menu.credits_screen");
    } else if (result == "help") {
        SetSwitch("in_game_help", 0);
        ChangeScreen(screen, kHelpType, "", true);
    }
}

void CApplication::OnInGameMenuScreenClosed(GF::THolder<GF::IScreen> screen)
{
    SetSwitch("in_game_option", 0);
    const std::string& result = screen->GetResult();
    if (result == "main_menu")
        ChangeScreen(screen, kSplashType, kSplashLayout, true);
    else if (result == "replay")
        ChangeScreen(screen, kGameType, kGameLayout, true);
    else if (result == "map")
        ChangeScreen(screen, kMapType, kMapLayout, true);
}

void CApplication::OnMapScreenClosed(GF::THolder<GF::IScreen> screen)
{
    const std::string& result = screen->GetResult();
    if (result == "escape") {
        const GF::THolder<CPlayers> players = GetPlayers();
        if (players->GetCurrentPlayer().helpPending) {
            SetSwitch("in_game_help", 1);
            ChangeScreen(screen, kHelpType, "", true);
        } else if (players->GetStoryAfter() != -1) {
            SetSwitch("start_level_dialog", 1);
            ChangeScreen(screen, kDialogType, kDialogLayout, true);
        } else {
            SetSwitch("level_type", 0);
            ChangeScreen(screen, kGameType, kGameLayout, true);
        }
    } else if (result == "main_menu") {
        ChangeScreen(screen, kSplashType, kSplashLayout, true);
    } else if (result == "trofy_screen") {
        ChangeScreen(screen, kTrofyType, kTrofyLayout, true);
    } else if (result == "final") {
        ChangeScreen(screen, "FinalScreen", "splash.final_screen", true);
    }
}

void CApplication::OnGameScreenClosed(GF::THolder<GF::IScreen> screen)
{
    const std::string& result = screen->GetResult();
    if (result == "map_screen") {
        ChangeScreen(screen, kMapType, kMapLayout, true);
    } else if (result == "trofy_screen") {
        ChangeScreen(screen, kTrofyType, kTrofyLayout, true);
    } else if (result == "menu") {
        SetSwitch("in_game_option", 1);
        Overlay(screen, kOptionsType, kOptionsLayout);
    } else if (result == "help") {
        SetSwitch("in_game_option", 1);
        Overlay(screen, kHelpType, "");
    } else if (result == "dialog") {
        if (GetPlayers()->GetStoryBefore() != -1) {
            SetSwitch("start_level_dialog", 0);
            ChangeScreen(screen, kDialogType, kDialogLayout, true);
        } else {
            ChangeScreen(screen, kMapType, kMapLayout, true);
        }
    }
}

void CApplication::OnDialogScreenClosed(GF::THolder<GF::IScreen> screen)
{
    if (screen->GetResult() != "escape")
        return;
    const GF::THolder<CPlayers> players = GetPlayers();
    if (GetSwitch("start_level_dialog") == 1) {
        SetSwitch("level_type", 0);
        ChangeScreen(screen, kGameType, kGameLayout, true);
    } else if (const int kind = players->GetBonusKind(); kind != 0) {
        SetSwitch("level_type", kind);
        ChangeScreen(screen, kGameType, kGameLayout, true);
    } else {
        TrophiesOrMap(screen);
    }
}

void CApplication::TrophiesOrMap(const GF::THolder<GF::IScreen>& screen)
{
    if (GetPlayers()->HasTrophyRoomNews())
        ChangeScreen(screen, kTrofyType, kTrofyLayout, true);
    else
        ChangeScreen(screen, kMapType, kMapLayout, true);
}

void CApplication::OnStatisticScreenClosed(GF::THolder<GF::IScreen> screen)
{
    if (screen->GetResult() != "back")
        return;
    if (CountNewRecepts()) {
        Overlay(screen, "NewReceptScreen", "main_menu.recept_screen");
        // The common "back" has taken the statistics out already; this
        // finds nothing more to remove.
        m_gameManager->DestroyScreen(screen->GetTypeName());
    } else {
        StartLevelOrMap(screen);
    }
}

void CApplication::OnNewReceptScreenClosed(GF::THolder<GF::IScreen> screen)
{
    StartLevelOrMap(screen);
}

void CApplication::StartLevelOrMap(GF::THolder<GF::IScreen> screen)
{
    const GF::THolder<CPlayers> players = GetPlayers();
    const int kind = players->GetBonusKind();
    if (players->GetStoryBefore() != -1) {
        SetSwitch("start_level_dialog", 0);
        ChangeScreen(screen, kDialogType, kDialogLayout, true);
    } else if (kind != 0 && GetSwitch("level_type") == 0) {
        // A bonus level follows an ordinary one at once.
        SetSwitch("level_type", kind);
        ChangeScreen(screen, kGameType, kGameLayout, true);
    } else {
        TrophiesOrMap(screen);
    }
}

void CApplication::OnLoseScreenClosed(GF::THolder<GF::IScreen> screen)
{
    const std::string& result = screen->GetResult();
    if (result == "main_menu")
        ChangeScreen(screen, kSplashType, kSplashLayout, true);
    else if (result == "replay")
        ChangeScreen(screen, kGameType, kGameLayout, true);
}

void CApplication::OnTrofyScreenClosed(GF::THolder<GF::IScreen> screen)
{
    const std::string& result = screen->GetResult();
    if (result == "escape") {
        ChangeScreen(screen, kMapType, kMapLayout, true);
    } else if (result == "cooking_book") {
        SetSwitch("in_game_book", 1);
        ChangeScreen(screen, kBookType, kBookLayout, false);
    }
}

void CApplication::OnCookingBookScreenClosed(GF::THolder<GF::IScreen> screen)
{
    if (GetSwitch("in_game_book") == 0) {
        ChangeScreen(screen, kSplashType, kSplashLayout, false);
    } else {
        SetSwitch("in_game_book", 0);
        ChangeScreen(screen, kTrofyType, kTrofyLayout, false);
    }
}

void CApplication::OnFinalScreenClosed(GF::THolder<GF::IScreen> screen)
{
    if (screen->GetResult() == "escape")
        ChangeScreen(screen, kSplashType, kSplashLayout, true);
}

void CApplication::OnHintScreenClosed(GF::THolder<GF::IScreen> screen)
{
    if (screen->GetResult() != "escape")
        return;
    // The scene goes with the page: the chained hint opens in it.
    GF::THolder<GF::IScene> scene;
    if (auto* page = dynamic_cast<GF::Eng::CScreenAbstract*>(screen.Get()))
        scene = page->GetScene();
    m_gameManager->DestroyScreen(screen->GetTypeName());
    GetHintPopup()->Close(scene);
}

void CApplication::OnHelpScreenClosed(GF::THolder<GF::IScreen>)
{
    // The help screen's results are handled by OnScreenFinished.
}

void CApplication::OnSaveData(GF::THolder<GF::IDataOutputStream> stream)
{
    WriteSaveBlock(*GetPlayers(), *stream);
}

bool CApplication::OnLoadData(GF::THolder<GF::IDataInputStream> stream)
{
    // A missing block, one of another version or a damaged one leaves the
    // players as they were; the framework sets the file aside and reads the
    // backup, or sets its defaults, which apply the first start's volumes.
    return ReadSaveBlock(*GetPlayers(), *stream);
}

void CApplication::ApplyVolumes()
{
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    properties->SetInt("MusicVolume", kDefaultMusicVolume);
    properties->SetInt("SoundVolume", kDefaultSoundVolume);
    if (m_gameManager && m_gameManager->GetMusic())
        m_gameManager->GetMusic()->ApplyVolume();
}

GF::Eng::CApplication* CreateApplication(IEngine* engine)
{
    return new CApplication(engine);
}

#include "game/flow/Application.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "framework/core/CoreSingletons.h"
#include "framework/media/SmoothShow.h"
#include "framework/resources/ResourceCache.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/effects/HintTable.h"
#include "game/common/files/ObjectDescriptRegistry.h"
#include "game/common/files/ReceptRegistry.h"
#include "game/flow/DevStart.h"
#include "game/flow/FlowState.h"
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
#include "platform/ProcessClock.h"

namespace {

constexpr const char* kGameType = TypeName(ScreenId::Game);
constexpr const char* kHelpType = TypeName(ScreenId::Help);

// The scene of a screen of the framework's kind; empty for another.
GF::THolder<GF::IScene> SceneOf(const GF::THolder<GF::IScreen>& screen)
{
    auto* base = dynamic_cast<GF::Eng::CScreenAbstract*>(screen.Get());
    return base != nullptr ? base->GetScene() : GF::THolder<GF::IScene>();
}

}  // namespace

CApplication::CApplication(IEngine* engine)
{
    m_engine = engine;
    if (m_engine != nullptr)
        m_engine->System_SetStateString(ENG_STATE_ICON, "107");
    m_created = GF::CreateDelegate(this, &CApplication::OnScreenCreated);
    m_finished = GF::CreateDelegate(this, &CApplication::OnScreenFinished);
    m_closed = GF::CreateDelegate(this, &CApplication::OnScreenClosed);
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
    RegisterDelegates();
    m_gameManager->LoadSettings();
    // The kitchen's object descriptions and recipes, read once for the game.
    LoadObjectDescripts();
    LoadRecepts();
    LogProcessTime("game tables read");
    RegisterScreens();
    // The kitchen opens its hint pages as this flow's hint screen.
    InstallHintPage(&HintScreenPage());
    if (StartLevelAtOnce(*m_gameManager))
        return true;
    m_gameManager->CreateScreen(kSplashType, kSplashLayout, nullptr, nullptr);
    if (const GF::THolder<GF::IScreen> splash = m_gameManager->FindScreen(kSplashType))
        splash->Activate();
    OpenDeveloperScreen(*m_gameManager);
    return true;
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
    static constexpr std::pair<ScreenId, GF::THolder<GF::IScreen> (*)()> kScreens[] = {
        {ScreenId::NewRecept, &CreateNewReceptScreen},
        {ScreenId::Help, &CreateHelpScreen},
        {ScreenId::Hint, &CreateHintScreen},
        {ScreenId::NewArtefact, &CreateNewArtefactScreen},
        {ScreenId::Final, &CreateFinalScreen},
        {ScreenId::Lose, &CreateLoseScreen},
        {ScreenId::Trofy, &CreateTrofyScreen},
        {ScreenId::Map, &CreateMapScreen},
        {ScreenId::Game, &CreateGameScreen},
        {ScreenId::CookingBook, &CreateCookingBookScreen},
        {ScreenId::Statistic, &CreateStatisticScreen},
        {ScreenId::InGameMenu, &CreateInGameMenuScreen},
        {ScreenId::MainMenu, &CreateMainMenuScreen},
        {ScreenId::Splash, &CreateSplashScreen},
        {ScreenId::Dialog, &CreateDialogScreen},
        {ScreenId::HighScore, &CreateHighScoreScreen},
        {ScreenId::CookChangePlayer, &CreateCookChangePlayerScreen},
        {ScreenId::Credits, &CreateCreditsScreen},
        {ScreenId::NewIngridient, &CreateNewIngridientScreen},
    };
    static_assert(std::size(kScreens) == kScreenInfos.size(), "every screen has its factory");
    for (const auto& [id, factory] : kScreens)
        m_gameManager->RegisterScreen(TypeName(id), factory);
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
    if (!ScreenOfType(screen->GetTypeName()))
        return;
    if (auto* base = dynamic_cast<GF::Eng::CScreenAbstract*>(screen.Get()))
        base->GetCloseDelegates().Add(m_closed);
}

void CApplication::OnScreenFinished(GF::THolder<GF::IScreen> screen)
{
    FollowFlow(screen, Flow::Moment::Finished);
}

void CApplication::OnScreenClosed(GF::THolder<GF::IScreen> screen)
{
    FollowFlow(screen, Flow::Moment::Closed);
}

void CApplication::FollowFlow(const GF::THolder<GF::IScreen>& screen, Flow::Moment moment)
{
    if (!screen)
        return;
    const Flow::Row* row = Flow::FindRow(Flow::Rows(), moment, ScreenOfType(screen->GetTypeName()),
                                         screen->GetResult(), [this](Flow::If condition) { return Holds(condition); });
    if (row != nullptr)
        Follow(*row, screen);
}

// The level the player record names is the player's next one (not a
// replay), in a game not yet finished.
static bool LeadsToNextLevel()
{
    const GF::THolder<CPlayers> players = GetPlayers();
    const PlayerRecord& record = players->GetCurrentPlayer();
    return !record.gameFinished && record.levelNumber == players->GetGlobalLevelNumber();
}

bool CApplication::Holds(Flow::If condition) const
{
    using Flow::If;
    switch (condition) {
    case If::Always:
        return true;
    case If::FirstStoryPending:
        return GetPlayers()->GetStoryBefore() == 0;
    case If::StoryBeforePending:
        return GetPlayers()->GetStoryBefore() != -1;
    case If::StoryAfterPending:
        return GetPlayers()->GetStoryAfter() != -1;
    case If::HelpPending:
        return GetPlayers()->GetCurrentPlayer().helpPending;
    case If::BonusLevelNext:
        return GetPlayers()->GetBonusKind() != 0;
    case If::BonusAfterRestaurantLevel:
        return GetPlayers()->GetBonusKind() != 0 && GetFlowState()->levelType == 0;
    case If::TrophyNews:
        return GetPlayers()->HasTrophyRoomNews();
    case If::NewRecepts:
        return CountNewRecepts();
    case If::DueStoryBefore:
        return LeadsToNextLevel() && GetPlayers()->GetStoryBefore() != -1;
    case If::DueBonusLevel:
        return LeadsToNextLevel() && GetPlayers()->IsBonusLevelDue();
    case If::DueNewRecepts:
        return LeadsToNextLevel() && ReceptNoticeDue();
    case If::HelpBeforeLevel:
        return GetFlowState()->helpBeforeLevel;
    case If::OverLevel:
        return GetFlowState()->overLevel;
    case If::StageStory:
        return GetFlowState()->stageStory;
    case If::BookFromTrophies:
        return GetFlowState()->bookFromTrophies;
    }
    return false;
}

void CApplication::ApplyChange(const Flow::Change& change)
{
    const GF::THolder<CFlowState> state = GetFlowState();
    const auto apply = [](Flow::Flag flag, bool& value) {
        if (flag != Flow::Flag::Keep)
            value = flag == Flow::Flag::Set;
    };
    apply(change.helpBeforeLevel, state->helpBeforeLevel);
    apply(change.overLevel, state->overLevel);
    apply(change.stageStory, state->stageStory);
    apply(change.bookFromTrophies, state->bookFromTrophies);
    if (change.levelType == Flow::Level::Restaurant)
        state->levelType = 0;
    else if (change.levelType == Flow::Level::PlayersBonus)
        state->levelType = GetPlayers()->GetBonusKind();
}

void CApplication::Follow(const Flow::Row& row, const GF::THolder<GF::IScreen>& screen)
{
    // The state first: the next screen reads it as it starts.
    ApplyChange(row.change);
    // Copied: the name goes with the screen.
    const std::string finishedType = screen->GetTypeName();
    switch (row.go) {
    case Flow::Go::Replace:
        ChangeScreen(screen, TypeName(row.next), LayoutOf(row.next), row.fade);
        break;
    case Flow::Go::Overlay:
        Overlay(screen, TypeName(row.next), LayoutOf(row.next));
        break;
    case Flow::Go::OverlayInstead:
        Overlay(screen, TypeName(row.next), LayoutOf(row.next));
        m_gameManager->DestroyScreen(finishedType);
        break;
    case Flow::Go::CloseTop:
        if (const GF::THolder<GF::IScreen> top = m_gameManager->GetTopScreen()) {
            const std::string topType = top->GetTypeName();
            m_gameManager->DestroyScreen(topType);
        }
        break;
    case Flow::Go::CloseFinished:
        m_gameManager->DestroyScreen(finishedType);
        break;
    case Flow::Go::CloseHint: {
        // The scene goes with the page: the chained hint opens in it.
        const GF::THolder<GF::IScene> scene = SceneOf(screen);
        m_gameManager->DestroyScreen(finishedType);
        GetHintPopup()->Close(*GetHintTable(), scene);
        break;
    }
    case Flow::Go::Quit:
        m_gameManager->DestroyAllScreens();
        break;
    case Flow::Go::Stay:
        break;
    }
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

#include "game/flow/screens/GameScreen.h"

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineLog.h"
#include "framework/core/EngineRef.h"
#include "framework/core/GameProperties.h"
#include "framework/core/Keyset.h"
#include "framework/media/ParticleList.h"
#include "framework/resources/Resource.h"
#include "framework/resources/ResourceCache.h"
#include "framework/ui/Button.h"
#include "framework/ui/GameManager.h"
#include "game/common/effects/HintTable.h"
#include "game/common/effects/PlaySound.h"
#include "game/common/effects/Speech.h"
#include "game/common/files/KitchenFilePaths.h"
#include "game/common/files/LevelFile.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/FlowState.h"
#include "game/flow/ScreenIds.h"
#include "game/flow/players/LevelResultMerge.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/PlayerInput.h"
#include "game/flow/screens/ScreenSounds.h"
#include "game/flow/tables/IngredientTable.h"
#include "game/kitchen/field/AnimationParts.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/field/HansvelGameField.h"
#include "platform/DevKeys.h"
#include "platform/MessageBox.h"

namespace {

constexpr const char* kLoseType = TypeName(ScreenId::Lose);
constexpr const char* kLoseLayout = "main_menu.lose_screen";
constexpr const char* kStatisticType = TypeName(ScreenId::Statistic);
constexpr const char* kStatisticLayout = "main_menu.statistic_screen";
constexpr const char* kBonusStatisticLayout = "main_menu.statistic_screen_bonus";
constexpr const char* kIngredientsType = TypeName(ScreenId::NewIngridient);
constexpr const char* kPauseName = "interfaces.pause_screen";
constexpr int kEscapeKey = GF::CKeyset::KEY_ESCAPE;

// A won level of the last restaurant ends with its story: no statistics
// and no new-recipe notice come after it.
bool EndsWithStory(int levelNumber)
{
    return levelNumber > GlobalLevelNumber(kRestaurantCount, 0);
}

}  // namespace

GF::THolder<GF::IScreen> CreateGameScreen()
{
    return GF::THolder<GF::IScreen>(new CGameScreen());
}

CGameScreen::~CGameScreen()
{
    m_field.Reset();
    m_background.Reset();
    m_pauseOverlay.Reset();
}

GF::THolder<CGameFieldBase> CGameScreen::CreateField(int levelType, const GF::THolder<GF::IScene>& scene)
{
    if (levelType == kNormalLevel)
        return GF::THolder<CGameFieldBase>(CreateGameField(scene));
    if (levelType >= 1 && levelType <= kLastBonusKind)
        return GF::THolder<CGameFieldBase>(CHansvelGameField::Create(levelType, scene));
    GF::EngineLog("Unknown level type %d; the level ends", levelType);
    return {};
}

bool CGameScreen::LoadFieldLevel(CGameFieldBase& field, int levelNumber, int bonusIndex)
{
    auto* bonus = dynamic_cast<CHansvelGameField*>(&field);
    if (bonus != nullptr && bonusIndex < 1) {
        field.Reset();
        GF::EngineLog("Level number %d has no bonus level", levelNumber);
        return false;
    }
    LevelData level;
    if (!ReadLevelFile(bonus != nullptr ? BonusFilePath(bonusIndex) : LevelFilePath(levelNumber), level)) {
        field.Reset();
        return false;
    }
    if (bonus != nullptr)
        return bonus->LoadBonusLevel(std::move(level), bonusIndex, levelNumber);
    return field.LoadLevel(std::move(level), levelNumber);
}

void CGameScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    if (m_scene) {
        m_pauseOverlay = m_scene->CreateAnimationObject(kPauseName);
        if (m_pauseOverlay) {
            m_pauseOverlay->SetLayer(kPauseLayer);
            m_pauseOverlay->SetPosition(400.0f, 300.0f);
            m_pauseOverlay->PlayByName("_show", 0, false);
            m_pauseOverlay->ShowFrame(m_pauseOverlay->GetEndTime());
            FieldParts::SetActive(m_pauseOverlay, false);
        }
    }
    m_keyListener = GF::CreateDelegate(this, &CGameScreen::OnKeysetEvent);
    GF::GetKeyset()->DownListeners.Add(m_keyListener);
    if (const GF::THolder<GF::Eng::CButtonControl> hint = CreateButton("hint")) {
        m_hintClick = GF::CreateDelegate(this, &CGameScreen::OnHintClick);
        hint->GetClickDelegates().Add(m_hintClick);
        AttachButtonSounds(*this, "hint");
    }
    AddControlBinding("menu", "menu", false, BindClosing);
    AddControlBinding("help", "help", false, BindClosing);
    AttachControlSounds(*this, "menu");
    AttachControlSounds(*this, "help");
    AddBinding(kEscapeKey, "menu", false, BindClosing);

    m_levelType = GetFlowState()->levelType;
    const GF::THolder<CPlayers> players = GetPlayers();
    const PlayerRecord& record = players->GetCurrentPlayer();
    m_levelNumber = record.levelNumber;
    // Once the game is finished every level is a replay, the one where the
    // progress rests included: it only improves the best results.
    m_replay = players->IsReplay(m_levelNumber);
    m_field = CreateField(m_levelType, m_scene);
    m_newLevel = m_levelType == kNormalLevel && !m_replay;
    if (m_field) {
        m_field->SetInput(&PlayerInput());
        m_field->SetHintTable(GetHintTable());
        m_field->BuildInterface(GetRootObject(), this);
    }
    StartLevel();
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    m_focusGain = GF::CreateDelegate(this, &CGameScreen::OnFocusGain);
    m_focusLost = GF::CreateDelegate(this, &CGameScreen::OnFocusLost);
    manager->FocusGainList().Add(m_focusGain);
    manager->FocusLostList().Add(m_focusLost);
}

std::vector<std::string> CGameScreen::LevelTextureGroups(int levelNumber, int levelType)
{
    // What a level's screen can draw while it plays: the interface (the
    // panel, its cards, coins, awards, the pause and the hint pages), the
    // screens shown over its end (the statistics, the lost level's, a new
    // ingredient's notice: the start menu's module), the
    // cook, the devices, every ingredient and dish an order or a notice
    // may show, the level's own kitchen and, on a bonus level, the search's
    // pictures. Other restaurants' kitchens and the other screens' pictures
    // stay unloaded.
    const int restaurant = std::clamp(RestaurantOfLevel(levelNumber), 1, kRestaurantCount);
    std::vector<std::string> groups = {"interfaces",         "lily",           "Devices",
                                       "tutorials",          "product_drink",  "product_fish",
                                       "product_meat",       "product_other",  "product_spicery",
                                       "product_vegetables", "recepts",        "recepts_final",
                                       "recepts_restoran",   "recepts_restoran_3", "recepts_restoran_4",
                                       "recepts_restoran_5", "recepts_restoran_6", "main_menu",
                                       "restaurant_" + std::to_string(restaurant)};
    if (levelType != kNormalLevel)
        groups.push_back("bonus");
    return groups;
}

void CGameScreen::StartLevel()
{
    if (!m_field) {
        // Nothing to play: the screen goes back to the map.
        m_result = "map_screen";
        m_finished = true;
        return;
    }
    const GF::THolder<CPlayers> players = GetPlayers();
    if (m_levelNumber <= 0) {
        const PlayerRecord& record = players->GetCurrentPlayer();
        m_levelNumber = GlobalLevelNumber(record.restaurant, record.level);
    }
    // Every picture the level can draw is made before its first frame:
    // decoded on loader threads while the level and its scene are made
    // here, so that no frame of play waits for a picture. One loader fewer
    // than the machine's processors, at most three.
    const int loaders = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 3);
    GF::Eng::CResourceCache::Instance()->LoadGroupsAhead(LevelTextureGroups(m_levelNumber, m_levelType), loaders,
                                                        [this, &players] { LoadLevel(*players); });
    // The load ends once the renderer has made them (and compiled what it
    // draws with): the first frames upload nothing.
    if (const GF::CEngineRef engine; engine)
        engine->System_WaitReady();
}

void CGameScreen::LoadLevel(CPlayers& players)
{
    if (!LoadFieldLevel(*m_field, m_levelNumber, players.GetBonusLevelIndex())) {
        // The player's progress is kept; the level that cannot be read is
        // reported and the screen goes back to the map.
        GF::EngineLog("Level %d cannot be loaded; back to the map", m_levelNumber);
        // Nothing of the level runs: no notice of its ingredients, no clock
        // that would end it as lost.
        m_playing = false;
        m_newLevel = false;
        m_result = "map_screen";
        m_finished = true;
        const std::string text = "Level " + std::to_string(m_levelNumber) +
                                 " could not be loaded: its file is missing or damaged.\n"
                                 "Your progress is kept; the game goes back to the map.";
        ShowMessageBox("Pan Pan Pasta", text.c_str(), MessageIcon::Warning);
        return;
    }
    // The kitchen drawn behind a level is its restaurant's: a level file
    // names no background of its own, and every level of a restaurant is
    // played in that restaurant's kitchen (the first one's when the pack
    // lacks it).
    const int restaurant = RestaurantOfLevel(m_levelNumber);
    const std::string kitchen = "restaurant_" + std::to_string(std::clamp(restaurant, 1, kRestaurantCount)) + ".kitchen";
    m_background = m_scene ? m_scene->CreateAnimationObject(kitchen) : GF::TAnimationPtr();
    if (!m_background && m_scene)
        m_background = m_scene->CreateAnimationObject("restaurant_1.kitchen");
    if (!m_background) {
        GF::EngineLog("The kitchen \"%s\" is missing; the level starts without it", kitchen.c_str());
        return;
    }
    const int music = restaurant == kRestaurantCount ? m_levelNumber - GlobalLevelNumber(kRestaurantCount, 0)
                                                     : restaurant;
    if (music < kRestaurantCount)
        PlayMusic("music_" + std::to_string(music));
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    m_background->SetPosition(static_cast<float>(properties->virtualWidth) / 2.0f,
                              static_cast<float>(properties->virtualHeight) / 2.0f);
    m_background->PlayByName("all", 0, false);
    m_field->PrepareScene(m_background);
    // The screens shown over the level's end (the statistics open with
    // fireworks and a fade's sound) find their sounds and every font read.
    for (const char* sound : {"firecracks", "face_fadein"})
        PrepareSound(sound);
    if (const GF::THolder<GF::Eng::CResource> resources = GF::Eng::CResource::Instance())
        for (const GF::Eng::CResource::FontEntry& font : resources->Fonts())
            resources->GetFont(font.id);
    // Textures still queued to load one a frame (the interface's, when the
    // level opens soon after the start) load with the level instead: one of
    // them may need a new texture page, too slow for a frame of play. Each
    // step moves on by one entry, so this ends.
    const GF::THolder<GF::Eng::CResourceCache> cache = GF::Eng::CResourceCache::Instance();
    for (size_t steps = cache->GetLoadSetSize(); steps > 0 && cache->GetProgress() < 1.0f; --steps)
        cache->LoadNext();
}

void CGameScreen::Show()
{
    // A screen that ended while it was made (no level to play) keeps its
    // result word through the showing, which clears it.
    const std::string ended = m_finished ? m_result : std::string();
    if (std::exchange(m_coveredWhileIdle, false) && !m_finished) {
        // A page laid over the running level (a hint page) has closed: the
        // level was only covered, never hidden, and plays on at once. Its
        // show again would keep the player's first clicks from it until the
        // show had played.
        m_result.clear();
        m_pendingResult.clear();
        Idle();
        return;
    }
    CMenuScreenAbstract::Show();
    if (m_finished) {
        m_result = ended;
        return;
    }
    if (!m_newLevel)
        return;
    m_newLevel = false;
    const std::string layout = GetNewIngredientsLayout();
    if (!layout.empty())
        ShowOverlay(kIngredientsType, layout);
}

void CGameScreen::OnActivate()
{
    CMenuScreenAbstract::OnActivate();
    GF::Eng::CParticleList::Instance().SetEnabled(true);
    if (m_field && m_playing)
        m_field->StopPlay(false);
}

void CGameScreen::ShowOverlay(const char* type, const std::string& layout)
{
    // The game manager lays it over the kitchen.
    GF::GetGameManager()->ShowScreen(type, layout, m_scene.Get(), nullptr);
}

void CGameScreen::OnClose()
{
    CMenuScreenAbstract::OnClose();
    // Closed while it ran: covered by a screen laid over it.
    m_coveredWhileIdle = IsIdle() && m_playing && !m_finished;
    if (m_field) {
        // Covered (options, help, a hint page): the particles the kitchen
        // has let go of stand still with it.
        GF::Eng::CParticleList::Instance().SetEnabled(false);
        m_field->StopPlay(true);
    }
}

void CGameScreen::OnDestroy()
{
    GF::GetKeyset()->DownListeners.Remove(m_keyListener);
    m_background.Reset();
    if (m_field) {
        m_field->DetachInterface();
        m_field.Reset();
    }
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    manager->FocusGainList().Remove(m_focusGain);
    manager->FocusLostList().Remove(m_focusLost);
    GF::Eng::CParticleList::Instance().SetEnabled(true);
    CMenuScreenAbstract::OnDestroy();
}

bool CGameScreen::IdleUpdate(float dtMs)
{
    if (!CMenuScreenAbstract::IdleUpdate(dtMs))
        return false;
    if (m_playing)
        UpdatePlaying(dtMs);
    return !m_finished;
}

bool CGameScreen::Update(float dtMs)
{
    m_fieldRan = false;
    const bool updated = CMenuScreenAbstract::Update(dtMs);
    // The scene moved the kitchen's animations without the field.
    if (updated && m_playing && !m_fieldRan && m_field)
        m_field->SceneMoved(dtMs);
    return updated;
}

void CGameScreen::UpdatePlaying(float dt)
{
    if (!m_field)
        return;
    m_fieldRan = true;
    m_field->Update(dt);
    if (!m_field->IsLevelOver())
        return;
    // The results in the log, for replays and tests.
    GF::EngineLog("Level %d over:%s", m_levelNumber, m_field->GetResult().Pairs().c_str());
    if (m_field->GetResult().rank > 0)
        OnLevelWon(m_field->GetResult(), false);
    else
        OnLevelLost(m_field->GetResult());
}

void CGameScreen::TakeLevelResult(LevelResult& result) const
{
    result.bonus = m_levelType != kNormalLevel;
    if (!result.bonus)
        result.levelNumber = m_levelNumber;
}

void CGameScreen::OnLevelLost(LevelResult result)
{
    m_playing = false;
    // A bonus level played to its end is not offered again by the map: a
    // player who cannot win it plays on, after a restart too. A lost
    // restaurant level leaves the record as it was.
    if (m_levelType != kNormalLevel) {
        TakeLevelResult(result);
        ApplyLevelResult(GetPlayers()->GetCurrentPlayer(), result, m_replay);
        SaveResult();
    }
    ShowOverlay(kLoseType, kLoseLayout);
}

void CGameScreen::OnLevelWon(LevelResult result, bool developerWin)
{
    m_playing = false;
    TakeLevelResult(result);
    GetFlowState()->levelResult = result;
    WriteResultProperties(result);
    const GF::THolder<CPlayers> players = GetPlayers();
    PlayerRecord& record = players->GetCurrentPlayer();
    const bool gameFinished =
        developerWin ? ApplyDeveloperWin(record, result, m_replay) : ApplyLevelResult(record, result, m_replay);
    if (gameFinished)
        players->CheckNewHighScore();
    if (result.bonus) {
        ShowOverlay(kStatisticType, kBonusStatisticLayout);
        SaveResult();
        return;
    }
    m_resultsTaken = true;
    SaveResult();
    if (EndsWithStory(m_levelNumber)) {
        m_result = "dialog";
        m_finished = true;
        return;
    }
    ShowOverlay(kStatisticType, kStatisticLayout);
}

void CGameScreen::WriteResultProperties(const LevelResult& result)
{
    // The results under their names in the property store: a bonus level
    // writes its money, time left and share done; a restaurant level its
    // money, counts, rank and number (the bonus level leaves those of the
    // last restaurant level standing).
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    properties->SetInt("score", result.score);
    if (m_levelType != kNormalLevel) {
        properties->SetInt("bonus_time_left", result.timeLeftMs);
        properties->SetInt("bonus_procent", result.percent);
        return;
    }
    const std::pair<const char*, int> counts[] = {
        {"ingridient_count", result.ingredients},   {"zacaz_complete_count", result.ordersServed},
        {"zacaz_complete_cost", result.servedValue}, {"quick_zacaz_count", result.quickOrders},
        {"int_time_zacaz", result.ordersInTime},     {"heart_count", result.hearts},
        {"rang", result.rank},                       {"statistic_level_number", result.levelNumber}};
    for (const auto& [key, value] : counts)
        properties->SetInt(key, value);
}

void CGameScreen::SaveResult()
{
    // The won level is in the save file before any screen after it opens: a
    // crash, a kill or a power cut on the statistics, the new recipes or a
    // story would otherwise lose it, as the next save comes only with the
    // trophy room, the map or the end of the game.
    GF::GetGameManager()->SaveSettings();
}

void CGameScreen::OnKeysetEvent(int key)
{
    if (m_field)
        m_field->OnKeysetEvent(key);
    // The developer keys end or win the level at once; a player's keys
    // never do.
    if (m_resultsTaken || !m_field || !m_playing || !DevKeysEnabled())
        return;
    if (key == kWinKey) {
        LevelResult result = m_field->GetResult();
        if (m_levelType != kNormalLevel) {
            // A bonus level won by the key pays as one won by play: its score
            // is recorded and shown (a bonus level whose best is 0 is still
            // due, and would be offered again and again).
            result.rank = std::max(result.rank, kDeveloperWinRank);
            result.score = std::max(result.score, kDevMoney);
            OnLevelWon(result, false);
            return;
        }
        // A restaurant level ends with its results as they stand, and the
        // record is credited as for a win.
        OnLevelWon(result, true);
    } else if (key == kFinishKey) {
        m_field->OnLevelComplete();
    }
}

void CGameScreen::OnFocusGain() {}

void CGameScreen::OnFocusLost()
{
    if (!m_pauseOverlay || !m_scene)
        return;
    FieldParts::SetActive(m_pauseOverlay, true);
    m_scene->Update(0.0f);
    const GF::CEngineRef engine;
    if (engine && engine->Gfx_BeginScene(0)) {
        m_scene->Render();
        engine->Gfx_EndScene();
    }
    FieldParts::SetActive(m_pauseOverlay, false);
    m_scene->Update(0.0f);
}

void CGameScreen::OnHintClick(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    if (m_field)
        m_field->UseHint();
}

#include "game/flow/DevStart.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "framework/core/EngineLog.h"
#include "framework/core/EngineRef.h"
#include "framework/resources/ResourceCache.h"
#include "framework/ui/ScreenAbstract.h"
#include "game/common/effects/HintTable.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/common/player/ICurrentPlayer.h"
#include "game/flow/FlowState.h"
#include "game/flow/ScreenIds.h"
#include "game/flow/players/Players.h"
#include "game/kitchen/effects/HintPopup.h"
#include "platform/Automation.h"
#include "platform/DevKeys.h"

namespace {

// The whole number of the environment variable `name` within [lo, hi];
// nothing when it is unset, or when it is not such a number.
std::optional<int> EnvNumber(const char* name, int lo, int hi)
{
    const char* text = std::getenv(name);
    long long value = 0;
    if (text == nullptr || !Automation::ParseInt(text, lo, hi, &value))
        return std::nullopt;
    return static_cast<int>(value);
}

void ShowAlone(GF::Eng::CGameManager& manager, ScreenId id)
{
    manager.ShowScreen(TypeName(id), LayoutOf(id), nullptr, nullptr);
}

void OpenDeveloperStory(GF::Eng::CGameManager& manager)
{
    // Story PPP_DEV_STORY (0 when unset) before the current player's level;
    // a player is made when there is none, as the dialog plays the story of
    // a player's record.
    int story = 0;
    if (std::getenv("PPP_DEV_STORY") != nullptr)
        story = EnvNumber("PPP_DEV_STORY", 0, PlayerRecord::kMaxStoryId).value_or(-1);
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
    GetFlowState()->stageStory = false;
    ShowAlone(manager, ScreenId::Dialog);
}

void OpenDeveloperHint(GF::Eng::CGameManager& manager)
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
    if (auto* top = dynamic_cast<GF::Eng::CScreenAbstract*>(manager.GetTopScreen().Get()))
        scene = top->GetScene();
    ShowHintScreen(*GetHintTable(), index, scene);
}

}  // namespace

bool StartLevelAtOnce(GF::Eng::CGameManager& manager)
{
    // PPP_START_LEVEL=N (tests and replays) plays level N straight away with
    // a scratch player, skipping the front door; PPP_START_BONUS=N (1 to 6)
    // plays bonus level N at the level number it follows.
    int bonusKind = 0;
    int level = 0;
    if (const char* bonus = std::getenv("PPP_START_BONUS"); bonus != nullptr && *bonus != '\0') {
        const std::optional<int> index =
            EnvNumber("PPP_START_BONUS", 1, static_cast<int>(CPlayers::kBonusLevels.size()));
        for (const CPlayers::BonusLevel& place : CPlayers::kBonusLevels)
            if (index == place.index) {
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
        const std::optional<int> number = EnvNumber("PPP_START_LEVEL", 1, kLevelCount);
        if (!number) {
            GF::EngineLog("PPP_START_LEVEL is not a level number from 1 to %d: %s", kLevelCount, value);
            return false;
        }
        level = *number;
    }
    // The scratch player is no player's: without a save folder of its own
    // (PPP_SAVE_DIR) the run writes nothing to the save file.
    if (const char* saveDir = std::getenv("PPP_SAVE_DIR"); saveDir == nullptr || *saveDir == '\0') {
        GF::EngineLog("PPP_START_LEVEL without PPP_SAVE_DIR: nothing of this run is saved");
        manager.DisableSaving();
    }
    const GF::THolder<CPlayers> players = GetPlayers();
    const std::u16string name = u"Scratch cook";
    players->AddPlayer(name);
    players->SelectPlayer(name);
    PlayerRecord& record = players->GetCurrentPlayer();
    const int number = level;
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
    GetFlowState()->levelType = bonusKind;
    GF::EngineLog("PPP_START_LEVEL: level %d, level type %d", number, bonusKind);
    // The level loads before the first frame: the renderer warms its state
    // variants while it loads, as it does while a level is entered from the
    // map, rather than in the level's first frames.
    if (const GF::CEngineRef engine; engine)
        engine->System_SetStateBool(ENG_STATE_WARMAFTERFIRSTFRAME, false);
    // The first screen's pictures were decoded ahead for the splash screen,
    // which this start skips: given back before the level loads, they do
    // not stay resident beside the level's own pictures until the first
    // frame.
    GF::Eng::CResourceCache::Instance()->DropPreloads();
    const char* game = TypeName(ScreenId::Game);
    manager.CreateScreen(game, LayoutOf(ScreenId::Game), nullptr, nullptr);
    if (const GF::THolder<GF::IScreen> screen = manager.FindScreen(game))
        screen->Activate();
    return true;
}

void OpenDeveloperScreen(GF::Eng::CGameManager& manager)
{
    // With the developer keys on, PPP_DEV_SCREEN opens the trophy room, the
    // cooking book, a hint's page, the help or a story straight away, for a
    // look at screens the flow reaches only late in a game.
    if (!DevKeysEnabled())
        return;
    const char* type = std::getenv("PPP_DEV_SCREEN");
    if (type == nullptr)
        return;
    switch (ScreenOfType(type).value_or(ScreenId::Splash)) {
    case ScreenId::Trofy:
    case ScreenId::CookingBook:
    case ScreenId::Help:
        ShowAlone(manager, *ScreenOfType(type));
        break;
    case ScreenId::Hint:
        OpenDeveloperHint(manager);
        break;
    case ScreenId::Dialog:
        OpenDeveloperStory(manager);
        break;
    default:
        GF::EngineLog("PPP_DEV_SCREEN names no screen to open: %s", type);
        break;
    }
}

int DeveloperHintIndex()
{
    // PPP_DEV_HINT: an index of the hint table, 5 when unset, -1 when it
    // names none.
    if (std::getenv("PPP_DEV_HINT") == nullptr)
        return 5;
    return EnvNumber("PPP_DEV_HINT", 0, HintTable::kCount - 1).value_or(-1);
}

#include "game/flow/screens/StatisticScreen.h"

#include <algorithm>

#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/core/Keyset.h"
#include "framework/core/TextConvert.h"
#include "framework/resources/TextKeys.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/GameManager.h"
#include "game/common/effects/Speech.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/flow/FlowState.h"
#include "game/flow/ScreenIds.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/LayoutParts.h"
#include "game/flow/screens/ScreenSounds.h"
#include "game/kitchen/field/HansvelGameField.h"

namespace {

// The statistics panel's lines.
const GF::CTextKey kBonusDoneKey("statistic_bonus");
const GF::CTextKey kBonusTimeKey("label_bonus_time");
const GF::CTextKey kBonusCaughtKey("label_bonus_caught");
const GF::CTextKey kBonusFoundKey("label_bonus_count");
const GF::CTextKey kRankKeys("statistic_{}", {{1, 4}});
const GF::CTextKey kCompleteKey("cmplete_text");

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

constexpr const char* kMusic = "music_game_menu";

// The star of a rank: bronze, silver, and gold for the top two.
const char* StarOf(int rank)
{
    switch (rank) {
    case 2:
        return "interfaces.star_sriblo_b";
    case 3:
    case 4:
        return "interfaces.star_gold_b";
    default:
        return "interfaces.star_bronz_b";
    }
}

}  // namespace

GF::THolder<GF::IScreen> CreateStatisticScreen()
{
    return GF::THolder<GF::IScreen>(new CStatisticScreen());
}

CStatisticScreen::~CStatisticScreen()
{
    m_star.Reset();
    m_panel.Reset();
    m_cook.Reset();
}

void CStatisticScreen::OnInit()
{
    // The level underneath stands still while its results are shown.
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    if (const GF::THolder<GF::IScreen> top = manager->GetTopScreen(); top && top->GetTypeName() == TypeName(ScreenId::Game))
        top->Close();
    CMenuScreenAbstract::OnInit();
    AddBinding(GF::CKeyset::KEY_RETURN, "ok", false, BindIdle);
    AddControlBinding("ok", "ok", false, BindIdle);
    AttachControlSounds(*this, "ok");
    // A bonus level leaves its own results: its money, time left and share
    // done.
    m_bonus = GetFlowState()->levelType != 0;
    m_levelResult = GetFlowState()->levelResult;
    SetUpPanel();
    SetUpStar();
}

void CStatisticScreen::SetUpPanel()
{
    const GF::TAnimationPtr root = GetRootObject();
    m_panel = PlacedObject(root, "_texts");
    const int rank = std::max(m_levelResult.rank, 1);
    const int level = m_levelResult.levelNumber;
    if (!m_bonus && root && root->FindChildByName("_pers_place") && m_scene) {
        m_cook = m_scene->CreateAnimationObject("main_menu.man_" + std::to_string(CookOfLevel(level)));
        if (m_cook) {
            m_cook->SetContainer(ContainerPtr(root->FindChildByName("_pers_place").Get()), true);
            m_cook->PlayByName("_idle", 0, false);
        }
    }
    if (!m_panel)
        return;
    if (m_bonus) {
        m_panel->SetPartText("_text", ::GetText(kBonusDoneKey.Key()));
        m_panel->SetPartText("_label_time", ::GetText(kBonusTimeKey.Key()));
        // A catch round's share is of what was caught, not found.
        m_panel->SetPartText("_label_count", ::GetText(GetFlowState()->levelType == CHansvelGameField::kCatch
                                                           ? kBonusCaughtKey.Key()
                                                           : kBonusFoundKey.Key()));
    } else {
        std::u16string line = ::GetText(kRankKeys(rank));
        // The text table trims its entries, so the space before the number
        // is added here.
        if (!line.empty() && line.back() != u' ')
            line += u' ';
        line += GF::IntToUtf16(level);
        line += u' ';
        line += ::GetText(kCompleteKey.Key());
        m_panel->SetPartText("_text", line);
    }
    for (const char* part : {"_many", "_heart", "_dishes", "_time", "_procent"})
        m_panel->SetPartText(part, u" ");
    for (const char* place : {"_icon_progress", "_icon_many", "_icon_dishes", "_icon_heart"}) {
        if (const GF::TAnimationPtr icon = PlacedObject(m_panel, place))
            icon->ShowFrame(icon->GetEndTime());
    }
}

void CStatisticScreen::SetUpStar()
{
    m_stepTime = 0.0f;
    m_step = Step::Waiting;
    const GF::TAnimationPtr progress = PlacedObject(m_panel, "_icon_progress");
    if (!progress) {
        Enter(Step::Money);
        return;
    }
    progress->PlayByName("_show", 0, false);
    if (!m_scene)
        return;
    m_star = m_scene->CreateAnimationObject(StarOf(std::max(m_levelResult.rank, 1)));
    if (!m_star)
        return;
    m_star->PlayByName("_show", 0, false);
    if (const GF::TAnimationPtr root = GetRootObject())
        m_star->SetContainer(ContainerPtr(root->FindChildByName("_star_place").Get()), true);
}

void CStatisticScreen::PlayIcon(const std::string& place)
{
    if (const GF::TAnimationPtr icon = PlacedObject(m_panel, place))
        icon->PlayByName("_show", 0, false);
}

void CStatisticScreen::Enter(Step step)
{
    m_step = step;
    m_stepTime = 0.0f;
    switch (step) {
    case Step::Money:
        PlayIcon("_icon_many");
        break;
    case Step::Dishes:
        PlayIcon("_icon_dishes");
        break;
    case Step::Hearts:
        PlayIcon("_icon_heart");
        break;
    default:
        break;
    }
}

bool CStatisticScreen::Count(float dtMs, const std::string& part, int value, int from)
{
    m_stepTime += dtMs;
    const float f = m_skip ? 1.0f : std::min(m_stepTime / kCountMs, 1.0f);
    if (m_panel)
        m_panel->SetPartText(part, GF::IntToUtf16(std::max(from + static_cast<int>(static_cast<float>(value) * f), 0)));
    return f >= 1.0f;
}

void CStatisticScreen::RunStep(float dtMs)
{
    // A completed counter hands on in the same frame, so a skip completes
    // every counter at once.
    for (;;) {
        switch (m_step) {
        case Step::Waiting:
            m_stepTime += dtMs;
            if (m_stepTime <= kWaitMs && !m_skip)
                return;
            Enter(Step::Money);
            dtMs = 0.0f;
            break;
        case Step::Money:
            if (!Count(dtMs, "_many", m_levelResult.score))
                return;
            Enter(Step::Dishes);
            dtMs = 0.0f;
            break;
        case Step::Dishes:
            if (!Count(dtMs, m_bonus ? "_time" : "_dishes",
                       m_bonus ? m_levelResult.timeLeftMs / 1000 : m_levelResult.ordersServed))
                return;
            Enter(Step::Hearts);
            dtMs = 0.0f;
            break;
        case Step::Hearts:
            // A bonus level's count from 0; after a normal level the
            // player's hearts, counted up from the total before this level
            // (the level screen has already added the level's hearts).
            if (m_bonus) {
                if (!Count(dtMs, "_procent", m_levelResult.percent))
                    return;
            } else {
                const int hearts = m_levelResult.hearts;
                if (!Count(dtMs, "_heart", hearts, GetPlayers()->GetCurrentPlayer().heartTotal - hearts))
                    return;
            }
            Enter(Step::Done);
            return;
        case Step::Done:
            return;
        }
    }
}

GF::TPoint<float> CStatisticScreen::FireworkPosition(int x, int draw)
{
    // Beside the panel anywhere down the screen; over its column only along
    // the top, above its title, never over its texts or its OK button.
    const bool overPanel = x >= kPanelColumnLeft && x <= kPanelColumnRight;
    const int y = overPanel ? 50 : 50 + draw;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void CStatisticScreen::RunFireworks(float dtMs)
{
    if (m_fireworkCountdown > 0.0f)
        m_fireworkCountdown -= dtMs;
    if (m_fireworkCountdown > 0.0f || m_fireworks == 0)
        return;
    --m_fireworks;
    const GF::CEngineRef engine;
    auto random = [&engine](int modulo) { return engine ? engine->Random_Int(0, modulo - 1) : modulo / 2; };
    m_fireworkCountdown = 300.0f + static_cast<float>(random(400));
    if (!m_scene)
        return;
    const GF::TAnimationPtr firework = m_scene->CreateAnimationObject("main_menu.firework");
    if (!firework)
        return;
    const int x = 50 + random(700);
    const bool overPanel = x >= kPanelColumnLeft && x <= kPanelColumnRight;
    const int draw = overPanel ? random(2) : random(550);
    firework->SetPosition(FireworkPosition(x, draw));
    // In the layers of this screen, which lies over the level's kitchen.
    if (const GF::TAnimationPtr root = GetRootObject())
        firework->SetLayer(root->GetLayer());
    firework->PlayByName("all", 1, true);
    firework->HideWhenFinished();
    PlayInterfaceSound("firecracks");
}

bool CStatisticScreen::IdleUpdate(float dtMs)
{
    if (!CFadeSoundMenuScreen::IdleUpdate(dtMs))
        return false;
    RunStep(dtMs);
    RunFireworks(dtMs);
    return true;
}

void CStatisticScreen::OnClose()
{
    if (m_leaving) {
        m_result = "back";
    } else if (m_result == "ok") {
        if (m_step != Step::Done && !m_skip) {
            m_skip = true;
        } else {
            // The panel fades out with the cook and the star in its places
            // before the flow goes on, so that nothing of it is cut off.
            m_leaving = true;
            m_pendingResult = m_result;
            Hide();
        }
    }
    // With "ok" the screen stays on top: the counters complete in the next
    // frame, or the panel fades out and ends the screen again; only "back"
    // reaches the flow.
    if (m_result != "ok")
        CFadeSoundMenuScreen::OnClose();
    PlayMusic(kMusic);
}

void CStatisticScreen::OnDestroy()
{
    CFadeSoundMenuScreen::OnDestroy();
    // The cook and the star live in the scene the screen shares with the
    // level beneath; they go with the panel, or the kitchen would go on
    // drawing them under whatever comes next.
    for (GF::TAnimationPtr* part : {&m_cook, &m_star}) {
        if (*part)
            (*part)->Dispose();
    }
}

#include "game/flow/screens/SplashScreen.h"

#include <cmath>
#include <cstdio>

#include "framework/animation/Drawable.h"
#include "framework/animation/IAnimationData.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/core/Keyset.h"
#include "framework/media/CustomCursor.h"
#include "framework/ui/GameManager.h"
#include "game/common/effects/Speech.h"
#include "game/flow/players/CheatClass.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/InGameMenuScreen.h"
#include "game/flow/screens/LayoutParts.h"
#include "game/flow/screens/ScreenSounds.h"
#include "game/flow/screens/TextFit.h"
#include "platform/ProcessClock.h"

namespace {

// The intro logo plays on the first splash screen of a run only.
bool g_logoStarted = false;
// The start-up log says once a run when the start menu first takes input.
bool g_menuReadyLogged = false;

// How long the named part of an animation's description lasts, in ms; 0
// when it has none.
float DesignedMs(const GF::TAnimationPtr& animation, const char* part)
{
    if (!animation)
        return 0.0f;
    const GF::THolder<GF::IAnimationData> data = animation->GetObjectData();
    const GF::THolder<GF::INamedPart> named = data ? data->FindNamedPart(part) : GF::THolder<GF::INamedPart>();
    return named ? named->GetEndTime() - named->GetStartTime() : 0.0f;
}

constexpr float kPi = 3.14159265358979f;
// The room for the name on the player plate, right of its icon.
constexpr float kPlateTextWidth = 230.0f;

// The dishes of the carousel, in carousel order.
constexpr const char* kDishes[] = {
    "recepts.recepts_003",          "recepts_final.010",           "recepts_restoran_3.026",
    "recepts_restoran_3.029",       "recepts_restoran_3.035",      "recepts_restoran.rec_res_043",
    "recepts_restoran.rec_res_054", "recepts.recepts_022",         "recepts_final.007",
};

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

}  // namespace

GF::THolder<GF::IScreen> CreateSplashScreen()
{
    return GF::THolder<GF::IScreen>(new CSplashScreen());
}

void CSplashScreen::SetLogoStarted(bool started)
{
    g_logoStarted = started;
    // A logo still to come starts the run over: its menu is logged again.
    if (!started)
        g_menuReadyLogged = false;
}

CSplashScreen::~CSplashScreen()
{
    m_soundCues.clear();
    m_rays.clear();
    m_dishes.clear();
    m_raySpeeds.clear();
    m_playerItem.Reset();
    m_next.Reset();
    m_logo.Reset();
    m_comic.Reset();
    m_cheatListener.Reset();
}

float CSplashScreen::PartLimit(int part)
{
    return part >= 1 && part <= 4 ? kPartLimitMs[part - 1] : 0.0f;
}

void CSplashScreen::OnInit()
{
    PlayMusic(kMusic);
    if (GF::GetGameProperties()->GetInt("CustomCursor") != 0)
        GF::Eng::CCustomCursor::Instance()->SetCursor(CInGameMenuScreen::kCursorName);
    CreateRays();
    CreateDishes();
    AddSoundCues();
    CreateMenu();
    if (!g_logoStarted && m_scene) {
        g_logoStarted = true;
        AddBinding(GF::CKeyset::KEY_LBUTTON, "next", false, BindClosing);
        m_logo = m_scene->CreateAnimationObject("splash.logo");
        if (m_logo) {
            m_logo->SetPosition(400.0f, 300.0f);
            m_logo->SetLayer(30000);
            m_logo->PlayByName("all", 0, false);
            m_logoMs = DesignedMs(m_logo, "all");
            // While the logo plays, "quit" only skips it: no question.
            SetQuitConfirmation(false);
        }
    }
    PlaceDishes();
    CMenuScreenAbstract::OnInit();
    m_cheatListener = GF::CreateDelegate(CCheatClass::Instance().Get(), &CCheatClass::OnChar);
    GF::GetGameManager()->CharListeners().Add(m_cheatListener);
}

void CSplashScreen::CreateRays()
{
    const ContainerPtr place(GetRootObject() ? GetRootObject()->FindChildByName("_ray_place").Get() : nullptr);
    const GF::CEngineRef engine;
    for (int i = 0; i < kRayCount && m_scene; ++i) {
        GF::TAnimationPtr ray = m_scene->CreateAnimationObject("splash.ray");
        if (!ray)
            break;
        ray->SetContainer(place, true);
        ray->SetScaleY(engine ? engine->Random_Float(2.0f, 3.0f) : 2.5f);
        m_rays.push_back(ray);
        m_raySpeeds.push_back(1.0f);
    }
}

void CSplashScreen::CreateDishes()
{
    // A dish that the content lacks is left out; the rest share the ellipse.
    for (const char* name : kDishes) {
        if (!m_scene)
            break;
        if (GF::TAnimationPtr dish = m_scene->CreateAnimationObject(name)) {
            dish->PlayByName("all", 0, false);
            m_dishes.push_back(dish);
        }
    }
}

void CSplashScreen::AddSoundCues()
{
    m_soundCues.emplace_back(1400.0f, "doorbell");
}

void CSplashScreen::CreateMenu()
{
    const unsigned flags = BindClosing;
    auto button = [&](const char* control, const char* result, bool confirm) {
        AddControlBinding(control, result, confirm, flags);
        AttachControlSounds(*this, control);
    };
    button("next", "next", false);
    m_next = FindControl("next");
    // Only the comic shows it and enables it: on the start menu it would be
    // a grey button that leads nowhere.
    if (m_next) {
        m_next->SetEnabled(false);
        m_next->SetVisible(false);
    }
    button("play", "play", false);
    button("menu", "menu", false);
    button("quit", "quit", true);
    AddBinding(GF::CKeyset::KEY_ESCAPE, "menu", false, flags);
    button("player", "change_player", false);
    button("hight_score", "high_scores", false);
    button("help", "help", false);
    m_playerItem = PlacedObject(GetRootObject(), "_item_player");
}

void CSplashScreen::PlaceDishes()
{
    const size_t n = m_dishes.size();
    for (size_t i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n) + 0.0003f * m_clock;
        const float c = std::cos(a);
        const float k = (1.0f + c) / 2.0f;
        const GF::TAnimationPtr& dish = m_dishes[i];
        dish->SetPosition(400.0f + 300.0f * std::sin(a), 300.0f + 255.0f * c);
        dish->SetScale(0.4f + 0.4f * k, 0.4f + 0.4f * k);
        dish->SetLayer(5 + static_cast<int>(20.0f * k));
    }
    if (n > 0 && m_scene)
        m_scene->RequestSort();
}

void CSplashScreen::TurnRays()
{
    const size_t n = m_rays.size();
    for (size_t i = 0; i < n; ++i) {
        const float phase = m_raySpeeds[i] * m_clock * 0.00005f + 6.0f * static_cast<float>(i) / static_cast<float>(n);
        m_rays[i]->SetAngle(1.5708f * std::sin(phase));
    }
}

bool CSplashScreen::IdleUpdate(float dtMs)
{
    if (!CMenuScreenAbstract::IdleUpdate(dtMs))
        return false;
    m_clock += dtMs;
    if (m_comicPart > 0) {
        if (!UpdateComic(dtMs))
            return false;
    } else {
        PlaceDishes();
    }
    TurnRays();
    if (!m_heldResult.empty()) {
        // The player exists now: the held choice finishes the screen.
        m_result = m_heldResult;
        m_pendingResult = m_heldResult;
        m_heldResult.clear();
        return false;
    }
    if (m_logo && m_logo->IsFinished()) {
        RemoveBindings(GF::CKeyset::KEY_LBUTTON);
        if (m_scene)
            m_scene->RemoveAnimation(GF::THolder<GF::IAnimation>(m_logo.Get()));
        m_logo.Reset();
        SetQuitConfirmation(true);
    }
    if (!m_logo && !g_menuReadyLogged) {
        // The entrance (the screen's "_show") and the logo are over: the
        // menu's buttons answer from now on. Their designed lengths go with
        // the line, so that a reader of the start-up's timing can tell the
        // waits the content asks for from the program's own time.
        g_menuReadyLogged = true;
        char line[160];
        std::snprintf(line, sizeof line, "start menu interactive (designed: intro logo %.0f ms, entrance %.0f ms)",
                      static_cast<double>(m_logoMs), static_cast<double>(DesignedMs(GetRootObject(), "_show")));
        LogProcessTime(line);
    }
    return true;
}

void CSplashScreen::SetQuitConfirmation(bool confirm)
{
    for (MenuControlBinding& binding : m_controlBindings)
        if (binding.controlName == "quit")
            binding.confirm = confirm;
}

void CSplashScreen::StartComic()
{
    if (const GF::TAnimationPtr root = GetRootObject())
        root->SetPartVisible("_logo", false);
    for (const char* control : {"play", "menu", "quit", "help", "player", "hight_score"}) {
        if (const GF::THolder<GF::Eng::CBaseControl> found = FindControl(control))
            found->SetEnabled(false);
    }
    if (m_scene)
        m_comic = m_scene->CreateAnimationObject("splash.komiks");
    if (m_comic)
        m_comic->PlayByName("_part_1", 0, false);
    m_partTime = 0.0f;
    m_comicPart = 1;
    if (m_next)
        m_next->SetVisible(true);
    if (m_comic && GetRootObject())
        m_comic->SetContainer(ContainerPtr(GetRootObject()->FindChildByName("_komiks").Get()), true);
}

bool CSplashScreen::UpdateComic(float dtMs)
{
    m_partTime += dtMs;
    if (m_next)
        m_next->SetEnabled(m_comic && m_comic->IsFinished());
    if (m_partTime >= PartLimit(m_comicPart)) {
        m_partTime = 0.0f;
        ++m_comicPart;
        if (m_comicPart > 4) {
            m_result = "escape";
            m_pendingResult = m_result;
            return false;
        }
        if (m_comic)
            m_comic->PlayByName("_part_" + std::to_string(m_comicPart), 0, false);
    }
    PlaySoundCues();
    return true;
}

void CSplashScreen::PlaySoundCues()
{
    if (m_comicPart != 1)
        return;
    for (auto it = m_soundCues.begin(); it != m_soundCues.end();) {
        if (it->first <= m_partTime) {
            PlayInterfaceSound(it->second);
            it = m_soundCues.erase(it);
        } else {
            ++it;
        }
    }
}

void CSplashScreen::OnClose()
{
    // Hold on: a close handler may drop the list's reference to this screen.
    const GF::THolder<CScreenAbstract> self = Self();
    if (m_logo)
        m_result = "next";  // while the logo plays every choice only skips it
    else if (m_comicPart > 0 && m_result == "menu")
        m_result = "next";  // escape moves the comic on
    const GF::THolder<CPlayers> players = GetPlayers();
    if (!m_logo && !m_result.empty() && m_result != "quit" && players->GetCurrentName().empty()) {
        // Nothing but "quit" passes without a player: the choice waits for
        // the new-player screen.
        m_heldResult = m_result;
        m_result.clear();
        m_pendingResult.clear();
        m_waitingForPlayer = true;
        GF::GetGameManager()->ShowScreen(kNewPlayerType, kNewPlayerLayout, m_scene.Get(), nullptr);
        m_showOnActivate = true;
    }
    CMenuScreenAbstract::OnClose();
    if (m_result == "play") {
        PlayerRecord& record = players->GetCurrentPlayer();
        if (!record.introShown) {
            record.introShown = true;
            StartComic();
        } else {
            m_result = "escape";
            Close();
        }
    } else if (m_result == "next") {
        if (m_comicPart > 0) {
            m_partTime = PartLimit(m_comicPart);
        } else if (m_logo) {
            // A click skips to the logo's last tenth.
            const float start = m_logo->GetStartTime();
            const float skipTo = start + 0.9f * (m_logo->GetEndTime() - start);
            if (m_logo->GetCurrentTime() < skipTo)
                m_logo->PlayFrom(skipTo);
        }
    }
}

void CSplashScreen::OnActivate()
{
    CMenuScreenAbstract::OnActivate();
    TurnRays();
    const GF::THolder<CPlayers> players = GetPlayers();
    if (m_waitingForPlayer) {
        m_waitingForPlayer = false;
        // A new player is saved as she is made, not only at the first win
        // or at the exit: a game killed before either keeps her.
        if (players->AddPlayer(GF::GetGameProperties()->GetString("NewPlayerName")))
            GF::GetGameManager()->SaveSettings();
        // The prompt was cancelled: the held choice is dropped and the start
        // menu is back, instead of asking again at once and for ever.
        if (players->GetCurrentName().empty())
            m_heldResult.clear();
    }
    ShowPlayerName();
}

void CSplashScreen::ShowPlayerName()
{
    const std::u16string& name = GetPlayers()->GetCurrentName();
    // A long name is cut to the plate, clear of its icon.
    if (!name.empty() && m_playerItem)
        FitPartText(m_playerItem, "_text", name, kPlateTextWidth);
}

void CSplashScreen::OnDestroy()
{
    if (m_comic && m_scene)
        m_scene->RemoveAnimation(GF::THolder<GF::IAnimation>(m_comic.Get()));
    if (m_cheatListener)
        GF::GetGameManager()->CharListeners().Remove(m_cheatListener);
    CMenuScreenAbstract::OnDestroy();
}

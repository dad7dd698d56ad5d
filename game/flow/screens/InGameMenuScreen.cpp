/*
 * Gives the options screen its behaviour. OnInit binds the buttons according to whether the flow
 * is over a level, creates the two check boxes and two sliders from the game properties, and hooks
 * each one to a handler that applies its change at once. Each activation and each idle update
 * compare the full-screen box with the engine's shown state. Once they have differed for
 * kSettleMs, the box is set to match, and m_syncing keeps OnFullScreen from asking the engine to
 * switch. Closing stores the cursor box into the properties and saves the settings.
 */
#include "game/flow/screens/InGameMenuScreen.h"

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/core/Keyset.h"
#include "framework/media/CustomCursor.h"
#include "framework/ui/GameManager.h"
#include "game/flow/FlowState.h"
#include "game/flow/screens/ScreenSounds.h"

GF::THolder<GF::IScreen> CreateInGameMenuScreen()
{
    return GF::THolder<GF::IScreen>(new CInGameMenuScreen());
}

CInGameMenuScreen::~CInGameMenuScreen()
{
    m_fullScreen.Reset();
    m_customCursor.Reset();
    m_music.Reset();
    m_sound.Reset();
}

void CInGameMenuScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    const unsigned closing = BindClosing;
    // Escape ends the screen with "back" in both modes, so over a level it acts like "continue".
    AddBinding(GF::CKeyset::KEY_ESCAPE, "back", false, closing);
    // CreateControls must run before HookControls, because HookControls dereferences the four
    // holders it fills.
    CreateControls();
    HookControls();
    auto button = [this](const char* control, const char* result, bool confirm, unsigned flags) {
        AddControlBinding(control, result, confirm, flags);
        AttachControlSounds(*this, control);
    };
    const GF::TAnimationPtr root = GetRootObject();
    // Opened from the main menu, only "ok" is bound, and it ends the screen with "splash"; the
    // level's items are hidden.
    if (!GetFlowState()->overLevel) {
        button("ok", "splash", false, closing);
        if (root) {
            for (const char* part : {"_item_main_menu", "_item_continue", "_item_replay", "_item_map"})
                root->SetPartVisible(part, false);
        }
    } else {
        // Leaving the level ends the screen at once once the player agreed.
        button("replay", "replay", true, BindIdle);
        // "continue" closes with "back", the same result as escape.
        button("continue", "back", false, closing);
        button("main_menu", "main_menu", true, BindIdle);
        button("map", "map", true, BindIdle);
        if (root)
            root->SetPartVisible("_item_ok", false);
    }
}

void CInGameMenuScreen::CreateControls()
{
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    // The box starts unchecked; SyncFullScreen later sets it to the engine's shown state.
    m_fullScreen = CreateCheckBox("full_screen", false);
    m_customCursor = CreateCheckBox("custom_cursor", properties->GetInt("CustomCursor") != 0);
    m_music = CreateSlider("slider_musik", properties->GetInt("MusicVolume"), 0, 100, true);
    m_sound = CreateSlider("slider_sound", properties->GetInt("SoundVolume"), 0, 100, true);
}

void CInGameMenuScreen::HookControls()
{
    m_fullScreen->GetCheckDelegates().Add(GF::CreateDelegate(this, &CInGameMenuScreen::OnFullScreen));
    m_customCursor->GetCheckDelegates().Add(GF::CreateDelegate(this, &CInGameMenuScreen::OnCustomCursor));
    m_music->GetValueDelegates().Add(GF::CreateDelegate(this, &CInGameMenuScreen::OnMusicVolume));
    m_sound->GetValueDelegates().Add(GF::CreateDelegate(this, &CInGameMenuScreen::OnSoundVolume));
}

void CInGameMenuScreen::OnFullScreen(GF::THolder<GF::Eng::CBaseControl>)
{
    const GF::CEngineRef engine;
    // A checked box asks for windowed off, so unchecking it asks for a window; nothing is asked
    // while SyncFullScreen itself sets the box.
    if (engine && m_fullScreen && !m_syncing)
        engine->System_SetStateBool(ENG_STATE_WINDOWED, !m_fullScreen->IsChecked());
}

void CInGameMenuScreen::OnCustomCursor(GF::THolder<GF::Eng::CBaseControl>)
{
    // The toggle follows the property, which the splash screen and the
    // player's settings also set, not the box.
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    // This flips the stored property rather than reading the box, so box and property can differ
    // until StoreCustomCursor writes the box back on close.
    if (properties->GetInt("CustomCursor") != 0) {
        GF::Eng::CCustomCursor::Instance()->Remove();
        properties->SetInt("CustomCursor", 0);
    } else {
        GF::Eng::CCustomCursor::Instance()->SetCursor(kCursorName);
        properties->SetInt("CustomCursor", 1);
    }
}

void CInGameMenuScreen::OnMusicVolume(GF::THolder<GF::Eng::CBaseControl>)
{
    // The value is stored first, so the playing music's ApplyVolume sees the new volume; with no
    // music playing it is only stored.
    GF::GetGameProperties()->SetInt("MusicVolume", m_music->GetValue());
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    if (const GF::THolder<GF::Eng::CMusic> music = manager->GetMusic())
        music->ApplyVolume();
}

void CInGameMenuScreen::OnSoundVolume(GF::THolder<GF::Eng::CBaseControl>)
{
    // The sound player takes the volume on its next update.
    GF::GetGameProperties()->SetInt("SoundVolume", m_sound->GetValue());
}

void CInGameMenuScreen::SyncFullScreen(float dtMs)
{
    const GF::CEngineRef engine;
    if (!engine || !m_fullScreen)
        return;
    const bool fullScreen = engine->System_GetStateBool(ENG_STATE_FULLSCREENSHOWN);
    // Any frame on which box and window agree resets the count, so only an unbroken difference
    // counts.
    if (m_fullScreen->IsChecked() == fullScreen) {
        m_unsettledMs = 0.0f;
        return;
    }
    m_unsettledMs += dtMs;
    // At 16 ms frames the state must differ for 19 frames (304 ms reaches 300) before the box
    // changes.
    if (m_unsettledMs < kSettleMs)
        return;
    m_unsettledMs = 0.0f;
    // OnFullScreen, hooked to this box's check delegates, sees m_syncing and leaves the engine's
    // windowed state alone while the box is set here.
    m_syncing = true;
    m_fullScreen->SetChecked(fullScreen);
    m_fullScreen->UpdateLook();
    m_fullScreen->OnCheckChanged(GF::THolder<GF::Eng::CBaseControl>(m_fullScreen));
    m_syncing = false;
}

void CInGameMenuScreen::OnActivate()
{
    CMenuScreenAbstract::OnActivate();
    // Passing kSettleMs makes a difference found on activation show at once, since the count then
    // reaches at least 300.
    SyncFullScreen(kSettleMs);
}

bool CInGameMenuScreen::IdleUpdate(float dtMs)
{
    SyncFullScreen(dtMs);
    return CMenuScreenAbstract::IdleUpdate(dtMs);
}

void CInGameMenuScreen::OnClose()
{
    CMenuScreenAbstract::OnClose();
    // The box's state is written over whatever OnCustomCursor left in "CustomCursor" before the
    // settings are saved.
    StoreCustomCursor();
    // The options take effect as they are changed: they are saved as the
    // screen closes, not only at the next map or at the exit, so that a
    // crash or a power cut after OK does not lose them.
    if (GF::HasGameManager())
        GF::GetGameManager()->SaveSettings();
}

void CInGameMenuScreen::StoreCustomCursor()
{
    if (m_customCursor)
        GF::GetGameProperties()->SetInt("CustomCursor", m_customCursor->IsChecked() ? 1 : 0);
}

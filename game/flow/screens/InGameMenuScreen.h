// CInGameMenuScreen ("InGameMenuScreen", layout "main_menu.options_screen"):
// the options, from the main menu (the flow's overLevel unset: one "ok" button that
// goes back to the start) and as the pause menu of a level (continue,
// replay, map and main menu). Its check boxes "full_screen" and
// "custom_cursor" and its sliders "slider_musik" and "slider_sound" act at
// once: the engine's windowed state, the custom cursor, the music volume
// (applied to the playing music) and the sound volume. The full-screen box
// shows what the window really is, full screen or a window (a switch made
// with Alt+Enter, a full screen that did not come for want of a window
// manager), once that has held for a moment: a window manager takes a few
// frames to enlarge or restore the window. Showing it never asks the
// engine for another state.
#pragma once

#include "framework/ui/CheckBox.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/Slider.h"
#include "game/flow/screens/FadeSoundMenuScreen.h"

class CInGameMenuScreen : public CFadeSoundMenuScreen {
public:
    // The custom cursor's animation.
    static constexpr const char* kCursorName = "cursor.custom";

    ~CInGameMenuScreen() override;

    void OnInit() override;
    void OnActivate() override;
    bool IdleUpdate(float dtMs) override;
    void OnClose() override;

private:
    void CreateControls();
    void HookControls();
    // How long the window's state must differ from the box before the box
    // shows it.
    static constexpr float kSettleMs = 300.0f;

    void SyncFullScreen(float dtMs);
    void StoreCustomCursor();
    void OnFullScreen(GF::THolder<GF::Eng::CBaseControl> control);
    void OnCustomCursor(GF::THolder<GF::Eng::CBaseControl> control);
    void OnMusicVolume(GF::THolder<GF::Eng::CBaseControl> control);
    void OnSoundVolume(GF::THolder<GF::Eng::CBaseControl> control);

    GF::THolder<GF::Eng::CCheckBoxControl> m_fullScreen;
    GF::THolder<GF::Eng::CCheckBoxControl> m_customCursor;
    GF::THolder<GF::Eng::CSliderControl> m_music;
    GF::THolder<GF::Eng::CSliderControl> m_sound;
    float m_unsettledMs = 0.0f;
    bool m_syncing = false;
};

GF::THolder<GF::IScreen> CreateInGameMenuScreen();

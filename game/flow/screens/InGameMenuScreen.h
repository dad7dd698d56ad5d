// CInGameMenuScreen ("InGameMenuScreen", layout "main_menu.options_screen"):
// the options, from the main menu (the flow's overLevel unset: one "ok" button that
// goes back to the start) and as the pause menu of a level (continue,
// replay, map and main menu). Its check boxes "full_screen" and
// "custom_cursor" and its sliders "slider_musik" and "slider_sound" act at
// once: the engine's windowed state, the custom cursor, the music volume
// (applied to the playing music) and the sound volume. The full-screen box
// follows the engine's state every frame (a switch made with Alt+Enter).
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
    void SyncFullScreen();
    void StoreCustomCursor();
    void OnFullScreen(GF::THolder<GF::Eng::CBaseControl> control);
    void OnCustomCursor(GF::THolder<GF::Eng::CBaseControl> control);
    void OnMusicVolume(GF::THolder<GF::Eng::CBaseControl> control);
    void OnSoundVolume(GF::THolder<GF::Eng::CBaseControl> control);

    GF::THolder<GF::Eng::CCheckBoxControl> m_fullScreen;
    GF::THolder<GF::Eng::CCheckBoxControl> m_customCursor;
    GF::THolder<GF::Eng::CSliderControl> m_music;
    GF::THolder<GF::Eng::CSliderControl> m_sound;
};

GF::THolder<GF::IScreen> CreateInGameMenuScreen();

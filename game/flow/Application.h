// CApplication: the game's application object on the framework's base. It
// loads the "interfaces" textures one after each frame from the first on
// (those a screen draws sooner load when it draws them), registers the
// game's nineteen screen types, reads and writes the game's block of the
// save file (the players table), and carries out the screen flow: when a
// screen finishes or closes, it looks the screen and its result word up in
// the flow's table (ScreenFlow.h) and does what the row says. It answers the
// window's close request with the quit question. Depends on the framework's
// application, game manager and screens, the players table, the flow's
// table and state, and the screens of game/flow/screens.
#pragma once

#include <string>

#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/OutputStream.h"
#include "framework/ui/Application.h"
#include "framework/ui/IScreen.h"
#include "game/flow/ScreenFlow.h"
#include "game/flow/ScreenIds.h"
#include "platform/Engine.h"

class CApplication : public GF::Eng::CApplication {
public:
    using ScreenHandler = GF::IDelegate1<void, GF::THolder<GF::IScreen>>;

    // The texture group loaded ahead of use, one texture after each frame.
    static constexpr const char* kInterfaceGroup = "interfaces";
    // The first screen and the start the flow returns to.
    static constexpr const char* kSplashType = TypeName(ScreenId::Splash);
    static constexpr const char* kSplashLayout = LayoutOf(ScreenId::Splash);
    // The textures the splash screen's first frame draws (its backdrop,
    // title and bits, the buttons, the dishes of the carousel), in the order
    // it first uses them: decoded while the window opens.
    static constexpr const char* kSplashTextures[] = {"splash_back", "title", "splash_bits", "ui_atlas", "dishes"};
    // The quit question and the text key of its lines.
    static constexpr const char* kConfirmType = "confirm_screen";
    static constexpr const char* kConfirmLayout = "main_menu.confirm_screen";
    static constexpr const char* kQuitQuestion = "confirm_quit";
    // The transition of a change of screens.
    static constexpr float kFadeMs = 1000.0f;
    // The volumes of a first start (no save file, or one whose game block
    // is missing or not read): music 60, sound 100.
    static constexpr int kDefaultMusicVolume = 60;
    static constexpr int kDefaultSoundVolume = 100;

    explicit CApplication(IEngine* engine);
    ~CApplication() override;

    bool Init() override;
    void Shutdown() override;
    // The frame, then one step of the interface textures' loading.
    bool Update(float dtMs) override;
    // The window asks to close: never at once; the quit question is laid
    // over the top screen (once).
    bool ExitRequest() override;

private:
    // Replaces every screen by a new one of `type` with `layout`, fading out
    // the finished screen's scene when `fade` is set.
    void ChangeScreen(const GF::THolder<GF::IScreen>& screen, const std::string& type, const std::string& layout,
                      bool fade);
    // Lays a screen of `type` over the finished one, sharing its scene.
    void Overlay(const GF::THolder<GF::IScreen>& screen, const std::string& type, const std::string& layout);

    // Handlers of the game manager's lists.
    void OnScreenCreated(GF::THolder<GF::IScreen> screen);
    // The flow's rows for a screen the game manager finishes.
    void OnScreenFinished(GF::THolder<GF::IScreen> screen);
    // The flow's rows for a screen that closes (attached to every new
    // screen of the game's types).
    void OnScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnSaveData(GF::THolder<GF::IDataOutputStream> stream);
    // True when the game's block was taken; false (a missing block, another
    // version, a damaged one) makes the framework set the file aside and try
    // the backup, then the defaults.
    bool OnLoadData(GF::THolder<GF::IDataInputStream> stream);
    // Sets "MusicVolume" 60 and "SoundVolume" 100 and applies the music's.
    void ApplyVolumes();
    void OnConfirmScreenClosed(GF::THolder<GF::IScreen> screen);

    // Loads the next texture of the interface group, if any is left.
    void LoadInterfaceTextureStep();

    // Steps of Init, in the order Init runs them.
    void RequestInterfaceTextures();
    void RegisterDelegates();
    void RegisterScreens();
    void RemoveDelegates();

    // The first row of the flow's table for `screen` ending at `moment`
    // whose condition holds now, carried out.
    void FollowFlow(const GF::THolder<GF::IScreen>& screen, Flow::Moment moment);
    bool Holds(Flow::If condition) const;
    void Follow(const Flow::Row& row, const GF::THolder<GF::IScreen>& screen);
    static void ApplyChange(const Flow::Change& change);

    bool m_interfaceTexturesPending = false;
    GF::THolder<ScreenHandler> m_created;
    GF::THolder<ScreenHandler> m_finished;
    GF::THolder<ScreenHandler> m_closed;
    GF::THolder<ScreenHandler> m_confirmClosed;
    GF::THolder<GF::IDelegate1<void, GF::THolder<GF::IDataOutputStream>>> m_save;
    GF::THolder<GF::IDelegate1<bool, GF::THolder<GF::IDataInputStream>>> m_load;
    GF::THolder<GF::IDelegate0<void>> m_defaults;
};

// The entry's factory of the application object.
GF::Eng::CApplication* CreateApplication(IEngine* engine);

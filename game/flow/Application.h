// CApplication: the game's application object on the framework's base. It
// loads the "interfaces" textures one after each frame from the first on
// (those a screen draws sooner load when it draws them), registers the
// game's nineteen screen types, wires its handlers into the game manager's
// lists, reads and writes the game's block of the save file (the players
// table), and owns the screen flow: when a screen finishes, its result word
// decides the next screen, either in place of every screen (with a fade) or
// laid over the finished one, sharing its scene. It answers the window's
// close request with the quit question. Depends on the framework's
// application, game manager and screens, the players table and the screens
// of game/flow/screens.
#pragma once

#include <string>
#include <unordered_map>

#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/OutputStream.h"
#include "framework/ui/Application.h"
#include "framework/ui/IScreen.h"
#include "platform/Engine.h"

class CApplication : public GF::Eng::CApplication {
public:
    using ScreenHandler = GF::IDelegate1<void, GF::THolder<GF::IScreen>>;

    // The texture group loaded ahead of use, one texture after each frame.
    static constexpr const char* kInterfaceGroup = "interfaces";
    // The first screen and the start the flow returns to.
    static constexpr const char* kSplashType = "SplashScreen";
    static constexpr const char* kSplashLayout = "splash.splash_screen";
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

    // Replaces every screen by a new one of `type` with `layout`, fading out
    // the finished screen's scene when `fade` is set.
    void ChangeScreen(const GF::THolder<GF::IScreen>& screen, const std::string& type, const std::string& layout,
                      bool fade);
    // Lays a screen of `type` over the finished one, sharing its scene.
    void Overlay(const GF::THolder<GF::IScreen>& screen, const std::string& type, const std::string& layout);

    // Handlers of the game manager's lists.
    void OnScreenCreated(GF::THolder<GF::IScreen> screen);
    void OnScreenFinished(GF::THolder<GF::IScreen> screen);
    void OnSaveData(GF::THolder<GF::IDataOutputStream> stream);
    // True when the game's block was taken; false (a missing block, another
    // version, a damaged one) makes the framework set the file aside and try
    // the backup, then the defaults.
    bool OnLoadData(GF::THolder<GF::IDataInputStream> stream);
    // Sets "MusicVolume" 60 and "SoundVolume" 100 and applies the music's.
    void ApplyVolumes();
    void OnConfirmScreenClosed(GF::THolder<GF::IScreen> screen);

    // The close handlers of the screen types, attached to every new screen
    // of their type.
    void OnSplashScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnMainMenuScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnInGameMenuScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnMapScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnGameScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnDialogScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnStatisticScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnNewReceptScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnLoseScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnTrofyScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnCookingBookScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnFinalScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnHintScreenClosed(GF::THolder<GF::IScreen> screen);
    void OnHelpScreenClosed(GF::THolder<GF::IScreen> screen);
    // After the statistics or the new-recipe notice: the story before the
    // next level, a bonus level, the trophy room or the map.
    void StartLevelOrMap(GF::THolder<GF::IScreen> screen);
    // The trophy room when it has news for the player, else the map.
    void TrophiesOrMap(const GF::THolder<GF::IScreen>& screen);

    // Steps of Init, in the order Init runs them.
    void RequestInterfaceTextures();
    void RegisterScreenHandlers();
    void RegisterDelegates();
    void OpenDeveloperScreen();
    void OpenDeveloperHint();
    // The hint PPP_DEV_HINT names (5 when unset, -1 when it names none).
    static int DeveloperHintIndex();
    void OpenDeveloperStory();
    // Opens the level screen of PPP_START_LEVEL at start-up; false when the
    // variable is not set (or names no level).
    bool StartLevelAtOnce();
    void RegisterScreens();

    // The handler attached to new screens of `type`; empty for a type
    // without one.
    GF::THolder<ScreenHandler> FindCloseHandler(const std::string& type) const;

    // Loads the next texture of the interface group, if any is left.
    void LoadInterfaceTextureStep();

private:
    void RemoveDelegates();

    bool m_interfaceTexturesPending = false;
    std::unordered_map<std::string, GF::THolder<ScreenHandler>> m_closeHandlers;
    GF::THolder<ScreenHandler> m_created;
    GF::THolder<ScreenHandler> m_finished;
    GF::THolder<ScreenHandler> m_confirmClosed;
    GF::THolder<GF::IDelegate1<void, GF::THolder<GF::IDataOutputStream>>> m_save;
    GF::THolder<GF::IDelegate1<bool, GF::THolder<GF::IDataInputStream>>> m_load;
    GF::THolder<GF::IDelegate0<void>> m_defaults;
};

// The entry's factory of the application object.
GF::Eng::CApplication* CreateApplication(IEngine* engine);

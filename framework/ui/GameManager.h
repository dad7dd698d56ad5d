// The game manager: GF::IGameManager is what screens and the game see of it,
// GF::Eng::CGameManager the one object of the process. It keeps the registry
// of screen types, the list of live screens (the last one is on top), the
// delegate lists of screen, save, character and focus events, the frame
// renderer, and the settings file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "framework/media/FrameRenderer.h"
#include "framework/media/GameSound.h"
#include "framework/media/GfxEffect.h"
#include "framework/media/Music.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/ScreenDelegates.h"
#include "framework/ui/SettingsFile.h"

namespace GF {

class IScene;
class IDataInputStream;
class IDataOutputStream;

using ScreenFactory = std::function<THolder<IScreen>()>;

class IGameManager : public CRefCount {
public:
    // Sets the factory of a screen type (replacing an earlier one).
    virtual void RegisterScreen(const std::string& type, ScreenFactory factory) = 0;
    // Makes a screen of a registered type and puts it on top (not active).
    // Returns the new screen, empty when the type is unknown.
    virtual THolder<IScreen> CreateScreen(const std::string& type, const std::string& layout, IScene* scene,
                                          const char* text) = 0;
    // CreateScreen, then activates the new screen.
    virtual void ShowScreen(const std::string& type, const std::string& layout, IScene* scene,
                            const char* text) = 0;
    virtual void DestroyAllScreens() = 0;
    virtual void DestroyScreen(const std::string& type) = 0;
    virtual void SetTransitionEffect(const THolder<Eng::IGfxEffect>& effect) = 0;
    virtual void SetNoTransitionEffect() = 0;

    virtual CharDelegateList& CharListeners() = 0;
    virtual NotifyDelegateList& FocusLostList() = 0;
    virtual void FireFocusLost() = 0;
    virtual void FireChar(char16_t ch) = 0;
    virtual NotifyDelegateList& FocusGainList() = 0;
    virtual void FireFocusGain() = 0;
    virtual ScreenDelegateList& ScreenCreatedList() = 0;
    virtual ScreenDelegateList& ScreenFinishedList() = 0;
    virtual SaveDelegateList& SaveDataList() = 0;
    virtual LoadDelegateList& LoadDataList() = 0;
    virtual NotifyDelegateList& DefaultsAppliedList() = 0;

    // One frame: audio, the top screen, then drawing. False when no screen is
    // left (the engine's loop ends).
    virtual bool Update(float dtMs) = 0;
    virtual THolder<IScreen> FindScreen(const std::string& type) = 0;
    // The top screen; empty when there are no screens.
    virtual THolder<IScreen> GetTopScreen() = 0;

    virtual void SaveSettings() = 0;
    virtual void LoadSettings() = 0;
    virtual void SetDefaultSettings() = 0;
    virtual void Shutdown() = 0;
    virtual void NoOperation() = 0;
    virtual void RequestQuit() = 0;
    virtual bool IsQuitRequested() = 0;

    virtual void FireScreenCreated(const THolder<IScreen>& screen) = 0;
    virtual void FireScreenFinished(const THolder<IScreen>& screen) = 0;
    virtual void FireSaveData(const THolder<IDataOutputStream>& stream) = 0;
    // True when every load handler read its block.
    virtual bool FireLoadData(const THolder<IDataInputStream>& stream) = 0;
    virtual void FireDefaultsApplied() = 0;
    virtual bool UpdateTopScreen(float dtMs) = 0;
    virtual bool AcceptAny(int value) = 0;
};

namespace Eng {

class CGameManager : public IGameManager {
public:
    // Name of the save file in the save folder.
    static constexpr const char* kSettingFileName = "Setting";

    CGameManager();
    ~CGameManager() override;
    CGameManager(const CGameManager&) = delete;
    CGameManager& operator=(const CGameManager&) = delete;

    void RegisterScreen(const std::string& type, ScreenFactory factory) override;
    THolder<IScreen> CreateScreen(const std::string& type, const std::string& layout, IScene* scene,
                                  const char* text) override;
    void ShowScreen(const std::string& type, const std::string& layout, IScene* scene, const char* text) override;
    void DestroyAllScreens() override;
    void DestroyScreen(const std::string& type) override;
    void SetTransitionEffect(const THolder<IGfxEffect>& effect) override;
    void SetNoTransitionEffect() override;

    CharDelegateList& CharListeners() override { return m_charListeners; }
    NotifyDelegateList& FocusLostList() override { return m_focusLostList; }
    void FireFocusLost() override { m_focusLostList.Fire(); }
    void FireChar(char16_t ch) override { m_charListeners.Fire(ch); }
    NotifyDelegateList& FocusGainList() override { return m_focusGainList; }
    void FireFocusGain() override { m_focusGainList.Fire(); }
    ScreenDelegateList& ScreenCreatedList() override { return m_screenCreatedList; }
    ScreenDelegateList& ScreenFinishedList() override { return m_screenFinishedList; }
    SaveDelegateList& SaveDataList() override { return m_saveDataList; }
    LoadDelegateList& LoadDataList() override { return m_loadDataList; }
    NotifyDelegateList& DefaultsAppliedList() override { return m_defaultsAppliedList; }

    bool Update(float dtMs) override;
    THolder<IScreen> FindScreen(const std::string& type) override;
    THolder<IScreen> GetTopScreen() override;

    void SaveSettings() override;
    void LoadSettings() override;
    void SetDefaultSettings() override;
    void Shutdown() override;
    void NoOperation() override {}
    void RequestQuit() override { m_quitRequested = true; }
    bool IsQuitRequested() override { return m_quitRequested; }

    void FireScreenCreated(const THolder<IScreen>& screen) override { m_screenCreatedList.Fire(screen); }
    void FireScreenFinished(const THolder<IScreen>& screen) override { m_screenFinishedList.Fire(screen); }
    void FireSaveData(const THolder<IDataOutputStream>& stream) override;
    bool FireLoadData(const THolder<IDataInputStream>& stream) override;
    void FireDefaultsApplied() override { m_defaultsAppliedList.Fire(); }
    bool UpdateTopScreen(float dtMs) override;
    bool AcceptAny(int) override { return true; }

    // The path of a file in the save folder (the folder is created when
    // missing); empty when there is no usable save folder.
    std::filesystem::path GetSaveFilePath(const std::string& fileName) const;

    // True once LoadSettings has run: only then does SaveSettings write, so
    // that a run that never read the save file cannot overwrite it.
    bool AreSettingsLoaded() const { return m_settingsLoaded; }
    // Keeps a run out of the save file: SaveSettings writes nothing from
    // then on (a scratch run for tests and replays, whose players must not
    // reach a player's save).
    void DisableSaving() { m_savingDisabled = true; }

    // The music and the sound system, taken when the manager is made:
    // updated every frame (music first), paused and resumed with the
    // window's focus, released by Shutdown (empty holders from then on).
    const THolder<CMusic>& GetMusic() const { return m_music; }
    const THolder<CGameSound>& GetSound() const { return m_sound; }
    // Pauses every music track and every sound channel.
    void PauseAudio();
    // Resumes every music track and every sound channel.
    void ResumeAudio();

    FrameRenderer& Renderer() { return m_renderer; }
    size_t GetScreenCount() const { return m_screens.size(); }
    const std::vector<THolder<IScreen>>& Screens() const { return m_screens; }

private:
    void RemoveScreen(IScreen* screen);

    CharDelegateList m_charListeners;
    NotifyDelegateList m_focusLostList;
    NotifyDelegateList m_focusGainList;
    ScreenDelegateList m_screenCreatedList;
    ScreenDelegateList m_screenFinishedList;
    SaveDelegateList m_saveDataList;
    LoadDelegateList m_loadDataList;
    NotifyDelegateList m_defaultsAppliedList;

    std::map<std::string, ScreenFactory> m_registry;
    std::vector<THolder<IScreen>> m_screens;
    FrameRenderer m_renderer;
    THolder<CMusic> m_music;
    THolder<CGameSound> m_sound;
    bool m_quitRequested = false;
    bool m_settingsLoaded = false;
    bool m_savingDisabled = false;
    // A failed save has been shown to the player (once a run).
    bool m_saveFailureShown = false;
    // The save file, which remembers the good file it read or wrote.
    CSettingsFile m_settingsFile;
    // While a finished screen is handled: the last screen ShowScreen has
    // activated, which is not activated a second time as the new top.
    bool m_finishing = false;
    THolder<IScreen> m_shownWhileFinishing;

    // Puts a screen just shown in a shared scene above the layer `beneath`.
    static void LayOver(const THolder<IScreen>& screen, IScene& scene, int beneath);
};

}  // namespace Eng

// The one game manager, made on first access.
THolder<Eng::CGameManager> GetGameManager();
void GetGameManager(THolder<Eng::CGameManager>& out);
// Empties the global holder (the object goes with its last holder).
void ReleaseGameManager();
// True while the global holder has a game manager.
bool HasGameManager();

}  // namespace GF

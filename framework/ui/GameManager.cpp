#include "framework/ui/GameManager.h"

#include <algorithm>
#include <utility>

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineLog.h"
#include "framework/core/InputStream.h"
#include "framework/core/OutputStream.h"
#include "framework/core/ProcessWide.h"
#include "framework/media/NoneEffect.h"
#include "framework/ui/ScreenAbstract.h"
#include "framework/ui/SettingsFile.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/SaveFolder.h"

namespace GF {

namespace {

constinit TProcessWide<Eng::CGameManager> g_gameManager;

}  // namespace

THolder<Eng::CGameManager> GetGameManager()
{
    return g_gameManager.Get();
}

void GetGameManager(THolder<Eng::CGameManager>& out)
{
    out = GetGameManager();
}

void ReleaseGameManager()
{
    // The holder is emptied first: the manager's destructor may ask for it.
    g_gameManager.Release();
}

bool HasGameManager()
{
    return g_gameManager.Has();
}

namespace Eng {

CGameManager::CGameManager() : m_music(CMusic::Create()), m_sound(CGameSound::Instance()) {}

CGameManager::~CGameManager()
{
    m_sound.Reset();
    m_music.Reset();
}

void CGameManager::RegisterScreen(const std::string& type, ScreenFactory factory)
{
    m_registry[type] = std::move(factory);
}

THolder<IScreen> CGameManager::CreateScreen(const std::string& type, const std::string& layout, IScene* scene,
                                            const char* text)
{
    auto it = m_registry.find(type);
    if (it == m_registry.end() || !it->second) {
        EngineLog("Can't find screen \"%s\"", type.c_str());
        return {};
    }
    EngineLog("Create screen \"%s\"", type.c_str());
    // The factory is copied: a handler may register screens while it runs.
    const ScreenFactory factory = it->second;
    THolder<IScreen> screen = factory();
    if (!screen) {
        EngineLog("Screen factory of \"%s\" made no screen", type.c_str());
        return {};
    }
    screen->SetTypeName(type);
    m_screenCreatedList.Fire(screen);
    screen->Init(layout, scene, text);
    m_screens.push_back(screen);
    return screen;
}

void CGameManager::ShowScreen(const std::string& type, const std::string& layout, IScene* scene, const char* text)
{
    // What the shared scene holds before the new screen joins it: the
    // screens beneath and whatever they put there (a level's kitchen).
    const int beneath = scene ? scene->GetTopLayer() : 0;
    CreateScreen(type, layout, scene, text);
    if (m_screens.empty())
        return;
    THolder<IScreen> top = m_screens.back();
    if (top->GetTypeName() == type) {
        if (scene)
            LayOver(top, *scene, beneath);
        top->SetKeepScene(true);
        top->Activate();
        if (m_finishing)
            m_shownWhileFinishing = top;
    }
}

void CGameManager::LayOver(const THolder<IScreen>& screen, IScene& scene, int beneath)
{
    // Whoever opens a screen over another, it is drawn above all that was in
    // the scene before it; its own parts keep their order among themselves.
    auto* menu = dynamic_cast<CScreenAbstract*>(screen.Get());
    const TAnimationPtr root = menu ? menu->GetRootObject() : TAnimationPtr();
    if (!root || root->GetLayer() > beneath)
        return;
    root->SetLayer(beneath + 1);
    scene.RequestSort();
}

void CGameManager::DestroyAllScreens()
{
    // A destroy handler may change the list; work on a copy that keeps every
    // screen alive until all are destroyed.
    const std::vector<THolder<IScreen>> screens = m_screens;
    for (const THolder<IScreen>& screen : screens) {
        EngineLog("Destroy screen \"%s\"", screen->GetTypeName().c_str());
        screen->Destroy();
    }
    m_screens.clear();
}

void CGameManager::RemoveScreen(IScreen* screen)
{
    auto it = std::find_if(m_screens.begin(), m_screens.end(),
                           [screen](const THolder<IScreen>& s) { return s.Get() == screen; });
    if (it != m_screens.end())
        m_screens.erase(it);
}

void CGameManager::DestroyScreen(const std::string& type)
{
    THolder<IScreen> screen = FindScreen(type);
    if (!screen) {
        EngineLog("Can't destroy screen \"%s\": there is none", type.c_str());
        return;
    }
    EngineLog("Destroy screen \"%s\"", type.c_str());
    screen->Destroy();
    RemoveScreen(screen.Get());
}

THolder<IScreen> CGameManager::FindScreen(const std::string& type)
{
    for (const THolder<IScreen>& screen : m_screens) {
        if (screen->GetTypeName() == type)
            return screen;
    }
    return {};
}

THolder<IScreen> CGameManager::GetTopScreen()
{
    if (m_screens.empty())
        return {};
    return m_screens.back();
}

void CGameManager::SetTransitionEffect(const THolder<IGfxEffect>& effect)
{
    m_renderer.SetEffect(effect);
}

void CGameManager::SetNoTransitionEffect()
{
    m_renderer.SetEffect(THolder<IGfxEffect>(new CNoneEffect(m_renderer.Engine(), &DefaultView)));
}

void CGameManager::FireSaveData(const THolder<IDataOutputStream>& stream)
{
    m_saveDataList.Fire(stream);
}

bool CGameManager::FireLoadData(const THolder<IDataInputStream>& stream)
{
    return m_loadDataList.FireWhileTrue(stream);
}

void CGameManager::PauseAudio()
{
    // Held for the call: a handler may shut the manager down meanwhile.
    const THolder<CMusic> music = m_music;
    const THolder<CGameSound> sound = m_sound;
    if (music)
        music->Pause("");
    if (sound)
        sound->PauseAll();
}

void CGameManager::ResumeAudio()
{
    const THolder<CMusic> music = m_music;
    const THolder<CGameSound> sound = m_sound;
    if (music)
        music->Resume("");
    if (sound)
        sound->ResumeAll();
}

std::filesystem::path CGameManager::GetSaveFilePath(const std::string& fileName) const
{
    const std::optional<std::filesystem::path> folder = OpenSaveFolder();
    if (!folder)
        return {};
    return *folder / fileName;
}

void CGameManager::SaveSettings()
{
    if (!m_settingsLoaded) {
        // Writing now would replace the player's saved data with an empty
        // game block.
        EngineLog("%s not saved: the settings were never loaded", kSettingFileName);
        return;
    }
    if (m_savingDisabled) {
        EngineLog("%s not saved: this run keeps out of the save file", kSettingFileName);
        return;
    }
    const THolder<CGameProperties> properties = GetGameProperties();
    IEngine* engine = m_renderer.Engine();
    CSettingsFile::Header header;
    header.soundVolume = properties->GetInt("SoundVolume");
    header.musicVolume = properties->GetInt("MusicVolume");
    header.customCursor = properties->GetInt("CustomCursor");
    header.fullScreen = (engine != nullptr && !engine->System_GetStateBool(ENG_STATE_WINDOWED)) ? 1 : 0;

    const std::filesystem::path path = GetSaveFilePath(kSettingFileName);
    // Another copy of the game that started after the lock file was removed
    // owns the save folder now: writing would replace its players.
    const bool ours = InstanceLock::CheckSaveLock();
    if (!ours)
        EngineLog("%s not saved: another copy of the game holds the save folder", kSettingFileName);
    const bool saved = ours && m_settingsFile.Save(
        path, header, [this](const THolder<IDataOutputStream>& stream) { FireSaveData(stream); });
    if (saved)
        return;
    if (engine != nullptr)
        engine->System_Log("Can't Save Setting");
    // The player hears of it once a run: the game goes on, and each later
    // save tries again.
    if (!m_saveFailureShown) {
        m_saveFailureShown = true;
        const std::string text =
            !ours ? std::string("Your progress could not be saved: another copy of Pan Pan Pasta uses the save "
                                "folder now. Close this copy; the other one keeps its players.")
                  : "Your progress could not be saved" +
                        (path.empty() ? std::string(": there is no save folder.") : " to \"" + path.string() + "\".") +
                        "\nCheck that the disk is not full and that the folder can be written to; the game tries "
                        "again at each later save.";
        ShowMessageBox("Pan Pan Pasta", text.c_str(), MessageIcon::Warning);
    }
}

void CGameManager::LoadSettings()
{
    const THolder<CGameProperties> properties = GetGameProperties();
    // The settings are in the property store before the game reads its
    // block, as its handlers apply them; a file that turns out damaged is
    // followed by the backup's values or the defaults.
    const std::optional<CSettingsFile::Header> loaded = m_settingsFile.Load(
        GetSaveFilePath(kSettingFileName),
        [&](const CSettingsFile::Header& header, const THolder<IDataInputStream>& block) {
            properties->SetInt("SoundVolume", header.soundVolume);
            properties->SetInt("MusicVolume", header.musicVolume);
            properties->SetInt("CustomCursor", header.customCursor);
            properties->SetInt("FullScreen", header.fullScreen);
            return FireLoadData(block);
        });
    if (!loaded)
        SetDefaultSettings();
    m_settingsLoaded = true;
    if (IEngine* engine = m_renderer.Engine())
        engine->System_SetStateBool(ENG_STATE_WINDOWED, properties->GetInt("FullScreen") == 0);
}

void CGameManager::SetDefaultSettings()
{
    const THolder<CGameProperties> properties = GetGameProperties();
    properties->SetInt("SoundVolume", 50);
    properties->SetInt("MusicVolume", 50);
    properties->SetInt("CustomCursor", 0);
    properties->SetInt("FullScreen", 1);
    FireDefaultsApplied();
}

bool CGameManager::Update(float dtMs)
{
    // Keeps this object alive through handlers that shut the manager down.
    THolder<CGameManager> self(this);

    if (const THolder<CMusic> music = m_music)
        music->Update(dtMs);
    if (const THolder<CGameSound> sound = m_sound)
        sound->Update(dtMs);

    if (m_screens.empty())
        return false;
    if (!UpdateTopScreen(dtMs))
        return false;

    m_renderer.Update(dtMs);

    // The update may have changed the list: take the top screen again.
    THolder<IScreen> top = GetTopScreen();
    m_renderer.BeginScene();
    if (top)
        top->Render();
    m_renderer.RenderOverlays();
    m_renderer.EndScene();
    return true;
}

bool CGameManager::UpdateTopScreen(float dtMs)
{
    if (m_screens.empty())
        return false;
    // Held across the handlers and Close: a finished-handler usually destroys
    // the screen and drops the list's reference to it.
    THolder<IScreen> top = m_screens.back();
    if (top->Update(dtMs))
        return true;

    m_finishing = true;
    m_shownWhileFinishing.Reset();
    m_screenFinishedList.Fire(top);
    top->Close();
    top.Reset();
    m_finishing = false;
    const THolder<IScreen> shown = std::exchange(m_shownWhileFinishing, THolder<IScreen>());

    if (m_screens.empty())
        return false;
    THolder<IScreen> next = m_screens.back();
    // A screen the handlers or Close showed has been activated by ShowScreen
    // already; a screen that comes back on top is activated here.
    if (next != shown)
        next->Activate();
    next->Update(dtMs);
    return true;
}

void CGameManager::Shutdown()
{
    // Keeps this object alive until the end of the call: the global holder
    // may hold the last reference.
    THolder<CGameManager> self(this);
    m_music.Reset();
    m_sound.Reset();
    DestroyAllScreens();
    ReleaseGameManager();
}

}  // namespace Eng
}  // namespace GF

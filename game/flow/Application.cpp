#include "game/flow/Application.h"

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/core/RefCount.h"
#include "framework/resources/ResourceCache.h"
#include "game/flow/players/Players.h"
#include "game/flow/players/SaveBlock.h"
#include "game/kitchen/files/ObjectDescriptRegistry.h"
#include "game/kitchen/files/ReceptRegistry.h"

namespace {

// The framework's question screen, asked before the window closes.
constexpr const char* kConfirmScreen = "confirm_screen";

// The plain screen shown at start: a calm gradient over the whole virtual
// screen. Escape ends it (and with it the game).
class StartScreen : public GF::TRefCounted<GF::IScreen> {
public:
    const std::string& GetTypeName() override { return m_type; }
    void SetTypeName(const std::string& name) override { m_type = name; }
    void Init(const std::string&, GF::IScene*, const char*) override {}
    bool Update(float) override
    {
        if (GF::GetKeyset()->TakeState(GF::CKeyset::KEY_ESCAPE)) {
            m_result = "quit";
            return false;
        }
        return true;
    }
    void Activate() override {}
    void Close() override {}
    void Destroy() override {}
    void Render() override
    {
        const GF::CEngineRef engine;
        if (!engine)
            return;
        const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
        const float w = static_cast<float>(properties->virtualWidth);
        const float h = static_cast<float>(properties->virtualHeight);
        EngineQuad quad{};
        const uint32_t top = 0xFFF6E7C8;     // warm cream
        const uint32_t bottom = 0xFFD9893B;  // sauce orange
        quad.v[0] = {0, 0, 0.5f, top, 0, 0};
        quad.v[1] = {w, 0, 0.5f, top, 1, 0};
        quad.v[2] = {w, h, 0.5f, bottom, 1, 1};
        quad.v[3] = {0, h, 0.5f, bottom, 0, 1};
        quad.tex = 0;
        quad.blend = BLEND_DEFAULT;
        engine->Gfx_RenderQuad(&quad);
    }
    std::string& GetResult() override { return m_result; }
    bool GetKeepScene() override { return m_keepScene; }
    void SetKeepScene(bool keep) override { m_keepScene = keep; }

private:
    std::string m_type;
    std::string m_result;
    bool m_keepScene = false;
};

}  // namespace

CApplication::CApplication(IEngine* engine)
{
    m_engine = engine;
    if (m_engine != nullptr)
        m_engine->System_SetStateString(ENG_STATE_ICON, "107");
    m_finished = GF::CreateDelegate(this, &CApplication::OnScreenFinished);
    m_save = GF::CreateDelegate(this, &CApplication::OnSaveData);
    m_load = GF::CreateDelegate(this, &CApplication::OnLoadData);
    m_defaults = GF::CreateDelegate(this, &CApplication::ApplyVolumes);
}

CApplication::~CApplication()
{
    RemoveHandlers();
}

void CApplication::RemoveHandlers()
{
    if (!m_gameManager)
        return;
    m_gameManager->ScreenFinishedList().Remove(m_finished);
    m_gameManager->SaveDataList().Remove(m_save);
    m_gameManager->LoadDataList().Remove(m_load);
    m_gameManager->DefaultsAppliedList().Remove(m_defaults);
}

bool CApplication::Init()
{
    if (!GF::Eng::CApplication::Init())
        return false;
    // Every interface texture is in the engine before the first screen.
    GF::Eng::CResourceCache::Instance()->LoadGroup(kInterfaceGroup);
    // The kitchen's object descriptions and recipes, read once for the game.
    LoadObjectDescripts();
    LoadRecepts();

    m_gameManager->ScreenFinishedList().Add(m_finished);
    m_gameManager->SaveDataList().Add(m_save);
    m_gameManager->LoadDataList().Add(m_load);
    m_gameManager->DefaultsAppliedList().Add(m_defaults);
    m_gameManager->LoadSettings();
    m_gameManager->RegisterScreen("SplashScreen", [] { return GF::THolder<GF::IScreen>(new StartScreen()); });
    m_gameManager->ShowScreen("SplashScreen", "splash.splash_screen", nullptr, nullptr);
    return true;
}

void CApplication::Shutdown()
{
    GF::Eng::CApplication::Shutdown();
    RemoveHandlers();
}

bool CApplication::Update(float dtMs)
{
    return GF::Eng::CApplication::Update(dtMs);
}

bool CApplication::ExitRequest()
{
    // The window stays open; the player's answer on the confirm screen
    // decides (OnScreenFinished).
    if (!m_gameManager)
        return true;
    const GF::THolder<GF::IScreen> top = m_gameManager->GetTopScreen();
    if (m_askingQuit || (top && top->GetTypeName() == kConfirmScreen))
        return false;  // a question is already on screen
    m_askingQuit = true;
    m_gameManager->ShowScreen(kConfirmScreen, "main_menu.confirm_screen", nullptr, "confirm_quit");
    return false;
}

void CApplication::OnScreenFinished(GF::THolder<GF::IScreen> screen)
{
    if (screen->GetTypeName() == kConfirmScreen) {
        if (!m_askingQuit)
            return;  // a question some screen asked: that screen handles it
        m_askingQuit = false;
        if (screen->GetResult() == "yes") {
            // Quitting: the next update finds no screen and the loop ends.
            m_gameManager->DestroyAllScreens();
            return;
        }
    }
    m_gameManager->DestroyScreen(screen->GetTypeName());
}

void CApplication::OnSaveData(GF::THolder<GF::IDataOutputStream> stream)
{
    WriteSaveBlock(*GetPlayers(), *stream);
}

bool CApplication::OnLoadData(GF::THolder<GF::IDataInputStream> stream)
{
    // A block that is refused leaves the players as they were and makes the
    // framework try the backup, then the defaults (which apply the volumes).
    return ReadSaveBlock(*GetPlayers(), *stream);
}

void CApplication::ApplyVolumes()
{
    const GF::THolder<GF::CGameProperties> properties = GF::GetGameProperties();
    properties->SetInt("MusicVolume", 60);
    properties->SetInt("SoundVolume", 100);
    if (m_gameManager && m_gameManager->GetMusic())
        m_gameManager->GetMusic()->ApplyVolume();
}

GF::Eng::CApplication* CreateApplication(IEngine* engine)
{
    return new CApplication(engine);
}

#include "game/flow/Application.h"

#include <algorithm>

#include "framework/core/CoreSingletons.h"
#include "framework/core/EngineRef.h"
#include "framework/core/RefCount.h"
#include "framework/resources/ResourceCache.h"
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
    if (!m_gameBlock.empty())
        stream->Write(m_gameBlock.data(), m_gameBlock.size());
}

bool CApplication::OnLoadData(GF::THolder<GF::IDataInputStream> stream)
{
    // The settings file read the whole file into memory (bounded), so what
    // is left here is bounded too.
    m_gameBlock.clear();
    uint8_t chunk[4096];
    size_t got = 0;
    while ((got = stream->Read(chunk, sizeof chunk)) > 0)
        m_gameBlock.insert(m_gameBlock.end(), chunk, chunk + got);
    // The block is kept whole, unread; what can be checked is that it is
    // empty (a save made after a first start) or opens with the format
    // version. Anything else is a damaged file.
    if (m_gameBlock.empty())
        return true;
    static constexpr uint8_t kVersion[4] = {0x00, 0x00, 0x00, kSaveVersion};
    if (m_gameBlock.size() >= sizeof kVersion && std::equal(kVersion, kVersion + 4, m_gameBlock.begin()))
        return true;
    m_gameBlock.clear();
    return false;
}

GF::Eng::CApplication* CreateApplication(IEngine* engine)
{
    return new CApplication(engine);
}

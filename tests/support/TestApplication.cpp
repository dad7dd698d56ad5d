/*
 * Builds a test application on the framework's application base. The constructor makes one
 * delegate per game-manager list. Init adds them once the base Init succeeds, then loads settings
 * if asked, registers the configured screen types and shows the first screen. Shutdown and the
 * destructor remove the delegates again. Each handler counts or records what it saw in public
 * fields that tests read. The save handler writes the version and then saveBlock, and the load
 * handler accepts only that version.
 */
#include "tests/support/TestApplication.h"

#include "framework/core/DataEncoding.h"

TestApplication::TestApplication(IEngine* engine)
{
    m_engine = engine;
    if (m_engine != nullptr)
        m_engine->System_SetStateString(ENG_STATE_ICON, "107");
    // The delegates are built once and kept, so Init adds the same holders that RemoveHandlers
    // later removes.
    m_created = GF::CreateDelegate(this, &TestApplication::OnScreenCreated);
    m_finished = GF::CreateDelegate(this, &TestApplication::OnScreenFinished);
    m_save = GF::CreateDelegate(this, &TestApplication::OnSaveData);
    m_load = GF::CreateDelegate(this, &TestApplication::OnLoadData);
    m_defaults = GF::CreateDelegate(this, &TestApplication::OnDefaultsApplied);
}

TestApplication::~TestApplication()
{
    // Also covers an application destroyed without Shutdown; after Shutdown the same removal runs
    // a second time.
    RemoveHandlers();
}

bool TestApplication::Init()
{
    ++initCalls;
    // When the base Init fails, no handler is added and no screen is registered.
    if (!CApplication::Init())
        return false;
    m_gameManager->ScreenCreatedList().Add(m_created);
    m_gameManager->ScreenFinishedList().Add(m_finished);
    m_gameManager->SaveDataList().Add(m_save);
    m_gameManager->LoadDataList().Add(m_load);
    m_gameManager->DefaultsAppliedList().Add(m_defaults);
    // Settings load after the handlers are added, so load or defaults events raised by this load
    // reach the counters.
    if (loadSettings)
        m_gameManager->LoadSettings();
    for (const auto& [type, factory] : screenTypes)
        m_gameManager->RegisterScreen(type, factory);
    if (!firstScreen.empty())
        m_gameManager->ShowScreen(firstScreen, firstLayout, nullptr, nullptr);
    return true;
}

void TestApplication::Shutdown()
{
    ++shutdownCalls;
    CApplication::Shutdown();
    RemoveHandlers();
}

bool TestApplication::Update(float dtMs)
{
    return CApplication::Update(dtMs);
}

bool TestApplication::ExitRequest()
{
    ++exitRequests;
    return exitAnswer;
}

void TestApplication::RemoveHandlers()
{
    if (!m_gameManager)
        return;
    m_gameManager->ScreenCreatedList().Remove(m_created);
    m_gameManager->ScreenFinishedList().Remove(m_finished);
    m_gameManager->SaveDataList().Remove(m_save);
    m_gameManager->LoadDataList().Remove(m_load);
    m_gameManager->DefaultsAppliedList().Remove(m_defaults);
}

void TestApplication::OnScreenCreated(GF::THolder<GF::IScreen> screen)
{
    created.push_back(screen->GetTypeName());
}

void TestApplication::OnScreenFinished(GF::THolder<GF::IScreen> screen)
{
    finished.push_back(screen->GetTypeName());
    // A test-supplied onFinished replaces the default destruction entirely.
    if (onFinished)
        onFinished(screen);
    else if (m_gameManager)
        m_gameManager->DestroyScreen(screen->GetTypeName());
}

void TestApplication::OnSaveData(GF::THolder<GF::IDataOutputStream> stream)
{
    ++saves;
    GF::WriteInt32BE(*stream, kSaveVersion);
    GF::WriteWString(*stream, saveBlock);
}

bool TestApplication::OnLoadData(GF::THolder<GF::IDataInputStream> stream)
{
    ++loads;
    // Cleared first, so a rejected block leaves loadedVersion at -1 and an empty block instead of
    // a previous load's values.
    loadedBlock.clear();
    loadedVersion = -1;
    // A block of another version, or one that ends early, is not read.
    int32_t version = 0;
    if (!GF::ReadInt32BE(*stream, version) || version != kSaveVersion)
        return false;
    std::u16string block;
    if (!GF::ReadWString(*stream, block))
        return false;
    // Both fields are assigned only after the version and the string have been read.
    loadedVersion = version;
    loadedBlock = block;
    return true;
}

void TestApplication::OnDefaultsApplied()
{
    ++defaultsApplied;
}

GF::Eng::CApplication* CreateTestApplication(IEngine* engine)
{
    return new TestApplication(engine);
}

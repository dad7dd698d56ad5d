// A small application of the kind the game builds on the framework's
// application base, for framework tests: it registers screen types, listens
// on the game manager's lists (the finished-handler destroys the finished
// screen, as the game's does), saves a versioned block of its own in the
// save file, reads it back, and records what happened.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/OutputStream.h"
#include "framework/ui/Application.h"
#include "framework/ui/GameManager.h"
#include "platform/Engine.h"

class TestApplication : public GF::Eng::CApplication {
public:
    // Version of the application's block in the save file.
    static constexpr int32_t kSaveVersion = 0x23;

    explicit TestApplication(IEngine* engine);
    ~TestApplication() override;

    bool Init() override;
    void Shutdown() override;
    bool Update(float dtMs) override;
    bool ExitRequest() override;

    // Set up before Init: the screen types to register and the first screen
    // to show ("" shows none); whether Init loads the settings.
    std::vector<std::pair<std::string, GF::ScreenFactory>> screenTypes;
    std::string firstScreen;
    std::string firstLayout;
    bool loadSettings = true;
    // What the finished-handler does; by default it destroys the screen.
    std::function<void(const GF::THolder<GF::IScreen>&)> onFinished;
    // The block written after the version, and what ExitRequest answers.
    std::u16string saveBlock = u"players";
    bool exitAnswer = false;

    // What happened.
    std::vector<std::string> created;
    std::vector<std::string> finished;
    int32_t loadedVersion = -1;
    std::u16string loadedBlock;
    int defaultsApplied = 0;
    int loads = 0;
    int saves = 0;
    int exitRequests = 0;
    int initCalls = 0;
    int shutdownCalls = 0;

private:
    void OnScreenCreated(GF::THolder<GF::IScreen> screen);
    void OnScreenFinished(GF::THolder<GF::IScreen> screen);
    void OnSaveData(GF::THolder<GF::IDataOutputStream> stream);
    bool OnLoadData(GF::THolder<GF::IDataInputStream> stream);
    void OnDefaultsApplied();
    void RemoveHandlers();

    GF::THolder<GF::IDelegate1<void, GF::THolder<GF::IScreen>>> m_created;
    GF::THolder<GF::IDelegate1<void, GF::THolder<GF::IScreen>>> m_finished;
    GF::THolder<GF::IDelegate1<void, GF::THolder<GF::IDataOutputStream>>> m_save;
    GF::THolder<GF::IDelegate1<bool, GF::THolder<GF::IDataInputStream>>> m_load;
    GF::THolder<GF::IDelegate0<void>> m_defaults;
};

// The factory the entry calls (EntryState::applicationFactory).
GF::Eng::CApplication* CreateTestApplication(IEngine* engine);

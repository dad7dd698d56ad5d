// The fixture of the framework's shell tests: a recording engine, a fresh
// save folder, and every singleton released before the engine goes.
#pragma once

#include <string>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/resources/Resource.h"
#include "framework/ui/Entry.h"
#include "framework/ui/GameManager.h"
#include "tests/support/ScopedEngine.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/ui/TestScreen.h"

class UiTest : public RecordingEngineTest {
protected:
    UiTest() { manager = GF::GetGameManager(); }
    ~UiTest() override
    {
        manager.Reset();
        // A test that stopped half way may have left descriptions and
        // textures behind.
        GF::Eng::CResource::Instance()->Clear();
        ReleaseSingletons();
    }

    // Registers `type` with a factory of TestScreens that finish after
    // `updatesToFinish` updates; the made screens are kept in `screens`.
    void Register(const std::string& type, int updatesToFinish = -1)
    {
        manager->RegisterScreen(type, [this, updatesToFinish] {
            GF::THolder<TestScreen> screen(new TestScreen(log, updatesToFinish));
            screens.push_back(screen);
            return GF::THolder<GF::IScreen>(screen);
        });
    }
    TestScreen& Last() { return *screens.back(); }

    TempDir saveDir;
    ScopedEnv saveEnv{"PPP_SAVE_DIR", saveDir.path().string()};
    std::vector<std::string> log;
    std::vector<GF::THolder<TestScreen>> screens;
    GF::THolder<GF::Eng::CGameManager> manager;
};

// The fixture of the tests that run the game's application on the recording
// engine with the description script of the sample content: the players
// fixture, the application made and initialised, and no screen open yet.
// Everything the application made goes before the players fixture's
// process-wide objects do.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "framework/resources/Resource.h"
#include "framework/ui/GameManager.h"
#include "game/flow/Application.h"
#include "tests/game/flow/players/PlayersFixture.h"
#include "tests/support/TestPaths.h"

class SampleAppTest : public PlayersTest {
protected:
    SampleAppTest()
    {
        script = TempDir::ReadFile(std::filesystem::path(ContentDir()) / "Animation" / "effects.as");
        if (!script.empty())
            engine.AddFile("Animation\\effects.as", script);
        app = std::make_unique<CApplication>(&engine);
        EXPECT_TRUE(app->Init());
        manager = GF::GetGameManager();
        manager->DestroyAllScreens();
    }
    ~SampleAppTest() override
    {
        if (manager)
            manager->DestroyAllScreens();
        // As the game ends: the application shuts down (its scenes, and the
        // animations in them, go) before it is deleted.
        if (app)
            app->Shutdown();
        app.reset();
        manager.Reset();
        GF::Eng::CResource::Instance()->Clear();
    }

    // The joined description script (empty without the sample content).
    std::string script;
    std::unique_ptr<CApplication> app;
    GF::THolder<GF::Eng::CGameManager> manager;
};

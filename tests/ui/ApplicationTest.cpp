/*
 * Checks how the application starts up and shuts down on the UI fixture. Init takes the fixture's
 * game manager and seeds the game's random numbers from PPP_SEED. Update before Init ends the
 * loop. Shutdown destroys the screens, saves the settings once, and then empties the resource
 * registry along with its textures.
 */
#include "framework/ui/Application.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/resources/Resource.h"

#include "platform/GameRand.h"
#include "tests/support/TestApplication.h"
#include "tests/ui/UiFixture.h"

namespace {

using ApplicationTest = UiTest;

TEST_F(ApplicationTest, InitTakesTheManagerAndSeedsTheGameRandomNumbers)
{
    ScopedEnv seed("PPP_SEED", "1234");
    GF::Eng::CApplication app;
    EXPECT_TRUE(app.Init());
    EXPECT_EQ(app.GetManager(), manager);
    // The first draw after Init matches the first draw after GameSrand(1234), which shows that
    // Init seeded from PPP_SEED.
    const int first = GameRand();
    GameSrand(1234);
    EXPECT_EQ(GameRand(), first);
    EXPECT_TRUE(app.ExitRequest());
}

TEST_F(ApplicationTest, UpdateWithoutInitEndsTheLoop)
{
    GF::Eng::CApplication app;
    // With no Init, Update returns false, so the frame loop stops.
    EXPECT_FALSE(app.Update(16));
}

TEST_F(ApplicationTest, ShutdownDestroysTheScreensAndSavesLoadedSettings)
{
    Register("s");
    TestApplication app(&engine);
    app.firstScreen = "s";
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(engine.StateString(ENG_STATE_ICON), "107");
    EXPECT_EQ(app.created, (std::vector<std::string>{"s"}));
    // Clearing the fixture's records first leaves in log only what Shutdown does.
    screens.clear();
    log.clear();
    app.Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"s destroy", "s gone"}));
    EXPECT_FALSE(GF::HasGameManager());
    EXPECT_EQ(app.saves, 1);
    EXPECT_TRUE(std::filesystem::exists(saveDir / "Setting"));
}

// A description script of one texture in the group "interfaces", with one
// sprite of it.
constexpr const char* kScript = R"(
void FillResource(CResourceReader@ r)
{
    r.AddTexture("pic");
    r.AddEngSpriteInfo("pic", 0, 0.0f, 0.0f, 8.0f, 8.0f);
    r.CreateModule("interfaces");
    r.CreateAnimationData("thing");
    r.CreateSpriteObjectData("_pic");
    r.AddSpriteIDResource(0, 100);
}
)";

TEST_F(ApplicationTest, InitReadsTheDescriptionsAndShutdownEmptiesTheRegistryAfterSaving)
{
    TempDir data;
    ScopedEnv dataEnv("PPP_DATA_DIR", data.path().string());
    // The script goes into Animation\effects.as and the texture file is served as Texture\0.png;
    // Init reads both from the recording engine.
    engine.AddFile("Animation\\effects.as", kScript);
    engine.AddTexture("Texture\\0.png", 8, 8);
    Register("s");
    TestApplication app(&engine);
    app.firstScreen = "s";
    ASSERT_TRUE(app.Init());

    const GF::THolder<GF::Eng::CResource> registry = GF::Eng::CResource::Instance();
    ASSERT_EQ(registry->GetModuleCount(), 1);
    EXPECT_EQ(registry->GetModuleName(0), "interfaces");
    EXPECT_TRUE(registry->GetAnimationData("interfaces.thing"));
    ASSERT_TRUE(registry->GetImage(0));  // loads the texture through the cache
    EXPECT_EQ(engine.LiveTextureCount(), 1u);

    screens.clear();
    // Clearing the engine's records here means the log lines searched below come only from
    // Shutdown.
    engine.ClearRecords();
    app.Shutdown();
    EXPECT_EQ(app.saves, 1);
    // Screens go first, then the registry and every texture with it.
    const std::vector<std::string>& lines = engine.LogLines();
    const auto destroyed = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l.find("Destroy screen") != l.npos; });
    const auto textures = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.find("-----Texture-----") != l.npos; });
    ASSERT_NE(destroyed, lines.end());
    ASSERT_NE(textures, lines.end());
    // The first "Destroy screen" line must come before the first texture report line.
    EXPECT_LT(destroyed, textures);
    EXPECT_EQ(engine.LiveTextureCount(), 0u);
    EXPECT_EQ(GF::Eng::CResource::Instance()->GetModuleCount(), 0);
}

}  // namespace

#include "framework/ui/Application.h"

#include <gtest/gtest.h>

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
    const int first = GameRand();
    GameSrand(1234);
    EXPECT_EQ(GameRand(), first);
    EXPECT_TRUE(app.ExitRequest());
}

TEST_F(ApplicationTest, UpdateWithoutInitEndsTheLoop)
{
    GF::Eng::CApplication app;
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
    screens.clear();
    log.clear();
    app.Shutdown();
    EXPECT_EQ(log, (std::vector<std::string>{"s destroy", "s gone"}));
    EXPECT_FALSE(GF::HasGameManager());
    EXPECT_EQ(app.saves, 1);
    EXPECT_TRUE(std::filesystem::exists(saveDir / "Setting"));
}

}  // namespace

// The options' full-screen box through the game's application on the sample
// content: it shows what the window really is, not only what was asked for
// (a full screen that never came, for want of a window manager, shows as a
// window), and showing it never changes what was asked for.
#include <gtest/gtest.h>

#include "framework/ui/CheckBox.h"
#include "game/flow/screens/InGameMenuScreen.h"
#include "tests/game/flow/app/SampleAppFixture.h"
#include "tests/support/RequireContent.h"

namespace {

class OptionsScreenTest : public SampleAppTest {
protected:
    OptionsScreenTest() { players->AddPlayer(u"Anna"); }

    GF::THolder<GF::Eng::CCheckBoxControl> OpenBox()
    {
        manager->ShowScreen("InGameMenuScreen", "main_menu.options_screen", nullptr, nullptr);
        screen = manager->GetTopScreen();
        auto* options = dynamic_cast<CInGameMenuScreen*>(screen.Get());
        if (!options)
            return {};
        return GF::THolder<GF::Eng::CCheckBoxControl>(
            dynamic_cast<GF::Eng::CCheckBoxControl*>(options->FindControl("full_screen").Get()));
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            manager->Update(20.0f);
    }

    GF::THolder<GF::IScreen> screen;
};

TEST_F(OptionsScreenTest, TheFullScreenBoxShowsWhatTheWindowReallyIs)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    const struct {
        const char* name;
        bool windowedAsked;
        bool fullScreenShown;
    } cases[] = {
        {"full screen asked and shown", false, true},
        {"full screen asked, the window kept its size", false, false},
        {"a window asked", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.System_SetStateBool(ENG_STATE_WINDOWED, c.windowedAsked);
        engine.System_SetStateBool(ENG_STATE_FULLSCREENSHOWN, c.fullScreenShown);
        const GF::THolder<GF::Eng::CCheckBoxControl> box = OpenBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->IsChecked(), c.fullScreenShown) << "as the screen opens";
        Frames(30);
        EXPECT_EQ(box->IsChecked(), c.fullScreenShown);
        EXPECT_EQ(engine.System_GetStateBool(ENG_STATE_WINDOWED), c.windowedAsked) << "what was asked stays";
        manager->DestroyAllScreens();
        screen.Reset();
    }
}

// A window manager takes a few frames to enlarge the window: the box does
// not flicker back meanwhile, and follows once the window has changed.
TEST_F(OptionsScreenTest, TheFullScreenBoxWaitsForTheWindowToChange)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    engine.System_SetStateBool(ENG_STATE_WINDOWED, true);
    engine.System_SetStateBool(ENG_STATE_FULLSCREENSHOWN, false);
    const GF::THolder<GF::Eng::CCheckBoxControl> box = OpenBox();
    ASSERT_TRUE(box);
    Frames(30);
    ASSERT_FALSE(box->IsChecked());
    // The player asks for full screen (as a click on the box does); the
    // window is still a window for a few frames.
    box->SetChecked(true);
    box->OnCheckChanged(GF::THolder<GF::Eng::CBaseControl>(box));
    EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_WINDOWED));
    Frames(5);
    EXPECT_TRUE(box->IsChecked());
    engine.System_SetStateBool(ENG_STATE_FULLSCREENSHOWN, true);
    Frames(30);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_WINDOWED));
    // Alt+Enter back to a window: the box follows.
    engine.System_SetStateBool(ENG_STATE_WINDOWED, true);
    engine.System_SetStateBool(ENG_STATE_FULLSCREENSHOWN, false);
    Frames(30);
    EXPECT_FALSE(box->IsChecked());
}

}  // namespace

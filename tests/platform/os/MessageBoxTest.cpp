/*
 * Checks how message boxes decide that a run is automated or has no display, and that in such a
 * run they only log their texts and return the caller's default answer instead of waiting. Each
 * ScopedEnv sets or unsets one variable for its scope and restores it afterwards.
 */
#include "platform/MessageBox.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, HeadlessDetection)
{
    // Each row gives the frame limit, video driver, X display and Wayland display, with null
    // meaning unset. A frame limit, or a driver such as "offscreen" or "DUMMY", means headless
    // even when a display is named. So does having no display at all, or both displays set to
    // empty strings.
    struct Case {
        const char* maxFrames;
        const char* driver;
        const char* display;
        const char* wayland;
        bool headless;
    } cases[] = {
        {nullptr, nullptr, ":0", nullptr, false},
        {nullptr, "x11", ":0", nullptr, false},
        {nullptr, nullptr, nullptr, "wayland-0", false},
        {"100", nullptr, ":0", nullptr, true},
        {nullptr, "offscreen", ":0", nullptr, true},
        {nullptr, "DUMMY", ":0", nullptr, true},
        {nullptr, nullptr, nullptr, nullptr, true},
        {nullptr, nullptr, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.maxFrames ? c.maxFrames : "-") << " "
                                          << (c.driver ? c.driver : "-") << " "
                                          << (c.display ? c.display : "-"));
        // The guards live inside the loop, so each row starts from the environment the test began
        // with.
        ScopedEnv a("PPP_MAX_FRAMES", c.maxFrames);
        ScopedEnv b("SDL_VIDEODRIVER", c.driver);
        ScopedEnv d("DISPLAY", c.display);
        ScopedEnv w("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(IsHeadlessRun(), c.headless);
    }
}

TEST(MessageBox, HeadlessRunOnlyLogsAndAnswersTheDefault)
{
    // A display is named, but the frame limit marks an automated run: the
    // boxes must not wait for anyone.
    ScopedEnv display("DISPLAY", ":0");
    ScopedEnv frames("PPP_MAX_FRAMES", "10");
    LogCapture log;

    ShowMessageBox("Pan Pan Pasta", "Please change color depth to 16 or 32 bit");
    EXPECT_TRUE(log.Contains("Please change color depth to 16 or 32 bit"));
    EXPECT_TRUE(log.Contains("Pan Pan Pasta"));

    // The third argument is the default; with no one to answer, it is returned as is, and the log
    // names the button it stands for.
    EXPECT_TRUE(AskOkCancel("Pan Pan Pasta", "The game must restart", true));
    EXPECT_FALSE(AskOkCancel("Pan Pan Pasta", "The game must restart", false));
    EXPECT_TRUE(log.Contains("answered OK"));
    EXPECT_TRUE(log.Contains("answered Cancel"));

    // Null texts are shown as empty ones.
    ShowMessageBox(nullptr, nullptr, MessageIcon::Error);
    // A null title is logged between empty quotes.
    EXPECT_TRUE(log.Contains("Message box \"\": "));
}

}  // namespace

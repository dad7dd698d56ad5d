// End to end on the real engine, headless: the window's close request shows
// the confirm screen over the menu, "no" keeps the program running, a second
// request answered "yes" ends it with exit code 0 and a written save file.
// A termination signal ends it without asking, and it saves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RequireContent.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

namespace {

TEST(QuitFlowTest, CloseAsksNoKeepsRunningAndYesEndsWithASave)
{
    const std::filesystem::path content = ContentDir();
    PPP_REQUIRE_CONTENT(std::filesystem::exists(content / "resource.dat"));

    TempDir dir;
    const std::filesystem::path save = dir.path() / "save";
    const std::filesystem::path script = dir.path() / "input.txt";
    {
        // 20 ms frames: a phase of 400 ms lasts 20 frames.
        std::ofstream out(script);
        out << "frame 30 close\n"
               "frame 60 key down 27\n"
               "frame 61 key up 27\n"
               "frame 120 close\n"
               "frame 150 key down 13\n"
               "frame 151 key up 13\n";
    }
    const std::filesystem::path before = dir.path() / "before.png";
    const std::filesystem::path asking = dir.path() / "asking.png";
    const std::filesystem::path after = dir.path() / "after_no.png";

    const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PPP_SEED=1"
                                " PPP_FIXED_DT_MS=20 PPP_MAX_FRAMES=600"
                                " PPP_SAVE_DIR='" + save.string() + "'"
                                " PPP_DATA_DIR='" + content.string() + "'"
                                " PPP_INPUT_SCRIPT='" + script.string() + "'"
                                " PPP_LOG='" + (dir.path() / "log.txt").string() + "'"
                                " PPP_SCREENSHOT='25:" + before.string() + ";55:" + asking.string() +
                                ";110:" + after.string() + "' '" PPP_E2E_APP "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << TempDir::ReadFile(dir.path() / "log.txt");
    // 0: ended by a confirmed quit on the second close request.
    EXPECT_EQ(WEXITSTATUS(status), 0) << TempDir::ReadFile(dir.path() / "log.txt");

    const std::string beforeBytes = TempDir::ReadFile(before);
    const std::string askingBytes = TempDir::ReadFile(asking);
    const std::string afterBytes = TempDir::ReadFile(after);
    ASSERT_FALSE(beforeBytes.empty());
    ASSERT_FALSE(askingBytes.empty());
    ASSERT_FALSE(afterBytes.empty());
    EXPECT_NE(beforeBytes, askingBytes);
    EXPECT_NE(afterBytes, askingBytes);
    EXPECT_TRUE(std::filesystem::exists(save / "Setting"));
}

// A logout or a system shutdown (SIGTERM), or Ctrl+C in a terminal
// (SIGINT): the game saves and ends at once, without the quit question.
TEST(QuitFlowTest, TerminationSignalsSaveAndEndWithoutAsking)
{
    const std::filesystem::path content = ContentDir();
    PPP_REQUIRE_CONTENT(std::filesystem::exists(content / "resource.dat"));

    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const std::filesystem::path save = dir.path() / "save";
        const std::filesystem::path log = dir.path() / "log.txt";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("PPP_FIXED_DT_MS", "20", 1);
            setenv("PPP_MAX_FRAMES", "10000000", 1);
            setenv("PPP_SAVE_DIR", save.c_str(), 1);
            setenv("PPP_DATA_DIR", content.c_str(), 1);
            setenv("PPP_LOG", log.c_str(), 1);
            execl(PPP_E2E_APP, PPP_E2E_APP, static_cast<char*>(nullptr));
            _exit(127);
        }
        // Once the menu is up the game runs its frames. A program that ends
        // before (a sanitizer's report, a failed start) is not signalled and
        // its status is reported below at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
               TempDir::ReadFile(log).find("Create screen \"MenuScreen\"") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (done == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            kill(pid, signal);
            while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the program did not end\n" << TempDir::ReadFile(log);
        }
        ASSERT_TRUE(WIFEXITED(status)) << TempDir::ReadFile(log);
        // 10: ended with no confirmed quit, so the question never decided.
        EXPECT_EQ(WEXITSTATUS(status), 10) << TempDir::ReadFile(log);
        const std::string text = TempDir::ReadFile(log);
        EXPECT_EQ(text.find("confirm_screen"), std::string::npos) << text;
        EXPECT_TRUE(std::filesystem::exists(save / "Setting"));
    }
}

}  // namespace

/*
 * Checks that relaunching starts the same program again with the remembered arguments unchanged
 * byte for byte, how arguments are remembered, and that a failed start returns and logs. The
 * relaunch test forks a child that re-executes this test binary, filtered to the probe test. The
 * probe writes its own command line to a file named by an environment variable.
 */
#include "platform/Relaunch.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kRelaunchProbeEnv = "PPP_RELAUNCH_PROBE";

// Runs only inside the relaunched copy started by the test below: records the
// command line the new process received.
TEST(RelaunchProbe, RecordCommandLine)
{
    const char* out = std::getenv(kRelaunchProbeEnv);
    if (!out || !*out)
        GTEST_SKIP() << "only meaningful when started by Relaunch.StartsTheSameProgramWithTheSameArguments";
    // This file holds each argument followed by a NUL, which is why the expected text is built the
    // same way.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    std::ofstream(out, std::ios::binary) << all.str();
}

TEST(Relaunch, StartsTheSameProgramWithTheSameArguments)
{
    TempDir dir;
    const std::string probe = (dir / "cmdline").string();
    // Spaces, quotes, shell characters and an empty argument come back unchanged only if no shell
    // reparses them.
    const std::vector<std::string> args = {
        "pan-pan-pasta", "--gtest_filter=RelaunchProbe.RecordCommandLine",
        "an argument with spaces", "quote\"d 'and' $HOME;$(true)", ""};

    // Forking lets the exec replace the child, not the test runner. Exit 99 marks a failed exec,
    // and 0 means the probe passed.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv(kRelaunchProbeEnv, probe.c_str(), 1);
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        RememberLaunchArguments(static_cast<int>(argv.size()), argv.data());
        RelaunchNow();
        _exit(99);  // exec failed
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::string expected;
    for (const auto& a : args)
        expected += a + '\0';
    EXPECT_EQ(TempDir::ReadFile(probe), expected);
}

TEST(Relaunch, RemembersArgumentsAndRequest)
{
    const char* argv[] = {"game", "--test-level", "levels/one.lvl"};
    RememberLaunchArguments(3, argv);
    EXPECT_EQ(LaunchArguments(), (std::vector<std::string>{"game", "--test-level", "levels/one.lvl"}));
    // A count of 0 with a null list empties the remembered arguments.
    RememberLaunchArguments(0, nullptr);
    EXPECT_TRUE(LaunchArguments().empty());
    // The list ends at its first null entry, whatever the count says.
    const char* shortList[] = {"game", nullptr, "past the end"};
    RememberLaunchArguments(3, shortList);
    EXPECT_EQ(LaunchArguments(), (std::vector<std::string>{"game"}));

    RequestRelaunch();
    EXPECT_TRUE(RelaunchRequested());
}

TEST(Relaunch, FailedStartReturnsAndLogs)
{
    LogCapture log;
    TempDir dir;
    // A missing program and a null path both return false.
    EXPECT_FALSE(ExecProgram((dir / "no-such-program").c_str(), {"x"}));
    EXPECT_FALSE(ExecProgram(nullptr, {}));
    EXPECT_TRUE(log.Contains("Relaunch: can't start"));
}

}  // namespace

#include "platform/InstanceLock.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = InstanceLock::Result;

class InstanceLockTest : public ::testing::Test {
protected:
    TempDir dir;
    std::filesystem::path lockFile = dir / InstanceLock::kFileName;
};

TEST_F(InstanceLockTest, SecondHolderFailsUntilTheFirstReleases)
{
    InstanceLock first;
    ASSERT_EQ(first.Acquire(lockFile), Result::Acquired);
    EXPECT_TRUE(first.IsHeld());

    InstanceLock second;
    EXPECT_EQ(second.Acquire(lockFile), Result::Busy);
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_EQ(second.Acquire(lockFile), Result::Acquired);
}

TEST_F(InstanceLockTest, DestructionReleases)
{
    {
        InstanceLock scoped;
        ASSERT_EQ(scoped.Acquire(lockFile), Result::Acquired);
    }
    InstanceLock next;
    EXPECT_EQ(next.Acquire(lockFile), Result::Acquired);
}

TEST_F(InstanceLockTest, MovingKeepsTheLockWithTheNewOwner)
{
    InstanceLock a;
    ASSERT_EQ(a.Acquire(lockFile), Result::Acquired);
    InstanceLock b(std::move(a));
    EXPECT_FALSE(a.IsHeld());
    EXPECT_TRUE(b.IsHeld());
    InstanceLock c;
    c = std::move(b);
    EXPECT_TRUE(c.IsHeld());

    InstanceLock other;
    EXPECT_EQ(other.Acquire(lockFile), Result::Busy);
    c = InstanceLock();  // drops the lock
    EXPECT_EQ(other.Acquire(lockFile), Result::Acquired);
}

TEST_F(InstanceLockTest, AnotherProcessIsRefused)
{
    InstanceLock mine;
    ASSERT_EQ(mine.Acquire(lockFile), Result::Acquired);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        InstanceLock theirs;
        _exit(theirs.Acquire(lockFile) == Result::Busy ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

constexpr const char* kProbeEnv = "PPP_LOCK_PROBE";

// Runs only inside the program image started by the test below: the lock
// its parent held must not have come along through exec.
TEST(InstanceLockProbe, TakesTheLockAfterExec)
{
    const char* lockFile = std::getenv(kProbeEnv);
    if (!lockFile || !*lockFile)
        GTEST_SKIP() << "only meaningful when started by InstanceLockTest.LockIsNotInheritedAcrossExec";
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(lockFile), Result::Acquired);
    std::ofstream(std::string(lockFile) + ".probed") << "acquired";
}

TEST_F(InstanceLockTest, LockIsNotInheritedAcrossExec)
{
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The relaunch path: hold the lock, then replace the process image.
        static InstanceLock held;
        if (held.Acquire(lockFile) != Result::Acquired)
            _exit(98);
        setenv(kProbeEnv, lockFile.c_str(), 1);
        char arg0[] = "test_os";
        char filter[] = "--gtest_filter=InstanceLockProbe.TakesTheLockAfterExec";
        char* argv[] = {arg0, filter, nullptr};
        execv("/proc/self/exe", argv);
        _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TempDir::ReadFile(lockFile.string() + ".probed"), "acquired");
}

TEST_F(InstanceLockTest, MissingFolderFails)
{
    LogCapture log;
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(dir / "no-such-folder" / InstanceLock::kFileName), Result::Failed);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_TRUE(log.Contains("Instance lock"));
}

}  // namespace

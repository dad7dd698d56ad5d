#include "platform/InstanceLock.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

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

TEST_F(InstanceLockTest, MissingFolderFails)
{
    LogCapture log;
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(dir / "no-such-folder" / InstanceLock::kFileName), Result::Failed);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_TRUE(log.Contains("Instance lock"));
}

}  // namespace

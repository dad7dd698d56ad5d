#include "platform/InstanceLock.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// The lock file removed while the game runs: a second copy could lock a new
// file at the path. The first copy's check before a save locks the file now
// at the path when it can, and fails when the second copy holds it.
TEST_F(InstanceLockTest, ALockFileRemovedWhileHeldIsCheckedBeforeSaving)
{
    {
        InstanceLock first;
        ASSERT_EQ(first.Acquire(lockFile), Result::Acquired);
        EXPECT_TRUE(InstanceLock::CheckSaveLock());
        std::filesystem::remove(lockFile);
        // Nobody took the path: the check locks a new file there, which
        // keeps later copies out again.
        EXPECT_TRUE(first.Verify());
        EXPECT_TRUE(std::filesystem::exists(lockFile));
        InstanceLock later;
        EXPECT_EQ(later.Acquire(lockFile), Result::Busy);
    }
    InstanceLock first;
    ASSERT_EQ(first.Acquire(lockFile), Result::Acquired);
    std::filesystem::remove(lockFile);
    // Another copy (its open file in another process) takes the new file.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock second;
        const char answer = second.Acquire(lockFile) == Result::Acquired ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_FALSE(first.Verify());
    EXPECT_FALSE(InstanceLock::CheckSaveLock()) << "the first copy must not save";
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // The other copy gone, the first takes the path back.
    EXPECT_TRUE(InstanceLock::CheckSaveLock());
    first.Release();
    EXPECT_TRUE(InstanceLock::CheckSaveLock()) << "no lock held: nothing to keep saves from";
}

// The save folder moved away while the game runs: no lock file can be made
// at the path, so no other copy can hold one there; the check lets the save
// go on (to fail on its own) instead of blaming another copy.
TEST_F(InstanceLockTest, ALockPathThatCanNoLongerBeMadeHoldsNoSaveBack)
{
    const std::filesystem::path folder = dir / "save";
    std::filesystem::create_directory(folder);
    InstanceLock first;
    ASSERT_EQ(first.Acquire(folder / InstanceLock::kFileName), Result::Acquired);
    std::filesystem::rename(folder, dir / "moved");
    LogCapture log;
    EXPECT_TRUE(first.Verify());
    EXPECT_FALSE(log.Contains("another copy"));
    EXPECT_TRUE(log.Contains("saving goes on"));
}

// The check before a save goes with the lock to its new owner: the moved
// lock is the one checked, and it takes a removed lock file back.
TEST_F(InstanceLockTest, TheSaveCheckFollowsAMovedLock)
{
    InstanceLock a;
    ASSERT_EQ(a.Acquire(lockFile), Result::Acquired);
    InstanceLock b(std::move(a));
    std::filesystem::remove(lockFile);
    EXPECT_TRUE(InstanceLock::CheckSaveLock());
    EXPECT_TRUE(std::filesystem::exists(lockFile)) << "the moved lock locks the path again";

    InstanceLock c;
    c = std::move(b);
    std::filesystem::remove(lockFile);
    EXPECT_TRUE(InstanceLock::CheckSaveLock());
    EXPECT_TRUE(std::filesystem::exists(lockFile));
    InstanceLock later;
    EXPECT_EQ(later.Acquire(lockFile), Result::Busy);
}

// The lock file removed and something else put at the path (a folder, a
// link): no lock can be held there, so another copy could be saving too;
// saves are held back.
TEST_F(InstanceLockTest, SomethingElseAtTheLockPathHoldsSavesBack)
{
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& lockFile, const std::filesystem::path& dir);
    };
    const Case cases[] = {
        {"folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); }},
        {"link to a file", [](const auto& lock, const auto& folder) {
             std::ofstream(folder / "target") << "x";
             std::filesystem::create_symlink(folder / "target", lock);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        const std::filesystem::path lock = here / InstanceLock::kFileName;
        InstanceLock held;
        ASSERT_EQ(held.Acquire(lock), Result::Acquired);
        std::filesystem::remove(lock);
        c.make(lock, here.path());
        LogCapture log;
        EXPECT_FALSE(held.Verify());
        EXPECT_FALSE(InstanceLock::CheckSaveLock());
        EXPECT_TRUE(log.Contains("saves are held back"));
    }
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

    InstanceLock& same = c;
    c = std::move(same);
    EXPECT_TRUE(c.IsHeld()) << "moved onto itself, a lock stays held";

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

// Whatever stands in the lock file's place, two holders must never both get
// the lock: an unusable lock is reported as such, not as taken or as a
// failure the game could start past.
TEST_F(InstanceLockTest, SomethingOtherThanARegularFileIsUnusable)
{
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& lockFile, const std::filesystem::path& dir);
    };
    const Case cases[] = {
        {"link to a file", [](const auto& lock, const auto& folder) {
             std::ofstream(folder / "target") << "x";
             std::filesystem::create_symlink(folder / "target", lock);
         }},
        {"dangling link", [](const auto& lock, const auto& folder) {
             std::filesystem::create_symlink(folder / "nowhere", lock);
         }},
        {"folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); }},
        {"fifo", [](const auto& lock, const auto&) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
        {"socket", [](const auto& lock, const auto&) {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(fd, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(lock.string().size(), sizeof(address.sun_path));
             std::strcpy(address.sun_path, lock.c_str());
             ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
             close(fd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        const std::filesystem::path lock = here / InstanceLock::kFileName;
        c.make(lock, here.path());
        LogCapture log;
        InstanceLock first;
        InstanceLock second;
        EXPECT_EQ(first.Acquire(lock), Result::Unusable);
        EXPECT_EQ(second.Acquire(lock), Result::Unusable);
        EXPECT_FALSE(first.IsHeld());
        EXPECT_FALSE(second.IsHeld());
        EXPECT_TRUE(log.Contains("Instance lock"));
    }
}

TEST_F(InstanceLockTest, LockFileThatCannotBeOpenedIsUnusable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file modes do not bind the superuser";
    std::ofstream(lockFile) << "";
    ASSERT_EQ(chmod(lockFile.c_str(), 0), 0);
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(lockFile), Result::Unusable);
}

TEST_F(InstanceLockTest, ReadOnlyLockFileStillLocks)
{
    std::ofstream(lockFile) << "";
    ASSERT_EQ(chmod(lockFile.c_str(), 0400), 0);
    InstanceLock first;
    ASSERT_EQ(first.Acquire(lockFile), Result::Acquired);
    InstanceLock second;
    EXPECT_EQ(second.Acquire(lockFile), Result::Busy);
}

}  // namespace

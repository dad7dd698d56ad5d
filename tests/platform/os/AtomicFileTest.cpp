#include "platform/AtomicFile.h"

#include "tests/support/ChildRun.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::span<const uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string AsString(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// Everything in the folder but the file and its backup.
std::vector<std::string> Leftovers(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "Setting" && name != "Setting.bak")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
protected:
    // Saves as the game does: the file it wrote last becomes the backup.
    bool Save(const std::string& bytes)
    {
        FileIdentity written;
        if (!AtomicReplaceFile(file, Bytes(bytes), haveLast ? &last : nullptr, &written))
            return false;
        last = written;
        haveLast = true;
        return true;
    }

    FileIdentity last;
    bool haveLast = false;
    TempDir dir;
    LogCapture log;
    fs::path file = dir / "Setting";
    fs::path bak = dir / "Setting.bak";
};

TEST_F(AtomicFileTest, FirstSaveWritesTheFileWithoutBackup)
{
    ASSERT_TRUE(Save("first"));
    EXPECT_EQ(TempDir::ReadFile(file), "first");
    EXPECT_FALSE(fs::exists(bak));
    EXPECT_TRUE(Leftovers(dir.path()).empty());
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, EachSaveKeepsThePreviousVersionAsBackup)
{
    ASSERT_TRUE(Save("one"));
    ASSERT_TRUE(Save("two"));
    EXPECT_EQ(TempDir::ReadFile(file), "two");
    EXPECT_EQ(TempDir::ReadFile(bak), "one");

    ASSERT_TRUE(Save("three, longer"));
    EXPECT_EQ(TempDir::ReadFile(file), "three, longer");
    EXPECT_EQ(TempDir::ReadFile(bak), "two");
    EXPECT_TRUE(Leftovers(dir.path()).empty());

    // An empty save is still a save.
    ASSERT_TRUE(Save(""));
    EXPECT_EQ(TempDir::ReadFile(file), "");
    EXPECT_EQ(TempDir::ReadFile(bak), "three, longer");
}

TEST_F(AtomicFileTest, OnlyTheNamedFileBecomesTheBackup)
{
    ASSERT_TRUE(Save("one"));
    ASSERT_TRUE(Save("two"));
    // Rewritten by someone else, even in place and at the same size.
    dir.WriteFile("Setting", "TWO");
    ASSERT_TRUE(Save("three"));
    EXPECT_EQ(TempDir::ReadFile(bak), "one");
    EXPECT_EQ(TempDir::ReadFile(file), "three");

    // Without a file to keep, nothing is kept.
    ASSERT_TRUE(AtomicReplaceFile(file, Bytes("four")));
    EXPECT_EQ(TempDir::ReadFile(bak), "one");

    // The identity a read reports is the one a save checks.
    FileReadResult read = ReadWholeFile(file, 100);
    ASSERT_TRUE(read);
    ASSERT_TRUE(AtomicReplaceFile(file, Bytes("five"), &read.identity));
    EXPECT_EQ(TempDir::ReadFile(bak), "four");
}

// Another file under the name is told from the one last written even when it
// keeps that file's times (as a copy made with its times kept does): by its
// inode, or by its length.
TEST_F(AtomicFileTest, AFileWithTheSavedTimesIsStillNotTheFileWritten)
{
    struct Case {
        const char* name;
        void (*replace)(const TempDir& dir, const fs::path& file);
    } cases[] = {
        {"another file of the same length put in its place",
         [](const TempDir& d, const fs::path& f) { fs::rename(d.WriteFile("other", "TWO"), f); }},
        {"rewritten in place to another length",
         [](const TempDir& d, const fs::path&) { d.WriteFile("Setting", "twenty"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        fs::remove(bak);
        haveLast = false;
        ASSERT_TRUE(Save("one"));
        ASSERT_TRUE(Save("two"));
        struct stat written{};
        ASSERT_EQ(stat(file.c_str(), &written), 0);
        c.replace(dir, file);
        const timespec times[2] = {written.st_atim, written.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

        ASSERT_TRUE(Save("three"));
        EXPECT_EQ(TempDir::ReadFile(file), "three");
        EXPECT_EQ(TempDir::ReadFile(bak), "one");
    }
}

TEST_F(AtomicFileTest, TemporariesOfKilledSavesAreRemovedOnceOld)
{
    const fs::path old1 = dir.WriteFile("Setting.tmp.999.0", "left by a killed save");
    const fs::path old2 = dir.WriteFile("Setting.bak.tmp.999.1", "left by a killed save");
    const fs::path young = dir.WriteFile("Setting.tmp.998.0", "another writer's");
    const fs::path other = dir.WriteFile("Other.tmp.999.0", "not ours");
    const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    for (const fs::path& p : {old1, old2, other})
        ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);

    ASSERT_TRUE(Save("one"));
    ASSERT_TRUE(Save("two"));
    EXPECT_EQ(TempDir::ReadFile(file), "two");
    EXPECT_EQ(TempDir::ReadFile(bak), "one");
    EXPECT_EQ(Leftovers(dir.path()), (std::vector<std::string>{"Other.tmp.999.0", "Setting.tmp.998.0"}));
}

TEST_F(AtomicFileTest, LinksPlantedBesideTheFileAreNeitherFollowedNorReused)
{
    ASSERT_TRUE(Save("old"));
    const fs::path outside = dir.WriteFile("outside", "must stay");
    // Where a guessing attacker would put them: the fixed names and this
    // process's next names.
    std::vector<fs::path> planted = {dir / "Setting.tmp", dir / "Setting.bak.tmp"};
    for (int n = 0; n < 50; ++n) {
        const std::string suffix = std::to_string(getpid()) + "." + std::to_string(n);
        planted.push_back(dir / ("Setting.tmp." + suffix));
        planted.push_back(dir / ("Setting.bak.tmp." + suffix));
    }
    for (const fs::path& p : planted)
        fs::create_symlink(outside, p);
    ASSERT_TRUE(Save("new"));
    EXPECT_EQ(TempDir::ReadFile(file), "new");
    EXPECT_EQ(TempDir::ReadFile(bak), "old");
    EXPECT_EQ(TempDir::ReadFile(outside), "must stay");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_FALSE(fs::is_symlink(bak));
}

// The number in the name of the last temporary this process made for
// `file`, seen as the save below creates it; -2 where the folder cannot be
// watched.
template <typename SaveFn>
long LastTemporaryNumber(const fs::path& folder, const std::string& file, SaveFn save)
{
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0)
        return -2;
    if (inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) {
        close(watch);
        return -2;
    }
    save();
    const std::string prefix = file + ".tmp." + std::to_string(getpid()) + ".";
    long last = -1;
    alignas(inotify_event) char buffer[16384];
    ssize_t n;
    while ((n = read(watch, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len > 0 ? event->name : "";
            if (name.rfind(prefix, 0) == 0)
                last = std::max(last, std::stol(name.substr(prefix.size())));
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    return last;
}

// Names another writer already holds are passed over, for the new file and
// for the backup alike, and what is under them stays as it was.
TEST_F(AtomicFileTest, NamesAlreadyTakenArePassedOver)
{
    const long lastUsed = LastTemporaryNumber(dir.path(), "Setting", [&] { ASSERT_TRUE(Save("old")); });
    if (lastUsed == -2)
        GTEST_SKIP() << "the folder cannot be watched here";
    ASSERT_GE(lastUsed, 0);
    std::vector<fs::path> taken;
    // The next twenty names of the new file's temporary, and the backup's
    // names for as far as that save will count.
    for (long n = lastUsed + 1; n <= lastUsed + 60; ++n) {
        const std::string suffix = std::to_string(getpid()) + "." + std::to_string(n);
        if (n <= lastUsed + 20)
            taken.push_back(dir.WriteFile("Setting.tmp." + suffix, "another writer's"));
        taken.push_back(dir.WriteFile("Setting.bak.tmp." + suffix, "another writer's"));
    }
    ASSERT_TRUE(Save("new"));
    EXPECT_EQ(TempDir::ReadFile(file), "new");
    EXPECT_EQ(TempDir::ReadFile(bak), "old");
    for (const fs::path& p : taken)
        EXPECT_EQ(TempDir::ReadFile(p), "another writer's") << p;
    EXPECT_EQ(Leftovers(dir.path()).size(), taken.size());
}

// Where links are not available and every name the backup's copy could take
// is held by another writer, the backup is given up (the save still
// succeeds) and what is under those names stays as it was.
TEST_F(AtomicFileTest, ABackupCopyWithEveryNameTakenTouchesNoneOfThem)
{
    SetHardLinksUnavailableForTesting(true);
    const long lastUsed = LastTemporaryNumber(dir.path(), "Setting", [&] { ASSERT_TRUE(Save("old")); });
    if (lastUsed == -2) {
        SetHardLinksUnavailableForTesting(false);
        GTEST_SKIP() << "the folder cannot be watched here";
    }
    ASSERT_GE(lastUsed, 0);
    std::vector<fs::path> taken;
    for (long n = lastUsed + 1; n <= lastUsed + 120; ++n) {
        const std::string suffix = std::to_string(getpid()) + "." + std::to_string(n);
        taken.push_back(dir.WriteFile("Setting.bak.tmp." + suffix, "another writer's"));
    }
    const bool saved = Save("new");
    SetHardLinksUnavailableForTesting(false);
    EXPECT_TRUE(saved);
    EXPECT_EQ(TempDir::ReadFile(file), "new");
    EXPECT_FALSE(fs::exists(bak));
    EXPECT_TRUE(log.Contains("can't keep backup"));
    for (const fs::path& p : taken)
        EXPECT_EQ(TempDir::ReadFile(p), "another writer's") << p;
    EXPECT_EQ(Leftovers(dir.path()).size(), taken.size());
}

// A folder under the backup's name: the backup cannot be kept, the save goes
// on, and the backup's temporary does not stay behind.
TEST_F(AtomicFileTest, ABackupNameTakenByAFolderLeavesNoTemporary)
{
    fs::create_directory(bak);
    ASSERT_TRUE(Save("one"));
    ASSERT_TRUE(Save("two"));
    EXPECT_EQ(TempDir::ReadFile(file), "two");
    EXPECT_TRUE(fs::is_directory(bak));
    EXPECT_TRUE(fs::is_empty(bak));
    EXPECT_TRUE(Leftovers(dir.path()).empty());
    EXPECT_TRUE(log.Contains("can't keep backup"));
}

TEST_F(AtomicFileTest, FolderThatIsAFileFails)
{
    fs::path notAFolder = dir.WriteFile("plain", "keep");
    EXPECT_FALSE(AtomicReplaceFile(notAFolder / "Setting", Bytes("x")));
    EXPECT_EQ(TempDir::ReadFile(notAFolder), "keep");
    EXPECT_TRUE(log.Contains("Atomic save"));
}

TEST_F(AtomicFileTest, TargetThatIsAFolderIsLeftAlone)
{
    fs::create_directory(file);
    EXPECT_FALSE(Save("x"));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(Leftovers(dir.path()).empty());
    EXPECT_FALSE(fs::exists(bak));
}

// Whatever is not a regular file under the name (a link to some other file,
// a FIFO) is neither written through nor replaced.
TEST_F(AtomicFileTest, TargetThatIsNotARegularFileIsLeftAlone)
{
    const fs::path outside = dir.WriteFile("outside", "must stay");
    struct Case {
        const char* name;
        void (*make)(const fs::path& file, const fs::path& outside);
        fs::file_type type;
    } cases[] = {
        {"link", [](const fs::path& f, const fs::path& o) { fs::create_symlink(o, f); }, fs::file_type::symlink},
        {"fifo", [](const fs::path& f, const fs::path&) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(file, outside);
        EXPECT_FALSE(AtomicReplaceFile(file, Bytes("x")));
        EXPECT_EQ(fs::symlink_status(file).type(), c.type);
        EXPECT_EQ(TempDir::ReadFile(outside), "must stay");
        EXPECT_FALSE(fs::exists(bak));
        EXPECT_TRUE(log.Contains("is not a regular file"));
        fs::remove(file);
    }
}

TEST_F(AtomicFileTest, UnwritableTemporaryKeepsTheOldFile)
{
    // A name that leaves no room for the temporary's suffix makes the write
    // fail, even for root.
    file = dir.WriteFile(std::string(250, 's'), "current");
    EXPECT_FALSE(Save("lost"));
    EXPECT_EQ(TempDir::ReadFile(file), "current");
    EXPECT_TRUE(log.Contains("can't create temporary file"));
}

// Lowers the file-size limit so that writes fail part-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(AtomicFileTest, WriteFailingPartWayKeepsOldFileAndBackup)
{
    ASSERT_TRUE(Save("old"));
    ASSERT_TRUE(Save("current"));
    std::string big(64 * 1024, 'z');
    bool saved;
    {
        FileSizeLimit limit(4096);
        saved = Save(big);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(TempDir::ReadFile(file), "current");
    EXPECT_EQ(TempDir::ReadFile(bak), "old");
    EXPECT_TRUE(Leftovers(dir.path()).empty());
    EXPECT_TRUE(log.Contains("can't write"));
}

// Where hard links are not available the backup is a copy: a copy cut short
// by a full disk (here the file-size limit) leaves no temporary behind, and
// the save itself still succeeds.
TEST_F(AtomicFileTest, ABackupCopyCutShortLeavesNoTemporary)
{
    SetHardLinksUnavailableForTesting(true);
    const std::string big(64 * 1024, 'o');
    FileIdentity first;
    ASSERT_TRUE(AtomicReplaceFile(file, Bytes(big), nullptr, &first));
    {
        FileSizeLimit limit(16 * 1024);
        EXPECT_TRUE(AtomicReplaceFile(file, Bytes("new"), &first));
    }
    SetHardLinksUnavailableForTesting(false);
    EXPECT_EQ(TempDir::ReadFile(file), "new");
    EXPECT_TRUE(Leftovers(dir.path()).empty());
    EXPECT_TRUE(log.Contains("can't keep backup"));

    // With room, the copy is the backup.
    SetHardLinksUnavailableForTesting(true);
    FileIdentity second;
    ASSERT_TRUE(AtomicReplaceFile(file, Bytes("newer"), nullptr, &second));
    ASSERT_TRUE(AtomicReplaceFile(file, Bytes("newest"), &second));
    SetHardLinksUnavailableForTesting(false);
    EXPECT_EQ(TempDir::ReadFile(SiblingWithSuffix(file, ".bak")), "newer");
}

// Under a file-size limit the kernel sends SIGXFSZ, which would end the
// game in the middle of its save; ignored, the write fails and is reported.
TEST_F(AtomicFileTest, FileSizeLimitFailsTheSaveInsteadOfKillingTheProcess)
{
    ASSERT_TRUE(Save("current"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        IgnoreFileSizeSignal();
        rlimit lower{};
        getrlimit(RLIMIT_FSIZE, &lower);
        lower.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &lower);
        _exit(Save(std::string(64 * 1024, 'z')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(TempDir::ReadFile(file), "current");
}

TEST_F(AtomicFileTest, ReadWholeFileStatuses)
{
    dir.WriteFile("five", "12345");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "five", dir / "link");
    struct Case {
        const char* name;
        size_t cap;
        FileReadStatus status;
        const char* bytes;
        FileLinks links = FileLinks::Follow;
    } cases[] = {
        {"five", 100, FileReadStatus::Ok, "12345"},
        {"five", 5, FileReadStatus::Ok, "12345"},
        {"five", 4, FileReadStatus::TooLarge, ""},
        {"missing", 100, FileReadStatus::Missing, ""},
        {"folder", 100, FileReadStatus::Failed, ""},
        {"link", 100, FileReadStatus::Ok, "12345", FileLinks::Follow},
        {"link", 100, FileReadStatus::Failed, "", FileLinks::Refuse},
        {"five", 100, FileReadStatus::Ok, "12345", FileLinks::Refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " cap " + std::to_string(c.cap) +
                     (c.links == FileLinks::Refuse ? " refusing links" : ""));
        FileReadResult r = ReadWholeFile(dir / c.name, c.cap, c.links);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(static_cast<bool>(r), c.status == FileReadStatus::Ok);
        EXPECT_EQ(AsString(r.bytes), c.bytes);
    }
}

TEST_F(AtomicFileTest, MissingFileIsNotLogged)
{
    EXPECT_EQ(ReadWholeFile(dir / "absent", 10).status, FileReadStatus::Missing);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AtomicFileTest, ReadsFilesWhoseSizeIsNotKnownInAdvance)
{
    // Files under /proc report size 0 but have content.
    FileReadResult r = ReadWholeFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(r);
    EXPECT_NE(AsString(r.bytes).find("Name:"), std::string::npos);
    EXPECT_EQ(ReadWholeFile("/proc/self/status", 8).status, FileReadStatus::TooLarge);
    FileReadResult uncapped = ReadWholeFile("/proc/self/status", SIZE_MAX);
    EXPECT_NE(AsString(uncapped.bytes).find("Name:"), std::string::npos);
    // The cap holds past the first chunk too (the memory map of a test
    // process runs to many chunks).
    const size_t pastOneChunk = 4096 + 10;
    FileReadResult mapped = ReadWholeFile("/proc/self/smaps", pastOneChunk);
    EXPECT_EQ(mapped.status, FileReadStatus::TooLarge);
    EXPECT_TRUE(mapped.bytes.empty());

    // Read past its reported size, a file of exactly the cap is still whole;
    // one byte fewer allowed and it is too large. (This process's command
    // line does not change while it runs.)
    const FileReadResult line = ReadWholeFile("/proc/self/cmdline", 1 << 20);
    ASSERT_TRUE(line);
    ASSERT_FALSE(line.bytes.empty());
    const FileReadResult exact = ReadWholeFile("/proc/self/cmdline", line.bytes.size());
    EXPECT_EQ(exact.status, FileReadStatus::Ok);
    EXPECT_EQ(exact.bytes, line.bytes);
    EXPECT_EQ(ReadWholeFile("/proc/self/cmdline", line.bytes.size() - 1).status, FileReadStatus::TooLarge);
}

// Files under /sys report a whole page as their size but hold a few bytes:
// what is read is what the file holds, not the reported size padded out.
TEST_F(AtomicFileTest, AFileShorterThanItsReportedSizeReadsAsWhatItHolds)
{
    const fs::path online = "/sys/devices/system/cpu/online";
    struct stat st{};
    if (stat(online.c_str(), &st) != 0 || st.st_size == 0)
        GTEST_SKIP() << "no file here reports more than it holds";
    const FileReadResult r = ReadWholeFile(online, 1 << 20);
    ASSERT_TRUE(r);
    ASSERT_FALSE(r.bytes.empty());
    EXPECT_LT(r.bytes.size(), static_cast<size_t>(st.st_size));
    EXPECT_EQ(std::count(r.bytes.begin(), r.bytes.end(), uint8_t{0}), 0);
    EXPECT_EQ(r.bytes.back(), '\n');
}

TEST_F(AtomicFileTest, FifoUnderTheNameIsRefusedWithoutWaiting)
{
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(RunInChild([&] { return ReadWholeFile(fifo, 100).status == FileReadStatus::Failed ? 0 : 1; }), 0)
        << "the read blocked";
}

TEST_F(AtomicFileTest, CorruptFileIsMovedAside)
{
    dir.WriteFile("Setting.corrupt", "older corrupt");
    dir.WriteFile("Setting", "bad");
    ASSERT_TRUE(MoveAsideAsCorrupt(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(TempDir::ReadFile(dir / "Setting.corrupt"), "bad");

    EXPECT_FALSE(MoveAsideAsCorrupt(file));
    EXPECT_TRUE(log.Contains("Can't move"));
}

}  // namespace

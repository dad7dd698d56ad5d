// The save file "Setting" through the game manager and the application's
// save and load handlers.
#include "framework/ui/SettingsFile.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/core/DataEncoding.h"
#include "platform/InstanceLock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApplication.h"
#include "tests/ui/UiFixture.h"

namespace {

using GF::THolder;

class SettingsTest : public UiTest {
protected:
    SettingsTest()
    {
        app = std::make_unique<TestApplication>(&engine);
        app->loadSettings = false;
        app->Init();
        properties = GF::GetGameProperties();
    }
    ~SettingsTest() override
    {
        app.reset();
        properties.Reset();
    }

    std::filesystem::path File(const char* suffix = "") const
    {
        return saveDir.path() / (std::string("Setting") + suffix);
    }
    std::string Bytes(const char* suffix = "") const { return TempDir::ReadFile(File(suffix)); }
    // A valid file: the four settings, then the application's block.
    static std::string ValidFile(int sound, int music, int cursor, int full, const std::u16string& block)
    {
        const std::vector<uint8_t> bytes = GF::Eng::CSettingsFile::Build(
            {sound, music, cursor, full}, [&](const THolder<GF::IDataOutputStream>& out) {
                GF::WriteInt32BE(*out, TestApplication::kSaveVersion);
                GF::WriteWString(*out, block);
            });
        return std::string(bytes.begin(), bytes.end());
    }
    void ExpectSettings(int sound, int music, int cursor, int full)
    {
        EXPECT_EQ(properties->GetInt("SoundVolume"), sound);
        EXPECT_EQ(properties->GetInt("MusicVolume"), music);
        EXPECT_EQ(properties->GetInt("CustomCursor"), cursor);
        EXPECT_EQ(properties->GetInt("FullScreen"), full);
    }

    std::unique_ptr<TestApplication> app;
    THolder<GF::CGameProperties> properties;
};

TEST_F(SettingsTest, FirstStartAppliesDefaults)
{
    engine.System_SetStateBool(ENG_STATE_WINDOWED, true);
    const LogCapture captured;
    manager->LoadSettings();
    // No file is not a damaged file: nothing to report or keep aside.
    EXPECT_TRUE(captured.Lines().empty());
    ExpectSettings(50, 50, 0, 1);
    EXPECT_EQ(app->defaultsApplied, 1);
    EXPECT_EQ(app->loadedVersion, -1);
    EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_WINDOWED));
    EXPECT_TRUE(manager->AreSettingsLoaded());
}

TEST_F(SettingsTest, SaveWritesTheSettingsThenTheApplicationsBlockAndLoadReadsThemBack)
{
    manager->LoadSettings();
    properties->SetInt("SoundVolume", 50);
    properties->SetInt("MusicVolume", 80);
    properties->SetInt("CustomCursor", 0);
    properties->SetInt("FullScreen", 1);  // what the engine says counts, not this
    engine.System_SetStateBool(ENG_STATE_WINDOWED, true);
    app->saveBlock = u"Ann";
    manager->SaveSettings();

    const std::string bytes = Bytes();
    const std::string header("\0\0\0\x32\0\0\0\x50\0\0\0\0\0\0\0\0", 16);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 16), header);
    EXPECT_EQ(bytes.substr(16), std::string("\0\0\0\x23\x03\0A\0n\0n", 11));

    properties->SetInt("MusicVolume", 1);
    engine.System_SetStateBool(ENG_STATE_WINDOWED, false);
    manager->LoadSettings();
    ExpectSettings(50, 80, 0, 0);
    EXPECT_TRUE(engine.System_GetStateBool(ENG_STATE_WINDOWED));
    EXPECT_EQ(app->loadedVersion, TestApplication::kSaveVersion);
    EXPECT_EQ(app->loadedBlock, u"Ann");
}

TEST(SettingsFile, HeaderOfSixteenBytesIsReadAndFewerAreRefused)
{
    // The header alone is a whole settings file (its game block is empty);
    // one byte less is not.
    std::vector<uint8_t> bytes = GF::Eng::CSettingsFile::Build({7, 8, 1, 0}, nullptr);
    ASSERT_EQ(bytes.size(), GF::Eng::CSettingsFile::kHeaderSize);
    const std::optional<GF::Eng::CSettingsFile::Loaded> loaded = GF::Eng::CSettingsFile::Parse(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->header.soundVolume, 7);
    EXPECT_EQ(loaded->header.musicVolume, 8);
    EXPECT_EQ(loaded->header.customCursor, 1);
    EXPECT_EQ(loaded->header.fullScreen, 0);
    EXPECT_EQ(loaded->gameBlock->Remaining(), 0u);
    bytes.pop_back();
    EXPECT_FALSE(GF::Eng::CSettingsFile::Parse(bytes));
}

TEST_F(SettingsTest, SaveKeepsThePreviousFileAsBackup)
{
    saveDir.WriteFile("Setting", ValidFile(1, 2, 0, 1, u"old"));
    manager->LoadSettings();
    manager->SaveSettings();
    EXPECT_EQ(Bytes(".bak"), ValidFile(1, 2, 0, 1, u"old"));
    EXPECT_EQ(Bytes().substr(0, 8), std::string("\0\0\0\x01\0\0\0\x02", 8));
}

// A save that fails is told to the player once a run (a message box; only
// logged in a headless run), and tried again at each later save. A run that
// keeps out of the save file writes nothing, and neither does a copy whose
// lock file another copy has taken.
TEST_F(SettingsTest, AFailedSaveIsToldOnceAndRunsThatMustNotSaveWriteNothing)
{
    manager->LoadSettings();
    std::filesystem::create_directories(File());  // a folder where the file goes
    const LogCapture captured;
    manager->SaveSettings();
    manager->SaveSettings();
    size_t told = 0;
    for (const std::string& line : captured.Lines())
        told += line.find("Message box") != std::string::npos &&
                line.find("Your progress could not be saved") != std::string::npos;
    EXPECT_EQ(told, 1u);
    std::filesystem::remove(File());
    manager->SaveSettings();
    EXPECT_TRUE(std::filesystem::is_regular_file(File())) << "saved again once it can be";

    // Another copy took the lock file after it was removed.
    InstanceLock lock;
    ASSERT_EQ(lock.Acquire(saveDir.path() / InstanceLock::kFileName), InstanceLock::Result::Acquired);
    std::filesystem::remove(saveDir.path() / InstanceLock::kFileName);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        InstanceLock second;
        const char taken = second.Acquire(saveDir.path() / InstanceLock::kFileName) == InstanceLock::Result::Acquired;
        (void)!write(ready[1], &taken, 1);
        pause();
        _exit(0);
    }
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(taken, 1);
    const std::string before = Bytes();
    app->saveBlock = u"Changed";
    manager->SaveSettings();
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(engine.ContainsLog("another copy of the game holds the save folder"));
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    lock.Release();

    // A scratch run.
    manager->DisableSaving();
    manager->SaveSettings();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(SettingsTest, NothingIsWrittenWhenTheSettingsWereNeverLoaded)
{
    saveDir.WriteFile("Setting", ValidFile(7, 7, 1, 0, u"precious"));
    manager->SaveSettings();
    EXPECT_EQ(Bytes(), ValidFile(7, 7, 1, 0, u"precious"));
    EXPECT_EQ(app->saves, 0);
    EXPECT_TRUE(engine.ContainsLog("never loaded"));

    // Neither does the application's shutdown.
    app->Shutdown();
    EXPECT_EQ(Bytes(), ValidFile(7, 7, 1, 0, u"precious"));
}

// A link counts as unusable too: the save never writes through one, so a
// linked file that was read would keep its state for ever while every later
// change is lost.
TEST_F(SettingsTest, UnreadableFileFallsBackToTheBackupAndIsKeptAside)
{
    enum class Kind { File, Folder, Link };
    struct Case {
        const char* name;
        Kind kind;
        std::string main;  // the file's bytes, or the bytes the link leads to
        bool withBackup;
    };
    const Case cases[] = {
        {"short", Kind::File, std::string("\0\0\0\x10\0\0", 6), true},
        {"empty", Kind::File, std::string("x", 0), true},
        {"short without backup", Kind::File, std::string("\0\0\0", 3), false},
        {"folder", Kind::Folder, std::string(), true},
        {"link to a good file", Kind::Link, ValidFile(9, 9, 0, 0, u"linked"), true},
        {"link without backup", Kind::Link, ValidFile(9, 9, 0, 0, u"linked"), false},
    };
    const std::filesystem::path outside = saveDir.path() / "elsewhere";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(File());
        std::filesystem::remove_all(File(".bak"));
        std::filesystem::remove_all(File(".corrupt"));
        app->loadedBlock.clear();
        app->defaultsApplied = 0;
        switch (c.kind) {
        case Kind::File:
            saveDir.WriteFile("Setting", c.main);
            break;
        case Kind::Folder:
            std::filesystem::create_directories(File() / "inside");
            break;
        case Kind::Link:
            saveDir.WriteFile("elsewhere", c.main);
            std::filesystem::create_symlink(outside, File());
            break;
        }
        if (c.withBackup)
            saveDir.WriteFile("Setting.bak", ValidFile(30, 40, 1, 0, u"backup"));

        manager->LoadSettings();
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(File(".corrupt"))));
        if (c.kind != Kind::Folder) {
            EXPECT_EQ(Bytes(".corrupt"), c.main);
        }
        EXPECT_EQ(std::filesystem::is_symlink(File(".corrupt")), c.kind == Kind::Link);
        if (c.withBackup) {
            // The backup is back under the main name.
            EXPECT_EQ(Bytes(), ValidFile(30, 40, 1, 0, u"backup"));
            ExpectSettings(30, 40, 1, 0);
            EXPECT_EQ(app->loadedBlock, u"backup");
            EXPECT_EQ(app->defaultsApplied, 0);
        } else {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(File())));
            ExpectSettings(50, 50, 0, 1);
            EXPECT_EQ(app->defaultsApplied, 1);
        }

        // The next save writes a good file and leaves the backup as it was.
        manager->SaveSettings();
        EXPECT_GE(Bytes().size(), 16u);
        EXPECT_FALSE(std::filesystem::is_symlink(File()));
        if (c.withBackup) {
            EXPECT_EQ(Bytes(".bak"), ValidFile(30, 40, 1, 0, u"backup"));
        }
        if (c.kind == Kind::Link) {
            EXPECT_EQ(TempDir::ReadFile(outside), c.main);
        }
    }
}

// A linked backup is not read either: the game starts from defaults rather
// than from a file it could never keep up to date.
TEST_F(SettingsTest, LinkedBackupIsNotRead)
{
    saveDir.WriteFile("elsewhere", ValidFile(9, 9, 0, 0, u"linked"));
    std::filesystem::create_symlink(saveDir.path() / "elsewhere", File(".bak"));
    const LogCapture captured;
    manager->LoadSettings();
    ExpectSettings(50, 50, 0, 1);
    EXPECT_EQ(app->defaultsApplied, 1);
    EXPECT_TRUE(captured.Contains("is a link"));
}

TEST_F(SettingsTest, MissingFileIsReadFromTheBackupAndRestored)
{
    saveDir.WriteFile("Setting.bak", ValidFile(30, 40, 1, 0, u"backup"));
    manager->LoadSettings();
    ExpectSettings(30, 40, 1, 0);
    EXPECT_EQ(app->loadedBlock, u"backup");
    EXPECT_EQ(app->defaultsApplied, 0);
    EXPECT_EQ(Bytes(), ValidFile(30, 40, 1, 0, u"backup"));
    EXPECT_FALSE(std::filesystem::exists(File(".corrupt")));

    // The save after it keeps the good state as the backup.
    app->saveBlock = u"next";
    manager->SaveSettings();
    EXPECT_EQ(Bytes(".bak"), ValidFile(30, 40, 1, 0, u"backup"));
}

// Each start and save of the game in a process of its own, as the player
// sees them: a start that is killed before its exit save must not cost the
// players on the starts after it.
TEST_F(SettingsTest, PlayersSurviveAStartKilledBeforeItsSave)
{
    saveDir.WriteFile("Setting", std::string("\0\0\0\x32\0", 5));
    saveDir.WriteFile("Setting.bak", ValidFile(30, 40, 1, 0, u"Ann and Bob"));
    auto runChild = [&](bool save) {
        const pid_t pid = fork();
        if (pid == 0) {
            manager->LoadSettings();
            if (!save)
                raise(SIGKILL);
            // The game writes back the players it read.
            app->saveBlock = app->loadedBlock;
            manager->SaveSettings();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    };
    const int killed = runChild(false);
    ASSERT_TRUE(WIFSIGNALED(killed));
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(runChild(true), 0);

    manager->LoadSettings();
    EXPECT_EQ(app->loadedBlock, u"Ann and Bob");
    EXPECT_EQ(app->defaultsApplied, 0);
    EXPECT_EQ(Bytes(".bak").substr(16), Bytes().substr(16));
}

// A game killed (kill -9) at any moment of its start or of its saves: the
// start after it always finds a complete good state, never the defaults.
TEST_F(SettingsTest, KilledAtRandomMomentsAGoodStateIsAlwaysLeft)
{
    // Large enough that a kill often lands inside a write.
    const std::u16string filler(32 * 1024, u'x');
    app->saveBlock = u"start" + filler;
    manager->LoadSettings();
    manager->SaveSettings();
    std::mt19937 random(13);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            manager->LoadSettings();
            if (app->loadedBlock.empty())
                _exit(3);  // the parent's check below says why
            for (int save = 0;; ++save) {
                app->saveBlock = u"round " + std::u16string(1, char16_t(u'A' + round % 26)) + filler;
                manager->SaveSettings();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child found no good state, exit " << WEXITSTATUS(status);

        app->defaultsApplied = 0;
        app->loadedBlock.clear();
        manager->LoadSettings();
        ASSERT_EQ(app->defaultsApplied, 0);
        ASSERT_GT(app->loadedBlock.size(), filler.size());
        EXPECT_EQ(app->loadedBlock.substr(app->loadedBlock.size() - filler.size()), filler);
    }
}

TEST_F(SettingsTest, ShortBackupGivesDefaults)
{
    saveDir.WriteFile("Setting", "bad");
    saveDir.WriteFile("Setting.bak", "bad too");
    manager->LoadSettings();
    ExpectSettings(50, 50, 0, 1);
    EXPECT_EQ(app->defaultsApplied, 1);
    EXPECT_EQ(Bytes(".bak"), "bad too");  // left for inspection
}

TEST_F(SettingsTest, FileWhoseGameBlockDoesNotReadIsDamaged)
{
    const std::string good = ValidFile(30, 40, 1, 0, u"backup");
    const std::vector<uint8_t> otherVersion =
        GF::Eng::CSettingsFile::Build({1, 2, 3, 0}, [](const THolder<GF::IDataOutputStream>& out) {
            GF::WriteInt32BE(*out, 0x22);
            GF::WriteWString(*out, u"old format");
        });
    const std::string full = ValidFile(1, 2, 3, 0, u"a longer block of players");
    struct Case {
        const char* name;
        std::string main;
    };
    const Case cases[] = {
        {"zero-filled", std::string(64, '\0')},
        {"header only", full.substr(0, 16)},
        {"cut in the game's block", full.substr(0, full.size() - 3)},
        {"another version", std::string(otherVersion.begin(), otherVersion.end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(File(".corrupt"));
        saveDir.WriteFile("Setting", c.main);
        saveDir.WriteFile("Setting.bak", good);
        app->defaultsApplied = 0;

        manager->LoadSettings();
        ExpectSettings(30, 40, 1, 0);
        EXPECT_EQ(app->loadedBlock, u"backup");
        EXPECT_EQ(app->defaultsApplied, 0);
        EXPECT_EQ(Bytes(".corrupt"), c.main);
        EXPECT_EQ(Bytes(), good);

        // The save keeps the good state as its backup.
        manager->SaveSettings();
        EXPECT_EQ(Bytes(".bak"), good);
    }
}

TEST_F(SettingsTest, OnlyAFileReadAsGoodOrWrittenHereBecomesTheBackup)
{
    const std::string good = ValidFile(30, 40, 1, 0, u"Ann");
    saveDir.WriteFile("Setting", good);
    manager->LoadSettings();
    ASSERT_EQ(app->loadedBlock, u"Ann");

    // Damaged while the game runs (cut by another program, or zero-filled by
    // a crash of the file system): the next save leaves the backup alone.
    saveDir.WriteFile("Setting.bak", good);
    saveDir.WriteFile("Setting", std::string(40, '\0'));
    app->saveBlock = u"Ann and Bob";
    manager->SaveSettings();
    EXPECT_EQ(Bytes(".bak"), good);
    const std::string written = Bytes();
    EXPECT_EQ(written, ValidFile(30, 40, 1, 0, u"Ann and Bob"));

    // What this process wrote is the backup of its next save.
    app->saveBlock = u"Ann, Bob and Cy";
    manager->SaveSettings();
    EXPECT_EQ(Bytes(".bak"), written);

    // Neither file good at start-up: the first save makes no backup, so the
    // damaged backup stays for inspection; the second keeps the first.
    saveDir.WriteFile("Setting", std::string(40, '\0'));
    saveDir.WriteFile("Setting.bak", "bad");
    manager->LoadSettings();
    ASSERT_EQ(app->defaultsApplied, 1);
    manager->SaveSettings();
    EXPECT_EQ(Bytes(".bak"), "bad");
    const std::string first = Bytes();
    manager->SaveSettings();
    EXPECT_EQ(Bytes(".bak"), first);
}

TEST_F(SettingsTest, FileThatCannotBeWrittenIsLogged)
{
    manager->LoadSettings();
    std::filesystem::create_directories(File() / "in the way");
    manager->SaveSettings();
    EXPECT_TRUE(engine.ContainsLog("Can't Save Setting"));
}

}  // namespace

// The players in the save file "Setting", through the game's application and
// the framework's settings file: first starts, foreign versions, truncation
// at every byte and random damage falling back to the backup with nothing of
// it lost, and a game killed while it saves.
#include "game/flow/Application.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "framework/core/MemoryInputStream.h"
#include "framework/resources/Resource.h"
#include "framework/ui/GameManager.h"
#include "game/flow/players/SaveBlock.h"
#include "tests/game/flow/players/PlayersFixture.h"
#include "tests/game/flow/players/SaveLayout.h"

namespace {

using namespace save_layout;

class SaveFileTest : public PlayersTest {
protected:
    SaveFileTest()
    {
        app = std::make_unique<CApplication>(&engine);
        EXPECT_TRUE(app->Init());
        manager = GF::GetGameManager();
    }
    ~SaveFileTest() override
    {
        app.reset();
        manager.Reset();
        GF::Eng::CResource::Instance()->Clear();
    }

    std::filesystem::path File(const char* suffix = "") const
    {
        return saveDir.path() / (std::string("Setting") + suffix);
    }
    std::vector<uint8_t> Bytes(const char* suffix = "") const
    {
        const std::string text = TempDir::ReadFile(File(suffix));
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    void Put(const char* suffix, const std::vector<uint8_t>& bytes) const
    {
        saveDir.WriteFile(std::string("Setting") + suffix, std::string(bytes.begin(), bytes.end()));
    }
    // A start of the game: an empty table, then the save file read.
    void Restart()
    {
        players.Reset();
        ReleasePlayers();
        manager->LoadSettings();
        players = GetPlayers();
    }
    // Plays a little: players with progress, one of them current.
    void Play(int seed, int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::u16string name = u"Player " + std::u16string(1, char16_t(u'A' + i));
            players->FindOrAddPlayer(name) = Distinct(seed + i);
            players->AddPlayer(name);
        }
        players->GetCurrentPlayer().totalScore = 5000 + seed;
        players->CheckNewHighScore();
    }

    // Two saves: the good file, which the tests keep as the backup, and a
    // newer one with more players and progress.
    void SaveTwice()
    {
        Play(1, 2);
        manager->SaveSettings();
        good = Snapshot(*players);
        goodFile = Bytes();
        Play(10, 3);
        manager->SaveSettings();
        newer = Snapshot(*players);
        newerFile = Bytes();
        ASSERT_NE(good, newer);
    }

    std::unique_ptr<CApplication> app;
    GF::THolder<GF::Eng::CGameManager> manager;
    State good, newer;
    std::vector<uint8_t> goodFile, newerFile;
};

TEST_F(SaveFileTest, FirstStartHasNoPlayerAndTheGamesVolumes)
{
    EXPECT_TRUE(players->GetPlayerTable().empty());
    EXPECT_EQ(properties->GetInt("MusicVolume"), 60);
    EXPECT_EQ(properties->GetInt("SoundVolume"), 100);
    EXPECT_EQ(players->GetHighScores(), CPlayers::DefaultHighScores());
}

TEST_F(SaveFileTest, PlayersAndSettingsSurviveARestart)
{
    Play(1, 3);
    players->SelectPlayer(u"Player B");
    SetRunning(33, 44, true, false);
    players->GetCurrentPlayer().levelNumber = 17;
    players->GetCurrentPlayer().storyAfter[44] = -1;  // its dialog was shown
    manager->SaveSettings();
    PlayerRecord want = *players->FindPlayer(u"Player B");
    want.settings = CPlayerSettings{33, 44, true, false};
    const State saved = Snapshot(*players);

    SetRunning(1, 1, false, true);
    Restart();
    EXPECT_EQ(Snapshot(*players), saved);
    EXPECT_EQ(*players->FindPlayer(u"Player B"), want);
    ExpectRunning(33, 44, true, false);
}

TEST_F(SaveFileTest, AFileOfAnotherVersionIsKeptAsideAndTheGamesVolumesApply)
{
    const std::vector<Player> old = {{u"Ann", Distinct(1)}};
    std::vector<uint8_t> file(16, 0);
    file[3] = 20;
    file[7] = 30;
    const std::vector<uint8_t> block = GameBlock(PlayerBlock(u"Ann", old, CPlayers::DefaultHighScores(), 35), 35);
    file.insert(file.end(), block.begin(), block.end());
    file[19] = 34;
    Put("", file);

    Restart();
    EXPECT_TRUE(players->GetPlayerTable().empty());
    EXPECT_EQ(properties->GetInt("MusicVolume"), 60);
    EXPECT_EQ(properties->GetInt("SoundVolume"), 100);
    // Not overwritten by the next save: the file is kept for a game that
    // reads it.
    EXPECT_EQ(Bytes(".corrupt"), file);
}

TEST_F(SaveFileTest, AnOlderFileIsReadAndWrittenBackInTheCurrentVersion)
{
    for (const int version : {35, 36, 37}) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> file(16, 0);
        const std::vector<uint8_t> block =
            GameBlock(PlayerBlock(u"Ann", {{u"Ann", Distinct(1)}}, CPlayers::DefaultHighScores(), version), version);
        file.insert(file.end(), block.begin(), block.end());
        Put("", file);
        Restart();
        ASSERT_NE(players->FindPlayer(u"Ann"), nullptr);
        EXPECT_EQ(players->GetCurrentPlayer().totalScore, Distinct(1).totalScore);
        if (version < 37) {
            EXPECT_TRUE(players->GetCurrentPlayer().hintFlags[Hints::kClosingTime]);
        }
        EXPECT_EQ(players->GetCurrentPlayer().bonusPlayed, PlayerRecord().bonusPlayed);
        manager->SaveSettings();
        EXPECT_EQ(Bytes()[19], kSaveFormatCurrent);
        EXPECT_EQ(Bytes(".bak"), file);
    }
}

// The last good file as the backup and a newer one under the main name, cut
// short: the backup's players come back whole, the cut file is kept aside,
// and the backup is not touched. Every length of the game's block is
// refused without a change to the table; through the files, lengths across
// the whole file.
TEST_F(SaveFileTest, TruncationFallsBackToTheBackup)
{
    SaveTwice();

    const std::vector<uint8_t> block(newerFile.begin() + 16, newerFile.end());
    Restart();
    const State before = Snapshot(*players);
    for (size_t length = 0; length < block.size(); ++length) {
        GF::CMemoryInputStream in(block.data(), length);
        ASSERT_FALSE(ReadSaveBlock(*players, in)) << length;
        ASSERT_EQ(Snapshot(*players), before) << length;
    }

    for (size_t length = 0; length <= newerFile.size(); length += (length < 40 ? 1 : 97)) {
        SCOPED_TRACE(length);
        std::filesystem::remove(File(".corrupt"));
        Put(".bak", goodFile);
        Put("", std::vector<uint8_t>(newerFile.begin(), newerFile.begin() + static_cast<std::ptrdiff_t>(length)));
        Restart();
        ASSERT_EQ(Snapshot(*players), good);
        ASSERT_EQ(Bytes(".bak"), goodFile);
        ASSERT_EQ(Bytes(), goodFile);
        ASSERT_EQ(Bytes(".corrupt").size(), length);
    }
    Put("", newerFile);
    Restart();
    EXPECT_EQ(Snapshot(*players), newer);
}

// Bytes of the newer file changed at random: damage in the game's block
// always falls back to the backup; damage in the framework's settings costs
// no player either.
TEST_F(SaveFileTest, RandomDamageFallsBackToTheBackup)
{
    SaveTwice();

    std::mt19937 random(17);
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        std::vector<uint8_t> damaged = newerFile;
        const bool inHeader = round % 10 == 0;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            const size_t at = inHeader ? random() % 16 : 16 + random() % (damaged.size() - 16);
            damaged[at] ^= static_cast<uint8_t>(1 + random() % 255);
        }
        Put(".bak", goodFile);
        Put("", damaged);
        Restart();
        if (inHeader)
            ASSERT_TRUE(Snapshot(*players) == newer || Snapshot(*players) == good);
        else
            ASSERT_EQ(Snapshot(*players), good);
        ASSERT_EQ(Bytes(".bak"), goodFile);
    }
}

// A game killed (kill -9) at any moment while it saves, again and again:
// the start after it finds whole players every time.
TEST_F(SaveFileTest, KilledWhileSavingWholePlayersAreAlwaysLeft)
{
    // Enough players that a kill often lands inside a write.
    Play(1, 20);
    for (int i = 0; i < 150; ++i)
        players->FindOrAddPlayer(u"Extra " + std::u16string(1, char16_t(u'a' + i % 26)) +
                                 std::u16string(1, char16_t(u'a' + i / 26))) = Distinct(i);
    manager->SaveSettings();
    const State start = Snapshot(*players);
    const size_t playerCount = start.players.size();

    std::mt19937 random(21);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Restart();
            if (players->GetPlayerTable().size() != playerCount)
                _exit(3);
            for (int save = 0;; ++save) {
                players->GetCurrentPlayer().totalScore = save;
                players->GetCurrentPlayer().levelScore[save % 50] = round;
                manager->SaveSettings();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child found " << WEXITSTATUS(status);

        Restart();
        ASSERT_EQ(players->GetPlayerTable().size(), playerCount);
        ASSERT_EQ(players->GetCurrentName(), start.current);
        // The players the children did not touch are as they were.
        for (const auto& [name, record] : players->GetPlayerTable()) {
            if (name != start.current) {
                ASSERT_EQ(record, start.players.at(name)) << "a player changed";
            }
        }
    }
}

}  // namespace

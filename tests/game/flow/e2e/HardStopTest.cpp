// The game stopped the hard way and started on files it cannot use, end to
// end on the real engine, headless: a won level is in the save file as soon
// as its result is known (the game is killed on the statistics, with no
// exit save, and the save is read back); a level that cannot be read goes
// back to the map with a word to the player instead of playing a dark
// kitchen to a loss; a start without its resource pack says so and ends.
#include <signal.h>
#include <unistd.h>

#include "tests/game/flow/e2e/GameRun.h"

namespace {

using HardStopTest = GameRunTest;

// Big-endian int32 of `bytes` at `at`; -1 past the end.
int32_t Be32(const std::string& bytes, size_t at)
{
    if (at + 4 > bytes.size())
        return -1;
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return static_cast<int32_t>(v);
}

std::string Utf16Be(const std::string& ascii)
{
    std::string out;
    for (const char c : ascii) {
        out += '\0';
        out += c;
    }
    return out;
}

TEST_F(HardStopTest, AWonLevelIsSavedBeforeTheStatisticsSoAKillDoesNotLoseIt)
{
    const std::filesystem::path script = dir_.path() / "win.txt";
    // The first ingredients' notice closed, then the developer key that wins.
    std::ofstream(script) << Click(80, 400, 476) << "frame 200 key down 49\nframe 202 key up 49\n";
    const std::filesystem::path log = dir_.path() / "win.log";
    const pid_t pid = SpawnGame(dir_.path(), log, "PPP_START_LEVEL=1 PPP_DEV_KEYS=1 PPP_INPUT_SCRIPT='" +
                                                      script.string() + "'");
    ASSERT_GT(pid, 0);

    // Killed once the statistics are up: no exit save runs.
    const bool shown = AwaitLine(log, "Create screen \"StatisticScreen\"");
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(shown) << TempDir::ReadFile(log);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before it was killed";

    // The scratch player's record follows the second copy of its name (the
    // first is the current name): level 1 won with the developer key's rank
    // and money, the progress on level 2.
    const std::string save = Save();
    const std::string name = Utf16Be("Scratch cook");
    const size_t first = save.find(name);
    ASSERT_NE(first, std::string::npos) << "no save with the player";
    const size_t second = save.find(name, first + name.size());
    ASSERT_NE(second, std::string::npos);
    const size_t record = second + name.size();
    constexpr size_t kTotalScore = 18, kLevel = 34, kLevels = 46;
    EXPECT_GE(Be32(save, record + kTotalScore), 200);
    EXPECT_EQ(Be32(save, record + kLevel), 2);
    ASSERT_LT(record + kLevels, save.size());
    EXPECT_EQ(static_cast<uint8_t>(save[record + kLevels]), 2) << "level 1's best rank";
}

TEST_F(HardStopTest, AnUnreadableLevelGoesBackToTheMapWithAWordInsteadOfALoss)
{
    // A level file cut inside its header, played through the level
    // editor's path, beside the objects and recipes it plays with.
    const std::filesystem::path level = dir_.path() / "cut_level.bin";
    std::ofstream(level, std::ios::binary) << std::string("\x05level\x00\x00", 8);
    for (const char* table : {"objects.obj", "recepts.bin"})
        std::filesystem::copy_file(std::filesystem::path(ContentDir()) / "Binary" / table, dir_.path() / table);
    const std::string log = Run("unreadable_level", "", {{40, "unreadable_level"}}, 120, "PPP_START_LEVEL=1",
                                "--test-level '" + level.string() + "'");
    EXPECT_TRUE(Has(log, "Level 1 cannot be loaded; back to the map")) << log;
    EXPECT_TRUE(Has(log, "Message box \"Pan Pan Pasta\": Level 1 could not be loaded")) << log;
    EXPECT_TRUE(Has(log, "Create screen \"MapScreen\"")) << log;
    EXPECT_FALSE(Has(log, "Create screen \"NewIngridientScreen\"")) << log;
    EXPECT_FALSE(Has(log, "Create screen \"LoseScreen\"")) << log;
    EXPECT_FALSE(Has(log, "Level 1 over:")) << log;
}

// The game started as a player starts it: without PPP_DATA_DIR, from a
// folder of its own. Returns the exit status and the log.
std::pair<int, std::string> StartPlainly(const std::filesystem::path& folder, const std::string& name,
                                         const std::string& env)
{
    const std::filesystem::path log = folder / (name + ".log");
    const std::filesystem::path errors = folder / (name + ".err");
    const std::string command = "cd '" + folder.string() + "' && env -u PPP_DATA_DIR SDL_VIDEODRIVER=offscreen"
                                " SDL_AUDIODRIVER=dummy PPP_MAX_FRAMES=20 PPP_FIXED_DT_MS=20 PPP_SAVE_DIR='" +
                                (folder / "save").string() + "' XDG_CACHE_HOME='" + (folder / "cache").string() +
                                "' PPP_LOG='" + log.string() + "' " + env + " '" + PPP_GAME_APP + "' 2>'" +
                                errors.string() + "'";
    const int status = std::system(command.c_str());
    // A leak found as the game ends does not change a status of 1: the
    // sanitizer's report tells it.
    const std::string reported = TempDir::ReadFile(errors);
    EXPECT_FALSE(Has(reported, "LeakSanitizer")) << reported;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempDir::ReadFile(log)};
}

TEST_F(HardStopTest, ThePackIsFoundByItselfAndAMissingOrUnusableOneIsToldAndEndsTheGame)
{
    // From another folder and without PPP_DATA_DIR the game finds the pack
    // of its build (its content folder beside the executable's).
    const auto [found, foundLog] = StartPlainly(dir_.path(), "found", "");
    EXPECT_EQ(found, 0) << foundLog;
    EXPECT_FALSE(Has(foundLog, "Can't open resource pack")) << foundLog;
    EXPECT_TRUE(Has(foundLog, "Create screen \"SplashScreen\"")) << foundLog;

    // A data folder without the pack, or with a folder, or a damaged file,
    // in its place: a message box that names what is wrong, and the game
    // ends without opening its window.
    const std::filesystem::path empty = dir_.path() / "empty";
    const std::filesystem::path folder = dir_.path() / "folder";
    const std::filesystem::path damaged = dir_.path() / "damaged";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(folder / "resource.dat");
    std::filesystem::create_directories(damaged);
    std::string pack = TempDir::ReadFile(std::filesystem::path(ContentDir()) / "resource.dat");
    ASSERT_GT(pack.size(), 100u);
    // The central directory's first record loses its signature.
    const size_t central = pack.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    pack[central] = 'X';
    std::ofstream(damaged / "resource.dat", std::ios::binary) << pack;
    const struct {
        const std::filesystem::path& dir;
        const char* says;
    } cases[] = {
        {empty, "was not found. It was looked for in:"},
        {folder, "it is not a file"},
        {damaged, "it is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir.filename().string());
        const auto [status, log] =
            StartPlainly(dir_.path(), c.dir.filename().string(), "PPP_DATA_DIR='" + c.dir.string() + "'");
        EXPECT_EQ(status, 1) << log;
        EXPECT_TRUE(Has(log, "Message box \"Pan Pan Pasta\": The game's data")) << log;
        EXPECT_TRUE(Has(log, c.says)) << log;
        EXPECT_FALSE(Has(log, "window and OpenGL context made")) << log;
    }
}

TEST_F(HardStopTest, EveryRequestToEndIsCaughtFromTheStartAndTheGameEndsOnItsOwnTerms)
{
    // Asked to end as soon as it starts (a logout during a slow start):
    // the start-up stops at its next checkpoint, with no frame played.
    // Asked during play by any of the signals a session or a terminal
    // sends: the game ends at its next frame and saves on its way out.
    const struct {
        const char* name;
        int signal;
        const char* when;
    } cases[] = {
        {"term_at_start", SIGTERM, "the game starts"},
        {"term", SIGTERM, "first frame shown"},
        {"hangup", SIGHUP, "first frame shown"},
        {"quit", SIGQUIT, "first frame shown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = dir_.path() / c.name;
        std::filesystem::create_directories(folder);
        const std::filesystem::path log = folder / "log.txt";
        const pid_t pid = SpawnGame(folder, log);
        ASSERT_GT(pid, 0);
        const bool reached = AwaitLine(log, c.when);
        kill(pid, c.signal);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string text = TempDir::ReadFile(log);
        ASSERT_TRUE(reached) << text;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "") << text;
        EXPECT_TRUE(Has(text, "Signal " + std::to_string(c.signal) + ":")) << text;
        if (c.signal == SIGTERM && std::string(c.when) == "the game starts") {
            EXPECT_FALSE(Has(text, "first frame shown")) << text;
        } else {
            EXPECT_TRUE(Has(text, "the game ends without asking")) << text;
            EXPECT_TRUE(std::filesystem::exists(folder / "save" / "Setting")) << text;
        }
    }
}

// Asked to end twice in a row (Ctrl+C pressed twice, a session that sends
// SIGTERM again 5 ms later), before the game has got to its exit save: the
// repeat is the same request, and the game still ends on its own terms with
// its save. A new player is in the save as soon as she is made, before any
// win or exit.
TEST_F(HardStopTest, ARepeatedRequestDoesNotCutTheExitSaveAndANewPlayerIsSavedAsSheIsMade)
{
    const std::filesystem::path script = dir_.path() / "anna.txt";
    std::ofstream(script) << "frame 200 mouse 400 308\n"  // "Menu": no player yet, so the name first
                             "frame 205 key down 1\nframe 207 key up 1\n"
                             "frame 260 text Anna\n"
                             "frame 270 key down 13\nframe 272 key up 13\n";
    const struct {
        const char* name;
        int signal;
        bool newPlayer;
    } cases[] = {
        {"term_twice", SIGTERM, true},
        {"interrupt_twice", SIGINT, false},
    };
    const std::string anna = std::string("\0A\0n\0n\0a", 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = dir_.path() / c.name;
        std::filesystem::create_directories(folder);
        const std::filesystem::path log = folder / "log.txt";
        const std::filesystem::path save = folder / "save" / "Setting";
        const pid_t pid =
            SpawnGame(folder, log, c.newPlayer ? "PPP_INPUT_SCRIPT='" + script.string() + "'" : std::string());
        ASSERT_GT(pid, 0);
        bool ready = AwaitLine(log, "first frame shown");
        bool saved = false;
        if (ready && c.newPlayer) {
            ready = AwaitLine(log, "Create screen \"MainMenuScreen\"");
            // Saved as she is made: in the file while the game plays on.
            saved = ready && AwaitUntil([&] { return Has(TempDir::ReadFile(save), anna); }, 10);
        }
        kill(pid, c.signal);
        usleep(5000);
        kill(pid, c.signal);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::string text = TempDir::ReadFile(log);
        ASSERT_TRUE(ready) << text;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "") << text;
        EXPECT_TRUE(Has(text, "the game ends without asking")) << text;
        // Without a player the save is written only on the way out.
        EXPECT_TRUE(std::filesystem::exists(save)) << text;
        if (c.newPlayer) {
            EXPECT_TRUE(saved) << "the new player was not in the save before the game ended";
            EXPECT_TRUE(Has(TempDir::ReadFile(save), anna));
        }
    }
}

}  // namespace

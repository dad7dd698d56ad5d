// The game end to end on the real engine, headless: a fixture that runs the
// game with fixed 20 ms frames, an input script and screenshots kept in the
// build folder, and reads its log and save file back. Shared by the
// end-to-end tests.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/GameRunDrawing.h"
#include "tests/support/RequireContent.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPaths.h"

extern char** environ;

// The settings at the start of the save file.
struct Header {
    int32_t sound = -1;
    int32_t music = -1;
    int32_t cursor = -1;
    int32_t fullScreen = -1;
};

inline Header ReadHeader(const std::string& file)
{
    Header header;
    if (file.size() < 16)
        return header;
    auto at = [&](size_t i) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(file[i])) << 24 |
                                    static_cast<uint32_t>(static_cast<uint8_t>(file[i + 1])) << 16 |
                                    static_cast<uint32_t>(static_cast<uint8_t>(file[i + 2])) << 8 |
                                    static_cast<uint32_t>(static_cast<uint8_t>(file[i + 3])));
    };
    return {at(0), at(4), at(8), at(12)};
}

class GameRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        PPP_REQUIRE_CONTENT(std::filesystem::exists(std::filesystem::path(ContentDir()) / "resource.dat"));
        std::filesystem::create_directories(kArtefacts);
    }

    // Runs the game with 20 ms frames and the input script; the screenshots
    // of `shots` (frame, name) go to the artefact folder. `extraEnv` (such
    // as "PPP_START_LEVEL=1 PPP_FIXED_DT_MS=50") is set after the defaults
    // and overrides them; `args` follow the game's path. Returns the log.
    std::string Run(const std::string& name, const std::string& input, const std::vector<std::pair<int, std::string>>& shots,
                    int maxFrames = 1500, const std::string& extraEnv = "", const std::string& args = "")
    {
        const std::filesystem::path script = dir_.path() / (name + ".txt");
        std::ofstream(script) << input;
        // A run that draws nothing has no pictures to keep.
        std::string screenshots;
        for (const auto& [frame, shot] : kGameRunsDraw ? shots : std::vector<std::pair<int, std::string>>{})
            screenshots += (screenshots.empty() ? "" : ";") + std::to_string(frame) + ":" +
                           (std::filesystem::path(kArtefacts) / (shot + ".png")).string();
        const std::filesystem::path log = dir_.path() / (name + ".log");
        lastTexts_ = dir_.path() / (name + ".texts");
        // A sanitized game checks for leaks as it ends, as the suite does:
        // it inherits the suite's ASAN_OPTIONS (scripts/test turns leak
        // detection on unless PPP_DETECT_LEAKS=0); other projects'
        // libraries' own leaks are left out by the suppression file.
        const std::string command = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PPP_SEED=1"
                                    " LSAN_OPTIONS=suppressions=" PPP_LEAK_SUPPRESSIONS
                                    " PPP_FIXED_DT_MS=20 PPP_MAX_FRAMES=" + std::to_string(maxFrames) +
                                    " PPP_SAVE_DIR='" + (dir_.path() / "save").string() + "'"
                                    " PPP_DATA_DIR='" + ContentDir() + "'"
                                    " PPP_INPUT_SCRIPT='" + script.string() + "'"
                                    " PPP_LOG='" + log.string() + "'"
                                    " PPP_DRAWN_TEXTS='" + lastTexts_.string() + "'"
                                    " PPP_SCREENSHOT='" + screenshots + "'" + GameRunDrawingEnv() + " " + extraEnv +
                                    " '" PPP_GAME_APP "' " + args;
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << TempDir::ReadFile(log);
        for (const auto& [frame, shot] : shots)
            EXPECT_TRUE(!kGameRunsDraw || std::filesystem::exists(std::filesystem::path(kArtefacts) / (shot + ".png")))
                << shot;
        return TempDir::ReadFile(log);
    }

    std::string Save() const { return TempDir::ReadFile(dir_.path() / "save" / "Setting"); }

    // The texts the last Run drew, each as it appeared: "frame<TAB>layout<TAB>text".
    struct Drawn {
        int frame;
        std::string layout;
        std::string text;  // UTF-8, line breaks as \n
    };
    std::vector<Drawn> DrawnTexts() const
    {
        std::vector<Drawn> texts;
        std::istringstream in(TempDir::ReadFile(lastTexts_));
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            const size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
            if (second != std::string::npos)
                texts.push_back({std::atoi(line.substr(0, tab).c_str()), line.substr(tab + 1, second - tab - 1),
                                 line.substr(second + 1)});
        }
        return texts;
    }
    // Every text the layout showed in the last Run, in order, once each.
    std::vector<std::string> TextsOf(const std::string& layout) const
    {
        std::vector<std::string> texts;
        for (const Drawn& drawn : DrawnTexts())
            if (drawn.layout == layout && std::find(texts.begin(), texts.end(), drawn.text) == texts.end())
                texts.push_back(drawn.text);
        return texts;
    }

    static constexpr const char* kArtefacts = PPP_ARTEFACT_DIR;
    TempDir dir_;
    std::filesystem::path lastTexts_;
};

// A left click at (x, y) in the input script: the cursor moves there at
// `frame`, the button goes down five frames later and up two after that.
inline std::string Click(int frame, int x, int y)
{
    return "frame " + std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           "frame " + std::to_string(frame + 5) + " key down 1\n" + "frame " + std::to_string(frame + 7) +
           " key up 1\n";
}

// The statistics of the log's "Level N over:" line (key=value pairs); empty
// when the log has none.
inline std::map<std::string, int> LevelStatistics(const std::string& log, int level)
{
    std::map<std::string, int> values;
    const std::string head = "Level " + std::to_string(level) + " over:";
    const size_t at = log.find(head);
    if (at == std::string::npos)
        return values;
    const size_t from = at + head.size();
    std::istringstream line(log.substr(from, log.find('\n', at) - from));
    std::string pair;
    while (line >> pair) {
        const size_t eq = pair.find('=');
        if (eq != std::string::npos)
            values[pair.substr(0, eq)] = std::stoi(pair.substr(eq + 1));
    }
    return values;
}

inline bool Has(const std::string& log, const std::string& line)
{
    return log.find(line) != std::string::npos;
}

// The game started as a child of this test with 20 ms frames and no frame
// limit to speak of, its save in `folder`/save and its log at `log`;
// `extraEnv` (such as "PPP_INPUT_SCRIPT='...'") is set after the defaults.
// Its process id, or -1.
inline pid_t SpawnGame(const std::filesystem::path& folder, const std::filesystem::path& log,
                       const std::string& extraEnv = "")
{
    const std::string command = "exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy PPP_SEED=1"
                                " PPP_FIXED_DT_MS=20 PPP_MAX_FRAMES=100000"
                                " PPP_SAVE_DIR='" + (folder / "save").string() + "'"
                                " XDG_CACHE_HOME='" + (folder / "cache").string() + "'"
                                " PPP_DATA_DIR='" + ContentDir() + "'"
                                " PPP_LOG='" + log.string() + "' " + extraEnv + " '" PPP_GAME_APP "'";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    return pid;
}

// Waits until `done` holds (polled every 5 ms), at most `seconds`.
template <class Condition>
bool AwaitUntil(Condition done, int seconds = 240)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Waits until the log has `line`, at most 240 s.
inline bool AwaitLine(const std::filesystem::path& log, const std::string& line)
{
    return AwaitUntil([&] { return Has(TempDir::ReadFile(log), line); });
}

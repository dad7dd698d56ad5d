// Start-up as a player meets it, measured on whole processes (fork, exec,
// wait), headless (SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy: Mesa's
// software renderer). Each process logs "first frame shown" once its first
// frame is swapped; its log goes to a pipe the benchmark reads, so the time
// from the fork to that line is the time to the first frame. The time is
// that; counter process_ms is the whole process, exit included.
//
//   Start_GameAgainstBareWindow   the game with the built pack, its byte code
//                                 already in the cache folder (one untimed
//                                 run writes it), drawing the first frame of
//                                 the splash screen (PPP_MAX_FRAMES=1) and
//                                 exiting, in turns with a process that
//                                 opens an SDL window and GL context of the
//                                 same size, clears, swaps once and exits
//                                 (which one starts first alternates). Both
//                                 end by _Exit after the frame (the game
//                                 once it has saved), leaving the window
//                                 and the GL context to the system, so
//                                 that ratio_process compares like with
//                                 like.
//                                 Counters: the medians of both to the
//                                 first frame (game_ms, bare_ms) and to the
//                                 end of the process (game_process_ms,
//                                 bare_process_ms), and their ratios
//                                 (ratio, ratio_process)
//   Start_InteractiveMenu         the same game start (byte code cached),
//                                 run until the start menu takes input:
//                                 the log's "start menu interactive" line,
//                                 once the intro logo and the screen's
//                                 entrance have played, after which the
//                                 game is stopped (SIGTERM). Counters:
//                                 medians of the fork to the first frame
//                                 (first_frame_ms) and to the interactive
//                                 menu (menu_ms); the designed lengths the
//                                 line names, apart: logo_designed_ms and
//                                 entrance_designed_ms (they play side by
//                                 side from the first frames); and
//                                 menu_over_design_ms, the menu's time past
//                                 the first frame beyond the longer of the
//                                 two (frames the program is late on).
//                                 Frames run on the real clock, as a
//                                 player's do.
//   PeakMemory                    the peak resident memory (the kernel's
//                                 high-water mark of the whole process,
//                                 every thread's memory counted) of the
//                                 game playing level 40 for 1100 frames
//                                 (PPP_START_LEVEL, PPP_FIXED_DT_MS=16),
//                                 and of the map: the same level left for
//                                 the map through its options (an input
//                                 script), the mark started again when
//                                 the map screen is made (so the level's
//                                 own peak does not count, what the level
//                                 left resident does) and read at the end
//                                 of the frames. Beside each, in the same
//                                 round, the floor: a bare window's peak
//                                 (Start_GameAgainstBareWindow's) plus
//                                 what the GL holds for the textures alive
//                                 at the end of the game's frames (the
//                                 game logs it; an atlas page counts
//                                 at its GL texture's size, as the GL
//                                 allocates it).
//                                 Counters: level_peak_mb, map_peak_mb,
//                                 bare_peak_mb, the textures of each at
//                                 their own sizes (*_texture_mb) and as
//                                 the GL holds them (*_gl_texture_mb),
//                                 the floors, and the headline ratios
//                                 level_over_floor and map_over_floor
//                                 (median of the rounds, with _min and
//                                 _max); level_over_texture_floor and
//                                 map_over_texture_floor, the same over
//                                 a floor of the textures at their own
//                                 sizes (the atlas pages' room unused
//                                 counted against the game); beside them
//                                 the same over a
//                                 floor of a bare window that has drawn
//                                 one textured quad (bare_draw_peak_mb:
//                                 the GL's shader compiler loaded and
//                                 run, which any program that draws
//                                 pays), and level_first_frame_ms, the
//                                 level's load to its first frame.
//                                 Left out: memory the GL maps outside
//                                 the process, the sound device's real
//                                 buffers (a silent driver here), the
//                                 pages the kernel shares with other
//                                 processes (counted whole), and the
//                                 map reached from the start menu
//                                 rather than from a level.
//   BareWindowQuad_Process        a bare window with one shader compiled and
//                                 one textured, blended quad drawn: what the
//                                 software renderer charges for a first draw
//   ContentBuild                  contentgen building the whole pack into a
//                                 scratch folder; counter pack_bytes is the
//                                 size of the built resource.dat
//
// Goal: ratio (the game's start to its first frame over the bare window's,
// in the same run) at most 1.2. Left out: the first start of a fresh
// install (the description script compiled, Mesa's shader cache cold) and
// the sound device's real start (a silent driver here).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Interleaved.h"

extern char** environ;

namespace {

// A scratch folder removed with its contents when the object goes.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ppp-start-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The fd on which a timed run's log reaches the benchmark.
constexpr int kLogFd = 3;

// Starts `args` (the program first) with this process's environment plus
// `extra` ("NAME=value", taking precedence), its output thrown away; with
// `logPipe` >= 0 that pipe end becomes the child's kLogFd. The child's pid,
// or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra, int logPipe)
{
    std::vector<std::string> env = extra;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // dup2 onto the same fd would keep its close-on-exec flag.
        if ((logPipe == kLogFd && fcntl(kLogFd, F_SETFD, 0) != 0) ||
            (logPipe >= 0 && logPipe != kLogFd && dup2(logPipe, kLogFd) != kLogFd) ||
            std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// True when the child ends with 0.
bool EndedCleanly(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `args` to its end; true when it exits with 0.
bool Run(const std::vector<std::string>& args, const std::vector<std::string>& extra)
{
    const pid_t child = Spawn(args, extra, -1);
    return child > 0 && EndedCleanly(child);
}

// Runs `args` like Run, its log (PPP_LOG) going to a pipe read here, and
// hands `seen` the log so far, the ms since the fork and the child after
// every read until it answers true or the log ends. Answers the child, or
// -1 when it could not be started (its log then never reaches `seen`).
template <class Seen>
pid_t WatchLog(const std::vector<std::string>& args, std::vector<std::string> extra, Seen seen)
{
    using Clock = std::chrono::steady_clock;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    extra.insert(extra.begin(), "PPP_LOG=/dev/fd/" + std::to_string(kLogFd));
    const Clock::time_point start = Clock::now();
    const pid_t child = Spawn(args, extra, pipeFds[1]);
    close(pipeFds[1]);
    if (child < 0) {
        close(pipeFds[0]);
        return -1;
    }
    std::string log;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        log.append(buffer, static_cast<size_t>(n));
        if (seen(log, std::chrono::duration<double, std::milli>(Clock::now() - start).count(), child))
            break;
    }
    close(pipeFds[0]);
    return child;
}

// The times of one timed run, in ms from the fork; negative when not seen.
struct RunTimes {
    double firstFrameMs = -1.0;
    double processMs = -1.0;
};

// Runs `args` to its end: the time at which the line "first frame shown"
// arrives, and the time at which the process has ended with 0.
RunTimes RunTimed(const std::vector<std::string>& args, std::vector<std::string> extra)
{
    using Clock = std::chrono::steady_clock;
    RunTimes times;
    const Clock::time_point start = Clock::now();
    const pid_t child = WatchLog(args, std::move(extra), [&](const std::string& log, double ms, pid_t) {
        if (times.firstFrameMs < 0.0 && log.find("first frame shown\n") != std::string::npos)
            times.firstFrameMs = ms;
        return false;
    });
    if (child >= 0 && EndedCleanly(child))
        times.processMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return times;
}

// Times runs of `args` until the benchmark has enough: the iteration's time
// is the time to the first frame, counter process_ms the whole process's.
void TimeRuns(benchmark::State& state, const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    double processMs = 0.0;
    for (auto _ : state) {
        const RunTimes times = RunTimed(args, env);
        if (times.firstFrameMs < 0.0 || times.processMs < 0.0) {
            state.SkipWithError("the process did not show a first frame and end cleanly");
            return;
        }
        state.SetIterationTime(times.firstFrameMs / 1000.0);
        processMs += times.processMs;
    }
    state.counters["process_ms"] = benchmark::Counter(processMs, benchmark::Counter::kAvgIterations);
}

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

// XDG_CACHE_HOME in the scratch folder, made beforehand: Mesa keeps no
// shader cache in a cache home that does not exist yet.
std::string CacheHome(const ScratchDir& dir)
{
    const std::filesystem::path cache = dir.Path() / "cache";
    std::error_code ignored;
    std::filesystem::create_directories(cache, ignored);
    return "XDG_CACHE_HOME=" + cache.string();
}

void BM_Start_GameAgainstBareWindow(benchmark::State& state)
{
    const ScratchDir dir;
    std::vector<std::string> env = kHeadless;
    env.push_back("PPP_MAX_FRAMES=1");
    env.push_back("PPP_DATA_DIR=" PPP_CONTENT_BUILD_DIR);
    env.push_back("PPP_SAVE_DIR=" + (dir.Path() / "save").string());
    env.push_back(CacheHome(dir));
    // The first start compiles the description script and keeps its byte
    // code in the cache folder; the timed starts load it from there.
    std::vector<std::string> first = env;
    first.push_back("PPP_LOG=" + (dir.Path() / "log.txt").string());
    if (!Run({PPP_GAME_EXE}, first)) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::vector<double> game, bare, gameProcess, bareProcess;
    bool failed = false;
    auto time = [&](const std::vector<std::string>& args, const std::vector<std::string>& extra,
                    std::vector<double>& firstFrame, std::vector<double>& process) {
        const RunTimes times = RunTimed(args, extra);
        if (times.firstFrameMs < 0.0 || times.processMs < 0.0) {
            failed = true;
            return 0.0;
        }
        firstFrame.push_back(times.firstFrameMs);
        process.push_back(times.processMs);
        return times.firstFrameMs;
    };
    bool gameFirst = true;
    for (auto _ : state) {
        double ms = 0;
        if (gameFirst) {
            ms += time({PPP_GAME_EXE}, env, game, gameProcess);
            ms += time({PPP_BARE_WINDOW_EXE}, kHeadless, bare, bareProcess);
        } else {
            ms += time({PPP_BARE_WINDOW_EXE}, kHeadless, bare, bareProcess);
            ms += time({PPP_GAME_EXE}, env, game, gameProcess);
        }
        gameFirst = !gameFirst;
        state.SetIterationTime(ms / 1000.0);
        if (failed) {
            state.SkipWithError("a process did not show a first frame and end cleanly");
            return;
        }
    }
    const double gameMs = bench::Median(game), bareMs = bench::Median(bare);
    const double gameProcessMs = bench::Median(gameProcess), bareProcessMs = bench::Median(bareProcess);
    state.counters["game_ms"] = gameMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["game_process_ms"] = gameProcessMs;
    state.counters["bare_process_ms"] = bareProcessMs;
    state.counters["ratio"] = bareMs > 0 ? gameMs / bareMs : 0;
    state.counters["ratio_process"] = bareProcessMs > 0 ? gameProcessMs / bareProcessMs : 0;
}
BENCHMARK(BM_Start_GameAgainstBareWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// One start of the game run until its start menu takes input, in ms from
// the fork; negative when not seen.
struct MenuTimes {
    double firstFrameMs = -1.0;
    double menuMs = -1.0;
    double logoDesignedMs = -1.0;
    double entranceDesignedMs = -1.0;
};

MenuTimes RunUntilMenu(const std::vector<std::string>& args, std::vector<std::string> extra)
{
    MenuTimes times;
    const std::string menu = "start menu interactive (designed: intro logo ";
    const pid_t child = WatchLog(args, std::move(extra), [&](const std::string& log, double ms, pid_t) {
        if (times.firstFrameMs < 0.0 && log.find("first frame shown\n") != std::string::npos)
            times.firstFrameMs = ms;
        const size_t at = log.find(menu);
        if (at == std::string::npos || log.find('\n', at) == std::string::npos)
            return false;
        times.menuMs = ms;
        double logo = 0, entrance = 0;
        if (std::sscanf(log.c_str() + at + menu.size(), "%lf ms, entrance %lf ms", &logo, &entrance) == 2) {
            times.logoDesignedMs = logo;
            times.entranceDesignedMs = entrance;
        }
        return true;
    });
    if (child < 0)
        return times;
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return times;
}

void BM_Start_InteractiveMenu(benchmark::State& state)
{
    const ScratchDir dir;
    std::vector<std::string> env = kHeadless;
    env.push_back("PPP_DATA_DIR=" PPP_CONTENT_BUILD_DIR);
    env.push_back("PPP_SAVE_DIR=" + (dir.Path() / "save").string());
    env.push_back(CacheHome(dir));
    std::vector<std::string> first = env;
    first.push_back("PPP_MAX_FRAMES=1");
    first.push_back("PPP_LOG=" + (dir.Path() / "log.txt").string());
    if (!Run({PPP_GAME_EXE}, first)) {
        state.SkipWithError("the game did not start");
        return;
    }
    std::vector<double> firstFrame, menu;
    double logo = 0, entrance = 0;
    for (auto _ : state) {
        const MenuTimes times = RunUntilMenu({PPP_GAME_EXE}, env);
        if (times.firstFrameMs < 0.0 || times.menuMs < 0.0 || times.logoDesignedMs < 0.0) {
            state.SkipWithError("the game did not reach its interactive start menu");
            return;
        }
        state.SetIterationTime(times.menuMs / 1000.0);
        firstFrame.push_back(times.firstFrameMs);
        menu.push_back(times.menuMs);
        logo = times.logoDesignedMs;
        entrance = times.entranceDesignedMs;
    }
    const double firstFrameMs = bench::Median(firstFrame), menuMs = bench::Median(menu);
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["menu_ms"] = menuMs;
    state.counters["logo_designed_ms"] = logo;
    state.counters["entrance_designed_ms"] = entrance;
    state.counters["menu_over_design_ms"] = menuMs - firstFrameMs - std::max(logo, entrance);
}
BENCHMARK(BM_Start_InteractiveMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// Runs `args` to its end: its peak resident memory in MiB (the kernel's
// high-water mark of the whole process, every thread's memory counted),
// negative unless it ends with 0.
double PeakMb(const std::vector<std::string>& args, const std::vector<std::string>& extra)
{
    const pid_t child = Spawn(args, extra, -1);
    if (child < 0)
        return -1.0;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The resident high-water mark of a running process in MiB (VmHWM), or -1.
double HighWaterMb(pid_t child)
{
    FILE* file = std::fopen(("/proc/" + std::to_string(child) + "/status").c_str(), "r");
    if (!file)
        return -1.0;
    char line[256];
    double kib = -1.0;
    while (std::fgets(line, sizeof line, file))
        if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1)
            break;
    std::fclose(file);
    return kib < 0 ? -1.0 : kib / 1024.0;
}

// Starts the high-water mark of a running process again from what is
// resident now ("5" to clear_refs); false when the kernel refuses.
bool ResetHighWater(pid_t child)
{
    FILE* file = std::fopen(("/proc/" + std::to_string(child) + "/clear_refs").c_str(), "w");
    if (!file)
        return false;
    const bool written = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && written;
}

// One counted run of the game (PPP_MAX_FRAMES): its peak resident memory in
// MiB, over the whole run or, given `screenLine`, from the moment its log
// shows that line (the screen made) to the end of its frames; its textures
// at the end of its frames in MiB (the log's "Frames done" line: each at
// its own size, and what the GL holds for them, an atlas page at its GL
// texture's size); and
// the time to its first frame. Negative where not seen or the run did not
// end cleanly.
struct GameMemory {
    double peakMb = -1.0;
    double textureMb = -1.0;
    double glTextureMb = -1.0;
    double firstFrameMs = -1.0;
};

GameMemory RunForMemory(const std::vector<std::string>& args, std::vector<std::string> extra, const char* screenLine)
{
    GameMemory memory;
    bool reset = false;
    double screenPeakMb = -1.0;
    const std::string done = "Frames done: textures ";
    const pid_t child = WatchLog(args, std::move(extra), [&](const std::string& log, double ms, pid_t pid) {
        if (memory.firstFrameMs < 0.0 && log.find("first frame shown\n") != std::string::npos)
            memory.firstFrameMs = ms;
        if (screenLine && !reset && log.find(screenLine) != std::string::npos)
            reset = ResetHighWater(pid);
        // The log is read to its end: a closed pipe would end the game.
        const size_t at = log.find(done);
        if (memory.textureMb >= 0.0 || at == std::string::npos || log.find('\n', at) == std::string::npos)
            return false;
        // Read before the game shuts down (it saves and frees for tens of
        // ms after the line).
        if (reset)
            screenPeakMb = HighWaterMb(pid);
        unsigned long long kib = 0, glKib = 0;
        if (std::sscanf(log.c_str() + at + done.size(), "%llu KiB, %llu KiB", &kib, &glKib) == 2) {
            memory.textureMb = static_cast<double>(kib) / 1024.0;
            memory.glTextureMb = static_cast<double>(glKib) / 1024.0;
        }
        return false;
    });
    if (child < 0)
        return {};
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    memory.peakMb = screenLine ? screenPeakMb : static_cast<double>(usage.ru_maxrss) / 1024.0;
    return memory;
}

void BM_PeakMemory(benchmark::State& state)
{
    const ScratchDir dir;
    const std::filesystem::path script = dir.Path() / "to-map.txt";
    {
        // Escape opens the level's options; "Map", then "Yes" to leave the
        // round.
        FILE* file = std::fopen(script.c_str(), "w");
        if (!file) {
            state.SkipWithError("no scratch folder");
            return;
        }
        std::fputs("frame 300 key down 27\nframe 302 key up 27\nframe 420 mouse 305 446\n"
                   "frame 424 click left 305 446\nframe 520 mouse 305 366\nframe 524 click left 305 366\n",
                   file);
        std::fclose(file);
    }
    std::vector<std::string> env = kHeadless;
    env.push_back("PPP_DATA_DIR=" PPP_CONTENT_BUILD_DIR);
    env.push_back("PPP_SAVE_DIR=" + (dir.Path() / "save").string());
    env.push_back(CacheHome(dir));
    env.push_back("PPP_START_LEVEL=40");
    env.push_back("PPP_FIXED_DT_MS=16");
    env.push_back("PPP_SEED=1");
    // The description script's byte code and Mesa's shaders cached first,
    // as after the game's first start.
    std::vector<std::string> first = env;
    first.push_back("PPP_MAX_FRAMES=1");
    if (!Run({PPP_GAME_EXE}, first) || !Run({PPP_BARE_WINDOW_EXE, "quad"}, first)) {
        state.SkipWithError("the game or the bare window did not start");
        return;
    }
    std::vector<double> level, map, bare, bareDraw, levelRatio, mapRatio, levelLoad;
    GameMemory levelRun, mapRun;
    for (auto _ : state) {
        std::vector<std::string> levelEnv = env;
        levelEnv.push_back("PPP_MAX_FRAMES=1100");
        std::vector<std::string> mapEnv = env;
        mapEnv.push_back("PPP_MAX_FRAMES=1050");
        mapEnv.push_back("PPP_INPUT_SCRIPT=" + script.string());
        levelRun = RunForMemory({PPP_GAME_EXE}, levelEnv, nullptr);
        bare.push_back(PeakMb({PPP_BARE_WINDOW_EXE}, kHeadless));
        mapRun = RunForMemory({PPP_GAME_EXE}, mapEnv, "Create screen \"MapScreen\"\n");
        bareDraw.push_back(PeakMb({PPP_BARE_WINDOW_EXE, "quad"}, first));
        if (levelRun.peakMb < 0 || mapRun.peakMb < 0 || levelRun.glTextureMb < 0 || mapRun.glTextureMb < 0 ||
            bare.back() < 0 || bareDraw.back() < 0) {
            state.SkipWithError("a process did not end cleanly or its figures were not seen");
            return;
        }
        level.push_back(levelRun.peakMb);
        map.push_back(mapRun.peakMb);
        levelLoad.push_back(levelRun.firstFrameMs);
        // Each run against the bare window beside it.
        levelRatio.push_back(levelRun.peakMb / (bare.back() + levelRun.glTextureMb));
        mapRatio.push_back(mapRun.peakMb / (bare.back() + mapRun.glTextureMb));
    }
    const double bareMb = bench::Median(bare), bareDrawMb = bench::Median(bareDraw);
    state.counters["level_peak_mb"] = bench::Median(level);
    state.counters["map_peak_mb"] = bench::Median(map);
    state.counters["bare_peak_mb"] = bareMb;
    state.counters["bare_draw_peak_mb"] = bareDrawMb;
    state.counters["level_texture_mb"] = levelRun.textureMb;
    state.counters["level_gl_texture_mb"] = levelRun.glTextureMb;
    state.counters["map_texture_mb"] = mapRun.textureMb;
    state.counters["map_gl_texture_mb"] = mapRun.glTextureMb;
    state.counters["level_floor_mb"] = bareMb + levelRun.glTextureMb;
    state.counters["map_floor_mb"] = bareMb + mapRun.glTextureMb;
    state.counters["level_over_floor"] = bench::Median(levelRatio);
    state.counters["level_over_floor_min"] = *std::min_element(levelRatio.begin(), levelRatio.end());
    state.counters["level_over_floor_max"] = *std::max_element(levelRatio.begin(), levelRatio.end());
    state.counters["map_over_floor"] = bench::Median(mapRatio);
    state.counters["map_over_floor_min"] = *std::min_element(mapRatio.begin(), mapRatio.end());
    state.counters["map_over_floor_max"] = *std::max_element(mapRatio.begin(), mapRatio.end());
    // The floor with the textures at their own sizes: what the pages'
    // room between and beyond their places costs shows in these.
    state.counters["level_over_texture_floor"] = bench::Median(level) / (bareMb + levelRun.textureMb);
    state.counters["map_over_texture_floor"] = bench::Median(map) / (bareMb + mapRun.textureMb);
    state.counters["level_over_draw_floor"] = bench::Median(level) / (bareDrawMb + levelRun.glTextureMb);
    state.counters["map_over_draw_floor"] = bench::Median(map) / (bareDrawMb + mapRun.glTextureMb);
    state.counters["level_first_frame_ms"] = bench::Median(levelLoad);
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BareWindowQuad_Process(benchmark::State& state)
{
    // The shader cache in a scratch folder, warmed by one untimed run, as
    // the game's is.
    const ScratchDir dir;
    std::vector<std::string> env = kHeadless;
    env.push_back(CacheHome(dir));
    if (!Run({PPP_BARE_WINDOW_EXE, "quad"}, env)) {
        state.SkipWithError("the bare window did not draw");
        return;
    }
    TimeRuns(state, {PPP_BARE_WINDOW_EXE, "quad"}, env);
}
BENCHMARK(BM_BareWindowQuad_Process)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void BM_ContentBuild(benchmark::State& state)
{
    const ScratchDir dir;
    const std::filesystem::path out = dir.Path() / "content";
    for (auto _ : state)
        if (!Run({PPP_CONTENTGEN_EXE, PPP_CONTENT_SOURCE_DIR, out.string()}, {}))
            state.SkipWithError("the content build failed");
    std::error_code error;
    const auto bytes = std::filesystem::file_size(out / "resource.dat", error);
    state.counters["pack_bytes"] = error ? 0.0 : static_cast<double>(bytes);
}
BENCHMARK(BM_ContentBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

// The game as a player meets it, as whole processes, headless
// (SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy: Mesa's software
// renderer, a silent sound driver).
//
//   PlayHitches/N   the real game playing a level by an input script, each
//                   frame's CPU timed by the game itself (PPP_SLOW_FRAME_MS=4:
//                   the main thread's CPU for the frame's work, the render
//                   thread's from the frame's start to the next one's, where
//                   it draws the frame). Runs, by argument:
//                     0  level 40 (the last restaurant), two orders cooked
//                        and served by their cards' delivery buttons (the
//                        dishes on the pass, the coins flying to the money
//                        counter, the devices' effects, the cook's walks and
//                        speech), on the render thread;
//                     1  the same on the inline path (PPP_RENDER_THREAD=0);
//                     2  bonus level 1 searched by clicks on every store
//                        to its end (the finds' effects, the award, its
//                        stars and sound, the statistics over it), on the
//                        render thread;
//                     3  the same on the inline path.
//                   Fixed 50 ms frames (PPP_FIXED_DT_MS) and a fixed seed,
//                   so every run plays the same frames. Every frame over
//                   4 ms of either thread is written to the standard error
//                   stream with what happened in it (the sounds decoded,
//                   the textures made and the lines the game logged in it).
//                   Counters: "frames", "slow_frames" (goal 0) after the
//                   level's first frame (the level loads before it; the
//                   first frame's CPU, when over 4 ms, is reported apart as
//                   "first_frame_over_limit_main_ms" and "..._render_ms"),
//                   "slowest_main_ms" and "slowest_render_ms" (each
//                   thread's slowest frame, the first included), "served" (orders served),
//                   "award" (1 when the level ended with its statistics),
//                   "textures_made_in_play" and "sounds_decoded_in_play"
//                   over the slow frames. Left out: the level's load
//                   itself (before the first frame), the frames' pacing
//                   (fixed frames run back to back), a real sound device
//                   and a GPU driver's own compiles.
//   IdleCpu/N       CPU per second of the whole game process (every thread:
//                   main, render, mixer, Mesa's) over 4 s of the start menu
//                   (N = 0) or of the map (N = 1, reached from level 40
//                   through its options), on the real clock with
//                   PPP_REFRESH_HZ=60 (the refresh a display would give),
//                   beside a plain SDL2 + GL program that draws one
//                   textured quad a frame paced to 60 frames a second by
//                   sleeping (bench_bare_window_process paced), measured
//                   the same way, in turns. Counters: "game_cpu_per_s",
//                   "plain_cpu_per_s", "ratio" (goal <= 1.2), "game_fps"
//                   (the frames the game drew a second). Left out: a real
//                   display's vertical blank (here the pacing is the
//                   game's own sleep, as where a display gives no refresh),
//                   the screens' first seconds (their entrance), and the
//                   drawing of the screens' own frames on the plain side
//                   (it draws one quad: the ratio counts the software
//                   renderer's rasterising of the game's whole frames).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/Interleaved.h"

extern char** environ;

namespace {

// The game to run: the build's, or PPP_BENCH_GAME (another build of it, to
// set figures before and after a change side by side).
std::string GameExe()
{
    const char* other = std::getenv("PPP_BENCH_GAME");
    return other != nullptr && *other != '\0' ? other : PPP_GAME_EXE;
}

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ppp-play-XXXXXX").string();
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

// Starts `args` with this environment plus `extra` (taking precedence), its
// output thrown away; the child's pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra)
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
        if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

bool EndedCleanly(pid_t child)
{
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// A left click at (x, y): the pointer moves there at `frame`, the button
// goes down five frames later and up two after that.
std::string Click(int frame, int x, int y)
{
    return "frame " + std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           "frame " + std::to_string(frame + 5) + " key down 1\n" + "frame " + std::to_string(frame + 7) +
           " key up 1\n";
}

// Level 40 at 50 ms frames and seed 1: the notice's "OK", then the first
// two orders as their cards ask (gamberi flambe: prawns, shallots, white
// wine, the stove, cream; asparagi al burro: asparagus, the pot, butter,
// parmesan), each served by its card's delivery button and the plate
// clicked after.
std::string LevelFortyScript()
{
    const int clicks[][3] = {{80, 400, 476},  {120, 250, 98},  {160, 455, 140}, {200, 118, 88},  {240, 305, 215},
                             {420, 745, 495}, {480, 720, 255}, {540, 400, 572}, {600, 720, 345}, {640, 45, 85},
                             {680, 175, 215}, {880, 118, 145}, {920, 55, 375},  {980, 720, 310}, {1020, 400, 572}};
    std::string script;
    for (const auto& c : clicks)
        script += Click(c[0], c[1], c[2]);
    return script;
}

// Bonus level 1 at 50 ms frames: after its title, every one of its sixteen
// stores clicked, then again a little lower and higher (where the bonus
// levels put their stores).
std::string BonusSearchScript()
{
    const int spots[][2] = {{100, 230}, {180, 235}, {260, 240}, {560, 240}, {620, 235}, {55, 310},
                            {55, 380},  {55, 450},  {55, 520},  {150, 330}, {230, 420}, {140, 500},
                            {330, 360}, {470, 360}, {400, 470}, {560, 440}};
    std::string script;
    int frame = 100;
    for (const int dy : {0, 8, -8})
        for (const auto& spot : spots)
            script += Click(frame += 6, spot[0], spot[1] + dy);
    return script;
}

struct PlayCase {
    const char* name;
    const char* start;  // the start variable
    int frames;
    bool inlineRendering;
};

const PlayCase kPlayCases[] = {
    {"level 40", "PPP_START_LEVEL=40", 1200, false},
    {"level 40 inline", "PPP_START_LEVEL=40", 1200, true},
    {"bonus 1", "PPP_START_BONUS=1", 1500, false},
    {"bonus 1 inline", "PPP_START_BONUS=1", 1500, true},
};

void BM_PlayHitches(benchmark::State& state)
{
    const PlayCase& play = kPlayCases[state.range(0)];
    state.SetLabel(play.name);
    const ScratchDir dir;
    const std::filesystem::path script = dir.Path() / "input.txt";
    const bool bonus = std::string(play.start).find("BONUS") != std::string::npos;
    WriteFile(script, bonus ? BonusSearchScript() : LevelFortyScript());
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                    "PPP_SEED=1", "PPP_FIXED_DT_MS=50",
                                    "PPP_SLOW_FRAME_MS=4", "PPP_MAX_FRAMES=" + std::to_string(play.frames),
                                    "PPP_DATA_DIR=" PPP_CONTENT_BUILD_DIR, "PPP_SAVE_DIR=" + (dir.Path() / "save").string(),
                                    "PPP_INPUT_SCRIPT=" + script.string(), play.start};
    if (play.inlineRendering)
        env.push_back("PPP_RENDER_THREAD=0");
    double firstMain = 0, firstRender = 0;
    double slowFrames = 0, slowestMain = 0, slowestRender = 0, frames = 0, served = 0, award = 0, textures = 0,
           sounds = 0;
    for (auto _ : state) {
        const std::filesystem::path log = dir.Path() / "log.txt";
        std::filesystem::remove(log);
        std::vector<std::string> runEnv = env;
        runEnv.push_back("PPP_LOG=" + log.string());
        const pid_t child = Spawn({GameExe()}, runEnv);
        if (child < 0 || !EndedCleanly(child)) {
            state.SkipWithError("the game did not run to its end");
            return;
        }
        const std::vector<std::string> lines = Lines(ReadFile(log));
        const std::string text = ReadFile(log);
        for (size_t i = 0; i < lines.size(); ++i) {
            int frame = 0;
            double mainMs = 0, renderMs = 0;
            unsigned long long decoded = 0, made = 0, logged = 0;
            if (std::sscanf(lines[i].c_str(),
                            "Slow frame %d: main thread %lf ms, render thread %lf ms of CPU; %llu sounds decoded, "
                            "%llu textures made, %llu lines logged in it",
                            &frame, &mainMs, &renderMs, &decoded, &made, &logged) != 6)
                continue;
            if (frame == 0) {
                // The level's first frame: reported apart.
                firstMain = mainMs;
                firstRender = renderMs;
            } else {
                ++slowFrames;
            }
            textures += static_cast<double>(made);
            sounds += static_cast<double>(decoded);
            std::fprintf(stderr, "hitch: %s frame %d main %.2f ms render thread %.2f ms; %llu sounds decoded, %llu "
                                 "textures made\n",
                         play.name, frame, mainMs, renderMs, decoded, made);
            for (size_t k = i >= logged ? i - logged : 0; k < i; ++k)
                std::fprintf(stderr, "    %s\n", lines[k].c_str());
        }
        for (const std::string& line : lines) {
            unsigned long long n = 0, slow = 0;
            double limit = 0, mainMs = 0, renderMs = 0;
            int mainFrame = 0, renderFrame = 0;
            if (std::sscanf(line.c_str(),
                            "Frame CPU: %llu frames, %llu over %lf ms; slowest main thread %lf ms (frame %d), render "
                            "thread %lf ms (frame %d)",
                            &n, &slow, &limit, &mainMs, &mainFrame, &renderMs, &renderFrame) == 7) {
                frames += static_cast<double>(n);
                slowestMain = std::max(slowestMain, mainMs);
                slowestRender = std::max(slowestRender, renderMs);
            }
        }
        served += Count(text, "Order served");
        award += text.find("Create screen \"StatisticScreen\"") != std::string::npos ? 1 : 0;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / runs;
    state.counters["slow_frames"] = slowFrames / runs;
    state.counters["first_frame_over_limit_main_ms"] = firstMain;
    state.counters["first_frame_over_limit_render_ms"] = firstRender;
    state.counters["slowest_main_ms"] = slowestMain;
    state.counters["slowest_render_ms"] = slowestRender;
    state.counters["served"] = served / runs;
    state.counters["award"] = award / runs;
    state.counters["textures_made_in_play"] = textures / runs;
    state.counters["sounds_decoded_in_play"] = sounds / runs;
}
BENCHMARK(BM_PlayHitches)->DenseRange(0, 3)->Iterations(2)->Unit(benchmark::kSecond);

// The CPU milliseconds a process has used so far (every thread), from
// /proc; negative when it cannot be read.
double ProcessCpuMs(pid_t pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::strtoull(field.c_str(), nullptr, 10);
        if (i == 15)
            stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts `args`, waits `settleS` seconds, then measures its CPU per second
// over `measureS` seconds of wall time, and ends it (SIGTERM). Negative when
// it could not be measured.
double CpuPerSecond(const std::vector<std::string>& args, const std::vector<std::string>& env, double settleS,
                    double measureS)
{
    using Clock = std::chrono::steady_clock;
    const pid_t child = Spawn(args, env);
    if (child < 0)
        return -1;
    std::this_thread::sleep_for(std::chrono::duration<double>(settleS));
    const double cpuStart = ProcessCpuMs(child);
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(measureS));
    const double cpuEnd = ProcessCpuMs(child);
    const double wallS = std::chrono::duration<double>(Clock::now() - start).count();
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    if (cpuStart < 0 || cpuEnd < 0)
        return -1;
    return (cpuEnd - cpuStart) / wallS;
}

void BM_IdleCpu(benchmark::State& state)
{
    const bool map = state.range(0) == 1;
    state.SetLabel(map ? "map" : "start menu");
    const ScratchDir dir;
    std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "PPP_REFRESH_HZ=60",
                                    "PPP_DATA_DIR=" PPP_CONTENT_BUILD_DIR,
                                    "PPP_SAVE_DIR=" + (dir.Path() / "save").string(),
                                    "PPP_LOG=" + (dir.Path() / "log.txt").string()};
    double settleS = 5.0;
    if (map) {
        // Level 40's options ("Escape"), "Map", then "Yes" to leave the
        // round: the map shows from about frame 560 (60 frames a second).
        const std::filesystem::path script = dir.Path() / "to-map.txt";
        WriteFile(script, "frame 300 key down 27\nframe 302 key up 27\nframe 420 mouse 305 446\n"
                          "frame 424 click left 305 446\nframe 520 mouse 305 366\nframe 524 click left 305 366\n");
        env.push_back("PPP_START_LEVEL=40");
        env.push_back("PPP_INPUT_SCRIPT=" + script.string());
        settleS = 14.0;
    }
    std::vector<double> game, plain, ratios;
    for (auto _ : state) {
        game.push_back(CpuPerSecond({GameExe()}, env, settleS, 4.0));
        plain.push_back(CpuPerSecond({PPP_BARE_WINDOW_EXE, "paced", "60", "30"},
                                     {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"}, 2.0, 4.0));
        if (game.back() < 0 || plain.back() <= 0) {
            state.SkipWithError("a process could not be measured");
            return;
        }
        ratios.push_back(game.back() / plain.back());
    }
    const std::string log = ReadFile(dir.Path() / "log.txt");
    if (map && log.find("Create screen \"MapScreen\"") == std::string::npos)
        state.SkipWithError("the map was not reached");
    // The game's last frame count ("FPS:N", logged every few seconds).
    if (const size_t at = log.rfind("FPS:"); at != std::string::npos)
        state.counters["game_fps"] = std::atof(log.c_str() + at + 4);
    state.counters["game_cpu_per_s"] = bench::Median(game);
    state.counters["plain_cpu_per_s"] = bench::Median(plain);
    state.counters["ratio"] = bench::Median(ratios);
}
BENCHMARK(BM_IdleCpu)->DenseRange(0, 1)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

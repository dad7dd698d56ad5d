// Start-up as a player meets it, measured as whole processes (fork, exec,
// wait), headless (SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy: Mesa's
// software renderer):
//
//   Game_StartToFirstSplashFrame  the game with the built pack, its byte code
//                                 already in the cache folder (one untimed
//                                 run writes it), drawing the first frame of
//                                 the splash screen (PPP_MAX_FRAMES=1) and
//                                 exiting; the exit is part of the time
//   BareWindow_Process            a process that opens an SDL window and GL
//                                 context of the same size, clears, swaps
//                                 once and exits
//   ContentBuild                  contentgen building the whole pack into a
//                                 scratch folder; counter pack_bytes is the
//                                 size of the built resource.dat
//
// Goal: Game_StartToFirstSplashFrame under 150 ms on the development
// machine, read beside BareWindow_Process of the same run.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// Runs `args` (the program first) with this process's environment plus
// `extra` ("NAME=value"), output thrown away; true when it exits with 0.
bool Run(const std::vector<std::string>& args, const std::vector<std::string>& extra)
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
    if (child < 0)
        return false;
    if (child == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

void BM_Game_StartToFirstSplashFrame(benchmark::State& state)
{
    const ScratchDir dir;
    std::vector<std::string> env = kHeadless;
    env.push_back("PPP_MAX_FRAMES=1");
    env.push_back("PPP_DATA_DIR=" PPP_CONTENT_BUILD_DIR);
    env.push_back("PPP_SAVE_DIR=" + (dir.Path() / "save").string());
    env.push_back("PPP_LOG=" + (dir.Path() / "log.txt").string());
    env.push_back("XDG_CACHE_HOME=" + (dir.Path() / "cache").string());
    // The first start compiles the description script and keeps its byte
    // code in the cache folder; the timed starts load it from there.
    if (!Run({PPP_GAME_EXE}, env)) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state)
        if (!Run({PPP_GAME_EXE}, env))
            state.SkipWithError("the game did not start");
}
BENCHMARK(BM_Game_StartToFirstSplashFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_BareWindow_Process(benchmark::State& state)
{
    for (auto _ : state)
        if (!Run({PPP_BARE_WINDOW_EXE}, kHeadless))
            state.SkipWithError("the bare window did not open");
}
BENCHMARK(BM_BareWindow_Process)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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

// The two sides of a ratio measured in turns in one benchmark, so that a
// machine whose load changes during the run weighs on both alike: each
// round times a block of one side and then a block of the other (which one
// goes first alternates), and the medians of the rounds' per-item figures
// make the ratio.
//
// Each block is charged the wall time and the processor time of the threads
// that worked for it, read before and after the block:
//   - "cpu": the calling thread and the program's own other threads (the
//     engine's render thread, given by ThreadClocks::ours), the headline;
//   - "driver_cpu": the GL driver's threads (Mesa's rasteriser threads,
//     named "llvmpipe-N"), reported beside it;
//   - "process_cpu": every thread of the process, those two and the rest
//     (SDL's sound thread, threads that start and end inside the block).
// The same clocks are read around both sides' blocks, so a thread that
// belongs to one side only (the engine's render thread) is charged to the
// other side for whatever it does meanwhile, which is about nothing.
#pragma once

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline double ClockMs(clockid_t clock)
{
    timespec t{};
    if (clock_gettime(clock, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double ThreadCpuMs()
{
    return ClockMs(CLOCK_THREAD_CPUTIME_ID);
}

inline double ProcessCpuMs()
{
    return ClockMs(CLOCK_PROCESS_CPUTIME_ID);
}

// The processor time of the thread of this process with kernel id `tid`,
// through the kernel's clock of that thread (the id pthread_getcpuclockid
// makes from it); 0 once the thread has ended.
inline double TidCpuMs(long tid)
{
    const clockid_t clock = static_cast<clockid_t>((~static_cast<uint32_t>(tid) << 3) | 6u);
    return ClockMs(clock);
}

// The processor time so far of the threads of this process whose name
// starts with `prefix`.
inline double NamedThreadsCpuMs(const char* prefix)
{
    double total = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return 0;
    const size_t prefixLength = std::strlen(prefix);
    while (const dirent* entry = readdir(tasks)) {
        char* end = nullptr;
        const long tid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0')
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/self/task/%ld/comm", tid);
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char name[32] = "";
        const ssize_t n = read(fd, name, sizeof name - 1);
        close(fd);
        if (n > 0 && static_cast<size_t>(n) >= prefixLength && std::strncmp(name, prefix, prefixLength) == 0)
            total += TidCpuMs(tid);
    }
    closedir(tasks);
    return total;
}

// Mesa's software rasteriser threads (llvmpipe), whichever context made
// them.
inline double DriverThreadsCpuMs()
{
    return NamedThreadsCpuMs("llvmpipe");
}

// The threads beside the calling one that a block is charged for.
struct ThreadClocks {
    // The program's own other threads (the engine's render thread), in ms
    // so far; none when empty.
    std::function<double()> ours;
    // The GL driver's threads.
    std::function<double()> driver = DriverThreadsCpuMs;
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One side's per-item times of each round, in milliseconds.
struct SideTimes {
    std::vector<double> wallMs;
    std::vector<double> mainCpuMs;
    std::vector<double> cpuMs;  // main and our own other threads
    std::vector<double> driverCpuMs;
    std::vector<double> processCpuMs;

    // Times `items` calls of `step` as one block.
    template <class Step>
    void Block(Step& step, int items, const ThreadClocks& clocks)
    {
        const double ours = clocks.ours ? clocks.ours() : 0;
        const double driver = clocks.driver ? clocks.driver() : 0;
        const double process = ProcessCpuMs();
        const auto wall = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuMs();
        for (int i = 0; i < items; ++i)
            step();
        const double mainMs = ThreadCpuMs() - cpu;
        const double wallEnd =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
        const double processMs = ProcessCpuMs() - process;
        const double oursMs = clocks.ours ? clocks.ours() - ours : 0;
        const double driverMs = clocks.driver ? clocks.driver() - driver : 0;
        wallMs.push_back(wallEnd / items);
        mainCpuMs.push_back(mainMs / items);
        cpuMs.push_back((mainMs + oursMs) / items);
        driverCpuMs.push_back(driverMs / items);
        processCpuMs.push_back(processMs / items);
    }
};

// Runs a round per benchmark iteration: `ours` and `theirs` each `items`
// times, alternating which goes first. Counters, for each side: the median
// wall milliseconds per item (<side>_ms), CPU milliseconds of the calling
// thread (<side>_main_cpu_ms), of it and our own other threads
// (<side>_cpu_ms), of the GL driver's threads (<side>_driver_cpu_ms) and
// of the whole process (<side>_process_cpu_ms); and the ratios, ours over
// theirs: ratio_wall, ratio_cpu (the headline: every thread of ours),
// ratio_main_cpu, ratio_driver_cpu and ratio_process_cpu. The iteration's
// own time is the round's.
template <class Ours, class Theirs>
void RunInterleaved(benchmark::State& state, Ours ours, Theirs theirs, int items, const std::string& oursName,
                    const std::string& theirsName, const ThreadClocks& clocks = {})
{
    SideTimes a, b;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            a.Block(ours, items, clocks);
            b.Block(theirs, items, clocks);
        } else {
            b.Block(theirs, items, clocks);
            a.Block(ours, items, clocks);
        }
        oursFirst = !oursFirst;
    }
    const auto report = [&](const std::string& figure, const std::vector<double>& mine,
                            const std::vector<double>& others) {
        const double m = Median(mine), o = Median(others);
        state.counters[oursName + figure] = m;
        state.counters[theirsName + figure] = o;
        return o > 0 ? m / o : 0;
    };
    state.counters["ratio_wall"] = report("_ms", a.wallMs, b.wallMs);
    state.counters["ratio_cpu"] = report("_cpu_ms", a.cpuMs, b.cpuMs);
    state.counters["ratio_main_cpu"] = report("_main_cpu_ms", a.mainCpuMs, b.mainCpuMs);
    state.counters["ratio_driver_cpu"] = report("_driver_cpu_ms", a.driverCpuMs, b.driverCpuMs);
    state.counters["ratio_process_cpu"] = report("_process_cpu_ms", a.processCpuMs, b.processCpuMs);
}

}  // namespace bench

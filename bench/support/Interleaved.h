// The two sides of a ratio measured in turns in one benchmark, so that a
// machine whose load changes during the run weighs on both alike: each
// round times a block of one side and then a block of the other (which one
// goes first alternates), and the medians of the rounds' per-item figures
// make the ratio. Each side reports wall time and the calling thread's CPU
// time.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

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
    std::vector<double> cpuMs;

    // Times `items` calls of `step` as one block.
    template <class Step>
    void Block(Step& step, int items)
    {
        const auto wall = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuMs();
        for (int i = 0; i < items; ++i)
            step();
        cpuMs.push_back((ThreadCpuMs() - cpu) / items);
        wallMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count() /
                         items);
    }
};

// Runs a round per benchmark iteration: `ours` and `theirs` each `items`
// times, alternating which goes first. Counters: each side's median wall
// and CPU milliseconds per item, and the two ratios (ours over theirs).
// The iteration's own time is the round's.
template <class Ours, class Theirs>
void RunInterleaved(benchmark::State& state, Ours ours, Theirs theirs, int items, const std::string& oursName,
                    const std::string& theirsName)
{
    SideTimes a, b;
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            a.Block(ours, items);
            b.Block(theirs, items);
        } else {
            b.Block(theirs, items);
            a.Block(ours, items);
        }
        oursFirst = !oursFirst;
    }
    const double aWall = Median(a.wallMs), bWall = Median(b.wallMs);
    const double aCpu = Median(a.cpuMs), bCpu = Median(b.cpuMs);
    state.counters[oursName + "_ms"] = aWall;
    state.counters[theirsName + "_ms"] = bWall;
    state.counters[oursName + "_cpu_ms"] = aCpu;
    state.counters[theirsName + "_cpu_ms"] = bCpu;
    state.counters["ratio_wall"] = bWall > 0 ? aWall / bWall : 0;
    state.counters["ratio_cpu"] = bCpu > 0 ? aCpu / bCpu : 0;
}

}  // namespace bench

// Timing shared by the image codec benchmarks: ours and a partner's call
// timed in interleaved rounds by processor time, so that ours and the
// library's can be compared in one run on a shared machine.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <type_traits>
#include <vector>

namespace codecbench {

// The processor time of this process so far, in seconds: the time the
// work itself took, whatever else the machine runs meanwhile (wall time on
// a shared machine mostly measures the other processes). Every thread of
// the process counts, so a library that hands work to a thread of its own
// is charged for it.
inline double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Median timing for a noisy, shared machine: after one untimed call of
// each, `runs` rounds each time both calls by processor time (CpuSeconds),
// in alternating order (ours first in even rounds, theirs first in odd
// ones), so that a slow spell of the machine (caches and memory shared
// with other work) falls on both. Counters: each side's median time and
// "ratio", the median of the rounds' ratios (ours over theirs).
template <class Ours, class Theirs>
void RunMedianRatio(benchmark::State& state, Ours ours, Theirs theirs, int runs, const std::string& theirName)
{
    // A call that returns a double has timed itself with CpuSeconds (to
    // leave out the copy an in-place operation needs first); others are
    // timed whole.
    const auto seconds = [](auto& call) -> double {
        if constexpr (std::is_same_v<decltype(call()), double>) {
            return call();
        } else {
            const double t0 = CpuSeconds();
            call();
            return CpuSeconds() - t0;
        }
    };
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    std::vector<double> oursTimes, theirTimes, ratios;
    for (auto _ : state) {
        ours();
        theirs();
        for (int i = 0; i < runs; ++i) {
            double a, b;
            if (i % 2 == 0) {
                a = seconds(ours);
                b = seconds(theirs);
            } else {
                b = seconds(theirs);
                a = seconds(ours);
            }
            oursTimes.push_back(a);
            theirTimes.push_back(b);
            ratios.push_back(b > 0 ? a / b : 0);
        }
    }
    state.counters["ours_ms"] = median(oursTimes) * 1000;
    state.counters[theirName + "_ms"] = median(theirTimes) * 1000;
    state.counters["ratio"] = median(ratios);
    state.counters["runs"] = static_cast<double>(ratios.size());
}

} // namespace codecbench

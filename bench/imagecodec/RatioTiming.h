// Timing shared by the image codec benchmarks: the mean time of a decoder
// over a few runs, measured in blocks so that ours and the library's can be
// compared in one run.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace codecbench {

// Mean time of `runs` decodes after one untimed decode. The untimed one lets
// the heap settle for this decoder: right after the other decoder has freed
// its blocks, the first allocation may page in fresh memory, which is a cost
// of the switch, not of either decoder.
template <class Decoder, class Input>
double MeanSeconds(Decoder decode, const Input& input, int runs)
{
    decode(input);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        decode(input);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / runs;
}

// Both decoders measured in the same run, each in a block of its own; the
// counters give each one's mean time and "ratio", ours over the library's.
template <class Ours, class Theirs, class Input>
void RunRatio(benchmark::State& state, Ours ours, Theirs theirs, const Input& input, int runs,
              const std::string& libraryName)
{
    double oursTotal = 0, theirsTotal = 0;
    for (auto _ : state) {
        oursTotal += MeanSeconds(ours, input, runs);
        theirsTotal += MeanSeconds(theirs, input, runs);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursTotal / n * 1000;
    state.counters[libraryName + "_ms"] = theirsTotal / n * 1000;
    state.counters["ratio"] = theirsTotal > 0 ? oursTotal / theirsTotal : 0;
}

// The same for two calls that take no input.
template <class Ours, class Theirs>
void RunRatio(benchmark::State& state, Ours ours, Theirs theirs, int runs, const std::string& libraryName)
{
    const int none = 0;
    RunRatio(
        state, [&](int) { ours(); }, [&](int) { theirs(); }, none, runs, libraryName);
}

} // namespace codecbench

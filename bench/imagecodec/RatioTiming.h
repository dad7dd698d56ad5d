// Timing shared by the image codec benchmarks: the mean time of a decoder
// over a few runs, measured in blocks so two decoders can be compared in one
// run.
#pragma once

#include <chrono>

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

} // namespace codecbench

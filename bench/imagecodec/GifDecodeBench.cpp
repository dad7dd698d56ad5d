// Decoding a large GIF with our decoder and with giflib in the same run; the
// ratio of the two is reported as a counter of the comparison benchmark.
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "imagecodec/core/Raster.h"
#include "tests/support/GifMemorySource.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 2048 x 2048 picture of 256 colours with runs, written by our encoder.
const Bytes& LargeGif()
{
    static const Bytes file = [] {
        CRaster image(2048, 2048, 8);
        image.SetStdPalette();
        std::mt19937 rng(1);
        uint8_t v = 0;
        for (int y = 0; y < 2048; ++y) {
            for (int x = 0; x < 2048; ++x) {
                if (rng() % 6 == 0)
                    v = static_cast<uint8_t>(rng());
                image.SetPixelIndex(x, y, v);
            }
        }
        uint8_t* buffer = nullptr;
        int32_t size = 0;
        image.Encode(buffer, size, 2);
        Bytes out(buffer, buffer + size);
        CRaster::FreeMemory(buffer);
        return out;
    }();
    return file;
}

void DecodeOurs(const Bytes& file)
{
    CRaster image;
    image.Decode(file.data(), static_cast<uint32_t>(file.size()), 2);
    benchmark::DoNotOptimize(image.GetBits());
}

void DecodeGiflib(const Bytes& file)
{
    GifMemorySource st{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&st, GifMemorySource::Read, &error);
    DGifSlurp(gif);
    benchmark::DoNotOptimize(gif->SavedImages);
    DGifCloseFile(gif, &error);
}

void BM_GifDecodeOurs(benchmark::State& state)
{
    const Bytes& file = LargeGif();
    for (auto _ : state)
        DecodeOurs(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048 * 2048);
}
BENCHMARK(BM_GifDecodeOurs)->Unit(benchmark::kMillisecond);

void BM_GifDecodeGiflib(benchmark::State& state)
{
    const Bytes& file = LargeGif();
    for (auto _ : state)
        DecodeGiflib(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048 * 2048);
}
BENCHMARK(BM_GifDecodeGiflib)->Unit(benchmark::kMillisecond);

// Mean time of `runs` decodes after one untimed decode. The untimed one lets
// the heap settle for this decoder: right after the other decoder has freed
// its blocks, the first allocation may page in fresh memory, which is a cost
// of the switch, not of either decoder.
template <class Decoder>
double MeanSeconds(Decoder decode, const Bytes& file, int runs)
{
    decode(file);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        decode(file);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / runs;
}

// Both decoders measured in the same run, each in a block of its own;
// "ratio" is the mean of our times over the mean of giflib's.
void BM_GifDecodeRatio(benchmark::State& state)
{
    constexpr int kRuns = 4;
    const Bytes& file = LargeGif();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours += MeanSeconds(DecodeOurs, file, kRuns);
        theirs += MeanSeconds(DecodeGiflib, file, kRuns);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1000;
    state.counters["giflib_ms"] = theirs / n * 1000;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_GifDecodeRatio)->Unit(benchmark::kMillisecond);

} // namespace

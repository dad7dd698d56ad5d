// Decoding GIF files with our decoder and with giflib in the same run; the
// ratio of the two is reported as a counter of the comparison benchmarks,
// whose iterations time a block of each decoder in turns, the first of the
// two alternating (RatioTiming.h), over ten iterations.
// Two pictures: a photo-like one of many short runs, and a flat one of long
// runs of few colours. A third case decodes the last frame of a small file
// of many one-pixel frames on the largest screen.
#include <benchmark/benchmark.h>

#include <gif_lib.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/imagecodec/RatioTiming.h"
#include "imagecodec/core/Raster.h"
#include "tests/support/GifMemorySource.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kSide = 2048;

Bytes EncodeOurs(CRaster& image)
{
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    image.Encode(buffer, size, 2);
    Bytes out(buffer, buffer + size);
    CRaster::FreeMemory(buffer);
    return out;
}

// A 2048 x 2048 picture of 256 colours with short runs, written by our
// encoder.
const Bytes& PhotoGif()
{
    static const Bytes file = [] {
        CRaster image(kSide, kSide, 8);
        image.SetStdPalette();
        std::mt19937 rng(1);
        uint8_t v = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                if (rng() % 6 == 0)
                    v = static_cast<uint8_t>(rng());
                image.SetPixelIndex(x, y, v);
            }
        }
        return EncodeOurs(image);
    }();
    return file;
}

// A 2048 x 2048 picture of 16 colours in large flat shapes (bands and
// discs), as drawn art and masks are.
const Bytes& FlatGif()
{
    static const Bytes file = [] {
        CRaster image(kSide, kSide, 8);
        image.SetStdPalette();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                int v = (y / 160) % 4;
                const int dx = x % 512 - 256, dy = y % 512 - 256;
                if (dx * dx + dy * dy < 180 * 180)
                    v = 4 + ((x / 512 + y / 512) % 12);
                image.SetPixelIndex(x, y, static_cast<uint8_t>(v));
            }
        }
        return EncodeOurs(image);
    }();
    return file;
}

// 100 frames of one pixel each on a 16383 x 16383 screen (about 3 KB).
const Bytes& ManyFramesGif()
{
    static const Bytes file = [] {
        Bytes f = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0x3F, 0xFF, 0x3F, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
        for (int i = 0; i < 100; ++i) {
            const int l = (i * 163) % 16383, t = (i * 97) % 16383;
            // clear (4), pixel 1, end (5) at 3 bits each
            f.insert(f.end(), {',', uint8_t(l), uint8_t(l >> 8), uint8_t(t), uint8_t(t >> 8), 1, 0, 1, 0, 0, 2, 2,
                               0x4C, 0x01, 0});
        }
        f.push_back(';');
        return f;
    }();
    return file;
}

void DecodeOurs(const Bytes& file, int32_t frame = 0)
{
    CRaster image;
    image.SetFrame(frame);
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
    const Bytes& file = PhotoGif();
    for (auto _ : state)
        DecodeOurs(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_GifDecodeOurs)->Unit(benchmark::kMillisecond);

void BM_GifDecodeGiflib(benchmark::State& state)
{
    const Bytes& file = PhotoGif();
    for (auto _ : state)
        DecodeGiflib(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_GifDecodeGiflib)->Unit(benchmark::kMillisecond);

// Both decoders in the same run; "ratio" is ours over giflib's.
void GifDecodeRatio(benchmark::State& state, const Bytes& file)
{
    codecbench::RunRatio(state, [](const Bytes& f) { DecodeOurs(f); }, DecodeGiflib, file, 4, "giflib");
}

void BM_GifDecodeRatio(benchmark::State& state)
{
    GifDecodeRatio(state, PhotoGif());
}
BENCHMARK(BM_GifDecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_GifDecodeRatioFlat(benchmark::State& state)
{
    GifDecodeRatio(state, FlatGif());
}
BENCHMARK(BM_GifDecodeRatioFlat)->Unit(benchmark::kMillisecond)->Iterations(10);

// Goal: well under a second, and far from frames x screen.
void BM_GifDecodeLastOfManyFrames(benchmark::State& state)
{
    const Bytes& file = ManyFramesGif();
    for (auto _ : state)
        DecodeOurs(file, 99);
}
BENCHMARK(BM_GifDecodeLastOfManyFrames)->Unit(benchmark::kMillisecond);

} // namespace

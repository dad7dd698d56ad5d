// BMP and TGA decoding of a 4096 x 4096 true-colour picture with our codecs
// and with stb_image in the same run. Before timing, both decodes of the
// file must give the same pixels (every byte), or the benchmark stops; the
// timing is the processor time of interleaved rounds (RatioTiming.h), and
// "ratio" the median of the rounds' ratios, ours over stb's. Left out: the
// files' encoding and anything a caller does with the pixels afterwards;
// each decode allocates its picture afresh, as a caller's does.
#include <benchmark/benchmark.h>

#include <stb/stb_image.h>

#include <cstring>
#include <random>
#include <vector>

#include "bench/imagecodec/RatioTiming.h"
#include "imagecodec/core/Raster.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kSide = 4096;

// The same picture (smooth gradients with noise) written by our encoder in
// the given format.
Bytes LargeFile(uint32_t type)
{
    CRaster image(kSide, kSide, 24);
    std::mt19937 rng(1);
    for (uint32_t y = 0; y < kSide; ++y) {
        uint8_t* row = image.GetBits(y);
        for (uint32_t x = 0; x < kSide; ++x) {
            row[3 * x] = static_cast<uint8_t>(x / 16 + (rng() & 3));
            row[3 * x + 1] = static_cast<uint8_t>(y / 16);
            row[3 * x + 2] = static_cast<uint8_t>((x + y) / 32);
        }
    }
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    image.Encode(buffer, size, type);
    Bytes out(buffer, buffer + size);
    CRaster::FreeMemory(buffer);
    return out;
}

const Bytes& Bmp()
{
    static const Bytes file = LargeFile(1);
    return file;
}

const Bytes& Tga()
{
    static const Bytes file = LargeFile(7);
    return file;
}

void DecodeOurs(const Bytes& file, uint32_t type)
{
    CRaster image;
    image.Decode(file.data(), static_cast<uint32_t>(file.size()), type);
    benchmark::DoNotOptimize(image.GetBits());
}

void DecodeStb(const Bytes& file)
{
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 0);
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
}

// Whether our decode and stb's give the same picture: the same size and,
// for every pixel, the same red, green and blue (ours keeps rows
// bottom-up in blue, green, red order; stb top-down in red, green, blue).
bool SamePixels(const Bytes& file, uint32_t type)
{
    CRaster ours;
    if (!ours.Decode(file.data(), static_cast<uint32_t>(file.size()), type) || ours.GetBpp() != 24)
        return false;
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 3);
    bool same = pixels && uint32_t(w) == ours.GetWidth() && uint32_t(h) == ours.GetHeight();
    for (int y = 0; same && y < h; ++y) {
        const uint8_t* row = ours.GetBits(uint32_t(h - 1 - y));
        const stbi_uc* theirs = pixels + size_t(y) * size_t(w) * 3;
        for (int x = 0; same && x < w; ++x)
            same = row[3 * x] == theirs[3 * x + 2] && row[3 * x + 1] == theirs[3 * x + 1] &&
                   row[3 * x + 2] == theirs[3 * x];
    }
    stbi_image_free(pixels);
    return same;
}

void Ratio(benchmark::State& state, const Bytes& file, uint32_t type)
{
    if (!SamePixels(file, type)) {
        state.SkipWithError("our decoder and stb_image give different pictures");
        return;
    }
    codecbench::RunMedianRatio(
        state, [&] { DecodeOurs(file, type); }, [&] { DecodeStb(file); }, 9, "stb");
}

void BM_BmpDecodeRatio(benchmark::State& state)
{
    Ratio(state, Bmp(), 1);
}
BENCHMARK(BM_BmpDecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TgaDecodeRatio(benchmark::State& state)
{
    Ratio(state, Tga(), 7);
}
BENCHMARK(BM_TgaDecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

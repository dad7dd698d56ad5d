// BMP and TGA decoding of a 4096 x 4096 true-colour picture with our codecs
// and with stb_image in the same run; "ratio" is our mean time over stb's.
#include <benchmark/benchmark.h>

#include <stb/stb_image.h>

#include <chrono>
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

void Ratio(benchmark::State& state, const Bytes& file, uint32_t type)
{
    codecbench::RunRatio(
        state, [&] { DecodeOurs(file, type); }, [&] { DecodeStb(file); }, 3, "stb");
}

void BM_BmpDecodeRatio(benchmark::State& state)
{
    Ratio(state, Bmp(), 1);
}
BENCHMARK(BM_BmpDecodeRatio)->Unit(benchmark::kMillisecond);

void BM_TgaDecodeRatio(benchmark::State& state)
{
    Ratio(state, Tga(), 7);
}
BENCHMARK(BM_TgaDecodeRatio)->Unit(benchmark::kMillisecond);

} // namespace

// Decoding GIF files with our decoder and with giflib in the same run. The
// comparison benchmarks first check that both give the same picture (the
// colour of every pixel), then time interleaved rounds of each by processor
// time (RatioTiming.h); "ratio" is the median of the rounds' ratios, ours
// over giflib's. Left out: giflib's side stops at the frame's colour
// indices (DGifSlurp) while ours also makes the image object with its
// palette, as a caller needs it.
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

// Whether our decode of the first frame and giflib's give the same colour
// at every pixel (ours keeps rows bottom-up).
bool SamePixels(const Bytes& file)
{
    CRaster ours;
    if (!ours.Decode(file.data(), static_cast<uint32_t>(file.size()), 2))
        return false;
    GifMemorySource st{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&st, GifMemorySource::Read, &error);
    if (!gif)
        return false;
    bool same = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    if (same) {
        const SavedImage& frame = gif->SavedImages[0];
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        const int w = frame.ImageDesc.Width, h = frame.ImageDesc.Height;
        same = map && uint32_t(w) == ours.GetWidth() && uint32_t(h) == ours.GetHeight();
        for (int y = 0; same && y < h; ++y) {
            for (int x = 0; same && x < w; ++x) {
                const int index = frame.RasterBits[size_t(y) * size_t(w) + size_t(x)];
                const GifColorType c = index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
                const CRaster::RGBQUAD mine = ours.GetPixelColor(x, h - 1 - y);
                same = mine.rgbRed == c.Red && mine.rgbGreen == c.Green && mine.rgbBlue == c.Blue;
            }
        }
    }
    DGifCloseFile(gif, &error);
    return same;
}

void BM_GifDecodeOurs(benchmark::State& state)
{
    const Bytes& file = PhotoGif();
    for (auto _ : state)
        DecodeOurs(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_GifDecodeOurs)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_GifDecodeGiflib(benchmark::State& state)
{
    const Bytes& file = PhotoGif();
    for (auto _ : state)
        DecodeGiflib(file);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_GifDecodeGiflib)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Both decoders in the same run, once their pictures agree; "ratio" is
// ours over giflib's.
void GifDecodeRatio(benchmark::State& state, const Bytes& file)
{
    if (!SamePixels(file)) {
        state.SkipWithError("our decoder and giflib give different pictures");
        return;
    }
    codecbench::RunMedianRatio(
        state, [&] { DecodeOurs(file); }, [&] { DecodeGiflib(file); }, 15, "giflib");
}

void BM_GifDecodeRatio(benchmark::State& state)
{
    GifDecodeRatio(state, PhotoGif());
}
BENCHMARK(BM_GifDecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GifDecodeRatioFlat(benchmark::State& state)
{
    GifDecodeRatio(state, FlatGif());
}
BENCHMARK(BM_GifDecodeRatioFlat)->Unit(benchmark::kMillisecond)->Iterations(1);

// Goal: well under a second, and far from frames x screen.
void BM_GifDecodeLastOfManyFrames(benchmark::State& state)
{
    const Bytes& file = ManyFramesGif();
    for (auto _ : state)
        DecodeOurs(file, 99);
}
BENCHMARK(BM_GifDecodeLastOfManyFrames)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

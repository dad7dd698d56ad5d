// The transforms of the image library on a 3200 x 2400 photograph-like
// picture, each set beside a partner that makes the same picture: a plain
// loop doing the same work (written here, the obvious row-pointer code), or
// ImageMagick (one thread), libvips (one thread) or stb_image_resize with a
// filter that computes the same result. Before timing, each pairing checks
// that both sides agree within the tolerance its comment states and fails
// the benchmark (SkipWithError) when they do not. "ratio" is ours over the
// partner's, the median of interleaved rounds of processor time
// (RatioTiming.h); the goal is at most 1.0.
//
// Neither side is charged for first touching its destination's pages (page
// faults, which made the ratios against libvips swing fourfold from run to
// run): stb and libvips write into a buffer made and written once before
// the timed calls, and every allocation the timed calls make (our results,
// the plain loops' and ImageMagick's) comes from a heap that keeps freed
// memory instead of handing it back (KeepFreedMemory), warmed by one
// untimed call of each side, so that it is memory already touched. Left
// out: the cost of a first call into fresh memory, which a program pays
// once.
//
// Pairings that do not produce the same picture are not made: Resample2's
// shrink averages areas whatever the method (stb's triangle and Catmull-Rom
// widen with the shrink), and Resample's 4-tap B-spline is not stb's widened
// one. ImageMagick's remap beside DecreaseBpp is labelled as a different
// picture (other weights and colour search) and kept for scale only.
#include <benchmark/benchmark.h>

#include <stb_image_resize.h>
#ifdef PPP_HAVE_VIPS
#include <vips/vips.h>
#endif
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/imagecodec/PhotoLike.h"
#include "bench/imagecodec/RatioTiming.h"
#include "imagecodec/core/Raster.h"

#ifdef PPP_HAVE_MAGICK
#include <wand/MagickWand.h>
// ImageMagick's pixel macros share names with the image's members.
#undef GetPixelIndex
#undef SetPixelIndex
#undef GetPixelGray
#endif

namespace {

using RGBQUAD = CRaster::RGBQUAD;

constexpr int kW = 3200, kH = 2400, kSmallW = 800, kSmallH = 600;
constexpr int kRuns = 9;

// Processor seconds since `t0` (a CpuNow() value).
double CpuNow()
{
    return codecbench::CpuSeconds();
}
double Since(double t0)
{
    return codecbench::CpuSeconds() - t0;
}

const CRaster& Source()
{
    static const CRaster image = photolike::Make(kW, kH, 3);
    return image;
}

// The picture at half size, the source of the enlargement.
const CRaster& Half()
{
    static const CRaster image = [] {
        CRaster half;
        const_cast<CRaster&>(Source()).QIShrink(kW / 2, kH / 2, &half);
        return half;
    }();
    return image;
}

// Tight rows of blue, green, red, top row first (as the other libraries
// keep pictures).
std::vector<uint8_t> TopDown(const CRaster& image)
{
    const uint32_t w = image.GetWidth(), h = image.GetHeight();
    std::vector<uint8_t> out(size_t{w} * h * 3);
    for (uint32_t y = 0; y < h; ++y)
        std::memcpy(out.data() + size_t{y} * w * 3, image.GetBits(h - 1 - y), size_t{w} * 3);
    return out;
}

const std::vector<uint8_t>& SourceTopDown()
{
    static const std::vector<uint8_t> bytes = TopDown(Source());
    return bytes;
}

// Largest channel difference between an image and top-down BGR bytes of
// the same size, and how many channels differ at all.
struct Difference {
    int largest = 0;
    size_t count = 0;
    size_t aboveTwo = 0;
    size_t channels = 0;
    bool sizeMismatch = false;
};

Difference Compare(const CRaster& ours, const std::vector<uint8_t>& theirs, uint32_t w, uint32_t h)
{
    Difference d;
    if (ours.GetWidth() != w || ours.GetHeight() != h || theirs.size() != size_t{w} * h * 3) {
        d.sizeMismatch = true;
        return d;
    }
    const std::vector<uint8_t> mine = TopDown(ours);
    for (size_t i = 0; i < mine.size(); ++i) {
        const int diff = std::abs(int{mine[i]} - int{theirs[i]});
        d.largest = std::max(d.largest, diff);
        d.count += diff != 0;
        d.aboveTwo += diff > 2;
    }
    d.channels = mine.size();
    return d;
}

// Reports the agreement and stops the benchmark when it is outside the
// tolerance: every channel within `tolerance`, or, with `share` above 0,
// all but that share of the channels (the rest may differ more).
bool Agree(benchmark::State& state, const Difference& d, int tolerance, double share = 0)
{
    state.counters["max_diff"] = d.sizeMismatch ? -1 : d.largest;
    state.counters["diff_channels"] = static_cast<double>(d.count);
    state.counters["diff_above_2"] = static_cast<double>(d.aboveTwo);
    const bool within = share > 0 ? static_cast<double>(d.aboveTwo) <= share * static_cast<double>(d.channels)
                                  : d.largest <= tolerance;
    if (d.sizeMismatch || !within) {
        state.SkipWithError(("outputs differ: largest difference " + std::to_string(d.largest) + ", tolerance " +
                             std::to_string(tolerance))
                                .c_str());
        return false;
    }
    return true;
}

// Keeps freed memory in the heap, so that a block freed by one timed call
// serves the next one's allocation of its size from pages already touched:
// no block gets a mapping of its own (the largest, a 3200 x 2400 picture,
// is 23 MB, under the 32 MB the allocator allows here), the heap's top is
// never handed back, and every thread allocates from the one heap.
void KeepFreedMemory()
{
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, INT32_MAX);
        mallopt(M_ARENA_MAX, 1);
        return true;
    }();
    (void)kept;
}

// A buffer of `bytes`, every page written before it is used.
std::vector<uint8_t> TouchedBuffer(size_t bytes)
{
    return std::vector<uint8_t>(bytes, 0x80);
}

template <class Ours, class Theirs>
void Ratio(benchmark::State& state, Ours ours, Theirs theirs, const char* theirName, int runs = kRuns)
{
    KeepFreedMemory();
    codecbench::RunMedianRatio(state, ours, theirs, runs, theirName);
}

// A pairing whose side of ours is one call into a raster: `make(dst)` makes
// our picture once for `agree(ours)`, which reports the agreement (and stops
// the benchmark when it fails); only then is the same call timed against
// `theirs`.
template <class Make, class Agreement, class Theirs>
void CheckThenTime(benchmark::State& state, Make make, Agreement agree, Theirs theirs, const char* theirName,
                   int runs = kRuns)
{
    CRaster ours;
    make(ours);
    if (!agree(ours))
        return;
    Ratio(
        state,
        [&] {
            CRaster dst;
            make(dst);
            benchmark::DoNotOptimize(dst.GetBits());
        },
        theirs, theirName, runs);
}

// ---------------------------------------------------------------------------
// DecreaseBpp(8) with error diffusion, to the standard 256-colour palette.

std::vector<RGBQUAD> StdPalette()
{
    CRaster p(1, 1, 8);
    p.SetStdPalette();
    return std::vector<RGBQUAD>(p.GetPalette(), p.GetPalette() + 256);
}

// The plain diffusion loop: a copy of the source's rows and the diffusion
// (7/16 to the right; 2/16, 4/16 and 1/16 to the row above in storage) of
// the error `quantise(bgr, error)` leaves when it picks a colour's index.
// The result is the index plane, stored rows.
template <class Quantise>
std::vector<uint8_t> PlainDiffuse(const CRaster& src, Quantise quantise)
{
    const int w = static_cast<int>(src.GetWidth()), h = static_cast<int>(src.GetHeight());
    const size_t stride = size_t(w) * 3;
    std::vector<uint8_t> px(stride * size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + size_t(y) * stride, src.GetBits(uint32_t(y)), stride);
    std::vector<uint8_t> out(size_t(w) * size_t(h));
    const auto add = [](uint8_t* p, const int* e, int weight) {
        for (int k = 0; k < 3; ++k)
            p[k] = uint8_t(std::clamp(p[k] + e[k] * weight / 16, 0, 255));
    };
    for (int y = 0; y < h; ++y) {
        uint8_t* row = px.data() + size_t(y) * stride;
        uint8_t* up = y + 1 < h ? row + stride : nullptr;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = row + 3 * x;
            int e[3];
            out[size_t(y) * size_t(w) + size_t(x)] = quantise(p, e);
            if (x + 1 < w)
                add(p + 3, e, 7);
            if (up) {
                if (x > 0)
                    add(up + 3 * x - 3, e, 2);
                add(up + 3 * x, e, 4);
                if (x + 1 < w)
                    add(up + 3 * x + 3, e, 1);
            }
        }
    }
    return out;
}

// The table the plain loop remembers its answers in, one entry for every
// 24-bit colour: the entry's index in the low 16 bits under the number of
// the call that found it. Made and filled once, outside the timed calls
// (the partner must not be charged for filling 64 MB that DecreaseBpp has
// no counterpart of); each call starts with nothing remembered by taking a
// new number.
struct NearestMemo {
    std::vector<uint32_t> entries = std::vector<uint32_t>(size_t{1} << 24, 0);
    uint32_t call = 0;

    // A new call's number; the table is cleared when the numbers run out.
    uint32_t NextCall()
    {
        if (++call > 0xFFFF) {
            std::fill(entries.begin(), entries.end(), 0u);
            call = 1;
        }
        return call;
    }
};

NearestMemo& Memo()
{
    static NearestMemo memo;
    return memo;
}

// The plain loop to a palette: for each colour the nearest palette entry by
// a linear search, remembered for the rest of the call.
std::vector<uint8_t> PlainDiffusion(const CRaster& src, const std::vector<RGBQUAD>& pal)
{
    NearestMemo& memo = Memo();
    const uint32_t call = memo.NextCall();
    const auto nearest = [&](int b, int g, int r) {
        uint32_t& m = memo.entries[size_t(r) << 16 | size_t(g) << 8 | size_t(b)];
        if (m >> 16 != call) {
            int best = 200000, answer = 0;
            for (int i = 0; i < 256; ++i) {
                const int db = pal[size_t(i)].rgbBlue - b, dg = pal[size_t(i)].rgbGreen - g,
                          dr = pal[size_t(i)].rgbRed - r;
                const int d = db * db + dg * dg + dr * dr;
                if (d == 0) {
                    answer = i;
                    break;
                }
                if (d < best) {
                    best = d;
                    answer = i;
                }
            }
            m = call << 16 | uint32_t(answer);
        }
        return int(m & 0xFFFF);
    };
    return PlainDiffuse(src, [&](const uint8_t* p, int* e) {
        const int i = nearest(p[0], p[1], p[2]);
        e[0] = p[0] - pal[size_t(i)].rgbBlue;
        e[1] = p[1] - pal[size_t(i)].rgbGreen;
        e[2] = p[2] - pal[size_t(i)].rgbRed;
        return uint8_t(i);
    });
}

double OursDiffusion(CRaster* keep = nullptr)
{
    CRaster work(Source());
    const double t0 = CpuNow();
    work.DecreaseBpp(8, true);
    const double t = Since(t0);
    if (keep)
        keep->Transfer(work);
    return t;
}

// Same picture: every index equal (tolerance 0).
void BM_DecreaseBpp8Diffusion_vs_PlainLoop(benchmark::State& state)
{
    const std::vector<RGBQUAD> pal = StdPalette();
    Memo();  // made and filled before any timing
    CRaster ours;
    OursDiffusion(&ours);
    const std::vector<uint8_t> plain = PlainDiffusion(Source(), pal);
    size_t differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            differ += ours.GetPixelIndex(x, y) != plain[size_t(y) * kW + size_t(x)];
    state.counters["diff_pixels"] = static_cast<double>(differ);
    if (differ) {
        state.SkipWithError("DecreaseBpp and the plain loop chose different palette entries");
        return;
    }
    Ratio(
        state, [] { return OursDiffusion(); },
        [&] {
            const double t0 = CpuNow();
            benchmark::DoNotOptimize(PlainDiffusion(Source(), pal).data());
            return Since(t0);
        },
        "plain", 5);
}
BENCHMARK(BM_DecreaseBpp8Diffusion_vs_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

// A floor, not a pairing: the same diffusion loop to the 6 x 6 x 6 colour
// cube, whose nearest entry is arithmetic (no search at all). A different
// palette and picture; it shows what the diffusion itself costs.
std::vector<uint8_t> PlainCubeDiffusion(const CRaster& src)
{
    return PlainDiffuse(src, [](const uint8_t* p, int* e) {
        const int q[3] = {(p[0] + 25) / 51, (p[1] + 25) / 51, (p[2] + 25) / 51};
        for (int k = 0; k < 3; ++k)
            e[k] = p[k] - q[k] * 51;
        return uint8_t(q[2] * 36 + q[1] * 6 + q[0]);
    });
}

void BM_DecreaseBpp8Diffusion_vs_CubeLoop_DifferentPalette(benchmark::State& state)
{
    Ratio(
        state, [] { return OursDiffusion(); },
        [] {
            const double t0 = CpuNow();
            benchmark::DoNotOptimize(PlainCubeDiffusion(Source()).data());
            return Since(t0);
        },
        "cube", 5);
}
BENCHMARK(BM_DecreaseBpp8Diffusion_vs_CubeLoop_DifferentPalette)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef PPP_HAVE_MAGICK
void MagickOnce()
{
    static const bool ready = [] {
        setenv("MAGICK_THREAD_LIMIT", "1", 1);
        MagickWandGenesis();
        MagickSetResourceLimit(ThreadResource, 1);
        return true;
    }();
    (void)ready;
}

MagickWand* MagickFrom(const std::vector<uint8_t>& topDown, uint32_t w, uint32_t h)
{
    MagickOnce();
    MagickWand* wand = NewMagickWand();
    MagickConstituteImage(wand, w, h, "BGR", CharPixel, topDown.data());
    return wand;
}

std::vector<uint8_t> MagickPixels(MagickWand* wand)
{
    const size_t w = MagickGetImageWidth(wand), h = MagickGetImageHeight(wand);
    std::vector<uint8_t> out(w * h * 3);
    MagickExportImagePixels(wand, 0, 0, w, h, "BGR", CharPixel, out.data());
    return out;
}

MagickWand* MagickSource()
{
    static MagickWand* wand = MagickFrom(SourceTopDown(), kW, kH);
    return wand;
}

// A different picture (Floyd-Steinberg's 7, 3, 5, 1 weights and
// ImageMagick's own colour search), same palette: for scale only.
void BM_DecreaseBpp8Diffusion_vs_MagickRemap_DifferentPicture(benchmark::State& state)
{
    const std::vector<RGBQUAD> pal = StdPalette();
    std::vector<uint8_t> palBytes;
    for (const RGBQUAD& c : pal) {
        palBytes.push_back(c.rgbBlue);
        palBytes.push_back(c.rgbGreen);
        palBytes.push_back(c.rgbRed);
    }
    MagickWand* palette = MagickFrom(palBytes, 256, 1);
    Ratio(
        state, [] { return OursDiffusion(); },
        [&] {
            MagickWand* work = CloneMagickWand(MagickSource());
            const double t0 = CpuNow();
            MagickRemapImage(work, palette, FloydSteinbergDitherMethod);
            const double t = Since(t0);
            DestroyMagickWand(work);
            return t;
        },
        "magick", 5);
    DestroyMagickWand(palette);
}
BENCHMARK(BM_DecreaseBpp8Diffusion_vs_MagickRemap_DifferentPicture)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// ---------------------------------------------------------------------------
// Dither(0), Floyd-Steinberg to black and white.

// The plain loop: grey levels into a new 8-bit plane, then the diffusion
// into a new cleared 1-bit plane, stored rows; same picture (every bit).
std::vector<uint8_t> PlainDither(const CRaster& src)
{
    const int w = static_cast<int>(src.GetWidth()), h = static_cast<int>(src.GetHeight());
    std::vector<uint8_t> grey(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.GetBits(uint32_t(y));
        uint8_t* g = grey.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            g[x] = uint8_t((306 * s[3 * x + 2] + 601 * s[3 * x + 1] + 117 * s[3 * x]) >> 10);
    }
    const size_t stride = (size_t(w) + 31) / 32 * 4;
    std::vector<uint8_t> bits(stride * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        uint8_t* g = grey.data() + size_t(y) * size_t(w);
        uint8_t* up = y + 1 < h ? g + w : nullptr;
        uint8_t* b = bits.data() + size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            int e = g[x];
            if (e > 128) {
                b[x >> 3] |= uint8_t(0x80 >> (x & 7));
                e -= 255;
            }
            if (x + 1 < w)
                g[x + 1] = uint8_t(std::clamp(g[x + 1] + e * 7 / 16, 0, 255));
            if (up) {
                if (x > 0)
                    up[x - 1] = uint8_t(std::clamp(up[x - 1] + e * 3 / 16, 0, 255));
                up[x] = uint8_t(std::clamp(up[x] + e * 5 / 16, 0, 255));
                if (x + 1 < w)
                    up[x + 1] = uint8_t(std::clamp(up[x + 1] + e * 1 / 16, 0, 255));
            }
        }
    }
    return bits;
}

double OursDither(CRaster* keep = nullptr)
{
    CRaster work(Source());
    const double t0 = CpuNow();
    work.Dither(0);
    const double t = Since(t0);
    if (keep)
        keep->Transfer(work);
    return t;
}

void BM_DitherFloydSteinberg_vs_PlainLoop(benchmark::State& state)
{
    CRaster ours;
    OursDither(&ours);
    const std::vector<uint8_t> plain = PlainDither(Source());
    const size_t stride = (size_t(kW) + 31) / 32 * 4;
    size_t differ = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            differ += ours.GetPixelIndex(x, y) != ((plain[size_t(y) * stride + size_t(x >> 3)] >> (7 - (x & 7))) & 1);
    state.counters["diff_pixels"] = static_cast<double>(differ);
    if (differ) {
        state.SkipWithError("Dither and the plain loop set different bits");
        return;
    }
    Ratio(
        state, [] { return OursDither(); },
        [] {
            const double t0 = CpuNow();
            benchmark::DoNotOptimize(PlainDither(Source()).data());
            return Since(t0);
        },
        "plain");
}
BENCHMARK(BM_DitherFloydSteinberg_vs_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------------------
// Rotate2 by 30 degrees, bilinear.

constexpr float kAngle = 30.0f;

// The plain loop: the same result size, mapping and 8-bit fixed-point
// weights; a point whose 2 x 2 block is not wholly inside gets white, so
// the comparison covers every pixel whose block is inside (all but the seam
// along the rotated edges, where ours blends in the overflow colour).
struct PlainRotation {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels; // stored rows, padded to 4 bytes
    std::vector<uint8_t> inside; // 1 where the block was inside
    size_t stride = 0;
};

PlainRotation PlainRotate(const CRaster& src, float angle, bool keepInside)
{
    const float ang = -angle * 1.57079637f / 90.0f;
    const auto c = static_cast<float>(std::cos(static_cast<double>(ang)));
    const auto s = static_cast<float>(std::sin(static_cast<double>(ang)));
    const int sw = static_cast<int>(src.GetWidth()), sh = static_cast<int>(src.GetHeight());
    const float w = float(sw), h = float(sh);
    const float px[4] = {-0.5f, w - 0.5f, -0.5f, w - 0.5f}, py[4] = {-0.5f, -0.5f, h - 0.5f, h - 0.5f};
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const float rx = px[i] * c - py[i] * s, ry = py[i] * c + px[i] * s;
        minX = std::min(minX, rx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, ry);
        maxY = std::max(maxY, ry);
    }
    PlainRotation out;
    out.w = static_cast<int>(std::floor(maxX - minX + 0.5f));
    out.h = static_cast<int>(std::floor(maxY - minY + 0.5f));
    const float ox = ((minX + maxX) - float(out.w - 1)) * 0.5f;
    const float oy = ((minY + maxY) - float(out.h - 1)) * 0.5f;
    out.stride = (size_t(out.w) * 3 + 3) & ~size_t{3};
    out.pixels.assign(out.stride * size_t(out.h), 0);
    if (keepInside)
        out.inside.assign(size_t(out.w) * size_t(out.h), 0);
    const size_t srcStride = src.GetEffWidth();
    const uint8_t* bits = src.GetBits();
    for (int y = 0; y < out.h; ++y) {
        const float fy = float(y) + oy;
        uint8_t* d = out.pixels.data() + size_t(y) * out.stride;
        for (int x = 0; x < out.w; ++x, d += 3) {
            const float fx = float(x) + ox;
            const float sx = fx * c + fy * s, sy = fy * c - fx * s;
            const int ix = static_cast<int>(sx) - (sx < 0), iy = static_cast<int>(sy) - (sy < 0);
            if (ix < 0 || iy < 0 || ix + 1 >= sw || iy + 1 >= sh) {
                d[0] = d[1] = d[2] = 255;
                continue;
            }
            const int dx = static_cast<int>(std::lround((sx - float(ix)) * 256.0f));
            const int dy = static_cast<int>(std::lround((sy - float(iy)) * 256.0f));
            const int w11 = (dx * dy) >> 8, w10 = dx - w11, w01 = dy - w11, w00 = 256 - dx - dy + w11;
            const uint8_t* p0 = bits + size_t(iy) * srcStride + 3 * size_t(ix);
            const uint8_t* p1 = p0 + srcStride;
            for (int k = 0; k < 3; ++k)
                d[k] = uint8_t((p0[k] * w00 + p0[k + 3] * w10 + p1[k] * w01 + p1[k + 3] * w11) >> 8);
            if (keepInside)
                out.inside[size_t(y) * size_t(out.w) + size_t(x)] = 1;
        }
    }
    return out;
}

// Every pixel whose block the plain loop had inside agrees to the byte.
bool RotationAgrees(benchmark::State& state, const CRaster& ours)
{
    const PlainRotation plain = PlainRotate(Source(), kAngle, true);
    size_t differ = 0, compared = 0;
    if (int(ours.GetWidth()) != plain.w || int(ours.GetHeight()) != plain.h) {
        state.SkipWithError("Rotate2 and the plain loop made different sizes");
        return false;
    }
    for (int y = 0; y < plain.h; ++y)
        for (int x = 0; x < plain.w; ++x) {
            if (!plain.inside[size_t(y) * size_t(plain.w) + size_t(x)])
                continue;
            ++compared;
            differ += std::memcmp(ours.GetBits(uint32_t(y)) + 3 * x, plain.pixels.data() + size_t(y) * plain.stride + 3 * size_t(x), 3) != 0;
        }
    state.counters["diff_pixels"] = static_cast<double>(differ);
    state.counters["compared"] = static_cast<double>(compared);
    if (differ) {
        state.SkipWithError("Rotate2 and the plain loop differ inside the picture");
        return false;
    }
    return true;
}

void BM_Rotate2Bilinear_vs_PlainLoop(benchmark::State& state)
{
    CheckThenTime(
        state,
        [](CRaster& dst) {
            const_cast<CRaster&>(Source()).Rotate2(kAngle, &dst, CRaster::Bilinear, CRaster::OverflowColor);
        },
        [&](const CRaster& ours) { return RotationAgrees(state, ours); },
        [] { benchmark::DoNotOptimize(PlainRotate(Source(), kAngle, false).pixels.data()); }, "plain", 15);
}
BENCHMARK(BM_Rotate2Bilinear_vs_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------------------
// Quarter turns. The plain loops write a new picture (rows padded to 4
// bytes, as the image keeps them), one source row at a time, no blocking.
// Same picture: every byte.

std::vector<uint8_t> PlainQuarterTurn(const CRaster& src, bool left)
{
    const int w = static_cast<int>(src.GetWidth()), h = static_cast<int>(src.GetHeight());
    const size_t outStride = (size_t(h) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> out(outStride * size_t(w));
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src.GetBits(uint32_t(y));
        for (int x = 0; x < w; ++x) {
            // Left: result (x', y') = source (y', H - 1 - x'); right:
            // source (W - 1 - y', x').
            const size_t row = left ? size_t(x) : size_t(w - 1 - x);
            const size_t col = left ? size_t(h - 1 - y) : size_t(y);
            std::memcpy(out.data() + row * outStride + 3 * col, s + 3 * x, 3);
        }
    }
    return out;
}

void QuarterTurnVsPlain(benchmark::State& state, bool left)
{
    CheckThenTime(
        state,
        [left](CRaster& dst) {
            CRaster& src = const_cast<CRaster&>(Source());
            left ? src.RotateLeft(&dst) : src.RotateRight(&dst);
        },
        [&](const CRaster& ours) {
            const std::vector<uint8_t> plain = PlainQuarterTurn(Source(), left);
            if (ours.GetWidth() != uint32_t(kH) || ours.GetHeight() != uint32_t(kW) ||
                std::memcmp(ours.GetBits(), plain.data(), plain.size()) != 0) {
                state.SkipWithError("the quarter turn and the plain loop differ");
                return false;
            }
            return true;
        },
        [left] { benchmark::DoNotOptimize(PlainQuarterTurn(Source(), left).data()); }, "plain", 25);
}

void BM_RotateLeft_vs_PlainLoop(benchmark::State& s)
{
    QuarterTurnVsPlain(s, true);
}
BENCHMARK(BM_RotateLeft_vs_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RotateRight_vs_PlainLoop(benchmark::State& s)
{
    QuarterTurnVsPlain(s, false);
}
BENCHMARK(BM_RotateRight_vs_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef PPP_HAVE_MAGICK
// ImageMagick's 90-degree turn (its exact tiled rotation); same picture,
// every byte.
void BM_RotateRight_vs_Magick(benchmark::State& state)
{
    MagickWand* wand = CloneMagickWand(MagickSource());
    PixelWand* background = NewPixelWand();
    MagickRotateImage(wand, background, 90.0);
    CheckThenTime(
        state, [](CRaster& dst) { const_cast<CRaster&>(Source()).RotateRight(&dst); },
        [&](const CRaster& ours) { return Agree(state, Compare(ours, MagickPixels(wand), kH, kW), 0); },
        // Turning the same picture every round: each turn is the same work.
        [&] { MagickRotateImage(wand, background, 90.0); }, "magick");
    DestroyMagickWand(wand);
    DestroyPixelWand(background);
}
BENCHMARK(BM_RotateRight_vs_Magick)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------------------
// Resampling against ImageMagick.

// Enlarging 1600 x 1200 to 3200 x 2400 with Lanczos: ours is the windowed
// sinc of radius 6 (12 taps); ImageMagick's Lanczos with six lobes is the
// same kernel, with its weights normalised to sum 1 and 16-bit
// intermediates. Same picture within 2 levels for all but 0.01 % of the
// channels: at hard edges ImageMagick clamps the ringing of its first pass
// to 0 … 65535 and ours does not, which moves a few channels by up to about
// a dozen levels.
// ImageMagick's resize of a copy of `from`, timed alone (not the copy).
double MagickResizeTime(MagickWand* from, size_t w, size_t h, FilterTypes filter)
{
    MagickWand* work = CloneMagickWand(from);
    const double t0 = CpuNow();
    MagickResizeImage(work, w, h, filter, 1.0);
    const double t = Since(t0);
    DestroyMagickWand(work);
    return t;
}

// Whether our picture agrees with ImageMagick's resize of `from`.
bool AgreesWithMagickResize(benchmark::State& state, const CRaster& ours, MagickWand* from, uint32_t w, uint32_t h,
                            FilterTypes filter, int tolerance, double share = 0)
{
    MagickWand* check = CloneMagickWand(from);
    MagickResizeImage(check, w, h, filter, 1.0);
    const bool ok = Agree(state, Compare(ours, MagickPixels(check), w, h), tolerance, share);
    DestroyMagickWand(check);
    return ok;
}

void BM_Resample2LanczosEnlarge_vs_MagickLanczos6(benchmark::State& state)
{
    MagickWand* half = MagickFrom(TopDown(Half()), kW / 2, kH / 2);
    MagickSetImageArtifact(half, "filter:lobes", "6");
    CheckThenTime(
        state,
        [](CRaster& dst) {
            const_cast<CRaster&>(Half()).Resample2(kW, kH, CRaster::Lanczos, CRaster::OverflowRepeat, &dst);
        },
        [&](const CRaster& ours) {
            return AgreesWithMagickResize(state, ours, half, kW, kH, LanczosFilter, 2, 0.0001);
        },
        [&] { return MagickResizeTime(half, kW, kH, LanczosFilter); }, "magick", 5);
    DestroyMagickWand(half);
}
BENCHMARK(BM_Resample2LanczosEnlarge_vs_MagickLanczos6)->Unit(benchmark::kMillisecond)->Iterations(1);

// Shrinking by 4 both ways: Resample2 averages areas (whatever the method,
// Lanczos here); ImageMagick's box filter at an integer factor averages the
// same 4 x 4 blocks. Same picture within 1 level (ours truncates, it
// rounds).
void BM_Resample2Shrink_vs_MagickBox(benchmark::State& state)
{
    CheckThenTime(
        state,
        [](CRaster& dst) {
            const_cast<CRaster&>(Source()).Resample2(kSmallW, kSmallH, CRaster::Lanczos, CRaster::OverflowRepeat,
                                                     &dst);
        },
        [&](const CRaster& ours) {
            return AgreesWithMagickResize(state, ours, MagickSource(), kSmallW, kSmallH, BoxFilter, 1);
        },
        [] { return MagickResizeTime(MagickSource(), kSmallW, kSmallH, BoxFilter); }, "magick");
}
BENCHMARK(BM_Resample2Shrink_vs_MagickBox)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// ---------------------------------------------------------------------------
// Resample's default shrink (area average in thousandths) against stb's box
// filter, which at an integer factor averages the same 4 x 4 blocks. Same
// picture within 1 level (ours truncates, stb rounds).
void BM_ResampleDefaultShrink_vs_StbBox(benchmark::State& state)
{
    std::vector<uint8_t> out = TouchedBuffer(size_t(kSmallW) * kSmallH * 3);
    const auto stb = [&] {
        stbir_resize_uint8_generic(SourceTopDown().data(), kW, kH, 0, out.data(), kSmallW, kSmallH, 0, 3,
                                   STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
                                   STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(out.data());
    };
    CheckThenTime(
        state, [](CRaster& dst) { const_cast<CRaster&>(Source()).Resample(kSmallW, kSmallH, 0, &dst); },
        [&](const CRaster& ours) {
            stb();
            return Agree(state, Compare(ours, out, kSmallW, kSmallH), 1);
        },
        stb, "stb");
}
BENCHMARK(BM_ResampleDefaultShrink_vs_StbBox)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef PPP_HAVE_VIPS
// libvips on one thread with its operation cache off.
void VipsOnce()
{
    static const bool ready = [] {
        VIPS_INIT("bench");
        vips_concurrency_set(1);
        vips_cache_set_max(0);
        return true;
    }();
    (void)ready;
}

// Computes `out` (consumed) into `into`, a w x h picture of 3 bands
// (already touched), as vips_image_write_to_memory does into memory of its
// own; false when the operation failed.
bool VipsPixels(int failed, VipsImage* out, std::vector<uint8_t>& into, int w, int h)
{
    if (failed != 0)
        return false;
    VipsImage* target = vips_image_new_from_memory(into.data(), into.size(), w, h, 3, VIPS_FORMAT_UCHAR);
    const bool written = target && vips_image_write(out, target) == 0;
    if (target)
        g_object_unref(target);
    g_object_unref(out);
    return written;
}

// libvips' integer box shrink by 4 against QIShrink: the same 4 x 4 block
// averages, within 1 level (vips rounds, ours truncates).
bool VipsShrink(std::vector<uint8_t>& into)
{
    VipsOnce();
    VipsImage* in =
        vips_image_new_from_memory(SourceTopDown().data(), SourceTopDown().size(), kW, kH, 3, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    const int failed = vips_shrink(in, &out, 4.0, 4.0, nullptr);
    const bool done = VipsPixels(failed, out, into, kSmallW, kSmallH);
    g_object_unref(in);
    return done;
}

void BM_QIShrink_vs_VipsShrink(benchmark::State& state)
{
    std::vector<uint8_t> out = TouchedBuffer(size_t(kSmallW) * kSmallH * 3);
    CheckThenTime(
        state, [](CRaster& dst) { const_cast<CRaster&>(Source()).QIShrink(kSmallW, kSmallH, &dst); },
        [&](const CRaster& ours) {
            return VipsShrink(out) ? Agree(state, Compare(ours, out, kSmallW, kSmallH), 1)
                                   : Agree(state, Compare(ours, {}, kSmallW, kSmallH), 1);
        },
        [&] {
            VipsShrink(out);
            benchmark::DoNotOptimize(out.data());
        },
        "vips");
}
BENCHMARK(BM_QIShrink_vs_VipsShrink)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

// ---------------------------------------------------------------------------
// Enlarging 1600 x 1200 to 3200 x 2400 by Resample2's point interpolation,
// beside the libraries' resizers with the same kernel: stb_image_resize
// (its box, triangle, cubic B-spline, Catmull-Rom and Mitchell filters
// sample at the same pixel centres, clamp at the edges like OverflowRepeat,
// and do not widen when enlarging; its box enlarging by 2 is the nearest
// pixel, as ours is) and libvips' affine enlargement (its bilinear and
// bicubic, that is Catmull-Rom, interpolators). Same picture within 1 level
// in every channel: each side rounds its own weights.

const std::vector<uint8_t>& HalfTopDown()
{
    static const std::vector<uint8_t> bytes = TopDown(Half());
    return bytes;
}

void OursEnlarge(CRaster& dst, CRaster::InterpolationMethod method)
{
    const_cast<CRaster&>(Half()).Resample2(kW, kH, method, CRaster::OverflowRepeat, &dst);
}

// stb's enlargement into `out` (3200 x 2400, already touched).
void StbEnlarge(stbir_filter filter, std::vector<uint8_t>& out)
{
    stbir_resize_uint8_generic(HalfTopDown().data(), kW / 2, kH / 2, 0, out.data(), kW, kH, 0, 3,
                               STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, filter, STBIR_COLORSPACE_LINEAR, nullptr);
    benchmark::DoNotOptimize(out.data());
}

void Resample2Enlarge_vs_Stb(benchmark::State& state, CRaster::InterpolationMethod method, stbir_filter filter)
{
    std::vector<uint8_t> out = TouchedBuffer(size_t(kW) * kH * 3);
    CheckThenTime(
        state, [method](CRaster& dst) { OursEnlarge(dst, method); },
        [&](const CRaster& ours) {
            StbEnlarge(filter, out);
            return Agree(state, Compare(ours, out, kW, kH), 1);
        },
        [&] { StbEnlarge(filter, out); }, "stb");
}
BENCHMARK_CAPTURE(Resample2Enlarge_vs_Stb, Box_vs_Box, CRaster::Box, STBIR_FILTER_BOX)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Resample2Enlarge_vs_Stb, Bilinear_vs_Triangle, CRaster::Bilinear, STBIR_FILTER_TRIANGLE)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Resample2Enlarge_vs_Stb, BSpline_vs_CubicBSpline, CRaster::BSpline, STBIR_FILTER_CUBICBSPLINE)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Resample2Enlarge_vs_Stb, CatmullRom_vs_CatmullRom, CRaster::CatmullRom, STBIR_FILTER_CATMULLROM)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Resample2Enlarge_vs_Stb, Mitchell_vs_Mitchell, CRaster::Mitchell, STBIR_FILTER_MITCHELL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

#ifdef PPP_HAVE_VIPS
// libvips' affine enlargement by 2 with one of its interpolators. Its input
// point of result pixel X is X / 2 - idx; an input displacement of a
// quarter pixel makes it (X + 0.5) / 2 - 0.5, the pixel centres ours uses.
// Its resize (libvips 8.14) is not paired: enlarging, it samples a quarter
// pixel off these centres, and its Mitchell kernel gives the same pixels as
// its cubic one.
bool VipsEnlarge(const char* interpolator, std::vector<uint8_t>& into)
{
    VipsOnce();
    VipsImage* in =
        vips_image_new_from_memory(HalfTopDown().data(), HalfTopDown().size(), kW / 2, kH / 2, 3, VIPS_FORMAT_UCHAR);
    VipsInterpolate* interpolate = vips_interpolate_new(interpolator);
    VipsImage* out = nullptr;
    const int failed = vips_affine(in, &out, 2.0, 0.0, 0.0, 2.0, "interpolate", interpolate, "idx", 0.25, "idy", 0.25,
                                   "extend", VIPS_EXTEND_COPY, nullptr);
    const bool done = VipsPixels(failed, out, into, kW, kH);
    g_object_unref(interpolate);
    g_object_unref(in);
    return done;
}

void Resample2Enlarge_vs_Vips(benchmark::State& state, CRaster::InterpolationMethod method, const char* interpolator)
{
    std::vector<uint8_t> out = TouchedBuffer(size_t(kW) * kH * 3);
    CheckThenTime(
        state, [method](CRaster& dst) { OursEnlarge(dst, method); },
        [&](const CRaster& ours) {
            return VipsEnlarge(interpolator, out) ? Agree(state, Compare(ours, out, kW, kH), 1)
                                                  : Agree(state, Compare(ours, {}, kW, kH), 1);
        },
        [&] {
            VipsEnlarge(interpolator, out);
            benchmark::DoNotOptimize(out.data());
        },
        "vips");
}
BENCHMARK_CAPTURE(Resample2Enlarge_vs_Vips, Bilinear_vs_Bilinear, CRaster::Bilinear, "bilinear")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(Resample2Enlarge_vs_Vips, CatmullRom_vs_Bicubic, CRaster::CatmullRom, "bicubic")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

} // namespace

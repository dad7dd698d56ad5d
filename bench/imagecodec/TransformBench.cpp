// Resampling and quarter turns of a 3200 x 2400 RGB picture against
// stb_image_resize (same filter), libvips' shrink and a plain transpose
// loop, all in the same run; each comparison reports "ratio" = our mean
// time over theirs.
#include <benchmark/benchmark.h>

#include <stb_image_resize.h>
#ifdef PPP_HAVE_VIPS
#include <vips/vips.h>
#endif

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/imagecodec/RatioTiming.h"
#include "imagecodec/core/Raster.h"

namespace {

constexpr int kW = 3200, kH = 2400, kNewW = 800, kNewH = 600;

// A smooth picture with some texture, stored bottom-up as the image object
// keeps it; `Packed` is the same pixels as tight rows for the other
// libraries.
const CRaster& Source()
{
    static const CRaster image = [] {
        CRaster r(kW, kH, 24);
        for (int y = 0; y < kH; ++y) {
            uint8_t* row = r.GetBits(uint32_t(y));
            for (int x = 0; x < kW; ++x) {
                row[3 * x] = uint8_t(x / 13 + (x * y) % 7);
                row[3 * x + 1] = uint8_t(y / 9 + (x ^ y) % 5);
                row[3 * x + 2] = uint8_t((x + y) / 21);
            }
        }
        return r;
    }();
    return image;
}

const std::vector<uint8_t>& Packed()
{
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> out(size_t(kW) * kH * 3);
        for (int y = 0; y < kH; ++y)
            std::memcpy(out.data() + size_t(y) * kW * 3, Source().GetBits(uint32_t(y)), size_t(kW) * 3);
        return out;
    }();
    return bytes;
}

void Compare(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& theirs,
             int runs = 5)
{
    codecbench::RunRatio(state, ours, theirs, runs, "theirs");
}

std::function<void()> OursResample2(CRaster::InterpolationMethod method)
{
    return [method] {
        CRaster dst;
        const_cast<CRaster&>(Source()).Resample2(kNewW, kNewH, method, CRaster::OverflowRepeat, &dst);
        benchmark::DoNotOptimize(dst.GetBits());
    };
}

std::function<void()> OursResample(int mode)
{
    return [mode] {
        CRaster dst;
        const_cast<CRaster&>(Source()).Resample(kNewW, kNewH, mode, &dst);
        benchmark::DoNotOptimize(dst.GetBits());
    };
}

std::function<void()> Stb(stbir_filter filter)
{
    return [filter] {
        static std::vector<uint8_t> out(size_t(kNewW) * kNewH * 3);
        stbir_resize_uint8_generic(Packed().data(), kW, kH, 0, out.data(), kNewW, kNewH, 0, 3,
                                   STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, filter, STBIR_COLORSPACE_LINEAR,
                                   nullptr);
        benchmark::DoNotOptimize(out.data());
    };
}

// Resample2 shrinking averages areas whatever the method; each is set
// against stb's filter of the same name.
void BM_Resample2BilinearVsStbTriangle(benchmark::State& s)
{
    Compare(s, OursResample2(CRaster::Bilinear), Stb(STBIR_FILTER_TRIANGLE));
}
BENCHMARK(BM_Resample2BilinearVsStbTriangle)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Resample2BicubicVsStbCatmullRom(benchmark::State& s)
{
    Compare(s, OursResample2(CRaster::Bicubic), Stb(STBIR_FILTER_CATMULLROM));
}
BENCHMARK(BM_Resample2BicubicVsStbCatmullRom)->Unit(benchmark::kMillisecond)->Iterations(1);

// Resample's own bicubic B-spline (mode 2) and its default (area average in
// thousandths when shrinking 24 bits).
void BM_ResampleBSplineVsStbBSpline(benchmark::State& s)
{
    Compare(s, OursResample(2), Stb(STBIR_FILTER_CUBICBSPLINE));
}
BENCHMARK(BM_ResampleBSplineVsStbBSpline)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ResampleDefaultVsStbBox(benchmark::State& s)
{
    Compare(s, OursResample(0), Stb(STBIR_FILTER_BOX));
}
BENCHMARK(BM_ResampleDefaultVsStbBox)->Unit(benchmark::kMillisecond)->Iterations(1);

void OursQIShrink()
{
    CRaster dst;
    const_cast<CRaster&>(Source()).QIShrink(kNewW, kNewH, &dst);
    benchmark::DoNotOptimize(dst.GetBits());
}

#ifdef PPP_HAVE_VIPS
// libvips' integer box shrink by 4, on one thread (as ours runs) and with
// its operation cache off, so that every call computes.
void VipsShrink()
{
    static const bool ready = [] {
        VIPS_INIT("bench");
        vips_concurrency_set(1);
        vips_cache_set_max(0);
        return true;
    }();
    (void)ready;
    VipsImage* in = vips_image_new_from_memory(Packed().data(), Packed().size(), kW, kH, 3, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    if (vips_shrink(in, &out, 4.0, 4.0, nullptr) == 0) {
        size_t size = 0;
        void* mem = vips_image_write_to_memory(out, &size);
        benchmark::DoNotOptimize(mem);
        g_free(mem);
        g_object_unref(out);
    }
    g_object_unref(in);
}

void BM_QIShrinkVsVipsShrink(benchmark::State& s)
{
    Compare(s, OursQIShrink, VipsShrink);
}
BENCHMARK(BM_QIShrinkVsVipsShrink)->Unit(benchmark::kMillisecond)->Iterations(1);
#else
void BM_QIShrink(benchmark::State& s)
{
    for (auto _ : s)
        OursQIShrink();
}
BENCHMARK(BM_QIShrink)->Unit(benchmark::kMillisecond);
#endif

// A plain transpose loop: every pixel of the source row copied into its
// result column, no blocking.
void PlainTranspose()
{
    static CRaster out(kH, kW, 24);
    const CRaster& src = Source();
    const uint32_t srcEff = src.GetEffWidth(), outEff = out.GetEffWidth();
    const uint8_t* s = src.GetBits();
    uint8_t* d = out.GetBits();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            std::memcpy(d + size_t(x) * outEff + 3 * size_t(kH - 1 - y), s + size_t(y) * srcEff + 3 * size_t(x), 3);
    benchmark::DoNotOptimize(d);
}

void BM_RotateLeftVsTranspose(benchmark::State& s)
{
    Compare(s,
            [] {
                CRaster dst;
                const_cast<CRaster&>(Source()).RotateLeft(&dst);
                benchmark::DoNotOptimize(dst.GetBits());
            },
            PlainTranspose);
}
BENCHMARK(BM_RotateLeftVsTranspose)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RotateRightVsTranspose(benchmark::State& s)
{
    Compare(s,
            [] {
                CRaster dst;
                const_cast<CRaster&>(Source()).RotateRight(&dst);
                benchmark::DoNotOptimize(dst.GetBits());
            },
            PlainTranspose);
}
BENCHMARK(BM_RotateRightVsTranspose)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Resampling of CRaster: Resample (nearest pixel, bicubic B-spline, area
// average or bilinear), Resample2 (any interpolation method, area average
// when shrinking) and QIShrink (integer box filter).
#include "imagecodec/core/Raster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "imagecodec/transforms/RasterRect2.h"
#include "imagecodec/transforms/RasterTransformSupport.h"

using RGBQUAD = CRaster::RGBQUAD;
using namespace RasterTransformSupport;

namespace {

uint8_t NearestByte(float v)
{
    return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0f, 255.0f));
}

// The 4 taps of one result column (or row) of the bicubic B-spline: the
// source positions clamped into the image and their weights.
struct SplineTaps {
    int32_t at[4];
    float weight[4];
};

std::vector<SplineTaps> SplineTable(int32_t count, float scale, int32_t size)
{
    std::vector<SplineTaps> table(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const float f = static_cast<float>(i) * scale - 0.5f;
        const float fl = std::floor(f);
        const int32_t base = TruncToInt(fl);
        const float d = f - fl;
        for (int k = 0; k < 4; ++k) {
            table[static_cast<size_t>(i)].at[k] = std::clamp(base + k - 1, 0, size - 1);
            table[static_cast<size_t>(i)].weight[k] = CRaster::KernelBSpline(static_cast<float>(k - 1) - d);
        }
    }
    return table;
}

// One axis of a box filter over [i * scale, (i + 1) * scale) in pixel edges:
// the source pixels with a non-zero share and their shares.
struct BoxTaps {
    int32_t first = 0;
    std::vector<float> weight;
    float extent = 0;    // the box's length, as the area's rectangle measures it
    bool outside = false; // a share falls on a pixel outside the image
};

BoxTaps BoxAxis(int32_t i, float scale, int32_t size)
{
    BoxTaps taps;
    const float centre = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
    const float lo = centre - scale / 2.0f;
    const float hi = centre + scale / 2.0f;
    taps.extent = hi - lo;
    const int32_t i1 = TruncToInt(lo + 0.5f);
    const int32_t i2 = TruncToInt(hi + 0.5f);
    const auto share = [&](int32_t p) {
        const float a = std::max(lo, static_cast<float>(p) - 0.5f);
        const float b = std::min(hi, static_cast<float>(p) + 0.5f);
        return b >= a ? b - a : 0.0f;
    };
    taps.first = i1;
    for (int32_t p = i1; p <= i2; ++p)
        taps.weight.push_back(p == i1 || p == i2 ? share(p) : 1.0f);
    // Trailing and leading pixels with no share are not read at all.
    while (!taps.weight.empty() && taps.weight.back() == 0.0f)
        taps.weight.pop_back();
    while (!taps.weight.empty() && taps.weight.front() == 0.0f) {
        taps.weight.erase(taps.weight.begin());
        ++taps.first;
    }
    const int64_t last = static_cast<int64_t>(taps.first) + static_cast<int64_t>(taps.weight.size()) - 1;
    taps.outside = taps.first < 0 || last >= size;
    return taps;
}

} // namespace

// ---------------------------------------------------------------------------
// Resample

bool CRaster::Resample(int32_t newx, int32_t newy, int mode, CRaster* dst)
{
    if (!dib || newx <= 0 || newy <= 0)
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    if (newx == width && newy == height)
        return CopyInto(dst);
    const float xScale = static_cast<float>(width) / static_cast<float>(newx);
    const float yScale = static_cast<float>(height) / static_cast<float>(newy);

    CRaster work;
    if (!CreateWorking(work, static_cast<uint32_t>(newx), static_cast<uint32_t>(newy), head.biBitCount))
        return false;
    const bool trueColour = head.biClrUsed == 0;

    if (mode == 1) {
        std::vector<int32_t> column(static_cast<size_t>(newx));
        for (int32_t x = 0; x < newx; ++x)
            column[static_cast<size_t>(x)] = std::min(TruncToInt(static_cast<float>(x) * xScale), width - 1);
        for (int32_t y = 0; y < newy; ++y) {
            if (!KeepGoing(y, newy))
                break;
            const int32_t sy = std::min(TruncToInt(static_cast<float>(y) * yScale), height - 1);
            const uint8_t* src = GetBits(static_cast<uint32_t>(sy));
            uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
            for (int32_t x = 0; x < newx; ++x) {
                const int32_t sx = column[static_cast<size_t>(x)];
                if (trueColour)
                    std::memcpy(out + 3 * x, src + 3 * sx, 3);
                else
                    // The same palette: the source's index is its own nearest entry.
                    work.SetPixelIndex(x, y, BlindGetPixelIndex(sx, sy));
            }
        }
        return HandOver(work, dst);
    }

    if (mode == 2) {
        const std::vector<SplineTaps> columns = SplineTable(newx, xScale, width);
        const std::vector<SplineTaps> rowTable = SplineTable(newy, yScale, height);
        for (int32_t y = 0; y < newy; ++y) {
            if (!KeepGoing(y, newy))
                break;
            const SplineTaps& rows = rowTable[static_cast<size_t>(y)];
            uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
            for (int32_t x = 0; x < newx; ++x) {
                const SplineTaps& cols = columns[static_cast<size_t>(x)];
                float sb = 0, sg = 0, sr = 0;
                for (int m = 0; m < 4; ++m) {
                    for (int n = 0; n < 4; ++n) {
                        const float w = rows.weight[m] * cols.weight[n];
                        if (trueColour) {
                            const uint8_t* p = BlindGetPixelPointer(cols.at[n], rows.at[m]);
                            sb += p[0] * w;
                            sg += p[1] * w;
                            sr += p[2] * w;
                        } else {
                            const RGBQUAD c = GetPixelColor(cols.at[n], rows.at[m], true);
                            sb += c.rgbBlue * w;
                            sg += c.rgbGreen * w;
                            sr += c.rgbRed * w;
                        }
                    }
                }
                if (trueColour) {
                    out[3 * x] = NearestByte(sb);
                    out[3 * x + 1] = NearestByte(sg);
                    out[3 * x + 2] = NearestByte(sr);
                } else {
                    work.SetPixelColor(x, y, RGBQUAD{NearestByte(sb), NearestByte(sg), NearestByte(sr), 0});
                }
            }
        }
        return HandOver(work, dst);
    }

    if (newx < width && newy < height && head.biBitCount == 24) {
        ResampleAreaThousandths(work, xScale, yScale);
        return HandOver(work, dst);
    }

    // Bilinear.
    struct Lerp {
        int32_t i0, i1;
        float d;
    };
    const auto lerpAt = [](int32_t i, float scale, int32_t size) {
        const float f = static_cast<float>(i) * scale;
        const int32_t i0 = std::min(TruncToInt(f), size - 1);
        return Lerp{i0, std::min(i0 + 1, size - 1), f - static_cast<float>(i0)};
    };
    std::vector<Lerp> columns(static_cast<size_t>(newx));
    for (int32_t x = 0; x < newx; ++x)
        columns[static_cast<size_t>(x)] = lerpAt(x, xScale, width);
    const auto read = [&](int32_t x, int32_t y) {
        if (trueColour) {
            const uint8_t* p = BlindGetPixelPointer(x, y);
            return RGBQUAD{p[0], p[1], p[2], 0};
        }
        return GetPaletteColor(BlindGetPixelIndex(x, y));
    };
    for (int32_t y = 0; y < newy; ++y) {
        if (!KeepGoing(y, newy))
            break;
        const Lerp row = lerpAt(y, yScale, height);
        for (int32_t x = 0; x < newx; ++x) {
            const Lerp& col = columns[static_cast<size_t>(x)];
            const RGBQUAD c00 = read(col.i0, row.i0), c10 = read(col.i1, row.i0);
            const RGBQUAD c01 = read(col.i0, row.i1), c11 = read(col.i1, row.i1);
            const auto mix = [&](uint8_t RGBQUAD::*ch) {
                const float left = c00.*ch * (1.0f - row.d) + c01.*ch * row.d;
                const float right = c10.*ch * (1.0f - row.d) + c11.*ch * row.d;
                return static_cast<uint8_t>(
                    std::clamp(std::lround(left * (1.0f - col.d) + right * col.d), 0l, 255l));
            };
            work.BlindSetPixelColor(x, y, RGBQUAD{mix(&RGBQUAD::rgbBlue), mix(&RGBQUAD::rgbGreen),
                                                  mix(&RGBQUAD::rgbRed), 0},
                                    false);
        }
    }
    return HandOver(work, dst);
}

// Area average of a 24-bit image shrinking in both directions, with weights
// in thousandths. Each source pixel is read once; a pixel on a column
// boundary gives (1000 - w) thousandths to its cell and w to the next, a row
// on a row boundary likewise into the next row of cells. The sums are 64-bit
// (a large shrink gathers far more than 2^31 / 255000 pixels into a cell),
// and each boundary is worked out from its index rather than by adding the
// scale up, so the last boundary falls exactly on the right and top edges.
void CRaster::ResampleAreaThousandths(CRaster& work, float xScale, float yScale)
{
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    const int32_t newx = work.head.biWidth;
    const int32_t newy = work.head.biHeight;
    const int64_t divisor = std::max<int64_t>(1, static_cast<int64_t>(xScale * yScale * 1000.0f));

    // Column c of the result ends at source column xEnd(c): pixels before it
    // lie wholly in c; the pixel at or after it is split.
    const auto boundary = [](int64_t index, int32_t size, int32_t cells) {
        return static_cast<double>((index + 1) * size) / cells - 1.0;
    };
    std::vector<int32_t> cellOf(static_cast<size_t>(width));
    std::vector<int32_t> split(static_cast<size_t>(width), -1);
    {
        int32_t c = 0;
        double xEnd = boundary(0, width, newx);
        for (int32_t x = 0; x < width; ++x) {
            cellOf[static_cast<size_t>(x)] = c;
            if (x >= xEnd && c < newx) {
                split[static_cast<size_t>(x)] = static_cast<int32_t>((x - xEnd) * 1000.0);
                ++c;
                xEnd = boundary(c, width, newx);
            }
        }
    }

    const size_t cells = 3 * static_cast<size_t>(newx) + 3;
    std::vector<int64_t> current(cells, 0);
    std::vector<int64_t> next(cells, 0);
    const auto writeCell = [&](int32_t c, int32_t r) {
        if (c >= newx || r >= newy)
            return;
        uint8_t* out = work.GetBits(static_cast<uint32_t>(r)) + 3 * static_cast<size_t>(c);
        for (int k = 0; k < 3; ++k)
            out[k] = static_cast<uint8_t>(std::min<int64_t>(255, current[3 * static_cast<size_t>(c) + k] / divisor));
    };

    int32_t r = 0;
    double yEnd = boundary(0, height, newy);
    for (int32_t y = 0; y < height; ++y) {
        if (!KeepGoing(y, height))
            break;
        const uint8_t* src = GetBits(static_cast<uint32_t>(y));
        if (y < yEnd) {
            for (int32_t x = 0; x < width; ++x) {
                const size_t c = 3 * static_cast<size_t>(cellOf[static_cast<size_t>(x)]);
                const int64_t w = split[static_cast<size_t>(x)];
                for (int k = 0; k < 3; ++k) {
                    const int64_t v = src[3 * x + k];
                    if (w < 0) {
                        current[c + k] += 1000 * v;
                    } else {
                        current[c + k] += (1000 - w) * v;
                        current[c + 3 + k] += w * v;
                    }
                }
            }
            continue;
        }
        const int64_t wy = static_cast<int64_t>((y - yEnd) * 1000.0);
        int32_t written = 0;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t cell = cellOf[static_cast<size_t>(x)];
            const size_t c = 3 * static_cast<size_t>(cell);
            const int64_t w = split[static_cast<size_t>(x)];
            for (int k = 0; k < 3; ++k) {
                const int64_t v = src[3 * x + k];
                if (w < 0) {
                    current[c + k] += (1000 - wy) * v;
                    next[c + k] += wy * v;
                } else {
                    current[c + k] += v * (1000 - w) * (1000 - wy) / 1000;
                    next[c + k] += v * (1000 - w) * wy / 1000;
                    current[c + 3 + k] += v * w * (1000 - wy) / 1000;
                    next[c + 3 + k] += v * w * wy / 1000;
                }
            }
            if (w >= 0) {
                writeCell(cell, r);
                written = cell + 1;
            }
        }
        for (int32_t c = written; c < newx; ++c)
            writeCell(c, r);
        std::swap(current, next);
        std::fill(next.begin(), next.end(), 0);
        ++r;
        yEnd = boundary(r, height, newy);
    }
    if (r < newy && !info.escape)
        for (int32_t c = 0; c < newx; ++c)
            writeCell(c, r);
}

// ---------------------------------------------------------------------------
// Resample2

bool CRaster::Resample2(int32_t newx, int32_t newy, InterpolationMethod method, OverflowMethod ofMethod, CRaster* dst,
                        bool disableAveraging)
{
    if (!dib || newx < 1 || newy < 1)
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    if (newx == width && newy == height)
        return CopyInto(dst);
    const float xScale = static_cast<float>(width) / static_cast<float>(newx);
    const float yScale = static_cast<float>(height) / static_cast<float>(newy);

    CRaster work;
    if (!CreateWorking(work, static_cast<uint32_t>(newx), static_cast<uint32_t>(newy), head.biBitCount, true))
        return false;
    const bool trueColour = head.biClrUsed == 0;
    const bool average = (xScale > 1 || yScale > 1) && !disableAveraging;

    if (average && trueColour && xScale > 1 && yScale > 1) {
        ResampleAreaDirect(work, xScale, yScale, ofMethod);
        return HandOver(work, dst);
    }
    if (!average && trueColour && head.biBitCount == 24 && method != NearestNeighbour) {
        // Every other method without a kernel of its own reads bilinearly.
        const bool kernel = method == Lanczos || KernelOf(method);
        if (kernel ? ResampleKernelDirect(work, xScale, yScale, method, ofMethod)
                   : ResampleBilinearDirect(work, xScale, yScale, ofMethod))
            return HandOver(work, dst);
    }
    for (int32_t y = 0; y < newy; ++y) {
        if (!KeepGoing(y, newy))
            break;
        const float sy = (static_cast<float>(y) + 0.5f) * yScale - 0.5f;
        for (int32_t x = 0; x < newx; ++x) {
            const float sx = (static_cast<float>(x) + 0.5f) * xScale - 0.5f;
            const RGBQUAD c = average ? GetAreaColorInterpolated(sx, sy, xScale, yScale, method, ofMethod, nullptr)
                                      : GetPixelColorInterpolated(sx, sy, method, ofMethod, nullptr);
            work.StoreColor(x, y, c);
        }
    }
    return HandOver(work, dst);
}

namespace {

// One pixel's blue, green, red and alpha in four single-precision lanes.
// Each lane's arithmetic is the scalar arithmetic of GetPixelColorInterpolated,
// so sums formed in its order come out the same to the bit; the compiler
// turns the lanes into vector instructions where the target has them.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneInts __attribute__((vector_size(16)));

// A 24-bit source row (and its alpha, else 0) as lanes.
void RowLanes(const uint8_t* src, const uint8_t* a, int32_t width, Lanes* out)
{
    for (int32_t x = 0; x < width; ++x) {
        const uint8_t* p = src + 3 * static_cast<size_t>(x);
        out[x] = Lanes{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                       a ? static_cast<float>(a[x]) : 0.0f};
    }
}

// RoundChannel on each lane: not above 0 (or not a number) gives 0, past
// 255 gives 255, halves round away from zero. The fraction v - trunc(v) is
// exact for 0 <= v <= 255, so the comparison with one half is too.
LaneInts RoundLanes(Lanes v)
{
    const Lanes top{255.0f, 255.0f, 255.0f, 255.0f};
    const Lanes half{0.5f, 0.5f, 0.5f, 0.5f};
    LaneInts bits = std::bit_cast<LaneInts>(v) & (v > Lanes{});
    const LaneInts below = std::bit_cast<Lanes>(bits) < top;
    bits = (bits & below) | (std::bit_cast<LaneInts>(top) & ~below);
    const Lanes c = std::bit_cast<Lanes>(bits);
    const LaneInts whole = __builtin_convertvector(c, LaneInts);
    return whole - ((c - __builtin_convertvector(whole, Lanes)) >= half);
}

// Writes a result pixel: blue, green and red, and alpha where there is a
// plane for it.
void StoreLanes(LaneInts v, uint8_t* out, uint8_t* outAlpha)
{
    out[0] = static_cast<uint8_t>(v[0]);
    out[1] = static_cast<uint8_t>(v[1]);
    out[2] = static_cast<uint8_t>(v[2]);
    if (outAlpha)
        *outAlpha = static_cast<uint8_t>(v[3]);
}

// The taps of one result column (or row) of a kernel interpolation at the
// point (i + 0.5) * scale - 0.5, as GetPixelColorInterpolated takes them:
// the block's first source position, the kernel's weights, whether the
// block lies wholly inside (read directly there) and whether it lies wholly
// outside (the interpolation then moves the point first).
struct KernelTaps {
    int32_t first = 0;
    float weight[12] = {};
    bool inside = false;
    bool outside = false;
};

KernelTaps KernelAxis(int32_t i, float scale, int32_t size, CRaster::InterpolationMethod method, Kernel kernel)
{
    const int taps = method == CRaster::Lanczos ? 12 : 4;
    const int before = taps / 2 - 1;
    const float s = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
    const int32_t is = BlockStart(s);
    KernelTaps t;
    t.first = is - before;
    t.outside = is + (taps - before - 1) < 0 || is - before >= size;
    t.inside = t.first >= 0 && t.first + taps - 1 < size;
    for (int k = 0; k < taps; ++k) {
        const float d = static_cast<float>(is - before + k) - s;
        t.weight[k] = method == CRaster::Lanczos ? CRaster::KernelLanczosSinc(d, 6.0f) : kernel(d);
    }
    return t;
}

// The taps of every result column with a weight other than zero, in the
// kernel's order: their source columns (clamped into the image, as
// OverflowRepeat reads them) and weights. A tap of weight zero adds
// nothing to a sum, so leaving it out keeps every sum the same; a linear or
// box kernel thus reads two taps or one, not four.
struct ColumnTaps {
    int taps = 0;
    std::vector<int32_t> at;      // taps entries per column
    std::vector<float> weight;    // taps entries per column
    std::vector<uint8_t> count;   // taps used by the column
    std::vector<uint8_t> passes;  // the column is computed in passes
};

ColumnTaps ColumnTable(int32_t newx, float xScale, int32_t width, CRaster::InterpolationMethod method, Kernel kernel,
                       bool repeat)
{
    ColumnTaps t;
    t.taps = method == CRaster::Lanczos ? 12 : 4;
    const size_t n = static_cast<size_t>(newx);
    const auto taps = static_cast<size_t>(t.taps);
    t.at.assign(n * taps, 0);
    t.weight.assign(n * taps, 0.0f);
    t.count.assign(n, 0);
    t.passes.assign(n, 0);
    for (int32_t x = 0; x < newx; ++x) {
        const KernelTaps c = KernelAxis(x, xScale, width, method, kernel);
        const size_t i = static_cast<size_t>(x);
        t.passes[i] = !c.outside && (c.inside || repeat);
        uint8_t used = 0;
        for (int k = 0; k < t.taps; ++k) {
            if (c.weight[k] == 0.0f)
                continue;
            t.at[i * taps + used] = std::clamp(c.first + k, 0, width - 1);
            t.weight[i * taps + used] = c.weight[k];
            ++used;
        }
        t.count[i] = used;
    }
    return t;
}

} // namespace

// Resample2's point interpolation by a kernel (not averaging) for a 24-bit
// image, done in two passes: each source row is weighted along x once for
// every result column, then the result rows combine those rows along y.
// The sums are formed in the same order as GetPixelColorInterpolated forms
// them (along x within a row, then the rows in order), so every pixel is the
// same. Where a block reaches outside the image, OverflowRepeat reads the
// clamped edge pixels, which the passes do too; other overflow methods take
// those pixels through GetPixelColorInterpolated.
bool CRaster::ResampleKernelDirect(CRaster& work, float xScale, float yScale, InterpolationMethod method,
                                   OverflowMethod ofMethod)
{
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    const int32_t newx = work.head.biWidth;
    const int32_t newy = work.head.biHeight;
    const Kernel kernel = KernelOf(method);
    const int taps = method == Lanczos ? 12 : 4;
    // The x passes of the last `taps` source rows, a source row as lanes
    // and the column table.
    const uint64_t scratch =
        (static_cast<uint64_t>(taps) + 1) * sizeof(Lanes) * static_cast<uint64_t>(std::max(newx, width)) +
        static_cast<uint64_t>(newx) * static_cast<uint64_t>(taps) * 8;
    if (!FitsMemory(scratch))
        return false;

    const ColumnTaps columns = ColumnTable(newx, xScale, width, method, kernel, ofMethod == OverflowRepeat);
    const size_t lineLength = static_cast<size_t>(newx);
    std::vector<Lanes> lines(lineLength * static_cast<size_t>(taps));
    std::vector<int64_t> lineRow(static_cast<size_t>(taps), INT64_MIN);
    std::vector<Lanes> source(static_cast<size_t>(width));
    const auto line = [&](int32_t r) -> const Lanes* {
        const size_t slot = static_cast<size_t>(((r % taps) + taps) % taps);
        Lanes* out = lines.data() + slot * lineLength;
        if (lineRow[slot] == r)
            return out;
        lineRow[slot] = r;
        const int32_t sy = std::clamp(r, 0, height - 1);
        RowLanes(GetBits(static_cast<uint32_t>(sy)), alpha ? alpha + PlaneIndex(0, sy) : nullptr, width, source.data());
        const Lanes* row = source.data();
        for (int32_t x = 0; x < newx; ++x) {
            const size_t i = static_cast<size_t>(x);
            if (!columns.passes[i])
                continue;
            const int32_t* at = columns.at.data() + i * static_cast<size_t>(taps);
            const float* w = columns.weight.data() + i * static_cast<size_t>(taps);
            Lanes sum{};
            for (int k = 0; k < columns.count[i]; ++k)
                sum += row[at[k]] * w[k];
            out[i] = sum;
        }
        return out;
    };

    const bool repeat = ofMethod == OverflowRepeat;
    const RGBQUAD* none = nullptr;
    const Lanes* rowLines[12];
    float rowWeights[12];
    for (int32_t y = 0; y < newy; ++y) {
        if (!KeepGoing(y, newy))
            break;
        const KernelTaps rows = KernelAxis(y, yScale, height, method, kernel);
        const float sy = (static_cast<float>(y) + 0.5f) * yScale - 0.5f;
        const bool rowPasses = !rows.outside && (rows.inside || repeat);
        int used = 0;
        if (rowPasses) {
            for (int j = 0; j < taps; ++j) {
                if (rows.weight[j] == 0.0f)
                    continue;
                rowLines[used] = line(rows.first + j);
                rowWeights[used] = rows.weight[j];
                ++used;
            }
        }
        uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
        uint8_t* outAlpha = work.alpha ? work.alpha + work.PlaneIndex(0, y) : nullptr;
        for (int32_t x = 0; x < newx; ++x) {
            const size_t i = static_cast<size_t>(x);
            uint8_t* d = out + 3 * i;
            uint8_t* a = outAlpha ? outAlpha + i : nullptr;
            if (rowPasses && columns.passes[i]) {
                Lanes sum{};
                for (int j = 0; j < used; ++j)
                    sum += rowLines[j][i] * rowWeights[j];
                StoreLanes(RoundLanes(sum), d, a);
                continue;
            }
            const float sx = (static_cast<float>(x) + 0.5f) * xScale - 0.5f;
            const RGBQUAD c = GetPixelColorInterpolated(sx, sy, method, ofMethod, none);
            StoreLanes(LaneInts{c.rgbBlue, c.rgbGreen, c.rgbRed, c.rgbReserved}, d, a);
        }
    }
    return true;
}

// Resample2's bilinear point interpolation for a 24-bit image. Where the 2 x
// 2 block lies inside the image, GetPixelColorInterpolated weighs it in
// 256ths: dx and dy rounded to 256ths, the corner weights
// w11 = dx * dy / 256 (truncated), w10 = dx - w11, w01 = dy - w11 and
// w00 = 256 - dx - dy + w11, the sum truncated to a byte. The same integers
// are summed here in single precision, which holds them exactly (every
// partial sum stays below 2^24), from two source rows kept as lanes. Pixels
// whose block reaches outside go through GetPixelColorInterpolated.
bool CRaster::ResampleBilinearDirect(CRaster& work, float xScale, float yScale, OverflowMethod ofMethod)
{
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    const int32_t newx = work.head.biWidth;
    const int32_t newy = work.head.biHeight;
    if (!FitsMemory(2 * sizeof(Lanes) * static_cast<uint64_t>(width) + 8 * static_cast<uint64_t>(newx)))
        return false;

    // Each result column's block start and fraction in 256ths; the columns
    // whose block lies inside form one run [xa, xb).
    std::vector<int32_t> columnAt(static_cast<size_t>(newx));
    std::vector<int32_t> columnDx(static_cast<size_t>(newx));
    int32_t xa = newx, xb = 0;
    for (int32_t x = 0; x < newx; ++x) {
        const float sx = (static_cast<float>(x) + 0.5f) * xScale - 0.5f;
        const int32_t ix = BlockStart(sx);
        columnAt[static_cast<size_t>(x)] = ix;
        columnDx[static_cast<size_t>(x)] = static_cast<int32_t>(std::lround((sx - static_cast<float>(ix)) * 256.0f));
        if (ix >= 0 && ix + 1 < width) {
            xa = std::min(xa, x);
            xb = x + 1;
        }
    }

    // Source rows as lanes, by row number modulo 2.
    std::vector<Lanes> rowLanes(2 * static_cast<size_t>(width));
    int32_t laneRow[2] = {-1, -1};
    const auto lanes = [&](int32_t r) -> const Lanes* {
        Lanes* out = rowLanes.data() + static_cast<size_t>(r % 2) * static_cast<size_t>(width);
        if (laneRow[r % 2] != r) {
            laneRow[r % 2] = r;
            RowLanes(GetBits(static_cast<uint32_t>(r)), alpha ? alpha + PlaneIndex(0, r) : nullptr, width, out);
        }
        return out;
    };

    const RGBQUAD* none = nullptr;
    for (int32_t y = 0; y < newy; ++y) {
        if (!KeepGoing(y, newy))
            break;
        const float sy = (static_cast<float>(y) + 0.5f) * yScale - 0.5f;
        const int32_t iy = BlockStart(sy);
        const bool rowInside = iy >= 0 && iy + 1 < height;
        uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
        uint8_t* outAlpha = work.alpha ? work.alpha + work.PlaneIndex(0, y) : nullptr;
        const int32_t from = rowInside ? xa : newx;
        const int32_t to = rowInside ? xb : newx;
        if (rowInside) {
            const int32_t dy = static_cast<int32_t>(std::lround((sy - static_cast<float>(iy)) * 256.0f));
            const Lanes* r0 = lanes(iy);
            const Lanes* r1 = lanes(iy + 1);
            for (int32_t x = from; x < to; ++x) {
                const size_t i = static_cast<size_t>(x);
                const int32_t ix = columnAt[i];
                const int32_t dx = columnDx[i];
                const int32_t w11 = (dx * dy) >> 8;
                const Lanes sum = r0[ix] * static_cast<float>(256 - dx - dy + w11) +
                                  r0[ix + 1] * static_cast<float>(dx - w11) + r1[ix] * static_cast<float>(dy - w11) +
                                  r1[ix + 1] * static_cast<float>(w11);
                StoreLanes(__builtin_convertvector(sum, LaneInts) >> 8, out + 3 * i, outAlpha ? outAlpha + i : nullptr);
            }
        }
        for (int32_t x = 0; x < newx; ++x) {
            if (x == from)
                x = to;
            if (x >= newx)
                break;
            const float sx = (static_cast<float>(x) + 0.5f) * xScale - 0.5f;
            const RGBQUAD c = GetPixelColorInterpolated(sx, sy, Bilinear, ofMethod, none);
            StoreLanes(LaneInts{c.rgbBlue, c.rgbGreen, c.rgbRed, c.rgbReserved}, out + 3 * static_cast<size_t>(x),
                       outAlpha ? outAlpha + x : nullptr);
        }
    }
    return true;
}

// The area average of Resample2 for a 24-bit image shrinking both ways. The
// weight of a source pixel in a result pixel's area is its column's share
// times its row's share, so the sum runs separably: the area's rows are
// summed column by column, then each result pixel sums its columns. Result
// pixels whose area reaches a pixel outside the image go through the
// general reader and its overflow method.
void CRaster::ResampleAreaDirect(CRaster& work, float xScale, float yScale, OverflowMethod ofMethod)
{
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    const int32_t newx = work.head.biWidth;
    const int32_t newy = work.head.biHeight;
    std::vector<BoxTaps> columns;
    columns.reserve(static_cast<size_t>(newx));
    for (int32_t x = 0; x < newx; ++x)
        columns.push_back(BoxAxis(x, xScale, width));

    const size_t lineLength = 3 * static_cast<size_t>(width);
    std::vector<float> line(lineLength);
    std::vector<float> alphaLine(alpha ? static_cast<size_t>(width) : 0);
    for (int32_t y = 0; y < newy; ++y) {
        if (!KeepGoing(y, newy))
            break;
        const BoxTaps rows = BoxAxis(y, yScale, height);
        std::fill(line.begin(), line.end(), 0.0f);
        std::fill(alphaLine.begin(), alphaLine.end(), 0.0f);
        if (!rows.outside) {
            for (size_t j = 0; j < rows.weight.size(); ++j) {
                const int32_t sy = rows.first + static_cast<int32_t>(j);
                const float wy = rows.weight[j];
                const uint8_t* src = GetBits(static_cast<uint32_t>(sy));
                float* acc = line.data();
                for (size_t k = 0; k < lineLength; ++k)
                    acc[k] += static_cast<float>(src[k]) * wy;
                if (alpha) {
                    const uint8_t* a = alpha + PlaneIndex(0, sy);
                    for (int32_t k = 0; k < width; ++k)
                        alphaLine[static_cast<size_t>(k)] += static_cast<float>(a[k]) * wy;
                }
            }
        }
        const float sy = (static_cast<float>(y) + 0.5f) * yScale - 0.5f;
        for (int32_t x = 0; x < newx; ++x) {
            const BoxTaps& cols = columns[static_cast<size_t>(x)];
            RGBQUAD c{};
            if (rows.outside || cols.outside) {
                const float sx = (static_cast<float>(x) + 0.5f) * xScale - 0.5f;
                c = GetAreaColorInterpolated(sx, sy, xScale, yScale, Bilinear, ofMethod, nullptr);
            } else {
                float sb = 0, sg = 0, sr = 0, sa = 0;
                const float* p = line.data() + 3 * static_cast<size_t>(cols.first);
                for (size_t i = 0; i < cols.weight.size(); ++i) {
                    const float wx = cols.weight[i];
                    sb += p[3 * i] * wx;
                    sg += p[3 * i + 1] * wx;
                    sr += p[3 * i + 2] * wx;
                    if (alpha)
                        sa += alphaLine[static_cast<size_t>(cols.first) + i] * wx;
                }
                const float surface = rows.extent * cols.extent;
                c = RGBQUAD{AverageChannel(sb, surface), AverageChannel(sg, surface), AverageChannel(sr, surface),
                            alpha ? AverageChannel(sa, surface) : uint8_t{0}};
            }
            work.StoreColor(x, y, c);
        }
    }
}

// ---------------------------------------------------------------------------
// QIShrink

bool CRaster::QIShrink(int32_t newx, int32_t newy, CRaster* dst)
{
    if (!dib || newx <= 0 || newy <= 0)
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    if (newx > width || newy > height) {
        SetLastError("QIShrink can't enlarge image");
        return false;
    }
    if (newx == width && newy == height)
        return CopyInto(dst);
    CRaster work;
    if (!CreateWorking(work, static_cast<uint32_t>(newx), static_cast<uint32_t>(newy), head.biBitCount, true))
        return false;

    // Source column x adds to cell cellOf[x]: the integer steps of the
    // accumulator, worked out once for every row.
    std::vector<int32_t> cellOf(static_cast<size_t>(width));
    std::vector<int64_t> perRow(static_cast<size_t>(newx), 0);
    {
        int64_t accX = 0;
        int32_t c = 0;
        for (int32_t x = 0; x < width; ++x) {
            accX += newx;
            cellOf[static_cast<size_t>(x)] = c;
            ++perRow[static_cast<size_t>(c)];
            if (accX >= width) {
                c = std::min(c + 1, newx - 1);
                accX -= width;
            }
        }
    }
    // Blue, green, red and alpha sums per cell; 64-bit, so no shrink of an
    // image under the memory cap can overflow them.
    std::vector<uint64_t> sums(4 * static_cast<size_t>(newx), 0);
    std::vector<int64_t> counts(static_cast<size_t>(newx), 0);
    const bool trueColour = head.biClrUsed == 0;

    int64_t accY = 0;
    int32_t r = 0;
    for (int32_t y = 0; y < height && r < newy; ++y) {
        if (!KeepGoing(y, height))
            break;
        accY += newy;
        if (trueColour) {
            const uint8_t* src = GetBits(static_cast<uint32_t>(y));
            uint64_t* s = sums.data();
            for (int32_t x = 0; x < width; ++x) {
                uint64_t* cell = s + 4 * static_cast<size_t>(cellOf[static_cast<size_t>(x)]);
                cell[0] += src[3 * x];
                cell[1] += src[3 * x + 1];
                cell[2] += src[3 * x + 2];
            }
            if (alpha) {
                const uint8_t* a = alpha + PlaneIndex(0, y);
                for (int32_t x = 0; x < width; ++x)
                    s[4 * static_cast<size_t>(cellOf[static_cast<size_t>(x)]) + 3] += a[x];
            }
        } else {
            for (int32_t x = 0; x < width; ++x) {
                const RGBQUAD c = GetPixelColor(x, y, true);
                uint64_t* cell = sums.data() + 4 * static_cast<size_t>(cellOf[static_cast<size_t>(x)]);
                cell[0] += c.rgbBlue;
                cell[1] += c.rgbGreen;
                cell[2] += c.rgbRed;
                cell[3] += c.rgbReserved;
            }
        }
        for (int32_t c = 0; c < newx; ++c)
            counts[static_cast<size_t>(c)] += perRow[static_cast<size_t>(c)];
        if (accY < height)
            continue;
        accY -= height;
        for (int32_t c = 0; c < newx; ++c) {
            const uint64_t* cell = sums.data() + 4 * static_cast<size_t>(c);
            const auto n = static_cast<uint64_t>(std::max<int64_t>(1, counts[static_cast<size_t>(c)]));
            const RGBQUAD mean{static_cast<uint8_t>(cell[0] / n), static_cast<uint8_t>(cell[1] / n),
                               static_cast<uint8_t>(cell[2] / n), static_cast<uint8_t>(cell[3] / n)};
            work.StoreColor(c, r, mean);
        }
        ++r;
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
    }
    return HandOver(work, dst);
}

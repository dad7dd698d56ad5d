// Colour operations of CRaster that change how colours are stored: grey
// conversion, negative, bit-depth reduction and increase, and dithering to
// black and white.
#include "imagecodec/core/Raster.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

using RGBQUAD = CRaster::RGBQUAD;

namespace {

uint8_t GreyOf(RGBQUAD c)
{
    return static_cast<uint8_t>((306 * c.rgbRed + 601 * c.rgbGreen + 117 * c.rgbBlue) >> 10);
}

uint8_t ClampByte(int v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// One neighbour of an error-diffusion kernel: offset and weight.
struct Spread {
    int dx, dy, weight;
};

struct DiffusionKernel {
    int divisor;
    std::array<Spread, 16> spreads;
    int count;
};

DiffusionKernel KernelFor(int32_t method)
{
    switch (method) {
    case 2: // Burkes
        return {32, {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}}, 7};
    case 3: // Stucki
        return {42,
                {{{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}, {-2, 2, 1},
                  {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}},
                12};
    case 4: // Jarvis, Judice and Ninke
        return {48,
                {{{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3}, {-2, 2, 1},
                  {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}},
                12};
    case 5: // Sierra
        return {32,
                {{{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2}, {-1, 2, 2},
                  {0, 2, 3}, {1, 2, 2}}},
                10};
    case 6: // Stevenson and Arce
        return {200,
                {{{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16}, {-2, 2, 12}, {0, 2, 26}, {2, 2, 12},
                  {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}},
                12};
    default: // Floyd-Steinberg
        return {16, {{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}, 4};
    }
}

constexpr uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The bit-interleaved ordered matrix, built the way it has always been: for
// index i = 4 * row + column, two bits per step from the column and the
// column xor row.
std::array<uint8_t, 256> InterleavedMatrix()
{
    std::array<uint8_t, 256> m{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t a = i % 4, b = i / 4, v = 0;
        for (int k = 0; k < 4; ++k) {
            v = ((v * 2 + ((a ^ b) & 1)) * 2) + (a & 1);
            a >>= 1;
            b >>= 1;
        }
        m[i] = static_cast<uint8_t>(v);
    }
    return m;
}

// One row of Floyd-Steinberg dithering of grey levels: bits set in `out`
// for levels above 128, the error spread to the right (7/16) and to the row
// above in storage (3/16, 5/16, 1/16; `up` null on the last row), each
// neighbour clamped after each addition. The values still to be changed are
// carried in registers: the next level of this row, and the two cells of
// `up` that have not had all their shares (a cell gets 1/16 from its left
// neighbour, 5/16 from its own pixel, 3/16 from its right one, in that
// order). This row's own levels are not written back, as nothing reads them
// again.
void DiffuseFloydSteinbergRow(const uint8_t* row, uint8_t* up, uint8_t* out, int32_t width)
{
    int next = width > 0 ? row[0] : 0;
    int left = 0;                        // up[x - 1]: shares of x - 2 and x - 1
    int here = up && width > 0 ? up[0] : 0; // up[x]: share of x - 1
    for (int32_t x = 0; x < width; ++x) {
        const int g = next;
        int error = g;
        if (g > 128) {
            out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
            error = g - 255;
        }
        if (x + 1 < width)
            next = ClampByte(row[x + 1] + error * 7 / 16);
        if (!up)
            continue;
        if (x > 0)
            up[x - 1] = static_cast<uint8_t>(ClampByte(left + error * 3 / 16));
        left = ClampByte(here + error * 5 / 16);
        if (x + 1 < width)
            here = ClampByte(up[x + 1] + error * 1 / 16);
    }
    if (up && width > 0)
        up[width - 1] = static_cast<uint8_t>(left);
}

// The nearest palette entry of any colour, the same answer as
// GetNearestIndex (least squared distance over the first `count` entries,
// ties to the lower index) found without a search of the whole palette. The
// colour cube is cut into cells of 8 x 8 x 8 colours. A cell keeps the
// entries that can be nearest to some colour inside it: those whose least
// distance to the cell is at most the smallest greatest distance of any
// entry to the cell (an entry farther than that from every colour of the
// cell always loses to that one). They are kept by least distance, so a
// search stops at the first entry whose least distance exceeds the best
// distance found; equal distances go to the lower index, as in the full
// search. A cell's list is made the first time a colour in it is asked, so
// a picture pays only for the cells its colours fall in.
class NearestEntry {
public:
    NearestEntry(const RGBQUAD* palette, uint32_t count)
        : pal_(palette), count_(std::min(count, 256u)), start_(kCells, kUnknown)
    {
    }

    uint8_t Find(int blue, int green, int red)
    {
        if (count_ < 1)
            return 0;
        const size_t cell = static_cast<size_t>((red >> kShift) << (2 * kBits) | (green >> kShift) << kBits |
                                                (blue >> kShift));
        if (start_[cell] == kUnknown)
            MakeCell(cell);
        const Candidate* c = lists_.data() + start_[cell];
        int best = 200000;
        uint32_t answer = 0;
        for (;; ++c) {
            if (c->least > best)
                break;
            const RGBQUAD& e = pal_[c->index];
            const int db = e.rgbBlue - blue;
            const int dg = e.rgbGreen - green;
            const int dr = e.rgbRed - red;
            const int d = db * db + dg * dg + dr * dr;
            // Without branches: which entry wins is hard to predict.
            const bool better = d < best || (d == best && c->index < answer);
            best = better ? d : best;
            answer = better ? c->index : answer;
        }
        return static_cast<uint8_t>(answer);
    }

private:
    struct Candidate {
        int32_t least;  // least squared distance of the entry to the cell
        uint32_t index;
    };
    static constexpr int kShift = 3;         // cells of 8 values per channel
    static constexpr int kBits = 8 - kShift; // cells per channel: 32
    static constexpr int kSpan = (1 << kShift) - 1;
    static constexpr size_t kCells = size_t{1} << (3 * kBits);
    static constexpr uint32_t kUnknown = UINT32_MAX;

    // Least and greatest squared distance from value v to a cell's span of
    // values lo … lo + kSpan.
    static int Least(int v, int lo)
    {
        const int d = v < lo ? lo - v : v > lo + kSpan ? v - lo - kSpan : 0;
        return d * d;
    }
    static int Greatest(int v, int lo)
    {
        const int d = std::max(std::abs(v - lo), std::abs(v - lo - kSpan));
        return d * d;
    }

    void MakeCell(size_t cell)
    {
        const int mask = (1 << kBits) - 1;
        const int lr = static_cast<int>(cell >> (2 * kBits)) << kShift;
        const int lg = (static_cast<int>(cell >> kBits) & mask) << kShift;
        const int lb = (static_cast<int>(cell) & mask) << kShift;
        int bound = INT32_MAX;
        for (uint32_t i = 0; i < count_; ++i) {
            const RGBQUAD& e = pal_[i];
            bound = std::min(bound, Greatest(e.rgbBlue, lb) + Greatest(e.rgbGreen, lg) + Greatest(e.rgbRed, lr));
        }
        start_[cell] = static_cast<uint32_t>(lists_.size());
        const size_t first = lists_.size();
        for (uint32_t i = 0; i < count_; ++i) {
            const RGBQUAD& e = pal_[i];
            const int least = Least(e.rgbBlue, lb) + Least(e.rgbGreen, lg) + Least(e.rgbRed, lr);
            if (least <= bound)
                lists_.push_back({least, i});
        }
        std::stable_sort(lists_.begin() + static_cast<std::ptrdiff_t>(first), lists_.end(),
                         [](const Candidate& a, const Candidate& b) { return a.least < b.least; });
        // The end of the list: a least distance no search reaches.
        lists_.push_back({INT32_MAX, 0});
    }

    const RGBQUAD* pal_;
    uint32_t count_;
    std::vector<uint32_t> start_;
    std::vector<Candidate> lists_;
};

} // namespace

// ---------------------------------------------------------------------------
// Grey and negative

bool CRaster::GrayScale()
{
    if (!dib)
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    // 24, 4 and 1 bits: an 8-bit grey image keeping selection and alpha.
    CRaster work;
    const auto makeGrey = [&] {
        if (!CreateWorking(work, GetWidth(), GetHeight(), 8))
            return false;
        work.SetGrayPalette();
        return !(selection && !work.SelectionCopy(*this)) && !(alpha && !work.AlphaCopy(*this));
    };
    if (head.biBitCount == 24) {
        if (!makeGrey())
            return false;
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* src = GetBits(static_cast<uint32_t>(y));
            uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
            for (int32_t x = 0; x < width; ++x)
                out[x] = static_cast<uint8_t>((306 * src[3 * x + 2] + 601 * src[3 * x + 1] + 117 * src[3 * x]) >> 10);
        }
        return HandOver(work, nullptr);
    }

    // The grey level of every palette entry.
    uint8_t grey[256] = {};
    const RGBQUAD* pal = GetPalette();
    const uint32_t used = std::min(GetNumColors(), 256u);
    for (uint32_t i = 0; i < used; ++i)
        grey[i] = GreyOf(pal[i]);

    if (head.biBitCount == 8) {
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = GetBits(static_cast<uint32_t>(y));
            for (int32_t x = 0; x < width; ++x)
                row[x] = grey[row[x]];
        }
        SetGrayPalette();
        if (info.transIndex >= 0 && info.transIndex < 256)
            info.transIndex = grey[info.transIndex];
        return true;
    }

    if (!makeGrey())
        return false;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
        for (int32_t x = 0; x < width; ++x)
            out[x] = grey[BlindGetPixelIndex(x, y)];
    }
    if (info.transIndex >= 0 && info.transIndex < 256)
        work.info.transIndex = grey[info.transIndex];
    return HandOver(work, nullptr);
}

bool CRaster::Negative()
{
    if (!dib)
        return false;
    if (head.biBitCount <= 8) {
        if (!IsGrayScale()) {
            RGBQUAD* pal = GetPalette();
            for (uint32_t i = 0; i < GetNumColors(); ++i) {
                pal[i].rgbBlue = static_cast<uint8_t>(255 - pal[i].rgbBlue);
                pal[i].rgbGreen = static_cast<uint8_t>(255 - pal[i].rgbGreen);
                pal[i].rgbRed = static_cast<uint8_t>(255 - pal[i].rgbRed);
            }
            info.nearestValid = false;
            return true;
        }
        int32_t left, bottom, right, top;
        SelectionArea(left, bottom, right, top);
        for (int32_t y = bottom; y <= top; ++y)
            for (int32_t x = left; x <= right; ++x)
                if (SelectionIsInside(x, y))
                    SetPixelIndex(x, y, static_cast<uint8_t>(255 - BlindGetPixelIndex(x, y)));
        return true;
    }
    if (!selection) {
        for (uint32_t i = 0; i < head.biSizeImage; ++i)
            info.bits[i] = static_cast<uint8_t>(255 - info.bits[i]);
    } else {
        int32_t left, bottom, right, top;
        SelectionArea(left, bottom, right, top);
        for (int32_t y = bottom; y <= top; ++y) {
            for (int32_t x = left; x <= right; ++x) {
                if (!SelectionIsInside(x, y))
                    continue;
                uint8_t* p = BlindGetPixelPointer(x, y);
                p[0] = static_cast<uint8_t>(255 - p[0]);
                p[1] = static_cast<uint8_t>(255 - p[1]);
                p[2] = static_cast<uint8_t>(255 - p[2]);
            }
        }
    }
    info.transColor.rgbBlue = static_cast<uint8_t>(255 - info.transColor.rgbBlue);
    info.transColor.rgbGreen = static_cast<uint8_t>(255 - info.transColor.rgbGreen);
    info.transColor.rgbRed = static_cast<uint8_t>(255 - info.transColor.rgbRed);
    return true;
}

// ---------------------------------------------------------------------------
// Bit depth

bool CRaster::DecreaseBpp(uint32_t nbit, bool errordiffusion, const RGBQUAD* ppal, uint32_t clrimportant)
{
    if (!dib || nbit > head.biBitCount)
        return false;
    if (nbit == head.biBitCount &&
        (clrimportant == 0 || (head.biClrImportant != 0 && head.biClrImportant < clrimportant)))
        return true;
    if (nbit != 1 && nbit != 4 && nbit != 8)
        return false;
    const bool wasBilevel = head.biBitCount == 1;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;

    CRaster work;
    if (!CreateWorking(work, GetWidth(), GetHeight(), nbit))
        return false;
    if (clrimportant)
        work.SetClrImportant(clrimportant);
    if ((selection && !work.SelectionCopy(*this)) || (alpha && !work.AlphaCopy(*this)))
        return false;
    if (nbit == 1) {
        if (ppal) {
            work.SetPalette(ppal, 2);
        } else {
            work.SetPaletteColor(0, 0, 0, 0);
            work.SetPaletteColor(1, 255, 255, 255);
        }
    } else if (ppal) {
        work.SetPalette(ppal, nbit == 4 ? 16 : 256);
    } else {
        work.SetStdPalette();
    }

    if (head.biBitCount == 24 && head.biClrUsed == 0) {
        // A true-colour source: its rows are read and diffused in place
        // through row pointers, and the entries are found by NearestEntry
        // (the same entry SetPixelColor would store).
        const RGBQUAD* pal = work.GetPalette();
        const uint32_t used = work.head.biClrUsed;
        const uint32_t important = work.head.biClrImportant ? work.head.biClrImportant : used;
        NearestEntry nearest(pal, std::min(important, used));
        const auto add = [](uint8_t* p, int eb, int eg, int er, int weight) {
            p[0] = ClampByte(p[0] + eb * weight / 16);
            p[1] = ClampByte(p[1] + eg * weight / 16);
            p[2] = ClampByte(p[2] + er * weight / 16);
        };
        for (int32_t y = 0; y < height; ++y) {
            if (!KeepGoing(y, height))
                break;
            uint8_t* row = GetBits(static_cast<uint32_t>(y));
            uint8_t* up = y + 1 < height ? GetBits(static_cast<uint32_t>(y + 1)) : nullptr;
            uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
            for (int32_t x = 0; x < width; ++x) {
                uint8_t* p = row + 3 * x;
                const uint8_t index = nearest.Find(p[0], p[1], p[2]);
                if (nbit == 8)
                    out[x] = index;
                else
                    work.SetPixelIndex(x, y, index);
                if (!errordiffusion)
                    continue;
                const RGBQUAD& got = pal[index];
                const int eb = p[0] - got.rgbBlue;
                const int eg = p[1] - got.rgbGreen;
                const int er = p[2] - got.rgbRed;
                if (x + 1 < width)
                    add(p + 3, eb, eg, er, 7);
                if (up) {
                    if (x > 0)
                        add(up + 3 * (x - 1), eb, eg, er, 2);
                    add(up + 3 * x, eb, eg, er, 4);
                    if (x + 1 < width)
                        add(up + 3 * (x + 1), eb, eg, er, 1);
                }
            }
        }
        return HandOver(work, nullptr);
    }

    for (int32_t y = 0; y < height; ++y) {
        if (!KeepGoing(y, height))
            break;
        for (int32_t x = 0; x < width; ++x) {
            const RGBQUAD c = GetPixelColor(x, y, false);
            work.BlindSetPixelColor(x, y, c, false);
            if (!errordiffusion)
                continue;
            const RGBQUAD got = work.GetPixelColor(x, y, false);
            const int eb = c.rgbBlue - got.rgbBlue;
            const int eg = c.rgbGreen - got.rgbGreen;
            const int er = c.rgbRed - got.rgbRed;
            // The error goes into the source's unvisited pixels.
            const auto spread = [&](int32_t nx, int32_t ny, int weight) {
                if (!IsInside(nx, ny))
                    return;
                const RGBQUAD n = GetPixelColor(nx, ny, false);
                const RGBQUAD v{ClampByte(n.rgbBlue + eb * weight / 16), ClampByte(n.rgbGreen + eg * weight / 16),
                                ClampByte(n.rgbRed + er * weight / 16), 0};
                BlindSetPixelColor(nx, ny, v, false);
            };
            spread(x + 1, y, 7);
            spread(x - 1, y + 1, 2);
            spread(x, y + 1, 4);
            spread(x + 1, y + 1, 1);
        }
    }
    if (wasBilevel) {
        work.SetPaletteColor(0, 0, 0, 0);
        work.SetPaletteColor(1, 255, 255, 255);
    }
    return HandOver(work, nullptr);
}

bool CRaster::IncreaseBpp(uint32_t nbit)
{
    if (!dib)
        return false;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    if (nbit != 4 && nbit != 8 && nbit != 24)
        return false;
    if (head.biBitCount == nbit)
        return true;
    if (head.biBitCount > nbit)
        return false;

    CRaster work;
    if (!CreateWorking(work, GetWidth(), GetHeight(), nbit))
        return false;
    if (nbit == 24 && info.transIndex >= 0)
        work.info.transColor = GetPaletteColor(static_cast<uint8_t>(info.transIndex));
    if ((selection && !work.SelectionCopy(*this)) || (alpha && !work.AlphaCopy(*this)))
        return false;
    if (nbit == 24) {
        if (AlphaPaletteIsValid() && !alpha && !work.AlphaCreate())
            return false;
        for (int32_t y = 0; y < height; ++y) {
            if (!KeepGoing(y, height))
                break;
            for (int32_t x = 0; x < width; ++x)
                work.BlindSetPixelColor(x, y, GetPixelColor(x, y, true), true);
        }
    } else {
        work.SetPalette(GetPalette(), GetNumColors());
        for (int32_t y = 0; y < height; ++y) {
            if (!KeepGoing(y, height))
                break;
            for (int32_t x = 0; x < width; ++x)
                work.SetPixelIndex(x, y, BlindGetPixelIndex(x, y));
        }
    }
    return HandOver(work, nullptr);
}

// ---------------------------------------------------------------------------
// Dithering

bool CRaster::Dither(int32_t method)
{
    if (!dib)
        return false;
    if (head.biBitCount == 1)
        return true;
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    // The result is made before the image turns grey, so that a failure
    // leaves the image as it was.
    CRaster work;
    if (!CreateWorking(work, GetWidth(), GetHeight(), 1))
        return false;
    if (!GrayScale())
        return false;
    // Grey conversion moves a transparent index to its grey level.
    work.info.transIndex = info.transIndex;
    if ((selection && !work.SelectionCopy(*this)) || (alpha && !work.AlphaCopy(*this)))
        return false;

    const auto setBit = [&](int32_t x, int32_t y) {
        work.GetBits(static_cast<uint32_t>(y))[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
    };
    if (method == 1 || method == 7) {
        static const std::array<uint8_t, 256> interleaved = InterleavedMatrix();
        for (int32_t y = 0; y < height; ++y) {
            if (!KeepGoing(y, height))
                break;
            const uint8_t* row = GetBits(static_cast<uint32_t>(y));
            for (int32_t x = 0; x < width; ++x) {
                const int g = row[x];
                const bool on = method == 1 ? kBayer[y % 4][x % 4] < g * 16 / 255
                                            : g > interleaved[static_cast<size_t>(4 * (y % 4) + (x % 4))];
                if (on)
                    setBit(x, y);
            }
        }
    } else {
        const DiffusionKernel kernel = KernelFor(method);
        const bool floydSteinberg = kernel.divisor == 16;
        for (int32_t y = 0; y < height; ++y) {
            if (!KeepGoing(y, height))
                break;
            // The grey row and the (up to three) rows the error reaches;
            // null past the top.
            uint8_t* rows[4];
            for (int32_t k = 0; k < 4; ++k)
                rows[k] = y + k < height ? GetBits(static_cast<uint32_t>(y + k)) : nullptr;
            uint8_t* row = rows[0];
            uint8_t* up = rows[1];
            uint8_t* out = work.GetBits(static_cast<uint32_t>(y));
            if (floydSteinberg) {
                DiffuseFloydSteinbergRow(row, up, out, width);
                continue;
            }
            for (int32_t x = 0; x < width; ++x) {
                const int g = row[x];
                int error;
                if (g > 128) {
                    out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
                    error = g - 255;
                } else {
                    error = g;
                }

                for (int k = 0; k < kernel.count; ++k) {
                    const Spread& s = kernel.spreads[static_cast<size_t>(k)];
                    const int32_t nx = x + s.dx;
                    uint8_t* target = rows[s.dy];
                    if (nx < 0 || nx >= width || !target)
                        continue;
                    target[nx] = ClampByte(target[nx] + error * s.weight / kernel.divisor);
                }
            }
        }
    }
    work.SetPaletteColor(0, 0, 0, 0);
    work.SetPaletteColor(1, 255, 255, 255);
    return HandOver(work, nullptr);
}

// Colour operations of CRaster that change how colours are stored: grey
// conversion, negative, bit-depth reduction and increase, and dithering to
// black and white.
#include "imagecodec/core/Raster.h"

#include <algorithm>
#include <array>
#include <cstring>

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
        for (int32_t y = 0; y < height; ++y) {
            if (!KeepGoing(y, height))
                break;
            uint8_t* row = GetBits(static_cast<uint32_t>(y));
            for (int32_t x = 0; x < width; ++x) {
                const int g = row[x];
                int error;
                if (g > 128) {
                    setBit(x, y);
                    error = g - 255;
                } else {
                    error = g;
                }
                for (int k = 0; k < kernel.count; ++k) {
                    const Spread& s = kernel.spreads[static_cast<size_t>(k)];
                    const int32_t nx = x + s.dx;
                    const int32_t ny = y + s.dy;
                    if (nx < 0 || nx >= width || ny >= height)
                        continue;
                    uint8_t* p = GetBits(static_cast<uint32_t>(ny)) + nx;
                    *p = ClampByte(*p + error * s.weight / kernel.divisor);
                }
            }
        }
    }
    work.SetPaletteColor(0, 0, 0, 0);
    work.SetPaletteColor(1, 255, 255, 255);
    return HandOver(work, nullptr);
}

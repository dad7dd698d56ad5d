// Palette operations and pixel access of CRaster.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imagecodec/core/Raster.h"

namespace {

using RGBQUAD = CRaster::RGBQUAD;

// Fields follow RGBQUAD's order (blue, green, red, reserved), so callers can write colours as red,
// green, blue.
constexpr RGBQUAD Quad(uint8_t r, uint8_t g, uint8_t b)
{
    return RGBQUAD{b, g, r, 0};
}

// The 16 standard colours in palette order.
constexpr RGBQUAD kStd16[16] = {
    Quad(0, 0, 0),       Quad(128, 0, 0),     Quad(0, 128, 0),     Quad(128, 128, 0),
    Quad(0, 0, 128),     Quad(128, 0, 128),   Quad(0, 128, 128),   Quad(192, 192, 192),
    Quad(128, 128, 128), Quad(255, 0, 0),     Quad(0, 255, 0),     Quad(255, 255, 0),
    Quad(0, 0, 255),     Quad(255, 0, 255),   Quad(0, 255, 255),   Quad(255, 255, 255),
};

// The pure hues of the 8-bit standard palette's 18 groups (red, green, blue).
constexpr uint8_t kHues[18][3] = {
    {255, 170, 0}, {255, 85, 0},   {254, 0, 0},   {255, 0, 85},   {255, 0, 170}, {254, 0, 254},
    {170, 0, 255}, {85, 0, 255},   {0, 0, 254},   {0, 85, 255},   {0, 170, 255}, {0, 254, 254},
    {0, 255, 170}, {0, 255, 85},   {0, 254, 0},   {85, 255, 0},   {170, 255, 0}, {254, 254, 0},
};

// One colour of a hue group: tints 0-5 (pale to full), 6 the pure hue,
// shades 7-11 (darker).
RGBQUAD HueGroupColor(const uint8_t hue[3], int step)
{
    static constexpr int kWeakest[6] = {212, 177, 142, 107, 72, 37};
    static constexpr int kDominant[5] = {220, 185, 150, 115, 80};
    // Every channel equal to the largest is treated as dominant; a hue such as {254, 0, 254} has
    // two.
    const int top = std::max({hue[0], hue[1], hue[2]});
    uint8_t out[3];
    for (int c = 0; c < 3; ++c) {
        const int v = hue[c];
        if (step == 6) {
            out[c] = static_cast<uint8_t>(v);
        } else if (step < 6) {
            const int w = kWeakest[step];
            // Tints lift the dominant channel to 255 and raise the others from floor w toward 255.
            // For hue {255, 170, 0}, step 0 gives 255, 212 + 170 * 43 / 255 = 240, and 212.
            out[c] = static_cast<uint8_t>(v == top ? 255 : w + v * (255 - w) / 255);
        } else {
            const int k = step - 6;
            if (v == top) {
                // Shades set the dominant channel from 220 down to 80 and lower each other channel
                // by k times about 35/255 of itself. At step 7 the same hue gives 220, 170 - 24 =
                // 146, and 0.
                out[c] = static_cast<uint8_t>(kDominant[k - 1]);
            } else {
                const int stepDown = (v * 35 + 254) / 255; // ceil(v * 35 / 255)
                out[c] = static_cast<uint8_t>(std::max(0, v - k * stepDown));
            }
        }
    }
    return Quad(out[0], out[1], out[2]);
}

bool SameQuad(const RGBQUAD& a, const RGBQUAD& b)
{
    return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed &&
           a.rgbReserved == b.rgbReserved;
}

} // namespace

// ---------------------------------------------------------------------------
// Palette

uint32_t CRaster::GetPaletteSize() const
{
    // Four bytes per entry, e.g. 1024 for 256 colours.
    return head.biClrUsed * 4;
}

CRaster::RGBQUAD* CRaster::GetPalette() const
{
    if (!dib || head.biClrUsed == 0)
        return nullptr;
    // The palette sits right after the BITMAPINFOHEADER at the start of the dib block; an image
    // with no colours in use has none.
    return reinterpret_cast<RGBQUAD*>(static_cast<uint8_t*>(dib) + sizeof(BITMAPINFOHEADER));
}

CRaster::RGBQUAD CRaster::GetPaletteColor(uint8_t idx) const
{
    RGBQUAD* pal = GetPalette();
    // An index at or past biClrUsed yields an all-zero colour instead of reading past the palette.
    if (!pal || idx >= head.biClrUsed)
        return RGBQUAD{0, 0, 0, 0};
    return pal[idx];
}

bool CRaster::GetPaletteColor(uint8_t idx, uint8_t* r, uint8_t* g, uint8_t* b) const
{
    RGBQUAD* pal = GetPalette();
    if (!pal || idx >= head.biClrUsed)
        return false;
    if (r)
        *r = pal[idx].rgbRed;
    if (g)
        *g = pal[idx].rgbGreen;
    if (b)
        *b = pal[idx].rgbBlue;
    return true;
}

void CRaster::SetPaletteColor(uint8_t idx, uint8_t r, uint8_t g, uint8_t b, uint8_t alphaValue)
{
    SetPaletteColor(idx, RGBQUAD{b, g, r, alphaValue});
}

void CRaster::SetPaletteColor(uint8_t idx, RGBQUAD c)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || idx >= head.biClrUsed)
        return;
    pal[idx] = c;
    // Any palette change clears the nearest-colour cache used by GetNearestIndex.
    info.nearestValid = false;
}

void CRaster::SetPaletteColor(uint8_t idx, COLORREF cr)
{
    SetPaletteColor(idx, RGBtoRGBQUAD(cr));
}

void CRaster::SetPalette(uint32_t n, const uint8_t* r, const uint8_t* g, const uint8_t* b)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || !r)
        return;
    // Missing green reuses red and missing blue reuses green, so passing only r gives a grey
    // palette.
    if (!g)
        g = r;
    if (!b)
        b = g;
    // Only the first min(n, biClrUsed) entries change; the rest keep their colours.
    const uint32_t count = std::min(n, head.biClrUsed);
    for (uint32_t i = 0; i < count; ++i) {
        pal[i].rgbRed = r[i];
        pal[i].rgbGreen = g[i];
        pal[i].rgbBlue = b[i];
    }
    info.nearestValid = false;
}

void CRaster::SetPalette(const rgb_color* rgb, uint32_t nColors)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || !rgb)
        return;
    const uint32_t count = std::min(nColors, head.biClrUsed);
    for (uint32_t i = 0; i < count; ++i) {
        pal[i].rgbRed = rgb[i].r;
        pal[i].rgbGreen = rgb[i].g;
        pal[i].rgbBlue = rgb[i].b;
    }
    info.nearestValid = false;
}

void CRaster::SetPalette(const RGBQUAD* pPal, uint32_t nColors)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || !pPal)
        return;
    // Copies whole entries, reserved bytes included, up to the palette's size; memmove allows pPal
    // to overlap this palette.
    const uint64_t bytes = std::min<uint64_t>(GetPaletteSize(), 4ull * nColors);
    std::memmove(pal, pPal, static_cast<size_t>(bytes));
    info.nearestValid = false;
}

void CRaster::SetGrayPalette()
{
    RGBQUAD* pal = GetPalette();
    if (!pal || head.biClrUsed < 2)
        return;
    const uint32_t n = head.biClrUsed;
    for (uint32_t i = 0; i < n; ++i) {
        // Uses the integer step 255 / (n - 1): 16 colours give 0, 17, ..., 255, while 8 colours
        // give steps of 36 and end at 252.
        const auto v = static_cast<uint8_t>((255 / (n - 1)) * i);
        pal[i].rgbBlue = pal[i].rgbGreen = pal[i].rgbRed = v;
    }
    info.nearestValid = false;
}

void CRaster::SetStdPalette()
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return;
    // A 4-bit image gets the 16 standard colours.
    if (head.biBitCount == 4) {
        std::memcpy(pal, kStd16, sizeof(kStd16));
    } else if (head.biBitCount == 8) {
        // The 8-bit layout holds 8 standard colours and 2 extras. It then has 18 hue groups of 12
        // (216 entries), 20 greys from 242 down to 14, and 3 more colours. The last 7 standard
        // colours complete the 256 entries.
        int i = 0;
        for (int k = 0; k < 8; ++k)
            pal[i++] = kStd16[k];
        pal[i++] = Quad(192, 220, 192);
        pal[i++] = Quad(166, 202, 240);
        for (const auto& hue : kHues)
            for (int step = 0; step < 12; ++step)
                pal[i++] = HueGroupColor(hue, step);
        for (int g = 242; g >= 14; g -= 12)
            pal[i++] = Quad(static_cast<uint8_t>(g), static_cast<uint8_t>(g), static_cast<uint8_t>(g));
        pal[i++] = Quad(255, 251, 240);
        pal[i++] = Quad(160, 160, 164);
        pal[i++] = Quad(128, 128, 128);
        for (int k = 9; k < 16; ++k)
            pal[i++] = kStd16[k];
    } else {
        // Other depths leave the palette and the cache as they are.
        return;
    }
    info.nearestValid = false;
}

void CRaster::BlendPalette(COLORREF cr, int32_t perc)
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return;
    // Each channel moves perc percent toward cr: 200 blended with 0 at 25 becomes 200 * 75 / 100 =
    // 150. Reserved bytes are kept.
    const int p = std::clamp(perc, 0, 100);
    const RGBQUAD c = RGBtoRGBQUAD(cr);
    for (uint32_t i = 0; i < head.biClrUsed; ++i) {
        pal[i].rgbBlue = static_cast<uint8_t>((pal[i].rgbBlue * (100 - p) + c.rgbBlue * p) / 100);
        pal[i].rgbGreen = static_cast<uint8_t>((pal[i].rgbGreen * (100 - p) + c.rgbGreen * p) / 100);
        pal[i].rgbRed = static_cast<uint8_t>((pal[i].rgbRed * (100 - p) + c.rgbRed * p) / 100);
    }
    info.nearestValid = false;
}

bool CRaster::IsGrayScale() const
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return false;
    for (uint32_t i = 0; i < head.biClrUsed; ++i) {
        // Only an identity ramp counts, with entry i equal to (i, i, i). The 16 greys of
        // SetGrayPalette (0, 17, ...) do not.
        if (pal[i].rgbBlue != i || pal[i].rgbGreen != i || pal[i].rgbRed != i)
            return false;
    }
    return true;
}

bool CRaster::IsSamePalette(const CRaster& img, bool checkAlpha) const
{
    const RGBQUAD* a = GetPalette();
    const RGBQUAD* b = img.GetPalette();
    // Palettes of different lengths never match. Alpha in rgbReserved is compared only when
    // checkAlpha is set.
    if (!a || !b || head.biClrUsed != img.head.biClrUsed)
        return false;
    for (uint32_t i = 0; i < head.biClrUsed; ++i) {
        if (a[i].rgbBlue != b[i].rgbBlue || a[i].rgbGreen != b[i].rgbGreen || a[i].rgbRed != b[i].rgbRed)
            return false;
        if (checkAlpha && a[i].rgbReserved != b[i].rgbReserved)
            return false;
    }
    return true;
}

void CRaster::SwapIndex(uint8_t idx1, uint8_t idx2)
{
    RGBQUAD* pal = GetPalette();
    if (!pal || idx1 >= head.biClrUsed || idx2 >= head.biClrUsed)
        return;
    // The two entries and every pixel using them trade places, so the picture looks the same while
    // its indexes differ.
    std::swap(pal[idx1], pal[idx2]);
    info.nearestValid = false;
    for (int32_t y = 0; y < head.biHeight; ++y) {
        for (int32_t x = 0; x < head.biWidth; ++x) {
            const uint8_t v = BlindGetPixelIndex(x, y);
            if (v == idx1)
                SetPixelIndex(x, y, idx2);
            else if (v == idx2)
                SetPixelIndex(x, y, idx1);
        }
    }
}

uint8_t CRaster::GetNearestIndex(RGBQUAD c)
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return 0;
    // Asking again for the same colour, reserved byte included, reuses the last answer until a
    // palette change clears it.
    if (info.nearestValid && SameQuad(info.nearestColor, c))
        return info.nearestIndex;
    // Only the first biClrImportant entries are searched when that field is set, and never more
    // than biClrUsed.
    const uint32_t m = std::min(head.biClrImportant ? head.biClrImportant : head.biClrUsed, head.biClrUsed);
    if (m < 1)
        return 0;
    // 200000 exceeds the largest squared distance, 3 * 255 * 255 = 195075, so entry 0 always
    // becomes a candidate. Equal distances keep the lower index, and an exact match ends the
    // search.
    int best = 200000;
    uint8_t answer = 0;
    for (uint32_t i = 0; i < m; ++i) {
        const int db = pal[i].rgbBlue - c.rgbBlue;
        const int dg = pal[i].rgbGreen - c.rgbGreen;
        const int dr = pal[i].rgbRed - c.rgbRed;
        const int d = db * db + dg * dg + dr * dr;
        if (d == 0) {
            answer = static_cast<uint8_t>(i);
            break;
        }
        if (d < best) {
            best = d;
            answer = static_cast<uint8_t>(i);
        }
    }
    info.nearestColor = c;
    info.nearestIndex = answer;
    info.nearestValid = true;
    return answer;
}

// ---------------------------------------------------------------------------
// Pixels

uint8_t CRaster::BlindGetPixelIndex(int32_t x, int32_t y) const
{
    // Rows start at info.bits and lie effWidth bytes apart; x and y are not checked here.
    const uint8_t* row = info.bits + static_cast<int64_t>(y) * info.effWidth;
    switch (head.biBitCount) {
    case 8: return row[x];
    case 4: {
        const uint8_t v = row[x >> 1];
        // Even x sits in the high nibble: x = 3 reads the low nibble of byte 1.
        return (x & 1) ? (v & 0x0F) : (v >> 4);
    }
    // Bits run from the highest down: x = 10 reads bit 5 of byte 1.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    default: return 0;
    }
}

uint8_t CRaster::GetPixelIndex(int32_t x, int32_t y) const
{
    if (!dib || head.biClrUsed == 0)
        return 0;
    // Outside the image, the transparent index is returned when one is set, and otherwise the
    // first byte of the pixel data.
    if (!IsInside(x, y)) {
        if (info.transIndex != -1)
            return static_cast<uint8_t>(info.transIndex);
        return info.bits[0];
    }
    return BlindGetPixelIndex(x, y);
}

void CRaster::SetPixelIndex(int32_t x, int32_t y, uint8_t i)
{
    if (!dib || head.biClrUsed == 0 || !IsInside(x, y))
        return;
    uint8_t* row = info.bits + static_cast<int64_t>(y) * info.effWidth;
    switch (head.biBitCount) {
    case 8: row[x] = i; break;
    case 4: {
        uint8_t& v = row[x >> 1];
        // Only the low four bits of i are stored, and the neighbouring pixel's nibble is kept.
        if (x & 1)
            v = static_cast<uint8_t>((v & 0xF0) | (i & 0x0F));
        else
            v = static_cast<uint8_t>((v & 0x0F) | ((i & 0x0F) << 4));
        break;
    }
    case 1: {
        // Only this pixel's bit changes, taken from bit 0 of i.
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
        uint8_t& v = row[x >> 3];
        v = (i & 1) ? (v | mask) : (v & ~mask);
        break;
    }
    default: break;
    }
}

CRaster::RGBQUAD CRaster::BlindGetPixelColor(int32_t x, int32_t y) const
{
    // Palette images report the entry, its reserved byte included. Other images read blue, green
    // and red, and take alpha from the alpha channel when one exists.
    if (head.biClrUsed)
        return GetPaletteColor(BlindGetPixelIndex(x, y));
    const uint8_t* p = BlindGetPixelPointer(x, y);
    RGBQUAD c{p[0], p[1], p[2], 0};
    if (alpha)
        c.rgbReserved = BlindAlphaGet(x, y);
    return c;
}

uint8_t* CRaster::BlindGetPixelPointer(int32_t x, int32_t y) const
{
    if (head.biClrUsed)
        return nullptr;
    // Three bytes per pixel, blue first; palette images get null.
    return info.bits + static_cast<int64_t>(y) * info.effWidth + 3 * static_cast<int64_t>(x);
}

CRaster::RGBQUAD CRaster::GetPixelColor(int32_t x, int32_t y, bool bGetAlpha) const
{
    // Starting from transColor means a true-colour pixel whose alpha is not read keeps
    // transColor's reserved byte.
    RGBQUAD c = info.transColor;
    if (dib && IsInside(x, y)) {
        if (head.biClrUsed) {
            c = GetPaletteColor(BlindGetPixelIndex(x, y));
        } else {
            const uint8_t* p = BlindGetPixelPointer(x, y);
            c.rgbBlue = p[0];
            c.rgbGreen = p[1];
            c.rgbRed = p[2];
        }
        if (alpha && bGetAlpha)
            c.rgbReserved = BlindAlphaGet(x, y);
        return c;
    }
    if (info.transIndex == -1) {
        // An empty image has no pixel (0, 0) to fall back on.
        if (dib && IsInside(0, 0))
            return GetPixelColor(0, 0, true);
        return info.transColor;
    }
    // Below 24 bits the transparent index names a palette entry.
    if (head.biBitCount < 24)
        return GetPaletteColor(static_cast<uint8_t>(info.transIndex));
    return info.transColor;
}

uint8_t CRaster::GetPixelGray(int32_t x, int32_t y) const
{
    const RGBQUAD c = GetPixelColor(x, y, true);
    // The weights 306, 601 and 117 sum to 1024, so the shift divides by it: white gives 255 and
    // pure red gives 306 * 255 >> 10 = 76.
    return static_cast<uint8_t>((306 * c.rgbRed + 601 * c.rgbGreen + 117 * c.rgbBlue) >> 10);
}

void CRaster::SetPixelColor(int32_t x, int32_t y, RGBQUAD c, bool bSetAlpha)
{
    if (!dib || !IsInside(x, y))
        return;
    BlindSetPixelColor(x, y, c, bSetAlpha);
}

void CRaster::SetPixelColor(int32_t x, int32_t y, COLORREF cr)
{
    SetPixelColor(x, y, RGBtoRGBQUAD(cr), false);
}

void CRaster::BlindSetPixelColor(int32_t x, int32_t y, RGBQUAD c, bool bSetAlpha)
{
    if (head.biClrUsed) {
        // Palette images store the nearest entry, so the stored colour may differ from c and alpha
        // is not kept.
        SetPixelIndex(x, y, GetNearestIndex(c));
        return;
    }
    uint8_t* p = BlindGetPixelPointer(x, y);
    p[0] = c.rgbBlue;
    p[1] = c.rgbGreen;
    p[2] = c.rgbRed;
    if (bSetAlpha)
        AlphaSet(x, y, c.rgbReserved);
}

// Both x coordinates come before both y coordinates.
void CRaster::DrawLine(int32_t StartX, int32_t EndX, int32_t StartY, int32_t EndY, RGBQUAD color,
                       bool bSetAlpha)
{
    if (!dib)
        return;
    // 64-bit arithmetic keeps differences between extreme 32-bit coordinates from overflowing.
    int64_t x = StartX, y = StartY;
    const int64_t dx = std::abs(static_cast<int64_t>(EndX) - StartX);
    const int64_t dy = std::abs(static_cast<int64_t>(EndY) - StartY);
    const int64_t sx = EndX >= StartX ? 1 : -1;
    const int64_t sy = EndY >= StartY ? 1 : -1;
    const auto plot = [&](int64_t px, int64_t py) {
        // Points off the image are skipped one by one, so a line crossing the edge draws only its
        // inside part.
        if (px >= 0 && py >= 0 && px < head.biWidth && py < head.biHeight)
            SetPixelColor(static_cast<int32_t>(px), static_cast<int32_t>(py), color, bSetAlpha);
    };
    // Steps along the longer axis and carries the error into the shorter one: (0, 0) to (4, 2)
    // plots (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    if (dx >= dy) {
        int64_t err = dx / 2;
        for (int64_t i = 0; i <= dx; ++i) {
            plot(x, y);
            err += dy;
            if (err >= dx) {
                err -= dx;
                y += sy;
            }
            x += sx;
        }
    } else {
        int64_t err = dy / 2;
        for (int64_t i = 0; i <= dy; ++i) {
            plot(x, y);
            err += dx;
            if (err >= dy) {
                err -= dy;
                x += sx;
            }
            y += sy;
        }
    }
}

void CRaster::DrawLine(int32_t StartX, int32_t EndX, int32_t StartY, int32_t EndY, COLORREF cr)
{
    DrawLine(StartX, EndX, StartY, EndY, RGBtoRGBQUAD(cr), false);
}

void CRaster::RGBtoBGR(uint8_t* buffer, int32_t length) const
{
    if (!buffer || !dib || head.biClrUsed != 0 || length <= 0)
        return;
    // Swaps only whole triples within one row's effWidth bytes: a length of 7 swaps bytes 0/2 and
    // 3/5 and leaves byte 6.
    const int64_t n = std::min<int64_t>(length, info.effWidth);
    for (int64_t i = 0; i + 2 < n; i += 3)
        std::swap(buffer[i], buffer[i + 2]);
}

CRaster::RGBQUAD CRaster::RGBtoRGBQUAD(COLORREF cr)
{
    // The low byte of cr is red: 0x00FF8000 gives blue 255, green 128, red 0.
    return RGBQUAD{static_cast<uint8_t>((cr >> 16) & 0xFF), static_cast<uint8_t>((cr >> 8) & 0xFF),
                   static_cast<uint8_t>(cr & 0xFF), 0};
}

CRaster::COLORREF CRaster::RGBQUADtoRGB(RGBQUAD c)
{
    // The reverse of RGBtoRGBQUAD; the reserved byte is dropped.
    return static_cast<COLORREF>(c.rgbRed) | (static_cast<COLORREF>(c.rgbGreen) << 8) |
           (static_cast<COLORREF>(c.rgbBlue) << 16);
}

bool CRaster::IsTransparent(int32_t x, int32_t y) const
{
    if (!dib)
        return false;
    // With a transparent index set, palette images compare indexes, and true-colour images compare
    // only transColor's red, green and blue.
    if (info.transIndex >= 0) {
        if (head.biClrUsed)
            return GetPixelIndex(x, y) == static_cast<uint8_t>(info.transIndex);
        const RGBQUAD c = GetPixelColor(x, y, false);
        return c.rgbBlue == info.transColor.rgbBlue && c.rgbGreen == info.transColor.rgbGreen &&
               c.rgbRed == info.transColor.rgbRed;
    }
    // Otherwise a pixel is transparent only when its alpha is 0.
    if (alpha)
        return AlphaGet(x, y) == 0;
    return false;
}

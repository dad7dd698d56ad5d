// The alpha plane of CRaster and the alpha kept in palette entries.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imagecodec/core/Raster.h"

// Offset of (x, y) in the alpha plane: rows are stored one after another, one byte per pixel, with
// a stride of exactly the width and no padding. For example, width 10 and (3, 2) give 2 * 10 + 3 =
// 23. The arithmetic is done in size_t so the product is not done in int32_t.
size_t CRaster::PlaneIndex(int32_t x, int32_t y) const
{
    return static_cast<size_t>(y) * static_cast<size_t>(GetWidth()) + static_cast<size_t>(x);
}

bool CRaster::AlphaCreate()
{
    // An existing plane is kept as it is, so calling this again never resets levels already set.
    if (alpha)
        return true;
    alpha = NewPlane();
    if (!alpha)
        return false;
    // A new plane starts fully opaque (255), so creating it leaves how the image looks unchanged.
    std::memset(alpha, 255, static_cast<size_t>(GetWidth()) * GetHeight());
    return true;
}

void CRaster::AlphaDelete()
{
    std::free(alpha);
    // Resetting to null lets the other Alpha* calls see that there is no plane, and lets
    // AlphaCreate make a fresh one.
    alpha = nullptr;
}

void CRaster::AlphaClear()
{
    // The cast makes the argument exactly uint8_t, so the whole-plane overload is chosen.
    AlphaSet(static_cast<uint8_t>(0));
}

void CRaster::AlphaSet(uint8_t level)
{
    if (alpha)
        std::memset(alpha, level, static_cast<size_t>(GetWidth()) * GetHeight());
}

void CRaster::AlphaSet(int32_t x, int32_t y, uint8_t level)
{
    // A missing plane or a point outside the image is ignored without any report.
    if (alpha && IsInside(x, y))
        alpha[PlaneIndex(x, y)] = level;
}

bool CRaster::AlphaSet(const CRaster& from)
{
    // The source must be greyscale and the same size; each source pixel's palette index becomes
    // that pixel's alpha level.
    if (!from.IsGrayScale() || from.GetWidth() != GetWidth() || from.GetHeight() != GetHeight())
        return false;
    // AlphaCreate runs only after the checks pass; if a plane already exists, it is overwritten
    // row by row.
    if (!dib || !from.dib || !AlphaCreate())
        return false;
    const auto width = static_cast<int32_t>(GetWidth());
    const auto height = static_cast<int32_t>(GetHeight());
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* dst = alpha + PlaneIndex(0, y);
        if (from.GetBpp() == 8) {
            std::memcpy(dst, from.GetBits(static_cast<uint32_t>(y)), static_cast<size_t>(width));
        } else {
            // Packed rows hold fewer bytes than pixels: take the indices.
            for (int32_t x = 0; x < width; ++x)
                dst[x] = from.BlindGetPixelIndex(x, y);
        }
    }
    return true;
}

uint8_t CRaster::AlphaGet(int32_t x, int32_t y) const
{
    if (alpha && IsInside(x, y))
        return alpha[PlaneIndex(x, y)];
    // Zero, the fully transparent level, is also what a missing plane or an outside point returns.
    return 0;
}

uint8_t CRaster::BlindAlphaGet(int32_t x, int32_t y) const
{
    // Nothing is checked here: the caller must know that the plane exists and that (x, y) is
    // inside.
    return alpha[PlaneIndex(x, y)];
}

uint8_t* CRaster::AlphaGetPointer(int32_t x, int32_t y) const
{
    if (alpha && IsInside(x, y))
        return alpha + PlaneIndex(x, y);
    return nullptr;
}

void CRaster::AlphaInvert()
{
    if (!alpha)
        return;
    const size_t n = static_cast<size_t>(GetWidth()) * GetHeight();
    for (size_t i = 0; i < n; ++i)
        alpha[i] = static_cast<uint8_t>(255 - alpha[i]);
}

bool CRaster::AlphaCopy(const CRaster& from)
{
    if (!from.alpha || from.GetWidth() != GetWidth() || from.GetHeight() != GetHeight())
        return false;
    if (!alpha) {
        alpha = NewPlane();
        if (!alpha)
            return false;
    }
    std::memcpy(alpha, from.alpha, static_cast<size_t>(GetWidth()) * GetHeight());
    // alphaMax is copied as well, so AlphaStrip scales the copied levels the same way the source
    // would.
    info.alphaMax = from.info.alphaMax;
    return true;
}

bool CRaster::AlphaFlip()
{
    if (!alpha)
        return false;
    // The result is built in a new plane and swapped in afterwards, so a failed allocation leaves
    // the old plane untouched.
    uint8_t* flipped = NewPlane();
    if (!flipped)
        return false;
    const auto height = static_cast<int32_t>(GetHeight());
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(flipped + PlaneIndex(0, y), alpha + PlaneIndex(0, height - 1 - y), GetWidth());
    std::free(alpha);
    alpha = flipped;
    return true;
}

bool CRaster::AlphaMirror()
{
    if (!alpha)
        return false;
    uint8_t* mirrored = NewPlane();
    if (!mirrored)
        return false;
    const auto width = static_cast<int32_t>(GetWidth());
    const auto height = static_cast<int32_t>(GetHeight());
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* src = alpha + PlaneIndex(0, y);
        uint8_t* dst = mirrored + PlaneIndex(0, y);
        for (int32_t x = 0; x < width; ++x)
            dst[x] = src[width - 1 - x];
    }
    std::free(alpha);
    alpha = mirrored;
    return true;
}

namespace {

// An 8-bit grey image of the source's size whose index at each pixel is
// `value(x, y)`, handed over into `dest`.
template <class Value>
bool SplitToGrey(const CRaster& source, CRaster* dest, Value value)
{
    CRaster grey;
    if (!grey.Create(source.GetWidth(), source.GetHeight(), 8, 0))
        return false;
    // The grey palette makes each 8-bit index equal to its grey level.
    grey.SetGrayPalette();
    const auto width = static_cast<int32_t>(source.GetWidth());
    const auto height = static_cast<int32_t>(source.GetHeight());
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = grey.GetBits(static_cast<uint32_t>(y));
        for (int32_t x = 0; x < width; ++x)
            row[x] = value(x, y);
    }
    return dest->Transfer(grey);
}

} // namespace

bool CRaster::AlphaSplit(CRaster* dest) const
{
    // Writing into this image itself is refused, because Transfer would replace the image while
    // its alpha is still being read.
    if (!alpha || !dest || dest == this)
        return false;
    return SplitToGrey(*this, dest, [this](int32_t x, int32_t y) { return BlindAlphaGet(x, y); });
}

void CRaster::AlphaStrip()
{
    const bool paletteAlpha = AlphaPaletteIsValid();
    if (!dib || (!alpha && !paletteAlpha))
        return;
    // Transparent parts are blended over info.transColor.
    const RGBQUAD background = info.transColor;
    const auto width = static_cast<int32_t>(GetWidth());
    const auto height = static_cast<int32_t>(GetHeight());
    const auto blend = [&](int32_t x, int32_t y) {
        const RGBQUAD c = GetPixelColor(x, y, true);
        // The plane level is scaled by alphaMax: plane 128 with alphaMax 255 gives 128. With no
        // plane, alphaMax is used alone.
        int a = alpha ? (BlindAlphaGet(x, y) * info.alphaMax) / 255 : info.alphaMax;
        if (GetBpp() != 24 && paletteAlpha)
            a = (c.rgbReserved * a) / 255;
        // A linear blend: with a = 128, background 0 and foreground 255, the result is 255 * 128 /
        // 255 = 128.
        const auto mix = [a](int bg, int fg) { return static_cast<uint8_t>((bg * (255 - a) + fg * a) / 255); };
        return RGBQUAD{mix(background.rgbBlue, c.rgbBlue), mix(background.rgbGreen, c.rgbGreen),
                       mix(background.rgbRed, c.rgbRed), 0};
    };

    // 24-bit pixels are overwritten in place and the plane is then dropped.
    if (GetBpp() == 24) {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const RGBQUAD c = blend(x, y);
                uint8_t* p = BlindGetPixelPointer(x, y);
                p[0] = c.rgbBlue;
                p[1] = c.rgbGreen;
                p[2] = c.rgbRed;
            }
        }
        AlphaDelete();
        return;
    }
    // Other depths are redrawn into a new 24-bit image, which replaces this one. If that image
    // cannot be made, this image is left unchanged.
    CRaster flat(GetWidth(), GetHeight(), 24, info.type);
    if (!flat.IsValid())
        return;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            flat.SetPixelColor(x, y, blend(x, y));
    Transfer(flat);
}

bool CRaster::AlphaPaletteIsValid() const
{
    const RGBQUAD* pal = GetPalette();
    if (!pal)
        return false;
    // Palette alpha counts only when some used entry has a nonzero reserved byte; all zeros mean
    // no alpha.
    for (uint32_t i = 0; i < head.biClrUsed; ++i)
        if (pal[i].rgbReserved != 0)
            return true;
    return false;
}

void CRaster::AlphaPaletteClear()
{
    RGBQUAD* pal = GetPalette();
    if (!pal)
        return;
    for (uint32_t i = 0; i < head.biClrUsed; ++i)
        pal[i].rgbReserved = 0;
    // A palette entry has changed, so info.nearestValid is set to false.
    info.nearestValid = false;
}

bool CRaster::AlphaPaletteSplit(CRaster* dest) const
{
    if (!AlphaPaletteIsValid() || !dest || dest == this)
        return false;
    return SplitToGrey(*this, dest, [this](int32_t x, int32_t y) { return GetPixelColor(x, y, true).rgbReserved; });
}

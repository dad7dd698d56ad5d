// Small images with known pixels for the transform tests.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "imagecodec/core/Raster.h"

namespace TransformTestImages {

using RGBQUAD = CRaster::RGBQUAD;

// Colour as 0xRRGGBB.
inline uint32_t Rgb(const RGBQUAD& c)
{
    return (uint32_t{c.rgbRed} << 16) | (uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
}

inline RGBQUAD Quad(uint32_t rgb, uint8_t a = 0)
{
    return RGBQUAD{uint8_t(rgb & 0xFF), uint8_t((rgb >> 8) & 0xFF), uint8_t((rgb >> 16) & 0xFF), a};
}

// A 24-bit image whose pixel (x, y) has colour f(x, y) (0xRRGGBB).
template <class F>
CRaster MakeRgb(int w, int h, F f)
{
    CRaster image{uint32_t(w), uint32_t(h), 24};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixelColor(x, y, Quad(f(x, y)));
    return image;
}

// A palette image of the given depth with index f(x, y) at (x, y); the
// palette holds distinct colours.
template <class F>
CRaster MakeIndexed(int w, int h, int bpp, F f)
{
    CRaster image{uint32_t(w), uint32_t(h), uint32_t(bpp)};
    for (uint32_t i = 0; i < image.GetNumColors(); ++i)
        image.SetPaletteColor(uint8_t(i), uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixelIndex(x, y, uint8_t(f(x, y)));
    return image;
}

// Every pixel's colour, bottom row first.
inline std::vector<uint32_t> Pixels(const CRaster& image)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < int(image.GetHeight()); ++y)
        for (int x = 0; x < int(image.GetWidth()); ++x)
            out.push_back(Rgb(image.GetPixelColor(x, y, false)));
    return out;
}

inline CRaster RandomRgb(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    return MakeRgb(w, h, [&](int, int) { return uint32_t(rng() & 0xFFFFFF); });
}

} // namespace TransformTestImages

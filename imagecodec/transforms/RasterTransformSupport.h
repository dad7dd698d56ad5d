// Small numeric helpers shared by the transforms of the image library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "imagecodec/core/Raster.h"

namespace RasterTransformSupport {

// Integer part toward zero, kept inside the 32-bit range: far-off or
// non-finite coordinates land far outside every image instead of being
// converted out of range.
inline int32_t TruncToInt(float v)
{
    if (v > -2.0e9f && v < 2.0e9f)
        return static_cast<int32_t>(v);
    return v > 0 ? 2000000000 : -2000000000;
}

inline int32_t TruncToInt(double v)
{
    if (v > -2.0e9 && v < 2.0e9)
        return static_cast<int32_t>(v);
    return v > 0 ? 2000000000 : -2000000000;
}

// Integer part toward zero, minus one below zero: the first pixel column or
// row of an interpolation block.
inline int32_t BlockStart(float v)
{
    return TruncToInt(v) - (v < 0 ? 1 : 0);
}

// An interpolated channel sum rounded to the nearest byte value; sums from
// non-finite points come out as 0.
inline uint8_t RoundChannel(float v)
{
    if (!(v > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::lround(std::min(v, 255.0f)));
}

// The kernel of a 4-tap interpolation method, null for nearest pixel,
// bilinear (and unknown method numbers) and Lanczos (12 taps, radius 6).
using Kernel = float (*)(float);
Kernel KernelOf(CRaster::InterpolationMethod method);

// A weighted channel sum divided by the weights' total, clamped and
// truncated. The small allowance keeps a sum that float rounding left a hair
// below a whole value (a flat area, say) at that value.
inline uint8_t AverageChannel(float sum, float surface)
{
    const float v = sum / surface + 1e-3f;
    if (!(v > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(v, 255.0f));
}

// The colour stored at a pixel inside the image with its alpha: the alpha
// plane's value when there is one, else the palette entry's alpha byte (0 in
// a true-colour image).
inline CRaster::RGBQUAD StoredColor(const CRaster& image, int32_t x, int32_t y)
{
    CRaster::RGBQUAD c = image.GetPixelColor(x, y, true);
    if (!image.IsIndexed() && !image.AlphaIsValid())
        c.rgbReserved = 0;
    return c;
}

} // namespace RasterTransformSupport

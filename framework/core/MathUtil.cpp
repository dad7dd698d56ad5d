#include "framework/core/MathUtil.h"

#include <bit>
#include <cmath>

float SinF(float angle)
{
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

float CosF(float angle)
{
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

float InvSqrtFast(float value)
{
    const uint32_t bits = 0x5f3759dfu - (std::bit_cast<uint32_t>(value) >> 1);
    const float y = std::bit_cast<float>(bits);
    return y * (1.5f - 0.4999f * value * y * y);
}

void ArgbToFloats(uint32_t argb, engColor& out)
{
    out.a = static_cast<float>((argb >> 24) & 0xFF) / 255.0f;
    out.r = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out.g = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out.b = static_cast<float>(argb & 0xFF) / 255.0f;
}

namespace GF {

namespace {

// component × 255 truncated toward zero. Components outside 0..1 (sums of
// colours, for instance) are clamped: converting a negative or too large
// float to an integer byte is undefined and would corrupt the neighbouring
// channels.
uint32_t ChannelByte(float c)
{
    const float v = c * 255.0f;
    if (!(v > 0.0f))  // also NaN
        return 0;
    if (v >= 255.0f)
        return 255;
    return static_cast<uint32_t>(v);
}

}  // namespace

uint32_t ColorToARGB(const engColor& color)
{
    return (ChannelByte(color.a) << 24) | (ChannelByte(color.r) << 16) | (ChannelByte(color.g) << 8) |
           ChannelByte(color.b);
}

bool NormalizeRect(TRect<int>& out, const TRect<int>& in)
{
    // Widths are computed in 64 bits: edges far apart must not overflow.
    const int64_t width = int64_t(in.right) - in.left;
    const int64_t height = int64_t(in.bottom) - in.top;
    if (width >= 1 && height > 0) {
        out = in;
        return true;
    }
    out = TRect<int>{};
    return false;
}

bool IntersectRect(TRect<int>& out, const TRect<int>& a, const TRect<int>& b)
{
    const bool aFilled = int64_t(a.right) - a.left > 0 && int64_t(a.bottom) - a.top > 0;
    const bool bFilled = int64_t(b.right) - b.left > 0 && int64_t(b.bottom) - b.top > 0;
    if (!aFilled || !bFilled) {
        out = TRect<int>{};
        return false;
    }
    const TRect<int> overlap{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                             a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return NormalizeRect(out, overlap);
}

}  // namespace GF

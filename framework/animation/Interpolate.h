// GF::Interpolate: the linear blend from one parameter value to another at a
// fraction f, per component, computed in double precision and rounded once
// (integers truncated toward zero). Value types without a blend have none.
#pragma once

#include <cstdint>

#include "framework/core/EngColor.h"
#include "framework/core/Point.h"

namespace GF {

inline double BlendComponent(double from, double to, float f)
{
    const double fd = f;
    return from * (1.0 - fd) + to * fd;
}

inline void Interpolate(int32_t& out, int32_t from, int32_t to, float f)
{
    // Truncation toward zero, kept inside the int range for wild fractions.
    const double v = BlendComponent(from, to, f);
    if (v >= 2147483647.0)
        out = INT32_MAX;
    else if (v <= -2147483648.0)
        out = INT32_MIN;
    else if (v == v)
        out = static_cast<int32_t>(v);
}

inline void Interpolate(float& out, float from, float to, float f)
{
    out = static_cast<float>(BlendComponent(from, to, f));
}

inline void Interpolate(TPoint<float>& out, const TPoint<float>& from, const TPoint<float>& to, float f)
{
    Interpolate(out.x, from.x, to.x, f);
    Interpolate(out.y, from.y, to.y, f);
}

inline void Interpolate(engColor& out, const engColor& from, const engColor& to, float f)
{
    Interpolate(out.r, from.r, to.r, f);
    Interpolate(out.g, from.g, to.g, f);
    Interpolate(out.b, from.b, to.b, f);
    Interpolate(out.a, from.a, to.a, f);
}

template <class T>
concept Interpolable = requires(T& out, const T& v, float f) { Interpolate(out, v, v, f); };

}  // namespace GF

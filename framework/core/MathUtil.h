// Small value routines used everywhere: float sine and cosine computed in
// double precision, the fast inverse square root, colour packing and the
// integer rectangle helpers.
#pragma once

#include <cstdint>

#include "framework/core/EngColor.h"
#include "framework/core/Rect.h"

// Sine and cosine of a float angle in radians, computed in double precision.
float SinF(float angle);
float CosF(float angle);

// 1/sqrt(value) by the bit trick with one Newton step (constant 0.4999).
float InvSqrtFast(float value);

// Unpacks ARGB into four floats (each byte ÷ 255).
void ArgbToFloats(uint32_t argb, engColor& out);

namespace GF {

// Packs a colour to ARGB, each component × 255 truncated toward zero.
uint32_t ColorToARGB(const engColor& color);

// A rectangle with width >= 1 and height > 0 is copied and true returned;
// any other becomes all zeros and false.
bool NormalizeRect(TRect<int>& out, const TRect<int>& in);

// The overlap of two non-empty rectangles (then normalised); all zeros and
// false when either is empty or they do not overlap.
bool IntersectRect(TRect<int>& out, const TRect<int>& a, const TRect<int>& b);

}  // namespace GF

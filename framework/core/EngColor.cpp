/*
 * Bridges engColor to the packed ARGB conversions in MathUtil.
 */
#include "framework/core/EngColor.h"

#include "framework/core/MathUtil.h"

void engColor::SetHWColor(uint32_t argb)
{
    ArgbToFloats(argb, *this);
}

uint32_t engColor::GetHWColor() const
{
    return GF::ColorToARGB(*this);
}

#include "framework/core/Mouse.h"

namespace GF {

namespace {

// Truncation toward zero. A position outside the int range (a display
// scale of 0 gives infinity) has no integer value; it is held at the range's
// ends, and NaN becomes 0.
int TruncateToInt(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0f)
        return 2147483647;
    if (v <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

}  // namespace

void CMouse::SetPosition(float x, float y)
{
    m_fx = x;
    m_fy = y;
    m_x = TruncateToInt(x);
    m_y = TruncateToInt(y);
}

}  // namespace GF

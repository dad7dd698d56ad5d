#include "framework/core/Vector2.h"

#include <cmath>

#include "framework/core/MathUtil.h"

Vector2& Vector2::Normalize()
{
    return *this *= InvSqrtFast(Dot(*this));
}

float Vector2::Angle(const Vector2& v) const
{
    Vector2 a = *this;
    Vector2 b = v;
    a.Normalize();
    b.Normalize();
    float d = a.Dot(b);
    // The fast square root can push the dot product of parallel vectors a
    // hair past 1, where acos has no value.
    if (d > 1.0f)
        d = 1.0f;
    if (d < -1.0f)
        d = -1.0f;
    return static_cast<float>(std::acos(d));
}

float Vector2::Angle() const
{
    return static_cast<float>(std::atan2(y, x));
}

Vector2& Vector2::Rotate(float angle)
{
    const float c = CosF(angle);
    const float s = SinF(angle);
    const float nx = c * x - s * y;
    const float ny = s * x + c * y;
    x = nx;
    y = ny;
    return *this;
}

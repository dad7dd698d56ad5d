// A vector of two floats with the arithmetic the engine's companion classes
// and particle systems use.
#pragma once

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float px, float py) : x(px), y(py) {}

    void Set(float px, float py)
    {
        x = px;
        y = py;
    }

    Vector2 operator+(const Vector2& v) const { return {x + v.x, y + v.y}; }
    Vector2 operator-(const Vector2& v) const { return {x - v.x, y - v.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2& operator+=(const Vector2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const Vector2&) const = default;

    float Dot(const Vector2& v) const { return x * v.x + y * v.y; }
    // Scales to unit length with the fast inverse square root.
    Vector2& Normalize();
    // The angle between this vector and v (radians, 0..pi).
    float Angle(const Vector2& v) const;
    // The direction of this vector, atan2(y, x).
    float Angle() const;
    Vector2& Rotate(float angle);
};

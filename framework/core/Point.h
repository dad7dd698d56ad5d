// A 2-D point of int or float coordinates.
#pragma once

namespace GF {

// A value type with member-wise arithmetic. operator* scales both coordinates by one scalar; for
// example, (2,3)*4 gives (8,12).
template <class T>
struct TPoint {
    T x{};
    T y{};

    constexpr TPoint() = default;
    constexpr TPoint(T px, T py) : x(px), y(py) {}

    constexpr TPoint operator+(const TPoint& o) const { return {x + o.x, y + o.y}; }
    constexpr TPoint operator-(const TPoint& o) const { return {x - o.x, y - o.y}; }
    constexpr TPoint operator*(T s) const { return {x * s, y * s}; }
    constexpr TPoint& operator+=(const TPoint& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    // Two points are equal only when both coordinates match.
    constexpr bool operator==(const TPoint&) const = default;
};

}  // namespace GF

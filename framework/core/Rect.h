// An axis-aligned rectangle given by its left, top, right and bottom edges
// (right and bottom exclusive), as the framework's rectangle helpers use it.
#pragma once

namespace GF {

template <class T>
struct TRect {
    T left{};
    T top{};
    T right{};
    T bottom{};

    constexpr T Width() const { return right - left; }
    constexpr T Height() const { return bottom - top; }
    constexpr bool operator==(const TRect&) const = default;
};

}  // namespace GF

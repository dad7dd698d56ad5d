// The engine's colour value: four floats red, green, blue, alpha in 0..1,
// converted to and from packed 32-bit ARGB.
#pragma once

#include <cstdint>

struct engColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr engColor() = default;
    constexpr engColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Each byte of the packed colour divided by 255.
    explicit engColor(uint32_t argb) { SetHWColor(argb); }

    void SetHWColor(uint32_t argb);
    // Each component × 255 truncated toward zero (clamped to 0..255 first so
    // that out-of-range components cannot spill into their neighbours).
    uint32_t GetHWColor() const;

    engColor operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    engColor operator+(const engColor& c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    engColor& operator*=(float s) { return *this = *this * s; }
    engColor& operator+=(const engColor& c) { return *this = *this + c; }
    bool operator==(const engColor&) const = default;
};

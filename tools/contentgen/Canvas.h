// An RGBA image in memory (straight alpha, rows top to bottom) with the few
// drawing operations the sample textures need: fills, gradients, rounded
// panels, soft discs and coverage masks such as rendered glyphs.
#pragma once

#include <cstdint>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }  // R, G, B, A per pixel
    Rgba at(int x, int y) const;
    // Replaces one pixel (no blending); nothing outside the canvas.
    void set(int x, int y, Rgba colour);

    void fill(Rgba colour);
    // Vertical gradient over the rectangle, from `top` on its first row to
    // `bottom` on its last.
    void verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    // A rectangle with rounded corners and an optional border, anti-aliased.
    void roundedRect(int x, int y, int w, int h, float radius, Rgba fillColour, Rgba border, float borderWidth);
    // The same with a fill that runs from `top` on the first row to `bottom`
    // on the last.
    void roundedRectGradient(int x, int y, int w, int h, float radius, Rgba top, Rgba bottom, Rgba border,
                             float borderWidth);
    // A soft shadow under a rounded rectangle: `colour` fading out over
    // `blur` pixels beyond the rectangle's edge.
    void roundedShadow(int x, int y, int w, int h, float radius, float blur, Rgba colour);
    // A disc whose alpha falls off over `softness` pixels at its edge.
    void disc(float cx, float cy, float radius, float softness, Rgba colour);
    // A five-pointed star.
    void star(float cx, float cy, float outer, float inner, Rgba colour);
    // Blends `colour` through an 8-bit coverage mask placed at (x, y).
    void drawMask(int x, int y, const uint8_t* mask, int w, int h, int pitch, Rgba colour);
    // Blends `colour` over the pixel with the given coverage (0..1).
    void blend(int x, int y, Rgba colour, float coverage);

private:
    int m_width;
    int m_height;
    std::vector<uint8_t> m_pixels;
};

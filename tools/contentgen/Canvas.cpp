/*
 * Draws into a flat buffer of R, G, B, A bytes per pixel, row after row, whose size is fixed at
 * construction. Every drawing operation clips to the canvas itself, so a shape may lie partly or
 * wholly outside it. Rounded rectangles and shadows get their per-pixel coverage from a signed
 * distance, discs from the radial distance, the star from 16 samples per pixel and masks from
 * their bytes. Each of these hands its coverage to blend, which composites straight-alpha
 * source-over. set, fill and verticalGradient write bytes directly, with no blending.
 */
#include "tools/contentgen/Canvas.h"

#include <algorithm>
#include <cmath>

// A size below 1 is raised to 1, so the buffer is never empty; a 3 x 2 canvas holds 24 bytes, all
// zero (transparent black).
Canvas::Canvas(int width, int height)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)),
      m_pixels(static_cast<size_t>(m_width) * m_height * 4, 0)
{
}

Rgba Canvas::at(int x, int y) const
{
    // Outside the canvas the result is the default Rgba, with all channels zero.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    // Pixel (2, 1) on a width of 3 starts at byte (1 * 3 + 2) * 4 = 20; the size_t cast makes the
    // product be computed in size_t rather than int.
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::set(int x, int y, Rgba colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void Canvas::fill(Rgba colour)
{
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = colour.r;
        m_pixels[i + 1] = colour.g;
        m_pixels[i + 2] = colour.b;
        m_pixels[i + 3] = colour.a;
    }
}

void Canvas::verticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom)
{
    for (int row = 0; row < h; ++row) {
        // Integer interpolation keeps the bytes identical on every machine.
        const int t = h > 1 ? row * 255 / (h - 1) : 0;
        // t runs from 0 to 255 down the rows and mix rounds to nearest. For h = 3, row 1 gets t =
        // 255 / 2 = 127, and a channel going from 0 to 255 becomes (255 * 127 + 127) / 255 = 127.
        // With h = 1 the single row is `top`.
        auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * (255 - t) + b * t + 127) / 255); };
        const Rgba c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
        for (int col = 0; col < w; ++col) {
            const int px = x + col, py = y + row;
            // Pixels off the canvas are skipped one at a time, so a partly visible rectangle still
            // draws its visible part.
            if (px < 0 || py < 0 || px >= m_width || py >= m_height)
                continue;
            uint8_t* p = &m_pixels[(static_cast<size_t>(py) * m_width + px) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

void Canvas::blend(int x, int y, Rgba colour, float coverage)
{
    // Pixels off the canvas and zero coverage leave nothing to do; coverage above 1 is capped to 1
    // below.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f)
        return;
    uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    // sa is the effective source alpha and oa the resulting alpha; each channel is the
    // alpha-weighted average divided back by oa. An opaque colour at coverage 0.5 over a
    // transparent pixel gives sa = oa = 0.5, the channels take the colour unchanged, and alpha
    // becomes lround(127.5) = 128.
    const float sa = colour.a / 255.0f * std::min(coverage, 1.0f);
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    // When both alphas are zero the pixel stays as it is, which also keeps the channel formula
    // from dividing by zero.
    if (oa <= 0.0f)
        return;
    auto channel = [&](uint8_t s, uint8_t d) {
        const float v = (s * sa + d * da * (1.0f - sa)) / oa;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
    };
    p[0] = channel(colour.r, p[0]);
    p[1] = channel(colour.g, p[1]);
    p[2] = channel(colour.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

namespace {

// Signed distance from the pixel centre (px, py) to a rounded rectangle
// centred on (cx, cy) with half sizes hw, hh: negative inside.
float roundedDistance(int px, int py, float cx, float cy, float hw, float hh, float radius)
{
    // q is how far the pixel centre lies beyond the radius-shrunk inner box on each axis. With hw
    // = 10, hh = 5 and radius 2, the centre pixel gives q = (-8, -3) and a result of 0 + (-3) - 2
    // = -5, five pixels inside the nearer edge.
    const float qx = std::fabs(px + 0.5f - cx) - (hw - radius);
    const float qy = std::fabs(py + 0.5f - cy) - (hh - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Integer interpolation keeps the bytes identical on every machine.
Rgba mix(Rgba a, Rgba b, int t, int range)
{
    // A range of 0 or less, as for a one-row rectangle, yields a. Otherwise the result rounds to
    // nearest: range 4 and t = 2, going from 0 to 200, gives (400 + 2) / 4 = 100.
    if (range <= 0)
        return a;
    auto m = [t, range](uint8_t u, uint8_t v) { return static_cast<uint8_t>((u * (range - t) + v * t + range / 2) / range); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace

void Canvas::roundedRect(int x, int y, int w, int h, float radius, Rgba fillColour, Rgba border, float borderWidth)
{
    roundedRectGradient(x, y, w, h, radius, fillColour, fillColour, border, borderWidth);
}

void Canvas::roundedRectGradient(int x, int y, int w, int h, float radius, Rgba top, Rgba bottom, Rgba border,
                                 float borderWidth)
{
    const float hw = w * 0.5f, hh = h * 0.5f;
    const float cx = x + hw, cy = y + hh;
    // The radius cannot exceed half the width or height, so a radius of 100 on a 20 x 10 rectangle
    // becomes 5.
    radius = std::min({radius, hw, hh});
    for (int py = y; py < y + h; ++py) {
        // The row offset is taken against h - 1, so the first row is `top` and the last is
        // `bottom`.
        const Rgba fillColour = mix(top, bottom, py - y, h - 1);
        for (int px = x; px < x + w; ++px) {
            const float dist = roundedDistance(px, py, cx, cy, hw, hh, radius);
            // One pixel of anti-aliasing is centred on the edge: a pixel centre exactly on the
            // edge (dist 0) gets coverage 0.5.
            const float cover = std::clamp(0.5f - dist, 0.0f, 1.0f);
            if (cover <= 0.0f)
                continue;
            // The border is the band within borderWidth of the edge. With a width of 2, a pixel at
            // distance -1.5 takes the border colour and one at -2.5 takes the fill.
            const bool inBorder = borderWidth > 0.0f && dist > -borderWidth;
            blend(px, py, inBorder ? border : fillColour, cover);
        }
    }
}

void Canvas::roundedShadow(int x, int y, int w, int h, float radius, float blur, Rgba colour)
{
    const float hw = w * 0.5f, hh = h * 0.5f;
    const float cx = x + hw, cy = y + hh;
    radius = std::min({radius, hw, hh});
    // The scan area grows on each side by the blur rounded up, so the fade has room outside the
    // rectangle.
    const int margin = static_cast<int>(std::ceil(blur));
    for (int py = y - margin; py < y + h + margin; ++py)
        for (int px = x - margin; px < x + w + margin; ++px) {
            const float dist = roundedDistance(px, py, cx, cy, hw, hh, radius);
            // Inside the shape t is clamped to 1, and it falls linearly to 0 at `blur` pixels
            // outside. Squaring softens the fall: at dist = blur / 2, t = 0.5 and the coverage is
            // 0.25. With no blur the shadow is the hard shape.
            const float t = blur > 0.0f ? std::clamp(1.0f - dist / blur, 0.0f, 1.0f) : (dist <= 0.0f ? 1.0f : 0.0f);
            blend(px, py, colour, t * t);
        }
}

void Canvas::disc(float cx, float cy, float radius, float softness, Rgba colour)
{
    const int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
    const int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            const float d = std::hypot(px + 0.5f - cx, py + 0.5f - cy);
            // With softness the fade lies inside the radius and is full at radius - softness;
            // without it, one pixel of anti-aliasing is centred on the circle.
            const float cover = softness > 0.0f ? std::clamp((radius - d) / softness, 0.0f, 1.0f)
                                                : std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            blend(px, py, colour, cover);
        }
}

void Canvas::star(float cx, float cy, float outer, float inner, Rgba colour)
{
    // Point-in-polygon with 4x4 supersampling for smooth edges.
    float vx[10], vy[10];
    for (int i = 0; i < 10; ++i) {
        // The ten vertices are 36 degrees apart, starting straight up with y growing downward;
        // even ones lie on the outer radius and odd ones on the inner.
        const float angle = static_cast<float>(M_PI) * (i / 5.0f) - static_cast<float>(M_PI) / 2.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        vx[i] = cx + r * std::cos(angle);
        vy[i] = cy + r * std::sin(angle);
    }
    auto inside = [&](float px, float py) {
        bool in = false;
        // An even-odd crossing test: each polygon edge that straddles the sample's row and lies to
        // its right flips `in`.
        for (int i = 0, j = 9; i < 10; j = i++)
            if ((vy[i] > py) != (vy[j] > py) && px < (vx[j] - vx[i]) * (py - vy[i]) / (vy[j] - vy[i]) + vx[i])
                in = !in;
        return in;
    };
    // This is the box around the outer circle, widened by one pixel to allow for the truncating
    // casts.
    const int x0 = static_cast<int>(cx - outer) - 1, x1 = static_cast<int>(cx + outer) + 1;
    const int y0 = static_cast<int>(cy - outer) - 1, y1 = static_cast<int>(cy + outer) + 1;
    for (int py = y0; py <= y1; ++py)
        for (int px = x0; px <= x1; ++px) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += inside(px + (sx + 0.5f) / 4.0f, py + (sy + 0.5f) / 4.0f);
            // Each pixel is sampled at 16 points on a 4 x 4 grid, so 12 hits give coverage 0.75.
            blend(px, py, colour, hits / 16.0f);
        }
}

void Canvas::drawMask(int x, int y, const uint8_t* mask, int w, int h, int pitch, Rgba colour)
{
    // pitch is the byte step from one mask row to the next and may exceed w. A mask byte of 255 is
    // full coverage, and blend drops pixels that fall off the canvas.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            blend(x + col, y + row, colour, mask[static_cast<size_t>(row) * pitch + col] / 255.0f);
}

// A reproducible photograph-like picture for the image benchmarks: smooth
// shading in several scales (sky, walls, skin), objects with soft and hard
// edges, fine texture and a little sensor noise. The same size always gives
// the same pixels (fixed seeds, integer hashing, no library randomness), so
// runs on different days and machines code and transform the same content.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imagecodec/core/Raster.h"

namespace photolike {

inline uint32_t Hash(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Hash as a value in [-1, 1).
inline float Unit(uint32_t a, uint32_t b, uint32_t c)
{
    return static_cast<float>(Hash(a, b, c) >> 8) / 8388608.0f - 1.0f;
}

// One octave of smooth lattice noise, with the lattice values of every
// channel kept per cell so a row costs a few multiplies per pixel.
struct Octave {
    int cell;
    float amplitude[3];
    uint32_t seed;
};

struct Shape {
    float cx, cy, rx, ry, edge;
    float colour[3];
    float slope[3];
};

// Pixels as bottom-up rows of blue, green, red, as the image keeps them.
inline CRaster Make(uint32_t w, uint32_t h, uint32_t seed = 1)
{
    CRaster image(w, h, 24);
    const float scale = static_cast<float>(std::max(w, h));
    const Octave octaves[] = {
        {std::max(1, static_cast<int>(scale / 3)), {70, 60, 55}, seed * 11 + 1},
        {std::max(1, static_cast<int>(scale / 12)), {30, 28, 30}, seed * 11 + 2},
        {std::max(1, static_cast<int>(scale / 48)), {14, 12, 12}, seed * 11 + 3},
        {std::max(1, static_cast<int>(scale / 300)), {7, 7, 7}, seed * 11 + 4},
        {3, {5, 5, 5}, seed * 11 + 5},
    };
    std::vector<Shape> shapes;
    for (uint32_t i = 0; i < 48; ++i) {
        Shape s{};
        s.cx = (Unit(seed, i, 1) * 0.5f + 0.5f) * static_cast<float>(w);
        s.cy = (Unit(seed, i, 2) * 0.5f + 0.5f) * static_cast<float>(h);
        s.rx = (0.02f + 0.10f * (Unit(seed, i, 3) * 0.5f + 0.5f)) * scale;
        s.ry = s.rx * (0.4f + 0.8f * (Unit(seed, i, 4) * 0.5f + 0.5f));
        s.edge = (i % 3 == 0) ? 0.7f : 1.0f + 6.0f * (Unit(seed, i, 5) * 0.5f + 0.5f);
        for (int c = 0; c < 3; ++c) {
            s.colour[c] = 128.0f + 110.0f * Unit(seed, i, 10 + c);
            s.slope[c] = 60.0f * Unit(seed, i, 20 + c) / s.ry;
        }
        shapes.push_back(s);
    }

    std::vector<float> row(3 * size_t{w});
    for (uint32_t y = 0; y < h; ++y) {
        // Smooth shading: the octaves, blended bilinearly with smoothstep.
        for (uint32_t x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(w);
            const float fy = static_cast<float>(y) / static_cast<float>(h);
            row[3 * x] = 90 + 60 * fy + 40 * fx;
            row[3 * x + 1] = 110 + 30 * fx;
            row[3 * x + 2] = 140 - 50 * fy;
        }
        for (const Octave& o : octaves) {
            const uint32_t gy = y / static_cast<uint32_t>(o.cell);
            float ty = static_cast<float>(y % static_cast<uint32_t>(o.cell)) / static_cast<float>(o.cell);
            ty = ty * ty * (3 - 2 * ty);
            for (uint32_t gx = 0; gx * static_cast<uint32_t>(o.cell) < w; ++gx) {
                float v00[3], v10[3], v01[3], v11[3];
                for (uint32_t c = 0; c < 3; ++c) {
                    v00[c] = Unit(o.seed + c, gx, gy) * o.amplitude[c];
                    v10[c] = Unit(o.seed + c, gx + 1, gy) * o.amplitude[c];
                    v01[c] = Unit(o.seed + c, gx, gy + 1) * o.amplitude[c];
                    v11[c] = Unit(o.seed + c, gx + 1, gy + 1) * o.amplitude[c];
                }
                const uint32_t x0 = gx * static_cast<uint32_t>(o.cell);
                const uint32_t x1 = std::min(w, x0 + static_cast<uint32_t>(o.cell));
                for (uint32_t x = x0; x < x1; ++x) {
                    float tx = static_cast<float>(x - x0) / static_cast<float>(o.cell);
                    tx = tx * tx * (3 - 2 * tx);
                    for (uint32_t c = 0; c < 3; ++c) {
                        const float a = v00[c] + (v10[c] - v00[c]) * tx;
                        const float b = v01[c] + (v11[c] - v01[c]) * tx;
                        row[3 * x + c] += a + (b - a) * ty;
                    }
                }
            }
        }
        // Objects: lit ellipses with a soft or hard rim.
        const auto fyRow = static_cast<float>(y);
        for (const Shape& s : shapes) {
            const float dy = (fyRow - s.cy) / s.ry;
            if (dy <= -1.2f || dy >= 1.2f)
                continue;
            const float half = s.rx * std::sqrt(std::max(0.0f, 1.44f - dy * dy));
            const auto xa = static_cast<int64_t>(std::max(0.0f, s.cx - half));
            const auto xb = static_cast<int64_t>(std::min(static_cast<float>(w) - 1, s.cx + half));
            for (int64_t x = xa; x <= xb; ++x) {
                const float dx = (static_cast<float>(x) - s.cx) / s.rx;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Distance to the rim in pixels; coverage ramps over `edge`.
                const float inside = (1.0f - r) * std::min(s.rx, s.ry) / s.edge;
                const float a = std::clamp(inside + 0.5f, 0.0f, 1.0f);
                if (a <= 0)
                    continue;
                for (int c = 0; c < 3; ++c) {
                    const float v = s.colour[c] + s.slope[c] * (fyRow - s.cy) * (1.0f - 0.3f * dx);
                    float& p = row[3 * static_cast<size_t>(x) + static_cast<size_t>(c)];
                    p += (v - p) * a;
                }
            }
        }
        uint8_t* out = image.GetBits(h - 1 - y);
        for (uint32_t x = 0; x < w; ++x) {
            // Sensor noise, a little stronger in the dark.
            const float n = Unit(seed + 99, x, y) * 2.5f + Unit(seed + 98, x, y) * 2.5f;
            for (uint32_t c = 0; c < 3; ++c) {
                const float v = row[3 * x + c] + n * (1.3f - row[3 * x + c] / 400.0f);
                out[3 * x + c] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    return image;
}

} // namespace photolike

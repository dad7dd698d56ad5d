// CMask: the per-pixel hit mask of a kitchen object, in the object's own
// (untransformed) coordinates: width x height pixels, rows top first,
// placed with its origin at the given point of the object. Files hold a
// byte a pixel (0 solid, anything else empty); the mask keeps a bit a
// pixel, each row starting on a byte of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/InputStream.h"
#include "framework/core/RefCount.h"

class CMask : public GF::CRefCount {
public:
    // Masks are drawn from object pictures of at most a few hundred pixels;
    // anything beyond this side is a damaged file.
    static constexpr int32_t kMaxSide = 2048;

    CMask() = default;
    // `bytes` holds a byte a pixel as files do; a mask whose bytes do not
    // cover its area is empty.
    CMask(int32_t width, int32_t height, int32_t originX, int32_t originY, const std::vector<uint8_t>& bytes);

    // Reads width, height, origin x, origin y (int32, little-endian) and
    // width x height bytes. False (and the mask left empty) when the sizes
    // are negative or too large or the data holds fewer bytes.
    bool Read(GF::CInputStream& in);

    // True when the point (object coordinates) lies on a solid pixel. The
    // coordinates are cut toward zero; points outside the mask miss.
    bool Hit(float x, float y) const;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    int32_t OriginX() const { return m_originX; }
    int32_t OriginY() const { return m_originY; }
    // Whether the pixel at column x, row y of the mask is solid (false
    // outside the mask).
    bool Solid(int64_t x, int64_t y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        const size_t at = static_cast<size_t>(y) * RowBytes() + static_cast<size_t>(x) / 8;
        return (m_bits[at] >> (x % 8)) & 1;
    }

private:
    size_t RowBytes() const { return (static_cast<size_t>(m_width) + 7) / 8; }
    // Sets the solid bits of row y from a byte a pixel.
    void PackRow(int32_t y, const uint8_t* bytes);

    std::vector<uint8_t> m_bits;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
};

// CMask: the per-pixel hit mask of a kitchen object, in the object's own
// (untransformed) coordinates: width x height bytes, rows top first, a byte
// of 0 solid and anything else empty, placed with its origin at the given
// point of the object.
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
    CMask(int32_t width, int32_t height, int32_t originX, int32_t originY, std::vector<uint8_t> bytes);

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
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
};

// Helpers shared by the codec tests: images with known pixels, encoding to
// and decoding from byte vectors, and a stream whose writes fail.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagecodec/core/Raster.h"
#include "imagecodec/core/RasterMemFile.h"

namespace codectest {

using Bytes = std::vector<uint8_t>;

// Encodes through the dispatch; empty on failure.
inline Bytes EncodeBytes(CRaster& image, uint32_t type)
{
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!image.Encode(buffer, size, type))
        return {};
    Bytes out(buffer, buffer + size);
    CRaster::FreeMemory(buffer);
    return out;
}

inline bool DecodeBytes(CRaster& image, const Bytes& bytes, uint32_t type)
{
    return image.Decode(bytes.data(), static_cast<uint32_t>(bytes.size()), type);
}

// A 24-bit picture with smooth gradients and some edges.
inline void FillColour(CRaster& image, uint32_t w, uint32_t h)
{
    image.Create(w, h, 24);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = image.GetBits(y);
        for (uint32_t x = 0; x < w; ++x) {
            row[3 * x] = static_cast<uint8_t>(x * 255 / (w > 1 ? w - 1 : 1));
            row[3 * x + 1] = static_cast<uint8_t>(y * 255 / (h > 1 ? h - 1 : 1));
            row[3 * x + 2] = static_cast<uint8_t>(((x / 8 + y / 8) & 1) ? 200 : 40);
        }
    }
}

// An 8-bit image with the palette (i, i, i) and index (x * 7 + y * 3) & 255.
inline void FillGrey(CRaster& image, uint32_t w, uint32_t h, uint32_t bpp = 8)
{
    image.Create(w, h, bpp);
    const uint32_t colours = image.GetNumColors();
    for (uint32_t i = 0; i < colours; ++i)
        image.SetPaletteColor(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                              static_cast<uint8_t>(i));
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            image.SetPixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(y),
                                static_cast<uint8_t>((x * 7 + y * 3) % colours));
}

// A memory stream that takes only the first `limit` bytes written.
class FailingFile : public CRasterMemFile {
public:
    explicit FailingFile(int32_t limit) : m_limit(limit) { Open(); }
    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        if (Tell() + static_cast<int64_t>(size * count) > m_limit)
            return 0;
        return CRasterMemFile::Write(buffer, size, count);
    }
    bool PutC(uint8_t c) override { return Write(&c, 1, 1) == 1; }

private:
    int32_t m_limit;
};

// Truncations and flipped bytes of a valid file; every one must decode or
// fail without touching memory it does not own.
inline std::vector<Bytes> Damaged(const Bytes& good)
{
    std::vector<Bytes> out;
    for (size_t cut : {size_t{0}, size_t{1}, size_t{8}, size_t{20}, good.size() / 4, good.size() / 2,
                       good.size() - 1}) {
        if (cut < good.size())
            out.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    uint32_t seed = 12345;
    for (int n = 0; n < 40; ++n) {
        Bytes b = good;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            const size_t at = (seed >> 8) % b.size();
            seed = seed * 1103515245u + 12345u;
            b[at] = static_cast<uint8_t>(seed >> 16);
        }
        out.push_back(std::move(b));
    }
    return out;
}

} // namespace codectest

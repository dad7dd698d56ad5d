// Building blocks of the codec tests: little-endian bytes, random pictures,
// encoding to bytes, the table check of damaged files and the round trip
// through a codec (checked against ImageMagick where it is installed).
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "imagecodec/core/Raster.h"
#include "tests/imagecodec/formats/MagickReference.h"

namespace codectest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

inline Bytes RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto& b : out)
        b = uint8_t(rng());
    return out;
}

// Random pixels and palette; 32 means 24 bits with a random alpha plane.
inline CRaster RandomImage(uint32_t width, uint32_t height, uint32_t bpp, unsigned seed)
{
    std::mt19937 rng(seed);
    CRaster image(width, height, bpp);
    for (uint32_t i = 0; i < image.GetNumColors(); ++i)
        image.SetPaletteColor(uint8_t(i), uint8_t(rng()), uint8_t(rng()), uint8_t(rng()));
    for (int32_t y = 0; y < int32_t(height); ++y)
        for (int32_t x = 0; x < int32_t(width); ++x)
            image.SetPixelColor(x, y, CRaster::RGBQUAD{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 0});
    if (bpp == 32) {
        image.AlphaCreate();
        for (int32_t y = 0; y < int32_t(height); ++y)
            for (int32_t x = 0; x < int32_t(width); ++x)
                image.AlphaSet(x, y, uint8_t(1 + rng() % 255));
    }
    return image;
}

inline Bytes Encoded(CRaster& image, uint32_t type)
{
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    EXPECT_TRUE(image.Encode(buffer, size, type)) << image.GetLastError();
    Bytes out(buffer, buffer + size);
    CRaster::FreeMemory(buffer);
    return out;
}

struct DamagedCase {
    const char* name;
    Bytes file;
    const char* text;
};

// Each file fails to decode as `type`, leaves no image and says why.
inline void ExpectFailures(const std::vector<DamagedCase>& cases, uint32_t type)
{
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRaster image;
        EXPECT_FALSE(image.Decode(c.file.data(), uint32_t(c.file.size()), type));
        EXPECT_FALSE(image.IsValid());
        EXPECT_STREQ(image.GetLastError(), c.text);
    }
}

// Encodes, decodes again with detection and compares; ImageMagick decodes
// the same bytes when `magickFormat` is given and it is installed.
inline void ExpectRoundTrip(CRaster& image, uint32_t type, const char* magickFormat, bool alpha)
{
    const Bytes file = Encoded(image, type);
    CRaster back;
    ASSERT_TRUE(back.Decode(file.data(), uint32_t(file.size()), 0)) << back.GetLastError();
    EXPECT_EQ(back.GetType(), type);
    EXPECT_TRUE(magick::SamePixels(magick::FromImage(back), magick::FromImage(image), alpha));
    if (magickFormat && magick::Available()) {
        EXPECT_TRUE(magick::SamePixels(magick::FromImage(image), magick::Decode(file, magickFormat), alpha));
    }
}

} // namespace codectest

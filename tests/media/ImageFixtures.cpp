/*
 * Builds image files in memory for tests. EncodeJp2 splits RGBA pixels into four component planes
 * and hands them to the JPEG 2000 test encoder. EncodeGif fills a palette raster bottom-up and
 * copies the encoded bytes out of the library's buffer, and EncodeGreyGif feeds it a palette where
 * index i is grey i. FromBgra unpacks one packed colour. A raster that cannot be created or
 * encoded is reported through ADD_FAILURE and gives an empty vector.
 */
#include "tests/media/ImageFixtures.h"

#include <gtest/gtest.h>

#include "imagecodec/core/Raster.h"
#include "tests/support/J2kTestImage.h"

std::vector<uint8_t> EncodeJp2(int width, int height, const std::vector<Rgba8>& pixels)
{
    // There are four planes, indexed r, g, b, a; each holds its channel in the caller's pixel
    // order.
    J2kTestImage img{width, height, 4, 8, false, std::vector<std::vector<int>>(4)};
    for (auto& plane : img.planes)
        plane.reserve(pixels.size());
    for (const Rgba8& p : pixels) {
        img.planes[0].push_back(p.r);
        img.planes[1].push_back(p.g);
        img.planes[2].push_back(p.b);
        img.planes[3].push_back(p.a);
    }
    return EncodeJ2k(img, true);
}

std::vector<uint8_t> EncodeGif(int width, int height, const std::vector<uint8_t>& indices,
                               const std::vector<Rgba8>& palette)
{
    CRaster image(0);
    if (!image.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, 0)) {
        ADD_FAILURE() << "CRaster::Create";
        return {};
    }
    // Palette entries past index 255 are ignored, and alpha is never passed on because only r, g
    // and b are set.
    for (size_t i = 0; i < palette.size() && i < 256; ++i)
        image.SetPaletteColor(static_cast<uint8_t>(i), palette[i].r, palette[i].g, palette[i].b);
    // The image stores rows bottom-up.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelIndex(x, height - 1 - y, indices[static_cast<size_t>(y * width + x)]);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    // On success Encode allocates buffer, which is freed with CRaster::FreeMemory only after its
    // bytes are copied.
    if (!image.Encode(buffer, size, 2)) {
        ADD_FAILURE() << "GIF encoding failed";
        return {};
    }
    std::vector<uint8_t> bytes(buffer, buffer + size);
    CRaster::FreeMemory(buffer);
    return bytes;
}

std::vector<uint8_t> EncodeGreyGif(int width, int height, const std::vector<uint8_t>& greys)
{
    std::vector<Rgba8> palette(256);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        palette[static_cast<size_t>(i)] = {v, v, v, 255};
    }
    return EncodeGif(width, height, greys, palette);
}

// Example: 0x80112233 gives r 0x11, g 0x22, b 0x33 and a 0x80, since each cast keeps the low byte
// of the shifted value.
Rgba8 FromBgra(uint32_t bgra)
{
    return {static_cast<uint8_t>(bgra >> 16), static_cast<uint8_t>(bgra >> 8), static_cast<uint8_t>(bgra),
            static_cast<uint8_t>(bgra >> 24)};
}

// Feeds arbitrary bytes to the BMP, ICO, TGA, PCX, WBMP and metafile
// decoders: the first byte picks the format (and the icon frame), the rest is
// the file. The decoded picture is read back pixel by pixel.
#include <cstddef>
#include <cstdint>

#include "imagecodec/core/Raster.h"
#include "imagecodec/metafile/RasterWMF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The library's own memory cap and work limits, as a caller gets them:
    // hostile files of any size are tried, and the limits keep each run
    // within the fuzzer's memory and time limits.
    CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory);
    CRasterWMF::Install();
    if (size < 1)
        return 0;
    static constexpr uint32_t kFormats[] = {0, 1, 5, 7, 8, 9, 10};
    CRaster image(0);
    image.SetFrame((data[0] >> 4) % 3);
    image.Decode(data + 1, static_cast<uint32_t>(size - 1), kFormats[data[0] % 7]);
    if (image.IsValid()) {
        const int32_t w = static_cast<int32_t>(image.GetWidth());
        const int32_t h = static_cast<int32_t>(image.GetHeight());
        unsigned sum = 0;
        for (int32_t y = -1; y <= h && y < 64; ++y)
            for (int32_t x = -1; x <= w && x < 64; ++x)
                sum += image.GetPixelColor(x, y).rgbRed;
        (void)sum;
    }
    return 0;
}

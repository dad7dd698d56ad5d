// Feeds arbitrary bytes to the GIF decoder (every frame, and detection) and
// reads the result the way the texture loader does.
#include <cstddef>
#include <cstdint>

#include "imagecodec/core/Raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Keep each allocation small so the fuzzer explores instead of paging.
    CRaster::SetMaxMemory(8u << 20);
    if (size < 1)
        return 0;
    CRaster image(0);
    image.SetFrame(data[0] % 4);
    image.Decode(data + 1, static_cast<uint32_t>(size - 1), (data[0] & 0x80) ? 0 : 2);
    if (image.IsValid()) {
        const int32_t w = static_cast<int32_t>(image.GetWidth());
        const int32_t h = static_cast<int32_t>(image.GetHeight());
        unsigned sum = 0;
        for (int32_t y = -1; y <= h && y < 64; ++y)
            for (int32_t x = -1; x <= w && x < 64; ++x)
                sum += image.GetPixelGray(x, y);
        (void)sum;
        image.Destroy();
    }
    return 0;
}

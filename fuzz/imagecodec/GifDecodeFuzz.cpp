// Feeds arbitrary bytes to the GIF decoder (every frame, and detection) and
// reads the result the way the texture loader does.
#include <cstddef>
#include <cstdint>

#include "imagecodec/core/Raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The library's own memory cap and work limits, as a caller gets them:
    // hostile files of any size are tried, and the limits keep each run
    // within the fuzzer's memory and time limits.
    CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory);
    if (size < 1)
        return 0;
    CRaster image(0);
    // The first byte: bit 7 detects the format instead of naming GIF, the
    // other bits pick the frame (up to 127: late frames of an animation
    // cost all the composing before them).
    image.SetFrame(data[0] & 0x7F);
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

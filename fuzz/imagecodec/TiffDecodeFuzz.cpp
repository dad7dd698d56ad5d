// Feeds arbitrary bytes to the TIFF decoder, choosing the page from the
// first byte.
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
    CRaster image;
    image.SetFrame(data[0] % 4);
    image.Decode(data + 1, static_cast<uint32_t>(size - 1), 6);
    if (image.IsValid())
        (void)image.GetPixelGray(0, 0);
    return 0;
}

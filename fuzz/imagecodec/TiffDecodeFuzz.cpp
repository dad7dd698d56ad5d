// Feeds arbitrary bytes to the TIFF decoder, choosing the page from the
// first byte.
#include <cstddef>
#include <cstdint>

#include "imagecodec/core/Raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CRaster::SetMaxMemory(8u << 20);
    if (size < 1)
        return 0;
    CRaster image;
    image.SetFrame(data[0] % 4);
    image.Decode(data + 1, static_cast<uint32_t>(size - 1), 6);
    if (image.IsValid())
        (void)image.GetPixelGray(0, 0);
    return 0;
}

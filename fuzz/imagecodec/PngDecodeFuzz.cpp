// Feeds arbitrary bytes to the PNG decoder and, when a picture comes out,
// writes it again.
#include <cstddef>
#include <cstdint>

#include "imagecodec/core/RasterMemFile.h"
#include "imagecodec/formats/RasterPNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The library's own memory cap and work limits, as a caller gets them:
    // hostile files of any size are tried, and the limits keep each run
    // within the fuzzer's memory and time limits.
    CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory);
    CRasterPNG codec;
    CRasterMemFile in(data, static_cast<uint32_t>(size));
    if (codec.Decode(&in) && codec.GetWidth() <= 256 && codec.GetHeight() <= 256) {
        CRasterMemFile out;
        out.Open();
        codec.Encode(&out);
    }
    return 0;
}

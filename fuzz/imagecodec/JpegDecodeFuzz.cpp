// Feeds arbitrary bytes to the JPEG decoder with its EXIF reader, then
// re-encodes through the same object so the EXIF writer runs on what was read.
#include <cstddef>
#include <cstdint>

#include "imagecodec/core/RasterMemFile.h"
#include "imagecodec/formats/RasterExifInfo.h"
#include "imagecodec/formats/RasterJPG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The library's own memory cap and work limits, as a caller gets them:
    // hostile files of any size are tried, and the limits keep each run
    // within the fuzzer's memory and time limits.
    CRaster::SetMaxMemory(CRaster::kDefaultMaxMemory);
    if (size < 1)
        return 0;
    const uint8_t options = data[0];
    CRasterMemFile in(data + 1, static_cast<uint32_t>(size - 1));

    CRasterExifInfo reader;
    reader.DecodeExif(&in, CRasterExifInfo::kReadAll);
    in.Seek(0, 0);

    CRasterJPG codec;
    codec.SetJpegScale(options & 7);
    if (options & 0x08)
        codec.SetCodecOption(CRasterJPG::kDecodeGrayScale, 3);
    if (options & 0x10) {
        codec.SetCodecOption(CRasterJPG::kDecodeQuantize, 3);
        codec.SetJpegQuality(16);
    }
    if (codec.Decode(&in) && codec.IsValid() && codec.GetWidth() <= 256 && codec.GetHeight() <= 256) {
        CRasterMemFile out;
        out.Open();
        codec.Encode(&out);
    }
    return 0;
}

// The PNG path of texture loading: the engine's Texture_Load hands a PNG
// file's bytes to this decoder before making a texture of the pixels. A
// picture that decodes must be within the size limits and have exactly
// width x height pixels; one that does not must leave nothing behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/PngImage.h"

// Log lines (one per refused input) would slow the run down.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("PPP_LOG", "/dev/null", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PngImage image;
    if (!image.Decode(data, size)) {
        if (!image.Pixels().empty() || image.Width() != 0 || image.Height() != 0)
            std::abort();
        return 0;
    }
    const auto width = static_cast<uint32_t>(image.Width());
    const auto height = static_cast<uint32_t>(image.Height());
    if (width == 0 || height == 0 || width > PngImage::kMaxSide || height > PngImage::kMaxSide ||
        image.Pixels().size() != static_cast<size_t>(width) * height ||
        image.Pixels().size() * 4 > PngImage::kMaxBytes)
        std::abort();
    return 0;
}

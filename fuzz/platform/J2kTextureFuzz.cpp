// The engine's JPEG-2000 texture path: any bytes opened as a JP2 file or a
// codestream, their header read, and decoded at full size or at a reduce
// factor the input picks. What decodes must fit the size the header gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/J2k.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    J2K_Handle handle = J2K_OpenMemory(data, size);
    if (handle == nullptr)
        return 0;
    J2K_Info info{};
    if (J2K_GetInfoEx(handle, &info) != J2K_OK || info.width <= 0 || info.height <= 0)
        std::abort();
    // The last byte picks the reduce factor: none, or 0 to 3.
    const int pick = size > 0 ? data[size - 1] % 5 : 0;
    const std::string reduce = pick == 0 ? std::string() : std::to_string(pick - 1);
    int32_t width = 0;
    int32_t height = 0;
    J2K_GetResolutionDimensionsByStr(handle, reduce.c_str(), &width, &height);
    uint8_t* pixels = nullptr;
    uint32_t bytes = 0;
    int32_t pitch = 0;
    if (J2K_Decode(handle, &pixels, &bytes, reduce.c_str(), &pitch) == J2K_OK) {
        if (pixels == nullptr || pitch < width * 4 || static_cast<uint64_t>(pitch) * height > bytes ||
            bytes > J2K_MAX_PIXEL_BYTES)
            std::abort();
        // Every row is there to be read.
        volatile uint8_t sum = 0;
        for (int32_t y = 0; y < height; ++y)
            sum = sum + pixels[static_cast<size_t>(y) * pitch + static_cast<size_t>(width) * 4 - 1];
    }
    J2K_Close(handle);
    return 0;
}

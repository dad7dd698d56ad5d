// ImageMagick's command line as the independent reference of the codec
// tests: it writes sample files in the formats' depths and compressions and
// decodes files into plain pixels. Tests skip when it is not installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class CRaster;

namespace magick {

using Bytes = std::vector<uint8_t>;

// Pixels top row first, `channels` bytes a pixel (3 RGB, 4 RGBA).
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    Bytes pixels;
};

bool Available();
// `convert [inputFormat:]in <options> outputFormat:out`; empty on failure.
Bytes Convert(const Bytes& input, const std::string& inputFormat, const std::vector<std::string>& options,
              const std::string& outputFormat);
// The file decoded by ImageMagick, turned upright where the format records
// its rows' order (TGA); width 0 on failure.
Picture Decode(const Bytes& file, const std::string& format);
// A decoded image as RGBA, top row first (alpha 255 without an alpha plane).
Picture FromImage(const CRaster& image);
// Pixel for pixel: sizes, red, green, blue, and alpha when asked; only the
// bits of `mask` of each channel count (0xF8 for 5-bit channels, which the
// reference widens by repeating their top bits).
::testing::AssertionResult SamePixels(const Picture& ours, const Picture& reference, bool compareAlpha,
                                      uint8_t mask = 0xFF);
// A deterministic test picture of random RGB pixels as a PAM file.
Bytes RandomPam(int width, int height, unsigned seed, bool withAlpha = false);

} // namespace magick

// Encodes a canvas as an RGBA PNG file in memory, byte for byte the same on
// every run (no time stamp, fixed compression settings).
#pragma once

#include "tools/contentgen/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

class PngWriter {
public:
    // False with `error` set when libpng refuses the image.
    static bool encode(const Canvas& canvas, std::vector<uint8_t>& out, std::string& error);
};

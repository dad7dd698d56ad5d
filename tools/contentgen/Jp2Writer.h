// Encodes a canvas as a lossless JP2 file in memory with OpenJPEG (the
// textures that take the JPEG-2000 path): four components, or only red,
// green and blue when the alpha travels in a separate mask.
#pragma once

#include "tools/contentgen/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

class Jp2Writer {
public:
    static bool encode(const Canvas& canvas, std::vector<uint8_t>& out, std::string& error, bool withAlpha = true);
};

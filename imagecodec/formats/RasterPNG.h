// CRasterPNG: the PNG format class on libpng. Decoding gives 1, 4, 8 or
// 24-bit images (2-bit files widened to 4 bits, 16-bit samples reduced to 8)
// with the palette's transparency, or, for grey and colour pictures with an
// alpha channel or a tRNS key, 24 bits with an alpha plane; libpng's own
// memory is held under the image library's cap. Encoding writes the palette,
// transparency, resolution and, on request, Adam7 interlacing.
#pragma once

#include <cstdint>

#include "imagecodec/core/Raster.h"

class CRasterPNG : public CRaster {
public:
    // Codec option of format 4: write interlaced; after a decode, the file
    // was interlaced.
    static constexpr uint32_t kInterlaced = 1;

    CRasterPNG() : CRaster(4) {}
    ~CRasterPNG() override = default;

    bool Decode(CRasterFile* stream);
    bool Encode(CRasterFile* stream);

    // Widens a row of 2-bit pixels to 4 bits in place (the row must hold
    // the wider form); pixel x keeps its value.
    static void Expand2to4bpp(uint8_t* row, uint32_t width);

private:
    struct DecodeState;
    struct EncodeState;
    bool DecodeBody(DecodeState& st);
    bool EncodeBody(EncodeState& st);
};

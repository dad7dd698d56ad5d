// CRasterICO: the ICO format class (format number 5). Reads one image of an
// icon or cursor file (the frame chosen by SetFrame): its XOR bitmap at 1, 4,
// 8, 24 or 32 bits and its 1-bit AND mask, which becomes alpha or a
// transparent index or colour. Writes one icon of the image's depth, or 32
// bits when a 24-bit image has alpha.
#pragma once

#include <cstdio>

#include "imagecodec/core/Raster.h"

class CRasterICO : public CRaster {
public:
    CRasterICO();

    bool Decode(CRasterFile* stream);
    bool Decode(FILE* stream);
    bool Encode(CRasterFile* stream);
    bool Encode(FILE* stream);

private:
    void DecodeBody(CRasterFile* stream);
    void ApplyMask(const uint8_t* mask, size_t maskBytes, bool hadAlpha);
    // Inverts the picture: the palette of a colour palette image, the
    // indices of a grey one, every byte of a 24-bit one.
    void Invert();
};

// CRasterBMP: the BMP format class (format number 1). Reads Windows bitmaps
// with a file header or as a bare device-independent bitmap: 1 to 32 bits per
// pixel, RLE4 and RLE8, 16 and 32-bit bit fields, top-down rows, the old OS/2
// headers; writes the image's own depth (1, 4, 8 or 24 bits) uncompressed.
#pragma once

#include <cstdio>

#include "imagecodec/core/Raster.h"

class CRasterBMP : public CRaster {
public:
    CRasterBMP();

    bool Decode(CRasterFile* stream);
    bool Decode(FILE* stream);
    bool Encode(CRasterFile* stream);
    bool Encode(FILE* stream);

protected:
    // Reads an info header of any known size into the 40-byte layout and
    // leaves the stream after it; false when it is not a usable header.
    bool ReadDibHeader(CRasterFile* stream, BITMAPINFOHEADER* header);

private:
    void DecodeBody(CRasterFile* stream);
    void DecodeRle(CRasterFile* stream, bool fourBit);
};

// CRasterWBMP: the wireless bitmap format class (format number 9): 1-bit
// pictures, rows from the top, a set bit white; width and height are the
// format's multi-byte integers.
#pragma once

#include <cstdio>

#include "imagecodec/core/Raster.h"

class CRasterWBMP : public CRaster {
public:
    CRasterWBMP();

    bool Decode(CRasterFile* stream);
    bool Decode(FILE* stream);
    bool Encode(CRasterFile* stream);
    bool Encode(FILE* stream);
};

// CRasterPCX: the PCX format class (format number 8): run-length coded rows
// of one to four colour planes of 1 or 8 bits, with the 16-colour map of the
// header or the 256-colour palette after the data of 8-bit files.
#pragma once

#include <cstddef>
#include <cstdio>

#include "imagecodec/core/Raster.h"

class CRasterCodecStream;

class CRasterPCX : public CRaster {
public:
    CRasterPCX();

    bool Decode(CRasterFile* stream);
    bool Decode(FILE* stream);
    bool Encode(CRasterFile* stream);
    bool Encode(FILE* stream);

protected:
    // Pixel indices of one row from `planes` plane rows of 1 bit a pixel,
    // `bytesPerLine` bytes each; `pixels` holds bytesPerLine x 8 entries.
    static void PlanesToPixels(uint8_t* pixels, const uint8_t* bytes, uint32_t bytesPerLine, uint32_t planes,
                               uint32_t bits);
    // Pixel indices of one single-plane row of 1, 2, 4 or 8 bits a pixel;
    // `pixels` holds bytesPerLine x 8 / bits entries.
    static void UnpackPixels(uint8_t* pixels, const uint8_t* bytes, uint32_t bytesPerLine, uint32_t planes,
                             uint32_t bits);
    // Bit `plane` of each of `count` indices, packed most significant first.
    static void PixelsToPlane(const uint8_t* pixels, uint32_t count, uint8_t* plane, uint32_t planeIndex);
    // Run-length codes `length` bytes.
    static void PackBuffer(const uint8_t* bytes, size_t length, CRasterCodecStream& out);

private:
    void DecodeBody(CRasterFile* stream);
    void EncodeBody(CRasterFile* stream);
};

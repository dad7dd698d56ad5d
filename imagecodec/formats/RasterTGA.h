// CRasterTGA: the Truevision TGA format class (format number 7): colour-
// mapped, true-colour and grey pictures, uncompressed or run-length encoded,
// with any origin corner. Writes 8-bit pictures with a colour map and 24-bit
// ones, 32 bits when the image has alpha.
#pragma once

#include <cstdio>

#include "imagecodec/core/Raster.h"

class CRasterCodecStream;

class CRasterTGA : public CRaster {
public:
#pragma pack(push, 1)
    struct TgaHeader {
        uint8_t idLength;
        uint8_t colorMapType;
        uint8_t imageType;
        uint16_t colorMapFirst;
        uint16_t colorMapLength;
        uint8_t colorMapEntrySize;
        uint16_t xOrigin;
        uint16_t yOrigin;
        uint16_t width;
        uint16_t height;
        uint8_t pixelDepth;
        uint8_t descriptor;
    };
#pragma pack(pop)
    static_assert(sizeof(TgaHeader) == 18);

    CRasterTGA();

    bool Decode(CRasterFile* stream);
    bool Decode(FILE* stream);
    bool Encode(CRasterFile* stream);
    bool Encode(FILE* stream);

protected:
    // A run-length packet that crossed the end of a row: what is left of it
    // is carried to the next row.
    struct Packet {
        uint32_t left = 0;
        bool run = false;
        uint8_t value[4] = {};
    };
    // n pixels of the file row into the image row `row`, from x onward.
    void ExpandRawLine(uint8_t* row, const TgaHeader& header, CRasterCodecStream& in, uint32_t n, int32_t imageRow,
                       uint32_t x);
    void ExpandRleLine(uint8_t* row, const TgaHeader& header, CRasterCodecStream& in, uint32_t width,
                       int32_t imageRow, Packet& packet);

private:
    void DecodeBody(CRasterFile* stream);
    // Stores one file pixel (its bytes as read) at x of the image row.
    void PutPixel(uint8_t* row, const uint8_t* value, uint32_t depth, uint32_t x, int32_t imageRow);
};

// CRasterTIF: the TIFF format class on libtiff, which works on a CRasterFile
// through client procedures of the codec. Decoding reads one page (strips or
// tiles, the compressions libtiff has) into a 1, 4, 8 or 24-bit image with
// an optional alpha plane and applies the page's orientation; encoding
// writes single pages and multi-page files. libtiff's messages go to
// per-handle handlers and reach the last-error text with the codec's own.
#pragma once

#include <cstdint>
#include <cstdio>

#include "imagecodec/core/Raster.h"

struct tiff;

class CRasterTIF : public CRaster {
public:
    CRasterTIF();
    CRasterTIF(const CRasterTIF& src);
    CRasterTIF& operator=(const CRasterTIF& src);
    ~CRasterTIF() override;

    // Reads the page chosen by the frame number (0 = first).
    bool Decode(CRasterFile* stream);
    bool Decode(FILE* stream);
    // Writes this image as one page; with append the file stays open for
    // more pages until a call without append or the object's end.
    bool Encode(CRasterFile* stream, bool bAppend = false);
    bool Encode(FILE* stream, bool bAppend = false);
    // Writes every image as a page of one file.
    bool Encode(CRasterFile* stream, CRaster** pImages, int32_t pagecount);
    bool Encode(FILE* stream, CRaster** pImages, int32_t pagecount);

    // A libtiff handle reading the stream, or null; close it with
    // TIFFCloseEx.
    static tiff* TIFFOpenEx(CRasterFile* stream);
    static void TIFFCloseEx(tiff* tif);

    // Copies `rows` rows of `bytes` from a tile into a band of strip rows.
    static void TileToStrip(uint8_t* out, const uint8_t* in, uint32_t rows, uint32_t bytes, uint32_t outSkip,
                            uint32_t inSkip);

    // libtiff's messages for one handle (defined with the codec).
    struct Messages;

protected:
    bool EncodeBody(tiff* tif, bool multipage, int32_t page, int32_t pagecount);

private:
    void DecodePage(tiff* tif);
    bool ReadRgbaImage(tiff* tif, uint32_t samples);
    // Reads the pixels band by band, from one plane or from separate sample
    // planes; associated alpha is turned back into straight colours.
    void ReadBands(tiff* tif, uint32_t samples, uint32_t bits, uint16_t photometric, bool separate, bool associated);
    void ReadContiguous(tiff* tif, uint32_t samples, uint32_t bits, uint16_t photometric, bool rgb);
    void ReadPlanes(tiff* tif, uint32_t samples, uint32_t bits, uint16_t photometric);
    void Reorient(int orientation);
    void CloseEncoder();

    tiff* m_tif = nullptr;
    Messages* m_messages = nullptr;
    bool m_multipage = false;
    int32_t m_pages = 0;
};

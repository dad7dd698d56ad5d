// CRasterWMF: the metafile format class (format number 10), read only.
// Placeable Windows metafiles are played by libwmf and enhanced metafiles
// converted by libemf2svg, both into SVG that librsvg renders over a white
// background; the picture is at most 4000 pixels on a side, and a file
// whose records would draw or hold too much for its picture is refused.
// A library of its own (ppp_imagecodec_metafile), linked only by the
// programs that read metafiles; Install offers the format to CRaster's
// dispatch in such a program.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "imagecodec/core/Raster.h"

class CRasterWMF : public CRaster {
public:
    static constexpr int32_t kMaxSide = 4000;
    // Resolution the metafile's own units are turned into pixels at.
    static constexpr int32_t kScreenDpi = 96;

    CRasterWMF();

    // Makes format 10 known to CRaster's Decode, Encode and format
    // detection in this program (CRaster::InstallMetafileCodec).
    static void Install();

    // A forced width or height of 0 keeps the metafile's own on that side.
    bool Decode(CRasterFile* stream, int32_t forcedWidth = 0, int32_t forcedHeight = 0);
    bool Decode(FILE* stream, int32_t forcedWidth = 0, int32_t forcedHeight = 0);
    // Always false: metafiles are not written.
    bool Encode(CRasterFile* stream);
    bool Encode(FILE* stream);

    // Scales a size so neither side exceeds kMaxSide, keeping its shape
    // (each side at least 1).
    static void FitMetafileSize(int64_t& width, int64_t& height);

protected:
    struct Placeable {
        int16_t left, top, right, bottom;
        uint16_t inch;
    };
    // The 22-byte placeable header: key, checksum and units per inch.
    static bool CheckPlaceableHeader(const uint8_t* bytes, size_t size, Placeable* header);
    // The whole metafile (placeable header and records) when `bytes` holds a
    // placeable WMF; its size in pixels in `width`, `height`, its number of
    // records in `records`.
    static bool ReadWmf(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& metafile, int64_t& width,
                        int64_t& height, uint64_t& records);
    // The size in pixels of an enhanced metafile's bounds and its number of
    // records, false when the bytes do not start with an EMF header.
    static bool ReadEmfHeader(const std::vector<uint8_t>& bytes, int64_t& width, int64_t& height,
                              uint64_t& records);
    static bool WmfToSvg(std::vector<uint8_t>& metafile, int64_t width, int64_t height, std::string& svg);
    static bool EmfToSvg(std::vector<uint8_t>& metafile, int64_t width, int64_t height, std::string& svg);
    // Converts the metafile to SVG and renders it into this image at the
    // size; the last-error text says why not.
    bool Render(bool isWmf, std::vector<uint8_t>& bytes, std::vector<uint8_t>& metafile, int64_t width,
                int64_t height);
    // Renders the SVG text into this image (24 bits, white background).
    bool RenderSvg(const std::string& svg, int64_t width, int64_t height);
};

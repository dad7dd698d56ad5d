// Checks of a JPEG-2000 file made before OpenJPEG reads it. OpenJPEG
// allocates a coding record for every tile and tile-component while it reads
// the main header, before any size check of its own can run; a header that
// promises a huge picture or tens of thousands of tiny tiles is refused here
// from its bytes alone. Used by the image library's JPEG-2000 codec. (The
// engine's texture decoder keeps the same check of its own: the platform
// layer and the image library do not include each other.)
#pragma once

#include <cstddef>
#include <cstdint>

namespace j2k {

// A span of bytes inside the input.
struct ByteSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

enum class SizeCheck { Ok, BadHeader, TooLarge };

struct SizeLimits {
    uint64_t maxPixels;          // width x height of the image area
    uint64_t maxTiles;           // tiles of the grid
    uint64_t maxTileComponents;  // tiles x components
    uint32_t maxComponents;      // components the size marker may declare
};

// The 12-byte signature box that opens a JP2 file, and the start of a raw
// codestream (SOC then SIZ).
extern const uint8_t kJp2Signature[12];
extern const uint8_t kCodestreamStart[4];

uint16_t ReadBe16(const uint8_t* p);
uint32_t ReadBe32(const uint8_t* p);

// Finds the contiguous codestream of a JP2 file: walks the top-level boxes
// (4-byte length, 4-byte type; length 1 means an 8-byte length follows, 0
// means up to the end of the file) to the first "jp2c" box. A box running
// past the end of the input is cut to what is there, so a truncated file
// still gets its header checked. False when no such box is found or a box
// length is impossible.
bool FindJp2Codestream(const uint8_t* data, size_t size, ByteSpan& codestream);

// Checks the image and tile size marker that opens a codestream (SOC, then
// SIZ: Lsiz, Rsiz, Xsiz, Ysiz, XOsiz, YOsiz, XTsiz, YTsiz, XTOsiz, YTOsiz,
// Csiz, and Ssiz, XRsiz, YRsiz per component, all big-endian): BadHeader for
// a truncated or inconsistent segment, TooLarge for an image or tile grid
// over the limits.
SizeCheck CheckSizeMarker(ByteSpan codestream, const SizeLimits& limits);

// Both steps for a whole file, JP2 or raw codestream.
SizeCheck CheckFile(const uint8_t* data, size_t size, bool jp2, const SizeLimits& limits);

} // namespace j2k

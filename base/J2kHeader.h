// Checks of a JPEG-2000 file made before OpenJPEG reads it, header-only so
// that the engine's texture decoder (platform/) and the image library's
// JPEG-2000 codec (imagecodec/) share one copy while neither includes the
// other. OpenJPEG allocates a coding record for every tile and
// tile-component while it reads the main header, before any size check of
// its own can run; a header that promises a huge picture or tens of thousands
// of tiny tiles is refused here from its bytes alone. Every read is checked
// against the bytes that remain. Depends on the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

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
inline constexpr uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50,
                                              0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
inline constexpr uint8_t kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};

inline uint16_t ReadBe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

inline uint32_t ReadBe32(const uint8_t* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

inline uint64_t ReadBe64(const uint8_t* p)
{
    return uint64_t{ReadBe32(p)} << 32 | ReadBe32(p + 4);
}

// Finds the contiguous codestream of a JP2 file: walks the top-level boxes
// (4-byte length, 4-byte type; length 1 means an 8-byte length follows, 0
// means up to the end of the file) to the first "jp2c" box. Every box length
// is checked against the bytes that remain; a codestream box running past the
// end of the input is cut to what is there, so a truncated file still gets
// its header checked. False when no such box is found or a box length is
// impossible.
inline bool FindJp2Codestream(const uint8_t* data, size_t size, ByteSpan& codestream)
{
    size_t at = 0;
    while (size - at >= 8) {
        uint64_t length = ReadBe32(data + at);
        size_t headerSize = 8;
        if (length == 1) {
            if (size - at < 16)
                return false;
            length = ReadBe64(data + at + 8);
            headerSize = 16;
        } else if (length == 0) {
            length = size - at;
        }
        if (length < headerSize)
            return false;
        const size_t available = size - at;
        const bool isCodestream = std::memcmp(data + at + 4, "jp2c", 4) == 0;
        if (isCodestream) {
            const size_t end = length < available ? static_cast<size_t>(length) : available;
            codestream = ByteSpan{data + at + headerSize, end - headerSize};
            return true;
        }
        if (length >= available)
            return false;
        at += static_cast<size_t>(length);
    }
    return false;
}

// Checks the image and tile size marker that opens a codestream (SOC, then
// SIZ: Lsiz, Rsiz, Xsiz, Ysiz, XOsiz, YOsiz, XTsiz, YTsiz, XTOsiz, YTOsiz,
// Csiz, and Ssiz, XRsiz, YRsiz per component, all big-endian): BadHeader for
// a truncated or inconsistent segment, TooLarge for an image or tile grid
// over the limits.
inline SizeCheck CheckSizeMarker(ByteSpan cs, const SizeLimits& limits)
{
    constexpr size_t kFixedEnd = 42;  // SOC, marker, Lsiz and the fixed fields
    if (cs.size < kFixedEnd || ReadBe16(cs.data) != 0xFF4F || ReadBe16(cs.data + 2) != 0xFF51)
        return SizeCheck::BadHeader;
    const uint8_t* siz = cs.data + 4;  // starts at Lsiz
    const uint32_t lsiz = ReadBe16(siz);
    const uint64_t xsiz = ReadBe32(siz + 4), ysiz = ReadBe32(siz + 8);
    const uint64_t xosiz = ReadBe32(siz + 12), yosiz = ReadBe32(siz + 16);
    const uint64_t xtsiz = ReadBe32(siz + 20), ytsiz = ReadBe32(siz + 24);
    const uint64_t xtosiz = ReadBe32(siz + 28), ytosiz = ReadBe32(siz + 32);
    const uint32_t csiz = ReadBe16(siz + 36);

    if (csiz < 1 || csiz > limits.maxComponents || lsiz != 38 + 3 * csiz)
        return SizeCheck::BadHeader;
    if (cs.size - 4 < lsiz)
        return SizeCheck::BadHeader;
    if (xsiz == 0 || ysiz == 0 || xosiz >= xsiz || yosiz >= ysiz)
        return SizeCheck::BadHeader;
    // The first tile starts at or before the image and reaches into it.
    if (xtsiz == 0 || ytsiz == 0 || xtosiz > xosiz || ytosiz > yosiz || xtosiz + xtsiz <= xosiz ||
        ytosiz + ytsiz <= yosiz)
        return SizeCheck::BadHeader;
    for (uint32_t c = 0; c < csiz; ++c) {
        const uint8_t* comp = siz + 38 + 3 * size_t{c};
        if (comp[1] == 0 || comp[2] == 0)
            return SizeCheck::BadHeader;
    }

    // Each factor is below 2^32, so the products fit in 64 bits.
    const uint64_t pixelCount = (xsiz - xosiz) * (ysiz - yosiz);
    if (pixelCount > limits.maxPixels)
        return SizeCheck::TooLarge;
    const uint64_t tilesAcross = (xsiz - xtosiz + xtsiz - 1) / xtsiz;
    const uint64_t tilesDown = (ysiz - ytosiz + ytsiz - 1) / ytsiz;
    const uint64_t tiles = tilesAcross * tilesDown;
    if (tiles > limits.maxTiles || tiles * csiz > limits.maxTileComponents)
        return SizeCheck::TooLarge;
    return SizeCheck::Ok;
}

// Both steps for a whole file, JP2 or raw codestream.
inline SizeCheck CheckFile(const uint8_t* data, size_t size, bool jp2, const SizeLimits& limits)
{
    ByteSpan codestream{data, size};
    if (jp2 && !FindJp2Codestream(data, size, codestream))
        return SizeCheck::BadHeader;
    return CheckSizeMarker(codestream, limits);
}

} // namespace j2k

// Checks of a JPEG-2000 file made before OpenJPEG reads it, header-only so
// that the engine's texture decoder (platform/) and the image library's
// JPEG-2000 codec (imagecodec/) share one copy while neither includes the
// other. OpenJPEG allocates a coding record for every tile and
// tile-component while it reads the main header, before any size check of
// its own can run, and a record for every precinct and code-block of a tile
// when it decodes it; a header that promises a huge picture, tens of
// thousands of tiny tiles or millions of tiny precincts or code-blocks is
// refused here from its bytes alone. Every read is checked
// against the bytes that remain. Depends on the standard library only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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
    uint64_t maxCodingBytes;     // the codec's coding state (CodingStateBytes)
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

// What OpenJPEG allocates for its coding state, priced per object from its
// decoder's records on a 64-bit build with the allocator's overhead, rounded
// up: a precinct of a band is a record of some 56 bytes and two tag trees
// (a header and their nodes); a code-block a record of about 100 bytes, the
// default list of ten segment records (240 bytes) it gets before any data
// is read, and its share of the tag trees' nodes. The packet iterator of a
// tile keeps an inclusion mark (2 bytes) for every layer (and one more),
// resolution, component and precinct of its largest resolution; walking
// those packets costs time as well, so each is priced at more than its mark.
inline constexpr uint64_t kPrecinctBytes = 256;
inline constexpr uint64_t kCodeBlockBytes = 512;
inline constexpr uint64_t kPacketBytes = 16;

// Resolutions a component may have (32 decompositions and the lowest).
inline constexpr uint32_t kMaxResolutionLevels = 33;

// Sums and products that stop at the largest value instead of wrapping.
inline uint64_t SatAdd(uint64_t a, uint64_t b)
{
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

inline uint64_t SatMul(uint64_t a, uint64_t b)
{
    return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b;
}

// ceil(a / 2^e) and floor(a / 2^e) for a >= 0, e < 64.
inline uint64_t CeilShift(uint64_t a, uint32_t e)
{
    return e == 0 ? a : (a >> e) + ((a & ((uint64_t{1} << e) - 1)) != 0 ? 1 : 0);
}

// The smallest code-blocks and precincts and the most resolutions any coding
// style marker gives one component; the coding state is priced with them.
struct ComponentCoding {
    uint32_t resolutions = 1;
    uint32_t blockWidthExp = 15;   // exponents of the code-block's size
    uint32_t blockHeightExp = 15;
    uint8_t precinctWidthExp[kMaxResolutionLevels];  // by resolution, 0 = lowest
    uint8_t precinctHeightExp[kMaxResolutionLevels];

    ComponentCoding()
    {
        std::fill(std::begin(precinctWidthExp), std::end(precinctWidthExp), uint8_t{15});
        std::fill(std::begin(precinctHeightExp), std::end(precinctHeightExp), uint8_t{15});
    }
};

// Reads the style of a component in a COD or COC segment (SPcod/SPcoc:
// decompositions, code-block width and height, style, transform, then the
// precinct sizes when `precincts`) and keeps the smaller sizes in `into`.
// False when the fields run past the segment.
inline bool MergeComponentStyle(const uint8_t* p, size_t size, bool precincts, ComponentCoding& into)
{
    if (size < 5)
        return false;
    // OpenJPEG refuses more than 32 decompositions and code-blocks beyond
    // 2^10; a value it would refuse is priced at the limit, never below.
    const uint32_t levels = std::min<uint32_t>(p[0], kMaxResolutionLevels - 1);
    const uint32_t widthExp = std::min<uint32_t>(p[1] + 2u, 10);
    const uint32_t heightExp = std::min<uint32_t>(p[2] + 2u, 10);
    const uint32_t resolutions = levels + 1;
    if (precincts && size < 5 + size_t{p[0]} + 1)
        return false;
    into.resolutions = std::max(into.resolutions, resolutions);
    into.blockWidthExp = std::min(into.blockWidthExp, widthExp);
    into.blockHeightExp = std::min(into.blockHeightExp, heightExp);
    for (uint32_t r = 0; r < resolutions; ++r) {
        const uint8_t pp = precincts ? p[5 + r] : uint8_t{0xFF};
        into.precinctWidthExp[r] = std::min<uint8_t>(into.precinctWidthExp[r], precincts ? pp & 0x0F : 15);
        into.precinctHeightExp[r] = std::min<uint8_t>(into.precinctHeightExp[r], precincts ? pp >> 4 : 15);
    }
    return true;
}

// Takes a coding style (COD, `coc` false) or a component's own (COC) from a
// segment of `size` bytes after its length field. False when it is cut.
inline bool MergeCodingSegment(const uint8_t* p, size_t size, bool coc, std::vector<ComponentCoding>& components,
                               uint32_t& layers)
{
    if (!coc) {
        // Scod, progression order, layers, colour transform, then SPcod.
        if (size < 5)
            return false;
        layers = std::max<uint32_t>(layers, ReadBe16(p + 2));
        for (ComponentCoding& component : components)
            if (!MergeComponentStyle(p + 5, size - 5, (p[0] & 1) != 0, component))
                return false;
        return true;
    }
    // Ccoc (one byte, two with more than 256 components), Scoc, then SPcoc.
    const size_t indexBytes = components.size() > 256 ? 2 : 1;
    if (size < indexBytes + 1)
        return false;
    const uint32_t index = indexBytes == 2 ? ReadBe16(p) : p[0];
    if (index >= components.size())
        return false;
    return MergeComponentStyle(p + indexBytes + 1, size - indexBytes - 1, (p[indexBytes] & 1) != 0,
                               components[index]);
}

// Reads the marker segments from `at` up to the marker `end` (SOT after the
// main header, SOD after a tile-part's), keeping every coding style. False
// when a segment is cut or the end marker is not reached.
inline bool ReadCodingStyles(ByteSpan cs, size_t& at, uint16_t end, std::vector<ComponentCoding>& components,
                             uint32_t& layers)
{
    while (cs.size - at >= 2) {
        const uint16_t marker = ReadBe16(cs.data + at);
        if (marker == end)
            return true;
        if (cs.size - at < 4)
            return false;
        const size_t length = ReadBe16(cs.data + at + 2);
        if (length < 2 || cs.size - at - 2 < length)
            return false;
        const uint8_t* segment = cs.data + at + 4;
        if ((marker == 0xFF52 || marker == 0xFF53) &&
            !MergeCodingSegment(segment, length - 2, marker == 0xFF53, components, layers))
            return false;
        at += 2 + length;
    }
    return false;
}

// Bytes of OpenJPEG's coding state for the codestream: its precincts,
// code-blocks and packets, priced per object (above) over every tile,
// component, resolution and band, with the smallest code-blocks and
// precincts and the most layers and resolutions that any coding style
// marker (of the main header or of any tile-part header reachable by the
// tile-parts' lengths) gives. The size marker must have passed
// CheckSizeMarker, which also bounds the tile grid the sum walks. A marker
// cut short ends the walk: OpenJPEG stops reading there too.
inline uint64_t CodingStateBytes(ByteSpan cs)
{
    const uint8_t* siz = cs.data + 4;
    const size_t lsiz = ReadBe16(siz);
    const uint64_t xsiz = ReadBe32(siz + 4), ysiz = ReadBe32(siz + 8);
    const uint64_t xosiz = ReadBe32(siz + 12), yosiz = ReadBe32(siz + 16);
    const uint64_t xtsiz = ReadBe32(siz + 20), ytsiz = ReadBe32(siz + 24);
    const uint64_t xtosiz = ReadBe32(siz + 28), ytosiz = ReadBe32(siz + 32);
    const uint32_t csiz = ReadBe16(siz + 36);

    std::vector<ComponentCoding> components(csiz);
    uint32_t layers = 1;
    size_t at = 4 + lsiz;
    if (ReadCodingStyles(cs, at, 0xFF90, components, layers)) {
        // Tile-parts: SOT, Lsot (10), Isot, Psot (the tile-part's length
        // from its SOT; 0 for the last one), TPsot, TNsot, its header
        // markers up to SOD.
        while (cs.size - at >= 12 && ReadBe16(cs.data + at) == 0xFF90 && ReadBe16(cs.data + at + 2) == 10) {
            const size_t start = at;
            const uint64_t psot = ReadBe32(cs.data + at + 6);
            at += 12;
            if (!ReadCodingStyles(cs, at, 0xFF93, components, layers))
                break;
            if (psot == 0 || psot < 14 || psot > cs.size - start)
                break;
            at = start + static_cast<size_t>(psot);
        }
    }

    const uint64_t tilesAcross = (xsiz - xtosiz + xtsiz - 1) / xtsiz;
    const uint64_t tilesDown = (ysiz - ytosiz + ytsiz - 1) / ytsiz;
    uint64_t total = 0;
    for (uint64_t q = 0; q < tilesDown; ++q) {
        const uint64_t ty0 = std::max(ytosiz + q * ytsiz, yosiz);
        const uint64_t ty1 = std::min(ytosiz + (q + 1) * ytsiz, ysiz);
        for (uint64_t p = 0; p < tilesAcross; ++p) {
            const uint64_t tx0 = std::max(xtosiz + p * xtsiz, xosiz);
            const uint64_t tx1 = std::min(xtosiz + (p + 1) * xtsiz, xsiz);
            uint64_t mostPrecincts = 0;
            uint32_t mostResolutions = 1;
            for (uint32_t c = 0; c < csiz; ++c) {
                const ComponentCoding& style = components[c];
                const uint8_t* comp = siz + 38 + 3 * size_t{c};
                const uint64_t dx = comp[1], dy = comp[2];
                // The tile-component's area on the component's grid.
                const uint64_t cx0 = (tx0 + dx - 1) / dx, cx1 = (tx1 + dx - 1) / dx;
                const uint64_t cy0 = (ty0 + dy - 1) / dy, cy1 = (ty1 + dy - 1) / dy;
                mostResolutions = std::max(mostResolutions, style.resolutions);
                for (uint32_t r = 0; r < style.resolutions; ++r) {
                    const uint32_t level = style.resolutions - 1 - r;
                    const uint64_t rx0 = CeilShift(cx0, level), rx1 = CeilShift(cx1, level);
                    const uint64_t ry0 = CeilShift(cy0, level), ry1 = CeilShift(cy1, level);
                    const uint32_t ppx = style.precinctWidthExp[r], ppy = style.precinctHeightExp[r];
                    const uint64_t across = rx1 > rx0 ? CeilShift(rx1, ppx) - (rx0 >> ppx) : 0;
                    const uint64_t down = ry1 > ry0 ? CeilShift(ry1, ppy) - (ry0 >> ppy) : 0;
                    const uint64_t precincts = across * down;
                    mostPrecincts = std::max(mostPrecincts, precincts);
                    // A band's code-blocks are no larger than its precincts,
                    // which are half the resolution's above the lowest.
                    const uint32_t bandPpx = r == 0 ? ppx : (ppx > 0 ? ppx - 1 : 0);
                    const uint32_t bandPpy = r == 0 ? ppy : (ppy > 0 ? ppy - 1 : 0);
                    const uint32_t cbw = std::min(style.blockWidthExp, bandPpx);
                    const uint32_t cbh = std::min(style.blockHeightExp, bandPpy);
                    const uint32_t bands = r == 0 ? 1 : 3;
                    for (uint32_t b = 0; b < bands; ++b) {
                        // Band orientation: 1 = high-pass across, 2 = down.
                        const uint32_t orient = r == 0 ? 0 : b + 1;
                        uint64_t bx0 = rx0, bx1 = rx1, by0 = ry0, by1 = ry1;
                        if (r > 0) {
                            // The band's area: (t - 2^(n-1) * o) / 2^n, rounded up.
                            const uint32_t n = level + 1;
                            const uint64_t ox = (orient & 1) ? uint64_t{1} << (n - 1) : 0;
                            const uint64_t oy = (orient & 2) ? uint64_t{1} << (n - 1) : 0;
                            bx0 = cx0 > ox ? CeilShift(cx0 - ox, n) : 0;
                            bx1 = cx1 > ox ? CeilShift(cx1 - ox, n) : 0;
                            by0 = cy0 > oy ? CeilShift(cy0 - oy, n) : 0;
                            by1 = cy1 > oy ? CeilShift(cy1 - oy, n) : 0;
                        }
                        const uint64_t blocksAcross = bx1 > bx0 ? CeilShift(bx1, cbw) - (bx0 >> cbw) : 0;
                        const uint64_t blocksDown = by1 > by0 ? CeilShift(by1, cbh) - (by0 >> cbh) : 0;
                        total = SatAdd(total, SatMul(precincts, kPrecinctBytes));
                        total = SatAdd(total, SatMul(SatMul(blocksAcross, blocksDown), kCodeBlockBytes));
                    }
                }
            }
            // The tile's packet iterator.
            const uint64_t marks = SatMul(SatMul(uint64_t{layers} + 1, mostResolutions), SatMul(csiz, mostPrecincts));
            total = SatAdd(total, SatMul(marks, kPacketBytes));
        }
    }
    return total;
}

// Both steps for a whole file, JP2 or raw codestream, and then the coding
// state against its limit. `codingBytes`, when given, receives the coding
// state's price of a file that passes.
inline SizeCheck CheckFile(const uint8_t* data, size_t size, bool jp2, const SizeLimits& limits,
                           uint64_t* codingBytes = nullptr)
{
    ByteSpan codestream{data, size};
    if (jp2 && !FindJp2Codestream(data, size, codestream))
        return SizeCheck::BadHeader;
    const SizeCheck check = CheckSizeMarker(codestream, limits);
    if (check != SizeCheck::Ok)
        return check;
    const uint64_t coding = CodingStateBytes(codestream);
    if (coding > limits.maxCodingBytes)
        return SizeCheck::TooLarge;
    if (codingBytes)
        *codingBytes = coding;
    return SizeCheck::Ok;
}

} // namespace j2k

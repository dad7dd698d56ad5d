// Lossless JPEG-2000 files made in memory with OpenJPEG for the tests of the
// JPEG-2000 layer and of the texture loader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A big-endian 32-bit field of a made file, written or read in place.
inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

inline uint32_t get32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// A top-level JP2 box with a plain 32-bit length: `type`, then `payload`
// bytes of `fill`. A `declared` length other than 0 is written instead of
// the true one.
inline std::vector<uint8_t> J2kBox(const char (&type)[5], size_t payload, uint8_t fill = 0x5A, uint32_t declared = 0)
{
    std::vector<uint8_t> box(8 + payload, fill);
    put32(box, 0, declared != 0 ? declared : static_cast<uint32_t>(box.size()));
    std::memcpy(box.data() + 4, type, 4);
    return box;
}

// Offset of the codestream box of a JP2 file whose boxes before it have
// plain lengths; the file's size when there is none.
inline size_t J2kCodestreamBoxAt(const std::vector<uint8_t>& jp2)
{
    for (size_t at = 0; jp2.size() - at >= 8;) {
        if (std::memcmp(jp2.data() + at + 4, "jp2c", 4) == 0)
            return at;
        const uint32_t length = get32(jp2, at);
        if (length < 8 || length > jp2.size() - at)
            break;
        at += length;
    }
    return jp2.size();
}

// The file with `box` put in just before its codestream box, or after the
// codestream box (at the end of a file the encoder wrote).
inline std::vector<uint8_t> J2kWithBox(std::vector<uint8_t> jp2, const std::vector<uint8_t>& box, bool beforeCodestream)
{
    const size_t at = beforeCodestream ? J2kCodestreamBoxAt(jp2) : jp2.size();
    jp2.insert(jp2.begin() + static_cast<std::ptrdiff_t>(at), box.begin(), box.end());
    return jp2;
}

// Component planes of one image: one row-major plane per component.
struct J2kTestImage {
    int width = 0;
    int height = 0;
    int components = 0;
    int precision = 8;
    bool sgnd = false;
    std::vector<std::vector<int>> planes;
    // Above 1: the second and third components hold one sample every
    // chromaStep points across and down (planes of ceil(size / step)), and
    // the three are luma and chroma (sYCC).
    int chromaStep = 1;
    // Above 0: the image is cut into tiles of tileSize x tileSize points
    // (the last ones across and down cut short), each coded on its own.
    int tileSize = 0;
};

// Encodes the image losslessly as a JP2 file (jp2) or a bare codestream.
// Three or more components are sRGB with the fourth (or, with two, the
// second) marked as alpha. An encoder failure is a test failure and gives
// what was written so far.
std::vector<uint8_t> EncodeJ2k(const J2kTestImage& img, bool jp2);

// The coding style of a hand-made grey codestream (J2kEmptyCodestream).
struct J2kCodingStyle {
    uint32_t width = 64;
    uint32_t height = 64;
    uint16_t components = 1;
    uint8_t levels = 0;           // decompositions
    uint8_t blockWidthExp = 6;    // code-block of 2^exp x 2^exp samples
    uint8_t blockHeightExp = 6;
    // Precinct sizes (PPx in the low nibble, PPy in the high one), lowest
    // resolution first; empty: none given, the largest.
    std::vector<uint8_t> precincts;
    uint16_t layers = 1;
    // The style goes into the tile-part's header, the main header keeping
    // the plain one; and, at or above 0, into a component's own marker.
    bool inTilePart = false;
    int onlyComponent = -1;
};

namespace j2ktest {

inline void PutBe(std::vector<uint8_t>& b, uint32_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A marker segment: the marker, its length, the fields.
inline void PutSegment(std::vector<uint8_t>& b, uint16_t marker, const std::vector<uint8_t>& fields)
{
    PutBe(b, marker, 2);
    PutBe(b, static_cast<uint32_t>(fields.size() + 2), 2);
    b.insert(b.end(), fields.begin(), fields.end());
}

// The fields a COD (`component` below 0) or COC marker gives a style.
inline std::vector<uint8_t> CodingFields(const J2kCodingStyle& s, int component)
{
    std::vector<uint8_t> f;
    const bool precincts = !s.precincts.empty();
    if (component >= 0) {
        if (s.components > 256)
            PutBe(f, static_cast<uint32_t>(component), 2);
        else
            f.push_back(static_cast<uint8_t>(component));
        f.push_back(precincts ? 1 : 0);
    } else {
        f.push_back(precincts ? 1 : 0);
        f.push_back(0);  // progression: layer, resolution, component, position
        PutBe(f, s.layers, 2);
        f.push_back(0);  // no colour transform
    }
    f.insert(f.end(), {s.levels, static_cast<uint8_t>(s.blockWidthExp - 2), static_cast<uint8_t>(s.blockHeightExp - 2),
                       0, 1});
    if (precincts)
        f.insert(f.end(), s.precincts.begin(), s.precincts.end());
    return f;
}

}  // namespace j2ktest

// A grey codestream in one tile whose one packet is empty: under a hundred
// bytes that OpenJPEG decodes to a blank picture of any size, its coding
// state as large as the style makes it.
inline std::vector<uint8_t> J2kEmptyCodestream(const J2kCodingStyle& s)
{
    using j2ktest::PutBe;
    using j2ktest::PutSegment;
    std::vector<uint8_t> b = {0xFF, 0x4F};
    std::vector<uint8_t> siz;
    PutBe(siz, 0, 2);
    for (uint32_t v : {s.width, s.height, 0u, 0u, s.width, s.height, 0u, 0u})
        PutBe(siz, v, 4);
    PutBe(siz, s.components, 2);
    for (int c = 0; c < s.components; ++c)
        siz.insert(siz.end(), {7, 1, 1});  // 8 bits unsigned, no subsampling
    PutSegment(b, 0xFF51, siz);

    // The main header's style: the plain one (the same decompositions, the
    // largest code-blocks and precincts, one layer) when the hostile one
    // goes elsewhere.
    const bool plainMain = s.inTilePart || s.onlyComponent >= 0;
    J2kCodingStyle main = s;
    if (plainMain) {
        main.precincts.clear();
        main.layers = 1;
        main.blockWidthExp = main.blockHeightExp = 6;
    }
    PutSegment(b, 0xFF52, j2ktest::CodingFields(main, -1));
    std::vector<uint8_t> qcd = {0x40};  // no quantisation, two guard bits
    qcd.insert(qcd.end(), 1 + 3 * size_t{s.levels}, 9 << 3);
    PutSegment(b, 0xFF5C, qcd);

    std::vector<uint8_t> tileHeader;
    if (plainMain) {
        if (s.onlyComponent >= 0)
            PutSegment(tileHeader, 0xFF53, j2ktest::CodingFields(s, s.onlyComponent));
        else
            PutSegment(tileHeader, 0xFF52, j2ktest::CodingFields(s, -1));
    }
    if (s.onlyComponent >= 0 && !s.inTilePart) {
        // A component's own style belongs to the main header.
        b.insert(b.end(), tileHeader.begin(), tileHeader.end());
        tileHeader.clear();
    }
    const uint32_t tilePart = static_cast<uint32_t>(12 + tileHeader.size() + 3);  // SOT ... SOD, a packet
    PutBe(b, 0xFF90, 2);
    PutBe(b, 10, 2);
    PutBe(b, 0, 2);         // tile 0
    PutBe(b, tilePart, 4);  // its length
    b.insert(b.end(), {0, 1});
    b.insert(b.end(), tileHeader.begin(), tileHeader.end());
    b.insert(b.end(), {0xFF, 0x93, 0x00, 0xFF, 0xD9});  // SOD, an empty packet, EOC
    return b;
}

// Grey codestreams of under a hundred bytes whose coding state would take
// OpenJPEG gigabytes: precincts of one sample on 3000 x 3000; 2 x 2
// precincts in three decompositions of 4000 x 4000; 4 x 4 code-blocks on
// 7000 x 7000; 64 x 64 precincts of 2048 x 2048 in 65535 layers; and the
// first again with its style in the tile-part's header.
struct J2kHostileStyle {
    const char* name;
    J2kCodingStyle style;
};

inline std::vector<J2kHostileStyle> J2kHostileCodingStyles()
{
    std::vector<J2kHostileStyle> styles(5);
    styles[0].name = "pixel_precincts_3000";
    styles[0].style.width = styles[0].style.height = 3000;
    styles[0].style.precincts = {0x00};
    styles[1].name = "small_precincts_4000";
    styles[1].style.width = styles[1].style.height = 4000;
    styles[1].style.levels = 3;
    styles[1].style.precincts = {0x11, 0x11, 0x11, 0x11};
    styles[2].name = "small_code_blocks_7000";
    styles[2].style.width = styles[2].style.height = 7000;
    styles[2].style.blockWidthExp = styles[2].style.blockHeightExp = 2;
    styles[3].name = "many_layers_2048";
    styles[3].style.width = styles[3].style.height = 2048;
    styles[3].style.precincts = {0x66};
    styles[3].style.layers = 65535;
    styles[4].name = "pixel_precincts_in_the_tile_part";
    styles[4].style = styles[0].style;
    styles[4].style.inTilePart = true;
    return styles;
}

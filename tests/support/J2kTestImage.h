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

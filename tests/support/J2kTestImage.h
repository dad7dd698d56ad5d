// Lossless JPEG-2000 files made in memory with OpenJPEG for the tests of the
// JPEG-2000 layer and of the texture loader.
#pragma once

#include <cstddef>
#include <cstdint>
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
};

// Encodes the image losslessly as a JP2 file (jp2) or a bare codestream.
// Three or more components are sRGB with the fourth (or, with two, the
// second) marked as alpha. An encoder failure is a test failure and gives
// what was written so far.
std::vector<uint8_t> EncodeJ2k(const J2kTestImage& img, bool jp2);

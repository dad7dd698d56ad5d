// Image files made in memory for the texture and font tests: lossless JP2
// files encoded with OpenJPEG, GIF masks encoded with the image library,
// and a texture record that reads pixels back from an engine.
#pragma once

#include <cstdint>
#include <vector>

struct Rgba8 {
    uint8_t r, g, b, a;
    bool operator==(const Rgba8&) const = default;
};

// A four-component JP2 file of the pixels (top row first).
std::vector<uint8_t> EncodeJp2(int width, int height, const std::vector<Rgba8>& pixels);

// An 8-bit palette GIF of the indices (top row first) with the palette's
// colours.
std::vector<uint8_t> EncodeGif(int width, int height, const std::vector<uint8_t>& indices,
                               const std::vector<Rgba8>& palette);

// A GIF with a grey palette (index i is grey i) of the grey values.
std::vector<uint8_t> EncodeGreyGif(int width, int height, const std::vector<uint8_t>& greys);

// The pixel's bytes B, G, R, A as a packed little-endian value gives them.
Rgba8 FromBgra(uint32_t bgra);

// PNG reading and writing for the engine: decodes PNG bytes into 32-bit
// B, G, R, A pixels (row 0 at the top) and writes such pixels as a PNG file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PngImage {
public:
    // Largest width or height accepted, and the largest decoded size.
    static constexpr uint32_t kMaxSide = 16384;
    static constexpr size_t kMaxBytes = size_t{256} << 20;

    // Decodes a PNG held in memory. On failure logs why and returns false;
    // the image is then empty.
    bool Decode(const void* data, size_t size);
    // The picture's size as its header gives it, read without decoding;
    // false when the bytes do not start with a PNG signature and header.
    static bool ReadSize(const void* data, size_t size, int* width, int* height);

    // Encodes pixels with the given row stride in bytes; alpha false writes
    // RGB (the fourth byte of each pixel is dropped).
    static bool Encode(const uint32_t* bgra, int width, int height, size_t stride, bool alpha,
                       std::vector<uint8_t>& out);
    // Writes the encoded pixels to path as a new regular file (atomically; a
    // link, folder or FIFO under the name is refused, not followed).
    static bool WriteFile(const std::string& path, const uint32_t* bgra, int width, int height,
                          size_t stride, bool alpha);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint32_t>& Pixels() const { return pixels_; }
    // Hands the pixels over; the image is empty afterwards.
    std::vector<uint32_t> TakePixels()
    {
        width_ = height_ = 0;
        return std::move(pixels_);
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

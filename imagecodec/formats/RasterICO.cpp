/*
 * Reads and writes Windows icon files holding device-independent bitmaps. Decoding checks the
 * directory and picks entry info.frame. It then reads that entry's bitmap header, palette and
 * pixel data, and turns the optional AND mask into transparency through ApplyMask. Encoding writes
 * a one-entry icon: directory, header with doubled height, palette, pixels and an AND mask built
 * from the image's transparency. Failures inside either body throw Failure, and RunCodecStep hands
 * the failure's text to the error handler.
 */
#include "imagecodec/formats/RasterICO.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterIOFile.h"
#include "imagecodec/formats/RasterCodecStream.h"

namespace {

constexpr const char* kTextTooLarge = "Can't save this image as icon";
constexpr const char* kTextPngEntry = "PNG icon images are not supported";
constexpr const char* kTextWrite = "ICO write error";
// The directory is three 16-bit fields, and each directory entry takes 16 bytes.
constexpr uint32_t kDirectorySize = 6;
constexpr uint32_t kEntrySize = 16;

using Failure = CRasterCodecStream::Failure;

struct Entry {
    uint32_t width;
    uint32_t height;
    uint32_t offset;
};

// AND mask rows hold one bit per pixel, padded to whole 32-bit words: width 20 gives 4 bytes,
// width 33 gives 8.
uint32_t AndRowBytes(uint32_t width)
{
    return ((width + 31) / 32) * 4;
}

} // namespace

CRasterICO::CRasterICO() : CRaster(5) {}

bool CRasterICO::Decode(CRasterFile* stream)
{
    if (!stream)
        return false;
    return RunCodecStep(
        [&] {
            DecodeBody(stream);
        },
        [&](const char* text) {
            // Icon decoding fails without a text of its own, except where a
            // text says more than "not an icon".
            Destroy();
            if (text)
                SetLastError(text);
        },
        nullptr);
}

bool CRasterICO::Decode(FILE* stream)
{
    CRasterIOFile file(stream);
    // A null FILE becomes a null CRasterFile, so the other overload returns false.
    return Decode(stream ? &file : nullptr);
}

void CRasterICO::DecodeBody(CRasterFile* stream)
{
    CRasterCodecStream in(stream, nullptr);
    // Entry offsets are relative to where the icon begins, not to the file's start.
    const int64_t start = stream->Tell();
    uint8_t dir[kDirectorySize];
    in.Read(dir, sizeof(dir));
    const uint16_t reserved = CRasterCodecStream::Le16(dir);
    const uint16_t type = CRasterCodecStream::Le16(dir + 2);
    const uint16_t count = CRasterCodecStream::Le16(dir + 4);
    // A null text makes the failure carry no message of its own.
    if (reserved != 0 || (type != 1 && type != 2))
        throw Failure{nullptr};
    info.numFrames = count;
    // Count is at most 65535, so the directory size fits; it is required before a vector of count
    // entries is allocated.
    in.Require(static_cast<int64_t>(count) * kEntrySize);
    std::vector<Entry> entries(count);
    for (Entry& e : entries) {
        uint8_t raw[kEntrySize];
        in.Read(raw, sizeof(raw));
        // A size byte of 0 stands for 256 pixels.
        e.width = raw[0] ? raw[0] : 256;
        e.height = raw[1] ? raw[1] : 256;
        e.offset = CRasterCodecStream::Le32(raw + 12);
    }
    // With count 0 every frame index fails here.
    if (info.frame < 0 || info.frame >= count)
        throw Failure{nullptr};
    const Entry& entry = entries[static_cast<size_t>(info.frame)];

    in.SeekTo(start + entry.offset);
    uint8_t raw[sizeof(BITMAPINFOHEADER)];
    in.Read(raw, sizeof(raw));
    // A PNG-compressed entry is recognised by the signature in its first eight bytes.
    static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(raw, kPngSignature, sizeof(kPngSignature)) == 0)
        throw Failure{kTextPngEntry};
    BITMAPINFOHEADER bih;
    std::memcpy(&bih, raw, sizeof(bih));
    const uint32_t bits = bih.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        throw Failure{nullptr};
    // A palette image holds at most 2^bits colours; 0 means all of them.
    uint32_t colors = bih.biClrUsed;
    if (bits <= 8) {
        if (colors == 0)
            colors = 1u << bits;
        if (colors > (1u << bits))
            throw Failure{nullptr};
    } else if (colors > 256) {
        throw Failure{nullptr};
    }

    const uint32_t width = entry.width;
    const uint32_t height = entry.height;
    // Sizes come from the directory entry, not from the bitmap header. For 32 bits, rows are 4
    // bytes per pixel without padding. Otherwise, rows are padded to 4 bytes: width 10 at 4 bits
    // gives (40+31)/32*4 = 4 bytes per row, and at 24 bits it gives 32.
    const uint64_t xorBytes = bits == 32 ? 4ull * width * height
                                         : ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4 * height;
    in.Require(4ll * colors + static_cast<int64_t>(xorBytes));
    if (!Create(width, height, bits, 5))
        throw Failure{nullptr};
    std::vector<RGBQUAD> palette(colors);
    in.Read(palette.data(), 4ull * colors);
    if (bits <= 8) {
        // The reserved byte of each colour is cleared before the table becomes the palette.
        for (RGBQUAD& c : palette)
            c.rgbReserved = 0;
        SetPalette(palette.data(), colors);
    }

    const bool hadAlpha = bits == 32;
    // The whole BGRA buffer is read first. Each pixel then splits into three colour bytes in the
    // image row and one byte in the alpha plane.
    if (bits == 32) {
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[xorBytes]);
        in.Read(buffer.get(), xorBytes);
        if (!AlphaCreate())
            throw Failure{nullptr};
        const uint8_t* p = buffer.get();
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* row = GetBits(y);
            for (uint32_t x = 0; x < width; ++x, p += 4) {
                row[3 * x] = p[0];
                row[3 * x + 1] = p[1];
                row[3 * x + 2] = p[2];
                alpha[PlaneIndex(static_cast<int32_t>(x), static_cast<int32_t>(y))] = p[3];
            }
        }
    } else {
        // Other depths are read straight into the pixel buffer, head.biSizeImage bytes.
        in.Read(info.bits, head.biSizeImage);
    }

    // The AND mask is optional in practice: a file that ends before it keeps
    // the picture as it is.
    const size_t maskBytes = static_cast<size_t>(AndRowBytes(width)) * height;
    // ReadSome returns how many bytes arrived, so a short mask is simply not applied.
    std::vector<uint8_t> mask(maskBytes);
    if (in.ReadSome(mask.data(), maskBytes) == maskBytes)
        ApplyMask(mask.data(), maskBytes, hadAlpha);
}

void CRasterICO::ApplyMask(const uint8_t* mask, size_t maskBytes, bool hadAlpha)
{
    const int32_t width = head.biWidth;
    const int32_t height = head.biHeight;
    // When every mask bit is set, no alpha plane is made: index 0 is marked transparent and the
    // picture is inverted.
    if (std::all_of(mask, mask + maskBytes, [](uint8_t b) { return b == 0xFF; })) {
        info.transIndex = 0;
        Invert();
        return;
    }
    if (!AlphaCreate())
        return;
    const uint32_t rowBytes = AndRowBytes(static_cast<uint32_t>(width));
    // Bits run from the most significant bit down: x = 10 reads byte 1 of row y under 0x20.
    const auto masked = [&](int32_t x, int32_t y) {
        return (mask[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x / 8)] >> (7 - (x % 8))) & 1;
    };
    bool any = false;
    int32_t firstX = -1, firstY = -1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (masked(x, y)) {
                // Masked pixels get alpha 0; unmasked pixels keep the plane's existing values,
                // which are the file's alpha for 32-bit entries.
                alpha[PlaneIndex(x, y)] = 0;
                if (!any)
                    firstX = x, firstY = y;
                any = true;
            }
        }
    }
    // Without masked pixels or file alpha, the plane carries no information.
    if (!any && !hadAlpha)
        AlphaDelete();

    // A 24-bit picture can use a transparent colour instead of alpha only if every masked pixel
    // has the same three bytes. Otherwise the alpha plane stays.
    if (head.biBitCount == 24 && !hadAlpha) {
        if (!any)
            return;
        const uint8_t* first = BlindGetPixelPointer(firstX, firstY);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (masked(x, y) && std::memcmp(first, BlindGetPixelPointer(x, y), 3) != 0)
                    return;
        SetTransColor(RGBQUAD{first[0], first[1], first[2], 0});
        info.transIndex = 0;
        AlphaDelete();
    } else if (head.biBitCount <= 8) {
        // The first palette index that no pixel uses is repainted into every masked pixel and
        // becomes the transparent index. For example, pixels using 0 to 4 give index 5. If every
        // index is used, the alpha plane is kept.
        std::vector<bool> used(head.biClrUsed, false);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                used[BlindGetPixelIndex(x, y)] = true;
        const auto unused = std::find(used.begin(), used.end(), false);
        if (unused == used.end())
            return;
        const auto index = static_cast<uint8_t>(unused - used.begin());
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (masked(x, y))
                    SetPixelIndex(x, y, index);
        if (any)
            info.transIndex = index;
        AlphaDelete();
    }
}

void CRasterICO::Invert()
{
    // Colour palettes are inverted in place, and the nearest-colour lookup is marked stale.
    // Grey-scale images invert their pixel indices instead.
    if (head.biBitCount <= 8) {
        if (!IsGrayScale()) {
            RGBQUAD* pal = GetPalette();
            for (uint32_t i = 0; i < head.biClrUsed; ++i) {
                pal[i].rgbBlue = static_cast<uint8_t>(255 - pal[i].rgbBlue);
                pal[i].rgbGreen = static_cast<uint8_t>(255 - pal[i].rgbGreen);
                pal[i].rgbRed = static_cast<uint8_t>(255 - pal[i].rgbRed);
            }
            info.nearestValid = false;
            return;
        }
        for (int32_t y = 0; y < head.biHeight; ++y)
            for (int32_t x = 0; x < head.biWidth; ++x)
                SetPixelIndex(x, y, static_cast<uint8_t>(255 - BlindGetPixelIndex(x, y)));
        return;
    }
    // Every byte of the buffer is inverted, padding included. The transparent colour is inverted
    // too, so it still matches the same pixels.
    for (uint32_t i = 0; i < head.biSizeImage; ++i)
        info.bits[i] = static_cast<uint8_t>(255 - info.bits[i]);
    info.transColor.rgbBlue = static_cast<uint8_t>(255 - info.transColor.rgbBlue);
    info.transColor.rgbGreen = static_cast<uint8_t>(255 - info.transColor.rgbGreen);
    info.transColor.rgbRed = static_cast<uint8_t>(255 - info.transColor.rgbRed);
}

bool CRasterICO::Encode(CRasterFile* stream)
{
    // EncodeSafeCheck returns true when the image cannot be written.
    if (EncodeSafeCheck(stream))
        return false;
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    // Each directory size byte holds only 1 to 255 here.
    if (width > 255 || height > 255) {
        SetLastError(kTextTooLarge);
        return false;
    }
    if (head.biBitCount < 9 && !GetPalette())
        return false;
    return RunCodecStep(
        [&] {
            CRasterCodecStream out(stream, kTextWrite, kTextWrite);
            // A 24-bit image with an alpha plane is written as 32-bit BGRA.
            const uint32_t bits = (head.biBitCount == 24 && alpha) ? 32 : head.biBitCount;
            const uint32_t xorBytes = bits == 32 ? width * height * 4 : head.biSizeImage;
            const uint32_t andRow = AndRowBytes(width);
            const uint32_t andBytes = height * andRow;
            const uint32_t paletteBytes = 4 * head.biClrUsed;

            out.PutU16(0);
            out.PutU16(1);
            out.PutU16(1);
            uint8_t entry[kEntrySize] = {};
            entry[0] = static_cast<uint8_t>(width);
            entry[1] = static_cast<uint8_t>(height);
            // Only the low byte of the colour count fits, so 256 colours are written as 0.
            entry[2] = static_cast<uint8_t>(head.biClrUsed & 0xFF);
            CRasterCodecStream::PutLe16(entry + 6, bits);
            // Resource size is pixels + palette + 40-byte header + mask. A 16x16 8-bit image with
            // 256 colours gives 256 + 1024 + 40 + 64 = 1384.
            CRasterCodecStream::PutLe32(entry + 8, xorBytes + paletteBytes + 40 + andBytes);
            // The bitmap follows the single entry at offset 6 + 16 = 22.
            CRasterCodecStream::PutLe32(entry + 12, kDirectorySize + kEntrySize);
            out.Write(entry, sizeof(entry));

            BITMAPINFOHEADER bih{};
            bih.biSize = 40;
            bih.biWidth = static_cast<int32_t>(width);
            // The header height counts both the colour picture and the AND mask stacked together.
            bih.biHeight = static_cast<int32_t>(height * 2);
            bih.biPlanes = 1;
            bih.biBitCount = static_cast<uint16_t>(bits);
            bih.biSizeImage = xorBytes;
            out.Write(&bih, sizeof(bih));
            if (paletteBytes)
                out.Write(GetPalette(), paletteBytes);

            if (bits == 32) {
                std::vector<uint8_t> row(4ull * width);
                for (uint32_t y = 0; y < height; ++y) {
                    const uint8_t* src = GetBits(y);
                    for (uint32_t x = 0; x < width; ++x) {
                        row[4 * x] = src[3 * x];
                        row[4 * x + 1] = src[3 * x + 1];
                        row[4 * x + 2] = src[3 * x + 2];
                        row[4 * x + 3] = alpha[PlaneIndex(static_cast<int32_t>(x), static_cast<int32_t>(y))];
                    }
                    out.Write(row.data(), row.size());
                }
            } else {
                out.Write(info.bits, head.biSizeImage);
            }

            // A mask bit is set where alpha is 0, where the pixel's palette entry has reserved
            // byte 0 while palette alpha is valid, or where the colour equals the transparent
            // colour.
            std::vector<uint8_t> mask(andBytes, 0);
            const bool paletteAlpha = AlphaPaletteIsValid();
            const bool transparent = info.transIndex != -1;
            const RGBQUAD trans = GetTransColor();
            for (uint32_t y = 0; y < height; ++y) {
                for (uint32_t x = 0; x < width; ++x) {
                    const auto xi = static_cast<int32_t>(x);
                    const auto yi = static_cast<int32_t>(y);
                    bool set = alpha && alpha[PlaneIndex(xi, yi)] == 0;
                    if (!set && paletteAlpha && GetPaletteColor(BlindGetPixelIndex(xi, yi)).rgbReserved == 0)
                        set = true;
                    if (!set && transparent) {
                        const RGBQUAD c = GetPixelColor(xi, yi, false);
                        set = c.rgbBlue == trans.rgbBlue && c.rgbGreen == trans.rgbGreen && c.rgbRed == trans.rgbRed;
                    }
                    if (set)
                        mask[y * andRow + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                }
            }
            out.Write(mask.data(), mask.size());
        },
        [&](const char* text) {
            SetLastError(text);
        },
        kTextWrite);
}

bool CRasterICO::Encode(FILE* stream)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr);
}

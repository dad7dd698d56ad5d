/*
 * Reads and writes Truevision TGA pictures on a CRasterFile stream. Decode runs DecodeBody inside
 * RunCodecStep, so any Failure thrown on the way destroys the half-built image and becomes the
 * last-error text. DecodeBody checks the 18-byte header and makes sure the stream holds enough
 * bytes for the whole picture before it allocates anything. It then loads the colour map into the
 * palette and reads each row as raw pixels or run-length packets, carrying a Packet from one row
 * to the next. Encode writes a header, a 256-entry map for 8-bit pictures, and each row in the
 * image's own row order.
 */
#include "imagecodec/formats/RasterTGA.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterIOFile.h"
#include "imagecodec/formats/RasterCodecStream.h"

namespace {

constexpr const char* kTextNotTga = "Not a TGA";
constexpr const char* kTextType = "Unknown TGA image type";
constexpr const char* kTextHeader = "bad TGA header";
constexpr const char* kTextCreate = "TGA Create failed";
constexpr const char* kTextCancelled = "Cancelled";
constexpr const char* kTextCorrupted = "corrupted TGA";
constexpr const char* kTextDepth = "Bit depth must be 8 or 24";
constexpr const char* kTextWrite = "TGA write error";

constexpr uint8_t kRightToLeft = 0x10;
constexpr uint8_t kTopToBottom = 0x20;

using Failure = CRasterCodecStream::Failure;

// Whole bytes a pixel of `depth` bits takes, rounded up: 15 and 16 give 2, 24 gives 3, 32 gives 4.
uint32_t BytesOf(uint32_t depth)
{
    return (depth + 7) / 8;
}

// A 15 or 16-bit pixel, 5 bits a channel (the top bit ignored).
void Expand555(const uint8_t* p, uint8_t* bgr)
{
    // Blue is bits 0–4, green bits 5–9 and red bits 10–14, each moved to the top of its byte:
    // 0x7FFF gives 248 in all three channels.
    const uint16_t w = CRasterCodecStream::Le16(p);
    bgr[0] = static_cast<uint8_t>((w & 31) << 3);
    bgr[1] = static_cast<uint8_t>((w >> 2) & 0xF8);
    bgr[2] = static_cast<uint8_t>((w >> 7) & 0xF8);
}

} // namespace

CRasterTGA::CRasterTGA() : CRaster(7) {}

bool CRasterTGA::Decode(CRasterFile* stream)
{
    if (!stream)
        return false;
    // On failure the partial image is destroyed before the text is recorded, so a failed decode
    // never leaves a half-filled picture behind.
    return RunCodecStep(
        [&] {
            DecodeBody(stream);
        },
        [&](const char* text) {
            Destroy();
            SetLastError(text);
        },
        kTextCorrupted);
}

bool CRasterTGA::Decode(FILE* stream)
{
    // A null FILE becomes a null CRasterFile, which the main overload rejects with false.
    CRasterIOFile file(stream);
    return Decode(stream ? &file : nullptr);
}

void CRasterTGA::DecodeBody(CRasterFile* stream)
{
    // Up to SetReadFailure below, a short read reports the stream as not being a TGA at all: the
    // file could not even supply a header.
    CRasterCodecStream in(stream, kTextNotTga);
    uint8_t raw[sizeof(TgaHeader)];
    in.Read(raw, sizeof(raw));
    TgaHeader h;
    // The bytes are copied into the packed struct, whose static_assert keeps it at exactly 18
    // bytes.
    std::memcpy(&h, raw, sizeof(h));

    // Types 9 to 11 are the run-length forms of 1 to 3. For example, type 10 gives rle with kind
    // 2. Types 0 and 4–8, and 12 and above, fall outside 1–3 and are rejected.
    const bool rle = h.imageType >= 9;
    const uint8_t kind = rle ? h.imageType - 8 : h.imageType;
    if (kind < 1 || kind > 3)
        throw Failure{kTextType};
    // The colour-map length is capped at 256 because palette entries are set through a uint8_t
    // index.
    if (h.width == 0 || h.height == 0 || h.pixelDepth == 0 || h.colorMapLength > 256)
        throw Failure{kTextHeader};
    const uint32_t depth = h.pixelDepth;
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        throw Failure{kTextHeader};
    // Colour-map entries are as wide as the header says.
    const uint32_t entrySize = h.colorMapEntrySize;
    const bool hasMap = h.colorMapType == 1;
    // The entry width is checked only when a non-empty map is declared.
    if (hasMap && h.colorMapLength > 0 && entrySize != 15 && entrySize != 16 && entrySize != 24 && entrySize != 32)
        throw Failure{kTextHeader};

    // From here on, a short read means the data ran out partway, so it is reported as corruption.
    in.SetReadFailure(kTextCorrupted);
    in.Skip(h.idLength);
    const uint32_t mapBytes = hasMap ? h.colorMapLength * BytesOf(entrySize) : 0;
    // The pixel data must be able to fill the picture before it is made:
    // raw pixels one for one, run-length packets at most 128 pixels each.
    const uint64_t pixels = static_cast<uint64_t>(h.width) * h.height;
    const uint64_t bytesPerPixel = BytesOf(depth);
    // Run packets hold at most 128 pixels and need 1 header byte plus one pixel value, so RLE
    // needs at least this many bytes. A 100×100 24-bit picture needs 30000 raw bytes, or
    // ceil(10000/128) = 79 packets of 4 bytes, that is 316 bytes, when run-length encoded.
    const uint64_t least = rle ? ((pixels + 127) / 128) * (1 + bytesPerPixel) : pixels * bytesPerPixel;
    in.Require(static_cast<int64_t>(mapBytes + least));

    if (!Create(h.width, h.height, depth, 7))
        throw Failure{kTextCreate};
    // 32-bit files carry their fourth byte into a separate alpha plane.
    if (depth == 32 && !AlphaCreate())
        throw Failure{kTextCreate};
    if (info.escape)
        throw Failure{kTextCancelled};

    if (hasMap) {
        std::vector<uint8_t> map(mapBytes);
        in.Read(map.data(), map.size());
        const uint32_t step = BytesOf(entrySize);
        // Entries whose index falls at or beyond the palette's colour count are dropped. With
        // colorMapFirst 250 and 10 entries in a 256-colour image, entries 6 to 9 would land at
        // 256–259 and are skipped.
        for (uint32_t i = 0; i < h.colorMapLength; ++i) {
            const uint8_t* e = map.data() + i * step;
            uint8_t bgr[3];
            // 2-byte entries are 5-bit colours. Wider entries start with blue, green, red, and the
            // fourth byte of a 32-bit entry is ignored.
            if (step == 2)
                Expand555(e, bgr);
            else
                std::memcpy(bgr, e, 3);
            // The file's first entry stands at the header's first index:
            // pixel values count from the start of the whole table.
            const uint32_t index = h.colorMapFirst + i;
            if (index < head.biClrUsed)
                SetPaletteColor(static_cast<uint8_t>(index), RGBQUAD{bgr[0], bgr[1], bgr[2], 0});
        }
    }
    // Grey pictures get a grey ramp, which replaces anything the map set.
    if (kind == 3)
        SetGrayPalette();

    // Without the top-to-bottom bit, file row 0 goes to image row 0. With it, file row 0 goes to
    // image row height-1.
    const bool topDown = h.descriptor & kTopToBottom;
    Packet packet;
    for (uint32_t y = 0; y < h.height; ++y) {
        if (info.escape)
            throw Failure{kTextCancelled};
        // A row needs fresh bytes unless a repeat packet left over from the previous row still has
        // pixels. Such a packet can finish the picture with the stream already empty.
        if (in.Remaining() == 0 && !(rle && packet.left > 0 && packet.run))
            throw Failure{kTextCorrupted};
        const auto imageRow = static_cast<int32_t>(topDown ? h.height - 1 - y : y);
        uint8_t* row = GetBits(static_cast<uint32_t>(imageRow));
        if (rle)
            ExpandRleLine(row, h, in, h.width, imageRow, packet);
        else
            ExpandRawLine(row, h, in, h.width, imageRow, 0);
    }

    // Right-to-left files are mirrored after decoding by swapping pixel a with pixel b until the
    // two meet in the middle. The alpha plane is mirrored separately.
    if (h.descriptor & kRightToLeft) {
        const uint32_t bytes = head.biBitCount / 8;
        for (uint32_t y = 0; y < h.height; ++y) {
            uint8_t* row = GetBits(y);
            for (uint32_t a = 0, b = h.width - 1u; a < b; ++a, --b)
                std::swap_ranges(row + a * bytes, row + (a + 1) * bytes, row + b * bytes);
        }
        if (alpha)
            AlphaMirror();
    }
}

// 15 and 16-bit pixels widen to three bytes. The default branch only serves depth 32, the last
// depth the header check lets through. It keeps the first three bytes as colour and sends the
// fourth to alpha.
void CRasterTGA::PutPixel(uint8_t* row, const uint8_t* value, uint32_t depth, uint32_t x, int32_t imageRow)
{
    switch (depth) {
    case 8:
        row[x] = value[0];
        break;
    case 15:
    case 16:
        Expand555(value, row + 3 * x);
        break;
    case 24:
        std::memcpy(row + 3 * x, value, 3);
        break;
    default:
        std::memcpy(row + 3 * x, value, 3);
        alpha[PlaneIndex(static_cast<int32_t>(x), imageRow)] = value[3];
        break;
    }
}

void CRasterTGA::ExpandRawLine(uint8_t* row, const TgaHeader& header, CRasterCodecStream& in, uint32_t n,
                               int32_t imageRow, uint32_t x)
{
    const uint32_t bytes = BytesOf(header.pixelDepth);
    // Chunks of at most 128 pixels of up to 4 bytes fit this buffer. For example, 300 pixels of 3
    // bytes are read as 128, 128 and 44.
    uint8_t buffer[4 * 128];
    while (n > 0) {
        const uint32_t chunk = std::min<uint32_t>(n, 128);
        in.Read(buffer, static_cast<size_t>(chunk) * bytes);
        for (uint32_t i = 0; i < chunk; ++i)
            PutPixel(row, buffer + i * bytes, header.pixelDepth, x + i, imageRow);
        x += chunk;
        n -= chunk;
    }
}

void CRasterTGA::ExpandRleLine(uint8_t* row, const TgaHeader& header, CRasterCodecStream& in, uint32_t width,
                               int32_t imageRow, Packet& packet)
{
    const uint32_t bytes = BytesOf(header.pixelDepth);
    uint32_t x = 0;
    while (x < width) {
        if (packet.left == 0) {
            const uint8_t b = in.U8();
            // The top bit marks a repeat packet. The low 7 bits hold the count minus one, so 0x85
            // is a run of 6 copies of one value and 0x05 is 6 literal pixels.
            packet.run = b & 0x80;
            packet.left = (b & 0x7F) + 1u;
            if (packet.run)
                in.Read(packet.value, bytes);
        }
        // What does not fit this row stays in the packet for the next one.
        const uint32_t n = std::min(packet.left, width - x);
        if (packet.run) {
            for (uint32_t i = 0; i < n; ++i)
                PutPixel(row, packet.value, header.pixelDepth, x + i, imageRow);
        } else {
            // Literal pixels are read from the stream only as they are placed. If a literal packet
            // crosses the row's end, the rest of its pixels are read at the start of the next row.
            ExpandRawLine(row, header, in, n, imageRow, x);
        }
        x += n;
        packet.left -= n;
    }
}

bool CRasterTGA::Encode(CRasterFile* stream)
{
    // EncodeSafeCheck reports a problem with true, so a true result ends the encode with false.
    if (EncodeSafeCheck(stream))
        return false;
    // Depths below 8 bits have no TGA form here.
    if (head.biBitCount < 8) {
        SetLastError(kTextDepth);
        return false;
    }
    return RunCodecStep(
        [&] {
            CRasterCodecStream out(stream, kTextWrite, kTextWrite);
            const bool paletted = head.biBitCount == 8;
            // Only 24-bit images with an alpha plane are written as 32 bits.
            const bool withAlpha = !paletted && alpha;
            TgaHeader h{};
            h.colorMapType = GetPalette() ? 1 : 0;
            h.imageType = paletted ? 1 : 2;
            h.colorMapLength = paletted ? 256 : 0;
            h.colorMapEntrySize = paletted ? 24 : 0;
            h.width = static_cast<uint16_t>(GetWidth());
            h.height = static_cast<uint16_t>(GetHeight());
            h.pixelDepth = static_cast<uint8_t>(withAlpha ? 32 : head.biBitCount);
            // The alpha channel's 8 bits are declared where there is one.
            h.descriptor = withAlpha ? 8 : 0;
            // The narrowing casts above run first, but this check runs before anything is written,
            // so an oversized image leaves the stream untouched.
            if (GetWidth() > 0xFFFF || GetHeight() > 0xFFFF)
                throw Failure{kTextHeader};
            out.Write(&h, sizeof(h));
            if (paletted) {
                const RGBQUAD* pal = GetPalette();
                // The map is always 256 entries of three bytes in blue, green, red order, matching
                // the 24-bit entry size in the header and the decoder's three-byte copy.
                for (uint32_t i = 0; i < 256; ++i) {
                    const uint8_t e[3] = {pal[i].rgbBlue, pal[i].rgbGreen, pal[i].rgbRed};
                    out.Write(e, 3);
                }
            }
            const uint32_t width = GetWidth();
            std::vector<uint8_t> line(4ull * width);
            for (uint32_t y = 0; y < GetHeight(); ++y) {
                const uint8_t* src = GetBits(y);
                if (!withAlpha) {
                    // Rows without alpha are written unpadded: width × bits / 8 bytes, not the
                    // image's effective row width.
                    out.Write(src, static_cast<size_t>(width) * head.biBitCount / 8);
                    continue;
                }
                for (uint32_t x = 0; x < width; ++x) {
                    line[4 * x] = src[3 * x];
                    line[4 * x + 1] = src[3 * x + 1];
                    line[4 * x + 2] = src[3 * x + 2];
                    // Alpha is scaled by info.alphaMax. For example, alpha 200 with alphaMax 128
                    // gives 200 × 128 / 255 = 100.
                    line[4 * x + 3] = static_cast<uint8_t>(
                        alpha[PlaneIndex(static_cast<int32_t>(x), static_cast<int32_t>(y))] * info.alphaMax / 255);
                }
                out.Write(line.data(), line.size());
            }
        },
        [&](const char* text) {
            SetLastError(text);
        },
        kTextWrite);
}

bool CRasterTGA::Encode(FILE* stream)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr);
}

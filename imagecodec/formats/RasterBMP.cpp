/*
 * Reads a BMP file, or a bare device-independent bitmap, into this raster and writes the raster
 * back as a BMP. Decode runs DecodeBody, which reads the optional file header, normalises the info
 * header through ReadDibHeader and checks the size before Create. It then reads the palette, masks
 * and pixels, sending RLE data to DecodeRle and flipping top-down rows. Errors travel as
 * CRasterCodecStream::Failure with one of the texts below; Decode stores the text as the last
 * error and destroys the unfinished image. info.escape is polled: -1 asks only for dimensions, and
 * any other non-zero value cancels.
 */
#include "imagecodec/formats/RasterBMP.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "imagecodec/core/ImageIterator.h"
#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterIOFile.h"
#include "imagecodec/formats/RasterCodecStream.h"

namespace {

constexpr uint16_t kTypeBM = 0x4D42;
// The file header holds the type at byte 0, the file size at 2 and the pixel offset at 10.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kRGB = 0;
constexpr uint32_t kRLE8 = 1;
constexpr uint32_t kRLE4 = 2;
constexpr uint32_t kBitfields = 3;

constexpr const char* kTextNotBmp = "Not a BMP";
constexpr const char* kTextBadInfo = "Error reading BMP info";
// Thrown when only dimensions were asked for; Decode treats it as success.
constexpr const char* kTextDimensions = "output dimensions returned";
constexpr const char* kTextCreate = "Can't allocate memory";
constexpr const char* kTextCancelled = "Cancelled";
constexpr const char* kTextCompression = "unknown compression";
constexpr const char* kTextNoMemory = "can't allocate memory";
constexpr const char* kTextUnsupported = "compression type not supported";
// Depths other than 1, 4, 8, 16, 24 and 32 bits (2 and 64 exist in the wild).
constexpr const char* kTextBitCount = "BMP bit count not supported";
// Pixel data that ends before the picture does.
constexpr const char* kTextCorrupted = "corrupted BMP";
constexpr const char* kTextWrite = "BMP write error";

using Failure = CRasterCodecStream::Failure;

int32_t DpiOf(int32_t pelsPerMeter)
{
    // Pixels per metre to dots per inch, rounded half up: 3780 gives 96.012, stored as 96.
    return static_cast<int32_t>(std::floor(static_cast<double>(pelsPerMeter) * 254.0 / 10000.0 + 0.5));
}

} // namespace

CRasterBMP::CRasterBMP() : CRaster(1) {}

bool CRasterBMP::ReadDibHeader(CRasterFile* stream, BITMAPINFOHEADER* header)
{
    if (!stream || !header)
        return false;
    // The size field first: the old 12-byte header may end the file soon
    // after, so the 40 bytes of the newer layout are not asked for blindly.
    uint8_t raw[40] = {};
    if (stream->Read(raw, 1, 4) != 4)
        return false;
    const uint32_t size = CRasterCodecStream::Le32(raw);
    BITMAPINFOHEADER h{};
    if (size == 12) {
        if (stream->Read(raw + 4, 1, 8) != 8)
            return false;
        // The 12-byte core header has 16-bit width, height, planes and bit count; it is widened
        // into the 40-byte layout with the other fields zero.
        h.biSize = 40;
        h.biWidth = CRasterCodecStream::Le16(raw + 4);
        h.biHeight = CRasterCodecStream::Le16(raw + 6);
        h.biPlanes = CRasterCodecStream::Le16(raw + 8);
        h.biBitCount = CRasterCodecStream::Le16(raw + 10);
    } else {
        if (size < 40 || stream->Read(raw + 4, 1, 36) != 36)
            return false;
        std::memcpy(&h, raw, sizeof(h));
        uint32_t extra = 0;
        // A 64-byte header has its last 24 bytes skipped unchecked. Any other size above 40 is
        // accepted only when biSizeImage equals the padded row size times the height, planes is 1,
        // compression is plain and biClrUsed is 0; 10 pixels at 24 bits need 32 bytes a row, so 3
        // rows need 96.
        if (size == 64) {
            extra = 24;
        } else if (size > 40) {
            const uint64_t eff = ((static_cast<uint64_t>(h.biBitCount) * static_cast<uint32_t>(h.biWidth) + 31) / 32) * 4;
            const uint64_t image = eff * static_cast<uint32_t>(std::abs(static_cast<int64_t>(h.biHeight)));
            if (h.biSizeImage != image || h.biPlanes != 1 || h.biCompression != 0 || h.biClrUsed != 0)
                return false;
            extra = size - 40;
        }
        if (extra) {
            CRasterCodecStream in(stream, "");
            try {
                in.Skip(extra);
            } catch (const Failure&) {
                return false;
            }
        }
    }
    // A zero biSizeImage is filled with the same padded-row product, cut to 32 bits.
    if (h.biSizeImage == 0) {
        const uint64_t eff = ((static_cast<uint64_t>(h.biBitCount) * static_cast<uint32_t>(h.biWidth) + 31) / 32) * 4;
        h.biSizeImage = static_cast<uint32_t>(eff * static_cast<uint32_t>(std::abs(static_cast<int64_t>(h.biHeight))));
    }
    // A paletted image with no count gets the full 2^bitCount entries, for example 256 at 8 bits.
    if (h.biClrUsed == 0 && h.biBitCount <= 8)
        h.biClrUsed = 1u << h.biBitCount;
    *header = h;
    return true;
}

bool CRasterBMP::Decode(CRasterFile* stream)
{
    if (!stream)
        return false;
    try {
        DecodeBody(stream);
    } catch (const Failure& failure) {
        // A dimensions-only request has finished with its text already.
        if (failure.text == kTextDimensions) {
            SetLastError(failure.text);
            return true;
        }
        Destroy();
        SetLastError(failure.text);
        return false;
    } catch (const std::bad_alloc&) {
        Destroy();
        SetLastError(kTextNoMemory);
        return false;
    }
    return true;
}

bool CRasterBMP::Decode(FILE* stream)
{
    CRasterIOFile file(stream);
    return Decode(stream ? &file : nullptr);
}

void CRasterBMP::DecodeBody(CRasterFile* stream)
{
    CRasterCodecStream in(stream, kTextNotBmp);
    // The pixel offset is counted from here, so a bitmap inside a larger stream still finds its
    // pixels.
    const int64_t start = stream->Tell();
    uint8_t fileHeader[kFileHeaderSize];
    in.Read(fileHeader, sizeof(fileHeader));
    uint32_t offset = CRasterCodecStream::Le32(fileHeader + 10);
    // Without the type mark, the 14 bytes are given back and the data is read as a bare info
    // header whose pixels follow the palette; a stream shorter than 14 bytes fails as not a BMP
    // either way.
    if (CRasterCodecStream::Le16(fileHeader) != kTypeBM) {
        in.SeekTo(start);
        offset = 0;
    }

    const int64_t headerStart = stream->Tell();
    BITMAPINFOHEADER bih{};
    if (!ReadDibHeader(stream, &bih))
        throw Failure{kTextBadInfo};
    // The old 12-byte core header keeps 3-byte palette entries.
    const bool core = stream->Tell() - headerStart == 12;
    const bool topDown = bih.biHeight < 0;
    const int64_t width = bih.biWidth;
    const int64_t height = std::abs(static_cast<int64_t>(bih.biHeight));
    if (info.escape == -1) {
        head.biWidth = bih.biWidth;
        head.biHeight = static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));
        throw Failure{kTextDimensions};
    }
    // A height above INT32_MAX comes only from biHeight = INT32_MIN, whose magnitude is 2^31.
    if (width <= 0 || height <= 0 || height > INT32_MAX)
        throw Failure{kTextBadInfo};

    const uint32_t bitCount = bih.biBitCount;
    const uint32_t compression = bih.biCompression;
    // Only the depths read below: any other would make an empty picture
    // that looked decoded.
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        throw Failure{kTextBitCount};
    // RLE codes on 16, 24 or 32-bit data fall through to the compression checks in the switch.
    const bool rle = bitCount <= 8 && (compression == kRLE8 || compression == kRLE4);
    // Uncompressed pixel data must be there before the image is made, so a
    // damaged header cannot make the decoder allocate for a picture the file
    // does not hold.
    if (!rle) {
        // Rows are padded to 4 bytes: 10 pixels at 24 bits take 32 bytes, and at 16 bits every two
        // pixels take 4. Remaining still counts the palette and masks, and a stream that cannot
        // tell its size skips the check.
        const uint64_t fileRow = bitCount == 16 ? ((static_cast<uint64_t>(width) + 1) / 2) * 4
                                                : ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
        const int64_t remaining = in.Remaining();
        if (remaining >= 0 && fileRow * static_cast<uint64_t>(height) > static_cast<uint64_t>(remaining))
            throw Failure{kTextCorrupted};
    }

    if (!Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), bitCount, 1))
        throw Failure{kTextCreate};
    info.xDPI = DpiOf(bih.biXPelsPerMeter);
    info.yDPI = DpiOf(bih.biYPelsPerMeter);
    head.biXPelsPerMeter = bih.biXPelsPerMeter;
    head.biYPelsPerMeter = bih.biYPelsPerMeter;
    if (info.escape)
        throw Failure{kTextCancelled};

    in.SetReadFailure(kTextCorrupted);
    if (bitCount <= 8) {
        const uint32_t entrySize = core ? 3 : 4;
        // Entries beyond the image's palette are not stored: with 256 palette entries and
        // biClrUsed 300, 44 entries of 3 or 4 bytes are skipped when offset is 0.
        const uint32_t stored = std::min(bih.biClrUsed, GetPaletteSize() / 4);
        RGBQUAD* palette = GetPalette();
        for (uint32_t i = 0; i < stored; ++i) {
            uint8_t entry[4] = {};
            in.Read(entry, entrySize);
            palette[i] = RGBQUAD{entry[0], entry[1], entry[2], 0};
        }
        // Entries the image has no room for are passed over when the pixels
        // follow the palette directly.
        if (offset == 0)
            in.Skip(static_cast<int64_t>(bih.biClrUsed - stored) * entrySize);
        info.nearestValid = false;
    }
    if (info.escape)
        throw Failure{kTextCancelled};

    // Bit-field masks follow the 40-byte header.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bitCount == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    // Three masks of its own replace the defaults only under bit-field compression at 16 or 32
    // bits.
    if ((bitCount == 16 || bitCount == 32) && compression == kBitfields) {
        masks[0] = in.U32();
        masks[1] = in.U32();
        masks[2] = in.U32();
    }
    // The jump is counted from start; an offset past the end fails as corrupted.
    if (offset != 0)
        in.SeekTo(start + offset);

    const size_t imageBytes = head.biSizeImage;
    switch (bitCount) {
    case 32: {
        if (compression != kRGB && compression != kBitfields)
            throw Failure{kTextCompression};
        // 32-bit pixels go through a separate buffer of width times height times 4 bytes, which
        // Bitfield2RGB converts into the image.
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]);
        if (!buffer)
            throw Failure{kTextNoMemory};
        in.Read(buffer.get(), bytes);
        Bitfield2RGB(buffer.get(), masks[0], masks[1], masks[2], 32);
        break;
    }
    case 24:
        if (compression != kRGB)
            throw Failure{kTextCompression};
        in.Read(info.bits, imageBytes);
        break;
    case 16: {
        if (compression != kRGB && compression != kBitfields)
            throw Failure{kTextCompression};
        const size_t bytes = ((static_cast<size_t>(width) + 1) / 2) * 4 * static_cast<size_t>(height);
        in.Read(info.bits, bytes);
        Bitfield2RGB(info.bits, masks[0], masks[1], masks[2], 16);
        break;
    }
    case 1:
    case 4:
    case 8:
        if (compression == kRGB)
            in.Read(info.bits, imageBytes);
        else if (compression == kRLE8 || compression == kRLE4)
            DecodeRle(stream, compression == kRLE4);
        else
            throw Failure{kTextUnsupported};
        break;
    default:
        break;
    }

    // Pairs of rows are swapped from the ends inward: with 5 rows, 0 with 4 and 1 with 3, and row
    // 2 stays.
    if (topDown) {
        // Rows were stored in file order; turn them so the bottom row is
        // first, as in every image.
        const size_t rowBytes = info.effWidth;
        for (int64_t y = 0, z = height - 1; y < z; ++y, --z)
            std::swap_ranges(GetBits(static_cast<uint32_t>(y)), GetBits(static_cast<uint32_t>(y)) + rowBytes,
                             GetBits(static_cast<uint32_t>(z)));
    }
}

// RLE8 and RLE4: rows from the bottom, counted in pixels. Nothing is written
// outside the picture: pixels beyond a row and rows beyond the top are
// dropped, and a run that fills its row leaves the rest of the data to the
// rows after it.
void CRasterBMP::DecodeRle(CRasterFile* stream, bool fourBit)
{
    CRasterCodecStream in(stream, kTextCorrupted);
    CImageIterator iter(this);
    const int64_t width = head.biWidth;
    const int64_t height = head.biHeight;
    int64_t x = 0;
    int64_t y = 0;
    uint8_t* row = iter.SetY(0);
    const auto put = [&](uint8_t value) {
        // Pixels outside the image are dropped but still advance x, so nothing is written past a
        // row.
        if (x < width && y < height) {
            if (fourBit) {
                // In 4-bit rows, an even x takes the high nibble of its byte and an odd x the low
                // one.
                uint8_t& b = row[x >> 1];
                b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (value & 0x0F))
                            : static_cast<uint8_t>((b & 0x0F) | (value << 4));
            } else {
                row[x] = value;
            }
        }
        ++x;
    };
    const auto moveTo = [&](int64_t newY) {
        y = newY;
        if (y < height)
            row = iter.SetY(static_cast<int32_t>(y));
    };
    while (y < height) {
        if (info.escape)
            throw Failure{kTextCancelled};
        const uint8_t count = in.U8();
        const uint8_t value = in.U8();
        if (count > 0) {
            // An encoded run repeats value; in 4-bit data it alternates the high and low nibble,
            // so count 5 with value 0x12 gives 1, 2, 1, 2, 1.
            for (uint32_t i = 0; i < count; ++i)
                put(fourBit ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            moveTo(y + 1);
            break;
        case 1: // end of bitmap
            return;
        case 2: { // delta
            const uint8_t dx = in.U8();
            const uint8_t dy = in.U8();
            x += dx;
            moveTo(y + dy);
            break;
        }
        default: { // literal pixels, padded to 16 bits
            const uint32_t n = value;
            const uint32_t bytes = fourBit ? (n + 1) / 2 : n;
            uint8_t literal[256];
            // Literal data is padded to an even byte count: 5 four-bit pixels take 3 bytes, and 4
            // are read; 255 eight-bit pixels read 256 bytes, which just fits literal.
            in.Read(literal, bytes + (bytes & 1));
            for (uint32_t i = 0; i < n; ++i)
                put(fourBit ? ((i & 1) ? (literal[i / 2] & 0x0F) : (literal[i / 2] >> 4)) : literal[i]);
            break;
        }
        }
    }
}

bool CRasterBMP::Encode(CRasterFile* stream)
{
    if (EncodeSafeCheck(stream))
        return false;
    return RunCodecStep(
        [&] {
            CRasterCodecStream out(stream, kTextWrite, kTextWrite);
            const uint32_t paletteBytes = 4 * head.biClrUsed;
            uint8_t fileHeader[kFileHeaderSize] = {};
            CRasterCodecStream::PutLe16(fileHeader, kTypeBM);
            // The file size is the DIB block plus the 14-byte header; pixels begin after the file
            // header, the info header and biClrUsed four-byte palette entries. Bytes 6 to 9 stay
            // zero.
            CRasterCodecStream::PutLe32(fileHeader + 2, static_cast<uint32_t>(GetSize()) + kFileHeaderSize);
            CRasterCodecStream::PutLe32(fileHeader + 10, kFileHeaderSize + head.biSize + paletteBytes);
            // The current header is copied to the front of the DIB block first, so the block
            // written next carries it.
            std::memcpy(dib, &head, sizeof(head));
            out.Write(fileHeader, sizeof(fileHeader));
            out.Write(dib, static_cast<size_t>(GetSize()));
        },
        [&](const char* text) {
            SetLastError(text);
        },
        kTextWrite);
}

bool CRasterBMP::Encode(FILE* stream)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr);
}

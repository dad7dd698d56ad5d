/*
 * Reads and writes type 0 WBMP images through CRasterCodecStream. Decode parses the header's
 * multi-byte integers and checks that all pixel bytes are present before Create. It then stores
 * the rows from the top with a grey palette. Encode accepts only 1-bit images and writes the
 * header and then each row. Both run inside RunCodecStep, where a thrown Failure's text reaches
 * SetLastError, and a failed decode also destroys the image.
 */
#include "imagecodec/formats/RasterWBMP.h"

#include <vector>

#include "imagecodec/core/ImageIterator.h"
#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterIOFile.h"
#include "imagecodec/formats/RasterCodecStream.h"

namespace {

constexpr const char* kTextNotWbmp = "Not a WBMP";
constexpr const char* kTextType = "Unsupported WBMP type";
constexpr const char* kTextCorrupted = "Corrupted WBMP";
constexpr const char* kTextCreate = "WBMP Create failed";
constexpr const char* kTextCannotSave = "Can't save this image as WBMP";
constexpr const char* kTextWrite = "WBMP write error";

using Failure = CRasterCodecStream::Failure;

// A multi-byte integer: 7 bits a byte, most significant group first, the top
// bit set on every byte but the last. At most 5 bytes (32 bits).
uint32_t ReadMultiByte(CRasterCodecStream& in)
{
    uint64_t value = 0;
    // Five groups give up to 35 bits, so the 64-bit accumulator holds them and anything over 32
    // bits is rejected; bytes 0x82 0x2C give (2<<7)|44 = 300.
    for (int i = 0; i < 5; ++i) {
        const uint8_t b = in.U8();
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80))
            return value > UINT32_MAX ? throw Failure{kTextCorrupted} : static_cast<uint32_t>(value);
    }
    // All five bytes had the top bit set, so the number never ended.
    throw Failure{kTextCorrupted};
}

// Groups are collected least significant first and written in reverse; 300 becomes 0x82 0x2C, and
// zero becomes one 0x00 byte.
void WriteMultiByte(CRasterCodecStream& out, uint32_t value)
{
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value);
    while (n-- > 0)
        out.PutU8(static_cast<uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

} // namespace

CRasterWBMP::CRasterWBMP() : CRaster(9) {}

bool CRasterWBMP::Decode(CRasterFile* stream)
{
    if (!stream)
        return false;
    return RunCodecStep(
        [&] {
            CRasterCodecStream in(stream, kTextNotWbmp);
            const uint32_t type = ReadMultiByte(in);
            in.U8(); // fixed header byte
            const uint32_t width = ReadMultiByte(in);
            const uint32_t height = ReadMultiByte(in);
            // The type is checked only after every header field has been read.
            if (type != 0)
                throw Failure{kTextType};
            if (width == 0 || height == 0)
                throw Failure{kTextCorrupted};
            // Rows are padded to whole bytes, so a width of 10 gives (10+7)/8 = 2 bytes.
            const uint32_t rowBytes = (width + 7) / 8;
            in.SetReadFailure(kTextCorrupted);
            // The 64-bit product cannot overflow, and a truncated file fails here before Create
            // allocates the image.
            in.Require(static_cast<int64_t>(rowBytes) * height);
            if (!Create(width, height, 1, 9))
                throw Failure{kTextCreate};
            SetGrayPalette();
            CImageIterator iter(this);
            iter.StartAtTop();
            std::vector<uint8_t> row(rowBytes);
            for (uint32_t y = 0; y < height; ++y, iter.StepDown()) {
                in.Read(row.data(), rowBytes);
                iter.StoreRow(row.data(), static_cast<int32_t>(rowBytes));
            }
        },
        [&](const char* text) {
            Destroy();
            SetLastError(text);
        },
        kTextCorrupted);
}

bool CRasterWBMP::Decode(FILE* stream)
{
    CRasterIOFile file(stream);
    return Decode(stream ? &file : nullptr);
}

bool CRasterWBMP::Encode(CRasterFile* stream)
{
    if (EncodeSafeCheck(stream))
        return false;
    // Images other than 1-bit fail here before anything is written to the stream.
    if (head.biBitCount != 1) {
        SetLastError(kTextCannotSave);
        return false;
    }
    return RunCodecStep(
        [&] {
            CRasterCodecStream out(stream, kTextWrite, kTextWrite);
            out.PutU8(0);
            out.PutU8(0);
            WriteMultiByte(out, GetWidth());
            WriteMultiByte(out, GetHeight());
            const uint32_t rowBytes = (GetWidth() + 7) / 8;
            CImageIterator iter(this);
            iter.StartAtTop();
            for (uint32_t y = 0; y < GetHeight(); ++y, iter.StepDown())
                out.Write(iter.GetRow(), rowBytes);
        },
        [&](const char* text) {
            SetLastError(text);
        },
        kTextWrite);
}

bool CRasterWBMP::Encode(FILE* stream)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr);
}

/*
 * Reads and writes PCX pictures. Decoding parses the 128-byte header into PcxHeader and checks it,
 * creates the raster, and expands the whole run-length stream into one buffer. It then fills the
 * palette and converts each stored row, top first, into the bottom-up raster: 8-bit colour planes
 * directly, a single plane through UnpackPixels, several 1-bit planes through PlanesToPixels.
 * Encoding builds a PcxHeader from the raster and writes it, run-length codes every plane row with
 * PackBuffer into a memory file, and copies that file to the stream. The bodies throw Failure with
 * a text, and Decode and Encode hand RunCodecStep a handler that records that text.
 */
#include "imagecodec/formats/RasterPCX.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterIOFile.h"
#include "imagecodec/core/RasterMemFile.h"
#include "imagecodec/formats/RasterCodecStream.h"

namespace {

// Texts carried by Failure into the error handlers, and so into SetLastError.
constexpr const char* kTextRead = "Can't read PCX image";
constexpr const char* kTextNotPcx = "Error: Not a PCX file";
constexpr const char* kTextEncoding = "PCX file has unknown encoding scheme";
constexpr const char* kTextPlanes = "Can't handle image with more than 4 planes";
constexpr const char* kTextCancelled = "Cancelled";
constexpr const char* kTextCorrupted = "corrupted PCX";
constexpr const char* kTextRepeat = "repeat count spans end of image";
constexpr const char* kTextColorMap = "bad color map signature";
constexpr const char* kTextPlanesRow = "Can't handle more than 4 planes";
constexpr const char* kTextBitsRow = "Can't handle more than 1 bit per pixel";
constexpr const char* kTextPacked = "Can't handle packed pixels with more than 1 plane.";
constexpr const char* kTextHeaderWrite = "cannot write PCX header";
constexpr const char* kTextWrite = "PCX write error";

// The header always takes 128 bytes; the first pixel data follows it.
constexpr uint32_t kHeaderSize = 128;
// The byte that must come right before the 768 palette bytes after an 8-bit single-plane file's
// data.
constexpr uint8_t kPaletteMark = 12;

using Failure = CRasterCodecStream::Failure;

// The defaults (10, 5, 1) are what the encoder writes; the decoder accepts only manufacturer 10
// and encoding 1 and does not check the version.
struct PcxHeader {
    uint8_t manufacturer = 10;
    uint8_t version = 5;
    uint8_t encoding = 1;
    uint8_t bitsPerPixel = 0;
    uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t hDpi = 0, vDpi = 0;
    uint8_t colorMap[48] = {};
    uint8_t planes = 0;
    uint16_t bytesPerLine = 0;
    uint16_t paletteInfo = 0;

    // `raw` must hold kHeaderSize bytes. Byte 64 and bytes 70 to 127 are not read.
    void Parse(const uint8_t* raw)
    {
        manufacturer = raw[0];
        version = raw[1];
        encoding = raw[2];
        bitsPerPixel = raw[3];
        // The 16-bit fields are little-endian: bytes 0x3F 0x01 give 319.
        xMin = CRasterCodecStream::Le16(raw + 4);
        yMin = CRasterCodecStream::Le16(raw + 6);
        xMax = CRasterCodecStream::Le16(raw + 8);
        yMax = CRasterCodecStream::Le16(raw + 10);
        hDpi = CRasterCodecStream::Le16(raw + 12);
        vDpi = CRasterCodecStream::Le16(raw + 14);
        std::memcpy(colorMap, raw + 16, sizeof(colorMap));
        planes = raw[65];
        bytesPerLine = CRasterCodecStream::Le16(raw + 66);
        paletteInfo = CRasterCodecStream::Le16(raw + 68);
    }

    // Zeroes all 128 bytes first, so byte 64 and the tail past offset 69 are written as 0.
    void Store(uint8_t* raw) const
    {
        std::memset(raw, 0, kHeaderSize);
        raw[0] = manufacturer;
        raw[1] = version;
        raw[2] = encoding;
        raw[3] = bitsPerPixel;
        CRasterCodecStream::PutLe16(raw + 4, xMin);
        CRasterCodecStream::PutLe16(raw + 6, yMin);
        CRasterCodecStream::PutLe16(raw + 8, xMax);
        CRasterCodecStream::PutLe16(raw + 10, yMax);
        CRasterCodecStream::PutLe16(raw + 12, hDpi);
        CRasterCodecStream::PutLe16(raw + 14, vDpi);
        std::memcpy(raw + 16, colorMap, sizeof(colorMap));
        raw[65] = planes;
        CRasterCodecStream::PutLe16(raw + 66, bytesPerLine);
        CRasterCodecStream::PutLe16(raw + 68, paletteInfo);
    }
};

} // namespace

// The base is built with 8, the same value DecodeBody passes to Create.
CRasterPCX::CRasterPCX() : CRaster(8) {}

bool CRasterPCX::Decode(CRasterFile* stream)
{
    if (!stream)
        return false;
    return RunCodecStep(
        [&] {
            DecodeBody(stream);
        },
        [&](const char* text) {
            // Runs only on failure: the half-filled picture is discarded before the error text is
            // set.
            Destroy();
            SetLastError(text);
        },
        kTextCorrupted);
}

bool CRasterPCX::Decode(FILE* stream)
{
    // A null FILE becomes a null CRasterFile, which Decode(CRasterFile*) turns down at once with
    // false.
    CRasterIOFile file(stream);
    return Decode(stream ? &file : nullptr);
}

void CRasterPCX::DecodeBody(CRasterFile* stream)
{
    CRasterCodecStream in(stream, kTextRead);
    uint8_t raw[kHeaderSize];
    in.Read(raw, sizeof(raw));
    PcxHeader h;
    h.Parse(raw);
    if (h.manufacturer != 10)
        throw Failure{kTextNotPcx};
    if (h.encoding != 1)
        throw Failure{kTextEncoding};

    // The uint16 fields are promoted to int, so xMax below xMin gives zero or less and is refused
    // below. For example, xMin 5 and xMax 3 give -1.
    const int32_t width = h.xMax - h.xMin + 1;
    const int32_t height = h.yMax - h.yMin + 1;
    const uint32_t planes = h.planes;
    const uint32_t bits = h.bitsPerPixel;
    if (planes > 4)
        throw Failure{kTextPlanes};
    // Only PlanesToPixels accepts several planes, and it takes only 1 bit a pixel. Several 8-bit
    // planes pass this check only to fail there, unless they are colour (3 or 4 planes).
    if (width <= 0 || height <= 0 || planes == 0 || h.bytesPerLine == 0 ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8))
        throw Failure{kTextCorrupted};

    const uint32_t bytesPerLine = h.bytesPerLine;
    // Counted in 64 bits: 65535 bytes × 4 planes × 65536 rows cannot overflow here.
    const uint64_t total = static_cast<uint64_t>(bytesPerLine) * planes * static_cast<uint64_t>(height);
    // Two bytes of run-length code give at most 63 bytes: data that cannot
    // fill the picture is refused before anything is allocated for it.
    const int64_t remaining = in.Remaining();
    // A negative remaining count skips this check. For example, 100 bytes left allow at most 3200
    // decoded bytes.
    if (remaining >= 0 && total > static_cast<uint64_t>(remaining) * 32)
        throw Failure{kTextCorrupted};

    // Three 8-bit planes are red, green and blue, and a fourth is alpha. These are decoded into
    // 24-bit pixels, not palette indices.
    const bool trueColor = planes >= 3 && bits == 8;
    if (trueColor) {
        if (!Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 24, 8))
            throw Failure{kTextCorrupted};
        if (planes == 4 && !AlphaCreate())
            throw Failure{kTextCorrupted};
    } else {
        // Several 1-bit planes make one index of as many bits.
        const uint32_t bpp = (planes > 1 && bits == 1) ? 4 : bits;
        if (!Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), bpp, 8))
            throw Failure{kTextCorrupted};
    }
    // The resolution is taken as it stands; the header's pixels per metre
    // stay as they were.
    info.xDPI = h.hDpi;
    // Both values come straight from the header's 16-bit fields.
    info.yDPI = h.vDpi;
    // The cancel flag is checked before the buffer of `total` bytes is allocated, and again before
    // each row.
    if (info.escape)
        throw Failure{kTextCancelled};

    std::vector<uint8_t> data(static_cast<size_t>(total));
    // From here on, running out of input is reported as a corrupted file, not as a read failure.
    in.SetReadFailure(kTextCorrupted);
    for (size_t filled = 0; filled < data.size();) {
        const uint8_t c = in.U8();
        // A byte with the two top bits set is a run: the low six bits count, and the next byte is
        // the value. For example, 0xC5 0x20 gives five bytes of 0x20. A count of 0 (byte 0xC0)
        // consumes the value and adds nothing.
        if ((c & 0xC0) == 0xC0) {
            const size_t count = c & 0x3F;
            const uint8_t value = in.U8();
            // A run may not pass the end of the buffer. With 10 bytes left, 0xCF (15) throws.
            if (count > data.size() - filled)
                throw Failure{kTextRepeat};
            std::memset(data.data() + filled, value, count);
            filled += count;
        } else {
            data[filled++] = c;
        }
    }

    // Palette: the header's 16 colours, the 256 after the data for 8-bit
    // single-plane files, black and white for 1-bit single-plane ones.
    uint8_t colors[256 * 3] = {};
    // Copies the 16 header colours into the start of the 256-entry table. The rest stays black
    // unless the trailing palette replaces it.
    std::memcpy(colors, h.colorMap, sizeof(h.colorMap));
    if (planes == 1 && bits == 8) {
        if (in.U8() != kPaletteMark)
            throw Failure{kTextColorMap};
        in.Read(colors, sizeof(colors));
    } else if (planes == 1 && bits == 1) {
        std::memset(colors, 0, 3);
        std::memset(colors + 3, 255, 3);
    }
    // Only the entries the created raster uses are set. An 8-bit raster takes all 256 from
    // `colors`.
    for (uint32_t i = 0; i < head.biClrUsed; ++i)
        SetPaletteColor(static_cast<uint8_t>(i), colors[3 * i], colors[3 * i + 1], colors[3 * i + 2]);

    // A row's data may be shorter or longer than its picture: pixels past
    // the data stay 0, data past the picture is ignored.
    std::vector<uint8_t> pixels(static_cast<size_t>(bytesPerLine) * 8);
    // Each stored row holds all its planes one after another, bytesPerLine bytes each.
    const uint32_t lineBytes = bytesPerLine * planes;
    for (int32_t y = 0; y < height; ++y) {
        if (info.escape)
            throw Failure{kTextCancelled};
        const uint8_t* line = data.data() + static_cast<size_t>(y) * lineBytes;
        // PCX stores the top row first, while the raster's rows run bottom-up.
        const int32_t row = height - 1 - y;
        if (trueColor) {
            const auto count = static_cast<int32_t>(std::min<uint32_t>(bytesPerLine, static_cast<uint32_t>(width)));
            uint8_t* dst = GetBits(static_cast<uint32_t>(row));
            for (int32_t x = 0; x < count; ++x) {
                // Plane 0 is red and goes to byte 2, because raster pixels are stored blue, green,
                // red.
                dst[3 * x + 2] = line[x];
                dst[3 * x + 1] = line[bytesPerLine + x];
                dst[3 * x] = line[2 * bytesPerLine + x];
                if (planes == 4)
                    alpha[PlaneIndex(x, row)] = line[3 * bytesPerLine + x];
            }
            continue;
        }
        // `pixels` holds bytesPerLine × 8 entries, the most a row can expand to at 1 bit a pixel.
        std::fill(pixels.begin(), pixels.end(), 0);
        if (planes == 1)
            UnpackPixels(pixels.data(), line, bytesPerLine, planes, bits);
        else
            PlanesToPixels(pixels.data(), line, bytesPerLine, planes, bits);
        const auto count = static_cast<int32_t>(std::min<size_t>(pixels.size(), static_cast<size_t>(width)));
        for (int32_t x = 0; x < count; ++x)
            SetPixelIndex(x, row, pixels[static_cast<size_t>(x)]);
    }
}

void CRasterPCX::PlanesToPixels(uint8_t* pixels, const uint8_t* bytes, uint32_t bytesPerLine, uint32_t planes,
                                uint32_t bits)
{
    if (planes > 4)
        throw Failure{kTextPlanesRow};
    if (bits != 1)
        throw Failure{kTextBitsRow};
    // Plane p supplies bit p of each index. For example, a pixel whose bit is set in planes 0 and
    // 2 gets index 5.
    std::memset(pixels, 0, static_cast<size_t>(bytesPerLine) * 8);
    for (uint32_t p = 0; p < planes; ++p) {
        const uint8_t* plane = bytes + static_cast<size_t>(p) * bytesPerLine;
        for (uint32_t i = 0; i < bytesPerLine * 8; ++i)
            if (plane[i / 8] & (0x80 >> (i % 8)))
                pixels[i] |= static_cast<uint8_t>(1 << p);
    }
}

void CRasterPCX::UnpackPixels(uint8_t* pixels, const uint8_t* bytes, uint32_t bytesPerLine, uint32_t planes,
                              uint32_t bits)
{
    if (planes != 1)
        throw Failure{kTextPacked};
    if (bits == 8) {
        std::memcpy(pixels, bytes, bytesPerLine);
        return;
    }
    // Pixels are unpacked most significant first. At 2 bits, byte 0xB4 (10 11 01 00) gives 2, 3,
    // 1, 0.
    const uint32_t perByte = 8 / bits;
    const uint8_t mask = static_cast<uint8_t>((1u << bits) - 1);
    for (uint32_t i = 0; i < bytesPerLine; ++i)
        for (uint32_t k = 0; k < perByte; ++k)
            pixels[i * perByte + k] = static_cast<uint8_t>((bytes[i] >> (8 - bits * (k + 1))) & mask);
}

void CRasterPCX::PixelsToPlane(const uint8_t* pixels, uint32_t count, uint8_t* plane, uint32_t planeIndex)
{
    // Only the (count + 7) / 8 bytes that the bits reach are cleared. The caller clears the rest
    // of the plane row.
    std::memset(plane, 0, (count + 7) / 8);
    for (uint32_t i = 0; i < count; ++i)
        if (pixels[i] & (1u << planeIndex))
            plane[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
}

void CRasterPCX::PackBuffer(const uint8_t* bytes, size_t length, CRasterCodecStream& out)
{
    size_t i = 0;
    while (i < length) {
        const uint8_t value = bytes[i];
        size_t run = 1;
        // Runs stop at 63, the largest six-bit count, and never cross `length`, so each call codes
        // its buffer alone.
        while (i + run < length && run < 63 && bytes[i + run] == value)
            ++run;
        // A single byte below 0xC0 is written as itself. A single byte of 0xC0 or more needs a
        // count, or it would be read as a run: lone 0xC8 becomes 0xC1 0xC8.
        if (run > 1 || value >= 0xC0)
            out.PutU8(static_cast<uint8_t>(0xC0 | run));
        out.PutU8(value);
        i += run;
    }
}

bool CRasterPCX::Encode(CRasterFile* stream)
{
    // A true result from EncodeSafeCheck means the raster or stream cannot be written.
    if (EncodeSafeCheck(stream))
        return false;
    return RunCodecStep(
        [&] {
            EncodeBody(stream);
        },
        [&](const char* text) {
            SetLastError(text);
        },
        kTextWrite);
}

bool CRasterPCX::Encode(FILE* stream)
{
    // A null FILE is passed on as a null stream for EncodeSafeCheck.
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr);
}

void CRasterPCX::EncodeBody(CRasterFile* stream)
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    const uint32_t bpp = head.biBitCount;
    // xMax is width − 1 in 16 bits, so 65536 is the widest side: width 0x10000 gives xMax 0xFFFF.
    if (width > 0x10000 || height > 0x10000)
        throw Failure{kTextHeaderWrite};

    PcxHeader h;
    h.xMax = static_cast<uint16_t>(width - 1);
    h.yMax = static_cast<uint16_t>(height - 1);
    h.hDpi = static_cast<uint16_t>(info.xDPI);
    h.vDpi = static_cast<uint16_t>(info.yDPI);
    uint32_t bytesPerLine;
    if (bpp >= 8) {
        h.bitsPerPixel = 8;
        // Three colour planes, or four when an alpha plane exists. paletteInfo is 1 only for
        // these.
        h.planes = bpp == 24 ? (alpha ? 4 : 3) : 1;
        h.paletteInfo = bpp == 24 ? 1 : 0;
        bytesPerLine = width;
    } else {
        h.bitsPerPixel = 1;
        // A 16-colour raster becomes four 1-bit planes. Any other raster under 8 bits becomes one
        // plane.
        h.planes = head.biClrUsed == 16 ? 4 : 1;
        bytesPerLine = (width + 7) / 8;
        if (h.planes == 1) {
            // The header map starts zeroed, so entry 0 stays black and entry 1 becomes white.
            std::memset(h.colorMap + 3, 255, 3);
        } else {
            const RGBQUAD* pal = GetPalette();
            for (uint32_t i = 0; i < 16; ++i) {
                h.colorMap[3 * i] = pal[i].rgbRed;
                h.colorMap[3 * i + 1] = pal[i].rgbGreen;
                h.colorMap[3 * i + 2] = pal[i].rgbBlue;
            }
        }
    }
    // Rows are padded to an even byte count. For example, 8-bit width 13 gives 14, and 1-bit width
    // 13 gives (13 + 7) / 8 = 2, which is left unchanged.
    bytesPerLine += bytesPerLine & 1;
    // An 8-bit width of 65536 is 65536 bytes a line, which does not fit the 16-bit field.
    if (bytesPerLine > 0xFFFF)
        throw Failure{kTextHeaderWrite};
    h.bytesPerLine = static_cast<uint16_t>(bytesPerLine);

    CRasterCodecStream file(stream, kTextWrite, kTextHeaderWrite);
    uint8_t raw[kHeaderSize];
    h.Store(raw);
    file.Write(raw, sizeof(raw));
    file.SetReadFailure(kTextWrite);

    // The run-length data is gathered in memory and written in one piece.
    CRasterMemFile memory;
    if (!memory.Open())
        throw Failure{kTextWrite};
    CRasterCodecStream out(&memory, kTextWrite, kTextWrite);
    // An odd width is exactly the case where the padding added to bytesPerLine needs its extra
    // byte.
    const bool odd = width & 1;
    std::vector<uint8_t> values(width);
    if (bpp >= 8) {
        // Walks the bottom-up raster from its last row, so the picture's top row is written first,
        // as the decoder expects.
        for (uint32_t y = height; y-- > 0;) {
            const uint8_t* src = GetBits(y);
            for (uint32_t p = 0; p < h.planes; ++p) {
                for (uint32_t x = 0; x < width; ++x) {
                    if (bpp == 8)
                        values[x] = src[x];
                    else if (p < 3)
                        values[x] = src[3 * x + 2 - p];
                    else
                        values[x] = alpha[PlaneIndex(static_cast<int32_t>(x), static_cast<int32_t>(y))];
                }
                PackBuffer(values.data(), width, out);
                // An odd row ends with a padding byte of its own.
                if (odd)
                    out.PutU8(0);
            }
        }
        if (bpp == 8) {
            // Marker and 256 RGB triples follow the data, as DecodeBody reads them for 8-bit
            // single-plane files.
            out.PutU8(kPaletteMark);
            const RGBQUAD* pal = GetPalette();
            for (uint32_t i = 0; i < 256; ++i) {
                const uint8_t e[3] = {pal[i].rgbRed, pal[i].rgbGreen, pal[i].rgbBlue};
                out.Write(e, 3);
            }
        }
    } else {
        // A 1-bit picture is written under a black-and-white map; a palette
        // that puts the brighter colour first is matched by inverting.
        const RGBQUAD* pal = GetPalette();
        const bool invert = bpp == 1 && CompareColors(&pal[0], &pal[1]) > 0;
        // Sized to the padded bytesPerLine, so the coded plane rows already include their padding
        // bytes.
        std::vector<uint8_t> plane(bytesPerLine);
        for (uint32_t y = height; y-- > 0;) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t index = BlindGetPixelIndex(static_cast<int32_t>(x), static_cast<int32_t>(y));
                values[x] = invert ? static_cast<uint8_t>(1 - index) : index;
            }
            for (uint32_t p = 0; p < h.planes; ++p) {
                std::fill(plane.begin(), plane.end(), 0);
                // For four planes, plane p carries bit p of each index, the reverse of
                // PlanesToPixels.
                PixelsToPlane(values.data(), width, plane.data(), p);
                PackBuffer(plane.data(), plane.size(), out);
            }
        }
    }
    // The header is already written, so the data follows it directly.
    file.Write(memory.GetBuffer(false), static_cast<size_t>(memory.Size()));
}

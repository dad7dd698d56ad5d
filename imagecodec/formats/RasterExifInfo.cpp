/*
 * Splits a JPEG stream into its marker segments, keeps them in a fixed array of sections, and
 * decodes the comment, frame header and EXIF block into the camera record as they arrive.
 * DecodeExif drives the reading and hands each segment to process_COM, process_SOFn or
 * process_EXIF. process_EXIF sets the byte order that Get16u, Get32u and ConvertAnyFormat then
 * follow, and walks the TIFF directories through ProcessExifDir. EncodeExif writes the kept
 * sections back out, and it needs the compressed data as the last section, so DecodeExif must have
 * run with kReadImage first. DiscardAllButExif trims the array to the first EXIF and comment
 * segments.
 */
#include "imagecodec/formats/RasterExifInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "imagecodec/core/Raster.h"
#include "imagecodec/core/RasterFile.h"

namespace {

// Bytes per component of the twelve EXIF formats.
constexpr int kBytesPerFormat[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

// Format codes 1 to 12 of a directory entry; each one indexes kBytesPerFormat, whose entry 0 is
// unused.
enum : int {
    FMT_BYTE = 1,
    FMT_STRING,
    FMT_USHORT,
    FMT_ULONG,
    FMT_URATIONAL,
    FMT_SBYTE,
    FMT_UNDEFINED,
    FMT_SSHORT,
    FMT_SLONG,
    FMT_SRATIONAL,
    FMT_SINGLE,
    FMT_DOUBLE,
};

// Marker bytes that follow 0xFF; each section's Type holds one of these, or kCompressedData.
enum : int {
    M_SOF0 = 0xC0,
    M_SOF1 = 0xC1,
    M_SOF2 = 0xC2,
    M_SOF3 = 0xC3,
    M_SOF5 = 0xC5,
    M_SOF6 = 0xC6,
    M_SOF7 = 0xC7,
    M_SOF9 = 0xC9,
    M_SOF10 = 0xCA,
    M_SOF11 = 0xCB,
    M_SOF13 = 0xCD,
    M_SOF14 = 0xCE,
    M_SOF15 = 0xCF,
    M_SOS = 0xDA,
    M_EOI = 0xD9,
    M_JFIF = 0xE0,
    M_EXIF = 0xE1,
    M_COM = 0xFE,
};

// Tag numbers that ProcessExifDir turns into record fields; any other tag is passed over.
enum : int {
    TAG_MAKE = 0x010F,
    TAG_MODEL = 0x0110,
    TAG_ORIENTATION = 0x0112,
    TAG_XRESOLUTION = 0x011A,
    TAG_YRESOLUTION = 0x011B,
    TAG_RESOLUTIONUNIT = 0x0128,
    TAG_THUMBNAIL_OFFSET = 0x0201,
    TAG_THUMBNAIL_LENGTH = 0x0202,
    TAG_EXPOSURETIME = 0x829A,
    TAG_FNUMBER = 0x829D,
    TAG_EXIF_OFFSET = 0x8769,
    TAG_EXPOSURE_PROGRAM = 0x8822,
    TAG_ISO_EQUIVALENT = 0x8827,
    TAG_EXIF_VERSION = 0x9000,
    TAG_DATETIME_ORIGINAL = 0x9003,
    TAG_COMPRESSION_LEVEL = 0x9102,
    TAG_SHUTTERSPEED = 0x9201,
    TAG_APERTURE = 0x9202,
    TAG_BRIGHTNESS = 0x9203,
    TAG_EXPOSURE_BIAS = 0x9204,
    TAG_MAXAPERTURE = 0x9205,
    TAG_SUBJECT_DISTANCE = 0x9206,
    TAG_METERING_MODE = 0x9207,
    TAG_WHITEBALANCE = 0x9208,
    TAG_FLASH = 0x9209,
    TAG_FOCALLENGTH = 0x920A,
    TAG_USERCOMMENT = 0x9286,
    TAG_EXIF_IMAGEWIDTH = 0xA002,
    TAG_EXIF_IMAGELENGTH = 0xA003,
    TAG_INTEROP_OFFSET = 0xA005,
    TAG_FOCALPLANEXRES = 0xA20E,
    TAG_FOCALPLANEYRES = 0xA20F,
    TAG_FOCALPLANEUNITS = 0xA210,
};

// The 18-byte JFIF segment written ahead of sections that bring none.
constexpr uint8_t kJfifHeader[18] = {0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00,
                                     0x01, 0x01, 0x01, 0x01, 0x2C, 0x01, 0x2C, 0x00, 0x00};

// Copies a text value of `available` bytes into a field, stopping at a zero
// byte, at most `capacity` - 1 characters.
void CopyText(char* dst, size_t capacity, const uint8_t* src, size_t available)
{
    // Stops at capacity - 1 so that the terminator always fits. For example, capacity 5 with 10
    // bytes available copies at most 4 characters.
    const size_t n = std::min(capacity - 1, available);
    size_t i = 0;
    for (; i < n && src[i] != 0; ++i)
        dst[i] = static_cast<char>(src[i]);
    dst[i] = '\0';
}

// Inches per unit of the EXIF resolution units; false for an unknown unit.
bool UnitInches(int unit, float& inches)
{
    // Units 1 and 2 both count as one inch. Only a known unit writes `inches`, so for an unknown
    // unit the field keeps its earlier value.
    switch (unit) {
    case 1:
    case 2: inches = 1.0f; return true;
    case 3: inches = 0.3937008f; return true;
    case 4: inches = 0.03937008f; return true;
    case 5: inches = 0.00003937008f; return true;
    default: return false;
    }
}

} // namespace

// A record passed in stays the caller's. Only the zeroed record made here is owned and later
// deleted.
CRasterExifInfo::CRasterExifInfo(tag_ExifInfo* info) : m_info(info)
{
    if (!m_info) {
        m_info = new tag_ExifInfo;
        std::memset(m_info, 0, sizeof(*m_info));
        m_ownsInfo = true;
    }
}

CRasterExifInfo::~CRasterExifInfo()
{
    if (m_ownsInfo)
        delete m_info;
}

void CRasterExifInfo::SetLastError(const char* text)
{
    // Texts longer than 255 characters are cut, and the buffer always ends in a terminator.
    std::strncpy(m_lastError, text, sizeof(m_lastError) - 1);
    m_lastError[sizeof(m_lastError) - 1] = '\0';
}

bool CRasterExifInfo::Fail(const char* text)
{
    SetLastError(text);
    return false;
}

// Removes the section most recently added. It is only called right after DecodeExif has counted
// the current segment, so the slot it clears is that segment.
void CRasterExifInfo::DropSection()
{
    --m_sectionsRead;
    m_sections[static_cast<size_t>(m_sectionsRead)] = Section{};
}

// ---------------------------------------------------------------------------
// Byte readers

int32_t CRasterExifInfo::Get16m(const uint8_t* p)
{
    // Always big-endian, as JPEG segment fields are, whatever byte order the EXIF block uses.
    return (p[0] << 8) | p[1];
}

int32_t CRasterExifInfo::Get16u(const uint8_t* p) const
{
    // Follows the byte order found in the EXIF header. For the bytes 0x12 0x34 it gives 0x1234
    // under "MM" and 0x3412 under "II".
    return m_motorolaOrder ? ((p[0] << 8) | p[1]) : ((p[1] << 8) | p[0]);
}

uint32_t CRasterExifInfo::Get32u(const uint8_t* p) const
{
    if (m_motorolaOrder)
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

int32_t CRasterExifInfo::Get32s(const uint8_t* p) const
{
    return static_cast<int32_t>(Get32u(p));
}

// ---------------------------------------------------------------------------
// Reading the section list

bool CRasterExifInfo::DecodeExif(CRasterFile* file, int nReadMode)
{
    if (!file)
        return false;
    // A stream must open with the start-of-image pair FF D8, or nothing is read.
    const int a = file->GetC();
    if (a != 0xFF || file->GetC() != 0xD8)
        return false;

    for (;;) {
        // The check runs before each segment, because each one takes a slot before its type is
        // known.
        if (m_sectionsRead >= kMaxSections)
            return Fail("Too many sections in jpg file");

        int marker = 0;
        // Reads the 0xFF prefix and any fill bytes, up to seven bytes in all. The first byte that
        // is not 0xFF becomes the marker, and seven 0xFF bytes in a row fail.
        for (int n = 0; n < 7; ++n) {
            marker = file->GetC();
            if (marker != 0xFF)
                break;
            if (n >= 6)
                return Fail("too many padding bytes");
        }
        if (marker < 0)
            return Fail("Premature end of file?");

        const int lh = file->GetC();
        const int ll = file->GetC();
        if (lh < 0 || ll < 0)
            return Fail("Premature end of file?");
        // The length counts its own two bytes, so a value below 2 cannot describe a segment.
        const int32_t itemlen = (lh << 8) | ll;
        if (itemlen < 2)
            return Fail("invalid marker");

        Section& section = m_sections[static_cast<size_t>(m_sectionsRead)];
        // Data keeps the two length bytes in front, so offsets into a section's data start at 2
        // for the payload, and EncodeExif can write Data as it is.
        section.Data.assign(static_cast<size_t>(itemlen), 0);
        section.Data[0] = static_cast<uint8_t>(lh);
        section.Data[1] = static_cast<uint8_t>(ll);
        section.Type = marker;
        section.Size = itemlen;
        // The section is counted before its payload is read, so a short read leaves a counted,
        // partly zero section behind.
        ++m_sectionsRead;
        if (itemlen > 2 && file->Read(section.Data.data() + 2, 1, static_cast<size_t>(itemlen - 2)) !=
                               static_cast<size_t>(itemlen - 2))
            return Fail("Premature end of file?");

        switch (marker) {
        case M_SOS:
            // Everything from here to the end of the stream becomes one kCompressedData section.
            // Its size comes from seeking to the end and back, and it is refused when it exceeds
            // the raster memory limit or when that limit is zero.
            if (nReadMode & kReadImage) {
                const int32_t cp = file->Tell();
                int32_t ep = -1;
                if (cp >= 0 && file->Seek(0, 2))
                    ep = file->Tell();
                if (ep < cp || !file->Seek(cp, 0))
                    return Fail("could not read the rest of the image");
                const int32_t size = ep - cp;
                if (!CRaster::GetMaxMemory() || static_cast<uint64_t>(size) > CRaster::GetMaxMemory())
                    return Fail("could not allocate data for entire image");
                if (m_sectionsRead >= kMaxSections)
                    return Fail("Too many sections in jpg file");
                Section& rest = m_sections[static_cast<size_t>(m_sectionsRead)];
                rest.Data.assign(static_cast<size_t>(size), 0);
                rest.Type = kCompressedData;
                rest.Size = size;
                ++m_sectionsRead;
                if (size > 0 && file->Read(rest.Data.data(), 1, static_cast<size_t>(size)) != static_cast<size_t>(size))
                    return Fail("could not read the rest of the image");
            }
            // Reading stops at the start of scan, whether or not the image data was kept.
            return true;
        case M_EOI:
            return Fail("No image in jpeg!");
        case M_COM:
            // Only the first comment is interpreted and kept; later ones are removed again.
            if ((nReadMode & kReadExif) && !m_haveComment) {
                process_COM(section.Data.data(), itemlen);
                m_haveComment = true;
            } else {
                DropSection();
            }
            break;
        case M_JFIF:
            // JFIF segments are never kept. EncodeExif writes its own JFIF header when the first
            // kept section is neither JFIF nor EXIF.
            DropSection();
            break;
        case M_EXIF:
            // Segments that are not EXIF, such as other APP1 data, are dropped. The pointer passed
            // on skips the two length bytes, while the length still counts them.
            if ((nReadMode & kReadExif) && itemlen >= 6 && std::memcmp(section.Data.data() + 2, "Exif", 4) == 0) {
                m_info->IsExif = process_EXIF(section.Data.data() + 2, static_cast<uint32_t>(itemlen));
            } else {
                DropSection();
            }
            break;
        case M_SOF0:
        case M_SOF1:
        case M_SOF2:
        case M_SOF3:
        case M_SOF5:
        case M_SOF6:
        case M_SOF7:
        case M_SOF9:
        case M_SOF10:
        case M_SOF11:
        case M_SOF13:
        case M_SOF14:
        case M_SOF15:
            // Each frame type overwrites the size fields, so the last frame header read wins.
            process_SOFn(section.Data.data(), itemlen, marker);
            break;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Interpreting

void CRasterExifInfo::process_COM(const uint8_t* data, int32_t length)
{
    char* out = m_info->Comments;
    // The copy is bounded by the Comments buffer: with 1000 bytes, index a stops at 999, so at
    // most 998 characters plus the terminator are written.
    length = std::min<int32_t>(length, static_cast<int32_t>(sizeof(m_info->Comments)));
    int32_t nch = 0;
    for (int32_t a = 2; a < length; ++a) {
        const int ch = data[a];
        // A CR that is directly followed by LF is dropped, so CRLF becomes LF. Other unprintable
        // bytes become '?'.
        if (ch == '\r' && a + 1 < length && data[a + 1] == '\n')
            continue;
        out[nch++] = (std::isprint(ch) || ch == '\n' || ch == '\t') ? static_cast<char>(ch) : '?';
    }
    out[nch] = '\0';
}

void CRasterExifInfo::process_SOFn(const uint8_t* data, int32_t length, int32_t marker)
{
    // A frame header too short for its size fields tells nothing.
    if (length < 8)
        return;
    // data[0..1] hold the length and data[2] the sample precision, so the height is at 3, the
    // width at 5 and the component count at 7.
    m_info->Height = Get16m(data + 3);
    m_info->Width = Get16m(data + 5);
    // Three components count as colour; any other count leaves IsColor at 0.
    m_info->IsColor = data[7] == 3 ? 1 : 0;
    m_info->Process = marker;
}

bool CRasterExifInfo::process_EXIF(uint8_t* data, uint32_t length)
{
    // These fields are reset because only tags that are present write them.
    m_info->FlashUsed = 0;
    m_info->Comments[0] = '\0';
    m_exifImageWidth = 0;

    // `data` follows the two length bytes; `length` counts them too.
    if (length < 2 + 6 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return Fail("Incorrect Exif header");
    if (length < 2 + 6 + 8)
        return Fail("Invalid Exif start (1)");
    // "II" means little-endian and "MM" big-endian. Every multi-byte read after this depends on
    // that choice.
    if (std::memcmp(data + 6, "II", 2) == 0)
        m_motorolaOrder = 0;
    else if (std::memcmp(data + 6, "MM", 2) == 0)
        m_motorolaOrder = 1;
    else
        return Fail("Invalid Exif alignment marker.");
    if (Get16u(data + 8) != 0x2A)
        return Fail("Invalid Exif start (1)");

    // Offsets in the EXIF block count from the TIFF header at data + 6. The block holds length - 8
    // bytes: the segment length minus its two length bytes and the six-byte "Exif" tag.
    const Block block{data + 6, length - 8};
    // The visited list is per block, so a second EXIF segment is walked afresh.
    m_visited.clear();
    // The directory at offset 8 is always read first. The header's own first-directory link is
    // followed after it, and a link to 8 itself is skipped as already visited.
    if (!ProcessExifDir(block, 8, 0))
        return false;
    const uint32_t firstOffset = Get32u(data + 10);
    if (firstOffset > 8) {
        if (firstOffset >= block.length)
            return Fail("Illegal subdirectory link");
        if (!ProcessExifDir(block, firstOffset, 0))
            return false;
    }

    if (m_info->FocalplaneXRes != 0)
        m_info->CCDWidth = static_cast<float>(m_exifImageWidth * m_info->FocalplaneUnits / m_info->FocalplaneXRes);
    return true;
}

double CRasterExifInfo::ConvertAnyFormat(const uint8_t* v, uint32_t available, int format) const
{
    // A value with no components has no bytes to read.
    if (format < 1 || format > 12 || available < static_cast<uint32_t>(kBytesPerFormat[format]))
        return 0;
    switch (format) {
    case FMT_SBYTE: return static_cast<int8_t>(v[0]);
    case FMT_BYTE: return v[0];
    case FMT_USHORT: return Get16u(v);
    case FMT_ULONG: return Get32u(v);
    case FMT_URATIONAL:
    case FMT_SRATIONAL: {
        const int32_t num = Get32s(v);
        const int32_t den = Get32s(v + 4);
        // A zero denominator reads as 0 rather than dividing.
        return den == 0 ? 0 : static_cast<double>(num) / den;
    }
    case FMT_SSHORT: return static_cast<int16_t>(Get16u(v));
    case FMT_SLONG: return Get32s(v);
    case FMT_SINGLE: {
        uint32_t bits = Get32u(v);
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        return f;
    }
    case FMT_DOUBLE: {
        // The two 32-bit halves are swapped under big-endian order, so the double is assembled
        // with the same byte order as the file.
        const uint64_t lo = Get32u(m_motorolaOrder ? v + 4 : v);
        const uint64_t hi = Get32u(m_motorolaOrder ? v : v + 4);
        const uint64_t bits = hi << 32 | lo;
        double d;
        std::memcpy(&d, &bits, sizeof(d));
        return d;
    }
    default: return 0;
    }
}

bool CRasterExifInfo::ProcessExifDir(const Block& block, uint32_t dirOffset, int depth)
{
    // A directory reached again (a link to itself or around a loop) is not
    // read twice; more directories than a file can sensibly hold are refused.
    if (depth >= kMaxDirectories || m_visited.size() >= static_cast<size_t>(kMaxDirectories))
        return Fail("Too many EXIF directories");
    // A repeated offset counts as success without rereading the directory, which keeps loops in
    // the link graph finite.
    if (std::find(m_visited.begin(), m_visited.end(), dirOffset) != m_visited.end())
        return true;
    m_visited.push_back(dirOffset);

    if (dirOffset > block.length || block.length - dirOffset < 2)
        return Fail("Illegally sized directory");
    const uint8_t* dirStart = block.base + dirOffset;
    const uint32_t numEntries = static_cast<uint32_t>(Get16u(dirStart));
    // Each entry takes 12 bytes after a 2-byte count, and the total is computed in 64 bits so that
    // a count of 65535 cannot wrap.
    const uint64_t dirEnd = uint64_t{dirOffset} + 2 + 12ull * numEntries;
    if (dirEnd > block.length)
        return Fail("Illegally sized directory");

    uint32_t thumbnailOffset = 0;
    uint32_t thumbnailLength = 0;

    for (uint32_t de = 0; de < numEntries; ++de) {
        const uint8_t* entry = dirStart + 2 + 12 * de;
        const int tag = Get16u(entry);
        const int format = Get16u(entry + 2);
        const uint32_t components = Get32u(entry + 4);
        if (format < 1 || format > 12)
            return Fail("Illegal format code in EXIF dir");

        const uint64_t byteCount = uint64_t{components} * kBytesPerFormat[format];
        uint8_t* valuePtr;
        uint32_t available;
        // Values longer than 4 bytes sit at an offset in the block, and offset plus size must stay
        // inside it. For example, two URATIONAL components take 16 bytes and go through an offset,
        // while one USHORT sits inside the entry.
        if (byteCount > 4) {
            const uint32_t offsetVal = Get32u(entry + 8);
            if (offsetVal > block.length || byteCount > block.length - offsetVal)
                return Fail("Illegal pointer offset value in EXIF.");
            valuePtr = block.base + offsetVal;
            available = static_cast<uint32_t>(byteCount);
        } else {
            valuePtr = const_cast<uint8_t*>(entry + 8);
            available = static_cast<uint32_t>(byteCount);
        }
        const double value = ConvertAnyFormat(valuePtr, available, format);

        switch (tag) {
        case TAG_MAKE: CopyText(m_info->CameraMake, 32, valuePtr, available); break;
        case TAG_MODEL: CopyText(m_info->CameraModel, 40, valuePtr, available); break;
        case TAG_EXIF_VERSION: CopyText(m_info->Version, 5, valuePtr, available); break;
        case TAG_DATETIME_ORIGINAL: CopyText(m_info->DateTime, 20, valuePtr, available); break;
        case TAG_USERCOMMENT: {
            // Trailing spaces are zeroed in place. valuePtr points into the stored section data,
            // so a later EncodeExif writes the changed bytes.
            for (int64_t a = static_cast<int64_t>(available) - 1; a >= 0; --a) {
                if (valuePtr[a] != ' ')
                    break;
                valuePtr[a] = 0;
            }
            // An "ASCII" charset prefix is skipped. The text starts at the first byte from 5 to 9
            // that is neither zero nor a space, and if there is none, Comments stays empty.
            if (available >= 5 && std::memcmp(valuePtr, "ASCII", 5) == 0) {
                for (uint32_t a = 5; a < 10 && a < available; ++a) {
                    if (valuePtr[a] != 0 && valuePtr[a] != ' ') {
                        CopyText(m_info->Comments, 200, valuePtr + a, available - a);
                        break;
                    }
                }
            } else {
                CopyText(m_info->Comments, 200, valuePtr, available);
            }
            break;
        }
        case TAG_FNUMBER: m_info->ApertureFNumber = static_cast<float>(value); break;
        case TAG_APERTURE:
        case TAG_MAXAPERTURE:
            // APEX aperture values are used only while no f-number has been set: 2^(value/2), so a
            // value of 4 gives f/4. An FNUMBER tag read later still overwrites it.
            if (m_info->ApertureFNumber == 0)
                m_info->ApertureFNumber =
                    static_cast<float>(std::exp(value * static_cast<double>(std::log(2.0f)) * 0.5));
            break;
        case TAG_FOCALLENGTH: m_info->FocalLength = static_cast<float>(value); break;
        case TAG_SUBJECT_DISTANCE: m_info->Distance = static_cast<float>(value); break;
        case TAG_EXPOSURETIME: m_info->ExposureTime = static_cast<float>(value); break;
        case TAG_SHUTTERSPEED:
            if (m_info->ExposureTime == 0)
                m_info->ExposureTime = static_cast<float>(1 / std::exp(value * std::log(2.0)));
            break;
        // Only the low three bits of the flash value decide FlashUsed.
        case TAG_FLASH: m_info->FlashUsed = (static_cast<int64_t>(value) & 7) ? 1 : 0; break;
        case TAG_ORIENTATION: {
            const auto o = static_cast<int64_t>(value);
            if (o >= 1 && o <= 8) {
                m_info->Orientation = static_cast<int32_t>(o);
            } else {
                // An orientation outside 1 to 8 stores 0 and leaves an error text, but the walk
                // goes on.
                SetLastError("Undefined rotation value");
                m_info->Orientation = 0;
            }
            break;
        }
        case TAG_EXIF_IMAGELENGTH:
        case TAG_EXIF_IMAGEWIDTH: {
            // Width and length share one field that keeps the larger of the two, clamped to the
            // int32 range before conversion.
            const auto a = static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
            if (m_exifImageWidth < a)
                m_exifImageWidth = a;
            break;
        }
        case TAG_FOCALPLANEXRES: m_info->FocalplaneXRes = static_cast<float>(value); break;
        case TAG_FOCALPLANEYRES: m_info->FocalplaneYRes = static_cast<float>(value); break;
        case TAG_RESOLUTIONUNIT: UnitInches(static_cast<int>(value), m_info->ResolutionUnit); break;
        case TAG_FOCALPLANEUNITS: UnitInches(static_cast<int>(value), m_info->FocalplaneUnits); break;
        case TAG_XRESOLUTION: m_info->Xresolution = static_cast<float>(value); break;
        case TAG_YRESOLUTION: m_info->Yresolution = static_cast<float>(value); break;
        case TAG_BRIGHTNESS: m_info->Brightness = static_cast<float>(value); break;
        case TAG_EXPOSURE_BIAS: m_info->ExposureBias = static_cast<float>(value); break;
        case TAG_WHITEBALANCE: m_info->Whitebalance = static_cast<int32_t>(value); break;
        case TAG_METERING_MODE: m_info->MeteringMode = static_cast<int32_t>(value); break;
        case TAG_EXPOSURE_PROGRAM: m_info->ExposureProgram = static_cast<int32_t>(value); break;
        case TAG_ISO_EQUIVALENT: {
            auto iso = static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
            // Values below 50 are multiplied by 200, so a stored 2 becomes 400.
            if (iso < 50)
                iso *= 200;
            m_info->ISOequivalent = iso;
            break;
        }
        case TAG_COMPRESSION_LEVEL: m_info->CompressionLevel = static_cast<int32_t>(value); break;
        case TAG_THUMBNAIL_OFFSET: thumbnailOffset = static_cast<uint32_t>(std::clamp(value, 0.0, 4294967295.0)); break;
        case TAG_THUMBNAIL_LENGTH: thumbnailLength = static_cast<uint32_t>(std::clamp(value, 0.0, 4294967295.0)); break;
        case TAG_EXIF_OFFSET:
        case TAG_INTEROP_OFFSET: {
            // The link is read from the entry's value bytes. A failure inside the nested directory
            // is not passed up, so the walk of this directory goes on with only the error text
            // left behind.
            const uint32_t subOffset = Get32u(valuePtr);
            if (subOffset > 8) {
                if (subOffset >= block.length)
                    return Fail("Illegal subdirectory link");
                ProcessExifDir(block, subOffset, depth + 1);
            }
            break;
        }
        default: break;
        }
    }

    // The link to the next directory follows the entries.
    if (block.length - dirEnd >= 4) {
        const uint32_t next = Get32u(dirStart + 2 + 12 * numEntries);
        if (next != 0) {
            if (next >= block.length)
                return Fail("Illegal subdirectory link");
            ProcessExifDir(block, next, depth + 1);
        }
    }

    // The thumbnail is taken only when both its offset and its length appear in this same
    // directory and fit the block. The pointer points into the section's data and is valid only
    // while that section lives.
    if (thumbnailOffset && thumbnailLength && thumbnailOffset <= block.length &&
        thumbnailLength <= block.length - thumbnailOffset) {
        m_info->ThumbnailPointer = block.base + thumbnailOffset;
        m_info->ThumbnailSize = static_cast<int32_t>(thumbnailLength);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Writing

CRasterExifInfo::Section* CRasterExifInfo::FindSection(int32_t sectionType)
{
    // The last section is left out of the search, so an M_SOS found here means the compressed data
    // was read after it.
    for (int32_t a = 0; a < m_sectionsRead - 1; ++a) {
        if (m_sections[static_cast<size_t>(a)].Type == sectionType)
            return &m_sections[static_cast<size_t>(a)];
    }
    return nullptr;
}

bool CRasterExifInfo::EncodeExif(CRasterFile* file)
{
    if (!file)
        return false;
    // Without kReadImage the start of scan is the last section, so writing is refused.
    if (!FindSection(M_SOS))
        return Fail("Can't write exif : didn't read all");

    const auto put = [&](uint8_t b) { return file->PutC(b); };
    const auto write = [&](const Section& s) {
        return s.Size <= 0 || file->Write(s.Data.data(), 1, static_cast<size_t>(s.Size)) == static_cast<size_t>(s.Size);
    };
    bool ok = put(0xFF) && put(0xD8);
    const int32_t firstType = m_sections[0].Type;
    // A JFIF header is written only when the first section is neither EXIF nor JFIF.
    if (ok && firstType != M_EXIF && firstType != M_JFIF)
        ok = file->Write(kJfifHeader, 1, sizeof(kJfifHeader)) == sizeof(kJfifHeader);
    for (int32_t a = 0; ok && a < m_sectionsRead - 1; ++a) {
        const Section& s = m_sections[static_cast<size_t>(a)];
        // Every section but the last gets its 0xFF marker pair back. Data already begins with the
        // length bytes.
        ok = put(0xFF) && put(static_cast<uint8_t>(s.Type)) && write(s);
    }
    if (ok)
        ok = write(m_sections[static_cast<size_t>(m_sectionsRead - 1)]);
    if (!ok)
        return Fail("Can't write exif : write error");
    return true;
}

void CRasterExifInfo::DiscardAllButExif()
{
    Section exif;
    Section comment;
    bool haveExif = false;
    bool haveComment = false;
    // Only the first EXIF and the first comment section are moved out. Every slot is cleared,
    // including later duplicates.
    for (int32_t a = 0; a < m_sectionsRead; ++a) {
        Section& s = m_sections[static_cast<size_t>(a)];
        if (s.Type == M_EXIF && !haveExif) {
            exif = std::move(s);
            haveExif = true;
        } else if (s.Type == M_COM && !haveComment) {
            comment = std::move(s);
            haveComment = true;
        }
        s = Section{};
    }
    m_sectionsRead = 0;
    // The EXIF section comes first and the comment second, whatever order they had in the file.
    if (haveExif)
        m_sections[static_cast<size_t>(m_sectionsRead++)] = std::move(exif);
    if (haveComment)
        m_sections[static_cast<size_t>(m_sectionsRead++)] = std::move(comment);
}

/*
 * Decodes and encodes TIFF pictures with libtiff, working over a CRasterFile through client read,
 * write, seek and size procedures. Decode opens a handle that keeps libtiff's first error message,
 * then DecodePage selects directory info.frame and reads its tags. DecodePage picks 1, 4, 8 or 24
 * bits, builds the image, and either reads the samples band by band with BandReader or reads them
 * through libtiff's RGBA reader, then turns the result upright. Failures are thrown as TiffFailure
 * texts and caught in Decode, and TiffDimensionsOnly ends a size-only request early. Encoding
 * keeps one open handle in m_tif across calls: each append call adds a directory, and a non-append
 * call writes the last page, flushes and closes. The multipage Encode drives a second CRasterTIF
 * through this sequence.
 */
#include "imagecodec/formats/RasterTIF.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterIOFile.h"

namespace {

// Failures inside the codec travel as a text to the public entry.
struct TiffFailure {
    // Points at a string literal, so it stays valid however far the exception travels.
    const char* text;
};

// "output dimensions returned": the dimensions-only request ends here.
struct TiffDimensionsOnly {};

// ---------------------------------------------------------------------------
// Client procedures over a CRasterFile

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size)
{
    // Reads and writes use element size 1, so the count returned is in bytes, as libtiff expects.
    if (size <= 0)
        return 0;
    return static_cast<tmsize_t>(static_cast<CRasterFile*>(handle)->Read(buffer, 1, static_cast<size_t>(size)));
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t size)
{
    if (size <= 0)
        return 0;
    return static_cast<tmsize_t>(static_cast<CRasterFile*>(handle)->Write(buffer, 1, static_cast<size_t>(size)));
}

toff_t SeekProc(thandle_t handle, toff_t offset, int origin)
{
    auto* file = static_cast<CRasterFile*>(handle);
    // An all-ones offset is passed back as a failure unchanged.
    if (offset == static_cast<toff_t>(-1))
        return static_cast<toff_t>(-1);
    // The streams address at most 2 GiB; libtiff's offsets are unsigned, so
    // a backward move from the end or the current position wraps.
    const auto signedOffset = static_cast<int64_t>(offset);
    // Example: an unsigned offset of (toff_t)-8 becomes -8 here, fits the range, and moves 8 bytes
    // back from the origin given.
    if (signedOffset > INT32_MAX || signedOffset < INT32_MIN)
        return static_cast<toff_t>(-1);
    if (!file->Seek(static_cast<int32_t>(signedOffset), origin))
        return static_cast<toff_t>(-1);
    // Only SEEK_SET already knows the absolute position. Other origins ask the stream where it
    // landed, and a negative answer is a failure.
    if (origin == SEEK_SET)
        return offset;
    const int32_t pos = file->Tell();
    return pos < 0 ? static_cast<toff_t>(-1) : static_cast<toff_t>(pos);
}

int CloseProc(thandle_t)
{
    // Does nothing, so TIFFClose leaves the caller's stream open.
    return 0;
}

toff_t SizeProc(thandle_t handle)
{
    const int32_t size = static_cast<CRasterFile*>(handle)->Size();
    // A negative size from the stream is reported as an empty file.
    return size < 0 ? 0 : static_cast<toff_t>(size);
}

int MapProc(thandle_t, void**, toff_t*)
{
    // Returning 0 means the file is never mapped into memory, so all data comes through ReadProc.
    return 0;
}

void UnmapProc(thandle_t, void*, toff_t) {}

} // namespace

// libtiff's messages for one handle: the first error is kept for the
// last-error text, warnings are dropped.
struct CRasterTIF::Messages {
    std::string error;

    static int OnError(TIFF*, void* user, const char* module, const char* fmt, va_list ap)
    {
        auto* self = static_cast<Messages*>(user);
        // Only the first error is kept, cut to 255 characters. A null user pointer, as from
        // TIFFOpenEx, drops every message. Returning non-zero marks the message as handled.
        if (self && self->error.empty()) {
            char text[256];
            std::vsnprintf(text, sizeof(text), fmt, ap);
            self->error = text;
        }
        return 1;
    }
    static int OnWarning(TIFF*, void*, const char*, const char*, va_list)
    {
        return 1;
    }
};

namespace {

TIFF* OpenOnRasterFile(CRasterFile* file, const char* mode, CRasterTIF::Messages* messages)
{
    TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
    if (!opts)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(opts, CRasterTIF::Messages::OnError, messages);
    TIFFOpenOptionsSetWarningHandlerExtR(opts, CRasterTIF::Messages::OnWarning, messages);
    // No single block of libtiff's own above what the decode may still hold.
    const uint64_t left = std::max<uint64_t>(CRaster::DecodeMemoryLeft(), 1);
    TIFFOpenOptionsSetMaxSingleMemAlloc(opts, static_cast<tmsize_t>(left));
    TIFF* tif = TIFFClientOpenExt("TIFF IMAGE", mode, static_cast<thandle_t>(file), ReadProc, WriteProc, SeekProc,
                                  CloseProc, SizeProc, MapProc, UnmapProc, opts);
    // The options are freed once the open call returns, whether or not it succeeded.
    TIFFOpenOptionsFree(opts);
    return tif;
}

// A sample of `bits` bits (1 to 16) at index i of a packed row.
uint32_t SampleAt(const uint8_t* row, uint64_t i, uint32_t bits)
{
    // 16-bit samples come out of libtiff in host byte order, so they are copied as they are. Other
    // widths are gathered bit by bit, most significant bit first: with 4 bits, index 3 is the low
    // nibble of byte 1.
    if (bits == 8)
        return row[i];
    if (bits == 16) {
        uint16_t v;
        std::memcpy(&v, row + 2 * i, 2);
        return v;
    }
    const uint64_t bit = i * bits;
    uint32_t v = 0;
    for (uint32_t b = 0; b < bits; ++b) {
        const uint64_t at = bit + b;
        v = (v << 1) | ((row[at >> 3] >> (7 - (at & 7))) & 1u);
    }
    return v;
}

// A sample scaled to 8 bits (16-bit samples by their high byte).
uint8_t Sample8(uint32_t v, uint32_t bits)
{
    // Small widths are stretched and wide ones keep their top byte. A 4-bit value of 5 gives 85,
    // 15 gives 255, and a 16-bit 0xABCD gives 0xAB.
    if (bits == 8)
        return static_cast<uint8_t>(v);
    if (bits > 8)
        return static_cast<uint8_t>(v >> (bits - 8));
    return static_cast<uint8_t>(v * 255 / ((1u << bits) - 1));
}

// A 16-bit colour or alpha sample to 8 bits, rounded as libtiff's RGBA
// reader rounds it (grey samples keep the high byte).
uint8_t Colour8(uint32_t v, uint32_t bits)
{
    // Examples: 65535 gives 255, and 257 gives (65535 + 32767) / 65535 = 1.
    return bits == 16 ? static_cast<uint8_t>((v * 255 + 32767) / 65535) : Sample8(v, bits);
}

// CIE L*a*b* bytes to sRGB.
void LabToRgb(uint8_t l, int8_t a, int8_t b, uint8_t rgb[3])
{
    // The L byte is mapped from 0..255 to 0..100. a and b are signed bytes. The three f values are
    // cubed into X, Y, Z and passed through a matrix into linear RGB.
    const double fy = (l / 2.55 + 16) / 116;
    const double fx = fy + a * 0.002;
    const double fz = fy - b * 0.005;
    const double X = fx * fx * fx * 0.95047, Y = fy * fy * fy, Z = fz * fz * fz * 1.0883;
    const double lin[3] = {3.240479 * X - 1.53715 * Y - 0.498535 * Z, -0.969256 * X + 1.875992 * Y + 0.041556 * Z,
                           0.055648 * X - 0.204043 * Y + 1.057311 * Z};
    for (int i = 0; i < 3; ++i) {
        double v = lin[i];
        // Each linear channel goes through the gamma curve and is clamped to 0..255. The output
        // order is red, green, blue.
        v = v > 0.00304 ? 1.055 * std::pow(v, 0.41667) - 0.055 : 12.92 * v;
        rgb[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(v * 255), 0, 255));
    }
}

// Strips larger than this are read a scanline at a time into bands of at
// most this size, so that a picture stored as one huge strip never needs a
// second copy of itself beside the image.
constexpr uint64_t kMaxBandBytes = 1u << 20;

// Reads the rows of one plane (all samples of a contiguous file, one sample
// of a file with separate planes) band by band: whole strips when they are
// small, scanlines when a strip is too large, tiles side by side.
class BandReader {
public:
    BandReader(TIFF* tif, uint32_t width, uint32_t height, uint64_t rowBytes, uint16_t plane)
        : m_tif(tif), m_width(width), m_rowBytes(rowBytes), m_plane(plane)
    {
        // A band is always one strip, a group of scanlines, or one row of tiles.
        m_tiled = TIFFIsTiled(tif) != 0;
        m_stride = rowBytes;
        if (m_tiled) {
            uint32_t tileLength = 0;
            TIFFGetField(tif, TIFFTAG_TILEWIDTH, &m_tileWidth);
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
            const tmsize_t tileSize = TIFFTileSize(tif);
            m_tileRowBytes = static_cast<uint64_t>(TIFFTileRowSize(tif));
            if (m_tileWidth == 0 || tileLength == 0 || tileSize <= 0 || m_tileRowBytes == 0)
                throw TiffFailure{"Corrupted tiled TIFF file!"};
            m_rows = tileLength;
            // A band holds whole tiles side by side; its rows can be wider
            // than the picture's.
            const uint64_t tilesAcross = (uint64_t{width} + m_tileWidth - 1) / m_tileWidth;
            // Example: width 1000 with 256-wide tiles of 3 bytes a pixel gives 4 tiles across of
            // 768 bytes, a stride of 3072, against 3000 for the picture row.
            m_stride = std::max(rowBytes, tilesAcross * m_tileRowBytes);
            // The tile buffer is checked against the decode budget before it is allocated.
            if (!(static_cast<uint64_t>(tileSize) <= CRaster::DecodeMemoryLeft()))
                throw TiffFailure{"CRasterTIF can't allocate memory"};
            m_tile.resize(static_cast<size_t>(tileSize));
        } else {
            uint32_t rowsPerStrip = height;
            TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
            m_rows = std::clamp<uint32_t>(rowsPerStrip, 1, height);
            // Only strips of several rows larger than kMaxBandBytes switch to scanlines. Example:
            // 30000-byte rows in 100-row strips need 3,000,000 bytes, so bands become 1048576 /
            // 30000 = 34 rows. A single row larger than the limit is still read as one strip.
            if (m_rows > 1 && rowBytes * m_rows > kMaxBandBytes) {
                m_scanlines = true;
                const auto scanline = static_cast<uint64_t>(std::max<tmsize_t>(TIFFScanlineSize(tif), 0));
                m_stride = std::max(rowBytes, scanline);
                m_rows = static_cast<uint32_t>(std::clamp<uint64_t>(kMaxBandBytes / m_stride, 1, m_rows));
            }
        }
        // The band buffer is checked against the decode budget before it is allocated.
        const uint64_t bandBytes = m_stride * m_rows;
        if (bandBytes > CRaster::DecodeMemoryLeft())
            throw TiffFailure{"CRasterTIF can't allocate memory"};
        m_band.resize(static_cast<size_t>(bandBytes));
    }

    // Reads the plane's `height` rows band by band, top first, and calls
    // `rowFn(src, y)` for each with its bytes and the image row it goes to
    // (rows are stored bottom first). Throws "Cancelled" between bands once
    // `escape` is set.
    template <class RowFn>
    void ForEachRow(uint32_t height, const int32_t& escape, RowFn&& rowFn)
    {
        for (uint32_t row = 0; row < height; row += m_rows) {
            if (escape)
                throw TiffFailure{"Cancelled"};
            const uint32_t rows = std::min(m_rows, height - row);
            Read(row, rows);
            for (uint32_t r = 0; r < rows; ++r)
                rowFn(m_band.data() + m_stride * r, static_cast<int32_t>(height - 1 - (row + r)));
        }
    }

private:
    // Rows [row, row + rows) of the plane; bands are read in order.
    void Read(uint32_t row, uint32_t rows)
    {
        // libtiff's scanline reader expects rows in increasing order. ForEachRow supplies them in
        // that order.
        if (m_scanlines) {
            for (uint32_t r = 0; r < rows; ++r) {
                if (TIFFReadScanline(m_tif, m_band.data() + m_stride * r, row + r, m_plane) < 0)
                    throw TiffFailure{"Corrupted TIFF file!"};
            }
        } else if (!m_tiled) {
            // Outside scanline mode m_rows equals the strip height, so each band is exactly one
            // strip, and the last one may be shorter. A strip that decodes to fewer bytes than its
            // rows need counts as corrupt.
            const auto want = static_cast<tmsize_t>(m_rowBytes * rows);
            if (TIFFReadEncodedStrip(m_tif, TIFFComputeStrip(m_tif, row, m_plane), m_band.data(), want) < want)
                throw TiffFailure{"Corrupted TIFF file!"};
        } else {
            // Each tile of the band's tile row is read whole, and its first `rows` rows are copied
            // into its column slot of the band.
            for (uint32_t col = 0; col < m_width; col += m_tileWidth) {
                if (TIFFReadTile(m_tif, m_tile.data(), col, row, 0, m_plane) < 0)
                    throw TiffFailure{"Corrupted tiled TIFF file!"};
                const uint64_t offset = (uint64_t{col} / m_tileWidth) * m_tileRowBytes;
                // The last tile of a row is cut at the band row's end.
                const uint64_t bytes = std::min(m_tileRowBytes, m_stride - offset);
                CRasterTIF::TileToStrip(m_band.data() + offset, m_tile.data(), rows, static_cast<uint32_t>(bytes),
                                        static_cast<uint32_t>(m_stride), static_cast<uint32_t>(m_tileRowBytes));
            }
        }
    }

    TIFF* m_tif;
    uint32_t m_width;
    uint64_t m_rowBytes;
    uint16_t m_plane;
    bool m_tiled = false;
    bool m_scanlines = false;
    // Rows in one band. m_stride is the distance in bytes between band rows.
    uint32_t m_rows = 1;
    uint64_t m_stride = 0;
    uint32_t m_tileWidth = 0;
    uint64_t m_tileRowBytes = 0;
    std::vector<uint8_t> m_band;
    std::vector<uint8_t> m_tile;
};

// Colour stored multiplied by its alpha (associated alpha), back to straight.
uint8_t Unpremultiply(uint8_t c, uint8_t a)
{
    // Fully clear and fully opaque colours are left as they are. Otherwise, c = 64 with a = 128
    // gives (16320 + 64) / 128 = 128, capped at 255.
    if (a == 0 || a == 255)
        return c;
    return static_cast<uint8_t>(std::min<uint32_t>(255, (uint32_t{c} * 255 + a / 2) / a));
}

} // namespace

CRasterTIF::CRasterTIF() : CRaster(6) {}

CRasterTIF::CRasterTIF(const CRasterTIF& src) : CRaster(src, true, true, true) {}

CRasterTIF& CRasterTIF::operator=(const CRasterTIF& src)
{
    // Only the CRaster part is assigned. This object's encoder handle and page state stay as they
    // were.
    if (this != &src)
        CRaster::operator=(src);
    return *this;
}

CRasterTIF::~CRasterTIF()
{
    // Closes any handle that append calls left open.
    CloseEncoder();
}

// Resets all encoder state, so the next Encode opens a fresh handle.
void CRasterTIF::CloseEncoder()
{
    if (m_tif)
        TIFFClose(m_tif);
    m_tif = nullptr;
    delete m_messages;
    m_messages = nullptr;
    m_multipage = false;
    m_pages = 0;
}

TIFF* CRasterTIF::TIFFOpenEx(CRasterFile* stream)
{
    if (!stream)
        return nullptr;
    // Opens without a message collector, so libtiff's errors on this handle are dropped. The
    // handle belongs to the caller, who releases it with TIFFCloseEx.
    return OpenOnRasterFile(stream, "rb", nullptr);
}

void CRasterTIF::TIFFCloseEx(TIFF* tif)
{
    if (tif)
        TIFFClose(tif);
}

void CRasterTIF::TileToStrip(uint8_t* out, const uint8_t* in, uint32_t rows, uint32_t bytes, uint32_t outSkip,
                             uint32_t inSkip)
{
    // Copies `rows` rows of `bytes` each, stepping the source and target by their own row widths.
    for (uint32_t r = 0; r < rows; ++r) {
        std::memcpy(out, in, bytes);
        out += outSkip;
        in += inSkip;
    }
}

// ---------------------------------------------------------------------------
// Decoding

bool CRasterTIF::Decode(FILE* stream)
{
    // A null FILE returns false without setting a last-error text, unlike the CRasterFile
    // overload.
    if (!stream)
        return false;
    CRasterIOFile file(stream);
    return Decode(&file);
}

bool CRasterTIF::Decode(CRasterFile* stream)
{
    if (!stream) {
        SetLastError("null file handler");
        return false;
    }
    Messages messages;
    TIFF* tif = nullptr;
    // libtiff's first error, if any, is added in parentheses after the text. The handle is closed
    // and the image destroyed.
    const auto fail = [&](const char* text) {
        std::string full = text;
        if (!messages.error.empty())
            full += " (" + messages.error + ")";
        SetLastError(full.c_str());
        if (tif)
            TIFFClose(tif);
        Destroy();
        return false;
    };
    try {
        tif = OpenOnRasterFile(stream, "rb", &messages);
        if (!tif)
            throw TiffFailure{"Error encountered while opening TIFF file"};
        DecodePage(tif);
        TIFFClose(tif);
        return true;
    } catch (const TiffDimensionsOnly&) {
        SetLastError("output dimensions returned");
        TIFFClose(tif);
        return true;
    } catch (const TiffFailure& failure) {
        return fail(failure.text);
    } catch (const std::bad_alloc&) {
        return fail("CRasterTIF can't allocate memory");
    }
}

void CRasterTIF::DecodePage(TIFF* tif)
{
    // The page count is set before the page is checked, so callers learn it even when the
    // requested page is missing.
    info.numFrames = TIFFNumberOfDirectories(tif);
    if (info.frame < 0 || info.frame > 0xFFFF || !TIFFSetDirectory(tif, static_cast<tdir_t>(info.frame)))
        throw TiffFailure{"Error: page not present in TIFF file"};

    uint32_t width = 0, height = 0, rowsPerStrip = UINT32_MAX;
    uint16_t samples = 1, bits = 1, photometric = 0, orientation = 1, planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);

    // An escape value of -1 asks only for the size. Any other non-zero value cancels the decode at
    // the next check.
    if (info.escape == -1) {
        head.biWidth = static_cast<int32_t>(std::min<uint32_t>(width, INT32_MAX));
        head.biHeight = static_cast<int32_t>(std::min<uint32_t>(height, INT32_MAX));
        throw TiffDimensionsOnly{};
    }

    uint16_t resUnit = RESUNIT_INCH;
    float resX = 0, resY = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &resUnit);
    const auto dpi = [&](float v) {
        double d = v;
        // Pixels per centimetre become pixels per inch, rounded: 118.11 becomes 300. Inch and
        // other units are kept and truncated.
        if (resUnit == RESUNIT_CENTIMETER)
            d = d * 2.54 + 0.5;
        return static_cast<int32_t>(std::clamp(d, 0.0, 2147483647.0));
    };
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &resX))
        SetXDPI(dpi(resX));
    if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &resY))
        SetYDPI(dpi(resY));
    float posX = 0, posY = 0;
    if (TIFFGetField(tif, TIFFTAG_XPOSITION, &posX))
        info.xOffset = static_cast<int32_t>(std::clamp(static_cast<double>(posX), -2147483648.0, 2147483647.0));
    if (TIFFGetField(tif, TIFFTAG_YPOSITION, &posY))
        info.yOffset = static_cast<int32_t>(std::clamp(static_cast<double>(posY), -2147483648.0, 2147483647.0));

    info.transIndex = -1;
    // Strips longer than the picture are cut to it (tiles have no strips).
    if (rowsPerStrip > height && !TIFFIsTiled(tif)) {
        rowsPerStrip = height;
        // The cut value is written back into the directory, so later reads of the tag see it.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    }

    const bool rgbPath = (bits >= 8 && photometric == PHOTOMETRIC_RGB) || photometric == PHOTOMETRIC_YCBCR ||
                         photometric == PHOTOMETRIC_SEPARATED || photometric == PHOTOMETRIC_LOGL ||
                         photometric == PHOTOMETRIC_LOGLUV;
    // RGB-like photometrics decode to 24 bits. One-bit grey stays 1 bit and 4-bit samples stay 4
    // bits. Everything else becomes 8-bit indices.
    uint32_t bpp;
    if (rgbPath)
        bpp = 24;
    else if ((photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) && bits == 1)
        bpp = 1;
    else if (bits == 4)
        bpp = 4;
    else
        bpp = 8;

    if (info.escape)
        throw TiffFailure{"Cancelled"};
    if (!Create(width, height, bpp, 6))
        throw TiffFailure{"CRasterTIF can't create image"};
    // Alpha is made for four samples, or for two samples of 8 bits (a grey or index value plus
    // alpha).
    if (samples == 4 || (samples == 2 && bits == 8)) {
        if (!AlphaCreate())
            throw TiffFailure{"CRasterTIF can't create image"};
    }
    // The file's compression is kept as the format's codec option, and EncodeBody reuses it unless
    // it is changed.
    SetCodecOption(compression, 6);

    // Alpha stored already multiplied into the colours (associated).
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    // Only the first extra sample decides whether colours are stored premultiplied.
    const bool associated = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes) && extraCount > 0 &&
                            extraTypes && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;

    if (rgbPath) {
        // JPEG-compressed YCbCr strips come out of libjpeg as RGB.
        const bool jpegRgb = compression == COMPRESSION_JPEG && photometric == PHOTOMETRIC_YCBCR && bits == 8 &&
                             samples == 3 && planar == PLANARCONFIG_CONTIG &&
                             TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        // RGB of 8 or 16 bits, in one plane or separate ones, is read band by
        // band straight into the rows with its alpha as stored (libtiff's
        // RGBA reader multiplies the colours by the alpha, and cannot read
        // uncompressed tiles through client procedures); everything else
        // goes through the RGBA reader.
        const bool direct =
            (photometric == PHOTOMETRIC_RGB || jpegRgb) && (bits == 8 || bits == 16) && samples >= 3;
        if (direct) {
            ReadBands(tif, samples, bits, PHOTOMETRIC_RGB, planar == PLANARCONFIG_SEPARATE, associated);
            Reorient(orientation);
        } else if (!ReadRgbaImage(tif, samples)) {
            throw TiffFailure{"Corrupted TIFF file!"};
        }
        return;
    }

    // Outside the RGB path, samples must be 1 to 16 bits.
    if (bits > 16 || bits == 0)
        throw TiffFailure{"Corrupted TIFF file!"};

    // Palette: greys for the grey photometrics, the colour map for palette
    // files, black for anything else.
    RGBQUAD* pal = GetPalette();
    const uint32_t colors = GetNumColors();
    if (!pal)
        throw TiffFailure{"Unable to allocate TIFF palette"};
    if ((photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) && bpp == 1) {
        // Only the white entry is written, at index 1 for min-is-black and 0 for min-is-white. The
        // other entry keeps what Create put there.
        const int white = photometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
        pal[white] = RGBQUAD{255, 255, 255, 0};
    } else if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) {
        for (uint32_t i = 0; i < colors; ++i) {
            // Evenly spaced greys: 16 colours step by 17, 256 by 1. Min-is-white reverses the
            // ramp.
            auto v = static_cast<uint8_t>(i * (255 / (colors - 1)));
            if (photometric == PHOTOMETRIC_MINISWHITE)
                v = static_cast<uint8_t>(255 - v);
            pal[i] = RGBQUAD{v, v, v, 0};
        }
    } else if (photometric == PHOTOMETRIC_PALETTE) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) && red && green && blue) {
            // libtiff's colour map has 2^bits entries.
            const uint32_t n = std::min<uint32_t>(bits >= 8 ? 256 : (1u << bits), colors);
            const uint32_t mapSize = bits >= 16 ? 65536 : (1u << bits);
            const uint32_t count = std::min(n, mapSize);
            // If every entry is below 256, the map is taken as 8-bit values as stored. Otherwise
            // each entry is scaled from 16 bits, so 65535 becomes 255.
            bool eightBit = true;
            for (uint32_t i = 0; i < count; ++i)
                eightBit = eightBit && red[i] < 256 && green[i] < 256 && blue[i] < 256;
            for (uint32_t i = 0; i < count; ++i) {
                if (eightBit)
                    pal[i] = RGBQUAD{static_cast<uint8_t>(blue[i]), static_cast<uint8_t>(green[i]),
                                     static_cast<uint8_t>(red[i]), 0};
                else
                    pal[i] = RGBQUAD{static_cast<uint8_t>(blue[i] * 255 / 65535),
                                     static_cast<uint8_t>(green[i] * 255 / 65535),
                                     static_cast<uint8_t>(red[i] * 255 / 65535), 0};
            }
        }
    }
    // Cleared because the palette has just been rewritten.
    info.nearestValid = false;

    ReadBands(tif, samples, bits, photometric, planar == PLANARCONFIG_SEPARATE, associated);
    Reorient(orientation);
}

bool CRasterTIF::ReadRgbaImage(TIFF* tif, uint32_t samples)
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    const uint64_t bytes = uint64_t{width} * height * 4;
    // The RGBA raster needs 4 bytes a pixel and is checked against memory before the vector is
    // made.
    if (!FitsMemory(bytes))
        throw TiffFailure{"No space for raster buffer"};
    std::vector<uint32_t> raster(static_cast<size_t>(uint64_t{width} * height));
    if (!TIFFReadRGBAImage(tif, width, height, raster.data(), 1))
        return false;
    for (uint32_t r = 0; r < height; ++r) {
        if (info.escape)
            throw TiffFailure{"Cancelled"};
        const uint32_t* src = raster.data() + uint64_t{width} * r;
        uint8_t* dst = GetBits(r);
        uint8_t* a = (alpha && samples == 4) ? AlphaGetPointer(0, static_cast<int32_t>(r)) : nullptr;
        // The reader hands over colours multiplied by their alpha: the
        // image keeps them straight.
        for (uint32_t x = 0; x < width; ++x, dst += 3) {
            const uint32_t p = src[x];
            const auto av = static_cast<uint8_t>(TIFFGetA(p));
            // Without an alpha plane the pixel counts as opaque, so its colours pass through
            // unchanged. Example: A = 128, R = 64 stores R as 128.
            const uint8_t k = a ? av : 255;
            dst[0] = Unpremultiply(static_cast<uint8_t>(TIFFGetB(p)), k);
            dst[1] = Unpremultiply(static_cast<uint8_t>(TIFFGetG(p)), k);
            dst[2] = Unpremultiply(static_cast<uint8_t>(TIFFGetR(p)), k);
            if (a)
                a[x] = av;
        }
    }
    return true;
}

void CRasterTIF::ReadBands(TIFF* tif, uint32_t samples, uint32_t bits, uint16_t photometric, bool separate,
                           bool associated)
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    // One sample a pixel is laid out the same in either planar form.
    if (samples == 1)
        separate = false;

    // Three or more samples a pixel are RGB or, outside the RGB
    // photometric, CIE L*a*b*.
    const bool rgb = photometric == PHOTOMETRIC_RGB && (bits == 8 || bits == 16);
    // Three or more samples can reach here at 8 bits (for example L*a*b*), so the image is made
    // again at 24 bits. Alpha for four samples is then made after that.
    if (samples >= 3 && GetBpp() != 24) {
        if (!Create(width, height, 24, 6))
            throw TiffFailure{"CRasterTIF can't create image"};
    }
    if (samples == 4 && !AlphaCreate())
        throw TiffFailure{"CRasterTIF can't create image"};

    if (separate)
        ReadPlanes(tif, samples, bits, photometric);
    else
        ReadContiguous(tif, samples, bits, photometric, rgb);

    // Colours stored multiplied by their alpha become straight again.
    if (associated && alpha && (GetBpp() == 24 || photometric == PHOTOMETRIC_MINISBLACK)) {
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* row = GetBits(y);
            const uint8_t* a = AlphaGetPointer(0, static_cast<int32_t>(y));
            if (GetBpp() == 24) {
                for (uint32_t x = 0; x < width; ++x)
                    for (int c = 0; c < 3; ++c)
                        row[3 * x + c] = Unpremultiply(row[3 * x + c], a[x]);
            } else {
                for (uint32_t x = 0; x < width; ++x)
                    row[x] = Unpremultiply(row[x], a[x]);
            }
        }
    }
}

void CRasterTIF::ReadContiguous(TIFF* tif, uint32_t samples, uint32_t bits, uint16_t photometric, bool rgb)
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    // Bytes of one row as libtiff stores it.
    const uint64_t rowBytes = (uint64_t{samples} * bits * width + 7) / 8;
    BandReader reader(tif, width, height, rowBytes, 0);
    reader.ForEachRow(height, info.escape, [&](const uint8_t* src, int32_t y) {
        uint8_t* dst = GetBits(static_cast<uint32_t>(y));
        if (samples == 1) {
            // 1, 4 and 8-bit single samples already match the image layout and are copied
            // straight. The copy is capped at the image's row width.
            if (bits == GetBpp()) {
                std::memcpy(dst, src, static_cast<size_t>(std::min<uint64_t>(rowBytes, GetEffWidth())));
            } else {
                // Other depths become 8-bit indices; grey samples are
                // scaled, palette samples kept as indices.
                const bool grey = photometric != PHOTOMETRIC_PALETTE;
                for (uint32_t x = 0; x < width; ++x) {
                    const uint32_t v = SampleAt(src, x, bits);
                    // Example: a 2-bit grey value of 2 becomes 170. Palette values above 255 are
                    // clamped to index 255.
                    dst[x] = grey ? Sample8(v, bits) : static_cast<uint8_t>(std::min<uint32_t>(v, 255));
                }
            }
        } else if (samples == 2) {
            uint8_t* a = AlphaGetPointer(0, y);
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t v = SampleAt(src, 2ull * x, bits);
                const uint8_t index = photometric == PHOTOMETRIC_PALETTE
                                          ? static_cast<uint8_t>(std::min<uint32_t>(v, 255))
                                          : Sample8(v, bits);
                SetPixelIndex(static_cast<int32_t>(x), y, index);
                // Checked because alpha exists for two samples only at 8 bits.
                if (a)
                    a[x] = Sample8(SampleAt(src, 2ull * x + 1, bits), bits);
            }
        } else if (rgb && bits == 8) {
            uint8_t* a = samples == 4 ? AlphaGetPointer(0, y) : nullptr;
            // RGB becomes BGR. Stepping by `samples` skips any extra samples beyond the fourth.
            for (uint32_t x = 0; x < width; ++x, src += samples, dst += 3) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                if (a)
                    a[x] = src[3];
            }
        } else if (rgb) {
            uint8_t* a = samples == 4 ? AlphaGetPointer(0, y) : nullptr;
            for (uint32_t x = 0; x < width; ++x, dst += 3) {
                const uint64_t s = uint64_t{x} * samples;
                dst[0] = Colour8(SampleAt(src, s + 2, bits), bits);
                dst[1] = Colour8(SampleAt(src, s + 1, bits), bits);
                dst[2] = Colour8(SampleAt(src, s, bits), bits);
                if (a)
                    a[x] = Colour8(SampleAt(src, s + 3, bits), bits);
            }
        } else {
            uint8_t* a = AlphaGetPointer(0, y);
            for (uint32_t x = 0; x < width; ++x) {
                const uint64_t s = uint64_t{x} * samples;
                uint8_t lab[3];
                // a and b are scaled to 8 bits and then read as signed. The R, G, B result is
                // stored reversed, as BGR.
                LabToRgb(Sample8(SampleAt(src, s, bits), bits),
                         static_cast<int8_t>(Sample8(SampleAt(src, s + 1, bits), bits)),
                         static_cast<int8_t>(Sample8(SampleAt(src, s + 2, bits), bits)), lab);
                dst[3 * x] = lab[2];
                dst[3 * x + 1] = lab[1];
                dst[3 * x + 2] = lab[0];
                if (a && samples >= 4)
                    a[x] = Sample8(SampleAt(src, s + 3, bits), bits);
            }
        }
    });
}

// Separate planes: each sample plane is read on its own, in order, and
// written into its channel of the rows (red, green, blue and alpha, or the
// grey or palette index and alpha).
void CRasterTIF::ReadPlanes(TIFF* tif, uint32_t samples, uint32_t bits, uint16_t photometric)
{
    // Only 8 and 16-bit planes are accepted, so each plane row is whole bytes.
    if (bits != 8 && bits != 16)
        throw TiffFailure{"TIFF with separate planes of samples other than 8 or 16 bits is not supported"};
    if (samples >= 3 && photometric != PHOTOMETRIC_RGB)
        throw TiffFailure{"TIFF with separate planes is supported for RGB, grey and palette pictures only"};
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    const uint64_t rowBytes = (uint64_t{bits} * width + 7) / 8;
    // Planes beyond colour and one alpha are never read. Without an alpha plane, the alpha
    // sample's plane is skipped.
    const uint32_t planes = samples >= 3 ? std::min<uint32_t>(samples, alpha ? 4 : 3) : (alpha ? 2 : 1);
    const bool palette = photometric == PHOTOMETRIC_PALETTE;
    for (uint32_t plane = 0; plane < planes; ++plane) {
        BandReader reader(tif, width, height, rowBytes, static_cast<uint16_t>(plane));
        // Where this plane's samples go: a colour channel or the index
        // (offset and step in the row's bytes), or the alpha plane.
        const bool toAlpha = plane == (samples >= 3 ? 3u : 1u);
        const uint32_t step = samples >= 3 ? 3 : 1;
        // Plane 0 (red) lands at byte 2 of the pixel, plane 1 at byte 1 and plane 2 at byte 0.
        // Plane 3, or plane 1 of a two-sample picture, goes to alpha.
        const uint32_t offset = samples >= 3 ? 2 - std::min<uint32_t>(plane, 2) : 0;
        reader.ForEachRow(height, info.escape, [&](const uint8_t* src, int32_t y) {
            uint8_t* dst = toAlpha ? AlphaGetPointer(0, y) : GetBits(static_cast<uint32_t>(y)) + offset;
            const uint32_t dstStep = toAlpha ? 1 : step;
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t v = SampleAt(src, x, bits);
                dst[uint64_t{x} * dstStep] = samples >= 3              ? Colour8(v, bits)
                                             : palette && !toAlpha ? static_cast<uint8_t>(std::min<uint32_t>(v, 255))
                                                                   : Sample8(v, bits);
            }
        });
    }
}

// Turns the picture upright as the TIFF orientation says where its first
// row and column lie. Orientations 6 and 8 (the picture's top stored along
// its left or right column) turn a quarter clockwise and anticlockwise.
void CRasterTIF::Reorient(int orientation)
{
    bool ok = true;
    switch (orientation) {
    case 2: ok = Mirror(); break;
    case 3: ok = Rotate180(); break;
    case 4: ok = Flip(); break;
    case 5: ok = RotateRight() && Mirror(); break;
    case 6: ok = RotateRight(); break;
    case 7: ok = RotateLeft() && Mirror(); break;
    case 8: ok = RotateLeft(); break;
    default: break;
    }
    // A failed turn is reported like a failed image creation.
    if (!ok)
        throw TiffFailure{"CRasterTIF can't create image"};
}

// ---------------------------------------------------------------------------
// Encoding

bool CRasterTIF::Encode(FILE* stream, bool bAppend)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr, bAppend);
}

bool CRasterTIF::Encode(FILE* stream, CRaster** pImages, int32_t pagecount)
{
    CRasterIOFile file(stream);
    return Encode(stream ? &file : nullptr, pImages, pagecount);
}

bool CRasterTIF::Encode(CRasterFile* stream, bool bAppend)
{
    // The first libtiff error, if any, is added to the text. The encoder is closed, so the next
    // call starts a new file.
    const auto fail = [&](const char* text) {
        std::string full = text;
        if (m_messages && !m_messages->error.empty())
            full += " (" + m_messages->error + ")";
        SetLastError(full.c_str());
        CloseEncoder();
        return false;
    };
    if (!stream) {
        SetLastError("null file handler");
        return false;
    }
    if (!dib) {
        SetLastError("null image!!!");
        return false;
    }
    try {
        // The stream is used only when the handle is opened. Later append calls write to that same
        // handle, whatever stream they are given.
        if (!m_tif) {
            m_messages = new Messages;
            m_tif = OpenOnRasterFile(stream, "a", m_messages);
            if (!m_tif)
                return fail("initialization fail");
        }
        // Once any page has been written, every later page is tagged as part of a multipage file.
        // The running count is passed as both page number and total, so the third call writes page
        // 3 of 3.
        if (bAppend || m_pages)
            m_multipage = true;
        ++m_pages;
        if (!EncodeBody(m_tif, m_multipage, m_pages, m_pages))
            return fail("Error saving TIFF file");
        // Append calls only finish their directory and keep the handle open for the next page.
        if (bAppend) {
            if (!TIFFWriteDirectory(m_tif))
                return fail("Error saving TIFF directory");
            return true;
        }
        // Everything must reach the stream before the file counts as written.
        // (The stream's own error flag is not asked: libtiff's look for an
        // existing header reads from a file open only for writing.)
        if (!TIFFWriteDirectory(m_tif) || !TIFFFlush(m_tif))
            return fail("Error saving TIFF file");
        // Closing here lets the next Encode start a new file.
        CloseEncoder();
        return true;
    } catch (const std::bad_alloc&) {
        return fail("Error saving TIFF file");
    }
}

bool CRasterTIF::Encode(CRasterFile* stream, CRaster** pImages, int32_t pagecount)
{
    if (!stream) {
        SetLastError("invalid file pointer");
        return false;
    }
    if (!pImages || pagecount <= 0) {
        SetLastError("multipage TIFF, no images!");
        return false;
    }
    // One encoder object serves every page, so its open handle carries from page to page. If it
    // fails, its destructor closes the handle.
    CRasterTIF ghost;
    for (int32_t i = 0; i < pagecount; ++i) {
        if (!pImages[i]) {
            SetLastError("Bad image pointer");
            return false;
        }
        ghost.Ghost(pImages[i]);
        const bool last = i == pagecount - 1;
        // The last page closes the file; a failure there is a failed file.
        if (!ghost.Encode(stream, !last)) {
            SetLastError(ghost.GetLastError());
            return false;
        }
    }
    return true;
}

bool CRasterTIF::EncodeBody(TIFF* tif, bool multipage, int32_t page, int32_t pagecount)
{
    const uint32_t width = GetWidth();
    const uint32_t height = GetHeight();
    uint32_t bitcount = GetBpp();
    uint16_t samples = (bitcount == 24 || bitcount == 32) ? 3 : 1;
    if (bitcount == 24 && AlphaIsValid()) {
        bitcount = 32;
        samples = 4;
    }
    // Computed before samples becomes 2 for 8-bit alpha, so gray-plus-alpha stays 8 bits a sample.
    // 32 bits over 4 samples also gives 8.
    const auto bitsPerSample = static_cast<uint16_t>(bitcount / samples);
    if (bitcount == 8 && AlphaIsValid())
        samples = 2;

    uint16_t photometric;
    switch (bitcount) {
    case 1: {
        photometric = PHOTOMETRIC_MINISWHITE;
        RGBQUAD* pal = GetPalette();
        // Min-is-white needs the lighter colour at index 0. The palette is swapped and every byte
        // inverted, padding included, so the picture looks the same. The image itself is left
        // changed this way after encoding.
        if (pal && CompareColors(&pal[0], &pal[1]) < 0) {
            // White must be index 0: swap the entries and invert the pixels.
            std::swap(pal[0], pal[1]);
            uint8_t* bits = GetBits();
            for (uint64_t i = 0, n = uint64_t{GetEffWidth()} * height; i < n; ++i)
                bits[i] = static_cast<uint8_t>(~bits[i]);
            info.nearestValid = false;
        }
        break;
    }
    case 4:
    // Grey pictures are written as min-is-black with no colour map. All others use a palette.
    case 8: photometric = IsGrayScale() ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_PALETTE; break;
    default: photometric = PHOTOMETRIC_RGB; break;
    }

    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bitsPerSample);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (samples == 2 || samples == 4) {
        // The extra sample is a straight (unassociated) alpha.
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(static_cast<float>(GetXDPI())));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(static_cast<float>(GetYDPI())));
    if (multipage) {
        char pageName[32];
        std::snprintf(pageName, sizeof(pageName), "Page %d", page);
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tif, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(page), static_cast<uint16_t>(pagecount));
        TIFFSetField(tif, TIFFTAG_PAGENAME, pageName);
    } else {
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    }

    std::vector<uint16_t> colormap;
    if (photometric == PHOTOMETRIC_PALETTE) {
        // Always 256 entries a channel, zero past the image's colours. Each channel is scaled to
        // 16 bits: 255 becomes 65535 and 128 becomes 32896.
        colormap.assign(3 * 256, 0);
        for (uint32_t i = 0; i < 256 && i < GetNumColors(); ++i) {
            const RGBQUAD c = GetPaletteColor(static_cast<uint8_t>(i));
            colormap[i] = static_cast<uint16_t>(c.rgbRed * 65535 / 255);
            colormap[256 + i] = static_cast<uint16_t>(c.rgbGreen * 65535 / 255);
            colormap[512 + i] = static_cast<uint16_t>(c.rgbBlue * 65535 / 255);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, colormap.data(), colormap.data() + 256, colormap.data() + 512);
    }

    // A codec option of 0 picks by depth: CCITT G4 for 1 bit, LZW for 4 and 8, JPEG for 24 and 32.
    uint32_t compression = GetCodecOption(6);
    if (compression == 0) {
        switch (bitcount) {
        case 1: compression = COMPRESSION_CCITTFAX4; break;
        case 4:
        case 8: compression = COMPRESSION_LZW; break;
        case 24:
        case 32: compression = COMPRESSION_JPEG; break;
        default: compression = COMPRESSION_NONE; break;
        }
    }
    // A codec that libtiff lacks or rejects fails the page before any row is written.
    if (!TIFFIsCODECConfigured(static_cast<uint16_t>(compression)) ||
        !TIFFSetField(tif, TIFFTAG_COMPRESSION, static_cast<uint16_t>(compression)))
        return false;
    uint32_t rowsPerStrip = TIFFDefaultStripSize(tif, 0);
    if (compression == COMPRESSION_LZW && bitcount >= 8)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, 2);
    if (compression == COMPRESSION_JPEG) {
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, static_cast<int>(GetJpegQuality()));
        // Rounded up to a multiple of 8, since libtiff's JPEG codec works in whole 8-row blocks:
        // 21 becomes 24.
        rowsPerStrip = (rowsPerStrip + 7) / 8 * 8;
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);

    // libtiff may change a row it is given (predictors work in place), so
    // every row is handed over as a copy.
    const uint64_t rowBytes = std::max<uint64_t>(GetEffWidth(), uint64_t{width} * 4);
    // Room for 4 bytes a pixel or the padded row, whichever is larger, plus 8 spare bytes.
    std::vector<uint8_t> buffer(static_cast<size_t>(rowBytes) + 8);
    for (uint32_t i = 0; i < height; ++i) {
        // The file is written top row first, as ORIENTATION_TOPLEFT states, so i = 0 takes the
        // image's last stored row.
        const auto y = static_cast<int32_t>(height - 1 - i);
        const uint8_t* src = GetBits(static_cast<uint32_t>(y));
        uint8_t* dst = buffer.data();
        if (bitcount == 8 && samples == 2) {
            const uint8_t* a = AlphaGetPointer(0, y);
            for (uint32_t x = 0; x < width; ++x) {
                dst[2 * x] = src[x];
                dst[2 * x + 1] = a[x];
            }
        } else if (bitcount == 24) {
            for (uint32_t x = 0; x < width; ++x) {
                // BGR rows become RGB.
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        } else if (bitcount == 32) {
            const uint8_t* a = AlphaGetPointer(0, y);
            for (uint32_t x = 0; x < width; ++x) {
                dst[4 * x] = src[3 * x + 2];
                dst[4 * x + 1] = src[3 * x + 1];
                dst[4 * x + 2] = src[3 * x];
                dst[4 * x + 3] = a[x];
            }
        } else {
            // 1, 4 and 8-bit rows without alpha are handed over as stored, with their padding.
            std::memcpy(dst, src, GetEffWidth());
        }
        // libtiff is given rows in strictly increasing order, which scanline writing needs.
        if (TIFFWriteScanline(tif, dst, i, 0) == -1)
            return false;
    }
    return true;
}

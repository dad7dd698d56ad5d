/*
 * Reads JPEG-2000 files and code streams, PGX, PNM and RAS pictures into a CRaster image, and
 * writes images back to those formats. Decode reads the whole stream into memory, DetectFormat
 * picks a reader from the leading bytes, and each reader fills a Picture of Components. The PGX,
 * PNM and RAS readers own their samples, while the JPEG-2000 reader leaves them in the OpenJPEG
 * image it returns, which must outlive FromPicture. FromPicture builds either a 24-bit colour
 * image (with alpha from a fourth plane) or one plane, chosen by info.frame, as a grey palette
 * image; Encode runs the other way through ToPicture and the writers. The codec library's planes
 * are charged with ChargeDecode and released by the Held guard in Decode, and every failure
 * travels as a JasFailure to a public entry, which records its text with SetLastError.
 */
#include "imagecodec/formats/RasterJAS.h"

#include <openjpeg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/J2kHeader.h"
#include "imagecodec/core/RasterFile.h"
#include "imagecodec/core/RasterMemFile.h"

// One plane of samples as the family's formats hold them.
struct CRasterJAS::Component {
    uint32_t width = 0;
    uint32_t height = 0;
    // Bits per sample: 1 to 16 from PGX, at most 16 from PNM, 1 or 8 from RAS, and 1 to 31 from
    // JPEG-2000, as checked after the decode.
    int precision = 8;
    // Signed samples are two's complement values; Unsigned adds 2 to the power precision - 1
    // before any scaling.
    bool sgnd = false;
    const int32_t* data = nullptr; // width x height, top row first
    // When data points here, growing comps keeps it valid: moving a std::vector keeps its heap
    // buffer, and the Component's implicit move moves own.
    std::vector<int32_t> own;      // the samples when the codec read them itself
    // JPEG-2000: one sample every dx by dy points of the picture's grid,
    // the first at grid point (x0 * dx, y0 * dy).
    uint32_t dx = 1, dy = 1;
    uint32_t x0 = 0, y0 = 0;
};

struct CRasterJAS::Picture {
    // Planes in the order read: red, green, blue (or luma and two chroma), then an optional fourth
    // taken as alpha, or grey frames.
    std::vector<Component> comps;
    // JPEG-2000: the picture's area on the grid (0 width: the first
    // component's size), and colours stored as luma and chroma.
    uint32_t x0 = 0, y0 = 0, width = 0, height = 0;
    // Set only by ReadJpeg2000; FromPicture then converts each point from sYCC to RGB.
    bool ycc = false;
    // Set only by ReadJpeg2000; IsColourLayout refuses such pictures.
    bool cmyk = false;
    // Bytes of the planes the codec library holds while the picture is
    // turned into the image, charged to the decode until it ends.
    uint64_t held = 0;
};

namespace {

// Failures inside the codec travel as a text to the public entry.
struct JasFailure {
    // Always a string literal, so it outlives the throw and needs no freeing.
    const char* text;
};

// Checked against the header before decoding, and again in FromPicture for every reader.
constexpr uint32_t kMaxComponents = 64;
// The four leading bytes DetectFormat matches for RAS, and the first four bytes the RAS writer
// puts out.
constexpr uint8_t kRasMagic[4] = {0x59, 0xA6, 0x6A, 0x95};

// Tiles and tile-components a code stream may have, as the engine's texture
// decoder allows them.
constexpr uint64_t kMaxTiles = 4096;

// Drops every message; SetQuiet installs it as all three handlers of a codec.
void Quiet(const char*, void*) {}

// ---------------------------------------------------------------------------
// OpenJPEG streams over a CRasterFile; positions count from where the
// stream stood when the codec started.

struct FileStream {
    CRasterFile* file;
    // File offset that the codec's position 0 stands for: seeks are made relative to it and skips
    // may not go before it.
    int32_t base;
};

// A read of nothing is returned as (OPJ_SIZE_T)-1, which OpenJPEG takes as the end of the stream;
// a short read of at least one byte is passed on as it is.
OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* s = static_cast<FileStream*>(user);
    const size_t n = s->file->Read(buffer, 1, count);
    return n == 0 ? static_cast<OPJ_SIZE_T>(-1) : n;
}

// A write short of count is reported as a failure, so the encode stops instead of leaving a gap.
OPJ_SIZE_T StreamWrite(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* s = static_cast<FileStream*>(user);
    const size_t n = s->file->Write(buffer, 1, count);
    return n == count ? n : static_cast<OPJ_SIZE_T>(-1);
}

// Skips from the current position. With base 100, Tell 150 and count -60 the target 90 lies before
// base and -1 is returned; targets past INT32_MAX fail too, as Seek takes a 32-bit offset.
OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    auto* s = static_cast<FileStream*>(user);
    const int64_t target = int64_t{s->file->Tell()} + count;
    if (target < s->base || target > INT32_MAX || !s->file->Seek(static_cast<int32_t>(target), 0))
        return -1;
    return count;
}

// Seeks to a codec position counted from base: base 100 and target 20 seek the file to 120.
OPJ_BOOL StreamSeek(OPJ_OFF_T target, void* user)
{
    auto* s = static_cast<FileStream*>(user);
    const int64_t at = int64_t{s->base} + target;
    if (target < 0 || at > INT32_MAX)
        return OPJ_FALSE;
    return s->file->Seek(static_cast<int32_t>(at), 0) ? OPJ_TRUE : OPJ_FALSE;
}

// The stream stores the address of fs with no free function, so fs must outlive it; the length is
// given only for reading.
opj_stream_t* OpenStream(FileStream& fs, bool input, uint64_t length)
{
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, input ? OPJ_TRUE : OPJ_FALSE);
    if (!stream)
        return nullptr;
    opj_stream_set_user_data(stream, &fs, nullptr);
    if (input) {
        opj_stream_set_user_data_length(stream, length);
        opj_stream_set_read_function(stream, StreamRead);
    } else {
        opj_stream_set_write_function(stream, StreamWrite);
    }
    opj_stream_set_skip_function(stream, StreamSkip);
    opj_stream_set_seek_function(stream, StreamSeek);
    return stream;
}

// opj_codec_t and opj_stream_t are both untyped pointers: one deleter each.
struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};
using CodecPtr = std::unique_ptr<opj_codec_t, CodecDeleter>;
using StreamPtr = std::unique_ptr<opj_stream_t, StreamDeleter>;
using ImagePtr = std::unique_ptr<opj_image_t, ImageDeleter>;

// Applied to each codec right after it is made, before setup, so nothing the library reports
// reaches the console.
void SetQuiet(opj_codec_t* codec)
{
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_error_handler(codec, Quiet, nullptr);
}

// ---------------------------------------------------------------------------
// Reading bytes held in memory

class Cursor {
public:
    // Reads a byte range without going past its end: Get and Peek give -1 there instead of a byte.
    Cursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int Get() { return m_pos < m_size ? m_data[m_pos++] : -1; }
    int Peek() const { return m_pos < m_size ? m_data[m_pos] : -1; }
    size_t Remaining() const { return m_size - m_pos; }
    const uint8_t* Here() const { return m_data + m_pos; }
    // Clamped to what is left, so m_pos never passes m_size and Remaining cannot wrap below zero.
    void Skip(size_t n) { m_pos += std::min(n, Remaining()); }

    // A '#' starts a comment running to the line end; the newline is then eaten as a blank on the
    // next turn.
    void SkipSpaceAndComments()
    {
        for (;;) {
            const int c = Peek();
            if (c == '#') {
                while (Peek() != -1 && Peek() != '\n')
                    ++m_pos;
            } else if (c != -1 && std::isspace(c)) {
                ++m_pos;
            } else {
                return;
            }
        }
    }

    // A decimal number of at most nine digits after blanks and comments.
    bool Number(uint32_t& value)
    {
        SkipSpaceAndComments();
        int digits = 0;
        value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            if (++digits > 9)
                return false;
            value = value * 10 + static_cast<uint32_t>(Get() - '0');
        }
        return digits > 0;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// The smallest bit count, at least 1 and at most 32, whose range holds maxValue: 1 gives 1, 255
// gives 8, 256 gives 9, 65535 gives 16.
int BitsFor(uint32_t maxValue)
{
    int bits = 1;
    while (bits < 32 && (uint64_t{1} << bits) <= maxValue)
        ++bits;
    return bits;
}

// The largest image a picture of `count` planes of width x height becomes:
// 24 bits a pixel with rows padded to 32 bits (and an alpha plane for four
// planes) for colour, else one plane at 8 bits.
uint64_t ImageBytes(uint64_t width, uint64_t height, uint64_t count)
{
    // Colour example: width 10, height 2 and three planes make (30 + 3) / 4 * 4 = 32 bytes a row,
    // 64 in all.
    if (count < 3)
        return (width + 3) / 4 * 4 * height + 1024;
    return (width * 3 + 3) / 4 * 4 * height + (count >= 4 ? width * height : 0);
}

// Room for `count` planes of width x height 32-bit samples and the image
// made of them, together, under what the decode may still hold.
void CheckSamples(uint64_t width, uint64_t height, uint64_t count)
{
    if (width == 0 || height == 0)
        throw JasFailure{"error: cannot load image data"};
    const uint64_t left = CRaster::DecodeMemoryLeft();
    const uint64_t samples = width * height;
    // The division test comes first so that the products in the second cannot overflow: with 4000
    // bytes left and one plane, more than 1000 samples is refused at once.
    if (samples > left / 4 / std::max<uint64_t>(count, 1) || samples * 4 * count + ImageBytes(width, height, count) > left)
        throw JasFailure{"RASTER_MAX_MEMORY exceeded"};
}

// The plane starts zero-filled, and data points into own, so every reader writes own while later
// code reads data.
CRasterJAS::Component& AddOwned(CRasterJAS::Picture& picture, uint32_t width, uint32_t height, int precision)
{
    CRasterJAS::Component& c = picture.comps.emplace_back();
    c.width = width;
    c.height = height;
    c.precision = precision;
    c.own.assign(static_cast<size_t>(uint64_t{width} * height), 0);
    c.data = c.own.data();
    return c;
}

// Handles the six PNM kinds: 1 to 3 as text and 4 to 6 as binary, 1 and 4 bitmaps, 2 and 5 grey, 3
// and 6 colour.
void ReadPnm(const uint8_t* bytes, size_t size, CRasterJAS::Picture& picture)
{
    Cursor in(bytes, size);
    // Skips the 'P' that DetectFormat has already matched; the next character gives the kind.
    in.Get();
    const int kind = in.Get() - '0';
    uint32_t width = 0, height = 0, maxValue = 1;
    if (!in.Number(width) || !in.Number(height))
        throw JasFailure{"error: cannot load image data"};
    // Bitmaps carry no maximum, so maxValue stays 1 and their precision is 1.
    const bool bitmap = kind == 1 || kind == 4;
    if (!bitmap && (!in.Number(maxValue) || maxValue == 0 || maxValue > 65535))
        throw JasFailure{"error: cannot load image data"};
    const uint32_t channels = (kind == 3 || kind == 6) ? 3 : 1;
    const bool raw = kind >= 4;
    CheckSamples(width, height, channels);
    // One blank separates a binary header from its samples.
    if (raw)
        in.Get();
    // A maximum of 255 gives 8 bits and full 255; a maximum of 100 gives 7 bits and full 127, so a
    // sample of 50 is stored as 50 * 127 / 100 = 63.
    const int precision = BitsFor(maxValue);
    const uint32_t full = (1u << precision) - 1;
    for (uint32_t c = 0; c < channels; ++c)
        AddOwned(picture, width, height, precision);

    // Binary samples take two bytes, high byte first, once the maximum passes 255.
    const size_t bytesPerSample = maxValue > 255 ? 2 : 1;
    for (uint32_t y = 0; y < height; ++y) {
        // Binary bitmaps pack eight pixels a byte, leftmost in the top bit, each row padded to a
        // whole byte: width 10 takes 2 bytes. A set bit is black and is stored as 0.
        if (raw && kind == 4) {
            const size_t rowBytes = (size_t{width} + 7) / 8;
            if (in.Remaining() < rowBytes)
                throw JasFailure{"error: cannot load image data"};
            const uint8_t* row = in.Here();
            for (uint32_t x = 0; x < width; ++x)
                picture.comps[0].own[size_t{y} * width + x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 1;
            in.Skip(rowBytes);
            continue;
        }
        for (uint32_t x = 0; x < width; ++x) {
            for (uint32_t c = 0; c < channels; ++c) {
                uint32_t v = 0;
                if (raw) {
                    if (in.Remaining() < bytesPerSample)
                        throw JasFailure{"error: cannot load image data"};
                    v = bytesPerSample == 2 ? (uint32_t{in.Here()[0]} << 8 | in.Here()[1]) : in.Here()[0];
                    in.Skip(bytesPerSample);
                } else if (kind == 1) {
                    in.SkipSpaceAndComments();
                    const int ch = in.Get();
                    if (ch != '0' && ch != '1')
                        throw JasFailure{"error: cannot load image data"};
                    v = ch == '1' ? 0 : 1; // 1 is black
                } else if (!in.Number(v)) {
                    throw JasFailure{"error: cannot load image data"};
                }
                // A maximum short of the precision's full range is stretched
                // to it, so that the maximum is white.
                v = std::min(v, maxValue);
                if (maxValue != full)
                    v = static_cast<uint32_t>(uint64_t{v} * full / maxValue);
                picture.comps[c].own[size_t{y} * width + x] = static_cast<int32_t>(v);
            }
        }
    }
}

// Reads one grey plane: "PG", a byte order of ML or LM, an optional sign, then precision, width
// and height, one line end and the raw samples.
void ReadPgx(const uint8_t* bytes, size_t size, CRasterJAS::Picture& picture)
{
    Cursor in(bytes, size);
    // These two reads pass over the "PG" that DetectFormat has matched.
    in.Get();
    in.Get();
    in.SkipSpaceAndComments();
    const int b0 = in.Get(), b1 = in.Get();
    bool bigEndian;
    if (b0 == 'M' && b1 == 'L')
        bigEndian = true;
    else if (b0 == 'L' && b1 == 'M')
        bigEndian = false;
    else
        throw JasFailure{"error: cannot load image data"};
    in.SkipSpaceAndComments();
    bool sgnd = false;
    if (in.Peek() == '+' || in.Peek() == '-')
        sgnd = in.Get() == '-';
    uint32_t precision = 0, width = 0, height = 0;
    if (!in.Number(precision) || precision < 1 || precision > 16 || !in.Number(width) || !in.Number(height))
        throw JasFailure{"error: cannot load image data"};
    CheckSamples(width, height, 1);
    in.Get(); // the line end
    CRasterJAS::Component& c = AddOwned(picture, width, height, static_cast<int>(precision));
    c.sgnd = sgnd;
    const size_t bytesPerSample = precision > 8 ? 2 : 1;
    // The whole sample block is checked to be present before the loop, which then reads exactly
    // need bytes.
    const uint64_t need = uint64_t{width} * height * bytesPerSample;
    if (in.Remaining() < need)
        throw JasFailure{"error: cannot load image data"};
    const uint8_t* p = in.Here();
    const uint32_t mask = (1u << precision) - 1;
    for (size_t i = 0; i < c.own.size(); ++i, p += bytesPerSample) {
        uint32_t v = bytesPerSample == 1 ? p[0] : bigEndian ? (uint32_t{p[0]} << 8 | p[1]) : (uint32_t{p[1]} << 8 | p[0]);
        v &= mask;
        int32_t s = static_cast<int32_t>(v);
        // Sign extension: at precision 12 a raw 0x0FFF has its top bit set and becomes 4095 - 4096
        // = -1.
        if (sgnd && (v >> (precision - 1)))
            s -= static_cast<int32_t>(1u << precision);
        c.own[i] = s;
    }
}

// A RAS file is a 32-byte header of big-endian words (width, height, depth, type, colour map type
// and length), then the colour map, then the rows.
void ReadRas(const uint8_t* bytes, size_t size, CRasterJAS::Picture& picture)
{
    if (size < 32)
        throw JasFailure{"error: cannot load image data"};
    const uint32_t width = j2k::ReadBe32(bytes + 4), height = j2k::ReadBe32(bytes + 8);
    const uint32_t depth = j2k::ReadBe32(bytes + 12), type = j2k::ReadBe32(bytes + 20);
    const uint32_t mapType = j2k::ReadBe32(bytes + 24), mapLength = j2k::ReadBe32(bytes + 28);
    // Standard and old layouts in blue-green-red order, or the RGB layout.
    if (type > 1 && type != 3)
        throw JasFailure{"error: cannot load image data"};
    if (depth != 1 && depth != 8 && depth != 24 && depth != 32)
        throw JasFailure{"error: cannot load image data"};
    // size is at least 32 here, so size - 32 cannot wrap; a colour map must split into three equal
    // parts.
    if (mapType > 1 || mapLength > size - 32 || (mapType == 1 && mapLength % 3 != 0))
        throw JasFailure{"error: cannot load image data"};
    const uint8_t* map = bytes + 32;
    const uint32_t mapColors = mapType == 1 ? mapLength / 3 : 0;
    const uint8_t* data = map + mapLength;
    const size_t available = size - 32 - mapLength;

    // An 8-bit picture with a colour map becomes three planes; without one it stays a single grey
    // plane.
    const bool mapped = depth == 8 && mapColors > 0;
    const uint32_t channels = (depth >= 24 || mapped) ? 3 : 1;
    CheckSamples(width, height, channels);
    // Rows are padded to 16 bits: width 5 at depth 24 takes (120 + 15) / 16 * 2 = 16 bytes, width
    // 10 at depth 1 takes 2.
    const uint64_t rowBytes = (uint64_t{width} * depth + 15) / 16 * 2;
    if (rowBytes * height > available)
        throw JasFailure{"error: cannot load image data"};
    for (uint32_t c = 0; c < channels; ++c)
        AddOwned(picture, width, height, depth == 1 ? 1 : 8);

    const bool rgbOrder = type == 3;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = data + rowBytes * y;
        for (uint32_t x = 0; x < width; ++x) {
            const size_t i = size_t{y} * width + x;
            if (depth == 1) {
                picture.comps[0].own[i] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 1; // 1 is black
            } else if (depth == 8) {
                const uint8_t v = row[x];
                if (!mapped) {
                    picture.comps[0].own[i] = v;
                } else {
                    for (uint32_t c = 0; c < 3; ++c)
                        picture.comps[c].own[i] = v < mapColors ? map[c * mapColors + v] : 0;
                }
            } else {
                // Pixels of 32 bits skip their first byte; types other than 3 keep red in the
                // third byte.
                const uint8_t* p = row + (depth / 8) * size_t{x} + (depth == 32 ? 1 : 0);
                picture.comps[0].own[i] = rgbOrder ? p[0] : p[2];
                picture.comps[1].own[i] = p[1];
                picture.comps[2].own[i] = rgbOrder ? p[2] : p[0];
            }
        }
    }
}

// Decodes a JP2 file or code stream; the picture's planes point into the
// returned image.
ImagePtr ReadJpeg2000(const std::vector<uint8_t>& bytes, bool jp2, CRasterJAS::Picture& picture)
{
    // Samples are held as 4-byte integers, so a quarter of the memory left bounds the sample
    // count.
    const uint64_t maxPixels = CRaster::DecodeMemoryLeft() / 4;
    // The codec library's coding state (precincts, code-blocks, packets) is
    // priced from the coding style markers before the library reads them.
    const j2k::SizeLimits limits{maxPixels, kMaxTiles, 4 * kMaxTiles, 16384, CRaster::DecodeMemoryLeft()};
    uint64_t coding = 0;
    const j2k::SizeCheck check = j2k::CheckFile(bytes.data(), bytes.size(), jp2, limits, &coding);
    if (check == j2k::SizeCheck::TooLarge)
        throw JasFailure{"RASTER_MAX_MEMORY exceeded"};
    if (check != j2k::SizeCheck::Ok)
        throw JasFailure{"error: cannot load image data"};

    // The codec reads from the bytes already in memory, and base 0 makes codec positions equal
    // offsets into them.
    CRasterMemFile memory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    FileStream fs{&memory, 0};
    CodecPtr codec(opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    StreamPtr stream(OpenStream(fs, true, bytes.size()));
    if (!codec || !stream)
        throw JasFailure{"error: cannot allocate memory"};
    SetQuiet(codec.get());
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    opj_image_t* raw = nullptr;
    if (!opj_setup_decoder(codec.get(), &params) || !opj_read_header(stream.get(), codec.get(), &raw) || !raw) {
        if (raw)
            opj_image_destroy(raw);
        throw JasFailure{"error: cannot load image data"};
    }
    // From here the image is freed by ImagePtr on every throw below.
    ImagePtr image(raw);
    if (image->numcomps == 0 || image->numcomps > kMaxComponents)
        throw JasFailure{"error: too much components"};
    // Every component's samples (32 bits each, held by the codec library),
    // its coding state and the image made of them stay under the cap
    // together: checked from the header, before the library allocates them.
    uint64_t samples = 0;
    // The sizes come from the header alone, before any sample exists: a 100 by 50 grid with dx and
    // dy of 2 gives 50 * 25 = 1250 samples for that component.
    for (uint32_t c = 0; c < image->numcomps; ++c) {
        const opj_image_comp_t& comp = image->comps[c];
        if (comp.dx == 0 || comp.dy == 0)
            throw JasFailure{"error: cannot load image data"};
        samples += (uint64_t{image->x1 - image->x0} + comp.dx - 1) / comp.dx *
                   ((uint64_t{image->y1 - image->y0} + comp.dy - 1) / comp.dy);
    }
    const uint64_t charged = samples * 4 + coding;
    if (samples > maxPixels ||
        charged + ImageBytes(uint64_t{image->x1 - image->x0}, uint64_t{image->y1 - image->y0}, image->numcomps) >
            CRaster::DecodeMemoryLeft() ||
        !CRaster::ChargeDecode(charged))
        throw JasFailure{"RASTER_MAX_MEMORY exceeded"};
    // Recorded only once ChargeDecode has succeeded, so the Held guard in Decode releases exactly
    // what was charged.
    picture.held = charged;
    if (!opj_decode(codec.get(), stream.get(), image.get()) || !opj_end_decompress(codec.get(), stream.get()))
        throw JasFailure{"error: cannot load image data"};

    // Each plane points into the image's own buffers; the returned image must stay alive while
    // FromPicture reads them.
    for (uint32_t c = 0; c < image->numcomps; ++c) {
        const opj_image_comp_t& comp = image->comps[c];
        if (!comp.data || comp.w == 0 || comp.h == 0 || comp.prec < 1 || comp.prec > 31)
            throw JasFailure{"error: cannot load image data"};
        CRasterJAS::Component& out = picture.comps.emplace_back();
        out.width = comp.w;
        out.height = comp.h;
        out.precision = static_cast<int>(comp.prec);
        out.sgnd = comp.sgnd != 0;
        out.data = comp.data;
        out.dx = comp.dx;
        out.dy = comp.dy;
        out.x0 = comp.x0;
        out.y0 = comp.y0;
    }
    picture.x0 = image->x0;
    picture.y0 = image->y0;
    // An empty or inverted area gives 0, which IsColourLayout and FromPicture read as the first
    // component's size.
    picture.width = image->x1 > image->x0 ? image->x1 - image->x0 : 0;
    picture.height = image->y1 > image->y0 ? image->y1 - image->y0 : 0;
    // Luma and chroma: said by the file, or (a code stream says nothing)
    // three components whose second and third are subsampled, as
    // OpenJPEG's own tools take them.
    picture.ycc = image->color_space == OPJ_CLRSPC_SYCC ||
                  ((image->color_space == OPJ_CLRSPC_UNSPECIFIED || image->color_space == OPJ_CLRSPC_UNKNOWN) &&
                   image->numcomps >= 3 && image->comps[0].dx == 1 && image->comps[0].dy == 1 &&
                   (image->comps[1].dx > 1 || image->comps[1].dy > 1));
    picture.cmyk = image->color_space == OPJ_CLRSPC_CMYK || image->color_space == OPJ_CLRSPC_EYCC;
    return image;
}

// A sample as an unsigned value of its precision, then at 8 bits: higher
// precisions are scaled down, lower ones up (never cut to a low byte).
uint32_t Unsigned(const CRasterJAS::Component& c, int32_t v)
{
    int64_t u = v;
    if (c.sgnd)
        u += int64_t{1} << (c.precision - 1);
    const int64_t max = (int64_t{1} << c.precision) - 1;
    return static_cast<uint32_t>(std::clamp<int64_t>(u, 0, max));
}

// Precision 12 drops four bits, so 4095 gives 255; precision 4 is stretched, so 15 gives 255 and 7
// gives 7 * 255 / 15 = 119.
uint8_t To8(const CRasterJAS::Component& c, int32_t v)
{
    const uint32_t u = Unsigned(c, v);
    if (c.precision == 8)
        return static_cast<uint8_t>(u);
    if (c.precision > 8)
        return static_cast<uint8_t>(u >> (c.precision - 8));
    return static_cast<uint8_t>(u * 255 / ((1u << c.precision) - 1));
}

// ---------------------------------------------------------------------------
// Writing

void Put(CRasterFile* file, const void* data, size_t size)
{
    if (size && file->Write(data, 1, size) != size)
        throw JasFailure{"error: cannot encode image\n"};
}

void PutText(CRasterFile* file, const char* text)
{
    Put(file, text, std::strlen(text));
}

// Writes the value high byte first, the order ReadRas reads with ReadBe32.
void PutBe32(CRasterFile* file, uint32_t v)
{
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v)};
    Put(file, b, 4);
}

// ToPicture gives one or three planes, which fit params; every plane is written as full-size
// unsigned 8-bit samples, grey for one plane and sRGB for three.
void WriteJpeg2000(CRasterFile* file, const CRasterJAS::Picture& picture, bool jp2, uint8_t quality)
{
    const uint32_t n = static_cast<uint32_t>(picture.comps.size());
    const uint32_t width = picture.comps[0].width, height = picture.comps[0].height;
    opj_image_cmptparm_t params[3] = {};
    for (uint32_t c = 0; c < n; ++c) {
        params[c].dx = params[c].dy = 1;
        params[c].w = width;
        params[c].h = height;
        params[c].prec = 8;
        params[c].sgnd = 0;
    }
    ImagePtr image(opj_image_create(n, params, n == 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY));
    if (!image)
        throw JasFailure{"error : jas_image_create"};
    image->x0 = image->y0 = 0;
    image->x1 = width;
    image->y1 = height;
    for (uint32_t c = 0; c < n; ++c)
        std::copy(picture.comps[c].own.begin(), picture.comps[c].own.end(), image->comps[c].data);

    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    double rate = 0;
    // Quality 75 yields "rate=0.750", so tcp_rates becomes 1 / 0.75, about 1.333.
    std::sscanf(CRasterJAS::EncodeOptions(quality).c_str(), "rate=%lf", &rate);
    cp.tcp_numlayers = 1;
    // The rate is the share of the uncompressed size to keep; 1 keeps all
    // (lossless).
    cp.tcp_rates[0] = (rate > 0 && rate < 1) ? static_cast<float>(1 / rate) : 0;
    cp.cp_disto_alloc = 1;
    // Adds levels while the smaller side still keeps a pixel: a smaller side of 20 gives 5
    // resolutions, 1 gives 1, and 100 reaches the cap of 6.
    int resolutions = 1;
    while (resolutions < 6 && (std::min(width, height) >> resolutions) > 0)
        ++resolutions;
    cp.numresolution = resolutions;

    CodecPtr codec(opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    // Codec positions start where the file stands, so the stream is written after anything already
    // in the file; fs is declared before stream and outlives it.
    FileStream fs{file, file->Tell()};
    StreamPtr stream(OpenStream(fs, false, 0));
    if (!codec || !stream)
        throw JasFailure{"error : can't allocate memory"};
    SetQuiet(codec.get());
    if (!opj_setup_encoder(codec.get(), &cp, image.get()) ||
        !opj_start_compress(codec.get(), image.get(), stream.get()) || !opj_encode(codec.get(), stream.get()) ||
        !opj_end_compress(codec.get(), stream.get()))
        throw JasFailure{"error: cannot encode image\n"};
}

} // namespace

// The quality in percent becomes a rate share with three decimals: 75 gives "rate=0.750" and 100
// gives "rate=1.000".
std::string CRasterJAS::EncodeOptions(uint8_t quality)
{
    char text[32];
    std::snprintf(text, sizeof(text), "rate=%.3f", quality / 100.0);
    return text;
}

// Returns a format number, -1 for a MIF file, or 0 when nothing matches. PNM needs a kind digit
// from 1 to 6 after 'P', so "PG" never reaches it.
int32_t CRasterJAS::DetectFormat(const uint8_t* head, size_t size)
{
    if (size >= 12 && std::memcmp(head, j2k::kJp2Signature, 12) == 0)
        return kJP2;
    if (size >= 4 && std::memcmp(head, j2k::kCodestreamStart, 4) == 0)
        return kJPC;
    if (size >= 4 && std::memcmp(head, kRasMagic, 4) == 0)
        return kRAS;
    if (size >= 4 && std::memcmp(head, "MIF\n", 4) == 0)
        return -1;
    if (size >= 3 && head[0] == 'P' && head[1] == 'G' && std::isspace(head[2]))
        return kPGX;
    if (size >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6' && std::isspace(head[2]))
        return kPNM;
    return 0;
}

bool CRasterJAS::Decode(CRasterFile* stream, uint32_t imagetype)
{
    if (!stream)
        return false;
    try {
        // The whole file is read first: the JPEG-2000 header is checked from
        // its bytes before the codec sees it.
        const int32_t start = stream->Tell();
        int32_t end = -1;
        if (start >= 0 && stream->Seek(0, 2))
            end = stream->Tell();
        if (end < start || !stream->Seek(start, 0))
            throw JasFailure{"error: cannot open standard input"};
        const auto size = static_cast<size_t>(end - start);
        // Refused before the byte buffer is allocated.
        if (!FitsMemory(size))
            throw JasFailure{"RASTER_MAX_MEMORY exceeded"};
        std::vector<uint8_t> bytes(size);
        if (size && stream->Read(bytes.data(), 1, size) != size)
            throw JasFailure{"error: cannot load image data"};

        Picture picture;
        // The codec library's planes count against the image made of them,
        // until the decode ends either way.
        struct Held {
            const Picture& picture;
            ~Held() { CRaster::ReleaseDecode(picture.held); }
        } held{picture};
        ImagePtr decoded;
        const int32_t format = DetectFormat(bytes.data(), bytes.size());
        // A nonzero imagetype from the caller is kept, but the reader is always chosen from the
        // content.
        if (imagetype == 0 && format > 0)
            imagetype = static_cast<uint32_t>(format);
        switch (format) {
        case static_cast<int32_t>(kJP2): decoded = ReadJpeg2000(bytes, true, picture); break;
        case static_cast<int32_t>(kJPC): decoded = ReadJpeg2000(bytes, false, picture); break;
        case static_cast<int32_t>(kPGX): ReadPgx(bytes.data(), bytes.size(), picture); break;
        case static_cast<int32_t>(kPNM): ReadPnm(bytes.data(), bytes.size(), picture); break;
        case static_cast<int32_t>(kRAS): ReadRas(bytes.data(), bytes.size(), picture); break;
        case -1: throw JasFailure{"MIF files name other files to open and are not read"};
        default: throw JasFailure{"error: cannot load image data"};
        }
        // decoded is still alive here, so planes pointing into it are valid.
        FromPicture(picture, imagetype);
        return true;
    } catch (const JasFailure& failure) {
        SetLastError(failure.text);
    } catch (const std::bad_alloc&) {
        SetLastError("error: cannot allocate memory");
    }
    // Drops whatever image FromPicture may have begun before the failure.
    Destroy();
    return false;
}

namespace {

// The component's sample at picture point (x, y): nearest neighbour of a
// subsampled component, the edge sample past its last one.
int32_t SampleAtPoint(const CRasterJAS::Component& c, const CRasterJAS::Picture& picture, uint32_t x, uint32_t y)
{
    const uint64_t gx = (uint64_t{picture.x0} + x) / c.dx;
    const uint64_t gy = (uint64_t{picture.y0} + y) / c.dy;
    const uint64_t cx = std::min<uint64_t>(gx > c.x0 ? gx - c.x0 : 0, c.width - 1);
    const uint64_t cy = std::min<uint64_t>(gy > c.y0 ? gy - c.y0 : 0, c.height - 1);
    return c.data[cy * c.width + cx];
}

// A value of `precision` bits at 8 bits.
uint8_t Scale8(uint32_t v, int precision)
{
    if (precision == 8)
        return static_cast<uint8_t>(v);
    if (precision > 8)
        return static_cast<uint8_t>(v >> (precision - 8));
    return static_cast<uint8_t>(v * 255 / ((1u << precision) - 1));
}

} // namespace

// True when the components are a colour picture: three (or four, the fourth
// being alpha) of one precision that each cover the picture's grid, every
// point of it reached when subsampled ones are upsampled.
bool CRasterJAS::IsColourLayout(const Picture& picture)
{
    const auto n = picture.comps.size();
    if ((n != 3 && n != 4) || picture.cmyk)
        return false;
    const Component& c0 = picture.comps[0];
    const uint64_t width = picture.width ? picture.width : c0.width;
    const uint64_t height = picture.height ? picture.height : c0.height;
    for (size_t i = 0; i < n; ++i) {
        const Component& c = picture.comps[i];
        if (i < 3 && c.precision != c0.precision)
            return false;
        // Each component must reach across the grid: width 101 with dx 2 needs at least 50
        // samples, since 50 * 2 + 2 = 102 reaches 101 and 49 * 2 + 2 = 100 does not. An
        // unsubsampled one needs the full width.
        if (c.dx == 0 || c.dy == 0 || uint64_t{c.width} * c.dx + c.dx < width || uint64_t{c.height} * c.dy + c.dy < height ||
            (c.dx == 1 && c.width < width) || (c.dy == 1 && c.height < height))
            return false;
    }
    return true;
}

// Takes one of three paths: a colour layout with alpha, luma and chroma or subsampling is built
// point by point; three same-size, same-precision planes are copied row by row; anything else
// becomes one grey frame.
void CRasterJAS::FromPicture(const Picture& picture, uint32_t imagetype)
{
    const auto n = static_cast<uint32_t>(picture.comps.size());
    if (n == 0 || n > kMaxComponents)
        throw JasFailure{"error: too much components"};
    const Component& c0 = picture.comps[0];
    const bool full = std::all_of(picture.comps.begin(), picture.comps.end(), [&](const Component& c) {
        return c.dx == 1 && c.dy == 1 && c.width == c0.width && c.height == c0.height;
    });
    if (IsColourLayout(picture) && (n == 4 || picture.ycc || !full)) {
        // Subsampled, luma and chroma, or with alpha: every point taken
        // from its components one at a time.
        const uint32_t width = picture.width ? picture.width : c0.width;
        const uint32_t height = picture.height ? picture.height : c0.height;
        // A 24-bit image; with four planes an alpha channel is added from the fourth plane.
        if (!Create(width, height, 24, imagetype))
            throw JasFailure{"Can't allocate memory"};
        if (n == 4 && !AlphaCreate())
            throw JasFailure{"Can't allocate memory"};
        const int precision = c0.precision;
        // 64-bit: samples of up to 31 bits plus a chroma term overflow 32.
        const int64_t top = (int64_t{1} << precision) - 1;
        // Half the range, the zero point of chroma: 128 at precision 8.
        const auto offset = static_cast<float>(int64_t{1} << (precision - 1));
        for (uint32_t y = 0; y < height; ++y) {
            // Picture row y goes to image row height - 1 - y, so the image's rows run bottom-up.
            uint8_t* row = GetBits(height - 1 - y);
            uint8_t* a = n == 4 ? AlphaGetPointer(0, static_cast<int32_t>(height - 1 - y)) : nullptr;
            for (uint32_t x = 0; x < width; ++x, row += 3) {
                uint32_t v[3];
                for (int c = 0; c < 3; ++c)
                    v[c] = Unsigned(picture.comps[c], SampleAtPoint(picture.comps[c], picture, x, y));
                // At 8 bits, Y 100 with Cb and Cr 128 gives grey 100; Y 100, Cb 128 and Cr 228
                // give red 100 + 140 = 240, green 100 - 71 = 29 and blue 100.
                if (picture.ycc) {
                    // sYCC to RGB, with the integer steps of OpenJPEG's tools.
                    const auto yv = static_cast<int64_t>(v[0]);
                    const float cb = static_cast<float>(v[1]) - offset;
                    const float cr = static_cast<float>(v[2]) - offset;
                    v[0] = static_cast<uint32_t>(std::clamp<int64_t>(yv + static_cast<int64_t>(1.402f * cr), 0, top));
                    v[1] = static_cast<uint32_t>(
                        std::clamp<int64_t>(yv - static_cast<int64_t>(0.344f * cb + 0.714f * cr), 0, top));
                    v[2] = static_cast<uint32_t>(std::clamp<int64_t>(yv + static_cast<int64_t>(1.772f * cb), 0, top));
                }
                // Pixels are stored blue, green, red.
                row[0] = Scale8(v[2], precision);
                row[1] = Scale8(v[1], precision);
                row[2] = Scale8(v[0], precision);
                if (a) {
                    const Component& ac = picture.comps[3];
                    a[x] = Scale8(Unsigned(ac, SampleAtPoint(ac, picture, x, y)), ac.precision);
                }
            }
        }
        return;
    }
    if (n == 3 && picture.comps[1].width == c0.width && picture.comps[2].width == c0.width &&
        picture.comps[1].height == c0.height && picture.comps[2].height == c0.height &&
        picture.comps[1].precision == c0.precision && picture.comps[2].precision == c0.precision) {
        if (!Create(c0.width, c0.height, 24, imagetype))
            throw JasFailure{"Can't allocate memory"};
        const Component& r = picture.comps[0];
        const Component& g = picture.comps[1];
        const Component& b = picture.comps[2];
        // Unsigned 8-bit planes, the common case, need no more than a clamp.
        const bool plain = c0.precision == 8 && !r.sgnd && !g.sgnd && !b.sgnd;
        const auto clamp8 = [](int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
        for (uint32_t y = 0; y < c0.height; ++y) {
            uint8_t* row = GetBits(c0.height - 1 - y);
            const size_t at = size_t{y} * c0.width;
            const int32_t* pr = r.data + at;
            const int32_t* pg = g.data + at;
            const int32_t* pb = b.data + at;
            if (plain) {
                for (uint32_t x = 0; x < c0.width; ++x, row += 3) {
                    row[0] = clamp8(pb[x]);
                    row[1] = clamp8(pg[x]);
                    row[2] = clamp8(pr[x]);
                }
                continue;
            }
            for (uint32_t x = 0; x < c0.width; ++x, row += 3) {
                row[0] = To8(b, pb[x]);
                row[1] = To8(g, pg[x]);
                row[2] = To8(r, pr[x]);
            }
        }
        return;
    }

    // The count of planes is published as the frame count, and info.frame picks which plane
    // becomes the image.
    info.numFrames = static_cast<int32_t>(n);
    if (info.frame < 0 || static_cast<uint32_t>(info.frame) >= n)
        throw JasFailure{"wrong frame!"};
    const Component& c = picture.comps[static_cast<size_t>(info.frame)];
    // One- and four-bit planes keep their values as indices; any other
    // precision is scaled to 8 bits.
    const bool keep = c.precision == 1 || c.precision == 4 || c.precision == 8;
    if (!Create(c.width, c.height, keep ? static_cast<uint32_t>(c.precision) : 8, imagetype))
        throw JasFailure{"Can't allocate memory"};
    SetGrayPalette();
    for (uint32_t y = 0; y < c.height; ++y) {
        const size_t at = size_t{y} * c.width;
        const auto dy = static_cast<int32_t>(c.height - 1 - y);
        // 8-bit rows are written directly; 1- and 4-bit pixels go through SetPixelIndex.
        if (GetBpp() == 8) {
            uint8_t* row = GetBits(static_cast<uint32_t>(dy));
            for (uint32_t x = 0; x < c.width; ++x)
                row[x] = keep ? static_cast<uint8_t>(Unsigned(c, c.data[at + x])) : To8(c, c.data[at + x]);
        } else {
            for (uint32_t x = 0; x < c.width; ++x)
                SetPixelIndex(static_cast<int32_t>(x), dy, static_cast<uint8_t>(Unsigned(c, c.data[at + x])));
        }
    }
}

// An image with no palette becomes three 8-bit planes (red, green, blue); a palette image becomes
// one plane of indices. Rows are flipped back to top first.
void CRasterJAS::ToPicture(Picture& picture) const
{
    const uint32_t width = GetWidth(), height = GetHeight();
    const uint32_t n = GetNumColors() == 0 ? 3 : 1;
    for (uint32_t c = 0; c < n; ++c)
        AddOwned(picture, width, height, 8);
    for (uint32_t y = 0; y < height; ++y) {
        const auto sy = static_cast<int32_t>(height - 1 - y);
        for (uint32_t x = 0; x < width; ++x) {
            const size_t i = size_t{y} * width + x;
            if (n == 1) {
                picture.comps[0].own[i] = BlindGetPixelIndex(static_cast<int32_t>(x), sy);
            } else {
                const RGBQUAD q = BlindGetPixelColor(static_cast<int32_t>(x), sy);
                picture.comps[0].own[i] = q.rgbRed;
                picture.comps[1].own[i] = q.rgbGreen;
                picture.comps[2].own[i] = q.rgbBlue;
            }
        }
    }
}

bool CRasterJAS::Encode(CRasterFile* stream, uint32_t imagetype)
{
    // A true result from EncodeSafeCheck means the encode is refused.
    if (EncodeSafeCheck(stream))
        return false;
    if (GetNumColors() != 0 && !IsGrayScale()) {
        SetLastError("JasPer can save only RGB or GrayScale images");
        return false;
    }
    try {
        // PGX is written only from a palette image; images with no palette are refused.
        if (imagetype == kPGX && GetNumColors() == 0)
            throw JasFailure{"PGX can save only GrayScale images"};
        if (imagetype < kJP2 || imagetype > kRAS)
            throw JasFailure{"error: cannot encode image\n"};
        Picture picture;
        ToPicture(picture);
        const uint32_t width = GetWidth(), height = GetHeight();
        const bool colour = picture.comps.size() == 3;
        char header[96];
        switch (imagetype) {
        case kJP2:
        case kJPC: WriteJpeg2000(stream, picture, imagetype == kJP2, GetJpegQuality()); break;
        case kPGX: {
            // Big-endian, unsigned, 8 bits: one byte a sample, taken as the plane holds it.
            std::snprintf(header, sizeof(header), "PG ML +8 %u %u\n", width, height);
            PutText(stream, header);
            std::vector<uint8_t> row(width);
            for (uint32_t y = 0; y < height; ++y) {
                for (uint32_t x = 0; x < width; ++x)
                    row[x] = static_cast<uint8_t>(picture.comps[0].own[size_t{y} * width + x]);
                Put(stream, row.data(), row.size());
            }
            break;
        }
        case kPNM: {
            // P6 with three interleaved bytes a pixel for colour, P5 with one for grey, both with
            // maximum 255.
            std::snprintf(header, sizeof(header), "%s\n%u %u\n255\n", colour ? "P6" : "P5", width, height);
            PutText(stream, header);
            const size_t n = picture.comps.size();
            std::vector<uint8_t> row(size_t{width} * n);
            for (uint32_t y = 0; y < height; ++y) {
                for (uint32_t x = 0; x < width; ++x)
                    for (size_t c = 0; c < n; ++c)
                        row[x * n + c] = static_cast<uint8_t>(picture.comps[c].own[size_t{y} * width + x]);
                Put(stream, row.data(), row.size());
            }
            break;
        }
        case kRAS: {
            // Eight header words as ReadRas reads them: magic, width, height, depth, data length
            // (capped at 32 bits), type 1, no map and map length 0. Colour is written blue, green,
            // red, which ReadRas reads back for type 1.
            const uint32_t depth = colour ? 24 : 8;
            const uint64_t rowBytes = (uint64_t{width} * depth + 15) / 16 * 2;
            Put(stream, kRasMagic, 4);
            PutBe32(stream, width);
            PutBe32(stream, height);
            PutBe32(stream, depth);
            PutBe32(stream, static_cast<uint32_t>(std::min<uint64_t>(rowBytes * height, UINT32_MAX)));
            PutBe32(stream, 1); // standard layout
            PutBe32(stream, 0); // no colour map
            PutBe32(stream, 0);
            // The row starts zeroed and the padding bytes are never written: width 5 in colour
            // fills 15 of its 16 bytes.
            std::vector<uint8_t> row(static_cast<size_t>(rowBytes), 0);
            for (uint32_t y = 0; y < height; ++y) {
                for (uint32_t x = 0; x < width; ++x) {
                    const size_t i = size_t{y} * width + x;
                    if (colour) {
                        row[3 * x] = static_cast<uint8_t>(picture.comps[2].own[i]);
                        row[3 * x + 1] = static_cast<uint8_t>(picture.comps[1].own[i]);
                        row[3 * x + 2] = static_cast<uint8_t>(picture.comps[0].own[i]);
                    } else {
                        row[x] = static_cast<uint8_t>(picture.comps[0].own[i]);
                    }
                }
                Put(stream, row.data(), row.size());
            }
            break;
        }
        default: break;
        }
        // Written bytes may still be buffered, so the flush and the stream's error count decide
        // success.
        if (!stream->Flush() || stream->Error() > 0)
            throw JasFailure{"error: cannot encode image\n"};
        return true;
    } catch (const JasFailure& failure) {
        SetLastError(failure.text);
    } catch (const std::bad_alloc&) {
        SetLastError("error : can't allocate memory");
    }
    return false;
}

// Decoding with our JPEG, PNG, TIFF and JPEG-2000 codecs against the library
// each one wraps, used directly with the same output (bottom-up rows of blue,
// green, red), in one run. The inputs are photograph-like pictures
// (PhotoLike.h: the same pixels on every run) of 2, 6 and 12 megapixels,
// encoded by the libraries themselves (libjpeg quality 90, libpng's
// defaults, libtiff LZW with the horizontal predictor; JPEG-2000 through our
// encoder, which hands the work to OpenJPEG), plus the public pictures that
// Debian packages install on this machine, where there are any. Before
// timing, each benchmark checks that both decoders produced the same pixels
// (every byte) and fails otherwise. Each reports ours over the library's as
// "ratio", the median of interleaved rounds of processor time
// (RatioTiming.h); the targets are
// JPEG <= 1.10, PNG <= 1.05, TIFF <= 1.10, JPEG-2000 <= 1.05.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/imagecodec/PhotoLike.h"
#include "bench/imagecodec/RatioTiming.h"
#include "imagecodec/core/Raster.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The photograph-like picture of a size, made once.
const CRaster& Photo(uint32_t w, uint32_t h)
{
    // Cache keyed by width and height, so each size's picture is built once per process.
    // References into a std::map stay valid when later sizes are added, so callers can keep the
    // returned reference.
    static std::map<std::pair<uint32_t, uint32_t>, CRaster> made;
    auto it = made.find({w, h});
    if (it == made.end())
        it = made.emplace(std::pair{w, h}, photolike::Make(w, h, w)).first;
    return it->second;
}

// The three sizes: 2, 6 and 12 megapixels.
struct Size {
    // Pixel dimensions. The name is appended to benchmark names and to the file cache key, for
    // example "Jpeg" + "12MP".
    uint32_t w, h;
    const char* name;
};
// 1632 x 1224 = 1,997,568 pixels, 3000 x 2000 = 6,000,000 and 4000 x 3000 = 12,000,000. Only the
// last is above the 8,000,000 threshold in Ratio that cuts the number of rounds.
constexpr Size kSizes[] = {{1632, 1224, "2MP"}, {3000, 2000, "6MP"}, {4000, 3000, "12MP"}};

// Tight bottom-up rows of a 24-bit picture as top-down RGB rows, the order
// the libraries' encoders take.
std::vector<uint8_t> TopDownRgb(const CRaster& image)
{
    // Each row reads exactly 3 * w bytes, so the source must hold 24 bits per pixel.
    const uint32_t w = image.GetWidth(), h = image.GetHeight();
    // Widening to size_t before multiplying keeps the byte count out of 32-bit arithmetic.
    std::vector<uint8_t> out(size_t{w} * h * 3);
    for (uint32_t y = 0; y < h; ++y) {
        // The row y counted from the top is stored as row h - 1 - y. For example, with h = 3000,
        // top row 0 comes from stored row 2999.
        const uint8_t* s = image.GetBits(h - 1 - y);
        uint8_t* d = out.data() + size_t{y} * w * 3;
        for (uint32_t x = 0; x < w; ++x) {
            // The first and third bytes swap, turning blue, green, red into red, green, blue.
            d[3 * x] = s[3 * x + 2];
            d[3 * x + 1] = s[3 * x + 1];
            d[3 * x + 2] = s[3 * x];
        }
    }
    return out;
}

Bytes Encoded(const CRaster& source, uint32_t type, int quality = 0)
{
    // Works on a copy, so setting the quality never touches the shared cached photo.
    CRaster image(source);
    // A quality of 0 leaves the encoder's own setting.
    if (quality)
        image.SetJpegQuality(static_cast<uint8_t>(quality));
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    image.Encode(buffer, size, type);
    // The bytes are copied out before the buffer from Encode is released with CRaster's own
    // FreeMemory.
    Bytes out(buffer, buffer + size);
    CRaster::FreeMemory(buffer);
    return out;
}

CRaster DecodeOurs(const Bytes& file, uint32_t type)
{
    CRaster image;
    image.Decode(file.data(), static_cast<uint32_t>(file.size()), type);
    return image;
}

// Output like the image's: bottom-up rows padded to 32 bits.
struct Rows {
    std::vector<uint8_t> pixels;
    size_t stride = 0;
    uint32_t width = 0, height = 0;
    // Maps a row counted from the top to its stored position. For height 3, top row 0 lands at
    // offset 2 * stride.
    uint8_t* Row(uint32_t picturesRowFromTop, uint32_t pictureHeight)
    {
        return pixels.data() + stride * (pictureHeight - 1 - picturesRowFromTop);
    }
};

Rows MakeRows(uint32_t w, uint32_t h)
{
    Rows r;
    r.width = w;
    r.height = h;
    // Rounds 3 * w up to a multiple of 4. For w = 1633, 4899 becomes 4900; for w = 1632, 4896 is
    // kept.
    r.stride = (size_t{w} * 3 + 3) & ~size_t{3};
    // Zero-filled, so the padding bytes are defined. SamePixels compares only the first 3 * w
    // bytes of each row.
    r.pixels.assign(r.stride * h, 0);
    return r;
}

// --- JPEG: a 12-megapixel photo ---------------------------------------------

// libjpeg's own encoder: quality 90, its default 4:2:0 sampling.
Bytes EncodeLibjpeg(const CRaster& image)
{
    const std::vector<uint8_t> rgb = TopDownRgb(image);
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = image.GetWidth();
    c.image_height = image.GetHeight();
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // jpeg_set_defaults must come after in_color_space is set, because it picks the colour
    // transform from it.
    jpeg_set_defaults(&c);
    // TRUE limits the quantisation tables to baseline values.
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // The const_cast is needed only because JSAMPROW is non-const; libjpeg reads these rows.
        JSAMPROW row = const_cast<uint8_t*>(rgb.data() + size_t{c.next_scanline} * c.image_width * 3);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    Bytes file(out, out + size);
    jpeg_destroy_compress(&c);
    // The memory destination's buffer belongs to the caller and outlives the compress object, so
    // it is freed here after the bytes are copied.
    std::free(out);
    return file;
}

Rows DecodeLibjpeg(const Bytes& file)
{
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    jpeg_read_header(&d, TRUE);
    // Set between the header and the start of decompression, this makes libjpeg-turbo write blue,
    // green, red directly, so no reordering pass is needed.
    d.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&d);
    Rows rows = MakeRows(d.output_width, d.output_height);
    // Each batch holds up to 16 pointers to the stored rows of the next scanlines, so the
    // bottom-up flip costs nothing.
    JSAMPROW batch[16];
    while (d.output_scanline < d.output_height) {
        const uint32_t first = d.output_scanline;
        // jpeg_read_scanlines may return fewer rows than asked. Each pass restarts from
        // output_scanline, so the next batch begins where the last one stopped. For height 3000,
        // 187 full batches cover 2992 rows and the last asks for 8.
        const uint32_t n = std::min<uint32_t>(16, d.output_height - first);
        for (uint32_t i = 0; i < n; ++i)
            batch[i] = rows.Row(first + i, d.output_height);
        jpeg_read_scanlines(&d, batch, n);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    return rows;
}

// --- PNG: a 2048 x 2048 colour picture ----------------------------------------

void PngWrite(png_structp png, png_bytep data, png_size_t n)
{
    // The io pointer is the Bytes passed to png_set_write_fn, and each chunk is appended to it.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Nothing is buffered, so flushing has nothing to do.
void PngFlush(png_structp) {}

// libpng's own encoder with its default filters and compression.
Bytes EncodeLibpng(const CRaster& image)
{
    const std::vector<uint8_t> rgb = TopDownRgb(image);
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &file, PngWrite, PngFlush);
    const uint32_t w = image.GetWidth(), h = image.GetHeight();
    // Describes 8 bits per channel, RGB, with no interlacing.
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < h; ++y)
        png_write_row(png, rgb.data() + size_t{y} * w * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

struct PngSource {
    const Bytes* file;
    size_t at;
};

void PngRead(png_structp png, png_bytep data, png_size_t n)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    std::memcpy(data, src->file->data() + src->at, n);
    // The reader is sequential: at advances by each request, so the next read starts where the
    // last one ended.
    src->at += n;
}

Rows DecodeLibpng(const Bytes& file)
{
    PngSource src{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &src, PngRead);
    png_read_info(png, info);
    // Swaps red and blue on output. png_read_update_info must follow the transform so the row
    // layout reflects it.
    png_set_bgr(png);
    png_read_update_info(png, info);
    const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    Rows rows = MakeRows(w, h);
    for (uint32_t y = 0; y < h; ++y)
        png_read_row(png, rows.Row(y, h), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return rows;
}

// --- TIFF: a 4000 x 3000 colour page, LZW -------------------------------------

struct TiffSource {
    Bytes* file;
    uint64_t at;
};

tmsize_t TiffRead(thandle_t h, void* buffer, tmsize_t n)
{
    auto* s = static_cast<TiffSource*>(h);
    // Limits the copy to what is left, and to zero once at is past the end. For example, with size
    // 100, at 90 and n 64, k is 10.
    const uint64_t k = std::min<uint64_t>(static_cast<uint64_t>(n), s->file->size() - std::min<uint64_t>(s->at, s->file->size()));
    std::memcpy(buffer, s->file->data() + s->at, k);
    s->at += k;
    return static_cast<tmsize_t>(k);
}
tmsize_t TiffWrite(thandle_t h, void* buffer, tmsize_t n)
{
    auto* s = static_cast<TiffSource*>(h);
    const auto* p = static_cast<const uint8_t*>(buffer);
    // A write after a seek may land past the current end. The vector then grows to at + n, and
    // resize fills any gap with zeros.
    if (s->file->size() < s->at + static_cast<uint64_t>(n))
        s->file->resize(s->at + static_cast<uint64_t>(n));
    std::memcpy(s->file->data() + s->at, p, static_cast<size_t>(n));
    s->at += static_cast<uint64_t>(n);
    return n;
}
toff_t TiffSeek(thandle_t h, toff_t off, int whence)
{
    auto* s = static_cast<TiffSource*>(h);
    // SEEK_END counts from the file size. Positions past the end are not clamped here; TiffRead
    // clamps them on reading.
    s->at = whence == SEEK_SET ? off : whence == SEEK_CUR ? s->at + off : s->file->size() + off;
    return s->at;
}
int TiffClose(thandle_t)
{
    // Nothing to release, since the Bytes belong to the caller.
    return 0;
}
toff_t TiffSize(thandle_t h)
{
    return static_cast<TiffSource*>(h)->file->size();
}

// libtiff's own writer: LZW with the horizontal predictor, its default
// rows per strip.
Bytes EncodeLibtiff(const CRaster& image)
{
    const std::vector<uint8_t> rgb = TopDownRgb(image);
    Bytes file;
    TiffSource dst{&file, 0};
    TIFF* tif = TIFFClientOpen("bench", "w", &dst, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, nullptr,
                               nullptr);
    const uint32_t w = image.GetWidth(), h = image.GetHeight();
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // Passing 0 asks libtiff for its default strip height, which it derives from the row size.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    for (uint32_t y = 0; y < h; ++y)
        TIFFWriteScanline(tif, const_cast<uint8_t*>(rgb.data() + size_t{y} * w * 3), y, 0);
    // Closing writes the last strip and the directory into file through TiffWrite.
    TIFFClose(tif);
    return file;
}

// Strips read with TIFFReadEncodedStrip (no RGBA reader) into BGR rows.
Rows DecodeLibtiff(const Bytes& file)
{
    // The const_cast exists only because TiffSource holds a mutable pointer; in "r" mode the bytes
    // are only read.
    TiffSource src{const_cast<Bytes*>(&file), 0};
    TIFF* tif = TIFFClientOpen("bench", "r", &src, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, nullptr,
                               nullptr);
    uint32_t w = 0, h = 0, rps = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    // A file without the tag gets the TIFF default, one strip for the whole image; the min with h
    // brings that default down to the real height.
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
    rps = std::min(rps, h);
    Rows rows = MakeRows(w, h);
    // The buffer is sized for a full strip; the last strip may hold fewer rows.
    std::vector<uint8_t> strip(static_cast<size_t>(TIFFStripSize(tif)));
    for (uint32_t row = 0; row < h; row += rps) {
        // Rows in this strip. Only the last strip can be short, with h - row rows.
        const uint32_t n = std::min(rps, h - row);
        // Reads exactly n rows of 3 bytes per pixel, so the file is expected to be contiguous
        // 8-bit RGB, as EncodeLibtiff writes it.
        TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, row, 0), strip.data(), static_cast<tmsize_t>(size_t{w} * 3 * n));
        for (uint32_t r = 0; r < n; ++r) {
            const uint8_t* s = strip.data() + size_t{w} * 3 * r;
            uint8_t* d = rows.Row(row + r, h);
            for (uint32_t x = 0; x < w; ++x, s += 3, d += 3) {
                // Swaps red and blue while copying into the flipped row.
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
    }
    TIFFClose(tif);
    return rows;
}

// --- JPEG-2000: a 1024 x 1024 colour code stream ------------------------------

struct J2kSource {
    const Bytes* file;
    size_t at;
};

OPJ_SIZE_T J2kRead(void* buffer, OPJ_SIZE_T n, void* user)
{
    auto* s = static_cast<J2kSource*>(user);
    const size_t k = std::min(n, s->file->size() - s->at);
    if (k == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    std::memcpy(buffer, s->file->data() + s->at, k);
    s->at += k;
    return k;
}
OPJ_OFF_T J2kSkip(OPJ_OFF_T n, void* user)
{
    auto* s = static_cast<J2kSource*>(user);
    // Keeps the position within [0, size] for any skip, forward or backward.
    s->at = static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(s->at) + n, 0, static_cast<int64_t>(s->file->size())));
    return n;
}
OPJ_BOOL J2kSeek(OPJ_OFF_T to, void* user)
{
    static_cast<J2kSource*>(user)->at = static_cast<size_t>(to);
    return OPJ_TRUE;
}
// Discards OpenJPEG's messages so runs print nothing.
void Quiet(const char*, void*) {}

Rows DecodeOpenJpeg(const Bytes& file)
{
    J2kSource src{&file, 0};
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_set_error_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    // OPJ_TRUE makes this an input stream.
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_stream_set_user_data(stream, &src, nullptr);
    // Gives OpenJPEG the total length of the data.
    opj_stream_set_user_data_length(stream, file.size());
    opj_stream_set_read_function(stream, J2kRead);
    opj_stream_set_skip_function(stream, J2kSkip);
    opj_stream_set_seek_function(stream, J2kSeek);
    opj_dparameters_t params;
    opj_set_default_decoder_parameters(&params);
    opj_setup_decoder(codec, &params);
    opj_image_t* image = nullptr;
    opj_read_header(stream, codec, &image);
    opj_decode(codec, stream, image);
    opj_end_decompress(codec, stream);
    // Dimensions come from the first component. The loop reads components 0, 1 and 2 at that size
    // as red, green and blue, and writes them as blue, green, red.
    const uint32_t w = image->comps[0].w, h = image->comps[0].h;
    Rows rows = MakeRows(w, h);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* d = rows.Row(y, h);
        for (uint32_t x = 0; x < w; ++x, d += 3) {
            // Samples are stored as ints; the cast keeps the low 8 bits.
            d[0] = static_cast<uint8_t>(image->comps[2].data[y * w + x]);
            d[1] = static_cast<uint8_t>(image->comps[1].data[y * w + x]);
            d[2] = static_cast<uint8_t>(image->comps[0].data[y * w + x]);
        }
    }
    // The image is released first, then the stream, then the codec.
    opj_image_destroy(image);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    return rows;
}

// Every byte of our picture against the library's rows (colour images).
bool SamePixels(const CRaster& ours, const Rows& theirs, uint32_t w, uint32_t h, std::string& why)
{
    // w and h come from the caller. For the public files they are the library's own decoded size,
    // so that check compares ours against it.
    if (ours.GetWidth() != w || ours.GetHeight() != h || ours.GetBpp() != 24) {
        why = "size or depth differs";
        return false;
    }
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* a = ours.GetBits(y);
        // Both sides store rows bottom-up, so stored row y is compared directly. Bytes past 3 * w
        // (the padding) are ignored.
        const uint8_t* b = theirs.pixels.data() + theirs.stride * y;
        if (std::memcmp(a, b, size_t{w} * 3) != 0) {
            // The index reported is the stored row; the row counted from the top is h - 1 - y.
            why = "pixels differ in stored row " + std::to_string(y);
            return false;
        }
    }
    return true;
}

struct Format {
    const char* name;
    uint32_t type;
    // The library decoder that this format's comparison and timing use.
    Rows (*theirs)(const Bytes&);
    // Interleaved rounds for RunMedianRatio, before the cut applied to the largest pictures.
    int runs;
};

// The type codes 3, 4, 6 and 11 are passed to our Decode and also choose the encoder in Encoded's
// switch.
constexpr Format kJpeg{"Jpeg", 3, DecodeLibjpeg, 11};
constexpr Format kPng{"Png", 4, DecodeLibpng, 11};
constexpr Format kTiff{"Tiff", 6, DecodeLibtiff, 11};
constexpr Format kJ2k{"J2k", 11, DecodeOpenJpeg, 7};

void Ratio(benchmark::State& state, const Format& format, const Bytes& file, uint32_t w, uint32_t h)
{
    std::string why;
    // Both decoders run once, untimed, before the rounds. On any mismatch the benchmark is marked
    // with an error and nothing is timed.
    if (!SamePixels(DecodeOurs(file, format.type), format.theirs(file), w, h, why)) {
        state.SkipWithError(("our decode and the library's differ: " + why).c_str());
        return;
    }
    // The file size in kilobytes; 2048 bytes gives 2.0.
    state.counters["file_kb"] = static_cast<double>(file.size()) / 1024.0;
    // Fewer rounds for the largest pictures: each takes long enough that
    // the median settles sooner.
    const int runs = w * h > 8000000 ? std::max(5, format.runs - 4) : format.runs;
    // For 12MP, 12,000,000 > 8,000,000, so JPEG, PNG and TIFF run max(5, 7) = 7 rounds and
    // JPEG-2000 runs max(5, 3) = 5. 2MP and 6MP keep 11 or 7. Each lambda decodes afresh,
    // allocation included.
    codecbench::RunMedianRatio(
        state, [&] { benchmark::DoNotOptimize(DecodeOurs(file, format.type).GetBits()); },
        [&] { benchmark::DoNotOptimize(format.theirs(file).pixels.data()); }, runs, "library");
}

// The encoded file of a format and size, made at first use.
const Bytes& Encoded(const Format& format, const Size& size)
{
    static std::map<std::string, Bytes> files;
    // The key joins format and size, for example "Jpeg12MP". The static map encodes each file
    // once, on the first benchmark that asks for it.
    const std::string key = std::string(format.name) + size.name;
    auto it = files.find(key);
    if (it != files.end())
        return it->second;
    const CRaster& photo = Photo(size.w, size.h);
    Bytes file;
    // JPEG, PNG and TIFF use the libraries' own encoders. Any other type, here JPEG-2000, goes
    // through our encoder with 20 passed to SetJpegQuality.
    switch (format.type) {
    case 3: file = EncodeLibjpeg(photo); break;
    case 4: file = EncodeLibpng(photo); break;
    case 6: file = EncodeLibtiff(photo); break;
    default: file = Encoded(photo, format.type, 20); break;
    }
    // References into the map stay valid as more files are added.
    return files.emplace(key, std::move(file)).first->second;
}

// Public pictures installed by Debian packages on this machine (colour
// files only; the pixels of both decoders are compared as colour rows).
struct PublicFile {
    const char* path;
    const Format* format;
};
// Entries whose file cannot be opened are skipped at registration.
const PublicFile kPublic[] = {
    {"/usr/share/doc/nodejs/contributing/doc_img/scatter-plot.png", &kPng},
    {"/usr/share/doc/nodejs/contributing/doc_img/youtube-stream-share.png", &kPng},
    {"/usr/share/doc/nodejs/full-white-stripe.jpg", &kJpeg},
    {"/usr/share/doc/libsndfile1-dev/markdown/libsndfile.jpg", &kJpeg},
};

Bytes ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary mode; the result is empty if the open fails.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs during static initialisation through registered. It adds 4 formats x 3 sizes = 12 photo
// benchmarks, plus one for each listed public file that can be opened.
bool RegisterAll()
{
    for (const Format* format : {&kJpeg, &kPng, &kTiff, &kJ2k}) {
        for (const Size& size : kSizes) {
            // For example, "BM_JpegDecodeRatio/photo_12MP".
            const std::string name = std::string("BM_") + format->name + "DecodeRatio/photo_" + size.name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [format, size](benchmark::State& state) {
                                             Ratio(state, *format, Encoded(*format, size), size.w, size.h);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    for (const PublicFile& p : kPublic) {
        // The probe only checks whether the file opens; it is read again when the benchmark runs.
        std::ifstream probe(p.path, std::ios::binary);
        if (!probe)
            continue;
        const std::string path = p.path;
        // The name ends with the last path component, for example
        // "BM_PngDecodeRatio/scatter-plot.png".
        const std::string name =
            std::string("BM_") + p.format->name + "DecodeRatio/" + path.substr(path.find_last_of('/') + 1);
        const Format* format = p.format;
        benchmark::RegisterBenchmark(name.c_str(),
                                     [format, path](benchmark::State& state) {
                                         // The expected size comes from the library's own decode,
                                         // done once here, untimed.
                                         const Bytes file = ReadFile(path.c_str());
                                         const Rows decoded = format->theirs(file);
                                         const uint32_t w = static_cast<uint32_t>(decoded.width);
                                         const uint32_t h = static_cast<uint32_t>(decoded.height);
                                         Ratio(state, *format, file, w, h);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}

// A namespace-scope constant whose initialiser does the registration, before the benchmarks are
// run.
const bool registered = RegisterAll();

} // namespace

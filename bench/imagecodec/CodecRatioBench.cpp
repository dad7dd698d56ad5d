// Decoding with our JPEG, PNG, TIFF and JPEG-2000 codecs against the library
// each one wraps, used directly with the same output (bottom-up rows of blue,
// green, red), in one run. Each ratio benchmark reports ours over the
// library's as its "ratio" counter; the targets are JPEG <= 1.10, PNG <= 1.05,
// TIFF <= 1.10, JPEG-2000 <= 1.05.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/imagecodec/RatioTiming.h"
#include "imagecodec/core/Raster.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A photo-like picture: gradients, soft shapes and a little noise.
CRaster Photo(uint32_t w, uint32_t h)
{
    CRaster image(w, h, 24);
    std::mt19937 rng(7);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = image.GetBits(y);
        for (uint32_t x = 0; x < w; ++x) {
            const int n = static_cast<int>(rng() % 9) - 4;
            const int cx = static_cast<int>(x) - static_cast<int>(w / 2), cy = static_cast<int>(y) - static_cast<int>(h / 2);
            const int d = (cx * cx + cy * cy) / static_cast<int>(w / 4 + 1);
            row[3 * x] = static_cast<uint8_t>(std::clamp(static_cast<int>(x * 255 / w) + n, 0, 255));
            row[3 * x + 1] = static_cast<uint8_t>(std::clamp(static_cast<int>(y * 255 / h) + n, 0, 255));
            row[3 * x + 2] = static_cast<uint8_t>(std::clamp(255 - d % 256 + n, 0, 255));
        }
    }
    return image;
}

Bytes Encoded(CRaster& image, uint32_t type)
{
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    image.Encode(buffer, size, type);
    Bytes out(buffer, buffer + size);
    CRaster::FreeMemory(buffer);
    return out;
}

void DecodeOurs(const Bytes& file, uint32_t type)
{
    CRaster image;
    image.Decode(file.data(), static_cast<uint32_t>(file.size()), type);
    benchmark::DoNotOptimize(image.GetBits());
}

// Output like the image's: bottom-up rows padded to 32 bits.
struct Rows {
    std::vector<uint8_t> pixels;
    size_t stride = 0;
    uint8_t* Row(uint32_t picturesRowFromTop, uint32_t height)
    {
        return pixels.data() + stride * (height - 1 - picturesRowFromTop);
    }
};

Rows MakeRows(uint32_t w, uint32_t h)
{
    Rows r;
    r.stride = (size_t{w} * 3 + 3) & ~size_t{3};
    r.pixels.assign(r.stride * h, 0);
    return r;
}

// --- JPEG: a 12-megapixel photo ---------------------------------------------

const Bytes& JpegFile()
{
    static const Bytes file = [] {
        CRaster image = Photo(4000, 3000);
        image.SetJpegQuality(90);
        return Encoded(image, 3);
    }();
    return file;
}

void DecodeLibjpeg(const Bytes& file)
{
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    jpeg_read_header(&d, TRUE);
    d.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&d);
    Rows rows = MakeRows(d.output_width, d.output_height);
    JSAMPROW batch[16];
    while (d.output_scanline < d.output_height) {
        const uint32_t first = d.output_scanline;
        const uint32_t n = std::min<uint32_t>(16, d.output_height - first);
        for (uint32_t i = 0; i < n; ++i)
            batch[i] = rows.Row(first + i, d.output_height);
        jpeg_read_scanlines(&d, batch, n);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    benchmark::DoNotOptimize(rows.pixels.data());
}

// --- PNG: a 2048 x 2048 colour picture ----------------------------------------

const Bytes& PngFile()
{
    static const Bytes file = [] {
        CRaster image = Photo(2048, 2048);
        return Encoded(image, 4);
    }();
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
    src->at += n;
}

void DecodeLibpng(const Bytes& file)
{
    PngSource src{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &src, PngRead);
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    Rows rows = MakeRows(w, h);
    for (uint32_t y = 0; y < h; ++y)
        png_read_row(png, rows.Row(y, h), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(rows.pixels.data());
}

// --- TIFF: a 4000 x 3000 colour page, LZW -------------------------------------

const Bytes& TiffFile()
{
    static const Bytes file = [] {
        CRaster image = Photo(4000, 3000);
        image.SetCodecOption(COMPRESSION_LZW, 6);
        return Encoded(image, 6);
    }();
    return file;
}

struct TiffSource {
    const Bytes* file;
    uint64_t at;
};

tmsize_t TiffRead(thandle_t h, void* buffer, tmsize_t n)
{
    auto* s = static_cast<TiffSource*>(h);
    const uint64_t k = std::min<uint64_t>(static_cast<uint64_t>(n), s->file->size() - std::min<uint64_t>(s->at, s->file->size()));
    std::memcpy(buffer, s->file->data() + s->at, k);
    s->at += k;
    return static_cast<tmsize_t>(k);
}
tmsize_t TiffWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}
toff_t TiffSeek(thandle_t h, toff_t off, int whence)
{
    auto* s = static_cast<TiffSource*>(h);
    s->at = whence == SEEK_SET ? off : whence == SEEK_CUR ? s->at + off : s->file->size() + off;
    return s->at;
}
int TiffClose(thandle_t)
{
    return 0;
}
toff_t TiffSize(thandle_t h)
{
    return static_cast<TiffSource*>(h)->file->size();
}

// Strips read with TIFFReadEncodedStrip (no RGBA reader) into BGR rows.
void DecodeLibtiff(const Bytes& file)
{
    TiffSource src{&file, 0};
    TIFF* tif = TIFFClientOpen("bench", "r", &src, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, nullptr,
                               nullptr);
    uint32_t w = 0, h = 0, rps = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
    rps = std::min(rps, h);
    Rows rows = MakeRows(w, h);
    std::vector<uint8_t> strip(static_cast<size_t>(TIFFStripSize(tif)));
    for (uint32_t row = 0; row < h; row += rps) {
        const uint32_t n = std::min(rps, h - row);
        TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, row, 0), strip.data(), static_cast<tmsize_t>(size_t{w} * 3 * n));
        for (uint32_t r = 0; r < n; ++r) {
            const uint8_t* s = strip.data() + size_t{w} * 3 * r;
            uint8_t* d = rows.Row(row + r, h);
            for (uint32_t x = 0; x < w; ++x, s += 3, d += 3) {
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
            }
        }
    }
    TIFFClose(tif);
    benchmark::DoNotOptimize(rows.pixels.data());
}

// --- JPEG-2000: a 1024 x 1024 colour code stream ------------------------------

const Bytes& J2kFile()
{
    static const Bytes file = [] {
        CRaster image = Photo(1024, 1024);
        image.SetJpegQuality(20);
        return Encoded(image, 11);
    }();
    return file;
}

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
    s->at = static_cast<size_t>(std::clamp<int64_t>(static_cast<int64_t>(s->at) + n, 0, static_cast<int64_t>(s->file->size())));
    return n;
}
OPJ_BOOL J2kSeek(OPJ_OFF_T to, void* user)
{
    static_cast<J2kSource*>(user)->at = static_cast<size_t>(to);
    return OPJ_TRUE;
}
void Quiet(const char*, void*) {}

void DecodeOpenJpeg(const Bytes& file)
{
    J2kSource src{&file, 0};
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_set_error_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_stream_set_user_data(stream, &src, nullptr);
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
    const uint32_t w = image->comps[0].w, h = image->comps[0].h;
    Rows rows = MakeRows(w, h);
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* d = rows.Row(y, h);
        for (uint32_t x = 0; x < w; ++x, d += 3) {
            d[0] = static_cast<uint8_t>(image->comps[2].data[y * w + x]);
            d[1] = static_cast<uint8_t>(image->comps[1].data[y * w + x]);
            d[2] = static_cast<uint8_t>(image->comps[0].data[y * w + x]);
        }
    }
    opj_image_destroy(image);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    benchmark::DoNotOptimize(rows.pixels.data());
}

template <class Theirs>
void Ratio(benchmark::State& state, const Bytes& file, uint32_t type, Theirs theirs, int runs)
{
    const auto ours = [type](const Bytes& f) { DecodeOurs(f, type); };
    codecbench::RunRatio(state, ours, theirs, file, runs, "library");
}

void BM_JpegDecodeRatio(benchmark::State& state)
{
    Ratio(state, JpegFile(), 3, DecodeLibjpeg, 4);
}
BENCHMARK(BM_JpegDecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PngDecodeRatio(benchmark::State& state)
{
    Ratio(state, PngFile(), 4, DecodeLibpng, 4);
}
BENCHMARK(BM_PngDecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TiffDecodeRatio(benchmark::State& state)
{
    Ratio(state, TiffFile(), 6, DecodeLibtiff, 4);
}
BENCHMARK(BM_TiffDecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_J2kDecodeRatio(benchmark::State& state)
{
    Ratio(state, J2kFile(), 11, DecodeOpenJpeg, 6);
}
BENCHMARK(BM_J2kDecodeRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

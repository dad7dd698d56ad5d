#include "platform/J2k.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/J2kHeader.h"

namespace {

thread_local int g_lastError = J2K_OK;

// Read position over the decoder's copy of the file; every callback stays
// inside [0, size].
struct MemorySource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

OPJ_SIZE_T readMemory(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* src = static_cast<MemorySource*>(user);
    const size_t remaining = src->size - src->pos;
    if (remaining == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    const size_t n = std::min<size_t>(count, remaining);
    std::memcpy(buffer, src->data + src->pos, n);
    src->pos += n;
    return n;
}

OPJ_OFF_T skipMemory(OPJ_OFF_T count, void* user)
{
    auto* src = static_cast<MemorySource*>(user);
    if (count < 0) {
        if (static_cast<uint64_t>(-count) > src->pos)
            return -1;
        src->pos -= static_cast<size_t>(-count);
        return count;
    }
    const size_t remaining = src->size - src->pos;
    if (static_cast<uint64_t>(count) > remaining) {
        src->pos = src->size;
        return -1;
    }
    src->pos += static_cast<size_t>(count);
    return count;
}

OPJ_BOOL seekMemory(OPJ_OFF_T target, void* user)
{
    auto* src = static_cast<MemorySource*>(user);
    if (target < 0 || static_cast<uint64_t>(target) > src->size)
        return OPJ_FALSE;
    src->pos = static_cast<size_t>(target);
    return OPJ_TRUE;
}

// Samples of all components together that a header may promise: as many as
// four components of the largest image.
constexpr uint64_t kMaxSamples = J2K_MAX_PIXEL_BYTES;

// Resolution levels a codestream can have; keeps every reduce shift small.
constexpr uint32_t kMaxResolutions = 33;

void quietHandler(const char*, void*) {}

// Parses a decimal reduce factor; false for anything else (signs, spaces,
// letters, overflow).
bool parseReduce(const char* text, int& reduce)
{
    if (!text || !*text) {
        reduce = 0;
        return true;
    }
    int value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9' || value > 1000)
            return false;
        value = value * 10 + (*p - '0');
    }
    reduce = value;
    return true;
}

// Size of a canvas range [a0, a1) at reduce factor r, as OpenJPEG computes it.
int32_t reducedExtent(uint32_t a0, uint32_t a1, int r)
{
    const uint64_t d = uint64_t{1} << r;
    return static_cast<int32_t>((a1 + d - 1) / d - (a0 + d - 1) / d);
}

uint8_t clampByte(double v)
{
    return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5);
}

// OpenJPEG allocates a coding record for every tile, and one per component of
// every tile, while it reads the main header (measured at about 10 KiB per
// tile and 1 KiB per tile-component), before the size checks above can run.
// A header promising tens of thousands of tiny tiles would cost hundreds of
// megabytes for nothing, so the tile grid is bounded before the codec starts:
// 4096 tiles still allows 128 x 128 tiles on the largest image.
constexpr uint64_t kMaxTiles = 4096;
constexpr uint64_t kMaxTileComponents = 4 * kMaxTiles;

// The codec's coding state (its precincts, code-blocks and packets, priced
// from the coding style markers before it reads them) may take as much as
// the largest decoded image.
constexpr uint64_t kMaxCodingBytes = J2K_MAX_PIXEL_BYTES;

// Components a codestream may declare.
constexpr uint32_t kMaxComponents = 16384;

// Maps the shared header check to the decoder's error codes.
int checkHeader(const uint8_t* bytes, size_t size, bool jp2)
{
    const j2k::SizeLimits limits{J2K_MAX_PIXEL_BYTES / 4, kMaxTiles, kMaxTileComponents, kMaxComponents,
                                 kMaxCodingBytes};
    switch (j2k::CheckFile(bytes, size, jp2, limits)) {
    case j2k::SizeCheck::Ok:
        return J2K_OK;
    case j2k::SizeCheck::TooLarge:
        return J2K_ERR_TOO_LARGE;
    case j2k::SizeCheck::BadHeader:
        break;
    }
    return J2K_ERR_HEADER;
}

}  // namespace

struct J2K_Decoder {
    std::vector<uint8_t> bytes;
    bool jp2 = false;
    MemorySource source;
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;  // header only until decoded
    bool decoded = false;          // the codec has run; it cannot decode again
    int resolutions = 1;
    uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // canvas area from the header
    int pixelsReduce = -1;         // reduce factor of `pixels`, -1 = none
    std::vector<uint8_t> pixels;
    int32_t pixelsWidth = 0;
    int32_t pixelsHeight = 0;

    ~J2K_Decoder() { closeCodec(); }

    void closeCodec()
    {
        if (image)
            opj_image_destroy(image);
        if (stream)
            opj_stream_destroy(stream);
        if (codec)
            opj_destroy_codec(codec);
        image = nullptr;
        stream = nullptr;
        codec = nullptr;
        decoded = false;
    }

    // Sets up codec and stream over the bytes and reads the main header.
    int openCodec()
    {
        closeCodec();
        source = MemorySource{bytes.data(), bytes.size(), 0};
        codec = opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
        stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
        if (!codec || !stream)
            return J2K_ERR_MEMORY;
        opj_set_info_handler(codec, quietHandler, nullptr);
        opj_set_warning_handler(codec, quietHandler, nullptr);
        opj_set_error_handler(codec, quietHandler, nullptr);
        opj_stream_set_user_data(stream, &source, nullptr);
        opj_stream_set_user_data_length(stream, source.size);
        opj_stream_set_read_function(stream, readMemory);
        opj_stream_set_skip_function(stream, skipMemory);
        opj_stream_set_seek_function(stream, seekMemory);

        opj_dparameters_t params;
        opj_set_default_decoder_parameters(&params);
        if (!opj_setup_decoder(codec, &params))
            return J2K_ERR_HEADER;
        if (!opj_read_header(stream, codec, &image) || !image)
            return J2K_ERR_HEADER;
        return J2K_OK;
    }

    int32_t width(int reduce = 0) const { return reducedExtent(x0, x1, reduce); }
    int32_t height(int reduce = 0) const { return reducedExtent(y0, y1, reduce); }

    // Checks what the header promises before anything large is allocated.
    int checkHeader()
    {
        if (image->x1 <= image->x0 || image->y1 <= image->y0 || image->numcomps == 0 || !image->comps)
            return J2K_ERR_HEADER;
        // Each side is below 2^32, so the pixel count fits in 64 bits; the
        // byte count is compared by division so that nothing can wrap.
        const uint64_t pixelCount = uint64_t{image->x1 - image->x0} * uint64_t{image->y1 - image->y0};
        if (pixelCount > J2K_MAX_PIXEL_BYTES / 4)
            return J2K_ERR_TOO_LARGE;
        // The codec keeps a 32-bit sample for every component, used or not:
        // bound their sum too (four full-size components at most).
        uint64_t samples = 0;
        for (unsigned c = 0; c < image->numcomps; ++c) {
            const opj_image_comp_t& comp = image->comps[c];
            if (comp.dx == 0 || comp.dy == 0)
                return J2K_ERR_UNSUPPORTED;
            const uint64_t cw = (uint64_t{image->x1} + comp.dx - 1) / comp.dx - (uint64_t{image->x0} + comp.dx - 1) / comp.dx;
            const uint64_t ch = (uint64_t{image->y1} + comp.dy - 1) / comp.dy - (uint64_t{image->y0} + comp.dy - 1) / comp.dy;
            samples += cw * ch;
            if (samples > kMaxSamples)
                return J2K_ERR_TOO_LARGE;
        }
        x0 = image->x0;
        y0 = image->y0;
        x1 = image->x1;
        y1 = image->y1;
        if (!usableComponents())
            return J2K_ERR_UNSUPPORTED;
        // A reduce factor must exist in every component to be decodable.
        resolutions = 1;
        if (opj_codestream_info_v2_t* info = opj_get_cstr_info(codec)) {
            if (const opj_tccp_info_t* tccp = info->m_default_tile_info.tccp_info) {
                uint32_t fewest = tccp[0].numresolutions;
                for (unsigned c = 1; c < info->nbcomps; ++c)
                    fewest = std::min(fewest, tccp[c].numresolutions);
                resolutions = static_cast<int>(std::clamp<uint32_t>(fewest, 1, kMaxResolutions));
            }
            opj_destroy_cstr_info(&info);
        }
        return J2K_OK;
    }

    // The components the pixels are made of have a precision the conversion
    // handles and a sampling step. Checked again after decoding, because a
    // JP2 palette replaces the components with ones of its own precision.
    bool usableComponents() const
    {
        const unsigned used = std::min<unsigned>(image->numcomps, 4);
        for (unsigned c = 0; c < used; ++c) {
            const opj_image_comp_t& comp = image->comps[c];
            if (comp.prec < 1 || comp.prec > 31 || comp.dx == 0 || comp.dy == 0)
                return false;
        }
        return used > 0;
    }

    int decode(int reduce)
    {
        if (reduce == pixelsReduce)
            return J2K_OK;
        if (decoded) {
            // OpenJPEG decodes once per header read: start over for another factor.
            int result = openCodec();
            if (result == J2K_OK)
                result = checkHeader();
            if (result != J2K_OK)
                return result;
        }
        decoded = true;
        pixels.clear();
        pixelsReduce = -1;
        if (!opj_set_decoded_resolution_factor(codec, static_cast<OPJ_UINT32>(reduce)))
            return J2K_ERR_ARGUMENT;
        if (!opj_decode(codec, stream, image) || !opj_end_decompress(codec, stream))
            return J2K_ERR_DECODE;
        return convert(reduce);
    }

    // Turns the decoded components into B, G, R, A bytes.
    int convert(int reduce)
    {
        const int32_t w = width(reduce);
        const int32_t h = height(reduce);
        if (w <= 0 || h <= 0)
            return J2K_ERR_DECODE;
        if (!image->comps || !usableComponents())
            return J2K_ERR_UNSUPPORTED;
        const unsigned used = std::min<unsigned>(image->numcomps, 4);
        for (unsigned c = 0; c < used; ++c) {
            const opj_image_comp_t& comp = image->comps[c];
            if (!comp.data || comp.w == 0 || comp.h == 0)
                return J2K_ERR_DECODE;
        }
        try {
            pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        } catch (const std::bad_alloc&) {
            return J2K_ERR_MEMORY;
        }

        // Sample of component c at output pixel (x, y), scaled to 0..255.
        // Subsampled components are stretched over the image.
        auto sample = [&](unsigned c, int32_t x, int32_t y) -> uint8_t {
            const opj_image_comp_t& comp = image->comps[c];
            const uint32_t cx = comp.w == static_cast<uint32_t>(w)
                                    ? static_cast<uint32_t>(x)
                                    : static_cast<uint32_t>(uint64_t{static_cast<uint32_t>(x)} * comp.w / w);
            const uint32_t cy = comp.h == static_cast<uint32_t>(h)
                                    ? static_cast<uint32_t>(y)
                                    : static_cast<uint32_t>(uint64_t{static_cast<uint32_t>(y)} * comp.h / h);
            int64_t v = comp.data[static_cast<size_t>(std::min(cy, comp.h - 1)) * comp.w + std::min(cx, comp.w - 1)];
            if (comp.sgnd)
                v += int64_t{1} << (comp.prec - 1);
            const int64_t maxValue = (int64_t{1} << comp.prec) - 1;
            v = std::clamp<int64_t>(v, 0, maxValue);
            if (comp.prec >= 8)
                return static_cast<uint8_t>(v >> (comp.prec - 8));
            return static_cast<uint8_t>((v * 255 + maxValue / 2) / maxValue);
        };

        const bool ycc = used >= 3 && image->color_space == OPJ_CLRSPC_SYCC;
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* row = pixels.data() + static_cast<size_t>(y) * w * 4;
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* px = row + static_cast<size_t>(x) * 4;
                uint8_t r, g, b, a = 255;
                if (used <= 2) {
                    r = g = b = sample(0, x, y);
                    if (used == 2)
                        a = sample(1, x, y);
                } else {
                    r = sample(0, x, y);
                    g = sample(1, x, y);
                    b = sample(2, x, y);
                    if (ycc) {
                        const double yy = r, cb = g - 128.0, cr = b - 128.0;
                        r = clampByte(yy + 1.402 * cr);
                        g = clampByte(yy - 0.344136 * cb - 0.714136 * cr);
                        b = clampByte(yy + 1.772 * cb);
                    }
                    if (used == 4)
                        a = sample(3, x, y);
                }
                px[0] = b;
                px[1] = g;
                px[2] = r;
                px[3] = a;
            }
        }
        pixelsReduce = reduce;
        pixelsWidth = w;
        pixelsHeight = h;
        return J2K_OK;
    }
};

J2K_Handle J2K_OpenMemory(const void* data, size_t size)
{
    g_lastError = J2K_OK;
    if (!data || size == 0) {
        g_lastError = J2K_ERR_ARGUMENT;
        return nullptr;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    bool jp2;
    if (size >= sizeof j2k::kJp2Signature && std::memcmp(bytes, j2k::kJp2Signature, sizeof j2k::kJp2Signature) == 0)
        jp2 = true;
    else if (size >= sizeof j2k::kCodestreamStart &&
             std::memcmp(bytes, j2k::kCodestreamStart, sizeof j2k::kCodestreamStart) == 0)
        jp2 = false;
    else {
        g_lastError = J2K_ERR_FORMAT;
        return nullptr;
    }

    // The codestream's size marker is checked here, before the codec reads
    // the header and allocates its tile records.
    const int sizeCheck = checkHeader(bytes, size, jp2);
    if (sizeCheck != J2K_OK) {
        g_lastError = sizeCheck;
        return nullptr;
    }

    try {
        auto decoder = std::make_unique<J2K_Decoder>();
        decoder->jp2 = jp2;
        decoder->bytes.assign(bytes, bytes + size);
        int result = decoder->openCodec();
        if (result == J2K_OK)
            result = decoder->checkHeader();
        if (result != J2K_OK) {
            g_lastError = result;
            return nullptr;
        }
        return decoder.release();
    } catch (const std::bad_alloc&) {
        g_lastError = J2K_ERR_MEMORY;
        return nullptr;
    }
}

int J2K_getLastError()
{
    return g_lastError;
}

const char* J2K_getErrorStr(int code)
{
    switch (code) {
    case J2K_OK: return "no error";
    case J2K_ERR_ARGUMENT: return "invalid argument";
    case J2K_ERR_FORMAT: return "not a JPEG-2000 file";
    case J2K_ERR_HEADER: return "invalid JPEG-2000 header";
    case J2K_ERR_TOO_LARGE: return "image too large";
    case J2K_ERR_UNSUPPORTED: return "unsupported component layout or precision";
    case J2K_ERR_DECODE: return "corrupt or truncated image data";
    case J2K_ERR_MEMORY: return "out of memory";
    case J2K_WARN_RESOLUTION: return "resolution not available, full size used";
    default: return "unknown error";
    }
}

int J2K_GetInfoEx(J2K_Handle handle, J2K_Info* info)
{
    if (!handle || !handle->image || !info)
        return J2K_ERR_ARGUMENT;
    info->width = handle->width();
    info->height = handle->height();
    info->components = static_cast<int32_t>(handle->image->numcomps);
    info->precision = static_cast<int32_t>(handle->image->comps[0].prec);
    info->resolutions = handle->resolutions;
    info->jp2 = handle->jp2 ? 1 : 0;
    return J2K_OK;
}

int J2K_GetResolutionDimensionsByStr(J2K_Handle handle, const char* resolution, int32_t* width,
                                     int32_t* height)
{
    if (!handle || !handle->image || !width || !height)
        return J2K_ERR_ARGUMENT;
    int reduce = 0;
    int result = J2K_OK;
    if (!parseReduce(resolution, reduce) || reduce >= handle->resolutions) {
        reduce = 0;
        result = J2K_WARN_RESOLUTION;
    }
    *width = handle->width(reduce);
    *height = handle->height(reduce);
    return result;
}

int J2K_Decode(J2K_Handle handle, uint8_t** buffer, uint32_t* size, const char* options, int32_t* pitch)
{
    if (!handle || !buffer || !size || !pitch)
        return J2K_ERR_ARGUMENT;
    int reduce = 0;
    if (!parseReduce(options, reduce) || reduce >= handle->resolutions)
        return J2K_ERR_ARGUMENT;
    if (!handle->image)
        return J2K_ERR_DECODE;  // an earlier restart failed
    int result;
    try {
        result = handle->decode(reduce);
    } catch (const std::bad_alloc&) {
        result = J2K_ERR_MEMORY;
    }
    if (result != J2K_OK) {
        handle->pixels.clear();
        handle->pixelsReduce = -1;
        return result;
    }
    *buffer = handle->pixels.data();
    *size = static_cast<uint32_t>(handle->pixels.size());
    *pitch = handle->pixelsWidth * 4;
    return J2K_OK;
}

void J2K_Close(J2K_Handle handle)
{
    delete handle;
}

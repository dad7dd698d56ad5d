/*
 * Encodes a canvas's 8-bit RGBA pixels as a JP2 file held in a byte vector, with OpenJPEG writing
 * through callbacks into a growable Sink. encode builds an OpenJPEG image of three or four
 * components, asks for one layer with a zero rate and streams the result into `out`. Stream, codec
 * and image are freed on every path.
 */
#include "tools/contentgen/Jp2Writer.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>

namespace {

// `pos` is the stream's cursor; a seek back followed by a write overwrites bytes already in
// `bytes`.
struct Sink {
    std::vector<uint8_t>* bytes;
    size_t pos = 0;
};

void grow(Sink& sink, size_t size)
{
    // Only ever enlarges, so seeking or skipping past the end leaves zero-filled space.
    if (size > sink.bytes->size())
        sink.bytes->resize(size);
}

OPJ_SIZE_T writeSink(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    grow(*sink, sink->pos + count);
    std::memcpy(sink->bytes->data() + sink->pos, buffer, count);
    sink->pos += count;
    return count;
}

OPJ_OFF_T skipSink(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    // A backward skip past the start is refused with -1.
    if (count < 0 && static_cast<size_t>(-count) > sink->pos)
        return -1;
    sink->pos = static_cast<size_t>(static_cast<OPJ_OFF_T>(sink->pos) + count);
    grow(*sink, sink->pos);
    return count;
}

OPJ_BOOL seekSink(OPJ_OFF_T target, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    if (target < 0)
        return OPJ_FALSE;
    sink->pos = static_cast<size_t>(target);
    grow(*sink, sink->pos);
    return OPJ_TRUE;
}

void quiet(const char*, void*) {}

}  // namespace

bool Jp2Writer::encode(const Canvas& canvas, std::vector<uint8_t>& out, std::string& error, bool withAlpha)
{
    out.clear();
    const int w = canvas.width(), h = canvas.height();
    opj_image_cmptparm_t params[4];
    // All four parameter sets are filled; opj_image_create reads only the first `components`.
    std::memset(params, 0, sizeof params);
    for (auto& p : params) {
        p.dx = p.dy = 1;
        p.w = static_cast<OPJ_UINT32>(w);
        p.h = static_cast<OPJ_UINT32>(h);
        p.prec = 8;
    }
    const int components = withAlpha ? 4 : 3;
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(components), params, OPJ_CLRSPC_SRGB);
    if (!image) {
        error = "cannot create the JPEG-2000 image";
        return false;
    }
    image->x1 = static_cast<OPJ_UINT32>(w);
    image->y1 = static_cast<OPJ_UINT32>(h);
    if (withAlpha)
        image->comps[3].alpha = 1;
    const auto& px = canvas.pixels();
    // Canvas pixels are interleaved 4 bytes each; with three components the alpha byte is skipped.
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
        for (int c = 0; c < components; ++c)
            image->comps[c].data[i] = px[i * 4 + c];

    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1;
    cp.tcp_rates[0] = 0;
    cp.cp_disto_alloc = 1;
    cp.tcp_mct = 1;
    int levels = 1;
    // One resolution level per halving of the shorter side, up to 6: an 8x16 image gives 4 (8, 4,
    // 2, 1), a 1x1 image gives 1.
    while (levels < 6 && (std::min(w, h) >> levels) > 0)
        ++levels;
    cp.numresolution = levels;

    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    Sink sink{&out};
    bool ok = codec && stream;
    if (ok) {
        // Messages are silenced; a failure reports only the generic error below.
        opj_set_info_handler(codec, quiet, nullptr);
        opj_set_warning_handler(codec, quiet, nullptr);
        opj_set_error_handler(codec, quiet, nullptr);
        opj_stream_set_user_data(stream, &sink, nullptr);
        opj_stream_set_write_function(stream, writeSink);
        opj_stream_set_skip_function(stream, skipSink);
        opj_stream_set_seek_function(stream, seekSink);
        ok = opj_setup_encoder(codec, &cp, image) && opj_start_compress(codec, image, stream) &&
             opj_encode(codec, stream) && opj_end_compress(codec, stream);
    }
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!ok) {
        error = "JPEG-2000 encoding failed";
        // A failed encode leaves `out` empty rather than holding a partial file.
        out.clear();
    }
    return ok;
}

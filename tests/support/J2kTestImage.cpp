/*
 * Encodes a J2kTestImage with OpenJPEG into a byte vector. Component parameters come from the
 * image, with the second and third components subsampled when chromaStep is above 1. The samples
 * are copied in, and lossless encoder parameters are chosen. The codec then writes through a
 * stream whose write, skip and seek callbacks grow a MemorySink. The sink is the stream's user
 * data, so it must outlive the compress calls, and the bytes returned are whatever was written
 * even when encoding failed.
 */
#include "tests/support/J2kTestImage.h"

#include <gtest/gtest.h>
#include <openjpeg.h>

#include <algorithm>
#include <cstring>

namespace {

// Growable output for the encoder.
struct MemorySink {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

OPJ_SIZE_T writeSink(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    // The buffer grows only when a write runs past its end: pos 10, size 12 and count 5 make it
    // 15; writes after a seek back overwrite in place.
    if (sink->pos + count > sink->bytes.size())
        sink->bytes.resize(sink->pos + count);
    std::memcpy(sink->bytes.data() + sink->pos, buffer, count);
    sink->pos += count;
    return count;
}

OPJ_OFF_T skipSink(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    // Skips and seeks may land past the end; the resize fills the gap with zero bytes.
    sink->pos += static_cast<size_t>(count);
    if (sink->pos > sink->bytes.size())
        sink->bytes.resize(sink->pos);
    return count;
}

OPJ_BOOL seekSink(OPJ_OFF_T target, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    sink->pos = static_cast<size_t>(target);
    if (sink->pos > sink->bytes.size())
        sink->bytes.resize(sink->pos);
    return OPJ_TRUE;
}

}  // namespace

std::vector<uint8_t> EncodeJ2k(const J2kTestImage& img, bool jp2)
{
    std::vector<opj_image_cmptparm_t> params(static_cast<size_t>(img.components));
    for (size_t c = 0; c < params.size(); ++c) {
        auto& p = params[c];
        std::memset(&p, 0, sizeof p);
        // Components 1 and 2 take chromaStep and the others full size; the ceiling division gives
        // width 5 with step 2 a plane 3 wide.
        const int step = (c == 1 || c == 2) ? img.chromaStep : 1;
        p.dx = p.dy = static_cast<OPJ_UINT32>(step);
        p.w = static_cast<OPJ_UINT32>((img.width + step - 1) / step);
        p.h = static_cast<OPJ_UINT32>((img.height + step - 1) / step);
        p.prec = static_cast<OPJ_UINT32>(img.precision);
        p.sgnd = img.sgnd;
    }
    const OPJ_COLOR_SPACE space = img.components < 3 ? OPJ_CLRSPC_GRAY
                                  : img.chromaStep > 1 ? OPJ_CLRSPC_SYCC
                                                       : OPJ_CLRSPC_SRGB;
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(img.components), params.data(), space);
    if (!image) {
        ADD_FAILURE() << "opj_image_create";
        return {};
    }
    image->x1 = static_cast<OPJ_UINT32>(img.width);
    image->y1 = static_cast<OPJ_UINT32>(img.height);
    for (int c = 0; c < img.components; ++c) {
        std::copy(img.planes[c].begin(), img.planes[c].end(), image->comps[c].data);
        // The alpha flag goes on the fourth component, or on the second of a two-component image.
        if (c == 3 || (c == 1 && img.components == 2))
            image->comps[c].alpha = 1;
    }

    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1;
    cp.tcp_rates[0] = 0;  // lossless
    cp.cp_disto_alloc = 1;
    // Adds resolution levels, up to 6, while the smaller side over the step still has a bit left
    // after shifting: a smaller side of 20 with step 1 stops at 5 levels, since 20 shifted right
    // by 5 is 0.
    int levels = 1;
    while (levels < 6 && ((std::min(img.width, img.height) / img.chromaStep) >> levels) > 0)
        ++levels;
    cp.numresolution = levels;
    // The colour transform needs components of one size.
    cp.tcp_mct = img.components >= 3 && img.chromaStep == 1 ? 1 : 0;
    if (img.tileSize > 0) {
        cp.tile_size_on = OPJ_TRUE;
        cp.cp_tdx = cp.cp_tdy = img.tileSize;
        // Resolution levels a tile can hold: each halves the tile's sides.
        while (cp.numresolution > 1 && (img.tileSize >> (cp.numresolution - 1)) == 0)
            --cp.numresolution;
    }

    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    EXPECT_TRUE(opj_setup_encoder(codec, &cp, image));
    MemorySink sink;
    // OPJ_FALSE makes this an output stream, fed only through the callbacks set below.
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, writeSink);
    opj_stream_set_skip_function(stream, skipSink);
    opj_stream_set_seek_function(stream, seekSink);
    const bool ok =
        opj_start_compress(codec, image, stream) && opj_encode(codec, stream) && opj_end_compress(codec, stream);
    EXPECT_TRUE(ok);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return sink.bytes;
}

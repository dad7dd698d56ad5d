#include "tests/media/ImageFixtures.h"

#include <gtest/gtest.h>
#include <openjpeg.h>

#include <algorithm>
#include <cstring>

#include "imagecodec/Raster.h"

namespace {

struct MemorySink {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

OPJ_SIZE_T WriteSink(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    if (sink->pos + count > sink->bytes.size())
        sink->bytes.resize(sink->pos + count);
    std::memcpy(sink->bytes.data() + sink->pos, buffer, count);
    sink->pos += count;
    return count;
}

OPJ_OFF_T SkipSink(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    sink->pos += static_cast<size_t>(count);
    if (sink->pos > sink->bytes.size())
        sink->bytes.resize(sink->pos);
    return count;
}

OPJ_BOOL SeekSink(OPJ_OFF_T target, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    sink->pos = static_cast<size_t>(target);
    if (sink->pos > sink->bytes.size())
        sink->bytes.resize(sink->pos);
    return OPJ_TRUE;
}

}  // namespace

std::vector<uint8_t> EncodeJp2(int width, int height, const std::vector<Rgba8>& pixels)
{
    opj_image_cmptparm_t params[4];
    for (auto& p : params) {
        std::memset(&p, 0, sizeof p);
        p.dx = p.dy = 1;
        p.w = static_cast<OPJ_UINT32>(width);
        p.h = static_cast<OPJ_UINT32>(height);
        p.prec = 8;
    }
    opj_image_t* image = opj_image_create(4, params, OPJ_CLRSPC_SRGB);
    if (!image) {
        ADD_FAILURE() << "opj_image_create";
        return {};
    }
    image->x1 = static_cast<OPJ_UINT32>(width);
    image->y1 = static_cast<OPJ_UINT32>(height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        image->comps[0].data[i] = pixels[i].r;
        image->comps[1].data[i] = pixels[i].g;
        image->comps[2].data[i] = pixels[i].b;
        image->comps[3].data[i] = pixels[i].a;
    }
    image->comps[3].alpha = 1;

    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1;
    cp.tcp_rates[0] = 0;  // lossless
    cp.cp_disto_alloc = 1;
    int levels = 1;
    while (levels < 6 && (std::min(width, height) >> levels) > 0)
        ++levels;
    cp.numresolution = levels;
    cp.tcp_mct = 1;

    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    EXPECT_TRUE(opj_setup_encoder(codec, &cp, image));
    MemorySink sink;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, WriteSink);
    opj_stream_set_skip_function(stream, SkipSink);
    opj_stream_set_seek_function(stream, SeekSink);
    const bool ok =
        opj_start_compress(codec, image, stream) && opj_encode(codec, stream) && opj_end_compress(codec, stream);
    EXPECT_TRUE(ok);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return sink.bytes;
}

std::vector<uint8_t> EncodeGif(int width, int height, const std::vector<uint8_t>& indices,
                               const std::vector<Rgba8>& palette)
{
    CRaster image(0);
    if (!image.Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8, 0)) {
        ADD_FAILURE() << "CRaster::Create";
        return {};
    }
    for (size_t i = 0; i < palette.size() && i < 256; ++i)
        image.SetPaletteColor(static_cast<uint8_t>(i), palette[i].r, palette[i].g, palette[i].b);
    // The image stores rows bottom-up.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixelIndex(x, height - 1 - y, indices[static_cast<size_t>(y * width + x)]);
    uint8_t* buffer = nullptr;
    int32_t size = 0;
    if (!image.Encode(buffer, size, 2)) {
        ADD_FAILURE() << "GIF encoding failed";
        return {};
    }
    std::vector<uint8_t> bytes(buffer, buffer + size);
    CRaster::FreeMemory(buffer);
    return bytes;
}

std::vector<uint8_t> EncodeGreyGif(int width, int height, const std::vector<uint8_t>& greys)
{
    std::vector<Rgba8> palette(256);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        palette[static_cast<size_t>(i)] = {v, v, v, 255};
    }
    return EncodeGif(width, height, greys, palette);
}

Rgba8 FromBgra(uint32_t bgra)
{
    return {static_cast<uint8_t>(bgra >> 16), static_cast<uint8_t>(bgra >> 8), static_cast<uint8_t>(bgra),
            static_cast<uint8_t>(bgra >> 24)};
}

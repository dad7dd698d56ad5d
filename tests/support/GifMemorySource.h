// A GIF file held in memory as giflib's input: hand the source to DGifOpen
// as its user data with GifMemorySource::Read as the read function. Reads
// stop at the end of the bytes. Only for code that links giflib itself.
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

struct GifMemorySource {
    const std::vector<uint8_t>* data;
    size_t pos = 0;

    static int Read(GifFileType* gif, GifByteType* dst, int n)
    {
        auto* source = static_cast<GifMemorySource*>(gif->UserData);
        const size_t k = std::min(source->data->size() - source->pos, static_cast<size_t>(std::max(n, 0)));
        std::memcpy(dst, source->data->data() + source->pos, k);
        source->pos += k;
        return static_cast<int>(k);
    }
};

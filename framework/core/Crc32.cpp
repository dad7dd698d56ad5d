#include "framework/core/Crc32.h"

#include <algorithm>

#include <zlib.h>

namespace GF {

uint32_t Crc32(std::span<const uint8_t> bytes)
{
    // zlib takes lengths as uInt: feed large blocks in pieces.
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t done = 0;
    while (done < bytes.size()) {
        const size_t piece = std::min<size_t>(bytes.size() - done, 1u << 30);
        crc = crc32(crc, bytes.data() + done, static_cast<uInt>(piece));
        done += piece;
    }
    return static_cast<uint32_t>(crc);
}

}  // namespace GF

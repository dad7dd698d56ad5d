// Feeds arbitrary bytes to the save-data decoders: every reader must stop at
// the end of the data without over-reading or allocating for a bogus length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/DataEncoding.h"
#include "framework/core/MemoryInputStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the order of reads, so that every reader meets
    // every kind of data.
    const uint8_t plan = data[0];
    GF::CMemoryInputStream in(data + 1, size - 1);
    for (int step = 0; step < 64 && in.Remaining() > 0; ++step) {
        bool ok = false;
        switch ((plan + step) % 7) {
        case 0: { int32_t v; ok = GF::ReadInt32BE(in, v); break; }
        case 1: { int16_t v; ok = GF::ReadInt16BE(in, v); break; }
        case 2: { int32_t v; ok = GF::ReadInt32LE(in, v); break; }
        case 3: { float v; ok = GF::ReadFloatLE(in, v); break; }
        case 4: { uint32_t v; ok = GF::ReadLength7Bit(in, v); break; }
        case 5: { std::string s; ok = GF::ReadString(in, s); break; }
        default: { std::u16string s; ok = GF::ReadWString(in, s); break; }
        }
        if (!ok)
            break;
    }
    return 0;
}

// Feeds arbitrary bytes to the level-file reader: it must refuse or accept
// without reading past the data, allocating for a bogus count or leaving a
// record the field cannot use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/core/MemoryInputStream.h"
#include "game/common/files/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GF::CMemoryInputStream in(data, size);
    LevelData level;
    if (ReadLevelData(in, "fuzz.bin", level)) {
        // What the reader accepts, the field can divide by.
        if (!(level.time > 0.0f) || !std::isfinite(level.time) || level.threshold1 <= 0 ||
            level.threshold2 <= level.threshold1 || level.threshold3 <= level.threshold2)
            std::abort();
        for (const OrderRecord& order : level.orders)
            if (order.kind != OrderKind::Ordinary && order.kind != OrderKind::Silver && order.kind != OrderKind::Gold &&
                order.kind != OrderKind::Special)
                std::abort();
    }
    return 0;
}

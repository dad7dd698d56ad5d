// Feeds arbitrary bytes to the object-description reader and tests points
// against every mask it accepts.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/MemoryInputStream.h"
#include "game/common/files/ObjectDescriptRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GF::CMemoryInputStream in(data, size);
    std::vector<GF::THolder<CObjectDescript>> read;
    // A refused input ends the run here, so only descriptions the reader accepts have their masks
    // probed.
    if (!ReadObjectDescripts(in, "fuzz.obj", read))
        return 0;
    for (const GF::THolder<CObjectDescript>& descript : read) {
        const CMask& mask = *descript->mask;
        // Points lie just outside, on and inside each edge, shifted by the mask's origin; for a
        // width of 4 the x values are -1, 0, 0.5, 3 and 4, so Hit meets both in-range and
        // out-of-range coordinates.
        for (float x : {-1.0f, 0.0f, 0.5f, float(mask.Width()) - 1.0f, float(mask.Width())})
            for (float y : {-1.0f, 0.0f, float(mask.Height()) - 1.0f, float(mask.Height())})
                mask.Hit(x + float(mask.OriginX()), y + float(mask.OriginY()));
    }
    return 0;
}

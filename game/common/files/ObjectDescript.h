// CObjectDescript: the description of one kitchen object (an ingredient
// store or a device) from "Binary\objects.obj": its name, device kind,
// display name (which is also the ingredient's identity), work sound and
// hit mask.
//
// Record layout (little-endian, strings with 7-bit lengths, wide strings
// in UTF-16 units high byte first):
//   record word (int32, ignored), name, device kind (int8), display name
//   (wide), sound name, mask {width, height, origin x, origin y (int32),
//   width x height bytes}
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/Holder.h"
#include "framework/core/InputStream.h"
#include "framework/core/RefCount.h"
#include "game/common/files/Mask.h"

class CObjectDescript : public GF::CRefCount {
public:
    // Device kinds: 0 an ingredient store; anything else a device, 1 one at
    // which the cook stands while it works.
    static constexpr int32_t kIngredientStore = 0;
    static constexpr int32_t kStandingDevice = 1;

    GF::THolder<CMask> mask;
    std::string name;
    std::string soundName;
    std::u16string displayName;
    int32_t deviceKind = 0;
};

// Reads one record after its record word. An empty holder (with a log
// line) when the data ends early or the mask is damaged.
GF::THolder<CObjectDescript> ReadObjectDescript(GF::CInputStream& in);

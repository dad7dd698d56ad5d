// GF::ISprite (interface id 5): the image of a sprite object as game code
// sees it: the colour of its corners.
#pragma once

#include <cstdint>

#include "framework/core/RefCount.h"

namespace GF {

class ISprite : public virtual IBase {
public:
    // The first corner's colour; opaque white without an image.
    virtual uint32_t GetColor() = 0;
    // Tints all four corners and switches the image to additive colour
    // (blend value 3); nothing without an image.
    virtual void SetColor(uint32_t argb) = 0;
};

}  // namespace GF

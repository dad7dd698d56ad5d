// The description of a sprite: a drawable whose "IDResource" keys are image
// ids of the registry; its player is the sprite object.
#pragma once

#include "framework/resources/DrawableObjectData.h"

namespace GF::Eng {

class CSpriteObjectData : public CDrawableObjectData {
public:
    using CDrawableObjectData::CDrawableObjectData;
    THolder<IObjectAnimation> CreateObjectAnimation() override;
};

}  // namespace GF::Eng

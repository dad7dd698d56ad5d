// The description of a text sprite: a drawable whose "IDResource" keys are
// text-description ids of the registry; its player is the text-sprite object.
#pragma once

#include "framework/resources/DrawableObjectData.h"

namespace GF::Eng {

class CTextSpriteObjectData : public CDrawableObjectData {
public:
    using CDrawableObjectData::CDrawableObjectData;
    THolder<IObjectAnimation> CreateObjectAnimation() override;
};

}  // namespace GF::Eng

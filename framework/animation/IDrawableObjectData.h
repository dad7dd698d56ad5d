// GF::IDrawableObjectData: the description of a drawable (sprite or text
// sprite) as its player reads it: substituted animations, colour, blend,
// flip and placement keys, command substitutions and parameter modifiers.
// Its two kinds differ only in their player and in what their "IDResource"
// keys name (images or text descriptions).
#pragma once

#include "framework/animation/IObjectData.h"
#include "framework/animation/ISubstAnimationDescription.h"
#include "framework/animation/KeyLists.h"

namespace GF {

class IDrawableObjectData : public IObjectData {
public:
    // The substitution at the index; empty outside the list.
    virtual THolder<ISubstAnimationDescription> GetSubstAnimation(int index) = 0;
    virtual int GetSubstAnimationCount() = 0;
    virtual TKeyListHolder<ColorKey> GetColorKeys() = 0;
    virtual TKeyListHolder<BlendKey> GetBlendKeys() = 0;
    virtual TKeyListHolder<FlipKey> GetFlipKeys() = 0;
    virtual TKeyListHolder<HotspotKey> GetHotspotKeys() = 0;
    virtual TKeyListHolder<OffsetKey> GetOffsetKeys() = 0;
    virtual TKeyListHolder<LayerKey> GetLayerKeys() = 0;
    virtual TKeyListHolder<OpaqueKey> GetOpaqueKeys() = 0;
    virtual TKeyListHolder<RotateKey> GetRotateKeys() = 0;
    virtual TKeyListHolder<ScaleKey> GetScaleKeys() = 0;
    virtual THolder<Eng::ParamModifierList> GetParamModifiers() = 0;
    virtual THolder<CommandSubstList> GetCommandSubstAnimations() = 0;
};

}  // namespace GF

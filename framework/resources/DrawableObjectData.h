// GF::Eng::CDrawableObjectData: the description of a drawable (sprite or
// text sprite) as the description script fills it; the players read it
// through GF::IDrawableObjectData.
#pragma once

#include "framework/animation/IDrawableObjectData.h"
#include "framework/resources/ObjectData.h"
#include "framework/resources/SubstAnimationDescription.h"

namespace GF::Eng {

// Each key list and the two data lists are made only when the script first fills them, so a getter
// returns an empty holder for a parameter this drawable never keys. The substitutions are a plain
// vector filled directly.
class CDrawableObjectData : public TObjectData<IDrawableObjectData> {
public:
    explicit CDrawableObjectData(std::string name) : TObjectData(std::move(name)) {}

    THolder<ISubstAnimationDescription> GetSubstAnimation(int index) override;
    // The count is cast to int to match the interface; the indices from 0 below it are the ones
    // GetSubstAnimation accepts.
    int GetSubstAnimationCount() override { return static_cast<int>(m_substitutions.size()); }
    TKeyListHolder<ColorKey> GetColorKeys() override { return m_color.Holder(); }
    TKeyListHolder<BlendKey> GetBlendKeys() override { return m_blend.Holder(); }
    TKeyListHolder<FlipKey> GetFlipKeys() override { return m_flip.Holder(); }
    TKeyListHolder<HotspotKey> GetHotspotKeys() override { return m_hotspot.Holder(); }
    TKeyListHolder<OffsetKey> GetOffsetKeys() override { return m_offset.Holder(); }
    TKeyListHolder<LayerKey> GetLayerKeys() override { return m_layer.Holder(); }
    TKeyListHolder<OpaqueKey> GetOpaqueKeys() override { return m_opaque.Holder(); }
    TKeyListHolder<RotateKey> GetRotateKeys() override { return m_rotate.Holder(); }
    TKeyListHolder<ScaleKey> GetScaleKeys() override { return m_scale.Holder(); }
    THolder<ParamModifierList> GetParamModifiers() override { return m_modifiers.Holder(); }
    // Like the key getters, this returns the holder as it is now, so a player bound before the
    // list was made sees none.
    THolder<CommandSubstList> GetCommandSubstAnimations() override { return m_commandSubst.Holder(); }

    // Indexed by GetSubstAnimation, in the order the entries were added.
    std::vector<THolder<ISubstAnimationDescription>> m_substitutions;
    TKeyListSlot<ColorKey> m_color;
    TKeyListSlot<BlendKey> m_blend;
    TKeyListSlot<FlipKey> m_flip;
    TKeyListSlot<HotspotKey> m_hotspot;
    TKeyListSlot<OffsetKey> m_offset;
    TKeyListSlot<LayerKey> m_layer;
    TKeyListSlot<OpaqueKey> m_opaque;
    TKeyListSlot<RotateKey> m_rotate;
    TKeyListSlot<ScaleKey> m_scale;
    // Made on first use through operator* or operator->, like the key slots.
    TDataList<std::vector<CCommandSubstAnimation>> m_commandSubst;
    TDataList<std::vector<CParamModifierData>> m_modifiers;
};

}  // namespace GF::Eng

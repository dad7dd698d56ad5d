// GF::Eng::CDrawableObjectData: the description of a drawable (sprite or
// text sprite) as the description script fills it; the players read it
// through GF::IDrawableObjectData.
#pragma once

#include "framework/animation/IDrawableObjectData.h"
#include "framework/resources/ObjectData.h"
#include "framework/resources/SubstAnimationDescription.h"

namespace GF::Eng {

class CDrawableObjectData : public TObjectData<IDrawableObjectData> {
public:
    explicit CDrawableObjectData(std::string name) : TObjectData(std::move(name)) {}

    THolder<ISubstAnimationDescription> GetSubstAnimation(int index) override;
    int GetSubstAnimationCount() override { return static_cast<int>(m_substitutions.size()); }
    TKeyListHolder<ColorKey> GetColorKeys() override { return m_color; }
    TKeyListHolder<BlendKey> GetBlendKeys() override { return m_blend; }
    TKeyListHolder<FlipKey> GetFlipKeys() override { return m_flip; }
    TKeyListHolder<HotspotKey> GetHotspotKeys() override { return m_hotspot; }
    TKeyListHolder<OffsetKey> GetOffsetKeys() override { return m_offset; }
    TKeyListHolder<LayerKey> GetLayerKeys() override { return m_layer; }
    TKeyListHolder<OpaqueKey> GetOpaqueKeys() override { return m_opaque; }
    TKeyListHolder<RotateKey> GetRotateKeys() override { return m_rotate; }
    TKeyListHolder<ScaleKey> GetScaleKeys() override { return m_scale; }
    THolder<ParamModifierList> GetParamModifiers() override { return m_modifiers; }
    THolder<CommandSubstList> GetCommandSubstAnimations() override { return m_commandSubst; }

    std::vector<THolder<ISubstAnimationDescription>> m_substitutions;
    const TKeyListHolder<ColorKey> m_color = CreateContainerRef<std::vector<ColorKey>>();
    const TKeyListHolder<BlendKey> m_blend = CreateContainerRef<std::vector<BlendKey>>();
    const TKeyListHolder<FlipKey> m_flip = CreateContainerRef<std::vector<FlipKey>>();
    const TKeyListHolder<HotspotKey> m_hotspot = CreateContainerRef<std::vector<HotspotKey>>();
    const TKeyListHolder<OffsetKey> m_offset = CreateContainerRef<std::vector<OffsetKey>>();
    const TKeyListHolder<LayerKey> m_layer = CreateContainerRef<std::vector<LayerKey>>();
    const TKeyListHolder<OpaqueKey> m_opaque = CreateContainerRef<std::vector<OpaqueKey>>();
    const TKeyListHolder<RotateKey> m_rotate = CreateContainerRef<std::vector<RotateKey>>();
    const TKeyListHolder<ScaleKey> m_scale = CreateContainerRef<std::vector<ScaleKey>>();
    const THolder<CommandSubstList> m_commandSubst = CreateContainerRef<std::vector<CCommandSubstAnimation>>();
    const THolder<ParamModifierList> m_modifiers = CreateContainerRef<std::vector<CParamModifierData>>();
};

}  // namespace GF::Eng

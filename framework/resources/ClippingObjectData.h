// The description of a clipping area: placement keys and parameter
// modifiers; its player is the clipping object.
#pragma once

#include "framework/animation/IObjectData.h"
#include "framework/resources/ObjectData.h"

namespace GF {

class IClippingObjectData : public IObjectData {
public:
    virtual TKeyListHolder<OffsetKey> GetOffsetKeys() = 0;
    virtual TKeyListHolder<LayerKey> GetLayerKeys() = 0;
    virtual TKeyListHolder<HotspotKey> GetHotspotKeys() = 0;
    virtual TKeyListHolder<ScaleKey> GetScaleKeys() = 0;
    virtual THolder<Eng::ParamModifierList> GetParamModifiers() = 0;
};

namespace Eng {

class CClippingObjectData : public TObjectData<IClippingObjectData> {
public:
    // The script does not keep a clipping area's name.
    CClippingObjectData() : TObjectData({}) {}

    THolder<IObjectAnimation> CreateObjectAnimation() override;
    TKeyListHolder<OffsetKey> GetOffsetKeys() override { return m_offset; }
    TKeyListHolder<LayerKey> GetLayerKeys() override { return m_layer; }
    TKeyListHolder<HotspotKey> GetHotspotKeys() override { return m_hotspot; }
    TKeyListHolder<ScaleKey> GetScaleKeys() override { return m_scale; }
    THolder<ParamModifierList> GetParamModifiers() override { return m_modifiers; }

    const TKeyListHolder<OffsetKey> m_offset = CreateContainerRef<std::vector<OffsetKey>>();
    const TKeyListHolder<LayerKey> m_layer = CreateContainerRef<std::vector<LayerKey>>();
    const TKeyListHolder<HotspotKey> m_hotspot = CreateContainerRef<std::vector<HotspotKey>>();
    const TKeyListHolder<ScaleKey> m_scale = CreateContainerRef<std::vector<ScaleKey>>();
    const THolder<ParamModifierList> m_modifiers = CreateContainerRef<std::vector<CParamModifierData>>();
};

}  // namespace Eng
}  // namespace GF

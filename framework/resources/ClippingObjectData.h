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
    TKeyListHolder<OffsetKey> GetOffsetKeys() override { return m_offset.Holder(); }
    TKeyListHolder<LayerKey> GetLayerKeys() override { return m_layer.Holder(); }
    TKeyListHolder<HotspotKey> GetHotspotKeys() override { return m_hotspot.Holder(); }
    TKeyListHolder<ScaleKey> GetScaleKeys() override { return m_scale.Holder(); }
    THolder<ParamModifierList> GetParamModifiers() override { return m_modifiers.Holder(); }

    TKeyListSlot<OffsetKey> m_offset;
    TKeyListSlot<LayerKey> m_layer;
    TKeyListSlot<HotspotKey> m_hotspot;
    TKeyListSlot<ScaleKey> m_scale;
    TDataList<std::vector<CParamModifierData>> m_modifiers;
};

}  // namespace Eng
}  // namespace GF

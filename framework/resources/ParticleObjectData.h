// The description of a particle system: blend, placement, opacity, particle
// command and particle-sprite keys and parameter modifiers; its "IDResource"
// keys are particle-system ids.
#pragma once

#include "framework/animation/IObjectData.h"
#include "framework/resources/ObjectData.h"

namespace GF {

// Adds to the common object data the key lists that a particle player reads; each getter may
// return an empty holder when the description never keyed that parameter.
class IParticleObjectData : public IObjectData {
public:
    virtual TKeyListHolder<BlendKey> GetBlendKeys() = 0;
    virtual TKeyListHolder<OffsetKey> GetOffsetKeys() = 0;
    virtual TKeyListHolder<LayerKey> GetLayerKeys() = 0;
    virtual TKeyListHolder<OpaqueKey> GetOpaqueKeys() = 0;
    virtual TKeyListHolder<ParticleCommandKey> GetParticleCommandKeys() = 0;
    // Uses the IDResourceKey type, but it is a separate list from GetIDResourceKeys, which holds
    // the particle-system ids.
    virtual TKeyListHolder<IDResourceKey> GetParticleSpriteKeys() = 0;
    virtual THolder<Eng::ParamModifierList> GetParamModifiers() = 0;
};

namespace Eng {

// Built without a name, so GetName gives an empty string and the factory's missing-player log
// shows empty quotes.
class CParticleObjectData : public TObjectData<IParticleObjectData> {
public:
    // The script does not keep a particle system's name.
    CParticleObjectData() : TObjectData({}) {}

    THolder<IObjectAnimation> CreateObjectAnimation() override;
    TKeyListHolder<BlendKey> GetBlendKeys() override { return m_blend.Holder(); }
    TKeyListHolder<OffsetKey> GetOffsetKeys() override { return m_offset.Holder(); }
    TKeyListHolder<LayerKey> GetLayerKeys() override { return m_layer.Holder(); }
    TKeyListHolder<OpaqueKey> GetOpaqueKeys() override { return m_opaque.Holder(); }
    TKeyListHolder<ParticleCommandKey> GetParticleCommandKeys() override { return m_command.Holder(); }
    TKeyListHolder<IDResourceKey> GetParticleSpriteKeys() override { return m_sprite.Holder(); }
    THolder<ParamModifierList> GetParamModifiers() override { return m_modifiers.Holder(); }

    // Each slot is made the first time the script fills it; unfilled slots stay empty holders,
    // which the player takes as having no keys.
    TKeyListSlot<BlendKey> m_blend;
    TKeyListSlot<OffsetKey> m_offset;
    TKeyListSlot<LayerKey> m_layer;
    TKeyListSlot<OpaqueKey> m_opaque;
    TKeyListSlot<ParticleCommandKey> m_command;
    TKeyListSlot<IDResourceKey> m_sprite;
    TDataList<std::vector<CParamModifierData>> m_modifiers;
};

}  // namespace Eng
}  // namespace GF

// The description of a particle system: blend, placement, opacity, particle
// command and particle-sprite keys and parameter modifiers; its "IDResource"
// keys are particle-system ids.
#pragma once

#include "framework/animation/IObjectData.h"
#include "framework/resources/ObjectData.h"

namespace GF {

class IParticleObjectData : public IObjectData {
public:
    virtual TKeyListHolder<BlendKey> GetBlendKeys() = 0;
    virtual TKeyListHolder<OffsetKey> GetOffsetKeys() = 0;
    virtual TKeyListHolder<LayerKey> GetLayerKeys() = 0;
    virtual TKeyListHolder<OpaqueKey> GetOpaqueKeys() = 0;
    virtual TKeyListHolder<ParticleCommandKey> GetParticleCommandKeys() = 0;
    virtual TKeyListHolder<IDResourceKey> GetParticleSpriteKeys() = 0;
    virtual THolder<Eng::ParamModifierList> GetParamModifiers() = 0;
};

namespace Eng {

class CParticleObjectData : public TObjectData<IParticleObjectData> {
public:
    // The script does not keep a particle system's name.
    CParticleObjectData() : TObjectData({}) {}

    THolder<IObjectAnimation> CreateObjectAnimation() override;
    TKeyListHolder<BlendKey> GetBlendKeys() override { return m_blend; }
    TKeyListHolder<OffsetKey> GetOffsetKeys() override { return m_offset; }
    TKeyListHolder<LayerKey> GetLayerKeys() override { return m_layer; }
    TKeyListHolder<OpaqueKey> GetOpaqueKeys() override { return m_opaque; }
    TKeyListHolder<ParticleCommandKey> GetParticleCommandKeys() override { return m_command; }
    TKeyListHolder<IDResourceKey> GetParticleSpriteKeys() override { return m_sprite; }
    THolder<ParamModifierList> GetParamModifiers() override { return m_modifiers; }

    const TKeyListHolder<BlendKey> m_blend = CreateContainerRef<std::vector<BlendKey>>();
    const TKeyListHolder<OffsetKey> m_offset = CreateContainerRef<std::vector<OffsetKey>>();
    const TKeyListHolder<LayerKey> m_layer = CreateContainerRef<std::vector<LayerKey>>();
    const TKeyListHolder<OpaqueKey> m_opaque = CreateContainerRef<std::vector<OpaqueKey>>();
    const TKeyListHolder<ParticleCommandKey> m_command = CreateContainerRef<std::vector<ParticleCommandKey>>();
    const TKeyListHolder<IDResourceKey> m_sprite = CreateContainerRef<std::vector<IDResourceKey>>();
    const THolder<ParamModifierList> m_modifiers = CreateContainerRef<std::vector<CParamModifierData>>();
};

}  // namespace Eng
}  // namespace GF

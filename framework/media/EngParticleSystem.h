// GF::Eng::CEngParticleSystem: an engine particle system made reference
// counted, holding the engine sprite its particles are drawn with, so that
// the sprite lives as long as the system does.
#pragma once

#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"
#include "framework/media/ParticleSystem.h"
#include "framework/resources/EngSprite.h"

namespace GF::Eng {

class CEngParticleSystem : public CRefCount, public engParticleSystem {
public:
    // A system over a decoded description, drawn with `sprite`, stepping at
    // `fps` fixed steps per second (0: one step per update).
    CEngParticleSystem(const engParticleSystemInfo& systemInfo, const THolder<CEngSprite>& sprite, float fps);

    const THolder<CEngSprite>& GetSprite() const { return m_sprite; }

private:
    THolder<CEngSprite> m_sprite;
};

}  // namespace GF::Eng

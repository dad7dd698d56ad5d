/*
 * Constructs the reference-counted particle system, handing the base a copy of the description
 * whose sprite points into the held engine sprite.
 */
#include "framework/media/EngParticleSystem.h"

namespace GF::Eng {

namespace {

engParticleSystemInfo WithSprite(engParticleSystemInfo info, const THolder<CEngSprite>& sprite)
{
    // An empty holder gives the description a null sprite.
    info.sprite = sprite ? &sprite->Sprite() : nullptr;
    return info;
}

}  // namespace

CEngParticleSystem::CEngParticleSystem(const engParticleSystemInfo& systemInfo, const THolder<CEngSprite>& sprite,
                                       float fps)
    : engParticleSystem(WithSprite(systemInfo, sprite), fps), m_sprite(sprite)
{
}

}  // namespace GF::Eng

#include "framework/resources/ParticleObjectData.h"

#include "framework/animation/ObjectAnimation.h"
#include "framework/resources/ObjectAnimationFactory.h"

namespace GF::Eng {

// A particle system's player comes from the factory installed for the Particle kind, or an empty
// holder and a log line.
THolder<IObjectAnimation> CParticleObjectData::CreateObjectAnimation()
{
    return CObjectAnimationFactory::Create(EObjectDataKind::Particle, THolder<IObjectData>(this));
}

}  // namespace GF::Eng

#include "framework/resources/SoundObjectData.h"

#include "framework/animation/ObjectAnimation.h"
#include "framework/resources/ObjectAnimationFactory.h"

namespace GF::Eng {

// Builds a sound part's player through the shared object-animation factory, handing it a holder on
// this description.
THolder<IObjectAnimation> CSoundObjectData::CreateObjectAnimation()
{
    return CObjectAnimationFactory::Create(EObjectDataKind::Sound, THolder<IObjectData>(this));
}

}  // namespace GF::Eng

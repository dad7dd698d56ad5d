#include "framework/resources/SpriteObjectData.h"

#include "framework/animation/ObjectAnimation.h"
#include "framework/resources/ObjectAnimationFactory.h"

namespace GF::Eng {

// Builds a sprite's player through the shared object-animation factory, handing it a holder on
// this description.
THolder<IObjectAnimation> CSpriteObjectData::CreateObjectAnimation()
{
    return CObjectAnimationFactory::Create(EObjectDataKind::Sprite, THolder<IObjectData>(this));
}

}  // namespace GF::Eng

#include "framework/resources/TextSpriteObjectData.h"

#include "framework/animation/ObjectAnimation.h"
#include "framework/resources/ObjectAnimationFactory.h"

namespace GF::Eng {

// Builds a text sprite's player through the shared object-animation factory, handing it a holder
// on this description.
THolder<IObjectAnimation> CTextSpriteObjectData::CreateObjectAnimation()
{
    return CObjectAnimationFactory::Create(EObjectDataKind::TextSprite, THolder<IObjectData>(this));
}

}  // namespace GF::Eng

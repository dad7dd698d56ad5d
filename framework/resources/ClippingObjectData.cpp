/*
 * A clipping area's player comes from the factory installed for the Clipping kind; with none
 * installed, an empty holder.
 */
#include "framework/resources/ClippingObjectData.h"

#include "framework/animation/ObjectAnimation.h"
#include "framework/resources/ObjectAnimationFactory.h"

namespace GF::Eng {

THolder<IObjectAnimation> CClippingObjectData::CreateObjectAnimation()
{
    return CObjectAnimationFactory::Create(EObjectDataKind::Clipping, THolder<IObjectData>(this));
}

}  // namespace GF::Eng

/*
 * Binds the five media object-data kinds to their player factories in the object-animation
 * factory, and unbinds them again by installing empty factories.
 */
#include "framework/media/MediaPlayers.h"

#include "framework/animation/DrawableAbstract.h"
#include "framework/media/Clipping.h"
#include "framework/media/Particle.h"
#include "framework/media/SoundObject.h"
#include "framework/media/SpriteObject.h"
#include "framework/media/TextSpriteObject.h"
#include "framework/resources/ObjectAnimationFactory.h"
#include "framework/resources/Resource.h"

namespace GF::Eng {

void InstallMediaPlayers()
{
    CObjectAnimationFactory::Install(EObjectDataKind::Sprite, &CreateSpriteObject);
    CObjectAnimationFactory::Install(EObjectDataKind::TextSprite, &CreateTextSpriteObject);
    CObjectAnimationFactory::Install(EObjectDataKind::Clipping, &CreateClipping);
    CObjectAnimationFactory::Install(EObjectDataKind::Particle, &CreateParticle);
    CObjectAnimationFactory::Install(EObjectDataKind::Sound, &CreateSoundObject);
    // The animation look-up is connected as part of installation, so a caller of
    // InstallMediaPlayers needs no separate call.
    ConnectAnimationDataLookup();
}

void ConnectAnimationDataLookup()
{
    // An existing look-up is kept; the new one asks the resource registry's current instance on
    // every look-up.
    if (CDrawableAbstract::HasAnimationDataLookup())
        return;
    CDrawableAbstract::SetAnimationDataLookup([](const std::string& module, const std::string& name) {
        return CResource::Instance()->GetAnimationData(module, name);
    });
}

void RemoveMediaPlayers()
{
    // An empty factory clears each kind; the animation look-up stays installed.
    for (EObjectDataKind kind : {EObjectDataKind::Sprite, EObjectDataKind::TextSprite, EObjectDataKind::Clipping,
                                 EObjectDataKind::Particle, EObjectDataKind::Sound})
        CObjectAnimationFactory::Install(kind, {});
}

}  // namespace GF::Eng

/*
 * Finds the object placed in a named layout part, which must be a substituted container; its
 * element 0 is returned, or empty otherwise.
 */
#include "game/flow/screens/LayoutParts.h"

#include "framework/animation/Drawable.h"
#include "framework/animation/SubstitutedContainer.h"

GF::TAnimationPtr PlacedObject(const GF::TAnimationPtr& root, const std::string& name)
{
    if (!root)
        return {};
    GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER> place(root->FindChildByName(name).Get());
    if (!place)
        return {};
    return GF::TAnimationPtr(place->GetSubstAnimation(0));
}

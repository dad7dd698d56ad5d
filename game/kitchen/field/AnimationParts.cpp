#include "game/kitchen/field/AnimationParts.h"

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"

namespace FieldParts {

namespace {

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

ContainerPtr Container(const GF::TAnimationPtr& parent, const std::string& name)
{
    if (!parent)
        return {};
    return ContainerPtr(parent->FindChildByName(name).Get());
}

}  // namespace

GF::TAnimationPtr Content(const GF::TAnimationPtr& parent, const std::string& name)
{
    const ContainerPtr container = Container(parent, name);
    return container ? GF::TAnimationPtr(container->GetSubstAnimation(0)) : GF::TAnimationPtr();
}

bool PartPosition(const GF::TAnimationPtr& parent, const std::string& name, GF::TPoint<float>& out)
{
    const ContainerPtr container = Container(parent, name);
    if (!container)
        return false;
    const CPropertiesTransform& transform = container->GetTransform();
    out = {transform.x, transform.y};
    return true;
}

int PartLayer(const GF::TAnimationPtr& parent, const std::string& name)
{
    if (!parent)
        return 0;
    const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> part = parent->FindChildByName(name);
    return part ? part->GetLayer() : 0;
}

void SetPartVisible(const GF::TAnimationPtr& parent, const std::string& name, bool visible)
{
    if (!parent)
        return;
    if (const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> part = parent->FindChildByName(name))
        part->SetVisible(visible);
}

void SetActive(const GF::TAnimationPtr& animation, bool active)
{
    if (!animation)
        return;
    animation->SetVisible(active);
    animation->SetChildrenVisible(active);
}

void Halt(const GF::TAnimationPtr& animation)
{
    if (animation)
        animation->ShowFrame(animation->GetCurrentTime());
}

}  // namespace FieldParts

/*
 * Implements the field's part helpers over an animation's named children. A place part is looked
 * up by name and viewed as a substituted container, from which its first substituted animation and
 * its transform position are read; a named part is viewed as a drawable for its layer and
 * visibility. Each helper returns a neutral value (empty, false, 0) or does nothing when the
 * parent or the part is missing. PartLength measures a part from its start and end times in the
 * animation's data.
 */
#include "game/kitchen/field/AnimationParts.h"

#include "framework/animation/Drawable.h"
#include "framework/animation/INamedPart.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/EngineLog.h"

namespace FieldParts {

namespace {

using ContainerPtr = GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER>;

// Shared lookup of Content and PartPosition; an empty parent gives an empty container.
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
    // Only substitution 0 is read; any further substituted animations are ignored.
    return container ? GF::TAnimationPtr(container->GetSubstAnimation(0)) : GF::TAnimationPtr();
}

bool PartPosition(const GF::TAnimationPtr& parent, const std::string& name, GF::TPoint<float>& out)
{
    const ContainerPtr container = Container(parent, name);
    if (!container)
        return false;
    const CPropertiesTransform& transform = container->GetTransform();
    // `out` is written only here, so it keeps its old value whenever false is returned.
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
    // Both the animation and its children are set, so hiding also covers the drawables of its
    // sub-parts.
    animation->SetChildrenVisible(active);
}

void Halt(const GF::TAnimationPtr& animation)
{
    // ShowFrame at the current time holds the frame now on the screen.
    if (animation)
        animation->ShowFrame(animation->GetCurrentTime());
}

void ShowStillFrame(const GF::TAnimationPtr& animation, float time)
{
    if (!animation)
        return;
    // The frame is skipped only when all five checks hold: visible, finished, and current, start
    // and end times all equal to `time`.
    if (animation->IsVisible() && animation->IsFinished() && animation->GetCurrentTime() == time &&
        animation->GetStartTime() == time && animation->GetEndTime() == time)
        return;
    animation->ShowFrame(time);
}

float PartLength(const GF::THolder<GF::IAnimationData>& data, const char* part)
{
    if (!data)
        return -1.0f;
    const GF::THolder<GF::INamedPart> named = data->FindNamedPart(part);
    if (!named)
        return 0.0f;
    // The queue's clock runs a part once: a part that repeats would end
    // later than its wait.
    if (named->GetRepeatCount() != 1)
        GF::EngineLog("The part \"%s\" repeats %d times; the cook's queue waits for one", part,
                      named->GetRepeatCount());
    // A part whose end does not lie after its start counts as 0.5; for example, start 2.0 and end
    // 2.0 give 0.5.
    const float length = named->GetEndTime() - named->GetStartTime();
    return length > 0.0f ? length : 0.5f;
}

float PartLength(const GF::TAnimationPtr& animation, const char* part)
{
    // An empty animation gives -1, as empty data does.
    return animation ? PartLength(animation->GetObjectData(), part) : -1.0f;
}

}  // namespace FieldParts

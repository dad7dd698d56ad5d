// GF::IObjectAnimation (interface id 1): a player made from one part of an
// animation description (sprite, text, clipping, particles, sound), as its
// animation sees it.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

namespace GF {

class IObjectData;

class IObjectAnimation : public virtual IBase {
public:
    virtual bool IsPlaying() = 0;
    virtual const std::string& GetName() = 0;
    virtual THolder<IObjectData> GetObjectData() = 0;
    virtual TAnimationPtr GetAnimation() = 0;
    virtual void SetObjectData(const THolder<IObjectData>& data) = 0;
    // Leaves the current animation and joins `animation` as its child.
    virtual void SetAnimation(const TAnimationPtr& animation) = 0;
    virtual void Detach() = 0;
    virtual void SetPlaying(bool playing) = 0;
    // Evaluates the player at its animation's current time.
    virtual bool Update(const float& dt) = 0;
    // Asked right after Update: true when updating the player again would
    // change nothing as long as its animation's time stays in [from, until),
    // the animation's placement and finished state stay as they are and the
    // process-wide edit count (EditCount.h) does not move; the animation
    // then leaves it alone. A player that steps every frame, or cannot tell,
    // answers false, as this default does.
    virtual bool QuietWindow(float& from, float& until)
    {
        (void)from;
        (void)until;
        return false;
    }
};

}  // namespace GF

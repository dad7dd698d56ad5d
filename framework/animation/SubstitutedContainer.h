// GF::ISubstitutedContainer (interface id 4): a drawable into which other
// animations are substituted, placed relative to its transform.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/core/Holder.h"
#include "framework/core/RefCount.h"

class CPropertiesTransform;

namespace GF {

class ISubstitutedContainer : public virtual IBase {
public:
    virtual THolder<IAnimation> CreateSubstAnimation(const std::string& module, const std::string& name) = 0;
    virtual THolder<IAnimation> CreateSubstAnimation(const std::string& resourceName) = 0;
    virtual void Detach() = 0;
    // Empty for an index outside the list.
    virtual THolder<IAnimation> GetSubstAnimation(int index) = 0;
    virtual THolder<IAnimation> FindSubstAnimation(const std::string& name) = 0;
    virtual const CPropertiesTransform& GetTransform() = 0;
    // Takes the first substituted animation of that name out of the list
    // and releases its links; false when there is none.
    virtual bool RemoveSubstAnimation(const std::string& name) = 0;
    // The same for this very animation, whatever its name (several of one
    // name may be listed).
    virtual bool RemoveSubstAnimationObject(const THolder<IAnimation>& animation) = 0;
    // Told by an animation placed in it that something changed the
    // animation from outside its update: the next update of the container
    // updates the animation too, whatever was known of it.
    virtual void SubstitutedChanged() {}
};

}  // namespace GF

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
    virtual bool RemoveSubstAnimation(const std::string& name) = 0;
};

}  // namespace GF

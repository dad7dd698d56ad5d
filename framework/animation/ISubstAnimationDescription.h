// GF::ISubstAnimationDescription: names an animation (module and animation
// name) that a drawable substitutes into itself ("AddSubstAnimation").
#pragma once

#include <string>

#include "framework/core/RefCount.h"

namespace GF {

class ISubstAnimationDescription : public CRefCount {
public:
    virtual const std::string& GetModule() = 0;
    virtual const std::string& GetAnimation() = 0;
};

}  // namespace GF

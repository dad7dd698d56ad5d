// GF::CCommandSubst: the value of a command-substitution key: the substituted
// animation to start and the name of the part it plays.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/core/Holder.h"

namespace GF {

struct CCommandSubst {
    TSmartIPtr<IAnimation, IID_ANIMATION> animation;
    std::string name;
};

}  // namespace GF

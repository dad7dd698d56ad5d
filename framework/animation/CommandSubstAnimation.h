// GF::CCommandSubstAnimation: the description's record of a command
// substitution: when (ms from the animation's start) and which animation and
// part ("animation.part", or a bare animation name for its part "all").
#pragma once

#include <string>

namespace GF {

struct CCommandSubstAnimation {
    float time = 0.0f;
    std::string name;
};

}  // namespace GF

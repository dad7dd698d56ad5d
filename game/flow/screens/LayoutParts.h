// Small look-ups in a screen's layout: the object placed in a part (the
// part is a container whose first element is the object), and a text part
// of such an object. Depends on the animation interfaces only.
#pragma once

#include <string>

#include "framework/animation/Animation.h"

// The object placed in the part `name` of `root`; empty when the part is
// missing or holds nothing.
GF::TAnimationPtr PlacedObject(const GF::TAnimationPtr& root, const std::string& name);

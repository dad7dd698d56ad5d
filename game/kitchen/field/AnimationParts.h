// Helpers of the field for finding the parts of a layout: a named part is a
// drawable of its animation; a place part holds the animation substituted
// into it, which is what the field drives.
#pragma once

#include <string>

#include "framework/animation/Animation.h"
#include "framework/animation/IAnimationData.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"

namespace FieldParts {

// The first animation substituted into the part `name` of `parent`; empty
// when the parent, the part or its content is missing.
GF::TAnimationPtr Content(const GF::TAnimationPtr& parent, const std::string& name);
// The screen position of the part `name` of `parent`; false when missing.
bool PartPosition(const GF::TAnimationPtr& parent, const std::string& name, GF::TPoint<float>& out);
// The drawing layer of the part; 0 when missing.
int PartLayer(const GF::TAnimationPtr& parent, const std::string& name);
// Shows or hides the part; nothing when missing.
void SetPartVisible(const GF::TAnimationPtr& parent, const std::string& name, bool visible);
// Activates or deactivates an animation: its clock and its drawables (a
// deactivated animation is neither advanced nor drawn).
void SetActive(const GF::TAnimationPtr& animation, bool active);
// Freezes the animation at its current frame (a later play starts it again).
void Halt(const GF::TAnimationPtr& animation);
// Shows the animation frozen at `time`, as its ShowFrame does, unless it
// stands frozen there already (shown, stopped, its clock held at that time),
// when showing it again would only place its drawables anew.
void ShowStillFrame(const GF::TAnimationPtr& animation, float time);
// The length of part `part` of the animation described by `data` as a
// session's queue waits on it (AnimationLengths): below 0 without the
// animation, 0 without the part. A part of no length still takes the scene
// two steps to end, as one shorter than a millisecond does.
float PartLength(const GF::THolder<GF::IAnimationData>& data, const char* part);
float PartLength(const GF::TAnimationPtr& animation, const char* part);

}  // namespace FieldParts

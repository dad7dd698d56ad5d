// What the media players (sprite, text sprite, clipping, particle system)
// share: the engine's frame time, the parameter modifier their object data
// may carry and the move it adds to a player's position, and the rounding
// of an engine bounding box to a screen rectangle.
#pragma once

#include "framework/animation/IParamModifier.h"
#include "framework/animation/KeyLists.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/EngRect.h"
#include "framework/core/Holder.h"
#include "framework/core/Rect.h"

namespace GF::Eng {

// The engine's frame time in seconds; 0 without an engine.
float FrameSeconds();

// A modifier over the list; an empty holder when the list is missing or
// holds no entries.
THolder<IParamModifier> CreatePlayerModifier(const THolder<ParamModifierList>& list);

// Advances the modifier by the engine's frame time in seconds and adds its
// values 2 and 3 to the transform's x and y; a move that is not (0, 0) sets
// the position-changed flag.
void ApplyModifierOffset(IParamModifier& modifier, CPropertiesTransform& transform);

// The engine box as a screen rectangle: each edge + 0.5 truncated toward
// zero (0 for an edge beyond the int range or no number), then put in order
// so that left <= right and top <= bottom.
TRect<int> RoundedBoxRect(const engRect& box);

}  // namespace GF::Eng

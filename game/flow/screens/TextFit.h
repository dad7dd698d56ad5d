// Putting a text into a layout's text part so that it fits a width: a text
// too wide for its place loses characters from its end, and "..." shows
// that it was cut. Depends on the animation and drawable interfaces.
#pragma once

#include <string>

#include "framework/animation/Animation.h"

// Sets `text` into the part `part` of `owner`; while the part is wider than
// `maxWidth` pixels, the text is cut shorter and ends in "...". Returns the
// text shown (empty when there is no such part).
std::u16string FitPartText(const GF::TAnimationPtr& owner, const std::string& part, const std::u16string& text,
                           float maxWidth);

// Takes the last character off `text` (both halves of a character outside
// the basic plane, never one alone) and the spaces then left at its end.
void DropLastCharacter(std::u16string& text);

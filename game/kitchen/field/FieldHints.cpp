#include "game/kitchen/field/FieldHints.h"

namespace FieldHints {

void ShowHint(int, const GF::TAnimationPtr&) {}

bool IsHintPending(int)
{
    return false;
}

void ClearObjectHint(const std::string&) {}

void Notify(Event, int) {}

void Update(float) {}

int TutorialStep()
{
    return -1;
}

}  // namespace FieldHints

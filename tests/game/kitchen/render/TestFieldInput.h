// The input a test gives a field in place of the player's mouse and key
// set: a pointer it places and a press the field takes once.
#pragma once

#include <utility>

#include "game/kitchen/field/IFieldInput.h"

class TestFieldInput final : public IFieldInput {
public:
    GF::TPoint<float> Pointer() const override { return pointer; }
    bool TakeClick() override { return std::exchange(pressed, false); }

    // The pointer placed at (x, y), as the mouse moved there.
    void MoveTo(float x, float y) { pointer = {x, y}; }
    // A left click at the point, pending until the field takes it.
    void ClickAt(const GF::TPoint<float>& at)
    {
        pointer = at;
        pressed = true;
    }

    GF::TPoint<float> pointer{0.0f, 0.0f};
    bool pressed = false;
};

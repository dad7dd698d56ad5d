// IFieldInput: the player's input as a field reads it: where the pointer
// stands and whether the left button was pressed. The field does not reach
// for the process-wide mouse and key set; whoever runs it (the game screen,
// a test, a tool) gives it one with SetInput. The field asks for the click
// only on the frames it can take one, as the press stays pending until it is
// taken: a press made while the level is still opening is the first click
// it reads once it is ready.
//
// Depends on: nothing but the point type.
#pragma once

#include "framework/core/Point.h"

class IFieldInput {
public:
    virtual ~IFieldInput() = default;

    // The pointer's position in virtual-screen pixels.
    virtual GF::TPoint<float> Pointer() const = 0;
    // Whether the left button was pressed since the press was last taken;
    // takes it (a second call answers false until the next press).
    virtual bool TakeClick() = 0;
};

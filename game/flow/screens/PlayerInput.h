// PlayerInput: the field's input (game/kitchen/field/IFieldInput.h) as the
// player gives it: the process-wide mouse's position, and the left button's
// press taken from the process-wide key set when the field asks for it
// (the press stays pending in the key set until then). The game screen
// hands it to the field it makes.
//
// Depends on: the mouse and the key set (framework/core).
#pragma once

#include "game/kitchen/field/IFieldInput.h"

class CPlayerInput final : public IFieldInput {
public:
    GF::TPoint<float> Pointer() const override;
    bool TakeClick() override;
};

// The one player's input; it holds no state of its own, so a field that
// outlives its screen still reads it safely.
CPlayerInput& PlayerInput();

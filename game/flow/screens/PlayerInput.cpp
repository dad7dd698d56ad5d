/*
 * Gives the field the player's input: the pointer is the process-wide mouse position converted to
 * floats, and a click is the left button's state taken from the key set. PlayerInput hands out a
 * single function-static instance.
 */
#include "game/flow/screens/PlayerInput.h"

#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/core/Mouse.h"

GF::TPoint<float> CPlayerInput::Pointer() const
{
    const GF::THolder<GF::CMouse> mouse = GF::GetMouse();
    return {static_cast<float>(mouse->GetX()), static_cast<float>(mouse->GetY())};
}

bool CPlayerInput::TakeClick()
{
    return GF::GetKeyset()->TakeState(GF::CKeyset::KEY_LBUTTON);
}

CPlayerInput& PlayerInput()
{
    static CPlayerInput input;
    return input;
}

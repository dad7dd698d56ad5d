/*
 * Keeps one state byte for each key code from 0 to 255 and passes key events on to the down and up
 * listener lists. Each handler updates the byte before it tells the listeners.
 */
#include "framework/core/Keyset.h"

namespace GF {

namespace {

bool ValidCode(int code)
{
    // Negative codes and codes of 256 or more are rejected, so no access goes outside the state
    // array.
    return code >= 0 && code < CKeyset::KEY_COUNT;
}

}  // namespace

CKeyset::~CKeyset()
{
    DownListeners.Clear();
    UpListeners.Clear();
}

uint8_t CKeyset::GetState(int code) const
{
    return ValidCode(code) ? m_states[code] : 0;
}

void CKeyset::SetState(int code, uint8_t value)
{
    if (ValidCode(code))
        m_states[code] = value;
}

bool CKeyset::TakeState(int code)
{
    if (!ValidCode(code))
        return false;
    const bool pressed = m_states[code] != 0;
    m_states[code] = 0;
    return pressed;
}

void CKeyset::ClearAll()
{
    m_states.fill(0);
}

void CKeyset::OnKeyDown(int code, bool firstDown)
{
    // Repeats leave the byte alone, so a press already taken with TakeState is not set again while
    // the key stays held.
    if (firstDown)
        SetState(code, 1);
    NotifyKeyListeners(DownListeners, code);
}

void CKeyset::OnKeyUp(int code, bool wasHeld)
{
    if (wasHeld)
        SetState(code, 0);
    NotifyKeyListeners(UpListeners, code);
}

}  // namespace GF

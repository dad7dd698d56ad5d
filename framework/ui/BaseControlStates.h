// The states of a control's mouse state machine: Init (waits for the
// cursor), Out (after a leave, optionally after a delay), Over (cursor
// inside, waits for a fresh press), Down (pressed, waits for the release)
// and Disabled. Each update compares the cursor and the left button with the
// state's memory, moves the control on and fires its events.
#pragma once

#include "framework/ui/BaseControl.h"

namespace GF::Eng {

enum ControlStateId : int {
    StateOut = 1,
    StateOver = 2,
    StateDown = 3,
    StateDisabled = 4,
    StateInit = 5,
};

class CBaseControlOutState : public ControlState {
public:
    explicit CBaseControlOutState(float delayMs = 0.0f) : ControlState(StateOut), m_delay(delayMs) {}
    bool Enter(CBaseControl& owner) override;
    bool Update(const float& dt) override;

private:
    float m_delay;
};

class CBaseControlOverState : public ControlState {
public:
    CBaseControlOverState() : ControlState(StateOver) {}
    bool Enter(CBaseControl& owner) override;
    bool Update(const float& dt) override;

private:
    // The left button was already down when the cursor came over the
    // control: that press does not count until it is released.
    bool m_held = false;
};

class CBaseControlDownState : public ControlState {
public:
    CBaseControlDownState() : ControlState(StateDown) {}
    bool Update(const float& dt) override;
};

class CBaseControlDisabledState : public ControlState {
public:
    CBaseControlDisabledState() : ControlState(StateDisabled) {}
    bool Update(const float&) override { return true; }
};

class CBaseControlInitState : public ControlState {
public:
    CBaseControlInitState() : ControlState(StateInit) {}
    bool Update(const float& dt) override;
};

}  // namespace GF::Eng

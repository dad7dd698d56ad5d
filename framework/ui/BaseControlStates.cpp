#include "framework/ui/BaseControlStates.h"

namespace GF::Eng {

namespace {

bool LeftDown()
{
    return (CBaseControl::GetMouseButtons() & CBaseControl::MouseLeft) != 0;
}

// The cursor has come over the control: it is Over at once, and a press of
// this same frame (a tap, a quick click where the pointer has just moved)
// goes to it in this frame rather than being taken for one held before.
void EnterOver(CBaseControl& owner, const float& dt)
{
    owner.SetState(THolder<ControlState>(new CBaseControlOverState()));
    owner.UpdateState(dt);
}

}  // namespace

bool CBaseControlOutState::Enter(CBaseControl& owner)
{
    ControlState::Enter(owner);
    owner.OnLeave(THolder<CBaseControl>(&owner));
    return true;
}

bool CBaseControlOutState::Update(const float& dt)
{
    if (m_delay > 0.0f) {
        m_delay -= dt;
        if (m_delay > 0.0f)
            return true;
    }
    CBaseControl* owner = GetOwner();
    if (owner != nullptr && owner->IsMouseInside()) {
        THolder<ControlState> self(this);
        EnterOver(*owner, dt);
        return false;
    }
    return true;
}

bool CBaseControlOverState::Enter(CBaseControl& owner)
{
    ControlState::Enter(owner);
    owner.OnOver(THolder<CBaseControl>(&owner));
    // Held since before this frame: pressed outside and brought in.
    m_held = LeftDown() && (CBaseControl::GetFreshMouseButtons() & CBaseControl::MouseLeft) == 0;
    return true;
}

bool CBaseControlOverState::Update(const float&)
{
    CBaseControl* owner = GetOwner();
    if (owner == nullptr)
        return true;
    const int buttons = CBaseControl::GetMouseButtons();
    const bool left = (buttons & CBaseControl::MouseLeft) != 0;
    if (m_held && !left)
        m_held = false;
    if (!owner->IsMouseInside()) {
        owner->SetState(THolder<ControlState>(new CBaseControlOutState(0.0f)));
        return false;
    }
    if (!m_held && left) {
        m_held = true;
        // The state stays alive through the handlers and the switch.
        THolder<ControlState> self(this);
        THolder<CBaseControl> control(owner);
        owner->OnDown(control, CBaseControl::GetMousePoint(), buttons);
        // A down handler that disabled the control has put it in Disabled;
        // it must not go on to report a click.
        if (owner->IsEnabled())
            owner->SetState(THolder<ControlState>(new CBaseControlDownState()));
        return false;
    }
    return true;
}

bool CBaseControlDownState::Update(const float&)
{
    CBaseControl* owner = GetOwner();
    if (owner == nullptr)
        return true;
    if (!owner->IsMouseInside()) {
        owner->SetState(THolder<ControlState>(new CBaseControlOutState(0.0f)));
        return false;
    }
    const int buttons = CBaseControl::GetMouseButtons();
    if ((buttons & CBaseControl::MouseLeft) != 0)
        return true;
    THolder<ControlState> self(this);
    THolder<CBaseControl> control(owner);
    const TPoint<int> point = CBaseControl::GetMousePoint();
    owner->OnUp(control, point, buttons);
    owner->OnClick(control, point, buttons);
    // A click handler that disabled the control has put it in Disabled.
    if (owner->IsEnabled())
        owner->SetState(THolder<ControlState>(new CBaseControlOutState(50.0f)));
    return false;
}

bool CBaseControlInitState::Update(const float& dt)
{
    CBaseControl* owner = GetOwner();
    if (owner != nullptr && owner->IsMouseInside()) {
        THolder<ControlState> self(this);
        EnterOver(*owner, dt);
        return false;
    }
    return true;
}

}  // namespace GF::Eng

#include "framework/ui/BaseControlStates.h"

namespace GF::Eng {

namespace {

bool LeftDown()
{
    return (CBaseControl::GetMouseButtons() & CBaseControl::MouseLeft) != 0;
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
        owner->SetState(THolder<ControlState>(new CBaseControlOverState()));
        return false;
    }
    return true;
}

bool CBaseControlOverState::Enter(CBaseControl& owner)
{
    ControlState::Enter(owner);
    owner.OnOver(THolder<CBaseControl>(&owner));
    m_held = LeftDown();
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

bool CBaseControlInitState::Update(const float&)
{
    CBaseControl* owner = GetOwner();
    if (owner != nullptr && owner->IsMouseInside()) {
        owner->SetState(THolder<ControlState>(new CBaseControlOverState()));
        return false;
    }
    return true;
}

}  // namespace GF::Eng

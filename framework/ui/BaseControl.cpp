/*
 * Implements the base control. Update runs the current mouse state only while the control is
 * visible, and the states call back the On* methods; each of these fires its delegate list with a
 * holder to the control. SetState runs the new state's Enter before installing it, so events fired
 * from Enter happen while the old state is still current. Nothing reacts to the mouse until Attach
 * or SetEnabled has entered a state.
 */
#include "framework/ui/BaseControl.h"

#include "framework/core/CoreSingletons.h"
#include "framework/ui/BaseControlStates.h"
#include "framework/ui/Entry.h"
#include "framework/ui/ScreenAbstract.h"

namespace GF::Eng {

CBaseControl::~CBaseControl()
{
    m_state.Reset();
    m_attachList.Clear();
    m_detachList.Clear();
    m_overList.Clear();
    m_leaveList.Clear();
    m_downList.Clear();
    m_upList.Clear();
    m_clickList.Clear();
    m_visibleList.Clear();
    m_enabledList.Clear();
}

bool CBaseControl::UpdateState(const float& dt)
{
    // The state may replace itself while it runs: hold it for the call.
    if (THolder<ControlState> state = m_state)
        state->Update(dt);
    return true;
}

void CBaseControl::OnDetach(THolder<CBaseControl> control)
{
    m_detachList.Fire(control);
}

void CBaseControl::Init(const std::string& name, const THolder<CScreenAbstract>&)
{
    m_name = name;
    m_over = false;
}

void CBaseControl::Detach()
{
    OnDetach(Self());
}

bool CBaseControl::Update(const float& dt)
{
    // A hidden control runs no state, so it fires no over, down or click events until it is shown
    // again.
    if (m_visible)
        UpdateState(dt);
    return true;
}

void CBaseControl::Attach(THolder<CBaseControl> control, THolder<CScreenAbstract> screen)
{
    // The Out state's Enter calls OnLeave, so the leave listeners hear of it before the attach
    // listeners do. The first Update then moves to Over when the cursor is already inside.
    SetState(THolder<ControlState>(new CBaseControlOutState(0.0f)));
    m_attachList.Fire(control, screen);
}

void CBaseControl::OnOver(THolder<CBaseControl> control)
{
    m_over = true;
    m_overList.Fire(control);
}

void CBaseControl::OnLeave(THolder<CBaseControl> control)
{
    m_over = false;
    m_leaveList.Fire(control);
}

void CBaseControl::OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    m_downList.Fire(control, point, buttons);
}

void CBaseControl::OnUp(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    m_upList.Fire(control, point, buttons);
}

void CBaseControl::OnClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    m_clickList.Fire(control, point, buttons);
}

void CBaseControl::OnVisibleChanged(THolder<CBaseControl> control)
{
    m_visibleList.Fire(control);
}

void CBaseControl::OnEnabledChanged(THolder<CBaseControl> control)
{
    m_enabledList.Fire(control);
}

void CBaseControl::UpdateRect() {}

bool CBaseControl::SetState(const THolder<ControlState>& state)
{
    // A null state, or one whose Enter refuses, leaves the old state current and gives false.
    if (!state || !state->Enter(*this))
        return false;
    m_state = state;
    return true;
}

void CBaseControl::SetVisible(bool visible)
{
    // Setting the current value fires nothing.
    if (visible == m_visible)
        return;
    m_visible = visible;
    OnVisibleChanged(Self());
}

void CBaseControl::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Listeners may drop the screen's last reference to the control.
    THolder<CBaseControl> self = Self();
    m_enabled = enabled;
    OnEnabledChanged(self);
    // The enabled listeners run before the switch and still see the old state. Init then waits for
    // the cursor, while Disabled ignores all input.
    if (enabled)
        SetState(THolder<ControlState>(new CBaseControlInitState()));
    else
        SetState(THolder<ControlState>(new CBaseControlDisabledState()));
}

bool CBaseControl::IsMouseInside() const
{
    const TPoint<int> p = GetMousePoint();
    // Both edges count: with left 10 and right 20, every x from 10 to 20 hits, a span of 11
    // pixels.
    return m_rect.left <= p.x && p.x <= m_rect.right && m_rect.top <= p.y && p.y <= m_rect.bottom;
}

int CBaseControl::GetMouseButtons()
{
    // The buttons as this frame's input events leave them, not as the device
    // has them now: a click pressed and released within one frame is seen
    // held for that frame and released in the next.
    return HeldMouseButtons();
}

int CBaseControl::GetFreshMouseButtons()
{
    return FreshMouseButtons();
}

TPoint<int> CBaseControl::GetMousePoint()
{
    return GetMouse()->GetPoint();
}

int CBaseControl::GetStateId() const
{
    // Stays 0 until a state has been entered, as before Attach.
    return m_state ? m_state->GetId() : 0;
}

}  // namespace GF::Eng

/*
 * Turns a button into a check box. Every click flips the checked flag, replays the look for the
 * new flags and fires the check list. Hovering in or out replays the look too.
 */
#include "framework/ui/CheckBox.h"

namespace GF::Eng {

CCheckBoxControl::~CCheckBoxControl()
{
    m_checkList.Clear();
}

void CCheckBoxControl::OnOver(THolder<CBaseControl> control)
{
    CBaseControl::OnOver(control);
    UpdateLook();
}

void CCheckBoxControl::OnLeave(THolder<CBaseControl> control)
{
    CBaseControl::OnLeave(control);
    UpdateLook();
}

void CCheckBoxControl::OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    CBaseControl::OnDown(control, point, buttons);
}

void CCheckBoxControl::OnClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    // The flag flips before the look is played and the list fires, so both see the new state; the
    // base click handling runs last.
    m_checked = !m_checked;
    UpdateLook();
    OnCheckChanged(control);
    CBaseControl::OnClick(control, point, buttons);
}

std::string CCheckBoxControl::LookName() const
{
    std::string name = !m_enabled ? "_disabled_" : (m_over ? "_over_" : "_");
    name += m_checked ? "checked" : "unchecked";
    return name;
}

void CCheckBoxControl::UpdateLook()
{
    Play(LookName());
}

void CCheckBoxControl::OnCheckChanged(THolder<CBaseControl> control)
{
    m_checkList.Fire(control);
}

}  // namespace GF::Eng

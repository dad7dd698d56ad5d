// GF::Eng::CCheckBoxControl: a button with a checked flag that toggles on
// each click; its item plays one animation per combination of disabled,
// hovered and checked ("_disabled_", "_over_" or "_" followed by "checked"
// or "unchecked").
#pragma once

#include "framework/ui/Button.h"

namespace GF::Eng {

class CCheckBoxControl : public CButtonControl {
public:
    CCheckBoxControl() = default;
    ~CCheckBoxControl() override;

    void OnOver(THolder<CBaseControl> control) override;
    void OnLeave(THolder<CBaseControl> control) override;
    void OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons) override;
    void OnClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons) override;
    void UpdateLook() override;
    // Fires the check list.
    virtual void OnCheckChanged(THolder<CBaseControl> control);

    // The composed animation name for the current flags.
    std::string LookName() const;

    bool IsChecked() const { return m_checked; }
    // Stores the flag only; callers play the look and fire the list.
    void SetChecked(bool checked) { m_checked = checked; }
    ControlDelegateList& GetCheckDelegates() { return m_checkList; }

private:
    bool m_checked = true;
    ControlDelegateList m_checkList;
};

}  // namespace GF::Eng

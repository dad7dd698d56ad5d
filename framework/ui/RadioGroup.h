// GF::Eng::CRadioGroupControl: makes the check boxes "<name>_radio_1",
// "<name>_radio_2", ... of a screen's layout behave as radio buttons: at
// most one is checked, a click moves the check, and the selection list hears
// of each new selection. The group's rectangle covers its buttons.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/BaseControl.h"

namespace GF::Eng {

class CCheckBoxControl;

class CRadioGroupControl : public CBaseControl {
public:
    CRadioGroupControl() = default;
    ~CRadioGroupControl() override;

    void Init(const std::string& name, const THolder<CScreenAbstract>& screen) override;
    void OnVisibleChanged(THolder<CBaseControl> control) override;
    void OnEnabledChanged(THolder<CBaseControl> control) override;
    void UpdateRect() override;
    virtual void OnSelectionChanged(THolder<CBaseControl> control);

    // Checks button `index` (-1: none) and unchecks the one before.
    void SetSelected(int index);

    int GetSelected() const { return m_selected; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    const std::vector<THolder<CCheckBoxControl>>& GetItems() const { return m_items; }
    ControlDelegateList& GetSelectionDelegates() { return m_selectionList; }

private:
    void OnItemClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons);
    void UniteRect(const TRect<int>& rect);
    void SetItemChecked(int index, bool checked);

    std::vector<THolder<CCheckBoxControl>> m_items;
    int m_selected = -1;
    ControlDelegateList m_selectionList;
};

}  // namespace GF::Eng

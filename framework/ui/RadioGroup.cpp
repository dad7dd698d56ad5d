/*
 * Gathers the check boxes "<name>_radio_1", "<name>_radio_2", ... into one radio group. Init
 * creates them through the screen, in order, until a name is missing. It tags each box with its
 * zero-based index and subscribes to its clicks. A click or SetSelected unchecks the previous
 * index, checks the new one and fires the selection list. Visibility and enabled state are pushed
 * down to the boxes, and the group's rectangle is the union of theirs.
 */
#include "framework/ui/RadioGroup.h"

#include <algorithm>

#include "framework/ui/Button.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/ScreenAbstract.h"

namespace GF::Eng {

namespace {

bool IsEmpty(const TRect<int>& r)
{
    // A rectangle with zero or negative width or height counts as empty; for example left 10 and
    // right 10 give width 0.
    return r.right - r.left <= 0 || r.bottom - r.top <= 0;
}

}  // namespace

CRadioGroupControl::~CRadioGroupControl()
{
    m_selectionList.Clear();
    m_items.clear();
}

void CRadioGroupControl::Init(const std::string& name, const THolder<CScreenAbstract>& screen)
{
    CBaseControl::Init(name, screen);
    if (!screen || !screen->GetRootObject()) {
        m_selected = -1;
        return;
    }
    // Cleared so that the first non-empty button rectangle replaces it in UniteRect instead of
    // being united with stale bounds.
    m_rect = {};
    // The buttons are looked up as every button is (CButtonControl::FindItem):
    // under the root and, failing that, under the root's first sub-layout.
    // A layout whose items sit one level down, inside the element of its
    // first slot, thus holds its radio buttons where its other buttons are.
    for (int n = 1;; ++n) {
        // Names count from 1 while tags count from 0: "g_radio_3" gets tag 2.
        const std::string buttonName = name + "_radio_" + std::to_string(n);
        if (!CButtonControl::FindItem(screen, buttonName))
            break;
        // CreateCheckBox also appends the box to the screen's controls, so the screen updates and
        // detaches it like its other controls.
        THolder<CCheckBoxControl> box = screen->CreateCheckBox(buttonName, false);
        if (!box)
            break;
        box->SetTag(n - 1);
        box->GetClickDelegates().Add(CreateDelegate(this, &CRadioGroupControl::OnItemClick));
        UniteRect(box->GetRect());
        m_items.push_back(box);
    }
    // Nothing is checked yet; CreateRadioGroup applies the wanted index afterwards through
    // SetSelected.
    m_selected = -1;
}

void CRadioGroupControl::UniteRect(const TRect<int>& rect)
{
    // Empty rectangles are skipped, so a button with an unset rectangle such as {0,0,0,0} does not
    // stretch the union out to the origin.
    if (IsEmpty(rect))
        return;
    if (IsEmpty(m_rect)) {
        m_rect = rect;
        return;
    }
    m_rect.left = std::min(m_rect.left, rect.left);
    m_rect.top = std::min(m_rect.top, rect.top);
    m_rect.right = std::max(m_rect.right, rect.right);
    m_rect.bottom = std::max(m_rect.bottom, rect.bottom);
}

void CRadioGroupControl::OnVisibleChanged(THolder<CBaseControl> control)
{
    for (const THolder<CCheckBoxControl>& item : m_items)
        item->SetVisible(m_visible);
    CBaseControl::OnVisibleChanged(control);
}

void CRadioGroupControl::OnEnabledChanged(THolder<CBaseControl> control)
{
    for (const THolder<CCheckBoxControl>& item : m_items)
        item->SetEnabled(m_enabled);
    CBaseControl::OnEnabledChanged(control);
}

void CRadioGroupControl::UpdateRect()
{
    // Rebuilt from scratch each time, so a button that moved or shrank leaves no trace of its old
    // extent.
    m_rect = {};
    for (const THolder<CCheckBoxControl>& item : m_items) {
        item->UpdateRect();
        UniteRect(item->GetRect());
    }
}

void CRadioGroupControl::OnSelectionChanged(THolder<CBaseControl> control)
{
    m_selectionList.Fire(control);
}

void CRadioGroupControl::SetItemChecked(int index, bool checked)
{
    if (index < 0 || index >= GetItemCount())
        return;
    const THolder<CCheckBoxControl>& item = m_items[static_cast<size_t>(index)];
    // When nothing changes, the look is not refreshed and no check-changed handler fires.
    if (item->IsChecked() == checked)
        return;
    item->SetChecked(checked);
    item->UpdateLook();
    item->OnCheckChanged(THolder<CBaseControl>(item));
}

void CRadioGroupControl::OnItemClick(THolder<CBaseControl> control, const TPoint<int>&, int)
{
    if (!control)
        return;
    const int index = control->GetTag();
    // Clicking the box that is already selected fires no selection event; SetItemChecked checks it
    // again if it is unchecked.
    if (index == m_selected) {
        SetItemChecked(index, true);
        return;
    }
    // With m_selected at -1 this unchecks nothing, because SetItemChecked ignores out-of-range
    // indexes.
    SetItemChecked(m_selected, false);
    m_selected = index;
    OnSelectionChanged(Self());
}

void CRadioGroupControl::SetSelected(int index)
{
    if (index == m_selected)
        return;
    // Only -1 or a button's index can be selected.
    if (index < -1 || index >= GetItemCount())
        return;
    SetItemChecked(m_selected, false);
    // With index -1 only the uncheck above happens, which leaves every box unchecked.
    SetItemChecked(index, true);
    m_selected = index;
    OnSelectionChanged(Self());
}

}  // namespace GF::Eng

/*
 * Keeps a list of 16-bit text items and shows a window of them in the fixed rows found under the
 * layout item, with one item selected and an optional slider for scrolling. m_topIndex is the
 * first item shown, so row r shows item m_topIndex + r. The slider runs from 0 to 100, and
 * TopFromSlider and MoveSliderToTop convert between that value and m_topIndex. Every change to the
 * items ends in OnItemsChanged, selection changes end in OnSelectionChanged, and scrolling by the
 * slider ends in the scroll delegates.
 */
#include "framework/ui/ListBox.h"

#include <algorithm>
#include <cmath>

#include "framework/animation/SubstitutedContainer.h"
#include "framework/core/TextConvert.h"
#include "framework/ui/ScreenAbstract.h"
#include "framework/ui/Slider.h"

namespace GF::Eng {

CListBoxControl::~CListBoxControl()
{
    m_rows.clear();
    m_items.clear();
    m_slider.Reset();
}

// Pads the 1-based number to two characters with a leading space, so index 0 gives " 1. item" and
// index 9 gives "10. item". Numbers of three or more digits get no padding.
std::u16string CListBoxControl::RowText(int index, const std::u16string& item)
{
    const std::u16string number = GF::IntToUtf16(index + 1);
    std::u16string text;
    if (number.size() < 2)
        text.append(2 - number.size(), u' ');
    text += number;
    text += u". ";
    text += item;
    return text;
}

// Collects rows "_text_1", "_text_2" and so on until a name is missing or has no animation, so the
// rows must be numbered without gaps. Each row starts unselected and empty.
void CListBoxControl::Init(const std::string& name, const THolder<CScreenAbstract>& screen)
{
    CButtonControl::Init(name, screen);
    m_rows.clear();
    if (m_item) {
        for (int n = 1;; ++n) {
            TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER> container(
                m_item->FindChildByName("_text_" + std::to_string(n)).Get());
            if (!container)
                break;
            TAnimationPtr row(container->GetSubstAnimation(0));
            if (!row)
                break;
            row->PlayByName("_unselected", 0, false);
            row->SetChildrenVisible(false);
            m_rows.push_back(row);
        }
    }
    m_topIndex = 0;
    m_selected = 0;
    if (!m_rows.empty())
        m_rows[0]->PlayByName("_selected", 0, false);
}

// This handler and the next two pass straight to CBaseControl, past CButtonControl's own handlers.
void CListBoxControl::OnOver(THolder<CBaseControl> control)
{
    CBaseControl::OnOver(control);
}

void CListBoxControl::OnLeave(THolder<CBaseControl> control)
{
    CBaseControl::OnLeave(control);
}

void CListBoxControl::OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    CBaseControl::OnDown(control, point, buttons);
}

void CListBoxControl::OnClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    // Without a row height (no rows, or a rectangle lower than its rows)
    // no row can be hit.
    if (m_rowHeight > 0 && point.y >= m_rect.top) {
        // With rect.top 100, row height 20, y 145 and m_topIndex 3, the hit row is 145-100 = 45,
        // 45/20 = 2, plus 3, which is item 5. Clicking the item that is already selected fires
        // nothing.
        const int row = (point.y - m_rect.top) / m_rowHeight + m_topIndex;
        if (row < GetItemCount() && row != m_selected) {
            Highlight(row);
            OnSelectionChanged(Self());
        }
    }
    CBaseControl::OnClick(control, point, buttons);
}

void CListBoxControl::OnVisibleChanged(THolder<CBaseControl> control)
{
    // The slider is only shown while the list is visible, so it follows the list's visibility
    // first.
    RefreshSlider();
    CButtonControl::OnVisibleChanged(control);
}

void CListBoxControl::OnEnabledChanged(THolder<CBaseControl> control)
{
    if (m_slider)
        m_slider->SetEnabled(m_enabled);
    CButtonControl::OnEnabledChanged(control);
}

void CListBoxControl::UpdateLook()
{
    Play(m_enabled ? "_enabled" : "_disabled");
}

void CListBoxControl::UpdateRect()
{
    CButtonControl::UpdateRect();
    // Integer division, so a rectangle 100 high with 3 rows gives 33. With no rows the height is
    // 0, and OnClick then ignores every click.
    m_rowHeight = m_rows.empty() ? 0 : (m_rect.bottom - m_rect.top) / static_cast<int>(m_rows.size());
}

void CListBoxControl::OnSelectionChanged(THolder<CBaseControl> control)
{
    m_selectionList.Fire(control);
}

void CListBoxControl::OnSliderChanged(THolder<CBaseControl> slider)
{
    // Set while MoveSliderToTop writes the slider's value, so a value placed by the list is not
    // taken as a scroll by the player.
    if (m_updatingSlider)
        return;
    const int top = TopFromSlider();
    if (top == m_topIndex)
        return;
    m_topIndex = top;
    ShowRows(top);
    // The selected item now sits in a different row, so the highlight moves to that row.
    Highlight(m_selected);
    m_scrollList.Fire(slider);
}

void CListBoxControl::OnItemsChanged(THolder<CBaseControl> control)
{
    m_itemsList.Fire(control);
    if (m_slider)
        m_slider->SetStep(100 / std::max(GetItemCount() - GetRowCount(), 1));
}

void CListBoxControl::AddItem(const std::u16string& text)
{
    m_items.push_back(text);
    const int count = GetItemCount();
    // Redraws only when the new item falls inside the shown window, for example the 3rd item while
    // 4 rows are empty from the top.
    if (count <= m_topIndex + GetRowCount())
        ShowRows(std::max(count - GetRowCount(), 0));
    RefreshSlider();
    OnItemsChanged(Self());
}

void CListBoxControl::RemoveItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    const int oldTop = m_topIndex;
    m_items.erase(m_items.begin() + index);
    // Without a visible slider this resets the window to the top.
    m_topIndex = TopFromSlider();
    ShowRows(m_topIndex);
    RefreshSlider();
    const int count = GetItemCount();
    if (index < m_selected) {
        // The selected item moved up by one: keep it selected.
        Highlight(m_selected - 1);
    } else if (index == m_selected) {
        // The item before the removed one, or the first when it was first.
        const int next = std::clamp(index - 1, 0, std::max(count - 1, 0));
        Highlight(next);
        OnSelectionChanged(Self());
    } else if (m_topIndex != oldTop) {
        // The rows moved under the selection: the highlight follows it.
        Highlight(m_selected);
    }
    OnItemsChanged(Self());
}

void CListBoxControl::Clear()
{
    m_items.clear();
    m_topIndex = 0;
    ShowRows(0);
    RefreshSlider();
    // The highlight goes back to the first row with the selection, so that
    // rows filled again do not show an old row as selected.
    Highlight(0);
    OnItemsChanged(Self());
}

void CListBoxControl::SetSelected(int index)
{
    const int count = GetItemCount();
    if (index == m_selected || index < 0 || index >= count)
        return;
    const int rows = GetRowCount();
    if (rows > 0) {
        // Scrolls by whole pages of rows. With 4 rows and 10 items, index 5 gives page 4, and
        // index 9 gives page 8, which is clamped to 10-4 = 6 so the last page is full.
        int page = index - index % rows;
        if (count >= rows && page > count - rows)
            page = count - rows;
        if (page != m_topIndex) {
            m_topIndex = page;
            ShowRows(page);
            MoveSliderToTop();
        }
    }
    Highlight(index);
    OnSelectionChanged(Self());
}

int CListBoxControl::FindItem(const std::u16string& text) const
{
    auto it = std::find(m_items.begin(), m_items.end(), text);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

const std::u16string* CListBoxControl::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return &m_items[static_cast<size_t>(index)];
}

void CListBoxControl::SetHasSlider(bool wanted, const THolder<CScreenAbstract>& screen)
{
    if (wanted && !m_slider && screen) {
        const int count = GetItemCount();
        const int rows = GetRowCount();
        // With m_topIndex 3, 10 items and 4 rows, the value is 300 / 6 = 50. The slider is not
        // made when the screen is empty.
        const int value = count > rows ? m_topIndex * 100 / (count - rows) : 0;
        m_slider = screen->CreateSlider(m_name + "_slider", value, 0, 100, false);
        if (m_slider)
            m_slider->GetValueDelegates().Add(CreateDelegate(this, &CListBoxControl::OnSliderChanged));
        RefreshSlider();
    } else if (!wanted && m_slider) {
        // The slider is detached from the screen before the list lets go of it.
        m_slider->Detach();
        m_slider.Reset();
    }
}

void CListBoxControl::ScrollToSlider()
{
    m_topIndex = TopFromSlider();
    ShowRows(m_topIndex);
}

void CListBoxControl::ShowRows(int top)
{
    for (int r = 0; r < GetRowCount(); ++r) {
        const TAnimationPtr& row = m_rows[static_cast<size_t>(r)];
        const int index = top + r;
        if (index >= 0 && index < GetItemCount()) {
            row->SetPartText("_text", RowText(index, m_items[static_cast<size_t>(index)]));
            row->SetChildrenVisible(true);
        } else {
            row->SetChildrenVisible(false);
        }
    }
}

// Rows outside 0..row count are ignored. This is what leaves a selection scrolled out of view
// without a highlighted row.
void CListBoxControl::PlayRow(int row, const char* part)
{
    if (row >= 0 && row < GetRowCount())
        m_rows[static_cast<size_t>(row)]->PlayByName(part, 0, false);
}

void CListBoxControl::Highlight(int index)
{
    // The old highlight is stored as a row, not an item, so it is cleared from the row that
    // actually played it even after scrolling.
    PlayRow(m_highlightedRow, "_unselected");
    m_selected = index;
    PlayRow(m_selected - m_topIndex, "_selected");
    // Can be negative or past the last row when the selection is out of view.
    m_highlightedRow = m_selected - m_topIndex;
}

void CListBoxControl::RefreshSlider()
{
    if (!m_slider)
        return;
    if (m_visible && GetItemCount() > GetRowCount()) {
        m_slider->SetVisible(true);
        MoveSliderToTop();
    } else if (m_slider->IsVisible()) {
        // Hides the slider when the list fits its rows or is itself hidden.
        m_slider->SetVisible(false);
    }
}

void CListBoxControl::MoveSliderToTop()
{
    if (!m_slider)
        return;
    const int count = GetItemCount();
    const int rows = GetRowCount();
    m_updatingSlider = true;
    m_slider->SetValue(count > rows ? m_topIndex * 100 / (count - rows) : 0, false);
    m_updatingSlider = false;
}

int CListBoxControl::TopFromSlider() const
{
    if (!m_slider || !m_slider->IsVisible() || m_items.empty())
        return 0;
    // The inverse of the slider's value. With 10 items, 4 rows and value 50, it gives trunc(6 *
    // 0.5) = 3. A list shorter than its rows gives a negative product, which becomes 0.
    const double top = std::trunc(static_cast<double>(GetItemCount() - GetRowCount()) * m_slider->GetValue() / 100.0);
    return std::max(static_cast<int>(top), 0);
}

}  // namespace GF::Eng

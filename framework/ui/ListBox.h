// GF::Eng::CListBoxControl: a list of 16-bit text items shown in the fixed
// rows of its layout item ("_text_1", "_text_2", ...), each row numbered,
// with one selected item and a vertical slider of its own ("<name>_slider")
// that scrolls when there are more items than rows.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "framework/ui/Button.h"

namespace GF::Eng {

class CSliderControl;

class CListBoxControl : public CButtonControl {
public:
    CListBoxControl() = default;
    ~CListBoxControl() override;

    void Init(const std::string& name, const THolder<CScreenAbstract>& screen) override;
    void OnOver(THolder<CBaseControl> control) override;
    void OnLeave(THolder<CBaseControl> control) override;
    void OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons) override;
    void OnClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons) override;
    void OnVisibleChanged(THolder<CBaseControl> control) override;
    void OnEnabledChanged(THolder<CBaseControl> control) override;
    void UpdateLook() override;
    void UpdateRect() override;

    virtual void OnSelectionChanged(THolder<CBaseControl> control);
    // The slider's value changed: scrolls the rows to it.
    virtual void OnSliderChanged(THolder<CBaseControl> slider);
    virtual void OnItemsChanged(THolder<CBaseControl> control);

    void AddItem(const std::u16string& text);
    void RemoveItem(int index);
    void Clear();
    void SetSelected(int index);
    // Index of the first item equal to text, or -1.
    int FindItem(const std::u16string& text) const;
    void SetHasSlider(bool wanted, const THolder<CScreenAbstract>& screen);
    // Recomputes the top index from the slider and shows the rows from it.
    void ScrollToSlider();

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The item at index; null outside the list.
    const std::u16string* GetItem(int index) const;
    int GetSelected() const { return m_selected; }
    int GetTopIndex() const { return m_topIndex; }
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetRowHeight() const { return m_rowHeight; }
    int GetHighlightedRow() const { return m_highlightedRow; }
    const THolder<CSliderControl>& GetSlider() const { return m_slider; }
    ControlDelegateList& GetSelectionDelegates() { return m_selectionList; }
    ControlDelegateList& GetScrollDelegates() { return m_scrollList; }
    ControlDelegateList& GetItemsDelegates() { return m_itemsList; }

    // The text a row shows for item `index`: the number, a point, a space,
    // then the item.
    static std::u16string RowText(int index, const std::u16string& item);

private:
    void ShowRows(int top);
    void Highlight(int index);
    void RefreshSlider();
    void MoveSliderToTop();
    int TopFromSlider() const;
    void PlayRow(int row, const char* part);

    THolder<CSliderControl> m_slider;
    int m_topIndex = 0;
    std::deque<std::u16string> m_items;
    std::vector<TAnimationPtr> m_rows;
    int m_rowHeight = 0;
    int m_selected = 0;
    ControlDelegateList m_selectionList;
    ControlDelegateList m_scrollList;
    ControlDelegateList m_itemsList;
    bool m_updatingSlider = false;
    int m_highlightedRow = 0;
};

}  // namespace GF::Eng

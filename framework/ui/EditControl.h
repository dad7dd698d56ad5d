// GF::Eng::CEditControl: the one-line text entry of the screens. Typed
// characters arrive through the game manager's character listeners, cursor
// keys and deletion through the engine's last key of the frame. A character
// is taken only when it passes the character filter, the maximum length and
// the control's width in the text part's font; the text list hears of every
// change of the shown text.
#pragma once

#include <string>

#include "framework/core/Point.h"
#include "framework/ui/Button.h"

namespace GF {
class IFont;
}

namespace GF::Eng {

class CEditControl : public CButtonControl {
public:
    // Engine key codes the control handles.
    enum : int {
        VkBack = 0x08,
        VkEnd = 0x23,
        VkHome = 0x24,
        VkLeft = 0x25,
        VkRight = 0x27,
        VkDelete = 0x2e,
    };

    CEditControl();
    ~CEditControl() override;

    void OnDetach(THolder<CBaseControl> control) override;
    void Init(const std::string& name, const THolder<CScreenAbstract>& screen) override;
    bool Update(const float& dt) override;
    void OnOver(THolder<CBaseControl> control) override;
    void OnLeave(THolder<CBaseControl> control) override;
    void OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons) override;
    void OnClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons) override;
    void OnVisibleChanged(THolder<CBaseControl> control) override;
    void OnEnabledChanged(THolder<CBaseControl> control) override;
    void UpdateLook() override;
    // Replaces the text by the characters of `text` that pass the checks.
    void SetText(const std::u16string& text) override;
    // The entered text.
    const char16_t* GetText() override { return m_text.c_str(); }

    virtual void OnTextChanged(THolder<CBaseControl> control);
    virtual void OnNotify(THolder<CBaseControl> control);
    // A typed character (taken only while focused).
    virtual void OnChar(char16_t c);

    bool IsCharAllowed(char16_t c) const;
    bool FitsWidth(char16_t c) const;
    // Handles one engine key while focused (what Update does with the
    // frame's last key).
    void HandleKey(int key);

    const std::u16string& Text() const { return m_text; }
    const std::u16string& GetFilter() const { return m_filter; }
    void SetFilter(const std::u16string& filter) { m_filter = filter; }
    int GetMaxLength() const { return m_maxLength; }
    void SetMaxLength(int maxLength) { m_maxLength = maxLength; }
    bool IsFocused() const { return m_focused; }
    bool IsCursorEnabled() const { return m_cursorEnabled; }
    int GetCursorIndex() const { return m_cursorIndex; }
    TPoint<int> GetCursorPosition() const { return m_cursorPos; }
    TPoint<int> GetCursorBase() const { return m_cursorBase; }
    int GetAlignment() const { return m_alignment; }
    bool GetKeepFocus() const { return m_keepFocus; }
    void SetKeepFocus(bool keep) { m_keepFocus = keep; }
    ControlDelegateList& GetTextDelegates() { return m_textList; }
    ControlDelegateList& GetNotifyDelegates() { return m_notifyList; }

private:
    // Width of one character alone in the font, truncated; 0 without a font.
    int CharWidth(char16_t c) const;
    int TextWidth() const;
    void ShowText();
    void PlaceCursor();
    void TakeFocus();
    void LoseFocus();
    THolder<IDelegate1<void, char16_t>> CharDelegate();

    std::u16string m_text;
    std::u16string m_filter = u"*";
    int m_cursorIndex = 0;
    bool m_focused = false;
    bool m_cursorEnabled = true;
    int m_maxLength = -1;
    TAnimationPtr m_cursor;
    TPoint<int> m_cursorPos{};
    TPoint<int> m_cursorBase{};
    THolder<IFont> m_font;
    bool m_keepFocus = false;
    ControlDelegateList m_textList;
    ControlDelegateList m_notifyList;
    int m_alignment = 0;
    bool m_charRegistered = false;
};

}  // namespace GF::Eng

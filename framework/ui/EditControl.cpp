/*
 * Runs a one-line text entry over its layout item. Init finds the cursor animation and the text
 * part's font and alignment, takes focus and joins the game manager's character listeners;
 * OnDetach or the destructor leaves them. While focused, OnChar inserts typed characters at the
 * cursor index, and Update passes the engine's key to HandleKey for moves and deletions. Each
 * change goes through ShowText, which writes the text part and fires the text list, then through
 * PlaceCursor, which moves the cursor from its base point by the widths of the characters before
 * it.
 */
#include "framework/ui/EditControl.h"

#include <cmath>
#include <cwctype>

#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "framework/animation/TextSprite.h"
#include "framework/core/EngineRef.h"
#include "framework/media/Font.h"
#include "framework/resources/TextDescription.h"
#include "framework/ui/GameManager.h"
#include "platform/Engine.h"

namespace GF::Eng {

CEditControl::CEditControl() = default;

CEditControl::~CEditControl()
{
    // A control released without Detach must not stay in the character
    // listeners: the delegate does not keep it alive.
    if (m_charRegistered && HasGameManager())
        RemoveDelegate(GetGameManager()->CharListeners(), CharDelegate());
    m_textList.Clear();
    m_notifyList.Clear();
}

THolder<IDelegate1<void, char16_t>> CEditControl::CharDelegate()
{
    return CreateDelegate(this, &CEditControl::OnChar);
}

void CEditControl::Init(const std::string& name, const THolder<CScreenAbstract>& screen)
{
    CButtonControl::Init(name, screen);

    if (m_item) {
        // The cursor is the first animation substituted in the "_item_cursor" child. The "_text"
        // part gives the font for every width check and the alignment for cursor placement.
        TSmartIPtr<ISubstitutedContainer, IID_SUBSTITUTED_CONTAINER> cursor(
            m_item->FindChildByName("_item_cursor").Get());
        if (cursor)
            m_cursor = TAnimationPtr(cursor->GetSubstAnimation(0));
        TSmartIPtr<ITextSprite, IID_TEXT_SPRITE> textPart(m_item->FindChildByName("_text").Get());
        if (textPart) {
            m_font = textPart->GetFont();
            if (THolder<ITextDescrition> description = textPart->GetTextDescription())
                m_alignment = description->GetHorizontalAlign();
        }
    }
    if (m_cursor) {
        m_cursorIndex = 0;
        const CPropertiesTransform& t = m_cursor->GetTransform();
        // The cursor's layout position is where it stands before an empty text; PlaceCursor always
        // measures from this base.
        m_cursorBase = {static_cast<int>(t.x), static_cast<int>(t.y)};
        m_cursorPos = m_cursorBase;
        m_focused = false;
        m_cursor->PlayByName("all", 0, false);
    }
    // Without a font no width is known, and without a cursor nothing can move, so cursor placement
    // and showing stay off.
    if (!m_font || !m_cursor)
        m_cursorEnabled = false;

    // Init leaves the control focused with the cursor at index 0. m_charRegistered lets OnDetach
    // or the destructor remove the character delegate just once.
    TakeFocus();
    ShowText();
    GetGameManager()->CharListeners().Add(CharDelegate());
    m_charRegistered = true;
}

void CEditControl::OnDetach(THolder<CBaseControl> control)
{
    // The flag is cleared after removal so that the destructor does not remove the delegate a
    // second time.
    if (m_cursor)
        m_cursor->Dispose();
    if (m_charRegistered && HasGameManager()) {
        RemoveDelegate(GetGameManager()->CharListeners(), CharDelegate());
        m_charRegistered = false;
    }
    CButtonControl::OnDetach(control);
}

bool CEditControl::Update(const float& dt)
{
    if (!m_visible)
        return true;
    // A left press while the pointer is off the control drops focus, unless SetKeepFocus asked to
    // keep it.
    if (!m_keepFocus && !m_over && m_focused && (GetMouseButtons() & MouseLeft) != 0)
        LoseFocus();
    if (m_focused) {
        if (const CEngineRef engine; engine)
            HandleKey(engine->Input_GetKey());
    }
    UpdateState(dt);
    return true;
}

void CEditControl::HandleKey(int key)
{
    if (!m_focused)
        return;
    // The cursor index stays within 0..length: End and Right stop at the length, Home and Left
    // stop at 0.
    const int length = static_cast<int>(m_text.size());
    switch (key) {
    case VkEnd:
        m_cursorIndex = length;
        break;
    case VkHome:
        m_cursorIndex = 0;
        break;
    case VkLeft:
        if (m_cursorIndex > 0)
            --m_cursorIndex;
        break;
    case VkRight:
        if (m_cursorIndex < length)
            ++m_cursorIndex;
        break;
    case VkDelete:
        if (m_cursorIndex >= 0 && m_cursorIndex < length) {
            m_text.erase(static_cast<size_t>(m_cursorIndex), 1);
            ShowText();
        }
        break;
    case VkBack:
        // Backspace removes the character before the cursor and moves the cursor back; "abc" with
        // index 2 becomes "ac" with index 1.
        if (m_cursorIndex > 0 && m_cursorIndex <= length) {
            m_text.erase(static_cast<size_t>(m_cursorIndex - 1), 1);
            ShowText();
            --m_cursorIndex;
        }
        break;
    // Any other key returns at once, so the cursor is not placed again.
    default:
        return;
    }
    // Deleting moves the text under a centred or right-aligned cursor too,
    // so the cursor is placed again after every handled key.
    if (m_cursorEnabled)
        PlaceCursor();
}

void CEditControl::OnOver(THolder<CBaseControl> control)
{
    CBaseControl::OnOver(control);
}

void CEditControl::OnLeave(THolder<CBaseControl> control)
{
    CBaseControl::OnLeave(control);
}

void CEditControl::OnDown(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    CBaseControl::OnDown(control, point, buttons);
}

void CEditControl::OnClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons)
{
    if (!m_focused)
        TakeFocus();
    CBaseControl::OnClick(control, point, buttons);
}

void CEditControl::OnVisibleChanged(THolder<CBaseControl> control)
{
    if (m_cursor)
        m_cursor->SetChildrenVisible(m_visible);
    CButtonControl::OnVisibleChanged(control);
}

void CEditControl::OnEnabledChanged(THolder<CBaseControl> control)
{
    // Focus is dropped before the base class handles the change, so a control that is enabled or
    // disabled stops taking keys until clicked again.
    if (m_focused)
        LoseFocus();
    CButtonControl::OnEnabledChanged(control);
}

void CEditControl::UpdateLook()
{
    Play(m_enabled ? "_enabled" : "_disabled");
}

void CEditControl::SetText(const std::u16string& text)
{
    m_text.clear();
    for (char16_t c : text) {
        // Characters past the maximum length are dropped; -1 means no limit. Each character is
        // checked against the filter and against the width of the text kept so far, so a narrower
        // later character can still go in after a wider one was refused.
        if (m_maxLength != -1 && static_cast<int>(m_text.size()) >= m_maxLength)
            break;
        if (IsCharAllowed(c) && FitsWidth(c))
            m_text.push_back(c);
    }
    ShowText();
    if (m_focused) {
        // A replaced text puts the cursor back at the start.
        m_cursorIndex = 0;
        if (m_cursorEnabled)
            PlaceCursor();
    }
}

void CEditControl::OnTextChanged(THolder<CBaseControl> control)
{
    m_textList.Fire(control);
}

void CEditControl::OnNotify(THolder<CBaseControl> control)
{
    m_notifyList.Fire(control);
}

void CEditControl::OnChar(char16_t c)
{
    if (!m_focused)
        return;
    // A character the font gives no width for is swapped for its upper-case form, which the filter
    // and width checks then judge. Without a font, FitsWidth refuses every character.
    if (!m_font || CharWidth(c) <= 0)
        c = static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
    if (!IsCharAllowed(c) || !FitsWidth(c))
        return;
    if (m_maxLength != -1 && m_maxLength <= static_cast<int>(m_text.size()))
        return;
    // The insertion point is clamped to 0..size, so a stale index cannot insert outside the text.
    const size_t at = std::min(static_cast<size_t>(std::max(m_cursorIndex, 0)), m_text.size());
    m_text.insert(at, 1, c);
    ShowText();
    if (m_cursorIndex < static_cast<int>(m_text.size()))
        ++m_cursorIndex;
    if (m_cursorEnabled)
        PlaceCursor();
}

bool CEditControl::IsCharAllowed(char16_t c) const
{
    // The checks go in order. An empty filter or one holding '*' takes everything, then '$' takes
    // ASCII letters only, then '#' digits only. Otherwise the filter is the list of allowed
    // characters; u"$#" takes letters only, since '$' is found first.
    if (m_filter.empty() || m_filter.find(u'*') != std::u16string::npos)
        return true;
    if (m_filter.find(u'$') != std::u16string::npos)
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    if (m_filter.find(u'#') != std::u16string::npos)
        return c >= u'0' && c <= u'9';
    return m_filter.find(c) != std::u16string::npos;
}

int CEditControl::CharWidth(char16_t c) const
{
    if (!m_font)
        return 0;
    const char16_t one[2] = {c, 0};
    const float width = m_font->GetWidth(one);
    // A width that is not finite counts as 0, so FitsWidth refuses the character.
    return std::isfinite(width) ? static_cast<int>(width) : 0;
}

int CEditControl::TextWidth() const
{
    if (!m_font)
        return 0;
    const float width = m_font->GetWidth(m_text.c_str());
    return std::isfinite(width) ? static_cast<int>(width) : 0;
}

bool CEditControl::FitsWidth(char16_t c) const
{
    if (!m_font)
        return false;
    const int width = CharWidth(c);
    if (width <= 0)
        return false;
    // A text that starts inside the field, clear of its left edge, keeps
    // the same margin at the right edge.
    int room = m_rect.right - m_rect.left;
    // With alignment 0, the text part's offset from the control's left edge is kept free on both
    // sides, if it is less than half the width. Example: a 200-wide control whose text starts 10
    // in leaves room 180, and a character fits while the text width plus its width stays under
    // 180.
    if (m_alignment == 0 && m_item) {
        if (TSmartIPtr<IDrawable, IID_DRAWABLE> text{m_item->FindChildByName("_text").Get()}) {
            const int inset = text->GetBoundingRect().left - m_rect.left;
            if (inset > 0 && 2 * inset < room)
                room -= 2 * inset;
        }
    }
    return TextWidth() + width < room;
}

void CEditControl::ShowText()
{
    // An empty text is written as one space; Text() still returns the empty string.
    if (m_item)
        m_item->SetPartText("_text", m_text.empty() ? std::u16string(u" ") : m_text);
    OnTextChanged(Self());
}

void CEditControl::PlaceCursor()
{
    if (!m_cursor)
        return;
    int before = 0;
    int total = 0;
    // Each character is measured alone and the widths are summed: before covers the characters
    // left of the cursor, total the whole text.
    for (size_t i = 0; i < m_text.size(); ++i) {
        const int width = CharWidth(m_text[i]);
        if (static_cast<int>(i) < m_cursorIndex)
            before += width;
        total += width;
    }
    int x = m_cursorBase.x;
    // Alignment 0 runs the text right from the base, 1 centres it on the base, and 2 ends it
    // there. With widths 10, 10, 10 and index 1: 0 gives base+10, 1 gives base+10-15 = base-5, and
    // 2 gives base+10-30 = base-20.
    switch (m_alignment) {
    case 0:
        x += before;
        break;
    case 1:
        x += before - total / 2;
        break;
    case 2:
        x += before - total;
        break;
    default:
        break;
    }
    m_cursorPos = {x, m_cursorBase.y};
    m_cursor->SetPosition(static_cast<float>(m_cursorPos.x), static_cast<float>(m_cursorPos.y));
}

void CEditControl::TakeFocus()
{
    m_focused = true;
    // Each focus gain puts the cursor at the start of the text, not at its end.
    m_cursorIndex = 0;
    if (m_cursorEnabled) {
        PlaceCursor();
        m_cursor->SetChildrenVisible(true);
        m_cursor->UpdateTransform();
    }
}

void CEditControl::LoseFocus()
{
    m_focused = false;
    if (m_cursorEnabled)
        m_cursor->SetChildrenVisible(false);
}

}  // namespace GF::Eng

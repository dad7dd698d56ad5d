/*
 * Runs the name-entry screen for a new player. On init it binds the "ok" and "cancel" controls to
 * the results "back" and "back2" and hooks the name edit. From then on, each text change enables
 * "ok" and the return key only while the name holds a character other than a space. Hide turns
 * "back2" into "back" with an empty name, and every call stores the edit's text in the game
 * property "NewPlayerName".
 */
#include "framework/ui/NewPlayerScreen.h"

#include <algorithm>

#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"

namespace GF::Eng {

// Returns a new screen in its holder; OnInit runs later, when CScreenAbstract::Init is called on
// it.
THolder<IScreen> CreateNewPlayerMenuScreen()
{
    return THolder<IScreen>(new CNewPlayerMenuScreen());
}

void CNewPlayerMenuScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    const unsigned flags = BindClosing;
    AddControlBinding("ok", "back", false, flags);
    AddControlBinding("cancel", "back2", false, flags);
    m_ok = FindControl("ok");
    if (m_ok) {
        m_ok->GetClickDelegates().Add(CreateDelegate(this, &CNewPlayerMenuScreen::OnOkClick));
        m_ok->GetOverDelegates().Add(CreateDelegate(this, &CNewPlayerMenuScreen::OnOkOver));
    }
    m_edit = CreateEdit("edit", -1);
    // Clicking "ok" or "cancel" must not take the focus from the name.
    m_edit->SetKeepFocus(true);
    m_edit->GetTextDelegates().Add(CreateDelegate(this, &CNewPlayerMenuScreen::OnNameChanged));
    // Called once by hand so that "ok" and the return binding match the edit's starting text
    // before any typing.
    OnNameChanged(THolder<CBaseControl>(m_edit));
}

void CNewPlayerMenuScreen::OnNameChanged(THolder<CBaseControl>)
{
    if (!m_edit)
        return;
    const std::u16string& name = m_edit->Text();
    // An empty name or one made only of spaces is unusable, since any_of over no characters is
    // false: "" and "  " give false, " a" gives true.
    const bool usable = std::any_of(name.begin(), name.end(), [](char16_t c) { return c != u' '; });
    if (m_ok)
        m_ok->SetEnabled(usable);
    // One return binding at most, present exactly while the name is usable.
    RemoveBindings(CKeyset::KEY_RETURN);
    if (usable)
        AddBinding(CKeyset::KEY_RETURN, "back", false, BindClosing);
}

void CNewPlayerMenuScreen::Hide()
{
    const std::u16string name = m_edit ? m_edit->Text() : std::u16string();
    // Only a "back" with a non-empty name, or a "back2", starts the base hide; the name is stored
    // in every case.
    if (m_result == "back" && !name.empty()) {
        CMenuScreenAbstract::Hide();
    } else if (m_result == "back2") {
        // Cancel empties the name, so the flow sees "back" with an empty "NewPlayerName".
        if (m_edit)
            m_edit->SetText(u"");
        CMenuScreenAbstract::Hide();
        // HidingUpdate copies m_pendingResult into m_result when "_hide" ends, so both must say
        // "back" for cancel to report it.
        m_pendingResult = "back";
        m_result = "back";
    }
    GetGameProperties()->SetString("NewPlayerName", m_edit ? m_edit->Text() : std::u16string());
}

// Only plays the click sound; the "back" result itself comes from the control binding.
void CNewPlayerMenuScreen::OnOkClick(THolder<CBaseControl>, const TPoint<int>&, int)
{
    PlayMenuSound("click_menu");
}

void CNewPlayerMenuScreen::OnOkOver(THolder<CBaseControl>)
{
    PlayMenuSound("mouse_over");
}

}  // namespace GF::Eng

/*
 * Runs the player-choice screen. OnInit binds buttons and keys to result words, and hooks the list
 * box so the ok and remove buttons follow whether the list has items. OnClose then acts on the
 * result word: "new" opens the new-player screen and sets a flag, "back" stores the selected name
 * in "PlayerName", and "remove" drops the selected entry. On the next OnActivate, OnNewPlayer
 * takes the name typed on that screen from the property "NewPlayerName", but only while the flag
 * is set.
 */
#include "framework/ui/ChangePlayerMenuScreen.h"

#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/resources/TextKeys.h"
#include "framework/ui/GameManager.h"

namespace GF::Eng {

namespace {

const CTextKey kTitleKey("title_change_player_menu");

}  // namespace

void CChangePlayerMenuScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    const unsigned closing = BindClosing;
    AddControlBinding("new", "new", false, BindIdle);
    // The ok button, return and escape all end with the result word "back", which OnClose turns
    // into choosing the selected name.
    AddControlBinding("ok", "back", false, closing);
    AddBinding(CKeyset::KEY_RETURN, "back", false, closing);
    AddBinding(CKeyset::KEY_ESCAPE, "back", false, closing);
    AddControlBinding("remove", "remove", true, BindIdle);
    m_new = FindControl("new");
    m_ok = FindControl("ok");
    m_remove = FindControl("remove");
    m_listBox = CreateListBox("listbox", true);
    m_listBox->SetEnabled(true);
    // Hooked after the list exists so that UpdateButtons runs on every change of its items.
    m_listBox->GetItemsDelegates().Add(CreateDelegate(this, &CChangePlayerMenuScreen::OnItemsChanged));
    m_newPlayer = false;
    SetTitle(kTitleKey.Key());
    // Sets the buttons for the list as first made, before any item arrives.
    UpdateButtons();
}

void CChangePlayerMenuScreen::OnItemsChanged(THolder<CBaseControl>)
{
    UpdateButtons();
}

void CChangePlayerMenuScreen::UpdateButtons()
{
    const bool any = m_listBox && m_listBox->GetItemCount() > 0;
    if (m_remove)
        m_remove->SetEnabled(any);
    if (m_ok)
        m_ok->SetEnabled(any);
}

void CChangePlayerMenuScreen::OnActivate()
{
    m_menuCloseRequested = false;
    OnNewPlayer();
}

void CChangePlayerMenuScreen::OnClose()
{
    if (m_result == "new") {
        m_newPlayer = true;
        GetGameManager()->ShowScreen(kNewPlayerScreenType, kNewPlayerScreenLayout, m_scene.Get(), nullptr);
    } else if (m_result == "back") {
        if (m_listBox) {
            if (const std::u16string* name = m_listBox->GetItem(m_listBox->GetSelected()))
                GetGameProperties()->SetString("PlayerName", *name);
        }
    } else if (m_result == "remove") {
        RemoveSelectedPlayer();
    }
    m_closeList.Fire(Self());
    m_confirmed = false;
}

void CChangePlayerMenuScreen::OnNewPlayer()
{
    // Only OnClose on "new" sets the flag, so a plain activation does nothing. The flag is cleared
    // before any other check, so one typed name is taken at most once.
    if (!m_newPlayer)
        return;
    m_newPlayer = false;
    const std::u16string name = GetGameProperties()->GetString("NewPlayerName");
    if (name.empty() || !m_listBox)
        return;
    const int existing = m_listBox->FindItem(name);
    if (existing < 0) {
        m_listBox->AddItem(name);
        // A new name goes last; with 3 names it gets index 2 and is selected there.
        m_listBox->SetSelected(m_listBox->GetItemCount() - 1);
        m_listBox->ScrollToSlider();
    } else {
        m_listBox->SetSelected(existing);
    }
}

void CChangePlayerMenuScreen::RemoveSelectedPlayer()
{
    if (!m_listBox)
        return;
    const int selected = m_listBox->GetSelected();
    // An index below 0 or past the end removes nothing.
    if (selected >= 0 && selected < m_listBox->GetItemCount())
        m_listBox->RemoveItem(selected);
}

}  // namespace GF::Eng

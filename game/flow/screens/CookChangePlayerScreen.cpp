/*
 * Binds the framework's change-player menu to the players table. FillPlayerList rebuilds the list
 * box from the sorted player names. OnNewPlayer adds a typed name and makes it current.
 * RemoveSelectedPlayer drops the selected entry, and OnDestroy makes the final selection current
 * and saves the settings. m_remembered holds the index of the current player's entry, and
 * m_reselect, set by the remove button's click, lets OnActivate return the selection to that entry
 * when the removal was not confirmed.
 */
#include "game/flow/screens/CookChangePlayerScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/ui/GameManager.h"
#include "game/flow/players/Players.h"
#include "game/flow/screens/ScreenSounds.h"

GF::THolder<GF::IScreen> CreateCookChangePlayerScreen()
{
    return GF::THolder<GF::IScreen>(new CCookChangePlayerScreen());
}

// Names are copied out of the player table and sorted with std::sort, so the order is by char16_t
// code unit, not by locale. The result is the current name's position among them, or 0 when no
// name matches, the table is empty or there is no list box.
int CCookChangePlayerScreen::FillPlayerList()
{
    if (!m_listBox)
        return 0;
    m_listBox->Clear();
    const GF::THolder<CPlayers> players = GetPlayers();
    std::vector<std::u16string> names;
    for (const auto& [name, record] : players->GetPlayerTable())
        names.push_back(name);
    std::sort(names.begin(), names.end());
    int current = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        m_listBox->AddItem(names[i]);
        if (names[i] == players->GetCurrentName())
            current = static_cast<int>(i);
    }
    return current;
}

void CCookChangePlayerScreen::OnInit()
{
    m_reselect = false;
    CChangePlayerMenuScreen::OnInit();
    // This is the index OnActivate falls back to after an unconfirmed removal.
    m_remembered = FillPlayerList();
    if (m_listBox)
        m_listBox->SetSelected(m_remembered);
    UpdateButtons();
    for (const char* control : {"new", "ok", "remove"})
        AttachControlSounds(*this, control);
    if (m_remove)
        m_remove->GetClickDelegates().Add(GF::CreateDelegate(this, &CCookChangePlayerScreen::OnRemoveClicked));
}

void CCookChangePlayerScreen::OnRemoveClicked(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    // Only raises the flag, which OnActivate reads together with m_confirmed.
    m_reselect = true;
}

void CCookChangePlayerScreen::OnActivate()
{
    CChangePlayerMenuScreen::OnActivate();  // the activate list, then OnNewPlayer
    if (!m_confirmed && m_reselect) {
        // A removal that was not confirmed: the current player's entry is
        // selected again.
        m_reselect = false;
        if (m_listBox && m_listBox->GetItemCount() > 0)
            m_listBox->SetSelected(m_remembered % m_listBox->GetItemCount());
    }
}

void CCookChangePlayerScreen::OnNewPlayer()
{
    if (!m_newPlayer)
        return;
    m_newPlayer = false;
    std::u16string name = GF::GetGameProperties()->GetString("NewPlayerName");
    if (name.empty() || !m_listBox)
        return;
    // Trailing spaces are cut, so "Ann  " becomes "Ann". For a name of spaces only,
    // find_last_not_of gives npos, npos + 1 wraps to 0, and the whole string is erased.
    name.erase(name.find_last_not_of(u' ') + 1);
    // A duplicate only selects the existing entry and opens the notice over this screen's scene;
    // the players table is not touched.
    if (const int existing = m_listBox->FindItem(name); existing >= 0) {
        m_listBox->SetSelected(existing);
        GF::GetGameManager()->ShowScreen(kNoticeType, kNoticeLayout, m_scene.Get(), nullptr);
        return;
    }
    const GF::THolder<CPlayers> players = GetPlayers();
    players->AddPlayer(name);
    players->SelectPlayer(name);
    // The list is rebuilt so the new name lands at its sorted place and becomes the remembered
    // entry.
    m_remembered = FillPlayerList();
    m_listBox->SetSelected(m_remembered);
    // Saved as she is made: a game killed before its next save keeps her.
    GF::GetGameManager()->SaveSettings();
}

const std::u16string* CCookChangePlayerScreen::SelectedName() const
{
    return m_listBox ? m_listBox->GetItem(m_listBox->GetSelected()) : nullptr;
}

void CCookChangePlayerScreen::RemoveSelectedPlayer()
{
    if (!m_listBox)
        return;
    const std::u16string* selected = SelectedName();
    // The name is copied by value before RemoveItem, so it does not depend on the list box's entry
    // after its removal.
    const std::u16string name = selected != nullptr ? *selected : std::u16string();
    if (selected != nullptr)
        m_listBox->RemoveItem(m_listBox->GetSelected());
    if (name.empty())
        return;
    const GF::THolder<CPlayers> players = GetPlayers();
    players->RemovePlayer(name);
    // The current player is cleared first. It is set again only when the list box still has a
    // valid selection after the removal, and that selection also becomes the remembered index.
    players->SelectPlayer(u"");
    if (const std::u16string* next = SelectedName()) {
        m_remembered = m_listBox->GetSelected();
        players->SelectPlayer(*next);
    }
}

void CCookChangePlayerScreen::OnClose()
{
    CChangePlayerMenuScreen::OnClose();
    m_reselect = false;
}

void CCookChangePlayerScreen::OnDestroy()
{
    const std::u16string* selected = SelectedName();
    // An empty name is passed when nothing is selected.
    GetPlayers()->SelectPlayer(selected != nullptr ? *selected : std::u16string());
    GF::GetGameManager()->SaveSettings();
    CChangePlayerMenuScreen::OnDestroy();
}

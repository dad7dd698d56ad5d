// GF::Eng::CChangePlayerMenuScreen: the base of the game's player-choice
// screen: a list of player names ("listbox") with the buttons "new" (opens
// the new-player screen), "ok" (chooses the selected name into the property
// "PlayerName") and "remove" (asks on the confirm screen, then removes the
// selected name). The game derives its screen from it and fills the list.
#pragma once

#include "framework/ui/ListBox.h"
#include "framework/ui/MenuScreenAbstract.h"

namespace GF::Eng {

class CChangePlayerMenuScreen : public CMenuScreenAbstract {
public:
    static constexpr const char* kNewPlayerScreenType = "new_player_screen";
    static constexpr const char* kNewPlayerScreenLayout = "main_menu.newplayer_screen";

    void OnInit() override;
    void OnActivate() override;
    void OnClose() override;
    // Takes the name typed on the new-player screen into the list.
    virtual void OnNewPlayer();
    virtual void RemoveSelectedPlayer();

    const THolder<CListBoxControl>& GetListBox() const { return m_listBox; }
    const THolder<CBaseControl>& GetRemoveButton() const { return m_remove; }
    const THolder<CBaseControl>& GetOkButton() const { return m_ok; }
    const THolder<CBaseControl>& GetNewButton() const { return m_new; }
    bool IsNewPlayerOpen() const { return m_newPlayer; }

protected:
    void OnItemsChanged(THolder<CBaseControl> control);
    void UpdateButtons();

    THolder<CBaseControl> m_remove;
    THolder<CBaseControl> m_ok;
    THolder<CBaseControl> m_new;
    THolder<CListBoxControl> m_listBox;
    bool m_newPlayer = false;
};

}  // namespace GF::Eng

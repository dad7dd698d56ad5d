// CCookChangePlayerScreen ("CookChangePlayerScreen", layout
// "main_menu.changeplayer_screen"): the framework's player choice bound to
// the players table: the players sorted by name with the current one
// selected, a typed new player added and made current (a name that exists
// already selects it and shows the notice "main_menu.exist_screen"),
// removals after the question, and the selection made current (and saved)
// when the screen goes. "back" returns to a new splash screen.
#pragma once

#include "framework/ui/ChangePlayerMenuScreen.h"
#include "framework/ui/IScreen.h"
#include "game/flow/ScreenIds.h"

class CCookChangePlayerScreen : public GF::Eng::CChangePlayerMenuScreen {
public:
    static constexpr const char* kNoticeType = TypeName(ScreenId::Credits);
    static constexpr const char* kNoticeLayout = "main_menu.exist_screen";

    void OnInit() override;
    void OnActivate() override;
    void OnClose() override;
    void OnDestroy() override;
    void OnNewPlayer() override;
    void RemoveSelectedPlayer() override;

    // Refills the list box with the players' names sorted by code unit and
    // returns the current player's entry (0 when none is current).
    int FillPlayerList();

    int GetRememberedIndex() const { return m_remembered; }

private:
    void OnRemoveClicked(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);
    // The text of the selected entry; null when the selection is not valid.
    const std::u16string* SelectedName() const;

    bool m_reselect = false;
    int m_remembered = 0;
};

GF::THolder<GF::IScreen> CreateCookChangePlayerScreen();

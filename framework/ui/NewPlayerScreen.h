// GF::Eng::CNewPlayerMenuScreen: the framework's name entry for a new
// player. "ok" (or return, while the name has a character other than a
// space) and "cancel" both report "back"; the typed name, or an empty one
// after "cancel", is left in the property "NewPlayerName".
#pragma once

#include "framework/ui/EditControl.h"
#include "framework/ui/MenuScreenAbstract.h"

namespace GF::Eng {

class CNewPlayerMenuScreen : public CMenuScreenAbstract {
public:
    void OnInit() override;
    void Hide() override;

    const THolder<CEditControl>& GetEdit() const { return m_edit; }
    const THolder<CBaseControl>& GetOkButton() const { return m_ok; }

private:
    void OnNameChanged(THolder<CBaseControl> control);
    void OnOkClick(THolder<CBaseControl> control, const TPoint<int>& point, int buttons);
    void OnOkOver(THolder<CBaseControl> control);

    THolder<CEditControl> m_edit;
    THolder<CBaseControl> m_ok;
};

// A new new-player screen in its first holder (the registered factory).
THolder<IScreen> CreateNewPlayerMenuScreen();

}  // namespace GF::Eng

// GF::Eng::CMenuScreenAbstract: the base of the menu screens. On top of the
// screen base it binds buttons to result words: a bound button closes the
// screen with its result when clicked (optionally after a yes/no question
// on the confirm screen) and shows its hint text ("hint_" + name) in the
// layout's "_hint" part while the cursor is over it.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/Button.h"
#include "framework/ui/ScreenAbstract.h"

namespace GF::Eng {

class CMenuScreenAbstract : public CScreenAbstract {
public:
    struct MenuControlBinding {
        bool confirm = false;
        std::string result;
        std::string controlName;
        std::u16string hintText;
        THolder<CButtonControl> button;
        unsigned flags = 0;
    };

    CMenuScreenAbstract() = default;
    ~CMenuScreenAbstract() override;

    void AddControlBinding(const std::string& controlName, const std::string& result, bool confirm,
                           unsigned flags) override;
    void OnActivate() override;
    void OnClose() override;
    bool IdleUpdate(float dtMs) override;

    void OnBoundControlClick(THolder<CBaseControl> button, const TPoint<int>& point, int buttons);
    void ShowControlHint(THolder<CBaseControl> button);
    void HideControlHint(THolder<CBaseControl> button);
    void OnConfirmClosed(THolder<IScreen> confirmScreen);
    void ApplyControlBinding(int index);

    const std::vector<MenuControlBinding>& GetControlBindings() const { return m_controlBindings; }
    bool IsConfirmed() const { return m_confirmed; }
    bool IsCloseRequested() const { return m_menuCloseRequested; }

    // Plays a menu sound effect once (the click and mouse-over sounds of
    // the framework's menu screens).
    static void PlayMenuSound(const std::string& name);

protected:
    // The entry of a button's tag; null when the tag lies outside.
    const MenuControlBinding* EntryOf(const THolder<CBaseControl>& button) const;

    std::vector<MenuControlBinding> m_controlBindings;
    int m_confirmEntry = -1;
    bool m_confirmed = false;
    bool m_menuCloseRequested = false;
};

}  // namespace GF::Eng

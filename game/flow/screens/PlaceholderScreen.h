// CPlaceholderScreen: stands in for a screen type of the game whose own
// screen is not built yet (level, map, story dialog, trophy room, cooking
// book, help, statistics and the notices). It shows a plain layout that
// says which screen it stands for ("_text", from the text key
// "placeholder_" + type) and is left with its "ok" button, return or
// escape: lying over another screen it answers "back" (the screen beneath
// comes back), as the only screen "splash" (back to the start, instead of
// ending the game with an empty screen list). A type opened without a
// layout name (the help screen) uses "placeholder.<type>".
#pragma once

#include <string>

#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"

class CPlaceholderScreen : public GF::Eng::CMenuScreenAbstract {
public:
    void Init(const std::string& layoutName, GF::IScene* scene, const char* text) override;
    void OnInit() override;
    void OnActivate() override;

    // The layout a placeholder of `type` opened without a layout uses.
    static std::string FallbackLayout(const std::string& type);

private:
    void BindLeave(const std::string& result);
};

GF::THolder<GF::IScreen> CreatePlaceholderScreen();

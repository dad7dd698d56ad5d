// CNewReceptScreen ("NewReceptScreen", layout "main_menu.recept_screen"):
// the notice, over the statistics, of how many recipes the level just won
// taught ("new", the number, "recipe" or "recipes"). "ok" ends it with
// "back2"; whatever its word, the flow then goes on to the next level, the
// trophy room or the map.
#pragma once

#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"

class CNewReceptScreen : public GF::Eng::CMenuScreenAbstract {
public:
    void OnInit() override;
};

GF::THolder<GF::IScreen> CreateNewReceptScreen();

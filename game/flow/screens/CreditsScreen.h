// CCreditsScreen ("CreditsScreen"): a still screen closed by its "ok"
// button, return or escape, all with the result word "back". It shows the
// credits ("main_menu.credits_screen") and the notice that a typed player
// name exists already ("main_menu.exist_screen"), each over the screen that
// opened it.
#pragma once

#include "framework/ui/IScreen.h"
#include "game/flow/screens/FadeSoundMenuScreen.h"

class CCreditsScreen : public CFadeSoundMenuScreen {
public:
    void OnInit() override;
};

GF::THolder<GF::IScreen> CreateCreditsScreen();

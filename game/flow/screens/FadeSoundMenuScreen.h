// CFadeSoundMenuScreen: a menu screen that shows and hides like every screen
// ("_show", "_hide") and plays "face_fadein" as it shows and "face_fadeout"
// as it hides. The credits, high-score, options and main menu screens derive
// from it; the other screens keep the silent defaults.
#pragma once

#include "framework/ui/MenuScreenAbstract.h"

class CFadeSoundMenuScreen : public GF::Eng::CMenuScreenAbstract {
public:
    void Show() override;
    void Hide() override;
};

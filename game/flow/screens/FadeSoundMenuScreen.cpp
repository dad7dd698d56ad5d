/*
 * Plays a fade-in interface sound after the base show and a fade-out one after the base hide.
 */
#include "game/flow/screens/FadeSoundMenuScreen.h"

#include "game/flow/screens/ScreenSounds.h"

void CFadeSoundMenuScreen::Show()
{
    CMenuScreenAbstract::Show();
    PlayInterfaceSound(kFadeInSound);
}

void CFadeSoundMenuScreen::Hide()
{
    CMenuScreenAbstract::Hide();
    PlayInterfaceSound(kFadeOutSound);
}

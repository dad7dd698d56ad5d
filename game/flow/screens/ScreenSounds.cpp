/*
 * Sends every interface sound through PlaySound and hangs the click and mouse-over handlers on a
 * named control of a screen. AttachButtonSounds only forwards to AttachControlSounds.
 */
#include "game/flow/screens/ScreenSounds.h"

#include "framework/core/Delegate.h"
#include "game/common/effects/PlaySound.h"

void PlayInterfaceSound(const std::string& name)
{
    PlaySound(name);
}

void PlayClickSound(GF::THolder<GF::Eng::CBaseControl>, const GF::TPoint<int>&, int)
{
    PlayInterfaceSound(kClickSound);
}

void PlayMouseOverSound(GF::THolder<GF::Eng::CBaseControl>)
{
    PlayInterfaceSound(kMouseOverSound);
}

void AttachControlSounds(GF::Eng::CScreenAbstract& screen, const std::string& controlName)
{
    const GF::THolder<GF::Eng::CBaseControl> control = screen.FindControl(controlName);
    // If the screen has no control of that name, nothing is attached and nothing is reported.
    if (!control)
        return;
    control->GetClickDelegates().Add(GF::CreateDelegate(&PlayClickSound));
    control->GetOverDelegates().Add(GF::CreateDelegate(&PlayMouseOverSound));
}

void AttachButtonSounds(GF::Eng::CScreenAbstract& screen, const std::string& controlName)
{
    AttachControlSounds(screen, controlName);
}

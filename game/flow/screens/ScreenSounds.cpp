#include "game/flow/screens/ScreenSounds.h"

#include "framework/core/Delegate.h"
#include "framework/media/GameSound.h"

void PlayInterfaceSound(const std::string& name)
{
    GF::Eng::CGameSound::Instance()->Play(name, 1, 0.0f, 0.0f);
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
    if (!control)
        return;
    control->GetClickDelegates().Add(GF::CreateDelegate(&PlayClickSound));
    control->GetOverDelegates().Add(GF::CreateDelegate(&PlayMouseOverSound));
}

void AttachButtonSounds(GF::Eng::CScreenAbstract& screen, const std::string& controlName)
{
    AttachControlSounds(screen, controlName);
}

/*
 * Closes the screen with the result word "back" from the ok button, Return or Escape; these
 * bindings are added before the base class's init runs.
 */
#include "game/flow/screens/CreditsScreen.h"

#include "framework/core/Keyset.h"

GF::THolder<GF::IScreen> CreateCreditsScreen()
{
    return GF::THolder<GF::IScreen>(new CCreditsScreen());
}

void CCreditsScreen::OnInit()
{
    const unsigned flags = BindClosing;
    AddBinding(GF::CKeyset::KEY_RETURN, "back", false, flags);
    AddBinding(GF::CKeyset::KEY_ESCAPE, "back", false, flags);
    AddControlBinding("ok", "back", false, flags);
    // The init list goes last on this screen.
    CMenuScreenAbstract::OnInit();
}

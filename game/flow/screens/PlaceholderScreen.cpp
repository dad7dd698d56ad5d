/*
 * Gives the placeholder screen its behaviour. Init picks the layout, OnInit writes the type's
 * text, and OnActivate binds return, escape and "ok" to one result, which depends on how many
 * screens are open.
 */
#include "game/flow/screens/PlaceholderScreen.h"

#include "framework/core/Keyset.h"
#include "framework/resources/TextTable.h"
#include "framework/ui/GameManager.h"
#include "game/flow/screens/ScreenSounds.h"

GF::THolder<GF::IScreen> CreatePlaceholderScreen()
{
    return GF::THolder<GF::IScreen>(new CPlaceholderScreen());
}

std::string CPlaceholderScreen::FallbackLayout(const std::string& type)
{
    return "placeholder." + type;
}

void CPlaceholderScreen::Init(const std::string& layoutName, GF::IScene* scene, const char* text)
{
    // An empty layout name becomes "placeholder." plus the type name; for example, type "help"
    // opens "placeholder.help".
    CMenuScreenAbstract::Init(layoutName.empty() ? FallbackLayout(m_typeName) : layoutName, scene, text);
}

void CPlaceholderScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    if (m_rootObject)
        m_rootObject->SetPartText("_text", ::GetText("placeholder_" + m_typeName));
}

void CPlaceholderScreen::OnActivate()
{
    CMenuScreenAbstract::OnActivate();
    // Decided on activation: by then the screen is in the list, over the
    // screen that opened it or alone after a change of screens.
    const GF::THolder<GF::Eng::CGameManager> manager = GF::GetGameManager();
    // With two or more screens listed the result is "back", which uncovers the one beneath; with
    // only this one it is "splash".
    BindLeave(manager->GetScreenCount() > 1 ? "back" : "splash");
}

void CPlaceholderScreen::BindLeave(const std::string& result)
{
    const unsigned flags = BindIdle | ShowOnActivate | HideOnClose;
    // Removing the keys' earlier bindings first keeps one binding per key, however often the
    // screen is activated again.
    RemoveBindings(GF::CKeyset::KEY_RETURN);
    RemoveBindings(GF::CKeyset::KEY_ESCAPE);
    AddBinding(GF::CKeyset::KEY_RETURN, result, false, flags);
    AddBinding(GF::CKeyset::KEY_ESCAPE, result, false, flags);
    // The first activation adds the "ok" binding and its sounds. Later activations only change the
    // first control binding's result, so the sound handlers are not attached a second time.
    if (m_controlBindings.empty()) {
        AddControlBinding("ok", result, false, flags);
        AttachControlSounds(*this, "ok");
    } else {
        m_controlBindings.front().result = result;
    }
}

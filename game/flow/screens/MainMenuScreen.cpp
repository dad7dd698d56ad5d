/*
 * Binds five buttons and escape, then finds the "_selector" object placed in the layout. Hovering
 * over any bound button calls MoveSelector, which starts a glide from the selector's current
 * position to that button's centre. Update moves the selector along a straight line until kGlideMs
 * has passed, then leaves it where it is.
 */
#include "game/flow/screens/MainMenuScreen.h"

#include <algorithm>

#include "framework/animation/PropertiesTransform.h"
#include "framework/core/Keyset.h"
#include "game/flow/screens/LayoutParts.h"
#include "game/flow/screens/ScreenSounds.h"

GF::THolder<GF::IScreen> CreateMainMenuScreen()
{
    return GF::THolder<GF::IScreen>(new CMainMenuScreen());
}

CMainMenuScreen::~CMainMenuScreen()
{
    m_selector.Reset();
}

void CMainMenuScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    const unsigned flags = BindClosing;
    struct Entry {
        const char* control;
        const char* result;
        bool sounds;
    };
    // "credits" has no interface sounds.
    static constexpr Entry kButtons[] = {
        {"help", "help", true},
        {"back", "back", true},
        {"cooking_book", "cooking_book", true},
        {"options", "options", true},
        {"credits", "credits", false},
    };
    // Every entry ends the screen with its result; only those marked with sounds get interface
    // sounds.
    for (const Entry& entry : kButtons) {
        AddControlBinding(entry.control, entry.result, false, flags);
        if (entry.sounds)
            AttachControlSounds(*this, entry.control);
    }
    AddBinding(GF::CKeyset::KEY_ESCAPE, "back", false, flags);
    m_selector = PlacedObject(GetRootObject(), "_selector");
    HookSelector();
}

void CMainMenuScreen::HookSelector()
{
    // Every bound button gets the same hover handler, which receives the hovered control.
    for (const MenuControlBinding& entry : m_controlBindings)
        entry.button->GetOverDelegates().Add(GF::CreateDelegate(this, &CMainMenuScreen::MoveSelector));
    // The first bound button, "help", is targeted at start, so the selector glides from its layout
    // position onto it.
    if (!m_controlBindings.empty())
        MoveSelector(GF::THolder<GF::Eng::CBaseControl>(m_controlBindings.front().button));
}

void CMainMenuScreen::MoveSelector(GF::THolder<GF::Eng::CBaseControl> control)
{
    // The glide restarts even for a null control, in which case it heads for the previous target
    // again.
    m_glideTime = 0.0f;
    if (m_selector) {
        const CPropertiesTransform& at = m_selector->GetTransform();
        m_start = {at.x, at.y};
    }
    if (!control)
        return;
    const GF::TRect<int>& rect = control->GetRect();
    // Integer halving: a rect from left 100 to right 201 gives a centre x of 150.
    m_target = {static_cast<float>((rect.left + rect.right) / 2), static_cast<float>((rect.top + rect.bottom) / 2)};
}

bool CMainMenuScreen::Update(float dtMs)
{
    // Once m_glideTime reaches kGlideMs the selector is no longer positioned, so nothing else that
    // moves it is overwritten.
    if (m_selector && m_glideTime < kGlideMs) {
        m_glideTime += dtMs;
        // f is capped at 1 so the last step lands exactly on the target; halfway through kGlideMs,
        // f is 0.5 and the selector sits midway.
        const float f = std::min(m_glideTime / kGlideMs, 1.0f);
        m_selector->SetPosition(m_target.x * f + m_start.x * (1.0f - f), m_target.y * f + m_start.y * (1.0f - f));
    }
    return CFadeSoundMenuScreen::Update(dtMs);
}

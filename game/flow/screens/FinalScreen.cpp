#include "game/flow/screens/FinalScreen.h"

#include <string>

#include "framework/core/Keyset.h"
#include "game/common/effects/Speech.h"
#include "game/flow/screens/ScreenSounds.h"

GF::THolder<GF::IScreen> CreateFinalScreen()
{
    return GF::THolder<GF::IScreen>(new CFinalScreen());
}

CFinalScreen::~CFinalScreen()
{
    m_next.Reset();
}

void CFinalScreen::OnInit()
{
    PlayMusic("music_game_menu");
    CMenuScreenAbstract::OnInit();
    const unsigned flags = BindClosing;
    AddBinding(GF::CKeyset::KEY_ESCAPE, "escape", false, flags);
    AddControlBinding("next", "escape", false, flags);
    AttachControlSounds(*this, "next");
    m_next = FindControl("next");
    if (m_next)
        m_next->SetEnabled(false);
}

void CFinalScreen::ShowNextPart()
{
    ++m_part;
    // Greyed while the new part plays, also through the screen's showing.
    if (m_next)
        m_next->SetEnabled(false);
    if (m_rootObject)
        m_rootObject->PlayByName("_part_" + std::to_string(m_part), 0, false);
}

void CFinalScreen::Show()
{
    CMenuScreenAbstract::Show();
    // Playing a part replaces the running one, so the part started by the
    // close is played again here, after "_show" has been started.
    if (m_part == 0)
        ShowNextPart();
    else if (m_rootObject)
        m_rootObject->PlayByName("_part_" + std::to_string(m_part), 0, false);
}

void CFinalScreen::Idle()
{
    // The part's last frame stays while the screen waits for "next"; the
    // layout's "_idle" would put another frame of the time line in its place.
    const float end = m_rootObject ? m_rootObject->GetEndTime() : 0.0f;
    CMenuScreenAbstract::Idle();
    if (m_rootObject && m_part > 0)
        m_rootObject->ShowFrame(end);
}

bool CFinalScreen::IdleUpdate(float dtMs)
{
    if (m_next)
        m_next->SetEnabled(!m_rootObject || m_rootObject->IsFinished());
    return CMenuScreenAbstract::IdleUpdate(dtMs);
}

void CFinalScreen::OnClose()
{
    if (m_result == "escape" && m_part < kPartCount) {
        m_result = "next";
        ShowNextPart();
    }
    CMenuScreenAbstract::OnClose();
}

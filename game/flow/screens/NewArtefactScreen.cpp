/*
 * Shows the special-trophy notice. While it idles, it launches a firework every kFireworkMs at a
 * random spot away from the screen's middle and plays a sound with each one.
 */
#include "game/flow/screens/NewArtefactScreen.h"

#include "framework/core/Keyset.h"
#include "game/common/effects/PlaySound.h"
#include "platform/GameRand.h"

GF::THolder<GF::IScreen> CreateNewArtefactScreen()
{
    return GF::THolder<GF::IScreen>(new CNewArtefactScreen());
}

void CNewArtefactScreen::OnInit()
{
    CMenuScreenAbstract::OnInit();
    const unsigned flags = BindClosing;
    AddControlBinding("ok", "back", false, flags);
    AddBinding(GF::CKeyset::KEY_ESCAPE, "back", false, flags);
    AddBinding(GF::CKeyset::KEY_RETURN, "back", false, flags);
}

bool CNewArtefactScreen::IdleUpdate(float dtMs)
{
    if (!CMenuScreenAbstract::IdleUpdate(dtMs))
        return false;
    if (m_countdown > 0.0f) {
        m_countdown -= dtMs;
        // However long the frame, one firework and a fresh countdown.
        if (m_countdown <= 0.0f) {
            m_countdown = kFireworkMs;
            LaunchFirework();
        }
    }
    return true;
}

GF::TPoint<float> CNewArtefactScreen::FireworkPosition(int first, int second, int third)
{
    // For non-negative draws, x runs from 50 to 749. When x lands strictly between 250 and 550, y
    // is 50 or 500 depending on the parity of second; otherwise y runs from 50 to 599. For
    // example, first = 300 gives x = 350 and y = 50 or 500.
    const int x = first % 700 + 50;
    const int y = x > 250 && x < 550 ? (second % 2) * 450 + 50 : third % 550 + 50;
    return {static_cast<float>(x), static_cast<float>(y)};
}

void CNewArtefactScreen::LaunchFirework()
{
    if (m_scene) {
        if (GF::TAnimationPtr firework = m_scene->CreateAnimationObject(kFirework)) {
            firework->PlayByName("all", 1, true);
            const int first = GameRand();
            const int second = GameRand();
            firework->SetPosition(FireworkPosition(first, second, second));
            firework->SetLayer(1000);
        }
    }
    PlaySound(kFireworkSound);
}

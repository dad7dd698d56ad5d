// CNewArtefactScreen ("NewArtefactScreen"): the notice that the trophy room
// opens over itself for a special trophy the player has been awarded. The
// layout ("trofyroom.trofi_1" .. "_4") shows the trophy; fireworks go off
// around it every 400 ms until "ok", escape or return answer "back".
#pragma once

#include "framework/core/Point.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"

class CNewArtefactScreen : public GF::Eng::CMenuScreenAbstract {
public:
    static constexpr float kFireworkMs = 400.0f;
    static constexpr const char* kFirework = "main_menu.firework";
    static constexpr const char* kFireworkSound = "firecracks";

    void OnInit() override;
    bool IdleUpdate(float dtMs) override;

    // Where a firework goes for two draws of the random numbers: out of the
    // middle of the screen, where the trophy stands.
    static GF::TPoint<float> FireworkPosition(int first, int second, int third);

private:
    void LaunchFirework();

    float m_countdown = kFireworkMs;
};

GF::THolder<GF::IScreen> CreateNewArtefactScreen();

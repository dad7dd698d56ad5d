// CFinalScreen ("FinalScreen", layout "splash.final_screen"): the ending of
// the game in five parts ("_part_1" .. "_part_5" of the layout), each
// started by the player with "next" or escape; "next" is enabled only once
// the part has played (its last frame then stays). Each press hides the screen; its
// close turns the word into "next" (which the flow ignores) and starts the
// next part, and the screen, still on top, shows again. The press after
// the fifth part ends it with "escape" (back to the start menu).
#pragma once

#include "framework/ui/BaseControl.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"

class CFinalScreen : public GF::Eng::CMenuScreenAbstract {
public:
    static constexpr int kPartCount = 5;

    ~CFinalScreen() override;

    void OnInit() override;
    void Show() override;
    void Idle() override;
    bool IdleUpdate(float dtMs) override;
    void OnClose() override;

    int GetPart() const { return m_part; }
    const GF::THolder<GF::Eng::CBaseControl>& GetNextButton() const { return m_next; }

private:
    void ShowNextPart();

    GF::THolder<GF::Eng::CBaseControl> m_next;
    int m_part = 0;
};

GF::THolder<GF::IScreen> CreateFinalScreen();

// CMainMenuScreen ("MainMenuScreen", layout "main_menu.main_menu"): the main
// menu over the splash screen: help, back, cooking book, options and
// credits, and a selector (the object placed in "_selector") that glides in
// 100 ms to the button under the cursor.
#pragma once

#include "framework/animation/Animation.h"
#include "framework/core/Point.h"
#include "framework/ui/IScreen.h"
#include "game/flow/screens/FadeSoundMenuScreen.h"

class CMainMenuScreen : public CFadeSoundMenuScreen {
public:
    static constexpr float kGlideMs = 100.0f;

    ~CMainMenuScreen() override;

    void OnInit() override;
    bool Update(float dtMs) override;

    // Starts a glide of the selector from where it stands to the centre of
    // the control's rectangle (edges halved with truncation).
    void MoveSelector(GF::THolder<GF::Eng::CBaseControl> control);

    GF::TPoint<float> GetTarget() const { return m_target; }

private:
    void HookSelector();

    float m_glideTime = 0.0f;
    GF::TAnimationPtr m_selector;
    GF::TPoint<float> m_target{};
    GF::TPoint<float> m_start{};
};

GF::THolder<GF::IScreen> CreateMainMenuScreen();

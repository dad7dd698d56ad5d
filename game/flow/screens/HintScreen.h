// CHintScreen ("HintScreen", layouts "tutorials.tutorial_1" .. "_18"): the
// page of one in-game hint, opened by the hint popup (ShowHintScreen) over
// the current screen and in its scene. It pauses the level screen beneath
// (Close at set-up; Activate again when the page goes) while it keeps that
// screen's field's idle frame running (a page over any other screen keeps
// no field running). It reads the popup when it starts: its
// page is centred on the hint's target rectangle (the target animation's
// bounding rectangle when no rectangle was given), the target's sprites glow
// in a pulsing red when the hint points at one, and a device hint closes
// when the player clicks its target. "back" ends it with "escape" (the flow
// then offers a chained hint); a click on the target destroys it at once.
// The page's title and lines come from the text table (see FillTexts).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/core/Delegate.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/core/Rect.h"
#include "framework/media/ISprite.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "game/flow/ScreenIds.h"
#include "game/kitchen/effects/IHintPage.h"

class CCookObject;
class CGameScreen;

class CHintScreen : public GF::Eng::CMenuScreenAbstract {
public:
    // The screen type the page is registered under.
    static constexpr const char* kType = TypeName(ScreenId::Hint);
    // Type of the level screen that the page pauses.
    static constexpr const char* kLevelScreenType = TypeName(ScreenId::Game);
    // The glow's pulse: sin(time x kGlowRate), red 0.8, green and blue 0.3.
    static constexpr float kGlowRate = 0.01f;
    // Distance the card of a placed page keeps from the screen's edges.
    static constexpr int kScreenMargin = 24;
    // Colour that takes a sprite's glow off again (adds nothing).
    static constexpr uint32_t kNoGlow = 0xFF000000u;

    ~CHintScreen() override;

    void Init(const std::string& layoutName, GF::IScene* scene, const char* text) override;
    void OnInit() override;
    void OnActivate() override;
    void OnDestroy() override;
    // "back" closes the page: what was pressed until then is dropped here,
    // and what is pressed while it fades out goes to the level beneath.
    void Hide() override;
    bool Update(float dtMs) override;
    virtual void OnKeysetEvent(int key);

    // The pulsing glow colour (packed ARGB) after `glowTimeMs`.
    static uint32_t GlowColor(float glowTimeMs);

    bool IsCentred() const { return m_centre; }
    bool IsGlowing() const { return m_glow; }
    bool ClosesOnClick() const { return m_clickCloses; }
    const GF::TRect<int>& GetTargetRect() const { return m_rect; }
    float GetGlowTime() const { return m_glowTime; }
    size_t GetGlowingSpriteCount() const { return m_glowingSprites.size(); }
    // Whether a left click at `point` lands on the hint's target.
    bool HitsTarget(const GF::TPoint<int>& point) const;

private:
    using SpritePtr = GF::TSmartIPtr<GF::ISprite, GF::IID_SPRITE>;

    void CollectSprites();
    void ApplyGlow(uint32_t argb);
    void RestoreSprites();
    void CloseHint();
    // "_title" and "_text" from the keys "<page>_title" and "<page>_text"
    // ("tutorial_3_title" for the layout "tutorials.tutorial_3"), and the
    // button's label.
    void FillTexts();
    // Moves the page onto the target rectangle, keeping its card on the
    // screen; a page without a place has its card in the middle of the
    // screen and no pointer.
    void PlacePage();

    std::string m_page;
    float m_glowTime = 0.0f;
    bool m_centre = false;
    bool m_glow = false;
    bool m_clickCloses = false;
    // The input pressed while the page was open has been dropped.
    bool m_inputDropped = false;
    // A click came while the page faded out after "back".
    bool m_clickForLevel = false;
    GF::TAnimationPtr m_targetB;
    GF::TAnimationPtr m_targetA;
    GF::THolder<CCookObject> m_targetObject;
    GF::TRect<int> m_rect{0, 0, 0, 0};
    std::vector<SpritePtr> m_glowingSprites;
    GF::THolder<GF::IDelegate1<void, int>> m_keyListener;
    // The level screen the page covers and pauses (empty over any other
    // screen); its field runs idle while the page is open.
    GF::THolder<CGameScreen> m_level;
};

GF::THolder<GF::IScreen> CreateHintScreen();

// The kitchen's hint page (IHintPage) as this screen: opened over the
// current screen through the game manager, open while the manager holds a
// screen of its type. The application installs it while it runs.
class CHintScreenPage final : public IHintPage {
public:
    bool IsOpen() const override;
    void Open(const std::string& layout, GF::IScene* scene) override;
};

// The one hint page of the flow.
CHintScreenPage& HintScreenPage();

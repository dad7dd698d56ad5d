// CCookingBookScreen ("CookingBookScreen", layout "cookingbook.cookingbook"):
// the cooking book lying open and tilted on the table. One chapter per
// restaurant owner (a title spread, then a spread per recipe of that
// restaurant, locked until learned), then the ingredients and devices. The
// player turns spreads with "next" and "prev" or jumps to a chapter with
// the eight tabs "but1" .. "but8" (a hint names a tab after 200 ms over
// it); every turn is animated by three page-turn sheets. When a page cannot
// be captured the book shows its pages directly and changes spreads without
// the animation. Ends with "main_menu" ("back", escape). Depends on the
// book's pages, the page-turn effect, the players table and the tables.
#pragma once

#include <string>
#include <vector>

#include "framework/animation/Animation.h"
#include "framework/animation/IScene.h"
#include "framework/core/Holder.h"
#include "framework/core/Point.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/IScreen.h"
#include "framework/ui/MenuScreenAbstract.h"
#include "game/common/effects/HintTable.h"
#include "game/flow/book/CookingBook.h"
#include "game/flow/book/PaperEffect.h"

class CCookingBookScreen : public GF::Eng::CMenuScreenAbstract {
public:
    static constexpr int kTabCount = 8;
    static constexpr int kHintIndex = Hints::kCookingBook;
    static constexpr float kHintDelayMs = 200.0f;
    static constexpr float kTurnMs = 1000.0f;
    // A forward turn starts a fifth of the way in.
    static constexpr float kForwardStartMs = 200.0f;
    static constexpr int kSheetLayer = 5;
    static constexpr int kTurningLayer = 6;
    // The sheets: turned with the book, folding from 0.5 rad to a right angle.
    static constexpr float kSheetAngle = -0.2024582f;
    static constexpr float kFoldFrom = 0.5f;
    static constexpr float kFoldTo = 1.5707964f;
    static constexpr GF::TRect<int> kSheetRect{435, 50, 733, 535};
    // The images whose textures give the pages their outline.
    static constexpr const char* kRightMask = "book_mask_right";
    static constexpr const char* kLeftMask = "book_mask_left";

    ~CCookingBookScreen() override;

    void OnInit() override;
    void OnDestroy() override;
    bool IdleUpdate(float dtMs) override;

    void OnNextClick(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);
    void OnPrevClick(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);
    void OnTabClick(GF::THolder<GF::Eng::CBaseControl> control, const GF::TPoint<int>& point, int buttons);
    void OnTabOver(GF::THolder<GF::Eng::CBaseControl> control);
    void OnTabLeave(GF::THolder<GF::Eng::CBaseControl> control);

    // The steps the handlers run; public for the tests.
    void NextSpread();
    void PrevSpread();
    // Jumps to the chapter of tab `tab` (1..8; 8 is the items section).
    void JumpToChapter(int tab);

    const CookingBook::Plan& GetPlan() const { return m_plan; }
    int GetCurrentSpread() const { return m_current; }
    int GetCurrentTab() const { return m_currentTab; }
    bool IsTurning() const { return m_direction != 0.0f; }
    bool IsFallback() const { return m_fallback; }
    bool IsHintShown() const { return static_cast<bool>(m_hint); }
    const GF::THolder<CPaperEffect>& GetLeftSheet() const { return m_left; }
    const GF::THolder<CPaperEffect>& GetRightSheet() const { return m_right; }
    const GF::THolder<CPaperEffect>& GetTurningSheet() const { return m_turning; }
    bool IsNextShown() const;
    bool IsPrevShown() const;

private:
    // Captures the left-hand page of spread `left` and the right-hand page of
    // spread `right` (0 or beyond the book: none) into `sheet`; a failed
    // capture switches the book to showing its pages directly.
    void ShowSpread(const GF::THolder<CPaperEffect>& sheet, int left, int right);
    void ShowPlain();
    void UpdateTabs();
    void ShowHint(int tab);
    // "next" while a spread follows, "prev" while one comes before.
    void ShowButtons();
    void HideButtons();
    GF::TAnimationPtr Tab(int index) const;
    // The texture number of the image `name`, or -1.
    static int MaskTexture(const char* name);

    int m_pendingHint = -1;
    GF::TAnimationPtr m_hint;
    float m_hintDelay = 0.0f;
    GF::THolder<GF::Eng::CBaseControl> m_next;
    GF::THolder<GF::Eng::CBaseControl> m_prev;
    CookingBook::Plan m_plan;
    std::vector<GF::TAnimationPtr> m_tabs;
    float m_direction = 0.0f;
    GF::TAnimationPtr m_leftPlain;
    GF::TAnimationPtr m_rightPlain;
    int m_current = 1;
    float m_turnTime = 0.0f;
    GF::THolder<CPaperEffect> m_left;
    GF::THolder<CPaperEffect> m_right;
    GF::THolder<CPaperEffect> m_turning;
    bool m_jump = false;
    int m_currentTab = -1;
    bool m_fallback = false;
    // Pages made for capture live in a scene of their own, never drawn on
    // screen; pages shown directly live in the screen's scene.
    CookingBook::Builder m_builder;
    int m_rightMask = -1;
    int m_leftMask = -1;
};

GF::THolder<GF::IScreen> CreateCookingBookScreen();

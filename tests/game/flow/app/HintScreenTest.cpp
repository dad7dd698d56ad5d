// The hint page through the game's application on the recording engine with
// the sample content, over a level screen that counts how it is paused and
// resumed: the level stands still while the page is open and runs again
// when "back" has hidden it or a click on a device hint's target has closed
// it; the chained hint after "escape"; where the page stands; the target's
// glow and its end; input given while the page was open is dropped.
#include "game/flow/screens/HintScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/core/CoreSingletons.h"
#include "framework/core/Keyset.h"
#include "framework/core/Mouse.h"
#include "framework/media/ISprite.h"
#include "framework/resources/Resource.h"
#include "framework/ui/BaseControl.h"
#include "framework/ui/GameManager.h"
#include "game/common/effects/HintTable.h"
#include "game/flow/Application.h"
#include "game/kitchen/effects/HintPopup.h"
#include "tests/game/flow/app/SampleAppFixture.h"
#include "tests/support/TestPaths.h"

namespace {

// The level screen as the page sees it: it counts its pauses (Close),
// resumptions (Activate) and frames.
class LevelStub : public GF::Eng::CScreenAbstract {
public:
    void OnClose() override
    {
        ++closes;
        CScreenAbstract::OnClose();
    }
    void OnActivate() override
    {
        ++activations;
        CScreenAbstract::OnActivate();
    }
    bool Update(float) override
    {
        ++frames;
        return true;
    }

    int closes = 0;
    int activations = 0;
    int frames = 0;
};

class HintScreenTest : public SampleAppTest {
protected:
    HintScreenTest()
    {
        manager->RegisterScreen("GameScreen", [] { return GF::THolder<GF::IScreen>(new LevelStub()); });
        players->AddPlayer(u"Anna");
        manager->ShowScreen("GameScreen", "", nullptr, nullptr);
        level = dynamic_cast<LevelStub*>(manager->GetTopScreen().Get());
        EXPECT_NE(level, nullptr);
        if (level) {
            scene = level->GetScene();
            level->activations = 0;
        }
    }
    CHintScreen* Page() { return dynamic_cast<CHintScreen*>(manager->GetTopScreen().Get()); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            manager->Update(20.0f);
    }
    // Presses "back" on the open page.
    void Back(CHintScreen* page)
    {
        const GF::THolder<GF::Eng::CBaseControl> back = page->FindControl("back");
        ASSERT_TRUE(back);
        page->OnBoundControlClick(back, {0, 0}, 1);
    }
    // A press of `key` with the mouse at (x, y).
    static void Press(int key, int x, int y)
    {
        GF::GetMouse()->SetPosition(static_cast<float>(x), static_cast<float>(y));
        GF::GetKeyset()->OnKeyDown(key, true);
        GF::GetKeyset()->OnKeyUp(key, true);
    }
    // An animation of the level's scene to point at.
    GF::TAnimationPtr Target(float x, float y)
    {
        GF::TAnimationPtr target = scene->CreateAnimationObject("tutorials.baloon_1");
        if (target) {
            target->SetPosition(x, y);
            target->PlayByName("_idle", -1, false);
            target->Update(0.0f);
        }
        return target;
    }
    GF::TPoint<float> Root(CHintScreen* page)
    {
        const CPropertiesTransform& at = page->GetRootObject()->GetTransform();
        return {at.x, at.y};
    }
    GF::TRect<int> Card(CHintScreen* page)
    {
        return page->GetRootObject()->FindChildByName("_panel")->GetBoundingRect();
    }
    bool ArrowShown(CHintScreen* page)
    {
        return page->GetRootObject()->FindChildByName("_arrow")->IsVisible();
    }

    LevelStub* level = nullptr;
    GF::THolder<GF::IScene> scene;
};

TEST_F(HintScreenTest, TheLevelStandsStillWhileThePageIsOpenAndRunsAgainAfterBack)
{
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), 6, scene, {0, 0, 0, 0}));
    CHintScreen* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetScene().Get(), scene.Get());
    EXPECT_EQ(level->closes, 1);
    const int frames = level->frames;
    Frames(40);
    EXPECT_EQ(level->frames, frames);
    EXPECT_EQ(level->activations, 0);

    // Keys and clicks while the page is open (none of them closes it)...
    Press(GF::CKeyset::KEY_ESCAPE, 400, 300);
    Press(GF::CKeyset::KEY_LBUTTON, 10, 10);
    Press(GF::CKeyset::KEY_RBUTTON, 10, 10);
    Frames(2);
    ASSERT_EQ(Page(), page);

    Back(page);
    Frames(40);
    EXPECT_EQ(manager->GetTopScreen().Get(), level);
    EXPECT_EQ(level->activations, 1);
    EXPECT_EQ(level->closes, 1);
    EXPECT_GT(level->frames, frames);
    EXPECT_EQ(GetHintPopup()->GetCurrent(), -1);
    EXPECT_EQ(GetHintPopup()->GetLast(), 6);
    // ... do not act on the level once it runs again.
    EXPECT_FALSE(GF::GetKeyset()->TakeState(GF::CKeyset::KEY_LBUTTON));
    EXPECT_FALSE(GF::GetKeyset()->TakeState(GF::CKeyset::KEY_ESCAPE));
    EXPECT_FALSE(players->GetHintFlag(6));
}

// A click soon after "back", while the page still fades out, is the
// player's next move in the level: it waits for the level, which takes it.
TEST_F(HintScreenTest, AClickWhileThePageFadesOutAfterBackGoesToTheLevel)
{
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), 6, scene, {0, 0, 0, 0}));
    CHintScreen* page = Page();
    ASSERT_NE(page, nullptr);
    Frames(40);
    Press(GF::CKeyset::KEY_LBUTTON, 10, 10);
    Back(page);
    Frames(2);
    ASSERT_EQ(Page(), page) << "still fading out";
    // Pressed and released while the level still stands.
    Press(GF::CKeyset::KEY_LBUTTON, 200, 200);
    Frames(40);
    ASSERT_EQ(manager->GetTopScreen().Get(), level);
    EXPECT_TRUE(GF::GetKeyset()->TakeState(GF::CKeyset::KEY_LBUTTON));
    EXPECT_FALSE(GF::GetKeyset()->TakeState(GF::CKeyset::KEY_LBUTTON)) << "taken once";
}

TEST_F(HintScreenTest, APageAskedForWithoutSceneSharesTheCoveredScreens)
{
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), 6, GF::THolder<GF::IScene>(), {0, 0, 0, 0}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->GetScene().Get(), scene.Get());
}

TEST_F(HintScreenTest, ADeviceHintClosesOnAClickOnItsTargetOnly)
{
    ASSERT_NE(level, nullptr);
    const GF::TAnimationPtr microwave = Target(300.0f, 400.0f);
    ASSERT_TRUE(microwave);
    const GF::TRect<int> box = microwave->GetBoundingRect();
    ASSERT_LT(box.left, box.right);
    ASSERT_TRUE(ShowHint(*GetHintTable(), 2, scene, microwave));
    CHintScreen* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ClosesOnClick());
    EXPECT_EQ(page->GetTargetRect(), box);
    Frames(30);

    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    Press(GF::CKeyset::KEY_LBUTTON, box.right + 5, cy);
    Press(GF::CKeyset::KEY_RBUTTON, cx, cy);
    Frames(1);
    ASSERT_EQ(Page(), page);
    EXPECT_EQ(level->activations, 0);

    // Edges count; the page goes at once, without "_hide".
    Press(GF::CKeyset::KEY_LBUTTON, box.left, box.bottom);
    EXPECT_EQ(manager->GetTopScreen().Get(), level);
    EXPECT_EQ(level->activations, 1);
    EXPECT_EQ(GetHintPopup()->GetLast(), 2);
    EXPECT_FALSE(GF::GetKeyset()->TakeState(GF::CKeyset::KEY_LBUTTON));
}

TEST_F(HintScreenTest, OtherHintsIgnoreClicksOnTheirTarget)
{
    ASSERT_NE(level, nullptr);
    const GF::TAnimationPtr card = Target(700.0f, 200.0f);
    ASSERT_TRUE(ShowHint(*GetHintTable(), 5, scene, card));
    CHintScreen* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->ClosesOnClick());
    const GF::TRect<int> box = card->GetBoundingRect();
    Press(GF::CKeyset::KEY_LBUTTON, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    Frames(1);
    EXPECT_EQ(Page(), page);
}

TEST_F(HintScreenTest, TheTargetGlowsInPulsesAndNotAfterThePage)
{
    ASSERT_NE(level, nullptr);
    const GF::TAnimationPtr card = Target(700.0f, 200.0f);
    ASSERT_TRUE(ShowHint(*GetHintTable(), 5, scene, card));
    CHintScreen* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsGlowing());
    // The balloon's one sprite glows; its text does not.
    ASSERT_EQ(page->GetGlowingSpriteCount(), 1u);
    const GF::TSmartIPtr<GF::ISprite, GF::IID_SPRITE> sprite(card->FindChildByName("_balloon").Get());
    ASSERT_TRUE(sprite);
    Frames(8);
    EXPECT_EQ(page->GetGlowTime(), 160.0f);
    EXPECT_EQ(sprite->GetColor(), CHintScreen::GlowColor(160.0f));
    Back(page);
    Frames(40);
    ASSERT_EQ(manager->GetTopScreen().Get(), level);
    EXPECT_EQ(sprite->GetColor(), CHintScreen::kNoGlow);

    // The pulse: dark at its trough, red 0.8 and green and blue 0.3 at its
    // top, fully opaque throughout.
    EXPECT_EQ(CHintScreen::GlowColor(0.0f), 0xFF662626u);
    EXPECT_EQ(CHintScreen::GlowColor(157.0796f), 0xFFCC4C4Cu);
    EXPECT_EQ(CHintScreen::GlowColor(471.2389f) & 0x00FFFFFFu, 0u);

    // A hint without a target animation glows nothing.
    players->GetCurrentPlayer().hintFlags[7] = true;
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), 7, scene, {100, 100, 200, 200}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_FALSE(Page()->IsGlowing());
    EXPECT_EQ(Page()->GetGlowingSpriteCount(), 0u);
}

TEST_F(HintScreenTest, ThePageStandsOnItsPlaceWithItsCardOnTheScreen)
{
    ASSERT_NE(level, nullptr);
    // Room for the card above the place: the page stands on its middle.
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), 6, scene, {300, 300, 501, 401}));
    CHintScreen* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsCentred());
    EXPECT_EQ(Root(page), (GF::TPoint<float>{400.0f, 350.0f}));
    EXPECT_TRUE(ArrowShown(page));
    manager->DestroyScreen("HintScreen");

    // A place near the corner: the card is moved back onto the screen.
    players->GetCurrentPlayer().hintFlags[6] = true;
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), 6, scene, {100, 100, 301, 201}));
    page = Page();
    ASSERT_NE(page, nullptr);
    Frames(30);
    const int width = properties->virtualWidth;
    const int height = properties->virtualHeight;
    const GF::TRect<int> card = Card(page);
    EXPECT_GE(card.left, 0);
    EXPECT_GE(card.top, 0);
    EXPECT_LE(card.right, width);
    EXPECT_LE(card.bottom, height);
    manager->DestroyScreen("HintScreen");

    // No place: the card in the middle of the screen, no pointer.
    players->GetCurrentPlayer().hintFlags[6] = true;
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), 6, scene, {0, 0, 0, 0}));
    page = Page();
    ASSERT_NE(page, nullptr);
    Frames(30);
    const GF::TRect<int> middle = Card(page);
    EXPECT_NEAR((middle.left + middle.right) / 2, width / 2, 2);
    EXPECT_NEAR((middle.top + middle.bottom) / 2, height / 2, 2);
    EXPECT_FALSE(ArrowShown(page));
}

TEST_F(HintScreenTest, BackOffersTheChainedHintOverTheStillPausedLevel)
{
    ASSERT_NE(level, nullptr);
    GetHintTable()->Find(5)->next = 7;
    ASSERT_TRUE(ShowHintIfPending(*GetHintTable(), 5, scene, {0, 0, 0, 0}));
    Frames(30);
    Back(Page());
    Frames(25);
    CHintScreen* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetHintPopup()->GetCurrent(), 7);
    EXPECT_EQ(GetHintPopup()->GetLast(), 5);
    EXPECT_EQ(level->activations, 0);
    EXPECT_FALSE(players->GetHintFlag(7));
    EXPECT_EQ(manager->GetScreenCount(), 2u);

    // Closing the second offers nothing more and resumes the level.
    Back(page);
    Frames(40);
    EXPECT_EQ(manager->GetTopScreen().Get(), level);
    EXPECT_EQ(level->activations, 1);
}

}  // namespace

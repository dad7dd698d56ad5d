// The cook's balloons on the first level's kitchen from the sample content,
// drawn on the real engine: the balloon of the right number of lines over
// the cook with its text, the old balloon leaving when the next one comes,
// and the bubble's pixels above her head.
#include <algorithm>
#include <string>

#include "framework/animation/PropertiesTransform.h"
#include "framework/resources/TextTable.h"
#include "game/common/effects/HintTable.h"
#include "game/common/player/ICurrentPlayer.h"
#include "game/kitchen/effects/Tutorial.h"
#include "game/kitchen/orders/ReceptPanel.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"

namespace {

using namespace GF;
using kitchen_render::KitchenRenderTest;

class TutorialBalloonTest : public KitchenRenderTest {
protected:
    void SetUp() override
    {
        KitchenRenderTest::SetUp();
        // No player current: the table's own flags, every hint still to
        // show.
        for (HintRecord& record : GetHintTable()->GetRecords())
            record.guestPending = true;
        LoadKitchen(1);
        m_tutorial.SetHintTable(GetHintTable());
        m_tutorial.Attach(m_field, m_cook, THolder<IScene>(m_scene));
    }
    void TearDown() override
    {
        m_tutorial.Detach();
        KitchenRenderTest::TearDown();
    }
    bool InScene(const TAnimationPtr& animation) const
    {
        const std::vector<TAnimationPtr> all = m_scene->GetAnimations();
        return std::any_of(all.begin(), all.end(), [&](const TAnimationPtr& a) { return a.Get() == animation.Get(); });
    }

    Tutorial m_tutorial;
};

TEST_F(TutorialBalloonTest, TheFirstLessonStandsOverTheCookAndGoesWithTheNext)
{
    Frames(5, 20.0f);
    ASSERT_EQ(m_tutorial.Update(), 1);
    const TAnimationPtr first = m_tutorial.GetBalloon();
    ASSERT_TRUE(first) << "tutorials.baloon_2";
    // "tutorial_2" has one written break: the two-line balloon.
    EXPECT_STREQ(first->GetName(), "baloon_2");
    EXPECT_EQ(first->GetLayer(), Tutorial::kBalloonLayer);
    const char16_t* text = ::GetText("tutorial_2");
    ASSERT_NE(text, nullptr);
    const char16_t* shown = first->GetPartText("_text");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::u16string(shown), std::u16string(text));
    const TRect<int> cook = m_cook->GetAnimation()->GetBoundingRect();
    EXPECT_EQ(first->GetTransform().x, static_cast<float>((cook.left + cook.right) / 2));
    EXPECT_EQ(first->GetTransform().y, static_cast<float>(cook.top + Tutorial::kBalloonDrop));
    // While it is up, the idle trigger shows nothing more.
    EXPECT_EQ(m_tutorial.Update(), Tutorial::kBalloonShown);
    EXPECT_EQ(m_tutorial.GetBalloon().Get(), first.Get());

    Frames(20, 20.0f);
    RenderFrame("tutorial_balloon.png");
    // The white bubble above the cook's hat, her head clear below it.
    const int cx = (cook.left + cook.right) / 2;
    EXPECT_GT(Near(cx - 90, cook.top - 60, cx + 90, cook.top - 30, 255, 255, 255), 2000);

    // The next balloon sends the first away ("_hide", then out of the
    // scene).
    m_tutorial.ShowStepBalloon(Tutorial::kStepWrongDevice);
    const TAnimationPtr second = m_tutorial.GetBalloon();
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), first.Get());
    EXPECT_STREQ(second->GetName(), "baloon_2");
    // One balloon at a time: the first is not drawn under the second's
    // text while it fades; it is gone with the next frame.
    Frames(1, 20.0f);
    EXPECT_FALSE(InScene(first));
    // And still one when the one before had been sent away already.
    m_tutorial.HideBalloon();
    m_tutorial.ShowStepBalloon(Tutorial::kStepWrongDevice);
    const TAnimationPtr fourth = m_tutorial.GetBalloon();
    ASSERT_TRUE(fourth);
    Frames(1, 20.0f);
    EXPECT_FALSE(InScene(second));
    EXPECT_TRUE(InScene(fourth));
    Frames(30, 20.0f);
    EXPECT_FALSE(InScene(first));
    EXPECT_TRUE(InScene(fourth));
    // Its 800 ms are counted down by the field's frames; then it goes too.
    m_tutorial.UpdateBalloonTime(800.0f);
    EXPECT_FALSE(m_tutorial.GetBalloon());
    Frames(30, 20.0f);
    EXPECT_FALSE(InScene(fourth));
}

// No balloon over an award: while the field shows one, the cook's word is
// not shown, a shown one goes, the idle trigger waits and the reminder is
// kept for later.
TEST_F(TutorialBalloonTest, NoBalloonShowsOverAnAward)
{
    bool award = false;
    m_tutorial.SetAwardShown([&award] { return award; });
    Frames(5, 20.0f);
    m_tutorial.ShowStepBalloon(Tutorial::kStepWrongDevice);
    ASSERT_TRUE(m_tutorial.GetBalloon());
    award = true;
    m_tutorial.UpdateBalloonTime(20.0f);
    EXPECT_FALSE(m_tutorial.GetBalloon());
    m_tutorial.ShowStepBalloon(Tutorial::kStepWrongDevice);
    EXPECT_FALSE(m_tutorial.GetBalloon());
    EXPECT_EQ(m_tutorial.Update(), Tutorial::kBalloonShown);
    EXPECT_FALSE(m_tutorial.GetBalloon());
    EXPECT_TRUE(m_tutorial.IsStepDue(Tutorial::kStepFirstClick)) << "the lesson kept for later";
    // The once-a-level reminder is not spent on an award either.
    EXPECT_FALSE(m_tutorial.ShowReminder(Tutorial::kStepHintButton));
    EXPECT_FALSE(m_tutorial.GetBalloon());
    award = false;
    EXPECT_EQ(m_tutorial.Update(), m_tutorial.GetSteps()[Tutorial::kStepFirstClick].hint);
    EXPECT_TRUE(m_tutorial.GetBalloon());
    EXPECT_TRUE(m_tutorial.ShowReminder(Tutorial::kStepHintButton));
    EXPECT_TRUE(m_tutorial.GetBalloon());
}

// The cook's balloon stands over her, but never over the order cards nor
// off the screen when she works near them.
TEST(TutorialBalloonPlace, TheBalloonKeepsLeftOfTheOrderCards)
{
    struct Case {
        float cook;
        float balloon;
    };
    for (const Case c : {Case{400.0f, 400.0f}, Case{60.0f, 120.0f}, Case{520.0f, 520.0f}, Case{600.0f, 520.0f},
                         Case{700.0f, 520.0f}}) {
        const float x = Tutorial::BalloonX(c.cook);
        EXPECT_EQ(x, c.balloon) << c.cook;
        EXPECT_LE(x + Tutorial::kBalloonHalfWidth, CReceptPanel::kHitLeft) << c.cook;
        EXPECT_GE(x - Tutorial::kBalloonHalfWidth, 0.0f) << c.cook;
    }
}

}  // namespace

// The start menu, the high scores and the new-recipe notice through the
// game's application on the sample content: the carousel's dishes in their
// order, "next" hidden on the start menu and shown by the comic, greyed
// until a comic part has played, the strip of a new high score lying inside its row, so that it
// shows and hides with it, and the notice's count of recipes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/animation/Drawable.h"
#include "framework/animation/PropertiesTransform.h"
#include "framework/animation/SubstitutedContainer.h"
#include "game/flow/screens/HighScoreScreen.h"
#include "game/flow/screens/NewReceptScreen.h"
#include "game/flow/screens/SplashScreen.h"
#include "tests/game/flow/app/SampleAppFixture.h"
#include "tests/support/RequireContent.h"

namespace {

class FrontDoorScreensTest : public SampleAppTest {
protected:
    FrontDoorScreensTest()
    {
        players->AddPlayer(u"Anna");
        CSplashScreen::SetLogoStarted(true);
    }
    ~FrontDoorScreensTest() override { CSplashScreen::SetLogoStarted(false); }
    template <typename Screen>
    Screen* Open(const char* type, const char* layout)
    {
        manager->ShowScreen(type, layout, nullptr, nullptr);
        return dynamic_cast<Screen*>(manager->GetTopScreen().Get());
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            manager->Update(20.0f);
    }
};

TEST_F(FrontDoorScreensTest, TheCarouselsDishesComeInTheirOrder)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    auto* splash = Open<CSplashScreen>("SplashScreen", "splash.splash_screen");
    ASSERT_NE(splash, nullptr);
    std::vector<std::string> names;
    for (const GF::TAnimationPtr& dish : splash->GetDishes())
        names.emplace_back(dish->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"recepts_003", "010", "026", "029", "035", "rec_res_043", "rec_res_054",
                                               "recepts_022", "007"}));
}

TEST_F(FrontDoorScreensTest, NextIsHiddenOnTheStartMenuAndWorksOnceAComicPartHasPlayed)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    players->GetCurrentPlayer().introShown = false;
    auto* splash = Open<CSplashScreen>("SplashScreen", "splash.splash_screen");
    ASSERT_NE(splash, nullptr);
    const GF::THolder<GF::IScreen> keep(splash);
    Frames(40);
    const GF::THolder<GF::Eng::CBaseControl> next = splash->FindControl("next");
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->IsVisible()) << "a stray button on the start menu";
    EXPECT_FALSE(next->IsEnabled());

    // The first "play" of the player starts the comic.
    splash->GetResult() = "play";
    splash->Close();
    ASSERT_EQ(splash->GetComicPart(), 1);
    EXPECT_TRUE(next->IsVisible());
    EXPECT_FALSE(next->IsEnabled());
    bool enabled = false;
    for (int frame = 0; frame < 400 && !enabled; ++frame) {
        manager->Update(20.0f);
        enabled = next->IsEnabled();
    }
    EXPECT_TRUE(enabled);
}

// The notice after a first win counts the recipes of the level just won
// (the level before the one the record now stands at), and is seen.
TEST_F(FrontDoorScreensTest, TheNewRecipeNoticeCountsTheRecipesOfTheLevelJustWon)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    const struct {
        int levelNumber;
        const char16_t* count;
    } cases[] = {{2, u" 3 "}, {3, u" 1 "}, {13, u" 8 "}};
    for (const auto& c : cases) {
        PlayerRecord& record = players->GetCurrentPlayer();
        record.levelNumber = c.levelNumber;
        record.receptNoticePending = true;
        auto* notice = Open<CNewReceptScreen>("NewReceptScreen", "main_menu.recept_screen");
        ASSERT_NE(notice, nullptr);
        const GF::TAnimationPtr root = notice->GetRootObject();
        ASSERT_TRUE(root);
        const char16_t* text = root->GetPartText("_text");
        ASSERT_NE(text, nullptr);
        EXPECT_NE(std::u16string(text).find(c.count), std::u16string::npos) << c.levelNumber;
        EXPECT_FALSE(record.receptNoticePending);
        manager->DestroyAllScreens();
    }
}

TEST_F(FrontDoorScreensTest, TheNewHighScoresStripLiesInItsRowAndFadesWithIt)
{
    PPP_REQUIRE_CONTENT(!script.empty());
    const HighScoreEntry entry = players->GetHighScores()[2];
    properties->SetString("NewHighScoreName", entry.name);
    properties->SetInt("NewHighScore", entry.score);
    auto* table = Open<CHighScoreScreen>("HighScoreScreen", "main_menu.hightscore");
    ASSERT_NE(table, nullptr);
    const GF::THolder<GF::IScreen> keep(table);
    ASSERT_EQ(table->GetStripRow(), 2);
    const GF::TAnimationPtr strip = table->GetStrip();
    ASSERT_TRUE(strip);
    const GF::TSmartIPtr<GF::ISubstitutedContainer, GF::IID_SUBSTITUTED_CONTAINER> row(
        table->GetRows()[2].second.Get());
    ASSERT_TRUE(row);
    EXPECT_EQ(strip->GetContainer().Get(), row.Get());

    // Shown: the strip stands across its row.
    Frames(40);
    const GF::TSmartIPtr<GF::IDrawable, GF::IID_DRAWABLE> text(table->GetRows()[2].second.Get());
    ASSERT_TRUE(text);
    const GF::TRect<int> rect = text->GetBoundingRect();
    EXPECT_NEAR(strip->GetTransform().y, static_cast<float>(rect.top + rect.bottom) / 2.0f, 2.0f);
    EXPECT_NEAR(strip->GetTransform().x, 400.0f, 0.5f);
    const float offset = strip->GetTransform().y - row->GetTransform().y;
    EXPECT_NEAR(strip->GetTransform().alpha, row->GetTransform().alpha, 0.01f);
    EXPECT_GT(strip->GetTransform().alpha, 0.9f);

    // Hiding: the strip fades out with its row and keeps its place on it.
    table->GetRootObject()->PlayByName("_hide", 0, false);
    Frames(10);
    EXPECT_LT(row->GetTransform().alpha, 0.9f);
    EXPECT_NEAR(strip->GetTransform().alpha, row->GetTransform().alpha, 0.01f);
    EXPECT_NEAR(strip->GetTransform().y - row->GetTransform().y, offset, 0.5f);
}

}  // namespace

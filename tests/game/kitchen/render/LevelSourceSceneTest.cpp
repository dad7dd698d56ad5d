// The headless level reader beside the game's own load on the real engine:
// the same level records, recipes and object kinds, and animation lengths
// that end the scene's animations in the very frame the scene does, at the
// game's 40 ms frame and at a 16 ms one.
#include <filesystem>
#include <string>

#include "game/common/files/ReceptRegistry.h"
#include "game/common/files/RestaurantLevels.h"
#include "game/kitchen/field/GameField.h"
#include "game/kitchen/load/AnimationFrames.h"
#include "game/kitchen/load/KitchenLevelSource.h"
#include "platform/GameRand.h"
#include "tests/game/kitchen/render/KitchenRenderFixture.h"

namespace {

using namespace GF;
using kitchen_render::FindContent;
using kitchen_render::KitchenRenderTest;

class LevelSourceSceneTest : public KitchenRenderTest {
protected:
    void TearDown() override
    {
        ReleaseRecepts();
        KitchenRenderTest::TearDown();
    }

    // Plays `part` as the field does and counts the scene's frames of `dt`
    // until the animation says it has finished; -1 when it does not within
    // a minute of frames.
    int FramesToFinish(const TAnimationPtr& animation, const char* part, int repeat, bool stopAfter, float dt)
    {
        if (!animation || !animation->PlayByName(part, repeat, stopAfter))
            return -1;
        for (int frame = 1; frame <= static_cast<int>(60000.0f / dt); ++frame) {
            m_scene->Update(dt);
            if (animation->IsFinished())
                return frame;
        }
        return -1;
    }

    std::string Pack() const { return (std::filesystem::path(ContentDir()) / "resource.dat").string(); }
};

TEST_F(LevelSourceSceneTest, RecordsRecipesAndKindsAreTheGamesOwn)
{
    KitchenLevelSource source;
    ASSERT_TRUE(source.Open(Pack())) << source.GetFailure();
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        // Order groups are shuffled with the game's random sequence.
        GameSrand(11);
        const LevelData game = LevelRecord(n);
        GameSrand(11);
        KitchenLevelSource::Level level;
        ASSERT_TRUE(source.LoadLevel(n, level));
        const LevelData& read = level.record;
        EXPECT_EQ(read.name, game.name);
        EXPECT_EQ(read.time, game.time);
        EXPECT_EQ(read.threshold1, game.threshold1);
        EXPECT_EQ(read.threshold2, game.threshold2);
        EXPECT_EQ(read.threshold3, game.threshold3);
        EXPECT_EQ(read.floorQuad, game.floorQuad);
        EXPECT_EQ(read.floorBlock, game.floorBlock);
        EXPECT_EQ(read.restColumn, game.restColumn);
        EXPECT_EQ(read.restRow, game.restRow);
        ASSERT_EQ(read.orders.size(), game.orders.size());
        for (size_t i = 0; i < read.orders.size(); ++i) {
            EXPECT_EQ(read.orders[i].recipe, game.orders[i].recipe) << i;
            EXPECT_EQ(read.orders[i].patienceA, game.orders[i].patienceA) << i;
            EXPECT_EQ(read.orders[i].patienceB, game.orders[i].patienceB) << i;
            EXPECT_EQ(read.orders[i].customer, game.orders[i].customer) << i;
            EXPECT_EQ(read.orders[i].kind, game.orders[i].kind) << i;
            const THolder<CRecept> ours = source.GetRecipe(read.orders[i].recipe);
            const THolder<CRecept> theirs = GetRecept(game.orders[i].recipe);
            ASSERT_TRUE(ours && theirs) << read.orders[i].recipe;
            EXPECT_EQ(ours->price, theirs->price);
            EXPECT_EQ(ours->specialPrice, theirs->specialPrice);
            ASSERT_EQ(ours->ingredients.size(), theirs->ingredients.size());
            for (size_t s = 0; s < ours->ingredients.size(); ++s) {
                EXPECT_EQ(ours->ingredients[s].objectName, theirs->ingredients[s].objectName);
                EXPECT_EQ(ours->ingredients[s].workTime, theirs->ingredients[s].workTime);
            }
        }
        ASSERT_EQ(read.objects.size(), game.objects.size());
        const KitchenObjects::KindLookup kinds = source.Kinds();
        for (size_t i = 0; i < read.objects.size(); ++i) {
            EXPECT_EQ(read.objects[i].name, game.objects[i].name) << i;
            EXPECT_EQ(read.objects[i].x, game.objects[i].x) << i;
            EXPECT_EQ(read.objects[i].y, game.objects[i].y) << i;
            EXPECT_EQ(read.objects[i].layer, game.objects[i].layer) << i;
            EXPECT_EQ(kinds(read.objects[i].name), CCookObject::KindOf(GetObjectDescript(game.objects[i].name).Get()))
                << read.objects[i].name;
        }
    }
}

// Each restaurant's plate, the order flap and the banners, played as the
// field plays them, end in the frame the reader's lengths give.
TEST_F(LevelSourceSceneTest, AnimationLengthsEndInTheScenesFrame)
{
    KitchenLevelSource source;
    ASSERT_TRUE(source.Open(Pack())) << source.GetFailure();
    const TAnimationPtr display = m_scene->CreateAnimationObject(KitchenLevelSource::kLevelLayout);
    ASSERT_TRUE(display);
    display->SetPosition(400.0f, 300.0f);
    display->PlayByName("all", 0, false);
    const TAnimationPtr flap = FindContent(display, "_flip");
    ASSERT_TRUE(flap);
    // The game's frame, a 16 ms one, and two that land the flap's (33 ms)
    // and the plate's (13 ms) last millisecond on a frame's step exactly,
    // where a count one millisecond off would show.
    for (const float dt : {40.0f, 16.0f, 33.0f, 13.0f}) {
        SCOPED_TRACE(std::to_string(dt) + " ms frames");
        AnimationLengths lengths;
        for (int restaurant = 1; restaurant <= kRestaurantCount; ++restaurant) {
            const int n = GlobalLevelNumber(restaurant, 1);
            SCOPED_TRACE("level " + std::to_string(n));
            KitchenLevelSource::Level level;
            ASSERT_TRUE(source.LoadLevel(n, level));
            const AnimationLengths& timings = level.timings.animations;
            const TAnimationPtr kitchen = m_scene->CreateAnimationObject(level.record.name);
            ASSERT_TRUE(kitchen) << level.record.name;
            kitchen->SetPosition(400.0f, 300.0f);
            const TAnimationPtr plate = FindContent(kitchen, "_plate");
            ASSERT_TRUE(plate);
            EXPECT_EQ(FramesToFinish(plate, "_show", 0, false, dt), AnimationFinishFrame(timings.plateShowMs, dt));
            EXPECT_EQ(FramesToFinish(plate, "_open", 0, false, dt), AnimationFinishFrame(timings.plateOpenMs, dt));
            EXPECT_EQ(FramesToFinish(plate, "_closed", 0, false, dt), AnimationFinishFrame(timings.plateClosedMs, dt));
            EXPECT_EQ(FramesToFinish(plate, "_work", 0, false, dt), AnimationFinishFrame(timings.plateWorkMs, dt));
            EXPECT_EQ(FramesToFinish(plate, "_swich", 0, false, dt), AnimationFinishFrame(timings.plateSwitchMs, dt));
            EXPECT_EQ(FramesToFinish(flap, "_work", 0, false, dt), AnimationFinishFrame(timings.flapWorkMs, dt));
            kitchen->Dispose();
            lengths = timings;
        }
        // The banners are the interface's, the same for every level.
        for (int rank = 1; rank <= 4; ++rank) {
            SCOPED_TRACE("rank " + std::to_string(rank));
            // The banner at the level's end, played as its wait plays it;
            // the star award's text, played once as the award plays it.
            const TAnimationPtr banner =
                m_scene->CreateAnimationObject("interfaces.level_complete_" + std::to_string(rank));
            const TAnimationPtr text = m_scene->CreateAnimationObject("interfaces.star_text_" + std::to_string(rank));
            ASSERT_TRUE(banner && text);
            banner->Update(0.0f);
            EXPECT_EQ(FramesToFinish(banner, "all", 0, false, dt),
                      AnimationFinishFrame(lengths.levelCompleteMs[rank], dt));
            EXPECT_EQ(FramesToFinish(text, "all", 1, true, dt), AnimationFinishFrame(lengths.starTextMs[rank], dt));
            banner->Dispose();
            text->Dispose();
        }
    }
}

// The restaurant field reads the same lengths from its animations as the
// level loads as the headless reader does from the pack, and its star award
// text holds the clock as long as the session's timings say.
TEST_F(LevelSourceSceneTest, TheFieldReadsTheSameLengthsAsTheReader)
{
    KitchenLevelSource source;
    ASSERT_TRUE(source.Open(Pack())) << source.GetFailure();
    for (int restaurant = 1; restaurant <= kRestaurantCount; ++restaurant) {
        const int n = GlobalLevelNumber(restaurant, 1);
        SCOPED_TRACE("level " + std::to_string(n));
        KitchenLevelSource::Level level;
        ASSERT_TRUE(source.LoadLevel(n, level));
        const AnimationLengths& read = level.timings.animations;
        m_display = m_scene->CreateAnimationObject(KitchenLevelSource::kLevelLayout);
        ASSERT_TRUE(m_display);
        m_display->SetPosition(400.0f, 300.0f);
        m_display->PlayByName("all", 0, false);
        const THolder<CGameField> game = CreateGameField(THolder<IScene>(m_scene));
        m_field = game;
        m_field->SetInput(&m_input);
        m_field->SetHintTable(GetHintTable());
        m_field->BuildInterface(m_display, nullptr);
        ASSERT_TRUE(m_field->LoadLevel(LevelRecord(n), n));
        m_kitchen = m_scene->CreateAnimationObject(m_field->GetLevel().name);
        ASSERT_TRUE(m_kitchen);
        m_kitchen->SetPosition(400.0f, 300.0f);
        m_field->PrepareScene(m_kitchen);
        const AnimationLengths& field = game->GetSession().GetTimings().animations;
        EXPECT_EQ(field.plateOpenMs, read.plateOpenMs);
        EXPECT_EQ(field.plateShowMs, read.plateShowMs);
        EXPECT_EQ(field.plateClosedMs, read.plateClosedMs);
        EXPECT_EQ(field.plateWorkMs, read.plateWorkMs);
        EXPECT_EQ(field.plateSwitchMs, read.plateSwitchMs);
        EXPECT_EQ(field.flapWorkMs, read.flapWorkMs);
        for (int rank = 1; rank < AnimationLengths::kRanks; ++rank) {
            EXPECT_EQ(field.levelCompleteMs[rank], read.levelCompleteMs[rank]) << rank;
            EXPECT_EQ(field.starTextMs[rank], read.starTextMs[rank]) << rank;
        }
        // The award the field plays at rank 1 (its least) holds as long.
        EXPECT_EQ(m_field->PlayStarAward(0), read.starTextMs[1]);
        m_field->DetachInterface();
        m_field.Reset();
        m_kitchen.Reset();
        m_display.Reset();
        m_scene->Reset();
    }
}

}  // namespace

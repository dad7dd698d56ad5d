// Clipping rectangles and the custom cursor.
#include "framework/media/Clipping.h"
#include "framework/media/CustomCursor.h"
#include "framework/resources/ClippingObjectData.h"
#include "framework/resources/SpriteObjectData.h"
#include "tests/media/players/PlayerFixtures.h"
#include "tests/support/RecordingScene.h"

namespace players {
namespace {

// ComputeRect takes a position, a size in pixels, a hot spot in ten-thousandths and the screen
// size, and returns the clipping rectangle cut to the screen. With hot spot 5000 the rectangle is
// centred: 400 - 200/2 = 300 to 500, and 300 - 100/2 = 250 to 350. Partly off screen, -50 + 200 =
// 150 keeps its right edge while the left is cut to 0. A rectangle with nothing left on screen,
// from zero size to far-off values, becomes {0, 0, 1, 1}. A NaN x gives {0, 0, 50, 50}.
TEST(ClippingRect, ComputesAndCutsToTheScreen)
{
    struct Case {
        const char* what;
        float x, y, w, h, hx, hy;
        // Left, top, right, bottom: a width of 320 starting at 100 gives right 420.
        TRect<int> rect;
    };
    const Case cases[] = {
        {"scale (3.2, 1.5) at (100, 50)", 100, 50, 320, 150, 0, 0, {100, 50, 420, 200}},
        {"hot spot in the middle", 400, 300, 200, 100, 5000, 5000, {300, 250, 500, 350}},
        {"partly off screen", -50, -20, 200, 100, 0, 0, {0, 0, 150, 80}},
        {"past the right edge", 700, 500, 200, 200, 0, 0, {700, 500, 800, 600}},
        {"zero scale", 100, 100, 0, 0, 0, 0, {0, 0, 1, 1}},
        {"wholly off screen", 900, 700, 50, 50, 0, 0, {0, 0, 1, 1}},
        {"touching the right edge from outside", 800, 100, 50, 50, 0, 0, {0, 0, 1, 1}},
        {"touching the bottom edge from outside", 100, 600, 50, 50, 0, 0, {0, 0, 1, 1}},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0, 50, 50, 0, 0, {0, 0, 50, 50}},
        {"far away", 1e30f, -1e30f, 1e30f, 1e30f, 0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CClipping::ComputeRect(c.x, c.y, c.w, c.h, c.hx, c.hy, 800, 600), c.rect);
    }
}

// Builds clipping data whose offset, scale, hot spot and layer 7 each hold one key for the whole
// 1000 ms. It plays the data and advances 20 ms so the tracks have reached the child.
class ClippingTest : public PlayerTest {
protected:
    TAnimationPtr Run(float x, float y, float sx, float sy, float hx, float hy)
    {
        THolder<CClippingObjectData> data(new CClippingObjectData());
        data->m_offset->Get().push_back({{x, y}, 0, 1000.0f});
        data->m_scale->Get().push_back({{sx, sy}, 0, 1000.0f});
        data->m_hotspot->Get().push_back({{hx, hy}, 0, 1000.0f});
        data->m_layer->Get().push_back({7, 0, 1000.0f});
        TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}));
        animation->Update(20.0f);
        return animation;
    }
};

// Scale 3.2 by 1.5 becomes a 320 by 150 rectangle at (100, 50). Draw hands that rectangle to the
// engine's clipping; a hidden clipping area hands it nothing.
TEST_F(ClippingTest, FollowsItsTracksAndSetsTheEngineClipping)
{
    TAnimationPtr animation = Run(100, 50, 3.2f, 1.5f, 0, 0);
    TSmartIPtr<IDrawable, IID_DRAWABLE> clip = animation->ChildByIndex(0);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetLayer(), 7);
    EXPECT_EQ(clip->GetBoundingRect(), (TRect<int>{100, 50, 420, 200}));
    engine.ClearRecords();
    clip->Draw();
    ASSERT_EQ(engine.Clips().size(), 1u);
    EXPECT_EQ(engine.Clips()[0].x, 100);
    EXPECT_EQ(engine.Clips()[0].y, 50);
    EXPECT_EQ(engine.Clips()[0].w, 320);
    EXPECT_EQ(engine.Clips()[0].h, 150);

    clip->SetVisible(false);
    engine.ClearRecords();
    clip->Draw();
    EXPECT_TRUE(engine.Clips().empty());
}

// The animation's position moves the clipping area. A 100 by 100 area with its hot spot in the
// middle, placed at (400, 300), spans 350 to 450 and 250 to 350. It does not answer the
// substituted-container interface and leaves the out pointer null.
TEST_F(ClippingTest, ComposesWithItsAnimationAndAnswersItsInterfaces)
{
    TAnimationPtr animation = Run(0, 0, 1.0f, 1.0f, 5000, 5000);
    animation->SetPosition(400.0f, 300.0f);
    animation->Update(20.0f);
    TSmartIPtr<IDrawable, IID_DRAWABLE> clip = animation->ChildByIndex(0);
    EXPECT_EQ(clip->GetBoundingRect(), (TRect<int>{350, 250, 450, 350}));
    void* out = nullptr;
    EXPECT_FALSE(clip->QueryInterface(IID_SUBSTITUTED_CONTAINER, &out));
    EXPECT_EQ(out, nullptr);

    THolder<CClipping> zero(new CClipping());
    zero->Update(20.0f);  // no data, no animation: scale 1 at the origin
    EXPECT_EQ(zero->GetBoundingRect(), (TRect<int>{0, 0, 100, 100}));
}

// The layer track holds 3 for the first 100 ms and 9 after that. The sort requests therefore come
// at 20 ms and at 140 ms, and none comes while the layer is held.
TEST_F(ClippingTest, ALayerChangeAsksItsSceneToSort)
{
    // Drawn where its layer puts it, the clipping area clips what the scene
    // draws after it: a new layer needs a new order.
    THolder<CClippingObjectData> data(new CClippingObjectData());
    data->m_layer->Get() = {{3, 0, 100.0f}, {9, 0, 900.0f}};
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}));
    THolder<RecordingScene> scene(new RecordingScene());
    // The holder shares the scene with `scene`, which the test keeps in order to read its counts.
    animation->SetDrawablesScene(THolder<IScene>(scene.Get()));
    animation->Update(20.0f);  // from 0 to layer 3
    EXPECT_EQ(scene->sortRequests, 1);
    animation->Update(20.0f);  // held
    EXPECT_EQ(scene->sortRequests, 1);
    animation->Update(100.0f);  // 140: layer 9
    EXPECT_EQ(scene->sortRequests, 2);
    EXPECT_EQ(animation->ChildByIndex(0)->GetLayer(), 9);
}

// Moving to a second scene takes the drawable off the first scene's list, and Dispose takes it off
// the second's.
TEST_F(ClippingTest, ALeftSceneDrawsItNoMore)
{
    // A clipping area still listed by a scene it has left would go on
    // clipping whatever that scene draws after it.
    TAnimationPtr animation = Run(100, 50, 1.0f, 1.0f, 0, 0);
    THolder<RecordingScene> first(new RecordingScene());
    THolder<RecordingScene> second(new RecordingScene());
    animation->SetDrawablesScene(THolder<IScene>(first.Get()));
    ASSERT_EQ(first->drawables.size(), 1u);
    animation->SetDrawablesScene(THolder<IScene>(second.Get()));
    EXPECT_TRUE(first->drawables.empty());
    EXPECT_EQ(second->drawables.size(), 1u);
    animation->Dispose();
    EXPECT_TRUE(second->drawables.empty());
}

// After the two updates the fixture's steady modifiers have shifted the 100 by 100 area from (100,
// 50) to (110, 45).
TEST_F(ClippingTest, ModifierMovesTheRectangle)
{
    THolder<CClippingObjectData> data(new CClippingObjectData());
    data->m_offset->Get().push_back({{100.0f, 50.0f}, 0, 1000.0f});
    AddSteadyModifiers(*data->m_modifiers);
    TAnimationPtr animation = Play(Describe({THolder<IObjectData>(data)}));
    animation->Update(20.0f);
    animation->Update(20.0f);
    EXPECT_EQ(animation->ChildByIndex(0)->GetBoundingRect(), (TRect<int>{110, 45, 210, 145}));
}

// Registers a module "cursor" with an animation "arrow" that shows one 16 by 16 image. The name
// "cursor.arrow" then resolves and "cursor.nothing" does not.
class CursorTest : public PlayerTest {
protected:
    CursorTest()
    {
        THolder<CSpriteObjectData> arrow(new CSpriteObjectData("_arrow"));
        arrow->m_idResource->Get().push_back({AddImage(16.0f, 16.0f), 0, 1000.0f});
        CResource::Instance()->CreateModule("cursor").Set(
            "arrow", THolder<IAnimationData>(Describe({THolder<IObjectData>(arrow)}, 1000.0f, -1, "arrow")));
    }
    // The process-wide custom cursor, the same one a FrameRenderer draws by default.
    THolder<CCustomCursor> cursor = CCustomCursor::Instance();
};

// An unknown name sets no custom cursor and leaves the system mouse shown, so update and render
// draw no quad.
TEST_F(CursorTest, UnknownNameShowsTheSystemCursor)
{
    cursor->SetCursor("cursor.nothing");
    EXPECT_FALSE(cursor->HasCursor());
    EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_HIDEMOUSE));
    engine.ClearRecords();
    cursor->Update(20.0f);
    cursor->Render();
    EXPECT_TRUE(engine.Quads().empty());
}

// A custom cursor replaced by a name that has none ends its animation and
// gives the system cursor back: the mouse never goes without a cursor.
TEST_F(CursorTest, ReplacedByAnUnknownNameTheSystemCursorComesBack)
{
    cursor->SetCursor("cursor.arrow");
    ASSERT_TRUE(cursor->HasCursor());
    // The holder keeps the animation after the cursor lets go of it, so its child count can still
    // be checked once it has ended.
    const TAnimationPtr shown = cursor->GetAnimation();
    cursor->Update(100.0f);
    EXPECT_FLOAT_EQ(shown->GetCurrentTime(), 100.0f);  // it plays
    ASSERT_EQ(shown->ChildCount(), 1);
    cursor->SetCursor("cursor.nothing");
    EXPECT_FALSE(cursor->HasCursor());
    EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_HIDEMOUSE));
    EXPECT_EQ(shown->ChildCount(), 0);  // ended, not left to linger
}

// A custom cursor hides the system mouse and draws its image with the first corner at the mouse
// position. Remove gives the system cursor back, and a second Remove changes no engine state.
TEST_F(CursorTest, FollowsTheMouseAndIsRemovedOnce)
{
    cursor->SetCursor("cursor.arrow");
    ASSERT_TRUE(cursor->HasCursor());
    EXPECT_TRUE(engine.System_GetStateBool(ENG_STATE_HIDEMOUSE));
    GetMouse()->SetPosition(120.0f, 80.0f);
    cursor->Update(20.0f);
    engine.ClearRecords();
    cursor->Render();
    ASSERT_EQ(engine.Quads().size(), 1u);
    EXPECT_FLOAT_EQ(engine.Quads()[0].v[0].x, 120.0f);
    EXPECT_FLOAT_EQ(engine.Quads()[0].v[0].y, 80.0f);

    cursor->Remove();
    EXPECT_FALSE(cursor->HasCursor());
    EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_HIDEMOUSE));
    engine.ClearRecords();
    cursor->Remove();
    EXPECT_EQ(engine.CountCalls("System_SetStateBool"), 0);
}

}  // namespace
}  // namespace players

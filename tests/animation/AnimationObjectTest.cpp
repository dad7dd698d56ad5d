/*
 * Tests for CAnimationObject, the player that binds an animation description and drives its
 * objects. The tests cover how binding sorts the description's objects into drawable and sound
 * children, and how the clock runs a named part through its repeat count and tells the finished
 * listeners. They also cover speed, delayed showing, scene and container links, the setters'
 * change bits and relative local values, bounding rectangles, part text, and children moving or
 * being dropped during an update walk. The fixture binds a fresh "menu" description before each
 * test, counts finished notifications, and disposes the object afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "framework/animation/TextSource.h"
#include "tests/support/AnimationFakes.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/ScopedEngine.h"

namespace {

using namespace GF;
using fakes::Kind;

class AnimationObjectTest : public testing::Test {
protected:
    // Builds three parts and one object of each Kind. The tests expect a part's end time to be one
    // below the third argument: "all" ends at 999 and "idle" at 199. The last argument is the
    // part's default repeat count, which a play count of 0 selects.
    void SetUp() override
    {
        data = THolder<fakes::AnimationData>(new fakes::AnimationData("menu"));
        data->AddPart("all", 0, 1000, 1);
        data->AddPart("twice", 0, 1000, 2);
        data->AddPart("idle", 100, 200, 0);
        data->AddObject("sprite", Kind::Drawable);
        data->AddObject("click", Kind::Sound);
        data->AddObject("label", Kind::Text);
        data->AddObject("other", Kind::Neither);
        anim = data->CreateAnimationObject();
        // Registered before any play, so every finished notification a test triggers lands in
        // finishedCount.
        anim->GetFinishedListeners().Add(CreateDelegate(this, &AnimationObjectTest::OnFinished));
    }
    void TearDown() override
    {
        // Dispose detaches the children and leaves the scene, so no test's players or scene links
        // carry over into the next.
        if (anim)
            anim->Dispose();
    }

    // The cast to IAnimation* lines up the same base subobject that the listener receives, so the
    // pointers compare equal.
    void OnFinished(TAnimationPtr a)
    {
        ++finishedCount;
        EXPECT_EQ(a.Get(), static_cast<IAnimation*>(anim.Get()));
    }

    // The child of that name; a missing one fails the test (gtest reports
    // the exception) rather than handing back null.
    fakes::Player* Child(const std::string& name)
    {
        auto* child = dynamic_cast<fakes::Player*>(anim->FindObjectByName(name).Get());
        if (!child)
            throw std::runtime_error("no child named " + name);
        return child;
    }

    // Sends the same dt to Update the given number of times: Step(400, 2) moves a speed-1 clock by
    // 800.
    void Step(float dt, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            anim->Update(dt);
    }

    // The description that anim was created from; some tests bind it again or create more objects
    // from it.
    THolder<fakes::AnimationData> data;
    THolder<CAnimationObject> anim;
    // Incremented only by OnFinished.
    int finishedCount = 0;
};

TEST_F(AnimationObjectTest, BindingSplitsChildrenAndFindsThemByName)
{
    // Only the drawable and the text object count as children; the sound is counted apart, and the
    // Kind::Neither object appears in neither count.
    EXPECT_EQ(anim->ChildCount(), 2);
    EXPECT_EQ(anim->SoundChildCount(), 1);
    EXPECT_STREQ(anim->GetName(), "menu");
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_TRUE(anim->FindChildByName("sprite"));
    EXPECT_FALSE(anim->FindChildByName("click"));  // sounds are no drawables
    EXPECT_FALSE(anim->FindChildByName("sprit"));
    // Unlike FindChildByName, this search also reaches the sound.
    EXPECT_TRUE(anim->FindObjectByName("click"));
    // With two children, index 2 is past the end and -1 is refused; both give an empty result.
    EXPECT_FALSE(anim->ChildByIndex(2));
    EXPECT_FALSE(anim->ChildByIndex(-1));
    // Binding points each player back at the animation that owns it.
    EXPECT_EQ(Child("sprite")->GetAnimation().Get(), static_cast<IAnimation*>(anim.Get()));

    // Preset to a non-null value so that the test sees a failed query clear the output.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(anim->QueryInterface(IID_DRAWABLE, &out));
    EXPECT_EQ(out, nullptr);

    // Rebinding detaches the old players.
    THolder<IObjectAnimation> old = anim->FindObjectByName("sprite");
    // Binding an empty holder detaches each old player once, empties the child list and clears the
    // name to null.
    anim->SetObjectData(THolder<IAnimationData>());
    EXPECT_EQ(anim->ChildCount(), 0);
    EXPECT_EQ(dynamic_cast<fakes::Player*>(old.Get())->detaches, 1);
    EXPECT_EQ(anim->GetName(), nullptr);
}

TEST_F(AnimationObjectTest, PartPlayedOnceStopsExactlyAtEndWithOneNotification)
{
    // Count 0 takes the part's default count, 1 for "all"; the last argument leaves stop-after
    // off.
    ASSERT_TRUE(anim->PlayByName("all", 0, false));
    EXPECT_FLOAT_EQ(anim->GetEndTime(), 999);
    Step(400, 2);
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 800);
    Step(5000);  // oversized step stops at the end
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 999);
    // Reaching the end time does not finish the play: only the next update after the end does, and
    // only that update notifies.
    EXPECT_FALSE(anim->IsFinished());
    EXPECT_EQ(finishedCount, 0);
    Step(10);
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_EQ(finishedCount, 1);
    // A finished clock neither moves nor notifies again.
    Step(10, 5);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 999);
}

TEST_F(AnimationObjectTest, DefaultRepeatCountPlaysTwice)
{
    ASSERT_TRUE(anim->PlayByName("twice", 0, false));
    std::vector<float> times;
    // Stops sampling as soon as the play finishes, so the vector ends with the finishing step.
    for (int i = 0; i < 8 && !anim->IsFinished(); ++i) {
        Step(500);
        times.push_back(anim->GetCurrentTime());
    }
    // Trace: 500, then 1000 is clamped to 999, and the next step wraps to 0 without carrying the
    // leftover. The second pass gives 500 and 999, and the final 999 is the step that finishes it.
    const std::vector<float> expected{500, 999, 0, 500, 999, 999};
    EXPECT_EQ(times, expected);
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(AnimationObjectTest, RepeatedPassesStartAgainAtThePartsStart)
{
    // "idle" runs over 100..199: every pass after the first starts at 100
    // again, never at the description's time 0.
    ASSERT_TRUE(anim->PlayByName("idle", 2, false));
    std::vector<float> times;
    for (int i = 0; i < 8 && !anim->IsFinished(); ++i) {
        Step(60);
        times.push_back(anim->GetCurrentTime());
    }
    // Trace: 160, clamped 199, wrap to 100, 160, 199, then 199 on the finishing step.
    const std::vector<float> expected{160, 199, 100, 160, 199, 199};
    EXPECT_EQ(times, expected);
    EXPECT_EQ(finishedCount, 1);
    // The third update is the wrapping one, and the child sees the animation's time of 100 there.
    EXPECT_FLOAT_EQ(Child("sprite")->seenTimes[2], 100);
}

TEST_F(AnimationObjectTest, RebindingAPlayingAnimationStopsItsClockWithoutAnEnd)
{
    ASSERT_TRUE(anim->PlayByName("twice", 0, false));
    Step(300);
    // Binding while a part plays resets start, end and current time to 0 and finishes the clock
    // without a notification.
    anim->SetObjectData(THolder<IAnimationData>(data.Get()));
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 0);
    EXPECT_FLOAT_EQ(anim->GetEndTime(), 0);
    Step(100, 4);
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 0);
    // The play that was under way never reached its end.
    EXPECT_EQ(finishedCount, 0);
}

TEST_F(AnimationObjectTest, EndlessUntilFinishAfterThisPass)
{
    // A count of -1 plays endlessly: 50 steps of 600 never finish it.
    ASSERT_TRUE(anim->PlayByName("all", -1, false));
    Step(600, 50);
    EXPECT_FALSE(anim->IsFinished());
    anim->FinishAfterThisPass();
    // FinishAfterThisPass turns the endless count into 1, so the pass under way is the last.
    EXPECT_EQ(anim->GetRepeatCount(), 1);
    // Four steps are enough: at most two reach the end at 999 and one more finishes.
    Step(600, 4);
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(AnimationObjectTest, PartWithDefaultCountZeroLoopsUntilFinishAfterThisPass)
{
    // "idle" (100..199) has the default count 0: 0 - 1 at the end of each
    // pass keeps it wrapping like an endless play.
    ASSERT_TRUE(anim->PlayByName("idle", 0, false));
    // The repeat count reports the part's default of 0 as it stands, not a resolved value.
    EXPECT_EQ(anim->GetRepeatCount(), 0);
    // Forty steps of 60 cover many 100..199 passes, and the play never finishes.
    Step(60, 40);
    EXPECT_FALSE(anim->IsFinished());
    EXPECT_EQ(finishedCount, 0);

    // Asked during the first pass, it still ends with that pass.
    ASSERT_TRUE(anim->PlayByName("idle", 0, false));
    Step(60);
    anim->FinishAfterThisPass();
    // Trace from 160: 199, then the finishing step, then a no-op.
    Step(60, 3);
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 199);
    EXPECT_EQ(finishedCount, 1);

    // On a stopped clock it changes nothing that a later play would see.
    anim->FinishAfterThisPass();
    Step(60, 3);
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(AnimationObjectTest, UnknownPartStopsAndHiddenAnimationBecomesVisible)
{
    // Hidden before the play, so the test can see PlayByName make it visible.
    anim->SetVisible(false);
    ASSERT_TRUE(anim->PlayByName("idle", 3, false));
    EXPECT_TRUE(anim->IsVisible());
    EXPECT_FLOAT_EQ(anim->GetStartTime(), 100);
    EXPECT_FLOAT_EQ(anim->GetEndTime(), 199);
    // An explicit count of 3 replaces the part's default of 0.
    EXPECT_EQ(anim->GetRepeatCount(), 3);
    // An unknown name returns false and stops the clock at the current part's end, 199, without
    // notifying.
    EXPECT_FALSE(anim->PlayByName("nope", 0, false));
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 199);
    EXPECT_EQ(finishedCount, 0);
}

TEST_F(AnimationObjectTest, SpeedScalesClockButNotChildren)
{
    // Speed is set before the play and scales only the animation's clock.
    anim->SetSpeed(2);
    ASSERT_TRUE(anim->PlayByName("all", 0, false));
    Step(100);
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 200);
    fakes::Player* sprite = Child("sprite");
    fakes::Player* click = Child("click");
    ASSERT_FALSE(sprite->updates.empty());
    // Children get the raw dt of 100 but see the scaled time of 200; the sound gets the raw dt
    // too.
    EXPECT_FLOAT_EQ(sprite->updates.back(), 100);
    EXPECT_FLOAT_EQ(sprite->seenTimes.back(), 200);
    EXPECT_FLOAT_EQ(click->updates.back(), 100);
}

TEST_F(AnimationObjectTest, FinishedClockUpdatesOnlyDrawables)
{
    fakes::Player* sprite = Child("sprite");
    fakes::Player* click = Child("click");
    // The fixture's object is finished because nothing plays, yet the update still reaches the
    // drawable and skips the sound.
    Step(16);
    EXPECT_EQ(sprite->updates.size(), 1u);
    EXPECT_TRUE(click->updates.empty());
}

TEST_F(AnimationObjectTest, ShowAfterDelaysVisibilityWithoutMovingClock)
{
    ASSERT_TRUE(anim->PlayByName("all", 0, false));
    // ShowAfter hides the animation at once and holds the clock while its timer runs.
    anim->ShowAfter(500, true);
    EXPECT_FALSE(anim->IsVisible());
    Step(200, 2);
    // 400 of the 500 have passed: still hidden, and the clock has not moved.
    EXPECT_FALSE(anim->IsVisible());
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 0);
    Step(200);  // the timer runs out in this update
    EXPECT_TRUE(anim->IsVisible());
    // The update that runs the timer out shows the animation but does not advance the clock; only
    // the next one does.
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 0);
    Step(200);
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 200);

    anim->ShowAfter(0, false);  // no delay: nothing happens
    EXPECT_TRUE(anim->IsVisible());
}

TEST_F(AnimationObjectTest, StopAfterMakesDoneAndSceneLinks)
{
    THolder<RecordingScene> scene(new RecordingScene());
    // SetScene lists the animation in the scene but does not hand the scene to the children;
    // SetDrawablesScene does that.
    anim->SetScene(THolder<IScene>(scene.Get()));
    ASSERT_EQ(scene->animations.size(), 1u);
    EXPECT_EQ(Child("sprite")->scene.Get(), nullptr);
    anim->SetDrawablesScene(THolder<IScene>(scene.Get()));
    EXPECT_EQ(Child("sprite")->scene.Get(), scene.Get());

    ASSERT_TRUE(anim->PlayByName("all", 1, true));
    // Update returns true while the play runs, including the step clamped to the end at 999.
    EXPECT_TRUE(anim->Update(2000));
    // The finishing update returns false, and with stop-after on the animation is done; later
    // updates keep returning false.
    EXPECT_FALSE(anim->Update(1));
    EXPECT_TRUE(anim->IsDone());
    EXPECT_FALSE(anim->Update(1));

    // Clearing the scene removes the animation from it exactly once.
    anim->SetScene(THolder<IScene>());
    EXPECT_TRUE(scene->animations.empty());
    EXPECT_EQ(scene->removals, 1);
}

TEST_F(AnimationObjectTest, StopWithStopAfterMakesDone)
{
    ASSERT_TRUE(anim->PlayByName("idle", 0, true));
    // Stop finishes the clock and, with stop-after set, marks the animation done. The sound logs
    // an 'S'.
    anim->Stop();
    EXPECT_TRUE(anim->IsDone());
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_NE(Child("click")->soundLog.find('S'), std::string::npos);
}

TEST_F(AnimationObjectTest, PlayToAndPlayFrom)
{
    // PlayFrom starts an unfinished clock at 300 without a named part.
    anim->PlayFrom(300);
    EXPECT_FALSE(anim->IsFinished());
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 300);
    // PlayTo sets the end, so a 1000 step clamps at 500 and the next step finishes with one
    // notification.
    anim->PlayTo(500);
    Step(1000);
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 500);
    Step(1);
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(AnimationObjectTest, HideWhenFinished)
{
    anim->HideWhenFinished();
    ASSERT_TRUE(anim->PlayByName("idle", 1, false));
    // The first 500 step clamps at 199 and the second finishes the play, which hides the
    // animation.
    Step(500, 2);
    EXPECT_FALSE(anim->IsVisible());
}

TEST_F(AnimationObjectTest, SettersSetChangedBitsOnlyOnChange)
{
    anim->SetPosition(10, 20);
    anim->SetLayer(4);
    anim->SetAlpha(0.5f);
    anim->SetAngle(1.0f);
    anim->SetScale(2, 3);
    const CPropertiesTransform& t = anim->GetTransform();
    // Five setters with new values together set bits 1, 4, 8, 16 and 32.
    EXPECT_EQ(t.changed, 1 | 4 | 8 | 16 | 32);
    // SetAngle also stores the sine of the angle.
    EXPECT_FLOAT_EQ(t.sin, std::sin(1.0f));
    Step(1);
    // Update clears the change bits.
    EXPECT_EQ(t.changed, 0);
    anim->SetPosition(10, 20);
    anim->SetScaleX(2);
    // Setting values equal to the stored ones sets no bit.
    EXPECT_EQ(t.changed, 0);
    anim->SetX(11);
    // SetX marks only the position bit and keeps y.
    EXPECT_EQ(t.changed, CPropertiesTransform::ChangedPosition);
    EXPECT_FLOAT_EQ(t.y, 20);
    anim->SetVisible(true);
    // SetVisible marks every bit, 0xFF.
    EXPECT_EQ(t.changed, 0xFF);
    Step(1);
    anim->SetPosition(11, 25);  // only y moves
    EXPECT_FLOAT_EQ(t.x, 11);
    EXPECT_FLOAT_EQ(t.y, 25);
    EXPECT_EQ(t.changed, CPropertiesTransform::ChangedPosition);
}

TEST_F(AnimationObjectTest, ContainerKeepsAbsolutePlacementWhenMoved)
{
    THolder<fakes::Container> first(new fakes::Container());
    first->transform.x = 100;
    first->transform.y = 50;
    first->transform.SetAngle(0.5f);
    first->transform.scaleX = 2;
    first->transform.scaleY = 2;
    first->transform.alpha = 0.5f;
    THolder<fakes::Container> second(new fakes::Container());
    second->transform.x = -40;
    second->transform.y = 30;
    second->transform.SetAngle(static_cast<float>(M_PI / 2));
    second->transform.scaleX = 0.5f;
    second->transform.scaleY = 1.5f;
    second->transform.alpha = 0.8f;

    anim->SetPosition(10, 20);
    anim->SetAlpha(0.4f);
    // With keep false, the animation's absolute placement of (10, 20) and alpha 0.4 is kept, and
    // the local values are worked back from the container.
    anim->SetContainer(CAnimationObject::ContainerPtr(first.Get()), false);
    const CPropertiesTransform before = anim->GetTransform();
    Step(1);
    EXPECT_NEAR(anim->GetTransform().x, 10, 1e-3);
    EXPECT_NEAR(anim->GetTransform().y, 20, 1e-3);
    EXPECT_NEAR(anim->GetTransform().alpha, 0.4f, 1e-6);

    anim->SetContainer(CAnimationObject::ContainerPtr(second.Get()), false);
    // Switching containers changes nothing until the next Update recomputes.
    EXPECT_NEAR(anim->GetTransform().x, before.x, 1e-3);  // unchanged at once
    Step(1);
    EXPECT_NEAR(anim->GetTransform().x, 10, 1e-3);
    EXPECT_NEAR(anim->GetTransform().y, 20, 1e-3);
    EXPECT_NEAR(anim->GetTransform().alpha, 0.4f, 1e-6);
    // The new container's quarter turn and 0.5 by 1.5 scale are absorbed into the local values, so
    // the absolute scale stays 1.
    EXPECT_NEAR(anim->GetTransform().scaleX, 1, 1e-5);

    // Moving the container moves the child with it.
    second->transform.x += 5;
    // The container moved 5 to the right while the local values stayed the same, so the absolute x
    // follows to 15.
    Step(1);
    EXPECT_NEAR(anim->GetTransform().x, 15, 1e-3);

    // keep true: the absolute placement becomes the local one.
    anim->SetContainer(CAnimationObject::ContainerPtr(first.Get()), true);
    const float absX = anim->GetTransform().x;
    EXPECT_FLOAT_EQ(anim->GetLocalTransform().x, absX);
    anim->SetContainer(CAnimationObject::ContainerPtr(), false);
    // An empty container pointer unlinks it.
    EXPECT_FALSE(anim->GetContainer());
}

TEST_F(AnimationObjectTest, SettersUnderContainerWriteRelativeLocalValues)
{
    THolder<fakes::Container> box(new fakes::Container());
    box->transform.x = 100;
    box->transform.layer = 10;
    box->transform.alpha = 0.5f;
    box->transform.scaleX = 0;  // a collapsed container keeps the requested scale
    anim->SetContainer(CAnimationObject::ContainerPtr(box.Get()), true);
    // Trace: absolute x 130 under container x 100 gives local 30, and layer 12 under 10 gives
    // local 2.
    anim->SetX(130);
    anim->SetLayer(12);
    // Alpha is divided by the container's: 0.25 / 0.5 = 0.5.
    anim->SetAlpha(0.25f);
    anim->SetScaleX(3);
    EXPECT_FLOAT_EQ(anim->GetLocalTransform().x, 30);
    EXPECT_EQ(anim->GetLocalTransform().layer, 2);
    EXPECT_FLOAT_EQ(anim->GetLocalTransform().alpha, 0.5f);
    EXPECT_FLOAT_EQ(anim->GetLocalTransform().scaleX, 3);
    // A container scale of 0 must not turn the absolute scale into a division result such as
    // infinity or NaN.
    EXPECT_TRUE(std::isfinite(anim->GetTransform().scaleX));
}

TEST_F(AnimationObjectTest, SettersUnderAContainerLandWhereTheyAreAskedToAfterTheNextUpdate)
{
    // Each setter writes the local value that the container composes back
    // into the value asked for; the container is turned or scaled only
    // where the value is one that composes without moving the position.
    struct Case {
        // Shown by SCOPED_TRACE so a failure names its case.
        const char* name;
        // Prepares the container's transform before the object is attached.
        std::function<void(CPropertiesTransform&)> box;
        std::function<void(CAnimationObject&)> set;
        // Receives the local and the absolute transform read after one Update.
        std::function<void(const CPropertiesTransform& local, const CPropertiesTransform& absolute)> check;
    };
    const Case cases[] = {
        {"position",
         [](CPropertiesTransform& c) {
             c.x = 100;
             c.y = 50;
         },
         [](CAnimationObject& a) { a.SetPosition(130, 80); },
         [](const CPropertiesTransform& l, const CPropertiesTransform& a) {
             // 130 - 100 = 30 and 80 - 50 = 30; the absolute values land where they were asked.
             EXPECT_FLOAT_EQ(l.x, 30);
             EXPECT_FLOAT_EQ(l.y, 30);
             EXPECT_FLOAT_EQ(a.x, 130);
             EXPECT_FLOAT_EQ(a.y, 80);
         }},
        {"position moved only down", [](CPropertiesTransform& c) { c.y = 50; },
         [](CAnimationObject& a) { a.SetPosition(0, 80); },
         [](const CPropertiesTransform& l, const CPropertiesTransform& a) {
             // Only y is offset: x stays 0, and 80 - 50 = 30.
             EXPECT_FLOAT_EQ(l.x, 0);
             EXPECT_FLOAT_EQ(l.y, 30);
             EXPECT_FLOAT_EQ(a.y, 80);
         }},
        {"y alone",
         [](CPropertiesTransform& c) {
             c.x = 100;
             c.y = 50;
         },
         [](CAnimationObject& a) { a.SetY(90); },
         [](const CPropertiesTransform& l, const CPropertiesTransform& a) {
             // Only y is set: 90 - 50 = 40.
             EXPECT_FLOAT_EQ(l.y, 40);
             EXPECT_FLOAT_EQ(a.y, 90);
         }},
        {"angle", [](CPropertiesTransform& c) { c.SetAngle(0.25f); }, [](CAnimationObject& a) { a.SetAngle(1.0f); },
         [](const CPropertiesTransform& l, const CPropertiesTransform& a) {
             // The container's turn of 0.25 is taken off: 1.0 - 0.25 = 0.75.
             EXPECT_FLOAT_EQ(l.angle, 0.75f);
             EXPECT_FLOAT_EQ(a.angle, 1.0f);
             EXPECT_NEAR(a.sin, std::sin(1.0f), 1e-6);
         }},
        {"scale",
         [](CPropertiesTransform& c) {
             c.scaleX = 2;
             c.scaleY = 4;
         },
         [](CAnimationObject& a) { a.SetScale(3, 2); },
         [](const CPropertiesTransform& l, const CPropertiesTransform& a) {
             // Each axis is divided by the container's: 3 / 2 = 1.5 and 2 / 4 = 0.5.
             EXPECT_FLOAT_EQ(l.scaleX, 1.5f);
             EXPECT_FLOAT_EQ(l.scaleY, 0.5f);
             EXPECT_FLOAT_EQ(a.scaleX, 3);
             EXPECT_FLOAT_EQ(a.scaleY, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THolder<fakes::Container> box(new fakes::Container());
        c.box(box->transform);
        // A fresh object per case, so no transform or container link carries over between cases.
        THolder<CAnimationObject> a = data->CreateAnimationObject();
        a->SetContainer(CAnimationObject::ContainerPtr(box.Get()), true);
        c.set(*a);
        a->Update(1);
        c.check(a->GetLocalTransform(), a->GetTransform());
        a->Dispose();
    }
}

TEST_F(AnimationObjectTest, BoundingRectUnitesChildrenAndSubstitutedAnimations)
{
    // With no child rectangles, the result equals a default TRect.
    EXPECT_EQ(anim->GetBoundingRect(), TRect<int>{});
    Child("sprite")->rect = {10, 10, 20, 20};
    Child("label")->rect = {5, 15, 12, 30};
    // The union takes the smaller first two fields and the larger last two: {5, 10, 20, 30}.
    EXPECT_EQ(anim->GetBoundingRect(), (TRect<int>{5, 10, 20, 30}));
    // Equal first and third fields make the rectangle empty, so it drops out of the union.
    Child("label")->rect = {50, 50, 50, 60};  // empty: ignored
    EXPECT_EQ(anim->GetBoundingRect(), (TRect<int>{10, 10, 20, 20}));
}

TEST_F(AnimationObjectTest, TextPartsVisibilityAndSounds)
{
    EXPECT_TRUE(anim->SetPartText("label", u"Hello"));
    EXPECT_EQ(std::u16string(anim->GetPartText("label")), u"Hello");
    // Only the text child has text; the sprite gives null, and setting text on it returns false.
    EXPECT_EQ(anim->GetPartText("sprite"), nullptr);
    EXPECT_FALSE(anim->SetPartText("sprite", u"x"));

    // The look-up is global, so it is cleared again below before later tests run.
    SetTextLookup([](const std::string& key) -> const char16_t* { return key == "k" ? u"Keyed" : nullptr; });
    EXPECT_TRUE(anim->SetPartTextByKey("label", "k"));
    EXPECT_EQ(Child("label")->text, u"Keyed");
    // A key the look-up does not know still succeeds, but it writes empty text.
    EXPECT_TRUE(anim->SetPartTextByKey("label", "missing"));
    EXPECT_EQ(Child("label")->text, u"");
    SetTextLookup(nullptr);
    Child("label")->text = u"old";
    EXPECT_TRUE(anim->SetPartTextByKey("label", "k"));  // no look-up: every key is empty
    EXPECT_EQ(Child("label")->text, u"");

    // SetPartVisible touches one child, SetChildrenVisible all of them.
    anim->SetPartVisible("sprite", false);
    EXPECT_FALSE(Child("sprite")->visible);
    anim->SetChildrenVisible(false);
    EXPECT_FALSE(Child("label")->visible);

    anim->PauseSounds();
    anim->ResumeSounds();
    // Pause and resume each reach the sound, logged in call order.
    EXPECT_EQ(Child("click")->soundLog, "PR");
}

TEST_F(AnimationObjectTest, ChildMovesBetweenAnimations)
{
    // Bound to nothing, the second animation starts with no children.
    THolder<CAnimationObject> other = CreateAnimationObject(THolder<IAnimationData>());
    THolder<IObjectAnimation> sprite = anim->FindObjectByName("sprite");
    // Moving a child removes it from its old animation and adds it to the new one.
    sprite->SetAnimation(TAnimationPtr(other.Get()));
    EXPECT_EQ(anim->ChildCount(), 1);
    EXPECT_EQ(other->ChildCount(), 1);
    EXPECT_EQ(sprite->GetAnimation().Get(), static_cast<IAnimation*>(other.Get()));
    EXPECT_TRUE(other->RemoveChildObject(sprite));
    // A second removal finds nothing and returns false.
    EXPECT_FALSE(other->RemoveChildObject(sprite));
    EXPECT_EQ(other->ChildCount(), 0);

    // An empty animation only leaves the old one.
    sprite->SetAnimation(TAnimationPtr(anim.Get()));
    EXPECT_EQ(anim->ChildCount(), 2);
    sprite->SetAnimation(TAnimationPtr());
    EXPECT_EQ(anim->ChildCount(), 1);
    EXPECT_EQ(other->ChildCount(), 0);
    EXPECT_FALSE(sprite->GetAnimation());
    // The fixture disposes only anim, so this object is disposed here.
    other->Dispose();
}

TEST_F(AnimationObjectTest, ChildLeavingDuringTheWalkLivesUntilTheWalkEnds)
{
    ASSERT_TRUE(anim->PlayByName("all", 1, false));
    int liveDuring = -1;
    // Runs inside the sprite's own update, during the animation's walk over its children.
    Child("sprite")->onUpdate = [&](fakes::Player& self) {
        // Only the animation's list holds it: taking it out must not free it
        // while its update runs.
        anim->RemoveChildObject(THolder<IObjectAnimation>(static_cast<IObjectAnimation*>(&self)));
        liveDuring = fakes::Player::live;
        self.updates.push_back(0.0f);
    };
    const int before = fakes::Player::live;
    Step(10.0f);
    // The removed player still counts as live while the walk runs, and is freed only when the walk
    // ends.
    EXPECT_EQ(liveDuring, before);
    EXPECT_EQ(fakes::Player::live, before - 1);
    EXPECT_FALSE(anim->FindObjectByName("sprite"));
    const size_t labelUpdates = Child("label")->updates.size();
    Step(10.0f);
    // The walk goes on with the other children, and later updates still reach the label.
    EXPECT_EQ(Child("label")->updates.size(), labelUpdates + 1);
}

TEST_F(AnimationObjectTest, ChildrenLetGoOfDuringTheWalkLiveUntilTheWalkEnds)
{
    // A drawable's update may drop every child of its animation: each one
    // (the drawable whose update is under way among them) lives to the end
    // of the walk, and then all are let go.
    struct Case {
        const char* name;
        std::function<void(CAnimationObject&)> drop;
    };
    const Case cases[] = {
        {"disposed", [](CAnimationObject& a) { a.Dispose(); }},
        {"links released", [](CAnimationObject& a) { a.ReleaseLinks(); }},
        {"bound to nothing", [](CAnimationObject& a) { a.SetObjectData(THolder<IAnimationData>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = fakes::Player::live;
        THolder<CAnimationObject> a = data->CreateAnimationObject();
        // Three players, one for each of the two children and the one sound counted in the first
        // test.
        const int children = fakes::Player::live - before;
        ASSERT_EQ(children, 3);
        ASSERT_TRUE(a->PlayByName("all", 1, false));
        int liveDuring = -1;
        auto* sprite = dynamic_cast<fakes::Player*>(a->FindObjectByName("sprite").Get());
        ASSERT_NE(sprite, nullptr);
        // Captures a and the case by reference; the case array outlives the loop.
        sprite->onUpdate = [&](fakes::Player& self) {
            c.drop(*a);
            liveDuring = fakes::Player::live;
            // Still itself: its members are there to write to.
            self.updates.push_back(0.0f);
        };
        a->Update(10.0f);
        // All three players live until the walk ends, then all are freed and the list is empty.
        EXPECT_EQ(liveDuring, before + children);
        EXPECT_EQ(fakes::Player::live, before);
        EXPECT_EQ(a->ChildCount(), 0);
        // An update on the emptied object must still run.
        a->Update(10.0f);
        // In the "disposed" case this is a second Dispose, which must also run.
        a->Dispose();
    }
}

TEST_F(AnimationObjectTest, BoundingRectOfAContainerHoldingItsOwnAnimationEnds)
{
    // A drawable that (wrongly) lists its own animation among the ones
    // substituted into it: the walk over the substituted animations stops
    // at a bounded depth instead of recursing until the stack runs out.
    struct SelfHolding : drawfakes::Drawable {
        // Makes the drawable list its own animation among its substituted ones, forming a cycle.
        void HoldOwnAnimation() { m_substituted.push_back(SubstPtr(GetAnimation())); }
        void LetGo() { m_substituted.clear(); }
    };
    THolder<drawfakes::DrawableData> part(new drawfakes::DrawableData("loop"));
    THolder<SelfHolding> drawable(new SelfHolding());
    // The drawable gets part data, then joins the fixture's animation as a child.
    drawable->SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(part.Get())));
    drawable->SetAnimation(TAnimationPtr(static_cast<IAnimation*>(anim.Get())));
    drawable->HoldOwnAnimation();
    Child("sprite")->rect = {1, 2, 3, 4};
    // The self-holding drawable adds no rectangle, so the result is the sprite's alone, and the
    // walk stops.
    EXPECT_EQ(anim->GetBoundingRect(), (TRect<int>{1, 2, 3, 4}));
    // Clearing the list frees the drawable's hold on the fixture's animation before TearDown
    // disposes it.
    drawable->LetGo();
}

TEST_F(AnimationObjectTest, ShowFrameAndPlayByNameNowEvaluateChildrenAtOnce)
{
    fakes::Player* sprite = Child("sprite");
    fakes::Player* click = Child("click");
    anim->SetVisible(false);
    // ShowFrame shows the animation, pins start and end to 150 and leaves the clock finished. The
    // sound logs 'S'.
    anim->ShowFrame(150);
    EXPECT_TRUE(anim->IsVisible());
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_EQ(click->soundLog, "S");
    EXPECT_FLOAT_EQ(anim->GetStartTime(), 150);
    EXPECT_FLOAT_EQ(anim->GetEndTime(), 150);
    ASSERT_EQ(sprite->updates.size(), 1u);
    // Children are evaluated at once with a dt of 0 at time 150.
    EXPECT_FLOAT_EQ(sprite->updates.back(), 0);
    EXPECT_FLOAT_EQ(sprite->seenTimes.back(), 150);
    EXPECT_EQ(click->updates.size(), 1u);  // sounds too, though finished again
    EXPECT_EQ(finishedCount, 0);

    // PlayByNameNow evaluates the children at the part's start, 100, with a dt of 0, without
    // waiting for Update.
    ASSERT_TRUE(anim->PlayByNameNow("idle", 1, false));
    EXPECT_FLOAT_EQ(sprite->seenTimes.back(), 100);
    EXPECT_FLOAT_EQ(sprite->updates.back(), 0);
    EXPECT_EQ(click->updates.size(), 2u);
    // A failed play still updates the sound once, through the frame that Stop shows.
    EXPECT_FALSE(anim->PlayByNameNow("nope", 1, false));
    EXPECT_EQ(click->updates.size(), 3u);  // through Stop's ShowFrame only
}

TEST_F(AnimationObjectTest, ReleaseLinksLeavesTheSceneUntoldDisposeTellsIt)
{
    // One container shared by both runs of the loop.
    THolder<fakes::Container> box(new fakes::Container());
    for (const bool dispose : {false, true}) {
        SCOPED_TRACE(dispose);
        THolder<CAnimationObject> a = data->CreateAnimationObject();
        THolder<RecordingScene> scene(new RecordingScene());
        a->SetScene(THolder<IScene>(scene.Get()));
        a->SetContainer(CAnimationObject::ContainerPtr(box.Get()), true);
        THolder<IObjectAnimation> sprite = a->FindObjectByName("sprite");
        if (dispose)
            a->Dispose();
        else
            a->ReleaseLinks();
        // Both ways empty the child and sound lists, detach the sprite once, and clear the scene
        // and container links.
        EXPECT_EQ(a->ChildCount(), 0);
        EXPECT_EQ(a->SoundChildCount(), 0);
        EXPECT_FALSE(sprite->GetAnimation());
        EXPECT_EQ(dynamic_cast<fakes::Player*>(sprite.Get())->detaches, 1);
        EXPECT_FALSE(a->GetScene());
        EXPECT_FALSE(a->GetContainer());
        // Only Dispose tells the scene. ReleaseLinks leaves the scene's list still holding the
        // animation.
        EXPECT_EQ(scene->removals, dispose ? 1 : 0);
        EXPECT_EQ(scene->animations.size(), dispose ? 0u : 1u);
    }
}

TEST_F(AnimationObjectTest, UpdateTransformFollowsTheContainerWithoutMovingTheClock)
{
    THolder<fakes::Container> box(new fakes::Container());
    anim->SetPosition(5, 6);
    anim->SetContainer(CAnimationObject::ContainerPtr(box.Get()), true);
    ASSERT_TRUE(anim->PlayByName("all", 1, false));
    Step(100);
    box->transform.x = 40;
    box->transform.layer = 3;
    // Recomputes the absolute transform from the moved container: x 40 + 5 = 45, y 6 unchanged,
    // and layer 3 from the box.
    anim->UpdateTransform();
    EXPECT_FLOAT_EQ(anim->GetTransform().x, 45);
    EXPECT_FLOAT_EQ(anim->GetTransform().y, 6);
    EXPECT_EQ(anim->GetLayer(), 3);
    EXPECT_FLOAT_EQ(anim->GetCurrentTime(), 100);
    // The sound is refreshed with a dt of 0, so the clock stays at 100.
    EXPECT_FLOAT_EQ(Child("click")->updates.back(), 0);
}

class BoundingRectTest : public RecordingEngineTest {
protected:
    // Holds the descriptions that a drawable's Substitute names by group and name, such as "fx"
    // and "moon".
    drawfakes::Registry registry;
};

TEST_F(BoundingRectTest, UnitesAnimationsSubstitutedAtEveryDepth)
{
    // owner: "frame" and "plate"; plate holds "star"; star's "holder" holds "moon".
    fakes::AnimationData& moon = registry.Add("fx", "moon");
    moon.AddPart("all", 0, 100, 1);
    moon.AddObject("rock", Kind::Drawable);
    fakes::AnimationData& star = registry.Add("fx", "star");
    star.AddPart("all", 0, 100, 1);
    star.AddObject("spark", Kind::Drawable);
    THolder<drawfakes::DrawableData> holder(new drawfakes::DrawableData("holder"));
    holder->Substitute("fx", "moon");
    // Adds the holder drawable to star's objects directly, so each star animation gets a drawable
    // that substitutes moon.
    star.objects.emplace_back(static_cast<IObjectData*>(holder.Get()));

    THolder<drawfakes::DrawableData> plate(new drawfakes::DrawableData("plate"));
    plate->Substitute("fx", "star");
    THolder<fakes::AnimationData> owner(new fakes::AnimationData("owner"));
    owner->AddObject("frame", Kind::Drawable);
    owner->objects.emplace_back(static_cast<IObjectData*>(plate.Get()));
    THolder<CAnimationObject> anim = owner->CreateAnimationObject();

    auto player = [](IAnimation& a, const std::string& name) {
        return dynamic_cast<fakes::Player*>(a.FindObjectByName(name).Get());
    };
    auto* plateDrawable = dynamic_cast<drawfakes::Drawable*>(anim->FindObjectByName("plate").Get());
    ASSERT_NE(plateDrawable, nullptr);
    // Index 0 is the first animation substituted into the drawable.
    THolder<IAnimation> starAnim = plateDrawable->GetSubstAnimation(0);
    ASSERT_TRUE(starAnim);
    auto* holderDrawable = dynamic_cast<drawfakes::Drawable*>(starAnim->FindObjectByName("holder").Get());
    ASSERT_NE(holderDrawable, nullptr);
    THolder<IAnimation> moonAnim = holderDrawable->GetSubstAnimation(0);
    ASSERT_TRUE(moonAnim);

    player(*anim, "frame")->rect = {0, 0, 10, 10};
    player(*starAnim, "spark")->rect = {50, 60, 70, 80};
    // Frame {0, 0, 10, 10} with spark {50, 60, 70, 80} gives {0, 0, 70, 80}; the nested spark
    // counts.
    EXPECT_EQ(anim->GetBoundingRect(), (TRect<int>{0, 0, 70, 80}));
    player(*moonAnim, "rock")->rect = {-5, 20, 30, 90};
    // Moon's rock, two levels down, widens the owner's union to {-5, 0, 70, 90}.
    EXPECT_EQ(anim->GetBoundingRect(), (TRect<int>{-5, 0, 70, 90}));
    // Star alone unites spark and rock: {-5, 20, 70, 90}.
    EXPECT_EQ(starAnim->GetBoundingRect(), (TRect<int>{-5, 20, 70, 90}));
    // A local object, not the fixture's, so it is disposed here.
    anim->Dispose();
}

TEST(ObjectAnimation, NameWithoutObjectDataIsEmpty)
{
    THolder<fakes::Player> player(new fakes::Player(Kind::Drawable));
    // Without object data, a player reports an empty name, no animation, and counts as playing.
    EXPECT_EQ(player->GetName(), "");
    EXPECT_FALSE(player->GetAnimation());
    EXPECT_TRUE(player->IsPlaying());
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/DrawableFakes.h"
#include "tests/support/ScopedEngine.h"

using namespace GF;
using drawfakes::DrawableData;
using drawfakes::MakeKey;

namespace {

constexpr const char* kWarning = "Still No Implement Substituted Included";

class DrawableTest : public RecordingEngineTest {
protected:
    // Binds the owner description (part "all" 0..1999 unless given) with the
    // drawable data as its only part and returns the drawable made from it.
    // With `beside`, a second part follows it.
    drawfakes::Drawable& Bind(float end = 2000.0f, DrawableData* beside = nullptr)
    {
        owner->AddPart("all", 0.0f, end, 1);
        owner->objects.emplace_back(static_cast<IObjectData*>(data.Get()));
        if (beside)
            owner->objects.emplace_back(static_cast<IObjectData*>(beside));
        animation = CreateAnimationObject(THolder<IAnimationData>(owner.Get()));
        drawable = dynamic_cast<drawfakes::Drawable*>(animation->ChildByIndex(0).Get());
        EXPECT_NE(drawable, nullptr);
        return *drawable;
    }

    void Step(float dt) { animation->Update(dt); }

    // An animation and its children hold each other until it is disposed.
    void TearDown() override
    {
        if (animation)
            animation->Dispose();
    }

    fakes::AnimationData& AddSubst(const std::string& name, float end = 1000.0f)
    {
        fakes::AnimationData& sub = registry.Add("fx", name);
        sub.AddPart("all", 0.0f, end, 1);
        sub.AddPart("jump", 200.0f, 400.0f, 1);
        sub.AddPart("a.b", 100.0f, 150.0f, 1);
        return sub;
    }

    // Registers a substitute animation for each name and substitutes them all
    // into the drawable data, in order.
    void SubstituteAll(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            AddSubst(name);
            data->Substitute("fx", name);
        }
    }

    const std::vector<Param::CommandSubstAnimation::Key>& CommandKeys()
    {
        return drawable->GetCommandSubstTrack().GetKeyList();
    }

    int WarningCount() const
    {
        int count = 0;
        for (const std::string& line : engine.LogLines())
            count += line.find(kWarning) != std::string::npos;
        return count;
    }

    drawfakes::Registry registry;
    THolder<fakes::AnimationData> owner{new fakes::AnimationData("owner")};
    THolder<DrawableData> data{new DrawableData("sprite")};
    THolder<CAnimationObject> animation;
    drawfakes::Drawable* drawable = nullptr;
};

TEST_F(DrawableTest, TracksFollowTheAnimationClockAndComposeWithItsPlacement)
{
    data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{0, 0}, PARAM_MODE_LINE, 1000.0f),
                           MakeKey<OffsetKey>(TPoint<float>{100, 0}, PARAM_MODE_HOLD, 1000.0f)};
    data->opaque->Get() = {MakeKey<OpaqueKey>(0.5f, PARAM_MODE_HOLD, 2000.0f)};
    drawfakes::Drawable& d = Bind();
    d.modifierX = 1.0f;
    animation->SetPosition(10.0f, 20.0f);
    animation->SetAlpha(0.5f);
    ASSERT_TRUE(animation->PlayByName("all", 1, false));

    Step(500.0f);
    EXPECT_FLOAT_EQ(d.GetTransform().x, 61.0f);  // track 50 + modifier 1 + animation 10
    EXPECT_FLOAT_EQ(d.GetTransform().y, 20.0f);
    EXPECT_FLOAT_EQ(d.GetTransform().alpha, 0.25f);
    EXPECT_TRUE(d.GetTransform().changed & CPropertiesTransform::ChangedPosition);
    EXPECT_EQ(d.modifierCalls, 1);

    Step(700.0f);
    EXPECT_FLOAT_EQ(d.GetTransform().x, 111.0f);
}

TEST_F(DrawableTest, StopsPlayingAfterTheClockStopsAndResumesWithIt)
{
    data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{0, 0}, PARAM_MODE_LINE, 1000.0f),
                           MakeKey<OffsetKey>(TPoint<float>{100, 0}, PARAM_MODE_HOLD, 1000.0f)};
    drawfakes::Drawable& d = Bind(1001.0f);
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(900.0f);
    EXPECT_TRUE(d.IsPlaying());
    Step(900.0f);  // clock stands at its end time, 1000
    EXPECT_TRUE(d.IsPlaying());
    EXPECT_FLOAT_EQ(d.GetTransform().x, 100.0f);
    Step(10.0f);  // the pass ends: still evaluated, then stops playing
    EXPECT_TRUE(animation->IsFinished());
    EXPECT_FALSE(d.IsPlaying());

    Step(10.0f);
    EXPECT_FALSE(d.GetPositionParam()->IsChanged());
    EXPECT_EQ(d.GetTransform().changed, 0);
    EXPECT_FLOAT_EQ(d.GetTransform().x, 100.0f);

    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(0.0f);  // the clock runs again: playing from the next update on
    EXPECT_TRUE(d.IsPlaying());
    EXPECT_FLOAT_EQ(d.GetTransform().x, 100.0f);
    Step(0.0f);
    EXPECT_FLOAT_EQ(d.GetTransform().x, 0.0f);
}

TEST_F(DrawableTest, OnlyTracksWithKeysPlayAndKeysGivenLaterPlayFromTheNextUpdate)
{
    data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{0, 0}, PARAM_MODE_LINE, 1000.0f),
                           MakeKey<OffsetKey>(TPoint<float>{100, 0}, PARAM_MODE_HOLD, 1000.0f)};
    drawfakes::Drawable& d = Bind();
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(100.0f);
    EXPECT_TRUE(d.GetPositionParam()->IsChanged());
    EXPECT_FALSE(d.GetAlphaParam()->IsChanged());
    EXPECT_FLOAT_EQ(d.GetTransform().alpha, 1.0f);

    // The shared lists change under the playing drawable: an emptied list
    // stops reporting changes, a list given keys plays at once.
    data->offset->Get().clear();
    data->opaque->Get() = {MakeKey<OpaqueKey>(0.25f, PARAM_MODE_HOLD, 2000.0f)};
    Step(100.0f);
    EXPECT_FALSE(d.GetPositionParam()->IsChanged());
    EXPECT_TRUE(d.GetAlphaParam()->IsChanged());
    EXPECT_FLOAT_EQ(d.GetTransform().alpha, 0.25f);
    Step(100.0f);
    EXPECT_FALSE(d.GetAlphaParam()->IsChanged());
    EXPECT_FLOAT_EQ(d.GetTransform().alpha, 0.25f);
}

TEST_F(DrawableTest, HeldKeysAreNotEvaluatedAgainUntilTheirSpanEndsOrTheirListChanges)
{
    // Offset: held at 10 until 500, a line to 40 until 700, then held; the
    // opacity held at 0.5 all along.
    data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{10, 0}, PARAM_MODE_HOLD, 500.0f),
                           MakeKey<OffsetKey>(TPoint<float>{20, 0}, PARAM_MODE_LINE, 200.0f),
                           MakeKey<OffsetKey>(TPoint<float>{40, 0}, PARAM_MODE_HOLD, 1000.0f)};
    data->opaque->Get() = {MakeKey<OpaqueKey>(0.5f, PARAM_MODE_HOLD, 2000.0f)};
    drawfakes::Drawable& d = Bind(3000.0f);
    d.modifierX = 1.0f;
    ASSERT_TRUE(animation->PlayByName("all", 1, false));

    struct Row {
        float dt;        // the step to the row's time
        float ownerX;    // the animation's position, set before the step
        float x;         // the composed placement after it
        bool evaluated;  // whether the step evaluated the tracks
        bool changed;    // the offset track's changed flag
    };
    const Row rows[] = {
        {100.0f, 0.0f, 11.0f, true, true},    // 100: the first key
        {100.0f, 0.0f, 11.0f, false, false},  // 200: held
        {100.0f, 5.0f, 16.0f, false, false},  // 300: held; the animation moves
        {199.0f, 5.0f, 16.0f, false, false},  // 499: held to its last moment
        {1.0f, 5.0f, 26.0f, true, true},      // 500: the line starts
        {100.0f, 5.0f, 36.0f, true, true},    // 600: on the line
        {99.0f, 5.0f, 45.9f, true, true},     // 699
        {1.0f, 5.0f, 46.0f, true, true},      // 700: held at 40
        {100.0f, 5.0f, 46.0f, false, false},  // 800: held
    };
    int modifierCalls = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(animation->GetCurrentTime() + row.dt);
        animation->SetPosition(row.ownerX, 0.0f);
        const uint64_t before = d.TrackEvaluations();
        Step(row.dt);
        EXPECT_EQ(d.TrackEvaluations() != before, row.evaluated);
        EXPECT_EQ(d.GetPositionParam()->IsChanged(), row.changed);
        EXPECT_FALSE(d.GetAlphaParam()->IsChanged() && !row.evaluated);
        EXPECT_NEAR(d.GetTransform().x, row.x, 1e-4f);
        EXPECT_FLOAT_EQ(d.GetTransform().alpha, 0.5f);
        // The modifier (a sway) steps every frame, evaluated or not.
        EXPECT_EQ(d.modifierCalls, ++modifierCalls);
    }

    // A shared list that gains a key is played at the next update, though
    // the time is still inside the span held so far (now the second key's).
    data->opaque->Get() = {MakeKey<OpaqueKey>(0.25f, PARAM_MODE_HOLD, 500.0f),
                           MakeKey<OpaqueKey>(0.75f, PARAM_MODE_HOLD, 2000.0f)};
    uint64_t before = d.TrackEvaluations();
    Step(10.0f);
    EXPECT_NE(d.TrackEvaluations(), before);
    EXPECT_TRUE(d.GetAlphaParam()->IsChanged());
    EXPECT_FLOAT_EQ(d.GetTransform().alpha, 0.75f);

    // Played again from the start: the time went back before the held span.
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(0.0f);
    Step(100.0f);
    EXPECT_NEAR(d.GetTransform().x, 16.0f, 1e-4f);
    before = d.TrackEvaluations();
    Step(100.0f);
    EXPECT_EQ(d.TrackEvaluations(), before);
    EXPECT_NEAR(d.GetTransform().x, 16.0f, 1e-4f);
}

// A drawable that holds still (held keys, no modifier stepping, nothing
// substituted) is left alone by its animation; each change below must reach
// it at the next update all the same.
TEST_F(DrawableTest, AStillDrawableIsLeftAloneUntilSomethingChangesIt)
{
    // What a case changes, made after the drawable has settled.
    struct Parts {
        CAnimationObject& animation;
        drawfakes::Drawable& drawable;
        DrawableData& data;
        // Data held at 70, made before the drawable settled.
        DrawableData& other;
        std::function<void(float)> step;
        // The container the animation sits in (at the origin, unturned).
        fakes::Container& box;
    };
    struct Case {
        const char* name;
        std::function<void(Parts&)> change;
        float dt;            // the step of the update after the change
        float x;             // the drawable's composed x after it
        float alpha = 1.0f;  // and its composed opacity
    };
    const Case cases[] = {
        {"the animation moves", [](Parts& p) { p.animation.SetPosition(5.0f, 0.0f); }, 10.0f, 15.0f},
        {"the clock reaches the next key", [](Parts&) {}, 500.0f, 30.0f},
        {"the shared list is edited",
         [](Parts& p) {
             // Three keys; the time (50) now lies in the second.
             p.data.offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{5, 0}, PARAM_MODE_HOLD, 20.0f),
                                     MakeKey<OffsetKey>(TPoint<float>{50, 0}, PARAM_MODE_HOLD, 2000.0f),
                                     MakeKey<OffsetKey>(TPoint<float>{60, 0}, PARAM_MODE_HOLD, 1000.0f)};
         },
         10.0f, 50.0f},
        {"the drawable is bound anew",
         [](Parts& p) { p.drawable.SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(&p.other))); }, 10.0f,
         70.0f},
        {"the animation is played again from its start",
         [](Parts& p) {
             p.step(500.0f);
             p.animation.PlayByName("all", 1, false);
         },
         10.0f, 10.0f},
        {"the animation moves while a timer hides it",
         [](Parts& p) {
             // Shown again by its own update, which clears the changed bits
             // of the move without updating the drawable.
             p.animation.ShowAfter(50.0f, true);
             p.animation.SetPosition(5.0f, 0.0f);
             p.step(20.0f);
             p.step(40.0f);
         },
         10.0f, 15.0f},
        // Settled at 40: the step lands exactly where the second key begins.
        {"the clock lands exactly on the next key", [](Parts&) {}, 460.0f, 30.0f},
        {"the animation is played again after settling on a later key",
         [](Parts& p) {
             p.step(470.0f);
             p.step(10.0f);
             p.step(10.0f);
             p.animation.PlayByName("all", 1, false);
         },
         10.0f, 10.0f},
        // Moved from outside: nothing marks the change but the placement.
        {"its container fades", [](Parts& p) { p.box.transform.alpha = 0.5f; }, 10.0f, 10.0f, 0.5f},
        {"the drawable is bound to no data", [](Parts& p) { p.drawable.SetObjectData(THolder<IObjectData>()); }, 10.0f,
         0.0f},
    };
    // Alone, the whole animation leaves its drawables alone; beside a
    // drawable that steps every frame (so the animation walks its list every
    // frame) the still one is passed over by itself.
    for (const bool besideABusyOne : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(besideABusyOne ? "beside a busy drawable" : "alone");
            owner = THolder<fakes::AnimationData>(new fakes::AnimationData("owner"));
            data = THolder<DrawableData>(new DrawableData("sprite"));
            // Held at 10 until 500, then at 30.
            data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{10, 0}, PARAM_MODE_HOLD, 500.0f),
                                   MakeKey<OffsetKey>(TPoint<float>{30, 0}, PARAM_MODE_HOLD, 2000.0f)};
            THolder<DrawableData> other(new DrawableData("other"));
            other->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{70, 0}, PARAM_MODE_HOLD, 2000.0f)};
            THolder<DrawableData> busyData(new DrawableData("busy"));
            drawfakes::Drawable& d = Bind(3000.0f, besideABusyOne ? busyData.Get() : nullptr);
            d.stepsEveryFrame = false;
            drawfakes::Drawable* busy =
                besideABusyOne ? dynamic_cast<drawfakes::Drawable*>(animation->ChildByIndex(1).Get()) : nullptr;
            ASSERT_EQ(busy != nullptr, besideABusyOne);
            THolder<fakes::Container> box(new fakes::Container());
            animation->SetContainer(CAnimationObject::ContainerPtr(box.Get()), true);
            ASSERT_TRUE(animation->PlayByName("all", 1, false));
            for (int i = 0; i < 3; ++i)
                Step(10.0f);
            // Settled: an update leaves it alone, and updates the busy one.
            const int settled = d.modifierCalls;
            const int busyCalls = busy ? busy->modifierCalls : 0;
            Step(10.0f);
            ASSERT_EQ(d.modifierCalls, settled);
            if (busy) {
                ASSERT_EQ(busy->modifierCalls, busyCalls + 1);
            }
            ASSERT_FLOAT_EQ(d.GetTransform().x, 10.0f);

            Parts parts{*animation, d, *data, *other, [this](float dt) { Step(dt); }, *box};
            c.change(parts);
            Step(c.dt);
            EXPECT_FLOAT_EQ(d.GetTransform().x, c.x);
            EXPECT_FLOAT_EQ(d.GetTransform().alpha, c.alpha);
            animation->Dispose();
            animation.Reset();
        }
}

// A drawable whose substituted animations have ended and hold still is left
// alone with them, as a still drawable is; a change made from outside to one
// of them, or to a drawable of it, reaches it at the next update all the
// same.
TEST_F(DrawableTest, AStillContainerIsLeftAloneWithItsEndedSubstitutionsUntilOneIsChanged)
{
    struct Parts {
        IAnimation& sub;
        drawfakes::Drawable& inner;
        // Data held at 70, made before the drawables settled.
        DrawableData& other;
    };
    struct Case {
        const char* name;
        std::function<void(Parts&)> change;
        int steps;                          // the updates after the change
        std::function<void(Parts&)> check;  // after them
    };
    const Case cases[] = {
        {"the substituted animation moves", [](Parts& p) { p.sub.SetPosition(50.0f, 0.0f); }, 1,
         [](Parts& p) { EXPECT_FLOAT_EQ(p.inner.GetTransform().x, 70.0f); }},
        {"its opacity changes", [](Parts& p) { p.sub.SetAlpha(0.5f); }, 1,
         [](Parts& p) {
             EXPECT_FLOAT_EQ(p.inner.GetTransform().alpha, 0.5f);
             EXPECT_TRUE(p.inner.GetTransform().changed & CPropertiesTransform::ChangedAlpha);
         }},
        {"it is played again", [](Parts& p) { p.sub.PlayByName("all", 1, false); }, 2,
         [](Parts& p) { EXPECT_FLOAT_EQ(p.sub.GetCurrentTime(), 20.0f); }},
        {"its drawable is bound anew",
         [](Parts& p) { p.inner.SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(&p.other))); }, 1,
         // Its animation has ended, so its tracks start over unplayed: it
         // stands where the container stands.
         [](Parts& p) { EXPECT_FLOAT_EQ(p.inner.GetTransform().x, 10.0f); }},
        {"it is hidden and shown again by its timer",
         [](Parts& p) {
             p.sub.ShowAfter(15.0f, true);
             p.sub.SetPosition(50.0f, 0.0f);
         },
         3,
         [](Parts& p) {
             // Hidden for an update; the second shows it, the third places
             // its drawable.
             EXPECT_TRUE(p.sub.IsVisible());
             EXPECT_FLOAT_EQ(p.inner.GetTransform().x, 70.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner = THolder<fakes::AnimationData>(new fakes::AnimationData("owner"));
        data = THolder<DrawableData>(new DrawableData("sprite"));
        // The container held at 10, the substituted drawable at 20 inside it.
        data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{10, 0}, PARAM_MODE_HOLD, 5000.0f)};
        THolder<DrawableData> innerData(new DrawableData("inner"));
        innerData->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{20, 0}, PARAM_MODE_HOLD, 5000.0f)};
        THolder<DrawableData> other(new DrawableData("other"));
        other->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{70, 0}, PARAM_MODE_HOLD, 5000.0f)};
        fakes::AnimationData& glow = AddSubst("glow", 50.0f);
        glow.objects.clear();
        glow.objects.emplace_back(static_cast<IObjectData*>(innerData.Get()));
        data->substitutions.clear();
        data->Substitute("fx", "glow");
        drawfakes::Drawable& d = Bind(3000.0f);
        d.stepsEveryFrame = false;
        ASSERT_EQ(d.GetSubstAnimationCount(), 1);
        const THolder<IAnimation> sub = d.GetSubstAnimation(0);
        auto* inner = dynamic_cast<drawfakes::Drawable*>(sub->ChildByIndex(0).Get());
        ASSERT_NE(inner, nullptr);
        inner->stepsEveryFrame = false;
        ASSERT_TRUE(animation->PlayByName("all", 1, false));
        for (int i = 0; i < 10; ++i)
            Step(10.0f);
        ASSERT_TRUE(sub->IsFinished());
        ASSERT_FLOAT_EQ(inner->GetTransform().x, 30.0f);
        // Settled: an update leaves both drawables alone.
        const int settled = d.modifierCalls;
        const int innerSettled = inner->modifierCalls;
        Step(10.0f);
        ASSERT_EQ(d.modifierCalls, settled);
        ASSERT_EQ(inner->modifierCalls, innerSettled);

        Parts parts{*sub, *inner, *other};
        c.change(parts);
        for (int i = 0; i < c.steps; ++i)
            Step(10.0f);
        c.check(parts);
        animation->Dispose();
        animation.Reset();
    }
}

TEST_F(DrawableTest, AStillDrawableTakesWhatOnlyTheChangedBitsOrItsAnimationsEndTell)
{
    data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{10, 0}, PARAM_MODE_HOLD, 5000.0f)};
    drawfakes::Drawable& d = Bind(200.0f);
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    // A modifier that steps every frame keeps it updated every frame.
    for (int i = 0; i < 4; ++i) {
        const int before = d.modifierCalls;
        Step(10.0f);
        EXPECT_EQ(d.modifierCalls, before + 1);
    }
    d.stepsEveryFrame = false;
    Step(10.0f);
    int updates = d.modifierCalls;
    Step(10.0f);
    ASSERT_EQ(d.modifierCalls, updates);

    // An opacity set and set back leaves the same placement, but the
    // drawable is told the opacity changed (a sprite takes its colour anew).
    animation->SetAlpha(0.5f);
    animation->SetAlpha(1.0f);
    Step(10.0f);
    EXPECT_EQ(d.modifierCalls, updates + 1);
    EXPECT_TRUE(d.GetTransform().changed & CPropertiesTransform::ChangedAlpha);

    // Started or stopped from outside, it is updated and follows its clock.
    Step(10.0f);
    updates = d.modifierCalls;
    Step(10.0f);
    ASSERT_EQ(d.modifierCalls, updates);
    d.SetPlaying(false);
    Step(10.0f);
    EXPECT_EQ(d.modifierCalls, updates + 1);
    EXPECT_TRUE(d.IsPlaying());

    // The animation's end stops it though its key holds on.
    for (int i = 0; i < 20 && !animation->IsFinished(); ++i)
        Step(10.0f);
    ASSERT_TRUE(animation->IsFinished());
    Step(10.0f);
    EXPECT_FALSE(d.IsPlaying());
}

// An animation hidden by its timer updates no drawable; the update that
// shows it again updates none either, and the one after must still tell
// them all that changed meanwhile (a sprite takes its colour from the
// opacity only when told it changed).
TEST_F(DrawableTest, AnAnimationShownByItsTimerTellsItsDrawablesWhatChangedWhileHidden)
{
    data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{10, 0}, PARAM_MODE_HOLD, 5000.0f)};
    drawfakes::Drawable& d = Bind(3000.0f);
    d.stepsEveryFrame = false;
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    for (int i = 0; i < 3; ++i)
        Step(10.0f);

    animation->ShowAfter(50.0f, true);
    animation->SetAlpha(0.5f);
    Step(20.0f);
    Step(40.0f);  // the timer runs out: shown again
    ASSERT_TRUE(animation->IsVisible());
    Step(10.0f);
    EXPECT_FLOAT_EQ(d.GetTransform().alpha, 0.5f);
    EXPECT_EQ(d.GetTransform().changed, CPropertiesTransform::ChangedAll);
}

TEST_F(DrawableTest, AnAnimationUpdatesAChildAddedOrChangedWhileTheOthersHoldStill)
{
    data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{10, 0}, PARAM_MODE_HOLD, 5000.0f)};
    drawfakes::Drawable& d = Bind(3000.0f);
    d.stepsEveryFrame = false;
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    for (int i = 0; i < 4; ++i)
        Step(10.0f);

    // A child joining the animation is placed at the next update.
    THolder<IObjectAnimation> added = data->CreateObjectAnimation();
    auto* joined = dynamic_cast<drawfakes::Drawable*>(added.Get());
    ASSERT_NE(joined, nullptr);
    joined->stepsEveryFrame = false;
    added->SetAnimation(TAnimationPtr(static_cast<IAnimation*>(animation.Get())));
    Step(10.0f);
    EXPECT_FLOAT_EQ(joined->GetTransform().x, 10.0f);

    // An animation substituted into a still drawable plays from then on.
    for (int i = 0; i < 3; ++i)
        Step(10.0f);
    AddSubst("glow");
    const THolder<IAnimation> glow = d.CreateSubstAnimation("fx", "glow");
    ASSERT_TRUE(glow);
    for (int i = 0; i < 3; ++i) {
        const float before = glow->GetCurrentTime();
        Step(10.0f);
        EXPECT_GT(glow->GetCurrentTime(), before);
    }
}

// A shared list changed in place, even to as many keys as it had, is
// played anew at the next update: its new values, and its spans found from
// their new lengths.
TEST_F(DrawableTest, ASharedListChangedInPlacePlaysItsNewKeysFromTheNextUpdate)
{
    auto keys = [](float first, float firstMs, float second) {
        return std::vector<OpaqueKey>{MakeKey<OpaqueKey>(first, PARAM_MODE_HOLD, firstMs),
                                      MakeKey<OpaqueKey>(second, PARAM_MODE_HOLD, 2000.0f)};
    };
    data->opaque->Get() = keys(0.5f, 300.0f, 0.25f);
    drawfakes::Drawable& d = Bind(3000.0f);
    d.stepsEveryFrame = false;
    ASSERT_TRUE(animation->PlayByName("all", 1, false));

    struct Row {
        const char* name;
        bool replace;  // whether the list is given the keys below first
        float first, firstMs, second;
        float dt;     // the step after it
        float alpha;  // the opacity after the step
    };
    const Row rows[] = {
        {"the first key", false, 0, 0, 0, 100.0f, 0.5f},
        {"held", false, 0, 0, 0, 100.0f, 0.5f},
        {"other values, as many keys", true, 0.8f, 300.0f, 0.6f, 10.0f, 0.8f},
        {"into the second span", false, 0, 0, 0, 190.0f, 0.6f},
        {"a longer first span, as many keys", true, 0.1f, 1000.0f, 0.2f, 10.0f, 0.1f},
        {"held in the longer span", false, 0, 0, 0, 300.0f, 0.1f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.replace)
            data->opaque->Get() = keys(row.first, row.firstMs, row.second);
        Step(row.dt);
        EXPECT_FLOAT_EQ(d.GetTransform().alpha, row.alpha);
    }
}

TEST_F(DrawableTest, RebindingPlaysTheNewKeysAndClearsTheChangesOfTracksLeftWithout)
{
    data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{0, 0}, PARAM_MODE_LINE, 1000.0f),
                           MakeKey<OffsetKey>(TPoint<float>{100, 0}, PARAM_MODE_HOLD, 1000.0f)};
    drawfakes::Drawable& d = Bind();
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(100.0f);
    ASSERT_TRUE(d.GetPositionParam()->IsChanged());

    THolder<DrawableData> other(new DrawableData("other"));
    other->scale->Get() = {MakeKey<ScaleKey>(TPoint<float>{2, 3}, PARAM_MODE_HOLD, 2000.0f)};
    d.SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(other.Get())));
    Step(100.0f);
    EXPECT_FALSE(d.GetPositionParam()->IsChanged());
    EXPECT_TRUE(d.GetScaleParam()->IsChanged());
    EXPECT_FLOAT_EQ(d.GetTransform().scaleX, 2.0f);
    EXPECT_FLOAT_EQ(d.GetTransform().scaleY, 3.0f);
    EXPECT_EQ(d.GetTransform().changed, CPropertiesTransform::ChangedScale);

    // A drawable that stopped playing reports no change from any track.
    animation->Stop();
    Step(100.0f);
    Step(100.0f);
    EXPECT_FALSE(d.IsPlaying());
    EXPECT_FALSE(d.GetScaleParam()->IsChanged());
    EXPECT_EQ(d.GetTransform().changed, 0);
}

TEST_F(DrawableTest, WithoutObjectDataTheTransformKeepsStartingValues)
{
    THolder<drawfakes::Drawable> d(new drawfakes::Drawable());
    d->Update(16.0f);
    const CPropertiesTransform& t = d->GetTransform();
    EXPECT_EQ(t.x, 0.0f);
    EXPECT_EQ(t.y, 0.0f);
    EXPECT_EQ(t.layer, 0);
    EXPECT_EQ(t.alpha, 1.0f);
    EXPECT_EQ(t.angle, 0.0f);
    EXPECT_EQ(t.scaleX, 1.0f);
    EXPECT_EQ(t.scaleY, 1.0f);
    EXPECT_EQ(d->GetName(), "");
    EXPECT_FALSE(d->GetSubstAnimation(0));
}

// What one track of a drawable reads, for comparing two drawables.
template <class Name>
std::string TrackState(const CParamTrack<Name>& track)
{
    std::string state = "changed " + std::to_string(track.IsChanged()) + " index " + std::to_string(track.GetIndex()) +
                        " total " + std::to_string(track.GetTotal()) + " keys " +
                        std::to_string(track.GetKeyList().size()) + " value ";
    const auto& v = track.GetValue();
    if constexpr (std::is_same_v<Name, Param::CommandSubstAnimation>)
        state += std::to_string(v.animation.Get() != nullptr) + " " + v.name;
    else if constexpr (std::is_same_v<Name, Param::Color>)
        state +=
            std::to_string(v.r) + " " + std::to_string(v.g) + " " + std::to_string(v.b) + " " + std::to_string(v.a);
    else if constexpr (std::is_same_v<typename Name::Value, TPoint<float>>)
        state += std::to_string(v.x) + " " + std::to_string(v.y);
    else
        state += std::to_string(v);
    return state;
}

// The ten tracks' states, one line each, and the placement.
std::string DrawableState(CDrawableAbstract& d)
{
    const CPropertiesTransform& t = d.GetTransform();
    return "blend " + TrackState(d.GetBlendTrack()) + "\ncolor " + TrackState(d.GetColorTrack()) + "\noffset " +
           TrackState(*d.GetPositionParam()) + "\nhotspot " + TrackState(d.GetHotspotTrack()) + "\nid " +
           TrackState(d.GetIDResourceTrack()) + "\nlayer " + TrackState(*d.GetLayerParam()) + "\nopaque " +
           TrackState(*d.GetAlphaParam()) + "\nrotate " + TrackState(*d.GetAngleParam()) + "\nscale " +
           TrackState(*d.GetScaleParam()) + "\ncommand " + TrackState(d.GetCommandSubstTrack()) + "\nplaced " +
           std::to_string(t.x) + " " + std::to_string(t.y) + " " + std::to_string(t.layer) + " " +
           std::to_string(t.alpha) + " " + std::to_string(t.angle) + " " + std::to_string(t.scaleX) + " " +
           std::to_string(t.scaleY) + " changed " + std::to_string(t.changed);
}

TEST_F(DrawableTest, ADrawableWithoutKeysReadsEveryTracksStartingValue)
{
    // Each track's value at its start, spelled out: a track answered from
    // the wrong place, or a starting block made wrongly, reads otherwise.
    const std::string starting =
        "blend changed 0 index -1 total 0.000000 keys 0 value 0\n"
        "color changed 0 index -1 total 0.000000 keys 0 value 1.000000 1.000000 1.000000 1.000000\n"
        "offset changed 0 index -1 total 0.000000 keys 0 value 0.000000 0.000000\n"
        "hotspot changed 0 index -1 total 0.000000 keys 0 value 0.000000 0.000000\n"
        "id changed 0 index -1 total 0.000000 keys 0 value -1\n"
        "layer changed 0 index -1 total 0.000000 keys 0 value 0\n"
        "opaque changed 0 index -1 total 0.000000 keys 0 value 1.000000\n"
        "rotate changed 0 index -1 total 0.000000 keys 0 value 0.000000\n"
        "scale changed 0 index -1 total 0.000000 keys 0 value 1.000000 1.000000\n"
        "command changed 0 index -1 total 0.000000 keys 0 value 0 \n"
        "placed 0.000000 0.000000 0 1.000000 0.000000 1.000000 1.000000 changed 0";
    // Without any list the drawable has no block; with lists that hold no
    // keys it has one all the same. Both read the same.
    for (const bool lists : {false, true}) {
        SCOPED_TRACE(lists ? "lists without keys" : "no lists");
        owner = THolder<fakes::AnimationData>(new fakes::AnimationData("owner"));
        data = THolder<DrawableData>(new DrawableData("sprite"));
        if (!lists)
            data->DropKeyLists();
        drawfakes::Drawable& d = Bind();
        EXPECT_EQ(d.HasTrackBlock(), lists);
        EXPECT_EQ(DrawableState(d), starting);
        ASSERT_TRUE(animation->PlayByName("all", 1, false));
        for (int frame = 0; frame < 3; ++frame) {
            Step(300.0f);
            EXPECT_EQ(DrawableState(d), starting) << "frame " << frame;
        }
        EXPECT_EQ(d.HasTrackBlock(), lists);
        TearDown();
        animation.Reset();
    }
}

TEST_F(DrawableTest, ABlockMadeOnALateFirstKeyStartsFromWhatTheDrawableShowed)
{
    // Two drawables of one animation: the first bound to data without lists
    // (no block), the second to lists without keys (a block from the start).
    // Both play a while, then are bound to the same keys; the first makes
    // its block only then, and both must show the same from there on.
    data->DropKeyLists();
    THolder<DrawableData> twin(new DrawableData("twin"));
    drawfakes::Drawable& late = Bind(4000.0f, twin.Get());
    auto* early = dynamic_cast<drawfakes::Drawable*>(animation->ChildByIndex(1).Get());
    ASSERT_NE(early, nullptr);
    ASSERT_FALSE(late.HasTrackBlock());
    ASSERT_TRUE(early->HasTrackBlock());
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(400.0f);
    Step(400.0f);
    ASSERT_EQ(DrawableState(late), DrawableState(*early));

    THolder<DrawableData> keyed(new DrawableData("keyed"));
    keyed->DropKeyLists();
    keyed->blend = CreateContainerRef<std::vector<BlendKey>>();
    keyed->blend->Get() = {MakeKey<BlendKey>(0, PARAM_MODE_HOLD, 1000.0f),
                           MakeKey<BlendKey>(2, PARAM_MODE_HOLD, 1000.0f)};
    keyed->offset = CreateContainerRef<std::vector<OffsetKey>>();
    keyed->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{0, 0}, PARAM_MODE_LINE, 1000.0f),
                            MakeKey<OffsetKey>(TPoint<float>{100, 0}, PARAM_MODE_HOLD, 1000.0f)};
    keyed->m_idResource->Get() = {MakeKey<IDResourceKey>(4, PARAM_MODE_HOLD, 900.0f),
                                  MakeKey<IDResourceKey>(5, PARAM_MODE_HOLD, 100.0f)};
    late.SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(keyed.Get())));
    early->SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(keyed.Get())));
    EXPECT_TRUE(late.HasTrackBlock());
    EXPECT_EQ(DrawableState(late), DrawableState(*early));

    for (int frame = 0; frame < 8; ++frame) {
        Step(150.0f);
        ASSERT_EQ(DrawableState(late), DrawableState(*early)) << "frame " << frame;
    }
    // At 2000 the blend holds its second key and the offset its end.
    EXPECT_EQ(late.GetBlendTrack().GetValue(), 2);
    EXPECT_FLOAT_EQ(late.GetTransform().x, 100.0f);
    EXPECT_EQ(late.GetIDResourceTrack().GetValue(), 5);
}

TEST_F(DrawableTest, CommandsOfDataWithoutKeyListsStartTheirParts)
{
    // The command track is the only one with keys: its block is made for it.
    AddSubst("star");
    data->DropKeyLists();
    data->Substitute("fx", "star");
    data->Command(500.0f, "star.jump");
    drawfakes::Drawable& d = Bind();
    d.stepsEveryFrame = false;
    EXPECT_TRUE(d.HasTrackBlock());
    ASSERT_EQ(CommandKeys().size(), 1u);
    EXPECT_FLOAT_EQ(d.GetCommandSubstTrack().GetTotal(), 500.0f);
    THolder<IAnimation> sub = d.FindSubstAnimation("star");
    ASSERT_TRUE(sub);
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(400.0f);
    EXPECT_FALSE(sub->IsVisible());
    Step(200.0f);
    EXPECT_TRUE(sub->IsVisible());
    EXPECT_FLOAT_EQ(sub->GetStartTime(), 200.0f);

    // Removing the animation takes its command: the drawable no longer
    // calls out and may be left alone.
    ASSERT_TRUE(d.RemoveSubstAnimationObject(sub));
    EXPECT_TRUE(CommandKeys().empty());
    Step(16.0f);
    float from = 0.0f, until = 0.0f;
    EXPECT_TRUE(d.QuietWindow(from, until));
}

TEST_F(DrawableTest, LayerChangeAsksTheSceneToSortOnce)
{
    data->layer->Get() = {MakeKey<LayerKey>(0, PARAM_MODE_HOLD, 100.0f), MakeKey<LayerKey>(7, PARAM_MODE_HOLD, 100.0f)};
    drawfakes::Drawable& d = Bind();
    THolder<RecordingScene> scene(new RecordingScene());
    d.SetScene(THolder<IScene>(scene.Get()));
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(50.0f);
    EXPECT_EQ(scene->sortRequests, 0);
    Step(100.0f);
    EXPECT_EQ(d.GetLayer(), 7);
    EXPECT_EQ(scene->sortRequests, 1);
    Step(10.0f);
    EXPECT_EQ(scene->sortRequests, 1);
}

TEST_F(DrawableTest, SortIsAskedForOnlyWhenTheLayerMoves)
{
    // A frame shown again marks the whole placement changed, its layer too:
    // the scene is asked to sort only when the layer's value moves, by the
    // drawable's own track or by its animation's layer.
    data->layer->Get() = {MakeKey<LayerKey>(3, PARAM_MODE_HOLD, 100.0f), MakeKey<LayerKey>(4, PARAM_MODE_HOLD, 100.0f)};
    drawfakes::Drawable& d = Bind();
    THolder<RecordingScene> scene(new RecordingScene());
    d.SetScene(THolder<IScene>(scene.Get()));
    const auto show = [&](float time) {
        animation->ShowFrame(time);
        Step(16.0f);
    };
    show(50.0f);
    EXPECT_EQ(d.GetLayer(), 3);
    EXPECT_EQ(scene->sortRequests, 1);
    for (int i = 0; i < 3; ++i)
        show(50.0f);
    EXPECT_EQ(d.GetLayer(), 3);
    EXPECT_EQ(scene->sortRequests, 1);
    show(150.0f);
    EXPECT_EQ(d.GetLayer(), 4);
    EXPECT_EQ(scene->sortRequests, 2);
    animation->SetLayer(10);
    Step(16.0f);
    EXPECT_EQ(d.GetLayer(), 14);
    EXPECT_EQ(scene->sortRequests, 3);
    show(150.0f);
    EXPECT_EQ(scene->sortRequests, 3);
}

TEST_F(DrawableTest, SceneIsToldOnlyAboutVisibleChanges)
{
    drawfakes::Drawable& d = Bind();
    THolder<RecordingScene> a(new RecordingScene());
    THolder<RecordingScene> b(new RecordingScene());

    d.SetVisible(false);  // no scene yet: nothing to tell
    d.SetScene(THolder<IScene>(a.Get()));
    EXPECT_TRUE(a->log.empty());  // hidden: not registered
    d.SetVisible(false);
    EXPECT_TRUE(a->log.empty());
    d.SetVisible(true);
    EXPECT_EQ(a->log, (std::vector<std::string>{"+"}));
    d.SetVisible(true);
    EXPECT_EQ(a->log.size(), 1u);
    d.SetScene(THolder<IScene>(b.Get()));
    EXPECT_EQ(a->log, (std::vector<std::string>{"+", "-"}));
    EXPECT_TRUE(a->drawables.empty());
    ASSERT_EQ(b->drawables.size(), 1u);
    EXPECT_EQ(b->drawables[0], static_cast<IDrawable*>(&d));
    d.SetVisible(false);
    EXPECT_TRUE(b->drawables.empty());
}

TEST_F(DrawableTest, SubstitutedAnimationsArePlacedInTheDrawableAndShareItsScene)
{
    AddSubst("star").AddObject("starSprite", fakes::Kind::Drawable);
    data->Substitute("fx", "star");
    data->Substitute("fx", "missing");
    drawfakes::Drawable& d = Bind();

    ASSERT_EQ(d.GetSubstAnimationCount(), 1);
    THolder<IAnimation> sub = d.GetSubstAnimation(0);
    EXPECT_STREQ(sub->GetName(), "star");
    EXPECT_EQ(sub->GetContainer().Get(), static_cast<ISubstitutedContainer*>(&d));
    EXPECT_FALSE(sub->GetScene());
    EXPECT_FALSE(sub->IsFinished());  // plays "all"
    EXPECT_EQ(registry.requests.back(), (std::pair<std::string, std::string>{"fx", "missing"}));

    THolder<RecordingScene> scene(new RecordingScene());
    animation->SetDrawablesScene(THolder<IScene>(scene.Get()));
    auto* starSprite = dynamic_cast<fakes::Player*>(sub->ChildByIndex(0).Get());
    ASSERT_NE(starSprite, nullptr);
    EXPECT_EQ(starSprite->scene.Get(), scene.Get());
    // The substituted animation is updated by the drawable, not by a scene.
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(100.0f);
    EXPECT_FLOAT_EQ(sub->GetCurrentTime(), 100.0f);
    EXPECT_TRUE(scene->animations.empty());

    // The drawable's own scene and visibility reach the substituted drawables.
    THolder<RecordingScene> other(new RecordingScene());
    d.SetScene(THolder<IScene>(other.Get()));
    EXPECT_EQ(starSprite->scene.Get(), other.Get());
    d.SetVisible(false);
    EXPECT_FALSE(sub->GetChildrenVisible());
    EXPECT_FALSE(starSprite->visible);
    d.SetVisible(true);
    EXPECT_TRUE(starSprite->visible);
}

TEST_F(DrawableTest, CommandSubstitutionPlaysItsPartAtItsTime)
{
    AddSubst("star");
    data->Substitute("fx", "star");
    data->Command(500.0f, "star.jump");
    data->Command(800.0f, "star");
    drawfakes::Drawable& d = Bind();
    THolder<IAnimation> sub = d.FindSubstAnimation("star");
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->IsVisible());
    ASSERT_EQ(CommandKeys().size(), 2u);
    EXPECT_EQ(CommandKeys()[0].value.name, "jump");
    EXPECT_EQ(CommandKeys()[1].value.name, "all");
    EXPECT_FLOAT_EQ(d.GetCommandSubstTrack().GetTotal(), 800.0f);

    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(400.0f);
    EXPECT_FALSE(sub->IsVisible());
    Step(200.0f);  // 600: the key at 500 plays "jump"
    EXPECT_TRUE(sub->IsVisible());
    EXPECT_FLOAT_EQ(sub->GetStartTime(), 200.0f);
    EXPECT_FLOAT_EQ(sub->GetEndTime(), 399.0f);
    Step(100.0f);  // 700: same key, nothing new
    EXPECT_FLOAT_EQ(sub->GetStartTime(), 200.0f);
    Step(150.0f);  // 850: the bare name plays "all"
    EXPECT_FLOAT_EQ(sub->GetStartTime(), 0.0f);
    EXPECT_FLOAT_EQ(sub->GetEndTime(), 999.0f);
}

TEST_F(DrawableTest, CommandsAtTheFirstAndLastMomentOfThePlayedWindowStartTheirParts)
{
    SubstituteAll({"a", "b"});
    data->Command(600.0f, "a");   // the played part's first moment
    data->Command(1999.0f, "b");  // and its last (the part ends at 2000)
    drawfakes::Drawable& d = Bind();
    owner->AddPart("late", 600.0f, 2000.0f, 1);
    const THolder<IAnimation> a = d.FindSubstAnimation("a");
    const THolder<IAnimation> b = d.FindSubstAnimation("b");
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(animation->PlayByName("late", 1, false));
    Step(0.0f);  // 600
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    Step(5000.0f);  // held at the part's end, 1999
    ASSERT_FLOAT_EQ(animation->GetCurrentTime(), 1999.0f);
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(b->IsFinished());
}

TEST_F(DrawableTest, RebindingToDataWithoutListsLeavesTheOldKeysBehind)
{
    // Blend and colour keep the value they had, but the old lists play no
    // further: their later keys never show.
    data->blend->Get() = {MakeKey<BlendKey>(3, PARAM_MODE_HOLD, 100.0f),
                          MakeKey<BlendKey>(5, PARAM_MODE_HOLD, 2000.0f)};
    drawfakes::Drawable& d = Bind();
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(10.0f);
    ASSERT_EQ(d.GetBlendTrack().GetValue(), 3);

    THolder<DrawableData> bare(new DrawableData("bare"));
    bare->DropKeyLists();
    d.SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(bare.Get())));
    for (int i = 0; i < 3; ++i) {
        Step(100.0f);
        EXPECT_EQ(d.GetBlendTrack().GetValue(), 3);
        EXPECT_FALSE(d.GetBlendTrack().IsChanged());
    }
}

TEST_F(DrawableTest, CommandBeforeThePlayedWindowIsIgnored)
{
    AddSubst("star");
    data->Substitute("fx", "star");
    data->Command(500.0f, "star.jump");
    drawfakes::Drawable& d = Bind();
    owner->AddPart("late", 600.0f, 2000.0f, 1);
    ASSERT_TRUE(animation->PlayByName("late", 1, false));
    Step(10.0f);
    EXPECT_EQ(d.GetCommandSubstTrack().GetIndex(), 0);
    EXPECT_FALSE(d.FindSubstAnimation("star")->IsVisible());
}

TEST_F(DrawableTest, CommandNamesSplitAtTheFirstPointAndRefusePointWithHash)
{
    AddSubst("star");
    AddSubst("st#ar");
    data->Substitute("fx", "star");
    data->Command(100.0f, "star.#x");    // warned, no key
    data->Command(200.0f, "st#ar");      // no point: a plain (missing) name, no warning
    data->Command(300.0f, "star.a.b");   // part "a.b"
    data->Command(400.0f, "nothing.all");  // not substituted: skipped
    drawfakes::Drawable& d = Bind();
    EXPECT_EQ(WarningCount(), 1);
    ASSERT_EQ(CommandKeys().size(), 1u);
    EXPECT_EQ(CommandKeys()[0].value.name, "a.b");
    EXPECT_FLOAT_EQ(CommandKeys()[0].duration, 300.0f);

    // Binding again logs again, once.
    d.SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(data.Get())));
    EXPECT_EQ(WarningCount(), 2);
}

TEST_F(DrawableTest, RemovingASubstitutedAnimationKeepsTheOthersAndTheirKeysInOrder)
{
    SubstituteAll({"a", "b", "c"});
    data->Command(100.0f, "a");
    data->Command(200.0f, "b");
    data->Command(300.0f, "a.jump");
    data->Command(400.0f, "c");
    data->Command(500.0f, "b.jump");
    drawfakes::Drawable& d = Bind();
    THolder<IAnimation> a = d.FindSubstAnimation("a");
    ASSERT_EQ(CommandKeys().size(), 5u);

    EXPECT_TRUE(d.RemoveSubstAnimation("a"));
    ASSERT_EQ(d.GetSubstAnimationCount(), 2);
    EXPECT_STREQ(d.GetSubstAnimation(0)->GetName(), "b");
    EXPECT_STREQ(d.GetSubstAnimation(1)->GetName(), "c");
    EXPECT_FALSE(a->GetContainer());  // its links were released
    std::vector<std::pair<float, std::string>> keys;
    for (const auto& key : CommandKeys())
        keys.emplace_back(key.duration, key.value.animation->GetName() + std::string(".") + key.value.name);
    EXPECT_EQ(keys, (std::vector<std::pair<float, std::string>>{{200.0f, "b.all"}, {400.0f, "c.all"}, {500.0f, "b.jump"}}));
    EXPECT_FALSE(d.RemoveSubstAnimation("a"));
}

TEST_F(DrawableTest, RemovingASubstitutedAnimationByObjectTakesThatOneAmongItsNamesakes)
{
    SubstituteAll({"a"});
    data->Command(100.0f, "a");
    drawfakes::Drawable& d = Bind();
    const THolder<IAnimation> first = d.GetSubstAnimation(0);
    const THolder<IAnimation> second = d.CreateSubstAnimation("fx.a");
    const THolder<IAnimation> third = d.CreateSubstAnimation("fx.a");
    ASSERT_TRUE(second && third);
    ASSERT_EQ(d.GetSubstAnimationCount(), 3);

    EXPECT_TRUE(d.RemoveSubstAnimationObject(second));
    ASSERT_EQ(d.GetSubstAnimationCount(), 2);
    EXPECT_EQ(d.GetSubstAnimation(0).Get(), first.Get());
    EXPECT_EQ(d.GetSubstAnimation(1).Get(), third.Get());
    EXPECT_FALSE(second->GetContainer());  // its links were released
    EXPECT_TRUE(third->GetContainer());
    ASSERT_EQ(CommandKeys().size(), 1u);  // the first one's key stays
    EXPECT_EQ(CommandKeys()[0].value.animation.Get(), first.Get());

    EXPECT_FALSE(d.RemoveSubstAnimationObject(second));
    EXPECT_FALSE(d.RemoveSubstAnimationObject(THolder<IAnimation>()));
    EXPECT_EQ(d.GetSubstAnimationCount(), 2);
}

TEST_F(DrawableTest, RemovingTheCurrentCommandLetsTheNextOneStartOnTime)
{
    SubstituteAll({"a", "b"});
    data->Command(100.0f, "a");
    data->Command(200.0f, "b");
    drawfakes::Drawable& d = Bind();
    THolder<IAnimation> b = d.FindSubstAnimation("b");
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(150.0f);  // "a" has started

    ASSERT_TRUE(d.RemoveSubstAnimation("a"));
    EXPECT_FALSE(b->IsVisible());
    Step(60.0f);  // 210: "b" starts and runs 60 ms
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FLOAT_EQ(b->GetCurrentTime(), 60.0f);
}

TEST_F(DrawableTest, RemovingAnEarlierCommandDoesNotStartTheCurrentOneAgain)
{
    SubstituteAll({"a", "b"});
    data->Command(100.0f, "a");
    data->Command(200.0f, "b");
    drawfakes::Drawable& d = Bind();
    THolder<IAnimation> b = d.FindSubstAnimation("b");
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(250.0f);  // "b" has started and run 250 ms

    ASSERT_TRUE(d.RemoveSubstAnimation("a"));
    Step(10.0f);
    EXPECT_FLOAT_EQ(b->GetCurrentTime(), 260.0f);
}

TEST_F(DrawableTest, RemovingALaterCommandDoesNotStartTheCurrentOneAgain)
{
    SubstituteAll({"a", "b"});
    data->Command(100.0f, "a");
    data->Command(200.0f, "b");
    drawfakes::Drawable& d = Bind();
    THolder<IAnimation> a = d.FindSubstAnimation("a");
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(150.0f);  // "a", the first key, has started and run 150 ms

    ASSERT_TRUE(d.RemoveSubstAnimation("b"));
    Step(10.0f);
    EXPECT_FLOAT_EQ(a->GetCurrentTime(), 160.0f);
}

TEST_F(DrawableTest, RemovingTheLastCommandShortensTheTrack)
{
    SubstituteAll({"a", "b"});
    data->Command(100.0f, "a");
    data->Command(300.0f, "b");
    drawfakes::Drawable& d = Bind();
    ASSERT_FLOAT_EQ(d.GetCommandSubstTrack().GetTotal(), 300.0f);
    ASSERT_TRUE(d.RemoveSubstAnimation("b"));
    EXPECT_FLOAT_EQ(d.GetCommandSubstTrack().GetTotal(), 100.0f);
    ASSERT_TRUE(d.RemoveSubstAnimation("a"));
    EXPECT_FLOAT_EQ(d.GetCommandSubstTrack().GetTotal(), 0.0f);
}

TEST_F(DrawableTest, SubstitutedAnimationLookUpByNameAndIndex)
{
    AddSubst("star");
    drawfakes::Drawable& d = Bind();
    registry.requests.clear();
    d.CreateSubstAnimation("fx.star");
    d.CreateSubstAnimation("star");
    EXPECT_FALSE(d.CreateSubstAnimation("fx.star.big"));
    const std::vector<std::pair<std::string, std::string>> expected{{"fx", "star"}, {"", "star"}, {"fx", "star.big"}};
    EXPECT_EQ(registry.requests, expected);

    ASSERT_EQ(d.GetSubstAnimationCount(), 2);
    EXPECT_EQ(d.FindSubstAnimation("star").Get(), d.GetSubstAnimation(0).Get());  // the first of that name
    EXPECT_FALSE(d.FindSubstAnimation("sta"));
    EXPECT_FALSE(d.FindSubstAnimation("star "));
    EXPECT_FALSE(d.GetSubstAnimation(-1));
    EXPECT_FALSE(d.GetSubstAnimation(2));
}

TEST_F(DrawableTest, DetachLeavesAnimationAndSceneButKeepsSubstitutedList)
{
    AddSubst("star");
    data->Substitute("fx", "star");
    drawfakes::Drawable& d = Bind();
    THolder<RecordingScene> scene(new RecordingScene());
    d.SetScene(THolder<IScene>(scene.Get()));
    THolder<IObjectAnimation> keep(static_cast<IObjectAnimation*>(&d));

    d.Detach();
    EXPECT_FALSE(d.GetAnimation());
    EXPECT_FALSE(d.GetScene());
    EXPECT_TRUE(scene->drawables.empty());
    ASSERT_EQ(d.GetSubstAnimationCount(), 1);
    EXPECT_FALSE(d.GetSubstAnimation(0)->GetContainer());
}

TEST_F(DrawableTest, RebindingReleasesSubstitutedAnimationsAndKeepsTheBlendSpan)
{
    AddSubst("star");
    data->Substitute("fx", "star");
    data->blend->Get() = {MakeKey<BlendKey>(3, PARAM_MODE_HOLD, 5000.0f)};
    data->offset->Get() = {MakeKey<OffsetKey>(TPoint<float>{40, 0}, PARAM_MODE_HOLD, 5000.0f)};
    drawfakes::Drawable& d = Bind();
    ASSERT_TRUE(animation->PlayByName("all", 1, false));
    Step(10.0f);
    THolder<IAnimation> old = d.GetSubstAnimation(0);
    ASSERT_EQ(d.GetBlendTrack().GetValue(), 3);

    THolder<DrawableData> other(new DrawableData("other"));
    d.SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(other.Get())));
    EXPECT_EQ(d.GetSubstAnimationCount(), 0);
    EXPECT_FALSE(old->GetContainer());
    EXPECT_EQ(d.GetBlendTrack().GetValue(), 3);  // not cleared, only bound anew
    EXPECT_EQ(d.GetPositionParam()->GetValue(), (TPoint<float>{0, 0}));
    EXPECT_EQ(d.GetName(), "other");
}

// Descriptions that substitute each other, made from a table of
// "name -> substituted names".
class SubstitutionGraph : public RecordingEngineTest {
protected:
    ~SubstitutionGraph() override
    {
        for (const THolder<CAnimationObject>& root : roots)
            root->Dispose();
    }

    void Add(const std::string& name, const std::vector<std::string>& substituted)
    {
        fakes::AnimationData& description = registry.Add("fx", name);
        description.AddPart("all", 0.0f, 1000.0f, 1);
        THolder<DrawableData> drawable(new DrawableData(name + "Sprite"));
        for (const std::string& other : substituted)
            drawable->Substitute("fx", other);
        description.objects.emplace_back(static_cast<IObjectData*>(drawable.Get()));
    }

    IAnimation* Build(const std::string& name)
    {
        roots.push_back(CreateAnimationObject(registry.entries.at({"fx", name})));
        return roots.back().Get();
    }

    // The substituted animations below `animation`, all levels, and how
    // many levels deep they go.
    static void Walk(IAnimation* animation, int level, int& count, int& depth)
    {
        depth = std::max(depth, level);
        auto* drawable = dynamic_cast<CDrawableAbstract*>(animation->ChildByIndex(0).Get());
        if (!drawable)
            return;
        for (int i = 0; i < drawable->GetSubstAnimationCount(); ++i) {
            ++count;
            Walk(drawable->GetSubstAnimation(i).Get(), level + 1, count, depth);
        }
    }

    drawfakes::Registry registry;
    std::vector<THolder<CAnimationObject>> roots;
};

TEST_F(SubstitutionGraph, CyclesAndRunawayNestingAreCut)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::vector<std::string>>> graph;
        int count;  // substituted animations below the root; -1: at most the limit
        int depth;  // levels of them; -1: exactly the limit
        const char* log;
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> chain;
    for (int i = 0; i < 40; ++i)
        chain.push_back({"n" + std::to_string(i), {"n" + std::to_string(i + 1)}});
    chain.push_back({"n40", {}});
    auto fan = [&](const std::string& next) { return std::vector<std::string>(10, next); };
    const Case cases[] = {
        {"into itself", {{"a", {"a"}}}, 0, 0, "substituted into itself"},
        {"two into each other", {{"a", {"b"}}, {"b", {"a"}}}, 1, 1, "substituted into itself"},
        {"a longer cycle beside a good branch", {{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {"b"}}}, 4, 2,
         "substituted into itself"},
        {"forty levels", chain, static_cast<int>(CAnimationObject::kMaxSubstitutionDepth) - 1, -1, "levels deep"},
        {"ten of ten of ten of ten of ten", {{"a", fan("b")}, {"b", fan("c")}, {"c", fan("d")}, {"d", fan("e")},
                                             {"e", {}}},
         -1, 4, "more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        registry.entries.clear();
        for (const auto& [name, substituted] : c.graph)
            Add(name, substituted);
        IAnimation* root = Build(c.graph.front().first);
        int count = 0;
        int depth = 0;
        Walk(root, 0, count, depth);
        if (c.count >= 0)
            EXPECT_EQ(count, c.count);
        else
            EXPECT_EQ(count, static_cast<int>(CAnimationObject::kMaxSubstitutions));
        EXPECT_EQ(depth, c.depth >= 0 ? c.depth : static_cast<int>(CAnimationObject::kMaxSubstitutionDepth) - 1);
        EXPECT_TRUE(engine.ContainsLog(c.log));
    }
    // Outside any build the limits do not linger: a new object is built whole.
    registry.entries.clear();
    Add("p", {"q"});
    Add("q", {});
    int count = 0;
    int depth = 0;
    Walk(Build("p"), 0, count, depth);
    EXPECT_EQ(count, 1);
}

}  // namespace

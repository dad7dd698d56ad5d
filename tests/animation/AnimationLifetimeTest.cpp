// Animations and their players hold each other (and their scene) strongly;
// these tests follow the ordinary ways an animation ends and check that every
// object goes: a fire-and-forget play dropped by its scene, a screen tearing
// down its scene, a disposed layout, a listener letting go of the last
// outside holder. ctest also runs this suite under LeakSanitizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/animation/Curve.h"
#include "framework/animation/LineCalcStrategy.h"
#include "tests/support/DrawableFakes.h"
#include "tests/support/ScopedEngine.h"

namespace {

using namespace GF;
using fakes::Kind;

class CountedAnimation : public CAnimationObject {
public:
    CountedAnimation() { ++live; }
    ~CountedAnimation() override { --live; }
    static inline int live = 0;
};

class CountedDrawable : public drawfakes::Drawable {
public:
    CountedDrawable() { ++live; }
    ~CountedDrawable() override { --live; }
    static inline int live = 0;
};

class CountedDrawableData : public drawfakes::DrawableData {
public:
    using DrawableData::DrawableData;
    THolder<IObjectAnimation> CreateObjectAnimation() override
    {
        THolder<IObjectAnimation> player(static_cast<IObjectAnimation*>(new CountedDrawable()));
        player->SetObjectData(THolder<IObjectData>(static_cast<IObjectData*>(this)));
        return player;
    }
};

// A scene that keeps its lists the way a screen's scene does: it updates its
// animations, lets go of the done ones (ReleaseLinks, then out of the list),
// and on Reset ends the links of everything it holds.
class PlayingScene : public RecordingScene {
public:
    explicit PlayingScene(const std::map<std::string, THolder<IAnimationData>>& catalogue) : m_catalogue(catalogue)
    {
    }

    void RegisterDrawable(const TSmartIPtr<IDrawable, IID_DRAWABLE>& d) override { drawables.push_back(d.ToHolder()); }
    void RemoveDrawable(const THolder<IDrawable>& d) override { std::erase(drawables, d); }

    TAnimationPtr CreateAnimationObject(const std::string& name) override
    {
        auto it = m_catalogue.find(name);
        if (it == m_catalogue.end())
            return {};
        THolder<CAnimationObject> animation(new CountedAnimation());
        animation->SetObjectData(it->second);
        animation->SetScene(THolder<IScene>(this));
        animation->SetDrawablesScene(THolder<IScene>(this));
        return TAnimationPtr(animation.Get());
    }

    TAnimationPtr CreateAndPlay(const std::string& name, const TPoint<float>& position, const std::string& part,
                                int repeat, const float& delay) override
    {
        TAnimationPtr animation = CreateAnimationObject(name);
        if (!animation)
            return {};
        animation->SetPosition(position);
        animation->PlayByName(part, repeat, true);
        animation->ShowAfter(delay, true);
        return animation;
    }

    bool Update(const float& dt) override
    {
        const std::vector<THolder<IAnimation>> running = animations;
        for (const THolder<IAnimation>& animation : running)
            animation->Update(dt);
        for (auto it = animations.begin(); it != animations.end();) {
            if ((*it)->IsDone()) {
                THolder<IAnimation> done = *it;
                done->ReleaseLinks();
                it = animations.erase(it);
            } else {
                ++it;
            }
        }
        return true;
    }

    void Reset() override
    {
        for (const THolder<IAnimation>& animation : std::vector<THolder<IAnimation>>(animations))
            animation->ReleaseLinks();
        for (const THolder<IDrawable>& drawable : std::vector<THolder<IDrawable>>(drawables))
            drawable->Detach();
    }

    std::vector<THolder<IDrawable>> drawables;

private:
    const std::map<std::string, THolder<IAnimationData>>& m_catalogue;
};

class AnimationLifetime : public RecordingEngineTest {
protected:
    void SetUp() override
    {
        // "star" is substituted into the drawable of "burst" and started by
        // its command key at 100 ms.
        fakes::AnimationData& star = registry.Add("fx", "star");
        star.AddPart("all", 0, 400, -1);
        star.AddObject("spark", Kind::Drawable);

        THolder<CountedDrawableData> holder(new CountedDrawableData("plate"));
        holder->Substitute("fx", "star");
        holder->Command(100.0f, "star.all");
        THolder<fakes::AnimationData> burst(new fakes::AnimationData("burst"));
        burst->AddPart("all", 0, 300, 1);
        burst->AddPart("loop", 0, 300, -1);
        burst->objects.emplace_back(static_cast<IObjectData*>(holder.Get()));
        burst->AddObject("ding", Kind::Sound);
        burst->AddObject("label", Kind::Text);
        catalogue["burst"] = THolder<IAnimationData>(burst.Get());
        scene = THolder<PlayingScene>(new PlayingScene(catalogue));
    }

    void TearDown() override
    {
        if (scene) {
            scene->Reset();
            scene.Reset();
        }
        catalogue.clear();
        EXPECT_EQ(CountedAnimation::live, 0);
        EXPECT_EQ(CountedDrawable::live, 0);
        EXPECT_EQ(fakes::Player::live, 0);
    }

    // Updates the scene until it holds no animation (at most `frames` times).
    void RunUntilEmpty(int frames = 50)
    {
        for (int i = 0; i < frames && !scene->animations.empty(); ++i)
            scene->Update(40.0f);
    }

    static void ExpectNothingAlive()
    {
        EXPECT_EQ(CountedAnimation::live, 0);
        EXPECT_EQ(CountedDrawable::live, 0);
        EXPECT_EQ(fakes::Player::live, 0);
    }

    drawfakes::Registry registry;
    std::map<std::string, THolder<IAnimationData>> catalogue;
    THolder<PlayingScene> scene;
};

TEST_F(AnimationLifetime, FireAndForgetPlayIsFreedWhenItsSceneDropsIt)
{
    for (const float delay : {0.0f, 120.0f}) {
        SCOPED_TRACE(delay);
        ASSERT_TRUE(scene->CreateAndPlay("burst", {10, 20}, "all", 1, delay));
        EXPECT_EQ(CountedAnimation::live, 1);
        EXPECT_EQ(CountedDrawable::live, 1);
        EXPECT_EQ(fakes::Player::live, 3);  // sound, text and the substituted spark
        RunUntilEmpty();
        EXPECT_TRUE(scene->animations.empty());
        EXPECT_TRUE(scene->drawables.empty());
        ExpectNothingAlive();
    }
}

TEST_F(AnimationLifetime, ScreenTeardownFreesLayoutAndEndlessEffects)
{
    TAnimationPtr root = scene->CreateAnimationObject("burst");
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->PlayByName("loop", 0, false));
    ASSERT_TRUE(scene->CreateAndPlay("burst", {0, 0}, "loop", 0, 0.0f));  // never done
    for (int i = 0; i < 20; ++i)
        scene->Update(40.0f);
    EXPECT_EQ(CountedAnimation::live, 2);

    // What a screen does when it goes without keeping its scene.
    root->ReleaseLinks();
    scene->Reset();
    root = nullptr;
    scene = nullptr;
    ExpectNothingAlive();
}

TEST_F(AnimationLifetime, DisposedLayoutLeavesTheSceneAndGoes)
{
    TAnimationPtr root = scene->CreateAnimationObject("burst");
    ASSERT_TRUE(root);
    root->PlayByName("loop", 0, false);
    scene->Update(150.0f);
    scene->Update(40.0f);
    root->Dispose();
    root = nullptr;
    EXPECT_TRUE(scene->animations.empty());
    EXPECT_TRUE(scene->drawables.empty());
    ExpectNothingAlive();
}

// A game object that keeps the animation it started and lets go of it when
// the animation reports its end.
class Keeper {
public:
    void OnFinished(TAnimationPtr)
    {
        ++finished;
        held = nullptr;
    }
    TAnimationPtr held;
    int finished = 0;
};

TEST_F(AnimationLifetime, ListenerDroppingItsHolderAtTheEndFreesTheAnimation)
{
    Keeper keeper;
    keeper.held = scene->CreateAndPlay("burst", {0, 0}, "all", 2, 0.0f);
    ASSERT_TRUE(keeper.held);
    keeper.held->GetFinishedListeners().Add(CreateDelegate(&keeper, &Keeper::OnFinished));
    RunUntilEmpty();
    EXPECT_EQ(keeper.finished, 1);
    EXPECT_FALSE(keeper.held);
    ExpectNothingAlive();
}

TEST_F(AnimationLifetime, CurveDisposingItsAnimationsFreesThem)
{
    THolder<CCurve> curve(new CCurve());
    curve->AttachAnimation(scene->CreateAnimationObject("burst"));
    curve->SetPositionStrategy(THolder<ICurve::PointStrategy>(
        new DoLineCalcStrategy<TPoint<float>>(TPoint<float>(1.0f, 0.0f), TPoint<float>(0.0f, 0.0f))));
    curve->SetDuration(100.0f);
    curve->SetRunning(true);
    for (int i = 0; i < 5; ++i) {
        curve->Update(40.0f);
        scene->Update(40.0f);
    }
    EXPECT_FALSE(curve->IsRunning());
    curve->ClearAnimations(true);
    EXPECT_TRUE(scene->animations.empty());
    ExpectNothingAlive();
}

}  // namespace

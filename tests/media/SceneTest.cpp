#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MediaFakes.h"
#include "framework/animation/AnimationObject.h"
#include "framework/media/ParticleList.h"
#include "framework/media/Scene.h"
#include "framework/resources/AnimationData.h"
#include "framework/resources/NamedPart.h"
#include "framework/resources/Resource.h"
#include "tests/support/DrawableFakes.h"

using namespace GF;
using GF::Eng::CScene;
using mediafakes::LayerDrawable;

namespace {

class SceneTest : public mediafakes::SharedStateTest {
protected:
    // The scene and its animations hold each other until it is reset.
    void TearDown() override
    {
        scene->Reset();
        SharedStateTest::TearDown();
    }

    // A description "test.<name>" with the part "all" over [0, end) and one
    // drawable part per given layer.
    void Describe(const std::string& name, float end, const std::vector<int>& layers = {})
    {
        THolder<Eng::CAnimationData> data(new Eng::CAnimationData(name));
        data->AddNamedPart(THolder<INamedPart>(new Eng::CNamedPart(0.0f, end, 1, "all")));
        for (size_t i = 0; i < layers.size(); ++i) {
            THolder<drawfakes::DrawableData> part(new drawfakes::DrawableData(name + std::to_string(i)));
            part->layer->Get() = {drawfakes::MakeKey<LayerKey>(layers[i], PARAM_MODE_HOLD, end)};
            data->AddObjectData(THolder<IObjectData>(static_cast<IObjectData*>(part.Get())));
        }
        Eng::CResource::Instance()->CreateModule("test").Set(name, THolder<IAnimationData>(data.Get()));
    }

    THolder<LayerDrawable> AddDrawable(const std::string& name, int layer)
    {
        THolder<LayerDrawable> d(new LayerDrawable(name, layer, &drawLog));
        scene->RegisterDrawable(CScene::DrawablePtr(d.Get()));
        return d;
    }

    std::vector<std::string> Order()
    {
        drawLog.clear();
        scene->Render();
        return drawLog;
    }

    int FpsLines() const
    {
        int count = 0;
        for (const std::string& line : engine.LogLines())
            count += line.rfind("FPS:", 0) == 0;
        return count;
    }

    THolder<CScene> scene{new CScene()};
    std::vector<std::string> drawLog;
};

TEST_F(SceneTest, DrawablesAreSortedStablyByLayerWhenFlagged)
{
    struct Case {
        std::vector<std::pair<const char*, int>> added;
        std::vector<std::string> drawn;
    };
    const std::vector<Case> cases{
        {{{"A", 5}, {"B", 5}, {"C", 3}}, {"C", "A", "B"}},
        {{{"A", 1}, {"B", 2}, {"C", 3}}, {"A", "B", "C"}},
        {{{"A", 9}, {"B", -4}, {"C", 9}, {"D", -4}, {"E", 0}}, {"B", "D", "E", "A", "C"}},
    };
    for (const Case& c : cases) {
        THolder<CScene> fresh(new CScene());
        scene = fresh;
        std::vector<THolder<LayerDrawable>> keep;
        for (const auto& [name, layer] : c.added)
            keep.push_back(AddDrawable(name, layer));
        EXPECT_TRUE(scene->IsSortNeeded());
        scene->Update(16.0f);
        EXPECT_FALSE(scene->IsSortNeeded());
        EXPECT_EQ(Order(), c.drawn);
    }
}

TEST_F(SceneTest, ManyDrawablesSortAsAStableSortByLayerAcrossRepeatedSorts)
{
    // Layers from a fixed scramble with many ties; after each change of the
    // layers and a request, the order is that of a stable sort of the
    // previous order.
    std::vector<THolder<LayerDrawable>> keep;
    std::vector<LayerDrawable*> expected;
    unsigned state = 12345;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 300; ++i) {
        keep.push_back(AddDrawable(std::to_string(i), static_cast<int>(next() % 7) - 3));
        expected.push_back(keep.back().Get());
    }
    for (int round = 0; round < 3; ++round) {
        std::stable_sort(expected.begin(), expected.end(),
                         [](const LayerDrawable* a, const LayerDrawable* b) { return a->layer < b->layer; });
        scene->Update(16.0f);
        std::vector<std::string> names;
        for (const LayerDrawable* d : expected)
            names.push_back(d->name);
        EXPECT_EQ(Order(), names) << "round " << round;
        for (int i = 0; i < 40; ++i)
            keep[next() % keep.size()]->layer = static_cast<int>(next() % 7) - 3;
        scene->RequestSort();
    }
}

TEST_F(SceneTest, RemovingADrawableTakesEveryEntryOfItInsideAndOutsideAWalk)
{
    THolder<LayerDrawable> a = AddDrawable("A", 1);
    THolder<LayerDrawable> b = AddDrawable("B", 1);
    scene->RegisterDrawable(CScene::DrawablePtr(a.Get()));
    THolder<LayerDrawable> c = AddDrawable("C", 1);
    scene->RegisterDrawable(CScene::DrawablePtr(c.Get()));
    scene->Update(16.0f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B", "A", "C", "C"}));
    EXPECT_EQ(scene->GetDrawableCount(), 5);

    scene->RemoveDrawable(THolder<IDrawable>(a.Get()));
    EXPECT_EQ(scene->GetDrawableCount(), 3);
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "C", "C"}));

    // During a walk: both entries of C go, the one not yet drawn included.
    b->onDraw = [&] { scene->RemoveDrawable(THolder<IDrawable>(c.Get())); };
    EXPECT_EQ(Order(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(scene->GetDrawableCount(), 1);
    b->onDraw = nullptr;
    // Removed entries come back when registered again, at the end.
    scene->RegisterDrawable(CScene::DrawablePtr(c.Get()));
    scene->RegisterDrawable(CScene::DrawablePtr(a.Get()));
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "C", "A"}));
    scene->RemoveDrawable(THolder<IDrawable>(a.Get()));
    scene->RemoveDrawable(THolder<IDrawable>(a.Get()));  // no entry left: nothing happens
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(scene->GetDrawables().size(), 2u);
}

TEST_F(SceneTest, DrawableRemovedAndRegisteredAgainInOneWalkIsFoundByItsNewEntries)
{
    // Inside one walk B leaves, comes back twice, leaves again (both new
    // entries go) and comes back once: the list holds B once, at the end,
    // and removing it afterwards empties the list of it.
    THolder<LayerDrawable> a = AddDrawable("A", 1);
    THolder<LayerDrawable> b = AddDrawable("B", 1);
    THolder<LayerDrawable> c = AddDrawable("C", 1);
    scene->Update(16.0f);
    std::vector<int> counts;
    a->onDraw = [&] {
        const THolder<IDrawable> self(b.Get());
        scene->RemoveDrawable(self);
        counts.push_back(scene->GetDrawableCount());
        scene->RegisterDrawable(CScene::DrawablePtr(b.Get()));
        scene->RegisterDrawable(CScene::DrawablePtr(b.Get()));
        counts.push_back(scene->GetDrawableCount());
        scene->RemoveDrawable(self);
        counts.push_back(scene->GetDrawableCount());
        scene->RegisterDrawable(CScene::DrawablePtr(b.Get()));
        counts.push_back(scene->GetDrawableCount());
    };
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(counts, (std::vector<int>{2, 4, 2, 3}));
    a->onDraw = nullptr;
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(b->GetRefCount(), 2);

    scene->RemoveDrawable(THolder<IDrawable>(b.Get()));
    EXPECT_EQ(scene->GetDrawableCount(), 2);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C"}));
    scene->RegisterDrawable(CScene::DrawablePtr(b.Get()));
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C", "B"}));
}

TEST_F(SceneTest, ChurnOfRegistrationsAndRemovalsKeepsOrderAndCountOfAPlainList)
{
    // Rounds of removals (some entries listed twice, some removed inside a
    // walk, some outside) and new registrations, checked against a plain
    // list after each round: entries that come in later, into places that
    // others left, are drawn after every older one.
    std::vector<THolder<LayerDrawable>> pool;
    for (int i = 0; i < 400; ++i)
        pool.emplace_back(new LayerDrawable(std::to_string(i), 0, &drawLog));
    std::vector<LayerDrawable*> model;
    auto add = [&](LayerDrawable* d) {
        scene->RegisterDrawable(CScene::DrawablePtr(d));
        model.push_back(d);
    };
    auto remove = [&](LayerDrawable* d) {
        scene->RemoveDrawable(THolder<IDrawable>(d));
        std::erase(model, d);
    };
    unsigned state = 777;
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 12; ++round) {
        for (int i = 0; i < 60; ++i) {
            LayerDrawable* d = pool[next() % pool.size()].Get();
            add(d);
            if (i % 5 == 0)
                add(d);
        }
        for (int i = 0; i < 40; ++i)
            remove(pool[next() % pool.size()].Get());
        // Removals from inside a walk.
        std::vector<LayerDrawable*> victims;
        for (int i = 0; i < 10; ++i)
            victims.push_back(pool[next() % pool.size()].Get());
        LayerDrawable* first = model.empty() ? nullptr : model.front();
        if (first) {
            first->onDraw = [&] {
                for (LayerDrawable* v : victims)
                    scene->RemoveDrawable(THolder<IDrawable>(v));
            };
            scene->Render();
            first->onDraw = nullptr;
            for (LayerDrawable* v : victims)
                std::erase(model, v);
        }
        scene->Update(16.0f);
        std::vector<std::string> names;
        for (const LayerDrawable* d : model)
            names.push_back(d->name);
        ASSERT_EQ(Order(), names) << "round " << round;
        ASSERT_EQ(scene->GetDrawableCount(), static_cast<int>(model.size())) << "round " << round;
    }
    for (const THolder<LayerDrawable>& d : pool)
        scene->RemoveDrawable(THolder<IDrawable>(d.Get()));
    EXPECT_EQ(scene->GetDrawableCount(), 0);
    EXPECT_TRUE(Order().empty());
}

TEST_F(SceneTest, ADrawableRegisteredAfterASortIsSortedIntoItsLayer)
{
    THolder<LayerDrawable> a = AddDrawable("A", 5);
    THolder<LayerDrawable> b = AddDrawable("B", 7);
    scene->Update(16.0f);
    ASSERT_FALSE(scene->IsSortNeeded());
    // Registered later, with a layer below both: drawn first from the next
    // update on, without anyone asking for a sort.
    THolder<LayerDrawable> c = AddDrawable("C", 1);
    EXPECT_TRUE(scene->IsSortNeeded());
    scene->Update(16.0f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(SceneTest, TopLayerIsTheHighestLayerOfTheDrawablesOr0WithoutAny)
{
    struct Case {
        std::vector<int> layers;
        int top;
    };
    const Case cases[] = {
        {{}, 0},
        {{3, -2, 7, 7, 1}, 7},
        {{-5, -3, -9}, -3},  // all below 0: the highest of them, not 0
        {{-4}, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layers.size() << " drawables, top " << c.top);
        scene = THolder<CScene>(new CScene());
        std::vector<THolder<LayerDrawable>> keep;
        for (int layer : c.layers)
            keep.push_back(AddDrawable("D", layer));
        EXPECT_EQ(scene->GetTopLayer(), c.top);
    }
}

TEST_F(SceneTest, UpdateMovesTheParticlesLeftByTheirAnimations)
{
    // A particle whose animation has let it go lives out in the particle
    // list, which the scene's update steps.
    THolder<mediafakes::Particle> released(new mediafakes::Particle());
    Eng::CParticleList::Instance().RegisterParticle(Eng::CParticleList::ParticlePtr(released.Get()));
    scene->Update(16.0f);
    scene->Update(16.0f);
    EXPECT_EQ(released->updates, 2);
    // A scene whose update is switched off leaves them where they are.
    scene->SetUpdateEnabled(false);
    scene->Update(16.0f);
    EXPECT_EQ(released->updates, 2);
}

TEST_F(SceneTest, SoundsOfEveryAnimationArePausedResumedAndStoppedTogether)
{
    std::vector<THolder<fakes::Player>> sounds;
    std::vector<THolder<CAnimationObject>> animations;
    for (const char* name : {"first", "second"}) {
        THolder<fakes::AnimationData> data(new fakes::AnimationData(name));
        data->AddObject("click", fakes::Kind::Sound);
        animations.push_back(data->CreateAnimationObject());
        animations.back()->SetScene(THolder<IScene>(scene.Get()));
        sounds.emplace_back(dynamic_cast<fakes::Player*>(animations.back()->FindObjectByName("click").Get()));
        ASSERT_TRUE(sounds.back());
    }
    scene->PauseSounds();
    scene->ResumeSounds();
    scene->StopSounds();
    for (const THolder<fakes::Player>& sound : sounds)
        EXPECT_EQ(sound->soundLog, "PRS");
    for (const THolder<CAnimationObject>& animation : animations)
        animation->Dispose();
}

TEST_F(SceneTest, RemovingADrawableThatWasNeverRegisteredChangesNothing)
{
    // Whatever the number of entries (around the sizes at which the index
    // of entries grows), a drawable the scene never saw is looked for and
    // not found.
    THolder<LayerDrawable> stranger(new LayerDrawable("S", 0, &drawLog));
    for (int count : {1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129}) {
        SCOPED_TRACE(count);
        scene = THolder<CScene>(new CScene());
        std::vector<THolder<LayerDrawable>> keep;
        for (int i = 0; i < count; ++i)
            keep.push_back(AddDrawable(std::to_string(i), 0));
        scene->RemoveDrawable(THolder<IDrawable>(stranger.Get()));
        EXPECT_EQ(scene->GetDrawableCount(), count);
        for (const THolder<LayerDrawable>& d : keep)
            scene->RemoveDrawable(THolder<IDrawable>(d.Get()));
        EXPECT_EQ(scene->GetDrawableCount(), 0);
    }
}

TEST_F(SceneTest, LayerChangesAreSortedOnlyAfterARequest)
{
    THolder<LayerDrawable> a = AddDrawable("A", 1);
    THolder<LayerDrawable> b = AddDrawable("B", 2);
    scene->Update(16.0f);
    b->layer = 0;
    scene->Update(16.0f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B"}));
    scene->RequestSort();
    scene->Update(16.0f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(SceneTest, RenderResetsClippingEvenWhenDisabled)
{
    THolder<LayerDrawable> a = AddDrawable("A", 1);
    scene->SetRenderEnabled(false);
    EXPECT_TRUE(Order().empty());
    ASSERT_FALSE(engine.Clips().empty());
    const auto clip = engine.Clips().back();
    EXPECT_EQ(clip.x | clip.y | clip.w | clip.h, 0);
    scene->SetRenderEnabled(true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(engine.Clips().size(), 2u);
}

TEST_F(SceneTest, CreatedAnimationJoinsWithItsDrawables)
{
    Describe("spark", 1001.0f, {4, 2});
    TAnimationPtr a = scene->CreateAnimationObject("test.spark");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetScene().Get(), static_cast<IScene*>(scene.Get()));
    EXPECT_EQ(scene->GetAnimationCount(), 1);
    EXPECT_EQ(scene->GetDrawableCount(), 2);
    EXPECT_TRUE(scene->IsSortNeeded());

    // Without a module every module is searched.
    TAnimationPtr b = scene->CreateAnimationObject("spark");
    ASSERT_TRUE(b);
    EXPECT_STREQ(b->GetName(), "spark");
    EXPECT_EQ(scene->GetAnimationCount(), 2);
    b->Dispose();

    EXPECT_FALSE(scene->CreateAnimationObject("test.nothing"));
    EXPECT_FALSE(scene->CreateAndPlay("nowhere.spark", {1.0f, 2.0f}, "all", 1, 0.0f));
    EXPECT_EQ(scene->GetAnimationCount(), 1);
    EXPECT_EQ(scene->GetDrawableCount(), 2);
}

TEST_F(SceneTest, CreateAndPlayIsRemovedInTheUpdateInWhichItEnds)
{
    Describe("boom", 101.0f, {1});
    TAnimationPtr a = scene->CreateAndPlayAt("test.boom", 10.0f, 20.0f, "all", 1, 0.0f);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->IsVisible());  // no delay: shown at once
    EXPECT_EQ(a->GetTransform().x, 10.0f);
    EXPECT_EQ(a->GetTransform().y, 20.0f);

    scene->Update(60.0f);
    scene->Update(60.0f);  // clock stands at its end, 100
    EXPECT_EQ(scene->GetAnimationCount(), 1);
    scene->Update(60.0f);  // the pass ends: done, released and removed
    EXPECT_TRUE(a->IsDone());
    EXPECT_EQ(scene->GetAnimationCount(), 0);
    EXPECT_EQ(scene->GetDrawableCount(), 0);
    EXPECT_FALSE(a->GetScene());
}

TEST_F(SceneTest, CreateAndPlayWithDelayStaysHiddenUntilItPasses)
{
    Describe("late", 1001.0f);
    TAnimationPtr a = scene->CreateAndPlay("test.late", {5.0f, 6.0f}, "all", 1, 100.0f);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->IsVisible());
    scene->Update(60.0f);
    EXPECT_FALSE(a->IsVisible());
    scene->Update(60.0f);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_EQ(a->GetCurrentTime(), 0.0f);  // the clock starts with the next update
}

TEST_F(SceneTest, DisabledUpdateKeepsAnimationsButCountsFrames)
{
    Describe("spark", 1001.0f);
    TAnimationPtr a = scene->CreateAndPlay("test.spark", {0.0f, 0.0f}, "all", 1, 0.0f);
    int fired = 0;
    struct Listener {
        int* fired;
        void OnFrame(float) { ++*fired; }
    } listener{&fired};
    scene->GetFrameListeners().Add(CreateDelegate(&listener, &Listener::OnFrame));

    scene->SetUpdateEnabled(false);
    scene->Update(40.0f);
    EXPECT_EQ(a->GetCurrentTime(), 0.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(scene->IsFirstUpdatePending());
    EXPECT_EQ(CScene::GetFrameStatistics().frames, 1);

    scene->SetUpdateEnabled(true);
    scene->Update(40.0f);
    EXPECT_EQ(a->GetCurrentTime(), 40.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(scene->IsFirstUpdatePending());
    EXPECT_EQ(CScene::GetFrameStatistics().frames, 2);
}

TEST_F(SceneTest, FrameRateLineEveryFiveSeconds)
{
    Describe("spark", 100001.0f, {1, 2});
    scene->CreateAndPlay("test.spark", {0.0f, 0.0f}, "all", 1, 0.0f);
    for (int i = 0; i < 125; ++i)
        scene->Update(40.0f);  // 5000 ms: not yet above
    EXPECT_EQ(FpsLines(), 0);
    scene->Update(40.0f);  // 126 frames over 5040 ms
    ASSERT_EQ(FpsLines(), 1);
    EXPECT_TRUE(engine.ContainsLog("FPS:25\t, AnimationCount 1, DrawableCount 2"));
    EXPECT_EQ(CScene::GetFrameStatistics().lastFps, 25);
    EXPECT_EQ(CScene::GetFrameStatistics().frames, 0);
    EXPECT_EQ(CScene::GetFrameStatistics().accumulatedMs, 0.0f);

    // One slow frame of six seconds: 0 frames per second, no line.
    scene->Update(6000.0f);
    EXPECT_EQ(FpsLines(), 1);
    EXPECT_EQ(CScene::GetFrameStatistics().lastFps, 0);
}

TEST_F(SceneTest, AnimationRemovedByAnotherDuringUpdateIsNotUpdatedAgain)
{
    Describe("a", 101.0f);
    Describe("b", 1001.0f);
    TAnimationPtr a = scene->CreateAndPlay("test.a", {0.0f, 0.0f}, "all", 1, 0.0f);
    TAnimationPtr b = scene->CreateAndPlay("test.b", {0.0f, 0.0f}, "all", 1, 0.0f);
    struct Remover {
        TAnimationPtr victim;
        void OnFinished(TAnimationPtr) { victim->SetScene(THolder<IScene>()); }
    } remover{b};
    a->GetFinishedListeners().Add(CreateDelegate(&remover, &Remover::OnFinished));

    scene->Update(100.0f);  // a at its end; b at 100
    scene->Update(100.0f);  // a finishes and takes b out of the scene first
    EXPECT_EQ(b->GetCurrentTime(), 100.0f);
    EXPECT_EQ(scene->GetAnimationCount(), 0);
    a->GetFinishedListeners().Clear();
}

TEST_F(SceneTest, DrawablesRemovedOrAddedWhileRenderingAreSkippedOrDrawnLast)
{
    THolder<LayerDrawable> a = AddDrawable("A", 1);
    THolder<LayerDrawable> b = AddDrawable("B", 2);
    THolder<LayerDrawable> c = AddDrawable("C", 3);
    scene->Update(16.0f);
    THolder<LayerDrawable> late(new LayerDrawable("D", 0, &drawLog));
    a->onDraw = [&] {
        scene->RemoveDrawable(THolder<IDrawable>(b.Get()));
        scene->RemoveDrawable(THolder<IDrawable>(a.Get()));
        scene->RegisterDrawable(CScene::DrawablePtr(late.Get()));
        scene->Sort();  // put off until the walk has ended
    };
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(scene->GetDrawableCount(), 2);
    EXPECT_EQ(Order(), (std::vector<std::string>{"C", "D"}));
    scene->Update(16.0f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"D", "C"}));
}

// The draw walk asks each drawable to start loading what its draw reads,
// its own lines first and what they point to next, before it draws it,
// whatever the list's length against how far ahead the walk looks; a
// drawable taken out by an earlier draw is asked nothing more.
TEST_F(SceneTest, EachDrawableIsAskedToLoadItsDrawInTwoStepsBeforeItIsDrawn)
{
    struct Staged : LayerDrawable {
        using LayerDrawable::LayerDrawable;
        void PrefetchDraw(int stage) override { drawLog->push_back(name + ":" + std::to_string(stage)); }
    };
    struct Case {
        int count;
        int removedByFirst;  // -1: none
    };
    for (const Case& c : std::vector<Case>{{1, -1}, {2, -1}, {3, -1}, {5, -1}, {8, -1}, {8, 1}, {8, 3}, {8, 7}}) {
        SCOPED_TRACE(testing::Message() << c.count << " drawables, removed " << c.removedByFirst);
        std::vector<THolder<Staged>> drawables;
        for (int i = 0; i < c.count; ++i) {
            drawables.emplace_back(new Staged("N" + std::to_string(i), i, &drawLog));
            scene->RegisterDrawable(CScene::DrawablePtr(drawables.back().Get()));
        }
        if (c.removedByFirst >= 0) {
            Staged* removed = drawables[static_cast<size_t>(c.removedByFirst)].Get();
            drawables[0]->onDraw = [this, removed] { scene->RemoveDrawable(THolder<IDrawable>(removed)); };
        }
        scene->Update(16.0f);
        const std::vector<std::string> events = Order();
        for (int i = 0; i < c.count; ++i) {
            const std::string name = "N" + std::to_string(i);
            std::vector<std::string> own;
            for (const std::string& event : events) {
                if (event == name || event.rfind(name + ":", 0) == 0)
                    own.push_back(event);
            }
            std::vector<std::string> expected{name + ":0", name + ":1", name};
            if (i == c.removedByFirst && i > 0) {
                // Taken out after the steps the walk took before drawing the
                // first drawable: none later, and no draw.
                const auto asked = static_cast<size_t>(i < 2 ? 2 : (i < 4 ? 1 : 0));
                expected.resize(asked);
            }
            EXPECT_EQ(own, expected) << name;
        }
        for (const THolder<Staged>& drawable : drawables)
            scene->RemoveDrawable(THolder<IDrawable>(drawable.Get()));
    }
}

// A drawable that only the scene holds may take itself out of the scene
// while it is drawn: it lives to the end of its call, the walk goes on to
// the next, and it is let go once the walk has ended.
TEST_F(SceneTest, ADrawableHeldOnlyByTheSceneThatRemovesItselfWhileDrawnLivesToTheWalksEnd)
{
    struct Mortal : LayerDrawable {
        using LayerDrawable::LayerDrawable;
        ~Mortal() override { *gone = true; }
        bool* gone = nullptr;
    };
    bool gone = false;
    bool aliveInItsCall = false;
    {
        THolder<Mortal> mortal(new Mortal("M", 1, &drawLog));
        mortal->gone = &gone;
        Mortal* self = mortal.Get();
        self->onDraw = [this, self, &gone, &aliveInItsCall] {
            scene->RemoveDrawable(THolder<IDrawable>(self));
            aliveInItsCall = !gone;
            self->name = "M, removed";
        };
        scene->RegisterDrawable(CScene::DrawablePtr(mortal.Get()));
    }
    THolder<LayerDrawable> next = AddDrawable("N", 2);
    scene->Update(16.0f);
    EXPECT_FALSE(gone);
    EXPECT_EQ(Order(), (std::vector<std::string>{"M", "N"}));
    EXPECT_TRUE(aliveInItsCall);
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene->GetDrawableCount(), 1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"N"}));
}

TEST_F(SceneTest, ResetLetsGoOfLinksButKeepsTheAnimationList)
{
    Describe("spark", 1001.0f, {3});
    TAnimationPtr a = scene->CreateAndPlay("test.spark", {0.0f, 0.0f}, "all", 1, 0.0f);
    THolder<LayerDrawable> extra = AddDrawable("X", 0);
    THolder<mediafakes::Particle> particle(new mediafakes::Particle());
    Eng::CParticleList::Instance().RegisterParticle(Eng::CParticleList::ParticlePtr(particle.Get()));
    THolder<CRefCount> attachment(new CRefCount());
    scene->SetAttachment(attachment);
    EXPECT_EQ(scene->GetAttachment().Get(), attachment.Get());

    scene->Reset();
    EXPECT_EQ(Eng::CParticleList::Instance().GetCount(), 0u);
    EXPECT_FALSE(a->GetScene());
    EXPECT_EQ(a->ChildCount(), 0);
    EXPECT_EQ(extra->detaches, 1);
    EXPECT_EQ(scene->GetAnimationCount(), 1);
}

}  // namespace

// The frame renderer with its transition effects: the plain effect, the fade
// and a recording effect and cursor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/CoreSingletons.h"
#include "framework/core/DelegateList.h"
#include "framework/core/ProcessWide.h"
#include "framework/media/CustomCursor.h"
#include "framework/media/FrameRenderer.h"
#include "framework/media/NoneEffect.h"
#include "framework/media/Scene.h"
#include "framework/media/SmoothShow.h"
#include "tests/support/ScopedEngine.h"

namespace {

using GF::THolder;
using GF::Eng::CNoneEffect;
using GF::Eng::CSmoothShow;
using GF::Eng::FrameRenderer;
using GF::Eng::IFrameCursor;
using GF::Eng::IGfxEffect;

// Each test gets the recording `engine` from RecordingEngineTest and reads back what the code
// under test asked of it: scenes with their targets, transforms, lines, quads, live targets, calls
// and log lines.
class TransitionTest : public RecordingEngineTest {
protected:
    // An 800 by 600 virtual screen sets the size of a fade's snapshot: its sprite is 800 wide and
    // its quad reaches (800, 600). A width of 0 leaves the fade without a target.
    TransitionTest()
    {
        THolder<GF::CGameProperties> properties = GF::GetGameProperties();
        properties->virtualWidth = 800;
        properties->virtualHeight = 600;
    }
    // A derived destructor runs before its base's, so process-wide objects are released while the
    // base still holds `engine`.
    ~TransitionTest() override
    {
        // Nothing may keep the engine once the test's engine goes.
        GF::ReleaseProcessWide();
    }

    // A fade of `durationMs` over a snapshot that draws one line.
    THolder<CSmoothShow> StartFade(float durationMs)
    {
        // The fade registers itself on `focusGain` when built, so the list grows by one for as
        // long as the fade lives.
        THolder<CSmoothShow> fade(new CSmoothShow(&engine, focusGain));
        // Start calls the lambda at once to draw the outgoing screen into the fade's target. The
        // lambda captures `this`, so it may only run while the fixture lives.
        fade->Start([this] { engine.Gfx_RenderLine(0, 0, 1, 1, 0xFFFFFFFF, 0.5f); }, durationMs);
        return fade;
    }
    // The focus-gain list the fades listen on (the game manager's in the game).
    CSmoothShow::FocusGainList focusGain;

    // The fade's alpha is the top byte of its sprite's first corner colour, 0 to 255. The sprite
    // must exist, and it does not when no target could be made.
    static int Alpha(const CSmoothShow& fade) { return static_cast<int>(fade.GetSprite()->GetColor(0) >> 24); }
};

// Records what the renderer asks of an effect, in one shared log.
class LoggingEffect : public IGfxEffect {
public:
    // With `finishAtUpdate` true the effect reports finished after its first Update and not
    // before; with false it stays unfinished.
    LoggingEffect(std::vector<std::string>& log, bool finishAtUpdate) : m_log(log), m_finish(finishAtUpdate) {}
    // This log entry shows the exact moment a renderer drops or replaces the effect.
    ~LoggingEffect() override { m_log.push_back("effect gone"); }
    void BeginScene() override { m_log.push_back("effect begin"); }
    void Render() override { m_log.push_back("effect render"); }
    bool IsFinished() override { return m_finished; }
    void Update(float dtMs) override
    {
        m_log.push_back("effect update " + std::to_string(static_cast<int>(dtMs)));
        m_finished = m_finish;
    }

private:
    // The log is shared by reference with the cursor and the other effects, so it must outlive
    // them all; the tests declare it before the renderer.
    std::vector<std::string>& m_log;
    bool m_finish;
    bool m_finished = false;
};

// Logs each cursor call, with an update's frame time cut to whole milliseconds.
class LoggingCursor : public IFrameCursor {
public:
    explicit LoggingCursor(std::vector<std::string>& log) : m_log(log) {}
    void Update(float dtMs) override { m_log.push_back("cursor update " + std::to_string(static_cast<int>(dtMs))); }
    void Render() override { m_log.push_back("cursor render"); }
    void Remove() override { m_log.push_back("cursor remove"); }

private:
    std::vector<std::string>& m_log;
};

// With no effect set, BeginScene itself begins a scene on target 0 (the screen) and sets one
// identity view: no offset, no rotation and scale 1 both ways.
TEST_F(TransitionTest, WithoutEffectEveryFrameBeginsWithTheDefaultView)
{
    FrameRenderer renderer;
    renderer.Update(20);
    renderer.BeginScene();
    renderer.RenderOverlays();
    renderer.EndScene();
    ASSERT_EQ(engine.Scenes().size(), 1u);
    EXPECT_EQ(engine.Scenes()[0].target, 0u);
    EXPECT_TRUE(engine.Scenes()[0].ended);
    ASSERT_EQ(engine.Transforms().size(), 1u);
    const RecordingEngine::Transform& t = engine.Transforms()[0];
    EXPECT_EQ(t.x, 0);
    EXPECT_EQ(t.rot, 0);
    EXPECT_EQ(t.hscale, 1);
    EXPECT_EQ(t.vscale, 1);
}

// In one frame, Update runs the cursor before the effect, BeginScene hands over to the effect, and
// RenderOverlays draws the effect before the cursor. While an effect is present the renderer
// records no view of its own. The one transform at the end comes from the BeginScene after the
// finished effect was dropped.
TEST_F(TransitionTest, RendererOrderAndDroppingAFinishedEffect)
{
    std::vector<std::string> log;
    {
        FrameRenderer renderer;
        renderer.SetCursor(THolder<IFrameCursor>(new LoggingCursor(log)));
        renderer.SetEffect(THolder<IGfxEffect>(new LoggingEffect(log, false)));
        renderer.Update(16);
        renderer.BeginScene();
        renderer.RenderOverlays();
        EXPECT_EQ(log, (std::vector<std::string>{"cursor update 16", "effect update 16", "effect begin",
                                                 "effect render", "cursor render"}));

        // An effect finished at its first update is gone before any begin.
        log.clear();
        // Setting an effect destroys the one it replaces at once, before any later update.
        renderer.SetEffect(THolder<IGfxEffect>(new LoggingEffect(log, true)));
        EXPECT_EQ(log, (std::vector<std::string>{"effect gone"}));  // the first one, replaced
        log.clear();
        // A finished effect is destroyed in the same Update that finished it, so the following
        // BeginScene neither begins nor renders it.
        renderer.Update(16);
        EXPECT_FALSE(renderer.GetEffect());
        renderer.BeginScene();
        EXPECT_EQ(log, (std::vector<std::string>{"cursor update 16", "effect update 16", "effect gone"}));
        EXPECT_EQ(engine.Transforms().size(), 1u);
        log.clear();
    }
    // The system cursor comes back with the renderer's end.
    EXPECT_EQ(log, (std::vector<std::string>{"cursor remove"}));
}

// The handing-over effect finishes in the same Update in which it installs its successor. The
// renderer has to drop the finished effect and keep the new one.
TEST_F(TransitionTest, AnEffectReplacedAsItFinishesLeavesItsSuccessorRunning)
{
    // A finishing effect that hands over to the next one from its own
    // update: the renderer drops the finished one, not its successor.
    struct HandingOver : LoggingEffect {
        HandingOver(std::vector<std::string>& log, FrameRenderer& renderer)
            : LoggingEffect(log, true), m_next(log), m_renderer(renderer)
        {
        }
        void Update(float dtMs) override
        {
            LoggingEffect::Update(dtMs);
            // The successor logs into the same vector. It gets no update in this frame, so its
            // first entries come only with the next BeginScene and RenderOverlays.
            m_renderer.SetEffect(THolder<IGfxEffect>(new LoggingEffect(m_next, false)));
        }
        std::vector<std::string>& m_next;
        FrameRenderer& m_renderer;
    };
    std::vector<std::string> log;
    FrameRenderer renderer;
    // An empty holder leaves the renderer without a cursor, so only the effects write to the log.
    renderer.SetCursor(THolder<IFrameCursor>());
    renderer.SetEffect(THolder<IGfxEffect>(new HandingOver(log, renderer)));
    renderer.Update(16);
    EXPECT_EQ(log, (std::vector<std::string>{"effect update 16", "effect gone"}));
    ASSERT_TRUE(renderer.GetEffect());
    log.clear();
    renderer.BeginScene();
    renderer.RenderOverlays();
    EXPECT_EQ(log, (std::vector<std::string>{"effect begin", "effect render"}));
}

// CNoneEffect applies the given view at each BeginScene, one transform per frame. It draws no quad
// and stays set however much time passes: three updates of 1000 ms each leave it in place.
TEST_F(TransitionTest, PlainEffectBeginsWithTheViewAndNeverFinishes)
{
    GF::Eng::SView view;
    view.x = 5;
    view.dx = 3;
    view.dy = 4;
    view.hscale = 2;
    FrameRenderer renderer;
    // `view` is declared before the renderer, so it outlives the effect that is given its address.
    renderer.SetEffect(THolder<IGfxEffect>(new CNoneEffect(&engine, &view)));
    for (int frame = 0; frame < 3; ++frame) {
        renderer.Update(1000);
        renderer.BeginScene();
        renderer.RenderOverlays();
        renderer.EndScene();
    }
    EXPECT_TRUE(renderer.GetEffect());
    ASSERT_EQ(engine.Transforms().size(), 3u);
    EXPECT_EQ(engine.Transforms()[2].x, 5);
    EXPECT_EQ(engine.Transforms()[2].dx, 3);
    EXPECT_EQ(engine.Transforms()[2].dy, 4);
    EXPECT_EQ(engine.Transforms()[2].hscale, 2);
    EXPECT_TRUE(engine.Quads().empty());
}

// Starting a fade draws the outgoing screen once into a new, non-zero target, and the sprite then
// shows that target's texture. Releasing the fade frees the target and takes the fade off the
// focus-gain list.
TEST_F(TransitionTest, FadeSnapshotsTheOutgoingScreenIntoATarget)
{
    THolder<CSmoothShow> fade = StartFade(1000);
    ASSERT_EQ(engine.Scenes().size(), 1u);
    const EngTarget target = engine.Scenes()[0].target;
    EXPECT_NE(target, 0u);
    EXPECT_TRUE(engine.Scenes()[0].ended);
    ASSERT_EQ(engine.Lines().size(), 1u);
    EXPECT_EQ(engine.Lines()[0].target, target);
    EXPECT_EQ(engine.LiveTargetCount(), 1u);
    ASSERT_NE(fade->GetSprite(), nullptr);
    EXPECT_EQ(fade->GetSprite()->GetTexture(), engine.Target_GetTexture(target));
    EXPECT_EQ(fade->GetSprite()->GetWidth(), 800);
    EXPECT_FALSE(fade->IsFinished());
    EXPECT_TRUE(engine.ContainsLog("CSmoothShow::CSmoothShow()"));

    // The holder was the fade's last, so this destroys it.
    fade.Reset();
    EXPECT_EQ(engine.LiveTargetCount(), 0u);
    EXPECT_TRUE(engine.ContainsLog("CSmoothShow::~CSmoothShow()"));
    EXPECT_EQ(focusGain.Size(), 0u);
}

// A fade may snapshot a scene object instead of a draw callback. The recorded calls show the
// target made and begun, the scene drawn into it, and the texture's size read for the sprite.
TEST_F(TransitionTest, FadeStartedFromASceneRendersThatSceneIntoItsTarget)
{
    THolder<GF::Eng::CScene> scene(new GF::Eng::CScene());
    THolder<CSmoothShow> fade(new CSmoothShow(&engine, focusGain));
    engine.ClearRecords();
    fade->Start(scene.Get(), 500);
    // The scene's render (its clipping reset) lands between the target's
    // begin and end.
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"Target_Create", "Target_GetTexture", "Gfx_BeginScene",
                                                         "Gfx_SetClipping", "Gfx_EndScene", "Texture_GetWidth",
                                                         "Texture_GetHeight"}));
    ASSERT_EQ(engine.Scenes().size(), 1u);
    EXPECT_NE(engine.Scenes()[0].target, 0u);
    EXPECT_FALSE(fade->IsFinished());
    EXPECT_EQ(fade->GetDuration(), 500);

    // Without a scene the snapshot is empty but the fade still runs.
    engine.ClearRecords();
    // The cast selects the scene overload of Start for the null pointer.
    fade->Start(static_cast<GF::IScene*>(nullptr), 500);
    EXPECT_EQ(engine.CountCalls("Gfx_SetClipping"), 0);
    EXPECT_FALSE(fade->IsFinished());
    // The second snapshot's target replaces the first one's.
    EXPECT_EQ(engine.LiveTargetCount(), 1u);
}

// A new renderer starts with the process-wide custom cursor, the same object
// CCustomCursor::Instance hands out.
TEST_F(TransitionTest, RendererDrawsTheProcessCustomCursorUnlessGivenAnother)
{
    FrameRenderer renderer;
    EXPECT_EQ(renderer.GetCursor().Get(), GF::Eng::CCustomCursor::Instance().Get());
}

// Alpha is remaining over duration times 255, rounded. After 20 ms, 980 / 1000 x 255 = 249.9 gives
// 250. After 100 ms, 900 / 1000 x 255 = 229.5 gives 230.
TEST_F(TransitionTest, FadeAlphaFallsWithTheRemainingTime)
{
    THolder<CSmoothShow> fade = StartFade(1000);
    const int expected[] = {250, 245, 240, 235, 230};
    for (int alpha : expected) {
        fade->Update(20);
        EXPECT_EQ(Alpha(*fade), alpha);
    }
    // Five updates are already spent. 1000 ms at 20 ms a frame needs 50 in all, and the cap of 100
    // ends the loop if the fade does not finish.
    int updates = 5;
    while (!fade->IsFinished() && updates < 100) {
        fade->Update(20);
        ++updates;
    }
    EXPECT_EQ(updates, 50);
    EXPECT_EQ(Alpha(*fade), 0);
}

// 100 ms less 30 leaves 70. The 500 ms frame overshoots that, and the remaining time stops at 0
// instead of going negative, so alpha is 0.
TEST_F(TransitionTest, FadeEndsAtOnceWhenTheFrameIsLongerThanWhatRemains)
{
    THolder<CSmoothShow> fade = StartFade(100);
    fade->Update(30);
    EXPECT_FALSE(fade->IsFinished());
    fade->Update(500);
    EXPECT_TRUE(fade->IsFinished());
    EXPECT_EQ(fade->GetRemaining(), 0);
    EXPECT_EQ(Alpha(*fade), 0);
}

// A duration of zero or below finishes the fade inside Start, and updating it afterwards keeps
// alpha at 0.
TEST_F(TransitionTest, FadeOfNoLengthFinishesAtOnce)
{
    for (float length : {0.0f, -5.0f}) {
        THolder<CSmoothShow> fade = StartFade(length);
        EXPECT_TRUE(fade->IsFinished()) << length;
        fade->Update(16);
        EXPECT_EQ(Alpha(*fade), 0) << length;

        // The renderer drops it before drawing anything over the screen.
        FrameRenderer renderer;
        // The renderer shares the fade with `fade`. It drops the fade in its first Update because
        // the fade is already finished.
        renderer.SetEffect(fade);
        renderer.Update(16);
        EXPECT_FALSE(renderer.GetEffect());
    }
}

// With no target the fade has no sprite and finishes at once. Updating and rendering it afterwards
// draw no quad.
TEST_F(TransitionTest, FadeWithoutRenderTargetIsSkipped)
{
    GF::GetGameProperties()->virtualWidth = 0;  // no target can be made
    THolder<CSmoothShow> fade = StartFade(1000);
    EXPECT_EQ(fade->GetSprite(), nullptr);
    EXPECT_TRUE(fade->IsFinished());
    fade->Update(16);
    engine.Gfx_BeginScene(0);
    fade->Render();
    engine.Gfx_EndScene();
    EXPECT_TRUE(engine.Quads().empty());
}

// Firing the focus-gain list ends a running fade at once, without waiting for an update.
TEST_F(TransitionTest, FocusGainEndsTheFade)
{
    THolder<CSmoothShow> fade = StartFade(1000);
    fade->Update(20);
    focusGain.Fire();
    EXPECT_TRUE(fade->IsFinished());
    // The snapshot may have gone with the display: it is not drawn again,
    // even before the next update.
    engine.ClearRecords();
    engine.Gfx_BeginScene(0);
    fade->Render();
    engine.Gfx_EndScene();
    EXPECT_TRUE(engine.Quads().empty());
}

// Half way through a 1000 ms fade, BeginScene begins the screen (target 0) and sets no view of its
// own. Render then draws one quad over the whole 800 by 600 screen with half alpha; v[2] is its
// bottom-right corner.
TEST_F(TransitionTest, FadeDrawsItsSnapshotOverTheScreenWhileRunning)
{
    THolder<CSmoothShow> fade = StartFade(1000);
    engine.ClearRecords();
    fade->Update(500);
    fade->BeginScene();
    fade->Render();
    engine.Gfx_EndScene();
    ASSERT_EQ(engine.Scenes().size(), 1u);
    EXPECT_EQ(engine.Scenes()[0].target, 0u);
    EXPECT_TRUE(engine.Transforms().empty());
    ASSERT_EQ(engine.Quads().size(), 1u);
    EXPECT_EQ(engine.Quads()[0].v[2].x, 800);
    EXPECT_EQ(engine.Quads()[0].v[2].y, 600);
    EXPECT_EQ(engine.Quads()[0].v[0].col >> 24, 128u);  // round(0.5 * 255) = 127.5 -> 128
    EXPECT_TRUE(engine.Misuses().empty());
}

}  // namespace

namespace {

// The list is destroyed while the fade is still registered on it. Destroying the fade afterwards
// still reaches its destructor's log line.
TEST_F(TransitionTest, FadeOutlivesTheFocusListItListensOn)
{
    auto list = std::make_unique<CSmoothShow::FocusGainList>();
    THolder<CSmoothShow> fade(new CSmoothShow(&engine, *list));
    EXPECT_EQ(list->Size(), 1u);
    list.reset();
    fade.Reset();
    EXPECT_TRUE(engine.ContainsLog("CSmoothShow::~CSmoothShow()"));
}

}  // namespace

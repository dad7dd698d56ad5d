/*
 * Tests the game manager's screen stack and frame loop against the fixture's recording engine.
 * Screens are registered by type name, then created or shown, and each lifecycle call lands in the
 * shared log. The tests compare that log, and the engine's recorded calls, with the expected
 * order. Update works on the top screen, passes finished screens to the finished-handler list, and
 * draws the frame with any transition effect and cursor. It returns false once no screens remain
 * or after Shutdown.
 */
#include "framework/ui/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "framework/media/SmoothShow.h"
#include "tests/ui/UiFixture.h"

namespace {

using GF::THolder;
using Log = std::vector<std::string>;

// Adds handlers that tests attach to the manager's delegate lists. Each one writes to the shared
// log or to finishedTypes, so call order can be checked against the screens' own entries.
class GameManagerTest : public UiTest {
public:
    // A finished-handler like the game's: it destroys the finished screen.
    void DestroyFinished(THolder<GF::IScreen> screen) { manager->DestroyScreen(screen->GetTypeName()); }
    // Records the type without destroying the screen, so the finished screen stays on the stack.
    void Remember(THolder<GF::IScreen> screen) { finishedTypes.push_back(screen->GetTypeName()); }
    void NoteFocusLost() { log.push_back("focus lost"); }
    void NoteFocusGain() { log.push_back("focus gain"); }
    void NoteChar(char16_t ch) { log.push_back("char " + std::to_string(static_cast<int>(ch))); }
    // A finished-handler that destroys the screen and shows the next one.
    void ShowNext(THolder<GF::IScreen> screen)
    {
        // The finished screen is destroyed before "next" is shown, and both happen inside Update.
        // The test using this checks that "next" is activated and updated exactly once.
        manager->DestroyScreen(screen->GetTypeName());
        manager->ShowScreen("next", "", nullptr, nullptr);
    }

    // Filled in the order the finished list reports screens.
    std::vector<std::string> finishedTypes;
};

TEST_F(GameManagerTest, CreateScreenFiresCreatedBeforeInitAndPutsItOnTop)
{
    Register("menu");
    Register("menu2");
    manager->ScreenCreatedList().Add(GF::CreateDelegate(+[](THolder<GF::IScreen> screen) {
        // The type name is set before the handlers hear of the screen.
        screen->GetResult() = "seen as " + screen->GetTypeName();
    }));
    // CreateScreen only initialises the screen; the log has no activate entry, unlike ShowScreen
    // below.
    THolder<GF::IScreen> made = manager->CreateScreen("menu", "main_menu.menu", nullptr, "key");
    ASSERT_TRUE(made);
    // The created handler ran after the type name was set, so it saw "menu".
    EXPECT_EQ(made->GetResult(), "seen as menu");
    EXPECT_EQ(log, (Log{"menu init main_menu.menu key"}));
    EXPECT_TRUE(engine.ContainsLog("Create screen \"menu\""));
    EXPECT_EQ(manager->GetTopScreen(), made);
    // The first screen on an empty stack does not keep the scene. A screen shown over another one
    // does (checked below).
    EXPECT_FALSE(made->GetKeepScene());

    log.clear();
    manager->ShowScreen("menu2", "l2", nullptr, nullptr);
    // ShowScreen is create plus activate, in that order.
    EXPECT_EQ(log, (Log{"menu2 init l2", "menu2 activate"}));
    EXPECT_TRUE(manager->GetTopScreen()->GetKeepScene());
    EXPECT_EQ(manager->FindScreen("menu"), made);
    EXPECT_FALSE(manager->FindScreen("other"));
}

TEST_F(GameManagerTest, UnknownTypeIsLoggedAndNothingChanges)
{
    Register("menu");
    // An unknown type is only logged; the stack stays empty.
    manager->ShowScreen("missing", "x", nullptr, nullptr);  // no screens at all
    EXPECT_TRUE(engine.ContainsLog("Can't find screen \"missing\""));
    EXPECT_EQ(manager->GetScreenCount(), 0u);
    EXPECT_FALSE(manager->GetTopScreen());

    manager->ShowScreen("menu", "l", nullptr, nullptr);
    log.clear();
    manager->ShowScreen("missing", "x", nullptr, nullptr);
    // A failed ShowScreen leaves the current top screen alone, with no second activate.
    EXPECT_TRUE(log.empty());  // the top screen is not activated again
    EXPECT_EQ(manager->GetScreenCount(), 1u);

    // Destroying a type that is not on the stack changes nothing.
    manager->DestroyScreen("missing");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->GetScreenCount(), 1u);
}

TEST_F(GameManagerTest, RegisteringATypeAgainKeepsTheSecondFactory)
{
    manager->RegisterScreen("a", [this] { return THolder<GF::IScreen>(new TestScreen(log)); });
    bool secondUsed = false;
    // The later factory replaces the earlier one for the same type name.
    manager->RegisterScreen("a", [this, &secondUsed] {
        secondUsed = true;
        return THolder<GF::IScreen>(new TestScreen(log));
    });
    manager->CreateScreen("a", "", nullptr, nullptr);
    EXPECT_TRUE(secondUsed);
}

TEST_F(GameManagerTest, UpdateWorksOnTheTopScreenOnlyAndDrawsInOrder)
{
    Register("bottom");
    Register("top");
    // The stream's path is what Play("ding") resolves to.
    engine.AddStream("Sound\\ding.ogg");
    GF::GetGameProperties()->SetInt("SoundVolume", 40);
    ASSERT_TRUE(manager->GetSound());
    ASSERT_TRUE(manager->GetMusic());
    // The sound is only queued here. It starts inside the next Update at the SoundVolume setting,
    // which is 40.
    manager->GetSound()->Play("ding", 1, 0.0f, 0.0f);
    manager->ShowScreen("bottom", "", nullptr, nullptr);
    manager->ShowScreen("top", "", nullptr, nullptr);
    log.clear();
    engine.ClearRecords();

    EXPECT_TRUE(manager->Update(20));
    EXPECT_EQ(log, (Log{"top update", "top render"}));
    // The queued sound starts at the volume setting before the screen's
    // frame is drawn.
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"Channel_IsPlaying", "Stream_Play", "Gfx_BeginScene",
                                                         "Gfx_SetTransform", "Gfx_RenderLine", "Gfx_EndScene"}));
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    EXPECT_EQ(engine.FindChannel(engine.PlayOrder()[0])->volume, 40);
    EXPECT_TRUE(engine.Misuses().empty());
}

TEST_F(GameManagerTest, FinishedScreenDestroyedByItsHandlerIsClosedSafelyAndTheNextOneRuns)
{
    Register("bottom");
    // With 0 the screen finishes on its first update; with 1 (see below) it finishes on its
    // second.
    Register("top", 0);
    manager->ShowScreen("bottom", "", nullptr, nullptr);
    manager->ShowScreen("top", "", nullptr, nullptr);
    manager->ScreenFinishedList().Add(GF::CreateDelegate(this, &GameManagerTest::DestroyFinished));
    TestScreen* top = screens.back().Get();
    // With the fixture's reference dropped, "top gone" marks the moment the manager releases it.
    // That comes only after Close has run.
    screens.pop_back();  // the list holds the only reference now
    log.clear();

    EXPECT_TRUE(manager->Update(16));
    // The screen lives until Close has run, then goes; the screen below is
    // activated and updated in the same frame, and drawn.
    EXPECT_EQ(log, (Log{"top update", "top destroy", "top close", "top gone", "bottom activate", "bottom update",
                        "bottom render"}));
    EXPECT_EQ(manager->GetScreenCount(), 1u);
    (void)top;
}

TEST_F(GameManagerTest, LastScreenFinishingEndsTheLoopWithoutDrawing)
{
    Register("only", 1);
    manager->ShowScreen("only", "", nullptr, nullptr);
    manager->ScreenFinishedList().Add(GF::CreateDelegate(this, &GameManagerTest::DestroyFinished));
    EXPECT_TRUE(manager->Update(16));
    engine.ClearRecords();
    // The only screen finishes and its handler destroys it. The frame ends with false and no scene
    // is begun.
    EXPECT_FALSE(manager->Update(16));
    EXPECT_EQ(engine.CountCalls("Gfx_BeginScene"), 0);
    EXPECT_FALSE(manager->Update(16));  // no screens: the loop ends
}

TEST_F(GameManagerTest, FinishedScreenLeftInPlaceIsActivatedAndUpdatedAgain)
{
    Register("only", 0);
    manager->ShowScreen("only", "", nullptr, nullptr);
    manager->ScreenFinishedList().Add(GF::CreateDelegate(this, &GameManagerTest::Remember));
    log.clear();
    EXPECT_TRUE(manager->Update(16));
    // When the handler leaves the finished screen in place, it is closed, activated again and
    // updated again in the same frame.
    EXPECT_EQ(log, (Log{"only update", "only close", "only activate", "only update", "only render"}));
    ASSERT_EQ(finishedTypes.size(), 1u);
    EXPECT_EQ(finishedTypes[0], "only");
}

TEST_F(GameManagerTest, ScreenShownByAFinishedHandlerIsActivatedOnce)
{
    Register("first", 0);
    Register("next");
    manager->ShowScreen("first", "", nullptr, nullptr);
    manager->ScreenFinishedList().Add(GF::CreateDelegate(this, &GameManagerTest::ShowNext));
    log.clear();
    EXPECT_TRUE(manager->Update(16));
    // Showing "next" and reactivating the new top after the finish could each activate it; only
    // one may.
    EXPECT_EQ(std::count(log.begin(), log.end(), "next activate"), 1) << testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "next update"), 1) << testing::PrintToString(log);
}

TEST_F(GameManagerTest, DestroyAllScreensGoesFromBottomToTop)
{
    Register("a");
    Register("b");
    manager->ShowScreen("a", "", nullptr, nullptr);
    manager->ShowScreen("b", "", nullptr, nullptr);
    // A type may be on the stack more than once.
    manager->ShowScreen("a", "", nullptr, nullptr);
    // Dropping the fixture's references lets "gone" show when the manager releases each screen.
    screens.clear();
    log.clear();
    manager->DestroyAllScreens();
    // Every screen gets its destroy call, bottom to top, before any is released. The releases
    // follow in the same order.
    EXPECT_EQ(log, (Log{"a destroy", "b destroy", "a destroy", "a gone", "b gone", "a gone"}));
    EXPECT_EQ(manager->GetScreenCount(), 0u);
    EXPECT_TRUE(engine.ContainsLog("Destroy screen \"b\""));

    // DestroyScreen takes the first from the bottom.
    Register("x");
    manager->ShowScreen("x", "one", nullptr, nullptr);
    manager->ShowScreen("x", "two", nullptr, nullptr);
    TestScreen* first = screens[0].Get();
    // Removes the bottom-most "x", so the top one, shown with "two", remains.
    manager->DestroyScreen("x");
    ASSERT_EQ(manager->GetScreenCount(), 1u);
    EXPECT_NE(manager->GetTopScreen().Get(), first);
}

TEST_F(GameManagerTest, TransitionEffectsFrameTheDrawing)
{
    Register("s");
    manager->ShowScreen("s", "", nullptr, nullptr);
    GF::GetGameProperties()->virtualWidth = 800;
    GF::GetGameProperties()->virtualHeight = 600;
    // The fade is built after the virtual size is set. Started with 40, it is half done after one
    // Update(20).
    THolder<GF::Eng::CSmoothShow> fade(new GF::Eng::CSmoothShow(&engine, manager->FocusGainList()));
    fade->Start([] {}, 40);
    manager->SetTransitionEffect(fade);
    engine.ClearRecords();

    EXPECT_TRUE(manager->Update(20));  // half way: the snapshot is drawn over the screen
    // While the fade is drawn, the scene has no transform and one quad.
    EXPECT_EQ(engine.Transforms().size(), 0u);
    ASSERT_EQ(engine.Quads().size(), 1u);
    EXPECT_EQ(engine.Calls().back(), "Gfx_EndScene");

    engine.ClearRecords();
    // The second Update(20) reaches 40. The effect is removed before the frame, which is then
    // drawn with one transform and no quad.
    EXPECT_TRUE(manager->Update(20));  // finished: dropped before this frame begins
    EXPECT_FALSE(manager->Renderer().GetEffect());
    EXPECT_EQ(engine.Transforms().size(), 1u);
    EXPECT_TRUE(engine.Quads().empty());

    // Afterwards GetEffect is not null, but the frame is still drawn with a single transform.
    manager->SetNoTransitionEffect();
    engine.ClearRecords();
    EXPECT_TRUE(manager->Update(20));
    EXPECT_TRUE(manager->Renderer().GetEffect());
    EXPECT_EQ(engine.Transforms().size(), 1u);
}

// An effect and a cursor that write to the screens' log; the effect begins
// the engine's scene as the real effects do.
class FramingEffect : public GF::Eng::IGfxEffect {
public:
    // Never reports finished, so it stays installed for the whole test.
    FramingEffect(Log& log, IEngine& engine) : m_log(log), m_engine(engine) {}
    void BeginScene() override
    {
        m_log.push_back("effect begin");
        // The effect begins the engine scene itself. Calls show only this one Gfx_BeginScene, so
        // the manager does not begin a second.
        m_engine.Gfx_BeginScene(0);
    }
    void Render() override { m_log.push_back("effect render"); }
    bool IsFinished() override { return false; }
    void Update(float) override { m_log.push_back("effect update"); }

private:
    Log& m_log;
    IEngine& m_engine;
};

class FramingCursor : public GF::Eng::IFrameCursor {
public:
    explicit FramingCursor(Log& log) : m_log(log) {}
    void Update(float) override { m_log.push_back("cursor update"); }
    void Render() override { m_log.push_back("cursor render"); }
    void Remove() override {}

private:
    Log& m_log;
};

TEST_F(GameManagerTest, FrameDrawsSceneThenEffectThenCursorBetweenBeginAndEnd)
{
    Register("s");
    manager->ShowScreen("s", "", nullptr, nullptr);
    manager->SetTransitionEffect(THolder<GF::Eng::IGfxEffect>(new FramingEffect(log, engine)));
    manager->Renderer().SetCursor(THolder<GF::Eng::IFrameCursor>(new FramingCursor(log)));
    log.clear();
    engine.ClearRecords();

    EXPECT_TRUE(manager->Update(16));
    // All updates come first: screen, cursor, effect. Drawing follows: effect begin, screen,
    // effect, cursor.
    EXPECT_EQ(log, (Log{"s update", "cursor update", "effect update", "effect begin", "s render", "effect render",
                        "cursor render"}));
    // The scene the effect began is the one the screen drew into, and the
    // frame ends after the cursor.
    EXPECT_EQ(engine.Calls(), (std::vector<std::string>{"Gfx_BeginScene", "Gfx_RenderLine", "Gfx_EndScene"}));
    // Sets an empty cursor, so the renderer no longer holds a FramingCursor that writes to log.
    manager->Renderer().SetCursor({});
}

TEST_F(GameManagerTest, FocusCharactersAndAudioReachTheirListeners)
{
    engine.AddStream("Sound\\ding.ogg");
    engine.AddStream("Sound\\tune.ogg");
    manager->GetMusic()->Play("tune", false);
    manager->GetSound()->Play("ding", -1, 0.0f, 0.0f);
    // Update starts the music and the sound queued above, giving two channels.
    manager->Update(20);
    ASSERT_EQ(engine.PlayOrder().size(), 2u);
    manager->FocusLostList().Add(GF::CreateDelegate(this, &GameManagerTest::NoteFocusLost));
    manager->FocusGainList().Add(GF::CreateDelegate(this, &GameManagerTest::NoteFocusGain));
    manager->CharListeners().Add(GF::CreateDelegate(this, &GameManagerTest::NoteChar));
    engine.ClearRecords();

    manager->PauseAudio();
    // PauseAudio pauses both channels, music and sound alike.
    EXPECT_EQ(engine.CountCalls("Channel_Pause"), 2);  // the music and the sound
    for (EngChannel channel : engine.PlayOrder())
        EXPECT_EQ(engine.FindChannel(channel)->state, RecordingEngine::ChannelState::Paused);
    manager->FireFocusLost();
    manager->ResumeAudio();
    for (EngChannel channel : engine.PlayOrder())
        EXPECT_EQ(engine.FindChannel(channel)->state, RecordingEngine::ChannelState::Playing);
    manager->FireFocusGain();
    // The character handler receives the code unit as given.
    manager->FireChar(u'\u00e9');
    EXPECT_EQ(log, (Log{"focus lost", "focus gain", "char 233"}));
}

TEST_F(GameManagerTest, ShutdownReleasesAudioDestroysScreensAndTheGlobalManager)
{
    Register("s");
    manager->ShowScreen("s", "", nullptr, nullptr);
    screens.clear();
    log.clear();
    // Shutdown destroys and releases the remaining screen and releases the music and sound.
    manager->Shutdown();
    EXPECT_EQ(log, (Log{"s destroy", "s gone"}));
    EXPECT_FALSE(GF::HasGameManager());
    EXPECT_FALSE(manager->GetMusic());
    EXPECT_FALSE(manager->GetSound());
    // After Shutdown, Update returns false without touching any screen; the log keeps its two
    // entries.
    EXPECT_FALSE(manager->Update(16));
    EXPECT_EQ(log.size(), 2u);
    manager->PauseAudio();  // nothing left to pause
    manager->ResumeAudio();
    // The quit flag is separate from Shutdown and is only set by RequestQuit.
    EXPECT_FALSE(manager->IsQuitRequested());
    manager->RequestQuit();
    EXPECT_TRUE(manager->IsQuitRequested());
}

}  // namespace

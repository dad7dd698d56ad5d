// The engine bridge: the key table, the frame callback's input handling and
// frame time, the focus and exit callbacks, and whole program runs on the
// recording engine.
#include "framework/ui/Entry.h"

#include <gtest/gtest.h>

#include "framework/core/CoreSingletons.h"
#include "framework/core/TextConvert.h"
#include "framework/media/Music.h"
#include "framework/ui/BaseControl.h"
#include "platform/InstanceLock.h"
#include "tests/support/ChildRun.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TextTableFile.h"
#include "tests/ui/UiFixture.h"

namespace {

using GF::THolder;

constexpr int VK_RETURN = 0x0D;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_A = 0x41;

// A description script that describes nothing and a text table of the
// keys the code asks for:
// the least the game's data holds without being damaged.
void ServeMinimalData(RecordingEngine& engine)
{
    engine.AddFile("Animation\\effects.as", std::string("void FillResource(CResourceReader@ r) {}\n"));
    engine.AddFile("Binary\\textdata.txt", TextTableFile());
}

class EntryTest : public UiTest {
protected:
    EntryTest()
    {
        ServeMinimalData(engine);
        FillKeyMap();
        ResetInputState();
        TheEntry().displayScaleX = TheEntry().displayScaleY = 1.0f;
        keyset = GF::GetKeyset();
        keyset->ClearAll();
        keyset->DownListeners.Add(GF::CreateDelegate(this, &EntryTest::OnDown));
        keyset->UpListeners.Add(GF::CreateDelegate(this, &EntryTest::OnUp));
    }
    ~EntryTest() override
    {
        TheEntry().application.reset();
        keyset.Reset();
    }

    // An application whose one screen never finishes, so that frames go on.
    TestApplication& StartApplication()
    {
        Register("s");
        auto app = std::make_unique<TestApplication>(&engine);
        app->loadSettings = false;
        app->firstScreen = "s";
        TestApplication& ref = *app;
        TheEntry().application = std::move(app);
        TheEntry().application->Init();
        return ref;
    }

    void OnDown(int code) { heard.push_back("down " + std::to_string(code)); }
    void OnUp(int code) { heard.push_back("up " + std::to_string(code)); }

    THolder<GF::CKeyset> keyset;
    std::vector<std::string> heard;
};

TEST_F(EntryTest, KeyTableMapsTheNineteenKeys)
{
    const std::pair<int, int> rows[] = {
        {0x25, 3},    {0x26, 1},    {0x27, 4},    {0x28, 2},    {0x01, 0x12}, {0x20, 0x29}, {0x0D, 0x18},
        {0x1B, 0x11}, {0x30, 5},    {0x31, 6},    {0x32, 7},    {0x33, 8},    {0x34, 9},    {0x35, 10},
        {0x36, 11},   {0x37, 12},   {0x38, 13},   {0x39, 14},   {0x02, 0x2F},
    };
    int mapped = 0;
    for (const auto& [vk, code] : rows)
        EXPECT_EQ(MapKey(vk), code) << vk;
    for (int vk = 0; vk < 256; ++vk)
        mapped += MapKey(vk) != 0 ? 1 : 0;
    EXPECT_EQ(mapped, 19);
    EXPECT_EQ(MapKey(VK_A), 0);
    EXPECT_EQ(MapKey(-1), 0);
    EXPECT_EQ(MapKey(256), 0);
}

// Presses and releases quicker than a frame: each key or button changes at
// most once a frame, so every press is seen held in one frame's update (a
// consumer can take it) and released in a later one; what follows a held-over
// event waits with it, in order. Two taps of the left button in one frame
// are two presses; a key tapped in the same frame is not lost either.
TEST_F(EntryTest, EveryPressAndReleaseOfOneFrameIsSeenInTurn)
{
    StartApplication();
    const GF::THolder<GF::CMouse> mouse = GF::GetMouse();
    constexpr int kLeft = GF::Eng::CBaseControl::MouseLeft;
    engine.PushMouseButton(0x01, true, 10, 10);
    engine.PushMouseButton(0x01, false, 10, 10);
    engine.PushMouseButton(0x01, true, 30, 40);
    engine.PushKey(VK_RETURN, true);
    engine.PushMouseButton(0x01, false, 30, 40);
    engine.PushKey(VK_RETURN, false);
    const struct {
        int buttons;
        bool leftTaken, returnTaken;
        int x, y;
        std::vector<std::string> heard;
    } frames[] = {
        {kLeft, true, false, 10, 10, {"down 18"}},
        {0, false, false, 10, 10, {"up 18"}},
        {kLeft, true, true, 30, 40, {"down 18", "down 24"}},
        {0, false, false, 30, 40, {"up 18", "up 24"}},
        {0, false, false, 30, 40, {}},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        heard.clear();
        FrameFunc();
        EXPECT_EQ(HeldMouseButtons(), frames[i].buttons) << i;
        EXPECT_EQ(keyset->TakeState(GF::CKeyset::KEY_LBUTTON), frames[i].leftTaken) << i;
        EXPECT_EQ(keyset->TakeState(GF::CKeyset::KEY_RETURN), frames[i].returnTaken) << i;
        EXPECT_EQ(mouse->GetX(), frames[i].x) << i;
        EXPECT_EQ(mouse->GetY(), frames[i].y) << i;
        EXPECT_EQ(heard, frames[i].heard) << i;
    }
}

TEST_F(EntryTest, KeyEventsSetStateBytesOnceAndListenersHearEveryEvent)
{
    StartApplication();
    engine.PushKey(0x26, true);                                // up arrow
    engine.PushKey(0x26, true, INPUT_FLAG_REPEAT);             // held: repeat
    engine.PushKey(VK_A, true);                                // no row: code 0
    engine.PushMouseButton(0x01, true, 10, 10);
    FrameFunc();
    EXPECT_EQ(keyset->GetState(1), 1);
    EXPECT_EQ(keyset->GetState(0x12), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"down 1", "down 1", "down 0", "down 18"}));

    // A consumer takes the press; repeats of the held key do not set it again.
    EXPECT_TRUE(keyset->TakeState(1));
    engine.PushKey(0x26, true, INPUT_FLAG_REPEAT);
    FrameFunc();
    EXPECT_EQ(keyset->GetState(1), 0);

    // Up, then a new press sets it again (in the next frame: a key changes
    // once a frame, and what comes after waits with it); an up of a key not
    // held still reaches the listeners.
    heard.clear();
    engine.PushKey(0x26, false);
    engine.PushKey(0x26, true);
    engine.PushKey(0x1B, false);
    engine.PushMouseButton(0x02, false, 10, 10);
    FrameFunc();
    EXPECT_EQ(keyset->GetState(1), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"up 1"}));
    FrameFunc();
    EXPECT_EQ(keyset->GetState(1), 1);
    EXPECT_EQ(keyset->GetState(0x11), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"up 1", "down 1", "up 17", "up 47"}));
    EXPECT_EQ(keyset->GetState(0x12), 1);  // the left button is still held
}

TEST_F(EntryTest, AltEnterTogglesWindowedModeOncePerPress)
{
    StartApplication();
    engine.System_SetStateBool(ENG_STATE_WINDOWED, true);
    engine.SetKeyState(VK_MENU, true);
    engine.SetKeyState(VK_RETURN, true);
    for (int frame = 0; frame < 3; ++frame)
        FrameFunc();
    EXPECT_FALSE(engine.System_GetStateBool(ENG_STATE_WINDOWED));

    engine.SetKeyState(VK_RETURN, false);
    FrameFunc();
    engine.SetKeyState(VK_RETURN, true);
    FrameFunc();
    FrameFunc();
    EXPECT_TRUE(engine.System_GetStateBool(ENG_STATE_WINDOWED));

    // With Control held nothing happens.
    engine.SetKeyState(VK_RETURN, false);
    FrameFunc();
    engine.SetKeyState(VK_CONTROL, true);
    engine.SetKeyState(VK_RETURN, true);
    FrameFunc();
    EXPECT_TRUE(engine.System_GetStateBool(ENG_STATE_WINDOWED));
}

TEST_F(EntryTest, FrameTimeIsHandedOnInMillisecondsAndLongFramesAreCut)
{
    StartApplication();
    TestScreen& screen = Last();
    struct Case {
        float seconds;
        float expectedMs;
        bool logged;
    };
    const Case cases[] = {{0.02f, 20.0f, false}, {0.05f, 50.0f, false}, {0.050001f, 50.0f, true}, {1.5f, 50.0f, true}};
    for (const Case& c : cases) {
        engine.ClearRecords();
        engine.SetDefaultDelta(c.seconds);
        EXPECT_FALSE(FrameFunc());  // a screen is left: the loop goes on
        ASSERT_FALSE(screen.updates.empty());
        EXPECT_FLOAT_EQ(screen.updates.back(), c.expectedMs) << c.seconds;
        EXPECT_EQ(engine.ContainsLog("if(fDeltaTimeTmp > 50) fDeltaTimeTmp == "), c.logged) << c.seconds;
    }
}

TEST_F(EntryTest, LoopEndsWhenNoScreenIsLeftOrThereIsNoApplication)
{
    EXPECT_TRUE(FrameFunc());
    TestApplication& app = StartApplication();
    EXPECT_FALSE(FrameFunc());
    app.GetManager()->DestroyAllScreens();
    EXPECT_TRUE(FrameFunc());
}

TEST_F(EntryTest, CursorIsScaledToTheVirtualScreenUntilMouseEventsGiveIt)
{
    StartApplication();
    THolder<GF::CMouse> mouse = GF::GetMouse();
    TheEntry().displayScaleX = TheEntry().displayScaleY = 0.8f;
    engine.SetMousePos(320, 240);
    FrameFunc();
    EXPECT_FLOAT_EQ(mouse->GetFloatX(), 400);
    EXPECT_FLOAT_EQ(mouse->GetFloatY(), 300);

    EngineInputEvent move{};
    move.type = INPUT_MOUSEMOVE;
    move.x = 10.75f;
    move.y = 20.5f;
    engine.PushEvent(move);
    FrameFunc();
    EXPECT_FLOAT_EQ(mouse->GetFloatX(), 10.75f);
    EXPECT_EQ(mouse->GetX(), 10);
    EXPECT_EQ(mouse->GetY(), 20);
    // The window position no longer counts (it may be letterboxed).
    FrameFunc();
    EXPECT_FLOAT_EQ(mouse->GetFloatX(), 10.75f);
}

TEST_F(EntryTest, TypedCharactersReachTheGameManager)
{
    StartApplication();
    std::u16string typed;
    struct Sink {
        std::u16string* text;
        void On(char16_t ch) { text->push_back(ch); }
    } sink{&typed};
    auto delegate = GF::CreateDelegate(&sink, &Sink::On);
    manager->CharListeners().Add(delegate);
    engine.PushChar(u'h');
    engine.PushChar(u'\u00e9');
    FrameFunc();
    EXPECT_EQ(typed, u"h\u00e9");
    manager->CharListeners().Remove(delegate);
}

TEST_F(EntryTest, FocusCallbacksTellTheGameManager)
{
    StartApplication();
    int lost = 0;
    int gained = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } onLost{&lost}, onGain{&gained};
    manager->FocusLostList().Add(GF::CreateDelegate(&onLost, &Counter::On));
    manager->FocusGainList().Add(GF::CreateDelegate(&onGain, &Counter::On));
    // The music pauses while the window is away and plays on when it comes
    // back.
    engine.AddStream("Sound\\tune.ogg");
    manager->GetMusic()->Play("tune", false);
    manager->Update(20);
    ASSERT_EQ(engine.PlayOrder().size(), 1u);
    const EngChannel music = engine.PlayOrder()[0];
    EXPECT_FALSE(FocusLostFunc());
    EXPECT_EQ(engine.FindChannel(music)->state, RecordingEngine::ChannelState::Paused);
    EXPECT_FALSE(FocusGainFunc());
    EXPECT_EQ(engine.FindChannel(music)->state, RecordingEngine::ChannelState::Playing);
    EXPECT_EQ(engine.PlayOrder().size(), 1u);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(manager->GetScreenCount(), 1u);

    // After shutdown a late focus loss makes no new manager (nor its music
    // and sound players, which would outlive the engine).
    GF::ReleaseGameManager();
    EXPECT_FALSE(FocusLostFunc());
    EXPECT_FALSE(GF::HasGameManager());
    EXPECT_EQ(lost, 1);
}

TEST_F(EntryTest, ColourDepthChangeWhileWindowedEndsTheGame)
{
    StartApplication();
    TheEntry().startColorDepth = 32;
    engine.System_SetStateInt(ENG_STATE_SCREENBPP, 16);
    engine.System_SetStateBool(ENG_STATE_WINDOWED, false);
    FocusGainFunc();  // full screen: nothing happens
    EXPECT_EQ(manager->GetScreenCount(), 1u);

    engine.System_SetStateBool(ENG_STATE_WINDOWED, true);
    FocusGainFunc();  // nobody can answer in a test: Cancel
    EXPECT_EQ(TheEntry().startColorDepth, 16);
    EXPECT_EQ(manager->GetScreenCount(), 0u);
    EXPECT_TRUE(FrameFunc());
}

TEST_F(EntryTest, ExitRequestIsTheApplicationsAnswer)
{
    EXPECT_TRUE(ExitFunc());
    TestApplication& app = StartApplication();
    EXPECT_FALSE(ExitFunc());
    app.exitAnswer = true;
    EXPECT_TRUE(ExitFunc());
    EXPECT_EQ(app.exitRequests, 2);
}

// Whole runs of the program on the recording engine.
class RunProgramTest : public RecordingEngineTest {
protected:
    RunProgramTest() { ServeMinimalData(engine); }
    ~RunProgramTest() override
    {
        TheEntry().applicationFactory = nullptr;
        ReleaseSingletons();
    }
    int Run(std::vector<std::string> args)
    {
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        return RunProgram(static_cast<int>(args.size()), argv.data());
    }

    TempDir saveDir;
    ScopedEnv saveEnv{"PPP_SAVE_DIR", saveDir.path().string()};
    LogCapture logs;
};

// The game's first screen ends after a few frames; the loop ends with it.
GF::Eng::CApplication* CreateShortApplication(IEngine* engine)
{
    auto* app = new TestApplication(engine);
    app->screenTypes.emplace_back("SplashScreen", [] {
        static std::vector<std::string> sink;
        return GF::THolder<GF::IScreen>(new TestScreen(sink, 3));
    });
    app->firstScreen = "SplashScreen";
    return app;
}

TEST_F(RunProgramTest, GameRunSetsUpTheEngineRunsTheLoopAndShutsDown)
{
    TheEntry().applicationFactory = CreateShortApplication;
    EXPECT_EQ(Run({"game", "--test-level", "levels/test.bin"}), 0);

    EXPECT_EQ(engine.StateString(ENG_STATE_TITLE), "Pan Pan Pasta");
    EXPECT_EQ(engine.System_GetStateInt(ENG_STATE_SCREENWIDTH), 800);
    EXPECT_EQ(engine.System_GetStateInt(ENG_STATE_SCREENHEIGHT), 600);
    EXPECT_EQ(engine.System_GetStateInt(ENG_STATE_FPS), 200);
    EXPECT_TRUE(engine.System_GetStateBool(ENG_STATE_BOOL18));
    EXPECT_TRUE(engine.System_GetStateBool(ENG_STATE_WARMAFTERFIRSTFRAME));
    EXPECT_NE(engine.StateFunc(ENG_STATE_FRAMEFUNC), nullptr);
    EXPECT_NE(engine.StateFunc(ENG_STATE_EXITFUNC), nullptr);
    EXPECT_EQ(engine.AttachedPacks(), (std::vector<std::string>{"resource.dat"}));
    EXPECT_EQ(engine.CountCalls("System_Start"), 1);
    EXPECT_EQ(engine.CountCalls("System_Shutdown"), 1);
    EXPECT_EQ(engine.FrameIndex(), 4);  // three frames on the screen, then the end
    EXPECT_EQ(engine.RefCount(), 0);
    EXPECT_TRUE(engine.Misuses().empty());
    // The settings were loaded (defaults) and saved at the end.
    EXPECT_TRUE(std::filesystem::exists(saveDir / "Setting"));
    EXPECT_FALSE(TheEntry().application);
}

TEST_F(RunProgramTest, ProcessEndsOnceTheGameIsSavedWhenAskedTo)
{
    const int status = RunInChild([this] {
        TheEntry().applicationFactory = CreateShortApplication;
        TheEntry().endProcessAfterGame = true;
        Run({"game"});
        return 7;  // RunProgram came back: the process was not ended
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(saveDir / "Setting"));
    EXPECT_TRUE(logs.Contains("shut down"));
    // The save folder's lock went with the process.
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(saveDir / InstanceLock::kFileName), InstanceLock::Result::Acquired);
}

// What the property store held when the application was to be made.
std::u16string CapturedLevel;
GF::Eng::CApplication* CaptureLevel(IEngine*)
{
    CapturedLevel = GF::GetGameProperties()->GetString("TestLevelFromLevelEditor");
    return nullptr;
}

TEST_F(RunProgramTest, TestLevelPathIsStoredForTheLevelLoader)
{
    TheEntry().applicationFactory = CaptureLevel;
    EXPECT_EQ(Run({"game", "--test-level", "caf\xc3\xa9/level 1.bin"}), 0);
    EXPECT_EQ(CapturedLevel, u"caf\u00e9/level 1.bin");
    CapturedLevel.clear();
    EXPECT_EQ(Run({"game"}), 0);
    EXPECT_EQ(CapturedLevel, u"");
}

TEST_F(RunProgramTest, RefusedArgumentsAndTheCompileToolOpenNoEngine)
{
    EXPECT_EQ(Run({"game", "level.bin"}), 2);
    EXPECT_EQ(Run({"game", "/cr", "a.as"}), 2);
    EXPECT_EQ(Run({"game", "/cr", "missing.as", "b.bs"}), 1);
    EXPECT_FALSE(std::filesystem::exists("b.bs"));
    EXPECT_EQ(engine.CountCalls("System_Initiate"), 0);
    EXPECT_TRUE(engine.StateSets().empty());
}

TEST_F(RunProgramTest, CompileToolWritesByteCodeOnlyForAScriptThatBuilds)
{
    TempDir dir;
    const auto good = dir.WriteFile("good.as", "void FillResource(CResourceReader@ reader) {}\n");
    const auto bad = dir.WriteFile("bad.as", "void FillResource(CResourceReader@ reader) { reader.NoSuchMethod(); }\n");
    const auto goodOut = dir / "good.bs";
    const auto badOut = dir / "bad.bs";

    EXPECT_EQ(Run({"game", "/cr", good.string(), goodOut.string()}), 0);
    EXPECT_GT(std::filesystem::file_size(goodOut), 0u);
    EXPECT_EQ(Run({"game", "/cr", bad.string(), badOut.string()}), 1);
    EXPECT_FALSE(std::filesystem::exists(badOut));
    EXPECT_EQ(engine.CountCalls("System_Initiate"), 0);
}

TEST_F(RunProgramTest, EngineThatCannotStartIsReportedAndShutDown)
{
    TheEntry().applicationFactory = CreateShortApplication;
    engine.SetInitiateResult(false, "no display");
    EXPECT_EQ(Run({"game"}), 0);
    EXPECT_TRUE(logs.Contains("no display"));
    EXPECT_EQ(engine.CountCalls("System_Start"), 0);
    EXPECT_EQ(engine.CountCalls("System_Shutdown"), 1);
    EXPECT_EQ(engine.RefCount(), 0);
}

TEST_F(RunProgramTest, WrongColourDepthRefusesToStart)
{
    engine.System_SetStateInt(ENG_STATE_SCREENBPP, 8);
    EXPECT_EQ(Run({"game"}), 0);
    EXPECT_TRUE(logs.Contains("Please change color depth to 16 or 32 bit"));
    EXPECT_EQ(engine.CountCalls("System_Initiate"), 0);
    for (int depth : {16, 24, 32}) {
        engine.System_SetStateInt(ENG_STATE_SCREENBPP, depth);
        engine.ClearRecords();
        EXPECT_EQ(Run({"game"}), 0);
        EXPECT_EQ(engine.CountCalls("System_Initiate"), 1) << depth;
    }
}

TEST_F(RunProgramTest, SecondCopyOnTheSameSaveFolderExits)
{
    InstanceLock other;
    ASSERT_EQ(other.Acquire(saveDir / InstanceLock::kFileName), InstanceLock::Result::Acquired);
    TheEntry().applicationFactory = CreateShortApplication;
    EXPECT_EQ(Run({"game"}), 0);
    EXPECT_TRUE(logs.Contains("already running"));
    EXPECT_EQ(engine.CountCalls("System_Initiate"), 0);
}

// A link or a folder where the lock file belongs cannot keep a second copy
// out, so the game refuses to start and says which file is in the way.
TEST_F(RunProgramTest, UnusableLockFileRefusesToStart)
{
    TheEntry().applicationFactory = CreateShortApplication;
    const std::filesystem::path lockFile = saveDir / InstanceLock::kFileName;
    for (const bool asLink : {true, false}) {
        SCOPED_TRACE(asLink ? "link" : "folder");
        std::filesystem::remove_all(lockFile);
        if (asLink)
            std::filesystem::create_symlink(saveDir / "elsewhere", lockFile);
        else
            std::filesystem::create_directory(lockFile);
        engine.ClearRecords();
        logs.Clear();
        EXPECT_EQ(Run({"game"}), 1);
        EXPECT_TRUE(logs.Contains("cannot start: its lock file"));
        EXPECT_TRUE(logs.Contains(lockFile.string()));
        EXPECT_EQ(engine.CountCalls("System_Initiate"), 0);
    }
    // Once it is gone the game starts as usual.
    std::filesystem::remove_all(lockFile);
    engine.ClearRecords();
    EXPECT_EQ(Run({"game"}), 0);
    EXPECT_EQ(engine.CountCalls("System_Initiate"), 1);
}

}  // namespace

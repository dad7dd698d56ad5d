// The recording engine stands in for the real one in every framework test, so
// the parts of it whose behaviour is not obvious are checked here: the
// scripted frame loop, input delivery, texture memory, file look-up and
// channel states.
#include "tests/support/RecordingEngine.h"
#include "tests/support/ScopedEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Frame callbacks are plain function pointers: they reach the test through
// these.
RecordingEngine* g_engine = nullptr;
// Counts callback calls. SetUp resets it, but a test that starts the loop twice sees the sum of
// both runs.
int g_frames = 0;
// Frame at which CountingFrame asks the loop to stop. -1 never matches, so only the frame limit or
// a close request ends the run.
int g_stopAfter = -1;
bool g_allowExit = true;
// One list per frame: character events as their character code, other events as their key code.
std::vector<std::vector<int>> g_eventsPerFrame;
std::vector<float> g_deltas;

// Records each frame's delta and drains the whole input queue, so a test can see which events
// reached which frame. With g_stopAfter 3, it returns true on its third call and the loop stops.
bool CountingFrame()
{
    ++g_frames;
    g_deltas.push_back(g_engine->Timer_GetDelta());
    std::vector<int> keys;
    EngineInputEvent e;
    while (g_engine->Input_GetEvent(&e))
        keys.push_back(e.type == INPUT_CHAR ? static_cast<int>(e.chr) : e.key);
    g_eventsPerFrame.push_back(keys);
    return g_frames == g_stopAfter;
}

// Returning false refuses a close request, and the loop goes on.
bool ExitFunc()
{
    return g_allowExit;
}

// Points the globals at this fixture's engine, resets them and initiates the engine with
// CountingFrame installed. An assertion failure in SetUp ends the test before its body runs.
class RecordingEngineLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_engine = &engine;
        g_frames = 0;
        g_stopAfter = -1;
        g_allowExit = true;
        g_eventsPerFrame.clear();
        g_deltas.clear();
        engine.System_SetStateFunc(ENG_STATE_FRAMEFUNC, CountingFrame);
        ASSERT_TRUE(engine.System_Initiate());
    }
    // Cleared so no later callback can reach an engine that has been destroyed.
    void TearDown() override { g_engine = nullptr; }

    RecordingEngine engine;
};

// The first run stops at the callback's third frame. The limit of 5 then bounds the second run
// alone: g_frames is not reset, so it reads 3 + 5 = 8, and FrameIndex also counts across both
// runs.
TEST_F(RecordingEngineLoop, RunsUntilTheFrameCallbackStopsOrTheLimit)
{
    g_stopAfter = 3;
    EXPECT_TRUE(engine.System_Start());
    EXPECT_EQ(g_frames, 3);

    engine.SetMaxFrames(5);
    g_stopAfter = -1;
    EXPECT_TRUE(engine.System_Start());
    EXPECT_EQ(g_frames, 8);
    EXPECT_EQ(engine.FrameIndex(), 8);
}

// Shutdown undoes the initiation done in SetUp, and Start refuses. After initiating again, a null
// frame function also makes Start refuse, and no frame runs in either case. A second engine
// scripted to fail reports the scripted error text.
TEST_F(RecordingEngineLoop, RefusesToStartUninitiatedOrWithoutFrameFunction)
{
    engine.System_Shutdown();
    EXPECT_FALSE(engine.System_Start());
    ASSERT_TRUE(engine.System_Initiate());
    engine.System_SetStateFunc(ENG_STATE_FRAMEFUNC, nullptr);
    EXPECT_FALSE(engine.System_Start());
    EXPECT_EQ(g_frames, 0);

    RecordingEngine failing;
    failing.SetInitiateResult(false, "no display");
    EXPECT_FALSE(failing.System_Initiate());
    EXPECT_STREQ(failing.System_GetErrorMessage(), "no display");
}

TEST_F(RecordingEngineLoop, ScriptedEventsAndTimesReachTheirFrames)
{
    engine.SetMaxFrames(4);
    engine.SetFrameTimes({0.5f, 0.25f});
    engine.SetDefaultDelta(0.01f);
    engine.PushKey(0x41, true);  // before the run: first frame
    engine.PushEvent(1, RecordingEngine::KeyEvent(0x42, true));
    engine.PushEvent(1, RecordingEngine::CharEvent(u'x'));
    engine.PushEvent(3, RecordingEngine::KeyEvent(0x42, false));
    EXPECT_TRUE(engine.System_Start());

    EXPECT_EQ(g_eventsPerFrame, (std::vector<std::vector<int>>{{0x41}, {0x42, 'x'}, {}, {0x42}}));
    EXPECT_EQ(g_deltas, (std::vector<float>{0.5f, 0.25f, 0.01f, 0.01f}));
    EXPECT_FLOAT_EQ(engine.Timer_GetTime(), 0.77f);
    EXPECT_TRUE(engine.Input_GetKeyState(0x41));
    EXPECT_FALSE(engine.Input_GetKeyState(0x42));
}

// A key pushed outside the loop can be read at once. RunFrame then starts a new frame, dropping
// the unread queue and the last key, and passes on the callback's false.
TEST_F(RecordingEngineLoop, UnreadEventsDoNotLeakIntoTheNextFrame)
{
    engine.PushKey(0x41, true);
    EXPECT_EQ(engine.Input_GetKey(), 0x41);
    engine.System_SetStateFunc(ENG_STATE_FRAMEFUNC, [] { return false; });
    EXPECT_FALSE(engine.RunFrame());
    EngineInputEvent e;
    EXPECT_FALSE(engine.Input_GetEvent(&e));
    EXPECT_EQ(engine.Input_GetKey(), 0) << "the last key is per frame";
}

// In the first run the close at frame 2 is refused, so all 10 frames run. The second run asks for
// a close at the next frame index and allows it. A g_frames of 1 shows that one frame ran its
// callback and the closing frame did not.
TEST_F(RecordingEngineLoop, CloseRequestAsksTheExitCallback)
{
    engine.SetMaxFrames(10);
    engine.RequestCloseAtFrame(2);
    engine.System_SetStateFunc(ENG_STATE_EXITFUNC, ExitFunc);
    g_allowExit = false;
    EXPECT_TRUE(engine.System_Start());
    EXPECT_EQ(g_frames, 10) << "a refused close keeps the loop running";

    engine.RequestCloseAtFrame(engine.FrameIndex() + 1);
    g_allowExit = true;
    g_frames = 0;
    EXPECT_TRUE(engine.System_Start());
    EXPECT_EQ(g_frames, 1) << "the closing frame does not run the frame callback";
}

// A mouse event moves the cursor and sets the button's key state as soon as it is pushed, with no
// frame loop running. Codes out of range read as not pressed, and without a window there is no
// position.
TEST(RecordingEngine, MouseEventsMoveTheCursorAndPressButtons)
{
    RecordingEngine engine;
    engine.PushMouseButton(0x01, true, 120.0f, 45.5f);
    float x = 0, y = 0;
    ASSERT_TRUE(engine.Input_GetMousePos(&x, &y));
    EXPECT_EQ(x, 120.0f);
    EXPECT_EQ(y, 45.5f);
    EXPECT_TRUE(engine.Input_GetKeyState(0x01));
    engine.PushMouseButton(0x01, false, 121.0f, 46.0f);
    EXPECT_FALSE(engine.Input_GetKeyState(0x01));
    EXPECT_FALSE(engine.Input_GetKeyState(-1));
    EXPECT_FALSE(engine.Input_GetKeyState(1000));

    engine.SetHasWindow(false);
    EXPECT_FALSE(engine.Input_GetMousePos(&x, &y));
}

// Names match regardless of case and slash direction. Each load stays outstanding until it is
// freed. A miss returns null and overwrites the sentinel size 99 with 0. Every request is kept as
// spelled. Freeing a pointer the engine never handed out is recorded as a misuse.
TEST(RecordingEngine, FilesMatchLikeThePack)
{
    RecordingEngine engine;
    engine.AddFile("Animation\\Effects.as", "void main() {}");
    uint32_t size = 99;
    void* data = engine.Resource_Load("animation/effects.AS", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), "void main() {}");
    EXPECT_EQ(engine.OutstandingResources(), 1u);
    engine.Resource_Free(data);
    EXPECT_EQ(engine.OutstandingResources(), 0u);

    EXPECT_EQ(engine.Resource_Load("missing.bin", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(engine.ResourceRequests(), (std::vector<std::string>{"animation/effects.AS", "missing.bin"}));

    int local = 0;
    engine.Resource_Free(&local);
    EXPECT_EQ(engine.Misuses().size(), 1u);

    // An empty file is found, with size 0.
    engine.AddFile("empty", "");
    data = engine.Resource_Load("EMPTY", &size);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(size, 0u);
    engine.Resource_Free(data);
}

// Passing true reads the image size and false the allocated size. Locked at (3,2), p[0] is pixel
// (3,2), and p[128 + 1] is one row down and one pixel right, (4,3).
TEST(RecordingEngine, TextureMemoryHasTheEngineLayout)
{
    RecordingEngine engine;
    engine.AddTexture("Textures\\Wide.png", 100, 50, 128, 64);
    EngTexture tex = engine.Texture_Load("textures/wide.png", 0);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(engine.Texture_GetWidth(tex, true), 100);
    EXPECT_EQ(engine.Texture_GetWidth(tex, false), 128);
    EXPECT_EQ(engine.Texture_GetHeight(tex, true), 50);
    EXPECT_EQ(engine.Texture_GetHeight(tex, false), 64);
    EXPECT_EQ(engine.TextureName(tex), "textures/wide.png");

    // The pointer addresses (left, top); rows are the allocated width apart.
    uint32_t* p = engine.Texture_Lock(tex, false, 3, 2, 10, 10);
    ASSERT_NE(p, nullptr);
    p[0] = 0xAABBCCDD;
    p[128 + 1] = 0x11223344;
    EXPECT_EQ(engine.Texture_Lock(tex, false, 0, 0, 0, 0), nullptr) << "already locked";
    engine.Texture_Unlock(tex);
    EXPECT_EQ(engine.TexturePixel(tex, 3, 2), 0xAABBCCDDu);
    EXPECT_EQ(engine.TexturePixel(tex, 4, 3), 0x11223344u);

    // Checked against the allocated 128x64: zero size, the full area and the last pixel pass. 120
    // + 9 = 129 and 60 + 5 = 65 overrun and fail, as do a negative origin or size and a left edge
    // of 128, even with zero width.
    struct Rect {
        int left, top, w, h;
        bool ok;
    } rects[] = {
        {0, 0, 0, 0, true},      {0, 0, 128, 64, true}, {127, 63, 1, 1, true},
        {120, 0, 9, 1, false},   {0, 60, 1, 5, false},  {-1, 0, 1, 1, false},
        {0, 0, -5, 1, false},    {128, 0, 0, 1, false},
    };
    for (const Rect& r : rects) {
        SCOPED_TRACE(::testing::Message() << r.left << "," << r.top << " " << r.w << "x" << r.h);
        uint32_t* q = engine.Texture_Lock(tex, true, r.left, r.top, r.w, r.h);
        EXPECT_EQ(q != nullptr, r.ok);
        if (q)
            engine.Texture_Unlock(tex);
    }

    EXPECT_EQ(engine.Texture_Load("unknown.png", 0), 0u);

    // A PNG in the file map loads with the size of its header; a cut or
    // foreign file does not.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x14", 24);
    // The padded copy holds the whole 24-byte header. The 20-byte copy ends inside it, and the
    // text file lacks the signature.
    engine.AddFile("Interfaces\\logo.png", png + std::string(13, '\0'));
    engine.AddFile("cut.png", png.substr(0, 20));
    engine.AddFile("text.png", "not an image at all, but long enough");
    EngTexture logo = engine.Texture_Load("interfaces/LOGO.png", 0);
    ASSERT_NE(logo, 0u);
    EXPECT_EQ(engine.Texture_GetWidth(logo, true), 300);
    EXPECT_EQ(engine.Texture_GetHeight(logo, true), 20);
    EXPECT_EQ(engine.Texture_Load("cut.png", 0), 0u);
    EXPECT_EQ(engine.Texture_Load("text.png", 0), 0u);

    // Once a size is set for unknown names, an unknown name loads instead of failing.
    engine.SetUnknownTextureSize(4, 4);
    EXPECT_NE(engine.Texture_Load("unknown.png", 0), 0u);

    // A freed handle is dead: locks return null and sizes read 0.
    engine.Texture_Free(tex);
    EXPECT_FALSE(engine.IsTextureLive(tex));
    EXPECT_EQ(engine.Texture_Lock(tex, true, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(engine.Texture_GetWidth(tex, true), 0);
}

// A target owns its texture. Quads are tagged with the scene's target, 0 meaning the screen, and
// clears are kept per scene. Texture_Free on a target's texture is ignored, Target_Free removes
// both, and a zero width is refused.
TEST(RecordingEngine, TargetsOwnTheirTextureAndScenesRecordTheirTarget)
{
    RecordingEngine engine;
    EngTarget target = engine.Target_Create(64, 32, false);
    ASSERT_NE(target, 0u);
    EngTexture tex = engine.Target_GetTexture(target);
    EXPECT_EQ(engine.Texture_GetWidth(tex, false), 64);

    EngineQuad quad{};
    quad.tex = tex;
    ASSERT_TRUE(engine.Gfx_BeginScene(target));
    engine.Gfx_Clear(0xFF000000);
    engine.Gfx_RenderQuad(&quad);
    engine.Gfx_EndScene();
    ASSERT_TRUE(engine.Gfx_BeginScene(0));
    engine.Gfx_RenderQuad(&quad);
    engine.Gfx_EndScene();
    ASSERT_EQ(engine.Quads().size(), 2u);
    EXPECT_EQ(engine.QuadTarget(0), target);
    EXPECT_EQ(engine.QuadTarget(1), 0u);
    ASSERT_EQ(engine.Scenes().size(), 2u);
    EXPECT_EQ(engine.Scenes()[0].clears, (std::vector<uint32_t>{0xFF000000}));
    EXPECT_TRUE(engine.Misuses().empty());

    engine.Texture_Free(tex);  // belongs to the target
    EXPECT_TRUE(engine.IsTextureLive(tex));
    engine.Target_Free(target);
    EXPECT_FALSE(engine.IsTextureLive(tex));
    EXPECT_FALSE(engine.Gfx_BeginScene(target));
    EXPECT_EQ(engine.Target_Create(0, 10, false), 0u);
}

// Without a scene, StartBatch returns null and reports a capacity of 0. FinishBatch(2) keeps two
// quads, or 8 vertices, so v[4] is the first corner of the second quad. Point sprites are kept in
// their own list.
TEST(RecordingEngine, BatchesKeepTheVerticesDrawn)
{
    RecordingEngine engine;
    int max = -1;
    EXPECT_EQ(engine.Gfx_StartBatch(ENG_PRIM_QUADS, 0, BLEND_DEFAULT, &max), nullptr)
        << "no scene begun";
    EXPECT_EQ(max, 0);

    ASSERT_TRUE(engine.Gfx_BeginScene(0));
    auto* v = static_cast<EngineVertex*>(engine.Gfx_StartBatch(ENG_PRIM_QUADS, 7, BLEND_DEFAULT, &max));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(max, RecordingEngine::kBatchCapacity);
    v[4].x = 10.0f;  // first corner of the second quad
    engine.Gfx_FinishBatch(2);
    auto* p = static_cast<EnginePointVertex*>(engine.Gfx_StartBatch(ENG_PRIM_POINTSPRITES, 8, 0, &max));
    ASSERT_NE(p, nullptr);
    p[0].size = 3.0f;
    engine.Gfx_FinishBatch(1);
    engine.Gfx_EndScene();

    ASSERT_EQ(engine.Batches().size(), 2u);
    EXPECT_EQ(engine.Batches()[0].tex, 7u);
    ASSERT_EQ(engine.Batches()[0].vertices.size(), 8u);
    EXPECT_EQ(engine.Batches()[0].vertices[4].x, 10.0f);
    ASSERT_EQ(engine.Batches()[1].points.size(), 1u);
    EXPECT_EQ(engine.Batches()[1].points[0].size, 3.0f);
    EXPECT_TRUE(engine.Misuses().empty());
}

// Stream names match like files. A volume of 150 is stored as 100. A paused channel still counts
// as playing. A finished channel's handle is inert. Freeing the stream stops the looping channel
// and blocks new plays, so PlayOrder keeps only the two successful plays.
TEST(RecordingEngine, ChannelStatesAndStaleHandles)
{
    RecordingEngine engine;
    engine.AddStream("Sound\\click.ogg");
    EXPECT_EQ(engine.Stream_Load("Sound\\missing.ogg", 0), 0u);
    EngStream stream = engine.Stream_Load("sound/CLICK.ogg", 0);
    ASSERT_NE(stream, 0u);

    EngChannel a = engine.Stream_Play(stream, false, 150);
    EngChannel b = engine.Stream_Play(stream, true, 40);
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    EXPECT_EQ(engine.FindChannel(a)->volume, 100);
    EXPECT_TRUE(engine.FindChannel(b)->loop);

    engine.Channel_Pause(a);
    EXPECT_EQ(engine.FindChannel(a)->state, RecordingEngine::ChannelState::Paused);
    EXPECT_TRUE(engine.Channel_IsPlaying(a)) << "a paused channel still holds its sound";
    engine.Channel_Resume(a);
    engine.FinishChannel(a);
    EXPECT_FALSE(engine.Channel_IsPlaying(a));
    engine.Channel_Resume(a);  // stale: inert
    EXPECT_FALSE(engine.Channel_IsPlaying(a));

    engine.Stream_Free(stream);
    EXPECT_FALSE(engine.Channel_IsPlaying(b)) << "freeing a stream stops its channels";
    EXPECT_EQ(engine.Stream_Play(stream, false, 50), 0u);
    EXPECT_EQ(engine.PlayOrder(), (std::vector<EngChannel>{a, b}));
}

// Equal seeds give equal sequences. Integers include both bounds, while floats stay below the
// upper one. Equal bounds give that bound. Queued values are returned ahead of the generator, one
// queue for each kind.
TEST(RecordingEngine, RandomNumbersAreSeededAndScriptable)
{
    RecordingEngine a, b;
    a.Random_Seed(5);
    b.Random_Seed(5);
    for (int i = 0; i < 100; ++i) {
        int v = a.Random_Int(-3, 3);
        ASSERT_EQ(v, b.Random_Int(-3, 3));
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        float f = a.Random_Float(1.0f, 2.0f);
        ASSERT_EQ(f, b.Random_Float(1.0f, 2.0f));
        ASSERT_GE(f, 1.0f);
        ASSERT_LT(f, 2.0f);
    }
    EXPECT_EQ(a.Random_Int(4, 4), 4);
    a.QueueRandomInt(2);
    a.QueueRandomFloat(0.25f);
    EXPECT_EQ(a.Random_Int(0, 10), 2);
    EXPECT_EQ(a.Random_Float(0.0f, 1.0f), 0.25f);
}

// Logs are formatted printf style. ClearRecords drops logs and calls but keeps states. A Release
// past zero drives the count to -1 and is recorded as a misuse.
TEST(RecordingEngine, LogsStatesAndClearing)
{
    RecordingEngine engine;
    engine.System_Log("Can't load %s (%d)", "x.png", 3);
    engine.System_SetStateString(ENG_STATE_TITLE, "Pan Pan Pasta");
    engine.System_SetStateBool(ENG_STATE_WINDOWED, true);
    EXPECT_TRUE(engine.ContainsLog("Can't load x.png (3)"));
    EXPECT_EQ(engine.StateString(ENG_STATE_TITLE), "Pan Pan Pasta");
    EXPECT_TRUE(engine.System_GetStateBool(ENG_STATE_WINDOWED));
    EXPECT_EQ(engine.CountCalls("System_Log"), 1);

    engine.ClearRecords();
    EXPECT_TRUE(engine.LogLines().empty());
    EXPECT_TRUE(engine.Calls().empty());
    EXPECT_TRUE(engine.System_GetStateBool(ENG_STATE_WINDOWED)) << "states survive clearing";

    engine.AddRef();
    engine.Release();
    engine.Release();
    EXPECT_EQ(engine.RefCount(), -1);
    EXPECT_FALSE(engine.Misuses().empty());
}

}  // namespace

namespace {

// While a ScopedEngine is in scope, engCreate returns the fake and adds a reference. After the
// scope ends it returns something else, possibly null, and the fake's count is left alone.
TEST(ScopedEngine, HandsOutTheFakeWhileInstalled)
{
    RecordingEngine fake;
    {
        ScopedEngine installed(fake);
        IEngine* engine = engCreate(ENG_VERSION);
        EXPECT_EQ(engine, &fake);
        EXPECT_EQ(fake.RefCount(), 1);
        engine->Release();
        EXPECT_EQ(fake.RefCount(), 0);
    }
    IEngine* real = engCreate(ENG_VERSION);
    EXPECT_NE(real, &fake);
    if (real)
        real->Release();
    EXPECT_EQ(fake.RefCount(), 0);
}

}  // namespace

// SDL events injected into the real engine's loop and what the frame
// callback sees of them; the loop's ending by frame and exit callbacks.
#include "tests/platform/engine/EngineFixture.h"

#include "platform/KeyMap.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>

namespace {

// Callbacks are plain functions: they reach the test through these.
IEngine* g_inputEngine = nullptr;
std::function<bool(int)> g_onFrame;
std::function<bool()> g_onExit;
int g_inputFrames = 0;
int g_exits = 0;

// Hands the engine the count of frames run before this one, so the first frame sees 0. With no
// g_onFrame set it returns true, which ends the loop after a single frame.
bool FrameFunc()
{
    return g_onFrame ? g_onFrame(g_inputFrames++) : true;
}

// Counts every call, even when no g_onExit is set. The default result of true accepts the close.
bool ExitFunc()
{
    ++g_exits;
    return g_onExit ? g_onExit() : true;
}

class InputTest : public RealEngineTest {
protected:
    // The order matters. The base SetUp provides engine_, and g_inputEngine must point to it
    // before any frame runs, because the callbacks reach the engine only through it. Both
    // std::functions are cleared so that a callback left over from an earlier test, still holding
    // references to that test's locals, is never called.
    void SetUp() override
    {
        RealEngineTest::SetUp();
        g_inputEngine = engine_;
        g_inputFrames = g_exits = 0;
        g_onFrame = nullptr;
        g_onExit = nullptr;
        engine_->System_SetStateFunc(ENG_STATE_FRAMEFUNC, FrameFunc);
        engine_->System_SetStateFunc(ENG_STATE_EXITFUNC, ExitFunc);
        // Drop what window creation queued (focus, exposure).
        SDL_PumpEvents();
        // SDL_PumpEvents first moves pending window-system events into SDL's queue so the flush
        // can drop them. Without this, those events would show up in the first frame and break the
        // exact event counts below.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // The scancode is derived from the keycode, so the engine sees a matching pair, as real typing
    // would give.
    static void PushKey(bool down, SDL_Keycode key, bool repeat = false)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        // SDL_PushEvent returns 1 once the event is queued. A fatal ASSERT in this void helper
        // returns from the helper only; the test body carries on.
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushButton(bool down, uint8_t button, int x, int y)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushText(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The copy stops one byte short of the buffer, and e{} zeroed the last byte, so the text
        // is always terminated. Longer input is cut off.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushQuit()
    {
        SDL_Event e{};
        e.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    // Runs one frame and returns the events it saw.
    std::vector<EngineInputEvent> RunOneFrame(std::function<void()> inFrame = nullptr)
    {
        // The callback drains every queued input event except mouse moves, so counts depend only
        // on what the test pushed. It then runs inFrame, so key-state reads reflect the whole
        // frame. Returning true ends the loop after this one frame. The lambda refers to this
        // call's locals and is replaced by the next RunOneFrame.
        std::vector<EngineInputEvent> seen;
        g_onFrame = [&](int) {
            EngineInputEvent ev;
            while (g_inputEngine->Input_GetEvent(&ev))
                if (ev.type != INPUT_MOUSEMOVE)
                    seen.push_back(ev);
            if (inFrame)
                inFrame();
            return true;
        };
        EXPECT_TRUE(engine_->System_Start());
        return seen;
    }
};

// Trace: after LCTRL goes down, every later event carries INPUT_FLAG_CTRL, and RALT adds
// INPUT_FLAG_ALT. The repeated 'a' carries only INPUT_FLAG_REPEAT. LEFT goes down and up within
// the same frame, so it reads as released by the end. '7' is the last key pressed, so Input_GetKey
// gives 0x37.
TEST_F(InputTest, KeysBecomeVirtualKeyEventsWithRepeatAndHeldState)
{
    PushKey(true, SDLK_a);
    PushKey(true, SDLK_a, true);
    PushKey(true, SDLK_LCTRL);
    PushKey(true, SDLK_RALT);
    PushKey(true, SDLK_RETURN);
    PushKey(true, SDLK_F5);
    PushKey(true, SDLK_LEFT);
    PushKey(true, SDLK_7);
    PushKey(false, SDLK_LEFT);
    int lastKey = -1;
    // left and shift start true, so reading false proves the frame callback actually ran and set
    // them.
    bool ctrl = false, alt = false, enter = false, left = true, shift = true;
    auto events = RunOneFrame([&] {
        lastKey = g_inputEngine->Input_GetKey();
        ctrl = g_inputEngine->Input_GetKeyState(0x11);
        alt = g_inputEngine->Input_GetKeyState(0x12);
        enter = g_inputEngine->Input_GetKeyState(0x0D);
        left = g_inputEngine->Input_GetKeyState(0x25);
        shift = g_inputEngine->Input_GetKeyState(0x10);
    });
    const struct {
        int type, key, flags;
    } expected[] = {
        {INPUT_KEYDOWN, 0x41, 0},
        {INPUT_KEYDOWN, 0x41, INPUT_FLAG_REPEAT},
        {INPUT_KEYDOWN, 0x11, INPUT_FLAG_CTRL},
        {INPUT_KEYDOWN, 0x12, INPUT_FLAG_CTRL | INPUT_FLAG_ALT},
        {INPUT_KEYDOWN, 0x0D, INPUT_FLAG_CTRL | INPUT_FLAG_ALT},
        {INPUT_KEYDOWN, 0x74, INPUT_FLAG_CTRL | INPUT_FLAG_ALT},
        {INPUT_KEYDOWN, 0x25, INPUT_FLAG_CTRL | INPUT_FLAG_ALT},
        {INPUT_KEYDOWN, 0x37, INPUT_FLAG_CTRL | INPUT_FLAG_ALT},
        {INPUT_KEYUP, 0x25, INPUT_FLAG_CTRL | INPUT_FLAG_ALT},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].type, expected[i].type);
        EXPECT_EQ(events[i].key, expected[i].key);
        EXPECT_EQ(events[i].flags, expected[i].flags);
    }
    EXPECT_EQ(lastKey, 0x37);
    EXPECT_TRUE(ctrl);
    EXPECT_TRUE(alt);
    EXPECT_TRUE(enter);
    EXPECT_FALSE(left);
    EXPECT_FALSE(shift);

    // Next frame: no new key, the held ones stay held until released.
    PushKey(false, SDLK_LCTRL);
    // Only the LCTRL release is queued. lastKey reads 0 because the last key is reset each frame,
    // while alt stays held since no RALT release was pushed.
    events = RunOneFrame([&] {
        lastKey = g_inputEngine->Input_GetKey();
        ctrl = g_inputEngine->Input_GetKeyState(0x11);
        alt = g_inputEngine->Input_GetKeyState(0x12);
    });
    EXPECT_EQ(lastKey, 0);
    EXPECT_FALSE(ctrl);
    EXPECT_TRUE(alt);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, INPUT_KEYUP);
    EXPECT_EQ(events[0].key, 0x11);
}

// The shared shift code stays held while either side is down. LSHIFT down, RSHIFT down, LSHIFT up
// still leaves it held; only RSHIFT up releases it.
TEST_F(InputTest, EitherSideOfAModifierHoldsIt)
{
    PushKey(true, SDLK_LSHIFT);
    PushKey(true, SDLK_RSHIFT);
    PushKey(false, SDLK_LSHIFT);
    bool shift = false;
    RunOneFrame([&] { shift = g_inputEngine->Input_GetKeyState(0x10); });
    EXPECT_TRUE(shift);
    PushKey(false, SDLK_RSHIFT);
    RunOneFrame([&] { shift = g_inputEngine->Input_GetKeyState(0x10); });
    EXPECT_FALSE(shift);
}

// Left, right and middle buttons become keys 0x01, 0x02 and 0x04. Positions run 100+10i by 50+10i
// unchanged, so this window is the size of the virtual screen. After the frame, the mouse position
// is the last button event's, 130 by 80.
TEST_F(InputTest, MouseButtonsAreEventsThreeAndFourInVirtualUnits)
{
    PushButton(true, SDL_BUTTON_LEFT, 100, 50);
    PushButton(true, SDL_BUTTON_RIGHT, 110, 60);
    PushButton(false, SDL_BUTTON_LEFT, 120, 70);
    PushButton(true, SDL_BUTTON_MIDDLE, 130, 80);
    // leftHeld starts true, so reading false shows the left release was applied.
    bool leftHeld = true, rightHeld = false;
    int lastKey = 0;
    auto events = RunOneFrame([&] {
        leftHeld = g_inputEngine->Input_GetKeyState(0x01);
        rightHeld = g_inputEngine->Input_GetKeyState(0x02);
        lastKey = g_inputEngine->Input_GetKey();
    });
    ASSERT_EQ(events.size(), 4u);
    const int types[] = {INPUT_MBUTTONDOWN, INPUT_MBUTTONDOWN, INPUT_MBUTTONUP, INPUT_MBUTTONDOWN};
    const int keys[] = {0x01, 0x02, 0x01, 0x04};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].type, types[i]) << i;
        EXPECT_EQ(events[i].key, keys[i]) << i;
        EXPECT_FLOAT_EQ(events[i].x, 100.0f + 10 * i) << i;
        EXPECT_FLOAT_EQ(events[i].y, 50.0f + 10 * i) << i;
    }
    EXPECT_FALSE(leftHeld);
    EXPECT_TRUE(rightHeld);
    EXPECT_EQ(lastKey, 0x04);
    float x = 0, y = 0;
    EXPECT_TRUE(engine_->Input_GetMousePos(&x, &y));
    EXPECT_FLOAT_EQ(x, 130);
    EXPECT_FLOAT_EQ(y, 80);
}

TEST_F(InputTest, MouseInSmallerWindowIsScaledToVirtualScreen)
{
    // The default screen is 800x600, so a 640x480 window scales event positions by 800/640 and
    // 600/480. For example, 320 becomes 400 and 240 becomes 300, while Input_GetMousePos still
    // answers in window pixels.
    SDL_SetWindowSize(static_cast<SDL_Window*>(engine_->System_GetStateHwnd(ENG_STATE_HWND)), 640, 480);
    PushButton(true, SDL_BUTTON_LEFT, 320, 240);
    auto events = RunOneFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].x, 400);
    EXPECT_FLOAT_EQ(events[0].y, 300);
    float x = 0, y = 0;
    ASSERT_TRUE(engine_->Input_GetMousePos(&x, &y));
    EXPECT_FLOAT_EQ(x, 320) << "window client pixels";
}

TEST_F(InputTest, PointerOverTheWindowAtStartIsKnownBeforeItMoves)
{
    // The warp's motion event is flushed before the loop runs. The reading of 200 by 150 can
    // therefore only come from the engine querying SDL's pointer state at start.
    auto* window = static_cast<SDL_Window*>(engine_->System_GetStateHwnd(ENG_STATE_HWND));
    SDL_WarpMouseInWindow(window, 200, 150);
    int sdlX = 0, sdlY = 0;
    SDL_GetMouseState(&sdlX, &sdlY);
    if (sdlX != 200 || sdlY != 150)
        GTEST_SKIP() << "this video driver keeps no pointer position";
    // The motion the warp queued is dropped: only SDL's own state knows.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    float x = -1, y = -1;
    RunOneFrame([&] { g_inputEngine->Input_GetMousePos(&x, &y); });
    EXPECT_FLOAT_EQ(x, 200);
    EXPECT_FLOAT_EQ(y, 150);
}

// The 0x0444 rows give one keycode with different scancodes, so the result must follow the
// scancode: SDL_SCANCODE_A gives 0x41 and SDL_SCANCODE_9 gives 0x39. F15 with no scancode still
// maps through its keycode, and SDLK_UNKNOWN gives 0.
TEST(KeyMap, SdlKeysBecomeVirtualKeyCodes)
{
    // Each range at both ends, the keys several SDL keys share, and the
    // physical fallback of letters and digits on other layouts.
    const struct {
        SDL_Keycode key;
        SDL_Scancode scancode;
        int vk;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0x41},         {SDLK_z, SDL_SCANCODE_Z, 0x5A},
        {SDLK_0, SDL_SCANCODE_0, 0x30},         {SDLK_9, SDL_SCANCODE_9, 0x39},
        {SDLK_F1, SDL_SCANCODE_F1, 0x70},       {SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {SDLK_F13, SDL_SCANCODE_F13, 0x7C},     {SDLK_F24, SDL_SCANCODE_F24, 0x87},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, 0x61},   {SDLK_KP_9, SDL_SCANCODE_KP_9, 0x69},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, 0x60},   {SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
        {SDLK_RETURN2, SDL_SCANCODE_RETURN2, 0x0D}, {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B}, {SDLK_DELETE, SDL_SCANCODE_DELETE, 0x2E},
        {0x0444, SDL_SCANCODE_A, 0x41},         {0x0444, SDL_SCANCODE_0, 0x30},
        {0x0444, SDL_SCANCODE_Z, 0x5A},         {0x0444, SDL_SCANCODE_1, 0x31},
        {0x0444, SDL_SCANCODE_9, 0x39},
        {SDLK_F15, SDL_SCANCODE_UNKNOWN, 0x7E}, {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.key, c.scancode), c.vk) << SDL_GetKeyName(c.key) << " " << c.key;
}

// Only the shift, ctrl and alt keys have side codes; any other key, LGUI included, gives 0.
TEST(KeyMap, EachSideOfAModifierHasItsOwnCode)
{
    const struct {
        SDL_Keycode key;
        int side;
    } cases[] = {
        {SDLK_LSHIFT, 0xA0}, {SDLK_RSHIFT, 0xA1}, {SDLK_LCTRL, 0xA2}, {SDLK_RCTRL, 0xA3},
        {SDLK_LALT, 0xA4},   {SDLK_RALT, 0xA5},   {SDLK_a, 0},        {SDLK_LGUI, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SideVirtualKeyFromSdl(c.key), c.side) << SDL_GetKeyName(c.key);
}

// Each UTF-16 unit becomes its own INPUT_CHAR event. Three characters give four events, because
// the last one lies outside the BMP and splits into the pair 0xD83D, 0xDE00.
TEST_F(InputTest, TypedTextArrivesAsUtf16Units)
{
    PushText("a\xC3\xA9\xF0\x9F\x98\x80");  // a, e acute, a face outside the BMP
    auto events = RunOneFrame();
    const char16_t expected[] = {u'a', u'\x00E9', 0xD83D, 0xDE00};
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, INPUT_CHAR);
        EXPECT_EQ(events[i].chr, expected[i]) << i;
    }
}

// The callback returns false for frames 0 and 1 and true for frame 2, giving three calls.
// System_Start still returns true.
TEST_F(InputTest, FrameCallbackReturningTrueEndsTheLoop)
{
    g_onFrame = [](int frame) { return frame == 2; };
    EXPECT_TRUE(engine_->System_Start());
    EXPECT_EQ(g_inputFrames, 3);
    EXPECT_GE(engine_->Timer_GetDelta(), 0.0f);
    EXPECT_GE(engine_->Timer_GetTime(), 0.0f);
}

TEST_F(InputTest, FirstFrameTimeCountsFromTheLoopStartNotFromInitiation)
{
    SDL_Delay(300);  // loading between System_Initiate and System_Start
    float first = -1;
    g_onFrame = [&](int) {
        first = g_inputEngine->Timer_GetDelta();
        return true;
    };
    EXPECT_TRUE(engine_->System_Start());
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 0.2f);
}

// Shutting down during frame 1 ends the loop after that frame, so only frames 0 and 1 run, despite
// the callback returning false.
TEST_F(InputTest, EngineShutDownByAFrameEndsTheLoop)
{
    g_onFrame = [](int frame) {
        if (frame == 1)
            g_inputEngine->System_Shutdown();
        return frame >= 5;  // would end the loop only after five more frames
    };
    EXPECT_TRUE(engine_->System_Start());
    EXPECT_EQ(g_inputFrames, 2);
}

// The quit is queued before the loop starts. When refused, ExitFunc runs once and frames 0 through
// 3 run, giving 4. When accepted, the quit is handled before any frame, giving 0.
TEST_F(InputTest, ExitCallbackDecidesWhetherClosingEndsTheLoop)
{
    // Refused: the loop goes on until the frame callback ends it.
    g_onExit = [] { return false; };
    PushQuit();
    g_onFrame = [](int frame) { return frame == 3; };
    EXPECT_TRUE(engine_->System_Start());
    EXPECT_EQ(g_exits, 1);
    EXPECT_EQ(g_inputFrames, 4);

    // Accepted: the loop ends before another frame.
    g_inputFrames = g_exits = 0;
    g_onExit = [] { return true; };
    PushQuit();
    g_onFrame = [](int frame) { return frame == 100; };
    EXPECT_TRUE(engine_->System_Start());
    EXPECT_EQ(g_exits, 1);
    EXPECT_EQ(g_inputFrames, 0);
}

TEST_F(InputTest, FrameCapPacesTheLoop)
{
    // At 50 frames per second the period is 20 ms. Frame 0 is skipped, since its delta counts from
    // the loop start. Frames 1 through 5 add five deltas, checked against 5 × 0.019 s, a margin
    // just under 5 × 20 ms.
    engine_->System_SetStateInt(ENG_STATE_FPS, 50);
    EXPECT_EQ(engine_->System_GetStateInt(ENG_STATE_FPS), 50);
    float total = 0;
    g_onFrame = [&](int frame) {
        if (frame > 0)
            total += g_inputEngine->Timer_GetDelta();
        return frame == 5;
    };
    EXPECT_TRUE(engine_->System_Start());
    // Five frame periods of 20 ms at least (no upper bound: machines vary).
    EXPECT_GE(total, 5 * 0.019f);
}

// A version other than ENG_VERSION gives null. Both creates return one shared instance, counted by
// reference, so a state set through a outlives b's Release. After the last Release, a new engine
// starts from defaults, and without System_Initiate its start, texture, scene, stream and mouse
// calls all refuse.
TEST(EngineLifetime, VersionReferenceCountAndInstalledEngine)
{
    EXPECT_EQ(engCreate(0x153), nullptr);
    IEngine* a = engCreate(ENG_VERSION);
    IEngine* b = engCreate(ENG_VERSION);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    a->System_SetStateInt(ENG_STATE_INT20, 7);
    b->Release();
    EXPECT_EQ(a->System_GetStateInt(ENG_STATE_INT20), 7) << "still alive with one reference";
    a->Release();
    IEngine* c = engCreate(ENG_VERSION);
    EXPECT_EQ(c->System_GetStateInt(ENG_STATE_INT20), 0) << "a fresh engine after the last release";
    EXPECT_FALSE(c->System_Start()) << "not initiated";
    EXPECT_EQ(c->Texture_Create(4, 4), 0u);
    EXPECT_FALSE(c->Gfx_BeginScene(0));
    EXPECT_EQ(c->Stream_Play(1, false, 100), 0u);
    float x, y;
    EXPECT_FALSE(c->Input_GetMousePos(&x, &y));
    c->Release();
}

// The defaults are 800x600 and windowed. A negative width is refused and 800 is kept, and before
// initiation there is no window handle.
TEST(EngineStates, StoredAndReadBack)
{
    IEngine* e = engCreate(ENG_VERSION);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->System_GetStateInt(ENG_STATE_SCREENWIDTH), 800);
    EXPECT_EQ(e->System_GetStateInt(ENG_STATE_SCREENHEIGHT), 600);
    EXPECT_TRUE(e->System_GetStateBool(ENG_STATE_WINDOWED));
    e->System_SetStateBool(ENG_STATE_BOOL18, true);
    e->System_SetStateInt(ENG_STATE_INT21, 3);
    e->System_SetStateInt(ENG_STATE_SCREENWIDTH, -5);
    e->System_SetStateBool(ENG_STATE_HIDEMOUSE, true);
    e->System_SetStateString(ENG_STATE_ICON, "107");
    e->System_SetStateString(ENG_STATE_TITLE, nullptr);
    EXPECT_TRUE(e->System_GetStateBool(ENG_STATE_BOOL18));
    EXPECT_TRUE(e->System_GetStateBool(ENG_STATE_HIDEMOUSE));
    EXPECT_EQ(e->System_GetStateInt(ENG_STATE_INT21), 3);
    EXPECT_EQ(e->System_GetStateInt(ENG_STATE_SCREENWIDTH), 800) << "bad sizes are refused";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    int bpp = e->System_GetStateInt(ENG_STATE_SCREENBPP);
    EXPECT_TRUE(bpp == 16 || bpp == 24 || bpp == 32) << bpp;
    EXPECT_EQ(e->System_GetStateHwnd(ENG_STATE_HWND), nullptr);
    e->Release();
}

// The whole string is run as one program path with no shell. The text with ';' therefore names no
// existing program and fails, and null or empty input is refused.
TEST(EngineSystem, LaunchStartsProgramsWithoutAShell)
{
    IEngine* e = engCreate(ENG_VERSION);
    EXPECT_TRUE(e->System_Launch("/bin/true"));
    EXPECT_FALSE(e->System_Launch("/nonexistent/program"));
    EXPECT_FALSE(e->System_Launch("/bin/true; touch /tmp/ppp-launch-injection"));
    EXPECT_FALSE(e->System_Launch(nullptr));
    EXPECT_FALSE(e->System_Launch(""));
    e->Release();
}

// Reseeding with 42 repeats the same 100 values. Both bounds are reachable, and reversed bounds
// (5, 1) still give values within 1 to 5.
TEST(EngineRandom, SeededSequencesRepeatAndStayInRange)
{
    IEngine* e = engCreate(ENG_VERSION);
    e->Random_Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(e->Random_Int(-3, 3));
    e->Random_Seed(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 100; ++i) {
        int v = e->Random_Int(-3, 3);
        EXPECT_EQ(v, first[static_cast<size_t>(i)]);
        sawLow |= v == -3;
        sawHigh |= v == 3;
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends are inclusive";
    for (int i = 0; i < 100; ++i) {
        float f = e->Random_Float(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        int w = e->Random_Int(5, 1);
        EXPECT_GE(w, 1);
        EXPECT_LE(w, 5);
    }
    int extreme = e->Random_Int(INT32_MIN, INT32_MAX);
    (void)extreme;
    e->Release();
}

}  // namespace

// Scripted runs: the input script, screenshots, fixed frame time and frame
// count, parsed and then driven through the real loop.
#include "tests/platform/engine/EngineFixture.h"

#include "platform/Automation.h"
#include "platform/PngImage.h"
#include "tests/support/ChildRun.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using Kind = Automation::Action::Kind;

// ParseScript returns false as soon as any line is rejected, but the lines it accepts are still
// kept. Its actions come back ordered by frame rather than by their place in the script.
TEST(AutomationParse, GoodLinesAreKeptAndBadOnesSkipped)
{
    Automation a;
    // The accepted lines include a hexadecimal key code, a line ending in CR LF and text that
    // keeps its inner space. These are rejected: a negative frame, an unknown key direction, a key
    // code over 255, a missing or non-numeric value, a NaN coordinate, a click with the button
    // "up", empty text, a close with an extra word, a frame that overflows, and unknown words.
    EXPECT_FALSE(a.ParseScript("# comment\n"
                               "frame 3 key down 65\n"
                               "frame 1 key up 0x1B\r\n"
                               "\n"
                               "frame 2 mouse 10.5 20\n"
                               "frame 2 click right 30 40\n"
                               "frame 5 text hello world\n"
                               "frame 6 close\n"
                               "frame -1 key down 65\n"
                               "frame 1 key sideways 65\n"
                               "frame 1 key down 300\n"
                               "frame 1 key down\n"
                               "frame x close\n"
                               "frame 1 mouse 1\n"
                               "frame 1 mouse nan 4\n"
                               "frame 1 click up 1 2\n"
                               "frame 1 text\n"
                               "frame 1 close now\n"
                               "frame 99999999999999999999 close\n"
                               "frame 1 jump\n"
                               "nonsense\n"));
    const auto& acts = a.Actions();
    // Six lines are kept, and the click expands to three actions: 1 + 1 + 1 + 3 + 1 + 1 = 8.
    ASSERT_EQ(acts.size(), 8u);
    EXPECT_EQ(acts[0].frame, 1);
    EXPECT_EQ(acts[0].kind, Kind::KeyUp);
    EXPECT_EQ(acts[0].key, 0x1B);
    EXPECT_EQ(acts[1].kind, Kind::MouseMove);
    EXPECT_FLOAT_EQ(acts[1].x, 10.5f);
    // A click moves, presses in its frame and releases in the next.
    EXPECT_EQ(acts[2].kind, Kind::MouseMove);
    EXPECT_EQ(acts[3].kind, Kind::MouseDown);
    // A right click reaches the action list as key 0x02.
    EXPECT_EQ(acts[3].key, 0x02);
    EXPECT_EQ(acts[3].frame, 2);
    // Within frame 3 the script's order holds: its key line came first.
    EXPECT_EQ(acts[4].kind, Kind::KeyDown);
    EXPECT_EQ(acts[5].kind, Kind::MouseUp);
    EXPECT_EQ(acts[5].frame, 3);
    EXPECT_EQ(acts[6].kind, Kind::Text);
    EXPECT_EQ(acts[6].text, u"hello world");
    EXPECT_EQ(acts[7].kind, Kind::Close);
    // Frame 2 holds the plain mouse move, the click's move and the click's press. ActionsAt hands
    // back pointers into the list.
    EXPECT_EQ(a.ActionsAt(2).size(), 3u);
    EXPECT_TRUE(a.ActionsAt(4).empty());
    // Parsing again appends, so frame 6 now has two Close actions.
    EXPECT_TRUE(a.ParseScript("frame 6 close"));
    EXPECT_EQ(a.ActionsAt(6).size(), 2u) << "a second script adds to the first";
    // The window losing and gaining focus; nothing else is a focus line.
    EXPECT_FALSE(a.ParseScript("frame 7 focus lost\nframe 8 focus  gained \nframe 9 focus\nframe 9 focus away\n"));
    ASSERT_EQ(a.ActionsAt(7).size(), 1u);
    EXPECT_EQ(a.ActionsAt(7)[0]->kind, Kind::FocusLost);
    ASSERT_EQ(a.ActionsAt(8).size(), 1u);
    EXPECT_EQ(a.ActionsAt(8)[0]->kind, Kind::FocusGained);
    EXPECT_TRUE(a.ActionsAt(9).empty());
}

TEST(AutomationParse, ScreenshotList)
{
    Automation a;
    // Entries are split on ';' as "frame:path". Spaces around the frame and before the path are
    // trimmed, while spaces inside the path stay. These entries are dropped: one with no colon, an
    // empty frame, an empty path and a negative frame.
    EXPECT_FALSE(a.ParseScreenshots("5:a.png; 7 : b dir/b.png;bad;:x.png;9:;-1:y.png;;"));
    ASSERT_EQ(a.Shots().size(), 2u);
    EXPECT_EQ(a.Shots()[0].frame, 5);
    EXPECT_EQ(a.Shots()[0].path, "a.png");
    EXPECT_EQ(a.Shots()[1].frame, 7);
    EXPECT_EQ(a.Shots()[1].path, "b dir/b.png");
    EXPECT_EQ(a.ShotsAt(7).size(), 1u);
}

// A FIFO named as the input script would hold the start until someone
// writes to it; it is refused like any file that is not a regular one.
TEST(AutomationFiles, FifoAsInputScriptIsRefusedWithoutWaiting)
{
    TempDir dir;
    const std::filesystem::path fifo = dir / "input.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ScopedEnv script("PPP_INPUT_SCRIPT", fifo.string());
    LogCapture log;
    // Loading runs in a child process, and the child must report 0: nothing parsed for frame 1.
    EXPECT_EQ(RunInChild([] {
                  Automation a;
                  a.LoadFromEnvironment();
                  return a.ActionsAt(1).empty() ? 0 : 1;
              }),
              0)
        << "blocked on the FIFO";
    // The refusal is logged under the variable's name.
    EXPECT_TRUE(log.Contains("PPP_INPUT_SCRIPT: can't read"));
}

// Screenshots are new regular files: whatever stands under the name that is
// not a regular file (a link to another file, a FIFO, a folder) is refused
// and left as it was, and a regular file is replaced by the picture.
TEST(AutomationFiles, ScreenshotNeverFollowsLinksOrBlocks)
{
    // Four pixels for a 2 x 2 image, written below with a row stride of 8 bytes (2 pixels of 4
    // bytes).
    const uint32_t pixels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    // What occupies the screenshot's name before the write.
    enum class Stands { Missing, Regular, Link, DanglingLink, Fifo, Folder };
    const struct {
        const char* name;
        Stands kind;
        bool written;
    } cases[] = {
        {"new file", Stands::Missing, true}, {"older shot", Stands::Regular, true},
        {"link", Stands::Link, false},       {"dangling link", Stands::DanglingLink, false},
        {"fifo", Stands::Fifo, false},       {"folder", Stands::Folder, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::filesystem::path shot = dir / "shot.png";
        // A separate regular file that the link case points at; it must keep its contents in every
        // case.
        const std::filesystem::path target = dir.WriteFile("target", "must stay");
        switch (c.kind) {
        case Stands::Missing:
            break;
        case Stands::Regular:
            dir.WriteFile("shot.png", "older");
            break;
        case Stands::Link:
            std::filesystem::create_symlink(target, shot);
            break;
        case Stands::DanglingLink:
            // The link points at a name that does not exist, so a write that followed it would
            // create that file.
            std::filesystem::create_symlink(dir / "made-through-link", shot);
            break;
        case Stands::Fifo:
            ASSERT_EQ(mkfifo(shot.c_str(), 0600), 0);
            break;
        case Stands::Folder:
            std::filesystem::create_directory(shot);
            break;
        }
        LogCapture log;
        // The child returns 1 when the write succeeds and 0 when it is refused; -1 is read as a
        // hang or crash.
        const int result = RunInChild([&] { return PngImage::WriteFile(shot.string(), pixels, 2, 2, 8, true) ? 1 : 0; });
        ASSERT_NE(result, -1) << "the write blocked or crashed";
        EXPECT_EQ(result == 1, c.written);
        EXPECT_EQ(TempDir::ReadFile(target), "must stay");
        EXPECT_FALSE(std::filesystem::exists(dir / "made-through-link"));
        if (c.written) {
            const std::string bytes = TempDir::ReadFile(shot);
            PngImage image;
            ASSERT_TRUE(image.Decode(bytes.data(), bytes.size()));
            EXPECT_EQ(image.Width(), 2);
        } else {
            EXPECT_TRUE(log.Contains("Can't write PNG"));
        }
        // Nothing but the shot, the target and what was planted is left.
        size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
            ++entries;
        // In every case exactly two entries exist: the name "shot.png" (whatever it now is) and
        // the target. Any other file the write left behind would raise the count.
        EXPECT_EQ(entries, 2u);
    }
}

// Each rejected sequence becomes U+FFFD. A truncated lead byte gives one replacement, while the
// over-long pair and the encoded surrogate give one per byte. A four-byte character becomes a
// UTF-16 surrogate pair, and decoding resumes after a bad byte, so "x" survives.
TEST(AutomationParse, Utf8DecodingIsStrict)
{
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC3", u"\uFFFD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},          // over-long
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xFFx", u"\uFFFDx"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Automation::Utf8ToUtf16(c.in), c.out);
}

// ParseInt accepts a 0x prefix and a sign, and its bounds are inclusive. It rejects these: empty
// text, trailing characters, a bare prefix, a value above the maximum, overflow, a fraction and a
// lone minus.
TEST(AutomationParse, IntegersAreStrict)
{
    long long v = 0;
    EXPECT_TRUE(Automation::ParseInt("0x1b", 0, 255, &v));
    EXPECT_EQ(v, 27);
    EXPECT_TRUE(Automation::ParseInt("-4", -10, 10, &v));
    EXPECT_EQ(v, -4);
    for (const char* bad : {"", "12a", "0x", "256", "99999999999999999999999", "1.5", "-"})
        EXPECT_FALSE(Automation::ParseInt(bad, 0, 255, &v)) << bad;
}

// The frame callback draws a white square where the last click was.
IEngine* g_engine = nullptr;
// The frame callback takes no arguments, so its state lives in globals that Configure resets
// before each run.
int g_frames = 0;
float g_clickX = -1, g_clickY = -1;
std::vector<int> g_keys;
std::u16string g_text;
float g_delta = 0;

// Each frame, the callback counts itself, records the delta and drains every queued event. It
// keeps only the last press position, then draws the square. Returning false keeps the loop
// running, so only the script's close or the frame cap ends it.
bool DrawClicks()
{
    ++g_frames;
    g_delta = g_engine->Timer_GetDelta();
    EngineInputEvent ev;
    while (g_engine->Input_GetEvent(&ev)) {
        if (ev.type == INPUT_MBUTTONDOWN) {
            g_clickX = ev.x;
            g_clickY = ev.y;
        } else if (ev.type == INPUT_KEYDOWN) {
            g_keys.push_back(ev.key);
        } else if (ev.type == INPUT_CHAR) {
            g_text.push_back(ev.chr);
        }
    }
    g_engine->Gfx_BeginScene(0);
    if (g_clickX >= 0) {
        // The square is centred on the click: a click at (100, 120) covers x 90 to 110 and y 110
        // to 130.
        EngineQuad q = MakeQuad(g_clickX - 10, g_clickY - 10, 20, 20, 0, BLEND_DEFAULT, 0xFFFFFFFF);
        g_engine->Gfx_RenderQuad(&q);
    }
    g_engine->Gfx_EndScene();
    return false;
}

// Configure runs before System_Initiate, so the variables it sets are seen when the engine starts.
// The ScopedEnv objects live in env_ for the whole test. The script clicks in frame 1, presses a
// key and types in frame 2, has one bad line, and closes in frame 5.
class ScriptedRunTest : public RealEngineTest {
protected:
    void Configure() override
    {
        dir_ = std::make_unique<TempDir>();
        std::filesystem::path script = dir_->WriteFile("input.txt",
                                                       "frame 1 click left 100 120\n"
                                                       "frame 2 key down 0x41\n"
                                                       "frame 2 text hi\n"
                                                       "frame 2 this line is wrong\n"
                                                       "frame 5 close\n");
        shot_ = (*dir_ / "shot.png").string();
        env_.emplace_back(std::make_unique<ScopedEnv>("PPP_INPUT_SCRIPT", script.string()));
        // Two shots are requested, one at frame 3 and one at frame 0, the first frame.
        env_.emplace_back(std::make_unique<ScopedEnv>("PPP_SCREENSHOT", "3:" + shot_ + ";0:" + (*dir_ / "first.png").string()));
        env_.emplace_back(std::make_unique<ScopedEnv>("PPP_FIXED_DT_MS", "20"));
        env_.emplace_back(std::make_unique<ScopedEnv>("PPP_MAX_FRAMES", MaxFrames()));
        env_.emplace_back(std::make_unique<ScopedEnv>("PPP_SEED", "1234"));
        g_engine = engine_;
        g_frames = 0;
        g_clickX = g_clickY = -1;
        g_keys.clear();
        g_text.clear();
    }
    // The default cap of 100 lies far beyond the close at frame 5, so the script ends the run.
    virtual const char* MaxFrames() { return "100"; }

    std::unique_ptr<TempDir> dir_;
    std::string shot_;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
};

// Decodes a screenshot, which has the virtual screen's size (800 x 600).
void DecodeVirtualScreenShot(const std::string& path, PngImage& image)
{
    const std::string bytes = TempDir::ReadFile(path);
    ASSERT_TRUE(image.Decode(bytes.data(), bytes.size()));
    ASSERT_EQ(image.Width(), 800);
    ASSERT_EQ(image.Height(), 600);
}

TEST_F(ScriptedRunTest, InputScriptDrivesTheLoopAndScreenshotShowsIt)
{
    engine_->System_SetStateFunc(ENG_STATE_FRAMEFUNC, DrawClicks);
    ASSERT_TRUE(engine_->System_Start());
    // Frames 0 to 4 run the callback; the close at frame 5 ends the loop before its callback runs.
    EXPECT_EQ(g_frames, 5) << "closed before frame 5";
    // The fixed frame time of 20 ms gives a delta of 0.02 s.
    EXPECT_FLOAT_EQ(g_delta, 0.02f);
    // Every frame begun advances the clock, the closing sixth one too.
    EXPECT_FLOAT_EQ(engine_->Timer_GetTime(), 0.12f);
    EXPECT_EQ(g_keys, std::vector<int>{0x41});
    EXPECT_EQ(g_text, u"hi");
    EXPECT_TRUE(engine_->Input_GetKeyState(0x41));
    // The click pressed in frame 1 was released in frame 2. The key pressed in frame 2 is never
    // released.
    EXPECT_FALSE(engine_->Input_GetKeyState(0x01)) << "the click was released";

    PngImage image;
    ASSERT_NO_FATAL_FAILURE(DecodeVirtualScreenShot(shot_, image));
    // Pixels are row-major, 800 to a row.
    auto at = [&](int x, int y) { return image.Pixels()[static_cast<size_t>(y) * 800 + x]; };
    // The click from frame 1 is still drawn in frame 3, because g_clickX persists. The point (100,
    // 135) lies 5 below the square's bottom edge at 130.
    EXPECT_TRUE(NearColour(at(100, 120), {255, 255, 255, 255}));
    EXPECT_TRUE(NearColour(at(100, 135), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColour(at(400, 300), {0, 0, 0, 255}));
    EXPECT_TRUE(std::filesystem::exists(*dir_ / "first.png"));
}

// Full screen on the headless desktop, larger than the virtual screen: the
// frames are drawn scaled into the window, and the screenshot is still the
// virtual screen's picture at its own size.
class FullScreenScriptedRunTest : public ScriptedRunTest {
    // Full screen is requested before System_Initiate runs.
    void Configure() override
    {
        ScriptedRunTest::Configure();
        engine_->System_SetStateBool(ENG_STATE_WINDOWED, false);
    }
};

TEST_F(FullScreenScriptedRunTest, ScreenshotOfAScaledFrameHasTheVirtualSizeAndPicture)
{
    engine_->System_SetStateFunc(ENG_STATE_FRAMEFUNC, DrawClicks);
    ASSERT_TRUE(engine_->System_Start());
    // The check comes after the run, since only then is it known whether frames were scaled.
    if (!sdl_->ScreenDrawnScaled())
        GTEST_SKIP() << "the video driver's desktop has the window's size";
    PngImage image;
    ASSERT_NO_FATAL_FAILURE(DecodeVirtualScreenShot(shot_, image));
    auto at = [&](int x, int y) { return image.Pixels()[static_cast<size_t>(y) * 800 + x]; };
    // The white square of 20 around the click, and black around it.
    for (auto [x, y] : {std::pair{100, 120}, {92, 112}, {108, 128}})
        EXPECT_TRUE(NearColour(at(x, y), {255, 255, 255, 255})) << x << "," << y;
    // Each point lies 3 outside an edge of the square, which spans 90 to 110 and 110 to 130, or at
    // the screen's centre or corners. The white points above lie 2 inside the edges.
    for (auto [x, y] : {std::pair{100, 133}, {87, 120}, {113, 120}, {100, 107}, {400, 300}, {0, 0}, {799, 599}})
        EXPECT_TRUE(NearColour(at(x, y), {0, 0, 0, 255})) << x << "," << y;
}

// A cap of 3 runs frames 0 to 2 only, ending before both the frame-3 shot and the close.
class MaxFramesTest : public ScriptedRunTest {
    const char* MaxFrames() override { return "3"; }
};

TEST_F(MaxFramesTest, LoopEndsAfterTheGivenNumberOfFrames)
{
    engine_->System_SetStateFunc(ENG_STATE_FRAMEFUNC, DrawClicks);
    ASSERT_TRUE(engine_->System_Start());
    EXPECT_EQ(g_frames, 3);
    EXPECT_FALSE(std::filesystem::exists(shot_)) << "frame 3 never ran";
}

}  // namespace

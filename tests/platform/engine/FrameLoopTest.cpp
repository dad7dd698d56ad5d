// The frame loop on the real engine, headless (a display that tells no
// refresh): PPP_REFRESH_HZ paces the loop under its cap, a value out of
// range is reported and changes nothing; PPP_SLOW_FRAME_MS logs each frame
// over its limit with the textures made in it, and the slowest frames.
#include "platform/Engine.h"
#include "platform/SdlEngine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"

namespace {

IEngine* g_loopEngine = nullptr;
int g_loopFrames = 0;
int g_loopLastFrame = 0;

// Ends after g_loopLastFrame frames; the second one makes a texture.
bool LoopCountedFrame()
{
    if (g_loopFrames == 1) {
        const std::vector<uint32_t> pixels(4, 0xFF00FF00);
        if (const EngTexture texture = g_loopEngine->Texture_CreateWith(2, 2, pixels.data()))
            g_loopEngine->Texture_Free(texture);
    }
    if (g_loopEngine->Gfx_BeginScene(0))
        g_loopEngine->Gfx_EndScene();
    return ++g_loopFrames >= g_loopLastFrame;
}

// Runs `frames` frames of the real engine capped at 200 a second; the
// milliseconds they took.
double RunLoopFrames(int frames)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    IEngine* engine = engCreate(ENG_VERSION);
    EXPECT_NE(engine, nullptr);
    if (!engine)
        return 0;
    engine->System_SetStateInt(ENG_STATE_FPS, 200);
    EXPECT_TRUE(engine->System_Initiate()) << engine->System_GetErrorMessage();
    g_loopEngine = engine;
    g_loopFrames = 0;
    g_loopLastFrame = frames;
    engine->System_SetStateFunc(ENG_STATE_FRAMEFUNC, LoopCountedFrame);
    const uint64_t start = SDL_GetPerformanceCounter();
    EXPECT_TRUE(engine->System_Start());
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    EXPECT_EQ(g_loopFrames, frames);
    engine->System_Shutdown();
    engine->Release();
    g_loopEngine = nullptr;
    return ms;
}

TEST(FrameLoopTest, AnAskedRefreshPacesTheLoopUnderItsCapAndABadOneChangesNothing)
{
    struct Case {
        const char* value;
        const char* logged;  // null: no line about the pace
        double atLeastMs;    // what six frames take at least
    };
    // Six frames wait five periods: 500 ms at 10 a second (well past what
    // six unpaced frames take); at the cap of 200 a second 25 ms. (The
    // values read and the cap kept over a faster refresh are the pacer's
    // own test.)
    const Case cases[] = {
        {"10", "Frames paced to 10 Hz", 495.0},
        {"fast", "PPP_REFRESH_HZ is not a refresh from 1 to 1000 frames a second: fast", 24.0},
        {nullptr, nullptr, 24.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        const ScopedEnv refresh("PPP_REFRESH_HZ", c.value);
        const LogCapture log;
        const double ms = RunLoopFrames(6);
        EXPECT_GE(ms, c.atLeastMs);
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged));
        else
            EXPECT_FALSE(log.Contains("Frames paced") || log.Contains("PPP_REFRESH_HZ"));
        EXPECT_FALSE(log.Contains("presented with the display"));
    }
}

TEST(FrameLoopTest, SlowFramesAreLoggedWithTheTexturesMadeInThemAndTheSlowestAtTheEnd)
{
    {
        // Every frame takes some CPU: over a limit of 0 each is logged.
        const ScopedEnv slow("PPP_SLOW_FRAME_MS", "0");
        const LogCapture log;
        RunLoopFrames(3);
        const std::vector<std::string> lines = log.Lines();
        std::vector<std::string> slowFrames;
        for (const std::string& line : lines)
            if (line.rfind("Slow frame ", 0) == 0)
                slowFrames.push_back(line);
        ASSERT_EQ(slowFrames.size(), 3u);
        for (size_t frame = 0; frame < slowFrames.size(); ++frame) {
            SCOPED_TRACE(slowFrames[frame]);
            EXPECT_EQ(slowFrames[frame].rfind("Slow frame " + std::to_string(frame) + ": main thread ", 0), 0u);
            const bool made = slowFrames[frame].find("sounds decoded, 1 textures made") != std::string::npos;
            EXPECT_EQ(made, frame == 1);
        }
        EXPECT_TRUE(log.Contains("Frame CPU: 3 frames, 3 over 0.00 ms; slowest main thread "));
    }
    {
        // A limit no frame reaches logs the slowest only; a bad one nothing.
        const ScopedEnv slow("PPP_SLOW_FRAME_MS", "100000");
        const LogCapture log;
        RunLoopFrames(2);
        EXPECT_FALSE(log.Contains("Slow frame"));
        EXPECT_TRUE(log.Contains("Frame CPU: 2 frames, 0 over 100000.00 ms"));
    }
    {
        const ScopedEnv slow("PPP_SLOW_FRAME_MS", "soon");
        const LogCapture log;
        RunLoopFrames(2);
        EXPECT_TRUE(log.Contains("PPP_SLOW_FRAME_MS is not a number of milliseconds: soon"));
        EXPECT_FALSE(log.Contains("Frame CPU"));
    }
}

}  // namespace

// Full screen on a window that keeps its size: the headless driver, like X
// without a window manager, reports the desktop's size for a full-screen
// window while its drawable stays as it was made. The picture and the
// pointer must follow the drawable.
#include "tests/platform/engine/EngineFixture.h"

#include "platform/PngImage.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace {

bool g_pressSeen = false;
float g_pressX = -1.0f, g_pressY = -1.0f;
IEngine* g_fullScreenEngine = nullptr;

bool ReadPress()
{
    EngineInputEvent ev;
    while (g_fullScreenEngine->Input_GetEvent(&ev))
        if (ev.type == INPUT_MBUTTONDOWN) {
            g_pressSeen = true;
            g_pressX = ev.x;
            g_pressY = ev.y;
        }
    return true;
}

class FullScreenTest : public RealEngineTest {
protected:
    void SetUp() override
    {
        RealEngineTest::SetUp();
        engine_->System_SetStateBool(ENG_STATE_WINDOWED, false);
        window_ = static_cast<SDL_Window*>(engine_->System_GetStateHwnd(ENG_STATE_HWND));
        ASSERT_NE(window_, nullptr);
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w == 800 && h == 600)
            GTEST_SKIP() << "the video driver's desktop has the window's size";
    }

    SDL_Window* window_ = nullptr;
};

// Blue everywhere, a red square in the top-right corner and a green one in
// the bottom-left (the corners that a picture of the wrong size cuts), read
// back from the window: it must have the window's real 800 x 600 pixels.
void ExpectCornersFillTheWindow(IEngine* engine, SdlEngine* sdl)
{
    ASSERT_TRUE(engine->Gfx_BeginScene(0));
    const EngineQuad blue = MakeQuad(0, 0, 800, 600, 0, BLEND_DEFAULT, 0xFF0000FF);
    const EngineQuad red = MakeQuad(700, 0, 100, 100, 0, BLEND_DEFAULT, 0xFFFF0000);
    const EngineQuad green = MakeQuad(0, 500, 100, 100, 0, BLEND_DEFAULT, 0xFF00FF00);
    engine->Gfx_RenderQuad(&blue);
    engine->Gfx_RenderQuad(&red);
    engine->Gfx_RenderQuad(&green);
    engine->Gfx_EndScene();

    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl->ReadWindowPixels(shown, &w, &h));
    if (const char* path = std::getenv("PPP_FULL_SCREEN_SHOT"))
        PngImage::WriteFile(path, shown.data(), w, h, static_cast<size_t>(w) * 4, false);
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    auto at = [&](int x, int y) { return shown[static_cast<size_t>(y) * w + x]; };
    EXPECT_TRUE(NearColour(at(795, 5), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColour(at(705, 95), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColour(at(5, 595), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColour(at(400, 300), {0, 0, 255, 255}));
}

TEST_F(FullScreenTest, ThePictureFillsTheDrawableItReallyHasAndClicksLandOnIt)
{
    ASSERT_NO_FATAL_FAILURE(ExpectCornersFillTheWindow(engine_, sdl_));

    // A click on the window's centre and one near its top-right corner land
    // at the same places of the virtual screen.
    g_fullScreenEngine = engine_;
    g_pressSeen = false;
    engine_->System_SetStateFunc(ENG_STATE_FRAMEFUNC, ReadPress);
    for (const auto& [x, y] : {std::pair{400, 300}, std::pair{790, 10}}) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        g_pressSeen = false;
        EXPECT_TRUE(engine_->System_Start());
        ASSERT_TRUE(g_pressSeen);
        EXPECT_NEAR(g_pressX, static_cast<float>(x), 0.5f);
        EXPECT_NEAR(g_pressY, static_cast<float>(y), 0.5f);
    }
}

// Back from a full screen that never came, SDL goes on reporting the
// desktop's size: the window, still 800 x 600, gets the whole picture, and
// neither state says full screen is shown.
TEST_F(FullScreenTest, BackInAWindowThePictureStillFillsTheDrawableItReallyHas)
{
    EXPECT_FALSE(engine_->System_GetStateBool(ENG_STATE_WINDOWED));
    EXPECT_FALSE(engine_->System_GetStateBool(ENG_STATE_FULLSCREENSHOWN)) << "the window kept its size";
    ASSERT_NO_FATAL_FAILURE(ExpectCornersFillTheWindow(engine_, sdl_));
    engine_->System_SetStateBool(ENG_STATE_WINDOWED, true);
    EXPECT_TRUE(engine_->System_GetStateBool(ENG_STATE_WINDOWED));
    EXPECT_FALSE(engine_->System_GetStateBool(ENG_STATE_FULLSCREENSHOWN));
    for (int frame = 0; frame < 2; ++frame)
        ASSERT_NO_FATAL_FAILURE(ExpectCornersFillTheWindow(engine_, sdl_)) << "frame " << frame;
}

}  // namespace

// Frames of the screen drawn scaled straight into a window whose drawable
// differs from the virtual screen: the letterbox and its black bars, clears,
// clip rectangles and point sprites at window resolution, and the screen
// read back at the virtual size.
#include "tests/platform/engine/EngineFixture.h"

#include "platform/GlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// A rectangle of the virtual screen and the colour it shows, painted in
// order over the black a frame starts with.
struct Region {
    float x, y, w, h;
    Rgba colour;
};

// Checks every pixel of the window's picture (w x h, top row first) against
// the regions: black outside the letterbox, inside it the colour of the last
// region under the pixel's centre; pixels within a window pixel of a
// region's edge are left out. Returns a failure naming the first few
// mismatches.
::testing::AssertionResult ShowsRegions(const std::vector<uint32_t>& shown, int w, int h, int sw, int sh,
                                        const std::vector<Region>& regions)
{
    const GlRenderer::Rect r = GlRenderer::Letterbox(w, h, sw, sh);
    // One window pixel in virtual pixels.
    const double margin = static_cast<double>(sw) / r.w;
    int bad = 0;
    std::string first;
    auto report = [&](int x, int y, const std::string& what) {
        if (++bad <= 5)
            first += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + what + ";";
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t pixel = shown[static_cast<size_t>(y) * w + x];
            if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) {
                if ((pixel & 0xFFFFFF) != 0)
                    report(x, y, "bar not black");
                continue;
            }
            const double vx = (x + 0.5 - r.x) * sw / r.w, vy = (y + 0.5 - r.y) * sh / r.h;
            Rgba expected{0, 0, 0, -1};
            bool edge = false;
            for (const Region& region : regions) {
                const struct {
                    double x, y, w, h;
                } g{region.x, region.y, region.w, region.h};
                const bool inX = vx > g.x - margin && vx < g.x + g.w + margin;
                const bool inY = vy > g.y - margin && vy < g.y + g.h + margin;
                const bool wellInside =
                    vx > g.x + margin && vx < g.x + g.w - margin && vy > g.y + margin && vy < g.y + g.h - margin;
                if (wellInside) {
                    expected = region.colour;
                    edge = false;
                } else if (inX && inY) {
                    edge = true;
                }
            }
            if (edge)
                continue;
            if (const auto near = NearColour(pixel, expected, 2); !near)
                report(x, y, near.message());
        }
    if (bad == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << bad << " pixels off:" << first;
}

// An engine started full screen on the headless desktop (larger than the
// virtual screen), which later frames may shrink as a window.
class LargeWindowTest : public RealEngineTest {
protected:
    void Configure() override { engine_->System_SetStateBool(ENG_STATE_WINDOWED, false); }

    void SetUp() override
    {
        RealEngineTest::SetUp();
        if (HasFatalFailure())
            return;
        window_ = static_cast<SDL_Window*>(engine_->System_GetStateHwnd(ENG_STATE_HWND));
        ASSERT_NE(window_, nullptr);
        sw_ = engine_->System_GetStateInt(ENG_STATE_SCREENWIDTH);
        sh_ = engine_->System_GetStateInt(ENG_STATE_SCREENHEIGHT);
        // A frame tells the drawable's size.
        ASSERT_TRUE(engine_->Gfx_BeginScene(0));
        engine_->Gfx_EndScene();
        std::vector<uint32_t> shown;
        ASSERT_TRUE(sdl_->ReadWindowPixels(shown, &desktopW_, &desktopH_));
        if (desktopW_ <= sw_ || desktopH_ <= sh_)
            GTEST_SKIP() << "the video driver's desktop is no larger than the virtual screen";
    }

    // The window's sizes a test runs through: the full-screen desktop, then
    // windows within its surface (the headless driver keeps the surface of
    // the first size) of both wider and taller aspects, larger and smaller
    // than the virtual screen.
    struct Size {
        int w, h;
    };
    std::vector<Size> Sizes() const
    {
        return {{desktopW_, desktopH_}, {desktopW_, sh_ + 100}, {sw_ + 100, desktopH_}, {800, 450}, {333, 250}};
    }
    // Makes the window w x h (windowed unless it is the desktop's size).
    void Resize(const Size& s)
    {
        if (s.w == desktopW_ && s.h == desktopH_)
            return;
        engine_->System_SetStateBool(ENG_STATE_WINDOWED, true);
        SDL_SetWindowSize(window_, s.w, s.h);
    }
    std::vector<uint32_t> Shown(const Size& s)
    {
        std::vector<uint32_t> shown;
        int w = 0, h = 0;
        EXPECT_TRUE(sdl_->ReadWindowPixels(shown, &w, &h));
        EXPECT_EQ(w, s.w);
        EXPECT_EQ(h, s.h);
        return shown;
    }

    SDL_Window* window_ = nullptr;
    int sw_ = 0, sh_ = 0;
    int desktopW_ = 0, desktopH_ = 0;
};

TEST_F(LargeWindowTest, ClearsInsideTheSceneFillTheLetterboxAndLeaveTheBarsBlack)
{
    for (const Size& s : Sizes()) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Resize(s);
        ASSERT_TRUE(engine_->Gfx_BeginScene(0));
        engine_->Gfx_Clear(0xFF336699);
        // A clip rectangle reaching past the screen's corner is cut at the
        // screen's edge, not at the window's.
        engine_->Gfx_SetClipping(-50, 500, 300, 200);
        engine_->Gfx_Clear(0xFF00FF00);
        engine_->Gfx_SetClipping(0, 0, 0, 0);
        engine_->Gfx_EndScene();
        ASSERT_EQ(sdl_->ScreenDrawnScaled(), s.w != sw_ || s.h != sh_);
        EXPECT_TRUE(ShowsRegions(Shown(s), s.w, s.h, sw_, sh_,
                                 {{0, 0, 800, 600, {0x33, 0x66, 0x99, -1}}, {0, 500, 250, 100, {0, 255, 0, -1}}}));
    }
}

TEST_F(LargeWindowTest, QuadsClipsAndSpritesLandWhereTheyBelongInTheLetterbox)
{
    for (const Size& s : Sizes()) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Resize(s);
        ASSERT_TRUE(engine_->Gfx_BeginScene(0));
        const EngineQuad white = MakeQuad(100, 100, 200, 100, 0, BLEND_DEFAULT, 0xFFFFFFFF);
        engine_->Gfx_RenderQuad(&white);
        // Only the clip rectangle's part of the red quad shows.
        engine_->Gfx_SetClipping(400, 50, 150, 120);
        const EngineQuad red = MakeQuad(350, 0, 300, 300, 0, BLEND_DEFAULT, 0xFFFF0000);
        engine_->Gfx_RenderQuad(&red);
        engine_->Gfx_SetClipping(0, 0, 0, 0);
        // A quad across the screen's left edge stops at it.
        const EngineQuad blue = MakeQuad(-100, 400, 200, 100, 0, BLEND_DEFAULT, 0xFF0000FF);
        engine_->Gfx_RenderQuad(&blue);
        // A sprite of 60 virtual pixels covers 60 virtual pixels, and one
        // across the top-right corner does not spill into the bars. (Mesa's
        // software renderer lets a point sprite spill one row past the lower
        // edge of the scissor in the window's rows, whatever the scale, so
        // the corner checked is the top one.)
        int max = 0;
        auto* pts =
            static_cast<EnginePointVertex*>(engine_->Gfx_StartBatch(ENG_PRIM_POINTSPRITES, 0, BLEND_DEFAULT, &max));
        ASSERT_NE(pts, nullptr);
        pts[0] = {650, 450, 60, 0xFF00FF00};
        pts[1] = {790, 10, 60, 0xFFFFFF00};
        engine_->Gfx_FinishBatch(2);
        engine_->Gfx_EndScene();
        EXPECT_TRUE(ShowsRegions(Shown(s), s.w, s.h, sw_, sh_,
                                 {{100, 100, 200, 100, {255, 255, 255, -1}},
                                  {400, 50, 150, 120, {255, 0, 0, -1}},
                                  {0, 400, 100, 100, {0, 0, 255, -1}},
                                  {620, 420, 60, 60, {0, 255, 0, -1}},
                                  {760, 0, 40, 40, {255, 255, 0, -1}}}));
    }
}

// The screen read back (what screenshots save) has the virtual size and
// the frame's picture, without the bars, whatever the window's size.
TEST_F(LargeWindowTest, TheScreenReadBackHasTheVirtualSizeAndPicture)
{
    for (const Size& s : Sizes()) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Resize(s);
        ASSERT_TRUE(engine_->Gfx_BeginScene(0));
        engine_->Gfx_Clear(0xFF336699);
        const EngineQuad white = MakeQuad(100, 100, 200, 100, 0, BLEND_DEFAULT, 0xFFFFFFFF);
        const EngineQuad red = MakeQuad(700, 0, 100, 100, 0, BLEND_DEFAULT, 0xFFFF0000);
        const EngineQuad green = MakeQuad(0, 500, 100, 100, 0, BLEND_DEFAULT, 0xFF00FF00);
        for (const EngineQuad* q : {&white, &red, &green})
            engine_->Gfx_RenderQuad(q);
        engine_->Gfx_EndScene();
        std::vector<uint32_t> screen;
        int w = 0, h = 0;
        ASSERT_TRUE(sdl_->ReadScreenPixels(screen, &w, &h));
        ASSERT_EQ(w, sw_);
        ASSERT_EQ(h, sh_);
        ASSERT_EQ(screen.size(), static_cast<size_t>(w) * h);
        auto at = [&](int x, int y) { return screen[static_cast<size_t>(y) * w + x]; };
        // The corners are the picture's, not a bar's.
        EXPECT_TRUE(NearColour(at(0, 0), {0x33, 0x66, 0x99, -1}));
        EXPECT_TRUE(NearColour(at(799, 0), {255, 0, 0, -1}));
        EXPECT_TRUE(NearColour(at(0, 599), {0, 255, 0, -1}));
        EXPECT_TRUE(NearColour(at(799, 599), {0x33, 0x66, 0x99, -1}));
        // Inside and just beside the white quad's edges.
        for (auto [x, y] : {std::pair{102, 102}, {297, 197}, {200, 150}})
            EXPECT_TRUE(NearColour(at(x, y), {255, 255, 255, -1})) << x << "," << y;
        for (auto [x, y] : {std::pair{97, 150}, {303, 150}, {200, 97}, {200, 203}})
            EXPECT_TRUE(NearColour(at(x, y), {0x33, 0x66, 0x99, -1})) << x << "," << y;
    }
}

TEST(ResampleTest, ShrinksByAreaGrowsLinearlyAndCopiesTheSameSize)
{
    const uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;
    struct Case {
        const char* name;
        int srcW, srcH;
        std::vector<uint32_t> src;
        int dstW, dstH;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"same size",
         2,
         2,
         {0x01020304u, 0x05060708u, 0x090A0B0Cu, 0x0D0E0F10u},
         2,
         2,
         {0x01020304u, 0x05060708u, 0x090A0B0Cu, 0x0D0E0F10u}},
        // Each pair of columns averaged; the alpha too.
        {"halved", 4, 1, {black, white, 0x00000000u, 0xFF0000FFu}, 2, 1, {0xFF808080u, 0x80000080u}},
        // Three pixels into two: the middle one shared half and half.
        {"two thirds", 3, 1, {0xFF000000u, 0xFF000090u, 0xFF0000F0u}, 2, 1, {0xFF000030u, 0xFF0000D0u}},
        // Doubled: pixel centres at a quarter and three quarters between
        // the source's; the outer ones clamp to the edge.
        {"doubled", 2, 1, {0xFF000000u, 0xFF000080u}, 4, 1, {0xFF000000u, 0xFF000020u, 0xFF000060u, 0xFF000080u}},
        {"doubled down", 1, 2, {0xFF000000u, 0xFF000080u}, 1, 4, {0xFF000000u, 0xFF000020u, 0xFF000060u, 0xFF000080u}},
        // A source too small for its size gives black, not a read past it.
        {"short source", 4, 4, {white}, 2, 2, {0, 0, 0, 0}},
        {"empty source", 0, 0, {}, 2, 1, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> dst;
        GlRenderer::Resample(c.src, c.srcW, c.srcH, c.dstW, c.dstH, dst);
        ASSERT_EQ(dst.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < dst.size(); ++i)
            EXPECT_TRUE(NearColour(dst[i], ChannelsOf(c.expected[i]), 1)) << c.name << " pixel " << i;
    }
}

}  // namespace

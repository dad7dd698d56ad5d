// The renderer played on a render thread: the same pictures as on the
// caller's thread, calls taking effect in the order they were made, and the
// same answers to calls that cannot be done.
#include "tests/platform/engine/EngineFixture.h"

#include "platform/LeakReports.h"
#include "platform/RenderThread.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kW = 320;
constexpr int kH = 240;

// A hidden window with a GL 3.3 context, current on this thread.
class GlWindow {
public:
    explicit GlWindow(const char* title)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        m_video = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        m_window = SDL_CreateWindow(title, 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!m_window)
            return;
        m_context = SDL_GL_CreateContext(m_window);
        // The driver's own leaks are reported under its name, as the engine
        // arranges for itself.
        if (m_context)
            KeepLoadedLibrariesForLeakReports();
    }
    ~GlWindow()
    {
        if (m_context)
            SDL_GL_DeleteContext(m_context);
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Window() const { return m_window; }
    // Null when the window or its context could not be made.
    SDL_GLContext Context() const { return m_context; }

private:
    bool m_video = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

// A hidden window with a GL 3.3 context and a renderer on it, played on a
// thread of its own or on this one.
class Session {
public:
    // With `holdWarming` the renderer's warming is held from its start;
    // without `keepMapped` its vertex buffers are mapped batch by batch, as
    // on a GL without persistent mappings.
    explicit Session(bool threaded, bool holdWarming = false, bool keepMapped = true) : m_gl("render thread")
    {
        if (!m_gl.Context())
            return;
        std::string error;
        renderer.HoldWarming(holdWarming);
        renderer.AllowPersistentBuffers(keepMapped);
        m_ready = renderer.Init(m_gl.Window(), m_gl.Context(), kW, kH, threaded, &error);
    }
    // The renderer's GL objects go before the context they belong to.
    ~Session() { renderer.Shutdown(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Ready() const { return m_ready; }

    EngTexture Solid(int w, int h, uint32_t argb)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, argb);
        return renderer.CreateTexture(w, h, pixels.data());
    }

    std::vector<uint32_t> Screen()
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(renderer.ReadScreen(pixels));
        return pixels;
    }

private:
    // Made before the renderer and gone after it: the renderer lives on its
    // context.
    GlWindow m_gl;

public:
    RenderThread renderer;

private:
    bool m_ready = false;
};

uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
{
    return pixels.at(static_cast<size_t>(y) * kW + x);
}

// Two frames using every kind of drawing call; the screen after them.
std::vector<uint32_t> DrawEverything(Session& s)
{
    RenderThread& r = s.renderer;
    const EngTexture red = s.Solid(8, 8, 0xFFFF0000);
    const EngTexture green = s.Solid(4, 4, 0x8000FF00);
    std::vector<uint32_t> gradient(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            gradient[static_cast<size_t>(y) * 64 + x] = Argb(255, x * 4, y * 4, 128);
    const EngTexture large = r.CreateTexture(64, 64, gradient.data());
    const EngTarget target = r.CreateTarget(32, 32);
    EXPECT_TRUE(red && green && large && target);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_TRUE(r.BeginScene(target, 0, 0, false));
        r.Clear(0xFF0000FF);
        const EngineQuad inTarget = MakeQuad(8, 8, 16, 16, red, BLEND_DEFAULT, 0xFFFFFFFF);
        r.RenderQuad(inTarget);
        r.EndScene();

        EXPECT_TRUE(r.BeginScene(0, kW, kH, false));
        r.Clear(0xFF202020);
        r.RenderQuad(MakeQuad(10, 10, 100, 80, large, BLEND_DEFAULT, 0xFFFFFFFF));
        r.RenderQuad(MakeQuad(60, 40, 60, 60, green, BLEND_DEFAULT | BLEND_COLORADD, 0xFF400000));
        r.RenderQuad(MakeQuad(130, 10, 64, 64, r.TargetTexture(target), BLEND_DEFAULT, 0xFFFFFFFF));
        r.SetClipping(200, 0, 60, 240);
        r.SetTransform(230, 120, 230, 120, 0.5f, 1.5f, 1.0f);
        r.RenderQuad(MakeQuad(200, 100, 60, 40, red, BLEND_DEFAULT, 0xFFFFFFFF));
        r.SetTransform(0, 0, 0, 0, 0, 1, 1);
        r.SetClipping(0, 0, 0, 0);
        int max = 0;
        auto* v = static_cast<EngineVertex*>(r.StartBatch(ENG_PRIM_QUADS, green, BLEND_ALPHAADD, &max));
        EXPECT_NE(v, nullptr);
        if (v) {
            for (int i = 0; i < 3; ++i) {
                const EngineQuad q = MakeQuad(20.0f + 30 * i, 150, 20, 20, green, BLEND_ALPHAADD, 0xFFFFFFFF);
                std::copy(q.v, q.v + 4, v + 4 * i);
            }
            r.FinishBatch(3);
        }
        auto* p = static_cast<EnginePointVertex*>(r.StartBatch(ENG_PRIM_POINTSPRITES, red, BLEND_DEFAULT, &max));
        EXPECT_NE(p, nullptr);
        if (p) {
            p[0] = {150, 200, 16, 0xFFFFFFFF};
            p[1] = {190, 200, 8, 0xFF00FF00};
            r.FinishBatch(2);
        }
        r.RenderLine(10, 230, 300, 230, 0xFFFFFF00, 0.5f);
        r.EndScene();
    }
    return s.Screen();
}

// The warming held from the renderer's start draws nothing, whatever the
// frames and calls meanwhile, so that none of them waits for its shader
// compiles; let go, it starts while the thread is idle, and holding it
// again stops it before its next draw.
TEST(RenderThreadTest, HeldWarmingDrawsNothingUntilItIsLetGo)
{
    Session s(true, true);
    ASSERT_TRUE(s.Ready());
    ASSERT_TRUE(s.renderer.Threaded());
    RenderThread& r = s.renderer;
    const EngTexture red = s.Solid(8, 8, 0xFFFF0000);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
        r.RenderQuad(MakeQuad(10, 10, 20, 20, red, BLEND_DEFAULT, 0xFFFFFFFF));
        r.EndScene();
        r.Played();
        SDL_Delay(20);
        EXPECT_EQ(r.WarmStepsDone(), 0) << frame;
    }
    r.HoldWarming(false);
    // Each step is one draw (a shader compile); the first comes as soon as
    // the thread finds nothing to do.
    int done = 0;
    for (int wait = 0; wait < 1000 && done == 0; ++wait) {
        SDL_Delay(10);
        done = r.WarmStepsDone();
    }
    EXPECT_GT(done, 0);
    r.HoldWarming(true);
    const int held = r.WarmStepsDone();
    SDL_Delay(50);
    EXPECT_EQ(r.WarmStepsDone(), held);
}

// Without a thread nothing is idle to warm between frames: the warming
// runs whole on the caller's thread as the renderer is set up or as it is
// let go, up to the steps it is held after, so that no frame compiles a
// state variant first; frames drawn after it look as those of a renderer
// that never warmed.
TEST(RenderThreadTest, InlineRendererWarmsAtOnceWhereTheWarmingIsNotHeld)
{
    Session warmed(false);
    ASSERT_TRUE(warmed.Ready());
    ASSERT_FALSE(warmed.renderer.Threaded());
    const int all = warmed.renderer.WarmStepsDone();
    EXPECT_GT(all, GlRenderer::kFirstFrameWarmSteps);
    const std::vector<uint32_t> warmedScreen = DrawEverything(warmed);
    EXPECT_EQ(warmed.renderer.WarmStepsDone(), all);

    Session held(false, true);
    ASSERT_TRUE(held.Ready());
    RenderThread& r = held.renderer;
    EXPECT_EQ(r.WarmStepsDone(), 0);
    EXPECT_EQ(DrawEverything(held), warmedScreen);
    EXPECT_EQ(r.WarmStepsDone(), 0);
    r.HoldWarming(true, GlRenderer::kFirstFrameWarmSteps);
    EXPECT_EQ(r.WarmStepsDone(), GlRenderer::kFirstFrameWarmSteps);
    r.HoldWarming(false);
    EXPECT_EQ(r.WarmStepsDone(), all);
    EXPECT_EQ(DrawEverything(held), warmedScreen);
}

// The engine asked to warm after its first frame: while the start-up
// draws and loads, only what a first frame draws is warmed (and a texture
// made meanwhile does not wait for it), and the rest of the warming starts
// once System_Start has shown its first frame.
class WarmAfterFirstFrameTest : public RealEngineTest {
protected:
    void Configure() override { engine_->System_SetStateBool(ENG_STATE_WARMAFTERFIRSTFRAME, true); }
};

IEngine* g_warmEngine = nullptr;
int g_warmFrames = 0;
int g_warmedInFirstFrame = -1;

bool DrawTwoFrames()
{
    auto* sdl = dynamic_cast<SdlEngine*>(g_warmEngine);
    if (g_warmFrames == 0 && sdl)
        g_warmedInFirstFrame = sdl->WarmStepsDone();
    if (g_warmEngine->Gfx_BeginScene(0)) {
        const EngineQuad quad = MakeQuad(10, 10, 50, 50, 0, BLEND_DEFAULT, 0xFFFF0000);
        g_warmEngine->Gfx_RenderQuad(&quad);
        g_warmEngine->Gfx_EndScene();
    }
    return ++g_warmFrames >= 2;
}

TEST_F(WarmAfterFirstFrameTest, WarmingStartsOnceTheFirstFrameIsShown)
{
    EXPECT_TRUE(engine_->System_GetStateBool(ENG_STATE_WARMAFTERFIRSTFRAME));
    const EngTexture texture = MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
    EXPECT_NE(texture, 0u);
    int before = 0;
    for (int wait = 0; wait < 1000 && before < GlRenderer::kFirstFrameWarmSteps; ++wait) {
        SDL_Delay(10);
        before = sdl_->WarmStepsDone();
    }
    EXPECT_EQ(before, GlRenderer::kFirstFrameWarmSteps);
    // Time for the render thread to find itself idle again: held there.
    SDL_Delay(50);
    EXPECT_EQ(sdl_->WarmStepsDone(), GlRenderer::kFirstFrameWarmSteps);
    g_warmEngine = engine_;
    g_warmFrames = 0;
    engine_->System_SetStateFunc(ENG_STATE_FRAMEFUNC, DrawTwoFrames);
    ASSERT_TRUE(engine_->System_Start());
    EXPECT_EQ(g_warmFrames, 2);
    EXPECT_EQ(g_warmedInFirstFrame, GlRenderer::kFirstFrameWarmSteps);
    int done = 0;
    for (int wait = 0; wait < 1000 && done <= GlRenderer::kFirstFrameWarmSteps; ++wait) {
        SDL_Delay(10);
        done = sdl_->WarmStepsDone();
    }
    EXPECT_GT(done, GlRenderer::kFirstFrameWarmSteps);
    engine_->Texture_Free(texture);
}

class RenderThreadModes : public ::testing::TestWithParam<bool> {};

TEST(RenderThreadTest, FramesPlayedOnTheThreadLookAsFramesDrawnOnTheCallersThread)
{
    std::vector<uint32_t> inline_, threaded, mappedPerBatch;
    {
        Session s(false);
        ASSERT_TRUE(s.Ready());
        ASSERT_FALSE(s.renderer.Threaded());
        inline_ = DrawEverything(s);
    }
    {
        Session s(true);
        ASSERT_TRUE(s.Ready());
        ASSERT_TRUE(s.renderer.Threaded());
        threaded = DrawEverything(s);
    }
    {
        // The same with the vertex buffers mapped batch by batch.
        Session s(true, false, false);
        ASSERT_TRUE(s.Ready());
        EXPECT_FALSE(s.renderer.BuffersStayMapped());
        mappedPerBatch = DrawEverything(s);
    }
    EXPECT_TRUE(mappedPerBatch == threaded);
    ASSERT_EQ(inline_.size(), static_cast<size_t>(kW) * kH);
    ASSERT_EQ(threaded.size(), inline_.size());
    // The picture is not empty: the background, the big texture's
    // gradient and the render target's red square on blue all show.
    EXPECT_TRUE(NearColour(At(threaded, 300, 100), {32, 32, 32, 255}));
    EXPECT_TRUE(NearColour(At(threaded, 12, 12), {8, 8, 128, 255}, 10));
    EXPECT_TRUE(NearColour(At(threaded, 162, 42), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColour(At(threaded, 134, 14), {0, 0, 255, 255}));
    size_t differing = 0;
    for (size_t i = 0; i < inline_.size(); ++i)
        differing += inline_[i] != threaded[i];
    EXPECT_EQ(differing, 0u);
}

TEST_P(RenderThreadModes, ATextureFreedAfterAFrameThatDrawsItIsFreedAfterTheFrameIsDrawn)
{
    Session s(GetParam());
    ASSERT_TRUE(s.Ready());
    RenderThread& r = s.renderer;
    const EngTexture red = s.Solid(8, 8, 0xFFFF0000);
    const EngTarget target = r.CreateTarget(16, 16);
    ASSERT_NE(target, 0u);
    // A target's scene waits for the next frame of the screen to be played.
    ASSERT_TRUE(r.BeginScene(target, 0, 0, false));
    r.RenderQuad(MakeQuad(0, 0, 16, 16, red, BLEND_DEFAULT, 0xFFFFFFFF));
    r.EndScene();
    r.FreeTexture(red);
    ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
    r.RenderQuad(MakeQuad(0, 0, 50, 50, r.TargetTexture(target), BLEND_DEFAULT, 0xFFFFFFFF));
    r.EndScene();
    // Drawn red, not as an unknown texture's white.
    EXPECT_TRUE(NearColour(At(s.Screen(), 25, 25), {255, 0, 0, 255}));
    EXPECT_EQ(r.TextureWidth(red, false), 0);
    EXPECT_EQ(r.TextureHeight(red, false), 0);
}

TEST_P(RenderThreadModes, ALockSeesWhatATargetsSceneDrewAndItsWritesReachTheNextFrame)
{
    Session s(GetParam());
    ASSERT_TRUE(s.Ready());
    RenderThread& r = s.renderer;
    const EngTarget target = r.CreateTarget(16, 16);
    ASSERT_NE(target, 0u);
    const EngTexture drawn = r.TargetTexture(target);
    EXPECT_EQ(r.TextureWidth(drawn, false), 16);
    ASSERT_TRUE(r.BeginScene(target, 0, 0, false));
    r.Clear(0xFF00FF00);
    r.EndScene();  // a target's scene: still to be played when the lock comes
    const uint32_t* seen = r.LockTexture(drawn, true, 0, 0, 0, 0);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(NearColour(seen[5 * 16 + 5], {0, 255, 0, 255}));
    r.UnlockTexture(drawn);

    const EngTexture tex = s.Solid(4, 4, 0xFF000000);
    uint32_t* pixels = r.LockTexture(tex, false, 0, 0, 4, 4);
    ASSERT_NE(pixels, nullptr);
    std::fill(pixels, pixels + 16, 0xFF0000FFu);
    r.UnlockTexture(tex);
    ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
    r.RenderQuad(MakeQuad(0, 0, 40, 40, tex, BLEND_DEFAULT, 0xFFFFFFFF));
    r.EndScene();
    EXPECT_TRUE(NearColour(At(s.Screen(), 20, 20), {0, 0, 255, 255}));
}

TEST_P(RenderThreadModes, CallsThatCannotBeDoneAreAnsweredAsTheRendererAnswersThem)
{
    Session s(GetParam());
    ASSERT_TRUE(s.Ready());
    RenderThread& r = s.renderer;
    int max = -1;
    EXPECT_EQ(r.StartBatch(ENG_PRIM_QUADS, 0, BLEND_DEFAULT, &max), nullptr) << "outside a scene";
    EXPECT_EQ(max, 0);
    EXPECT_FALSE(r.BeginScene(12345, 0, 0, false)) << "unknown target";
    EXPECT_FALSE(r.InScene());
    ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
    EXPECT_TRUE(r.InScene());
    EXPECT_FALSE(r.BeginScene(0, kW, kH, false)) << "a scene is already begun";
    max = -1;
    EXPECT_EQ(r.StartBatch(99, 0, BLEND_DEFAULT, &max), nullptr) << "unknown primitive";
    EXPECT_EQ(max, 0);
    r.EndScene();
    EXPECT_FALSE(r.InScene());

    // Freeing a target ends its scene.
    const EngTarget target = r.CreateTarget(8, 8);
    ASSERT_TRUE(r.BeginScene(target, 0, 0, false));
    r.FreeTarget(target);
    EXPECT_FALSE(r.InScene());
    EXPECT_FALSE(r.BeginScene(target, 0, 0, false)) << "freed target";
    EXPECT_EQ(r.TargetTexture(target), 0u);
    EXPECT_EQ(r.CreateTexture(0, 5, nullptr), 0u);
}

// A texture's bytes count against the budget of the textures alive from
// the moment it is asked for, not when the render thread makes it: the
// textures asked for inside a scene are made only as its frame is played,
// and one past the budget is refused at once all the same. A texture freed
// gives its room back. (Textures without pixels: the GL only reserves
// their storage; on this thread's renderer a texture is made as it is
// asked for, so only the render thread's case is played.)
TEST(RenderThreadTest, TexturesAskedForCountAgainstTheBudgetBeforeTheyAreMade)
{
    Session s(true);
    ASSERT_TRUE(s.Ready());
    RenderThread& r = s.renderer;
    constexpr int kSide = 4096;
    constexpr uint64_t kEach = uint64_t{kSide} * kSide * 4;
    ASSERT_TRUE(r.TextureFits(kSide, kSide));
    const uint64_t fit = (ENG_TEXTURE_BUDGET_BYTES - r.LiveTextureBytes()) / kEach;
    ASSERT_GT(fit, 0u);
    ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
    std::vector<EngTexture> made;
    for (uint64_t i = 0; i < fit; ++i)
        made.push_back(r.CreateTexture(kSide, kSide, nullptr));
    EXPECT_EQ(std::count(made.begin(), made.end(), EngTexture{0}), 0);
    EXPECT_FALSE(r.TextureFits(kSide, kSide));
    EXPECT_EQ(r.CreateTexture(kSide, kSide, nullptr), 0u) << "past the budget";
    r.EndScene();
    EXPECT_EQ(r.TextureWidth(made.back(), true), kSide);
    r.FreeTexture(made.back());
    made.back() = r.CreateTexture(kSide, kSide, nullptr);
    EXPECT_NE(made.back(), 0u) << "the room of a texture freed";
    for (const EngTexture tex : made)
        r.FreeTexture(tex);
}

// Quads drawn one after another go to the renderer as one run: each quad
// is still drawn with its own texture, whether it repeats the texture of
// the quad before, takes another, or one whose handle shares the place of
// another in the renderer's cache of drawn textures; plain and unknown
// textures draw white, and quads that change no pixel or lie outside the
// picture are not queued.
TEST_P(RenderThreadModes, EachQuadOfARunIsDrawnWithItsOwnTexture)
{
    Session s(GetParam());
    ASSERT_TRUE(s.Ready());
    RenderThread& r = s.renderer;
    // Handles are given out in turn: the first and the 257th share their
    // place in a cache of 256.
    std::vector<EngTexture> textures;
    for (int i = 0; i <= 256; ++i)
        textures.push_back(s.Solid(4, 4, i == 0 ? 0xFFFF0000 : i == 256 ? 0xFF0000FF : 0xFF00FF00));
    const EngTexture red = textures[0], green = textures[1], blue = textures[256];
    ASSERT_EQ(blue - red, 256u);
    struct Case {
        EngTexture tex;
        uint32_t colour;
        float x;  // the cell's left edge
        bool queued;
        Rgba seen;
    };
    const Rgba background{32, 32, 32, 255};
    const Case cases[] = {
        {red, 0xFFFFFFFF, 10, true, {255, 0, 0, 255}},
        {red, 0xFFFFFFFF, 40, true, {255, 0, 0, 255}},
        {blue, 0xFFFFFFFF, 70, true, {0, 0, 255, 255}},
        {red, 0xFFFFFFFF, 100, true, {255, 0, 0, 255}},
        {green, 0xFFFFFFFF, 130, true, {0, 255, 0, 255}},
        {0, 0xFF808080, 160, true, {128, 128, 128, 255}},
        {99999, 0xFFFFFFFF, 190, true, {255, 255, 255, 255}},
        {blue, 0xFFFFFFFF, 220, true, {0, 0, 255, 255}},
        {red, 0x00FFFFFF, 250, false, background},
        {red, 0xFFFFFFFF, -100, false, background},
        {blue, 0xFFFFFFFF, 280, true, {0, 0, 255, 255}},
    };
    const uint64_t queuedBefore = r.QuadsQueued();
    ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
    r.Clear(0xFF202020);
    uint64_t queued = 0;
    for (const Case& c : cases) {
        r.RenderQuad(MakeQuad(c.x, 10, 20, 20, c.tex, BLEND_DEFAULT, c.colour));
        queued += c.queued ? 1 : 0;
    }
    r.EndScene();
    const std::vector<uint32_t> screen = s.Screen();
    for (const Case& c : cases) {
        if (c.x >= 0) {
            EXPECT_TRUE(NearColour(At(screen, static_cast<int>(c.x) + 10, 20), c.seen))
                << "texture " << c.tex << " at " << c.x;
        }
    }
    EXPECT_EQ(r.QuadsQueued() - queuedBefore, queued);
}

// A texture is made without the caller waiting for the render thread:
// made outside a scene, inside one, or behind a target's scene still to be
// handed over, with pixels copied from the caller's memory (written over
// at once afterwards) or handed over, or with none. Its size is known at
// once, its handle is its own, and what comes after sees it: the frame that
// draws it and a lock that reads it.
TEST_P(RenderThreadModes, ATextureMadeIsThereForWhateverComesAfterIt)
{
    Session s(GetParam());
    ASSERT_TRUE(s.Ready());
    RenderThread& r = s.renderer;
    enum class Where { OutsideScene, InScene, BehindATargetsScene };
    enum class Pixels { Copied, HandedOver, None };
    struct Case {
        Where where;
        Pixels pixels;
        int w, h;
        uint32_t colour;
    };
    const Case cases[] = {
        {Where::OutsideScene, Pixels::Copied, 6, 5, 0xFFFF0000},
        {Where::OutsideScene, Pixels::HandedOver, 7, 3, 0xFF00FF00},
        {Where::OutsideScene, Pixels::None, 4, 4, 0},
        {Where::InScene, Pixels::Copied, 5, 9, 0xFF0000FF},
        {Where::InScene, Pixels::HandedOver, 3, 3, 0xFFFFFF00},
        {Where::BehindATargetsScene, Pixels::Copied, 8, 2, 0xFF00FFFF},
        {Where::BehindATargetsScene, Pixels::None, 2, 8, 0},
        // Larger than an atlas page takes: a GL texture of its own.
        {Where::OutsideScene, Pixels::Copied, GlRenderer::kAtlasMaxSide + 1, 2, 0xFFFF00FF},
    };
    const EngTarget target = r.CreateTarget(8, 8);
    ASSERT_NE(target, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.where) << "/" << static_cast<int>(c.pixels) << " " << c.w
                                        << "x" << c.h);
        if (c.where == Where::BehindATargetsScene) {
            ASSERT_TRUE(r.BeginScene(target, 0, 0, false));
            r.Clear(0xFF808080);
            r.EndScene();
        } else if (c.where == Where::InScene) {
            ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
            r.Clear(0xFF202020);
        }
        std::vector<uint32_t> pixels(static_cast<size_t>(c.w) * c.h, c.colour);
        EngTexture tex = 0;
        if (c.pixels == Pixels::Copied) {
            tex = r.CreateTexture(c.w, c.h, pixels.data());
            std::fill(pixels.begin(), pixels.end(), 0xFF123456u);
        } else if (c.pixels == Pixels::HandedOver) {
            tex = r.CreateTexture(c.w, c.h, std::move(pixels));
        } else {
            tex = r.CreateTexture(c.w, c.h, nullptr);
        }
        ASSERT_NE(tex, 0u);
        EXPECT_NE(tex, r.TargetTexture(target));
        EXPECT_EQ(r.TextureWidth(tex, false), c.w);
        EXPECT_EQ(r.TextureHeight(tex, false), c.h);
        if (c.where != Where::InScene) {
            ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
            r.Clear(0xFF202020);
        }
        r.RenderQuad(MakeQuad(10, 10, 40, 40, tex, BLEND_DEFAULT, 0xFFFFFFFF));
        r.EndScene();
        // Transparent black when made without pixels: the background shows.
        const Rgba drawn = c.colour ? ChannelsOf(c.colour) : Rgba{32, 32, 32, 255};
        EXPECT_TRUE(NearColour(At(s.Screen(), 30, 30), drawn));
        const uint32_t* locked = r.LockTexture(tex, true, 0, 0, 0, 0);
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(locked[static_cast<size_t>(c.w) * c.h - 1], c.colour);
        r.UnlockTexture(tex);
        r.FreeTexture(tex);
    }
    // Refused as before: a size no texture may have, or pixels that are not
    // the texture's.
    EXPECT_EQ(r.CreateTexture(0, 4, std::vector<uint32_t>()), 0u);
    EXPECT_EQ(r.CreateTexture(4, 4, std::vector<uint32_t>(15, 0)), 0u);
}

// A renderer used straight on this thread's GL context (a hidden window's).
class RendererSession {
public:
    RendererSession() : m_gl("renderer")
    {
        std::string error;
        m_ready = m_gl.Context() && renderer.Init(kW, kH, &error);
    }
    // The renderer's GL objects go before the context they belong to.
    ~RendererSession() { renderer.Shutdown(); }
    RendererSession(const RendererSession&) = delete;
    RendererSession& operator=(const RendererSession&) = delete;

    bool Ready() const { return m_ready; }

private:
    // Made before the renderer and gone after it: the renderer lives on its
    // context.
    GlWindow m_gl;

public:
    GlRenderer renderer;

private:
    bool m_ready = false;
};

// Textures made together (the render thread makes those queued meanwhile
// so) land where they land made one by one, hold their own pixels, and
// leave each atlas page at the size it reaches texture by texture: on a
// page already in use (with a place freed on it), on new pages, and off
// the pages (too large), with and without pixels.
TEST(RenderThreadTest, TexturesMadeTogetherLandAsTheyDoMadeOneByOne)
{
    struct Size {
        int w, h;
        bool pixels;
    };
    const Size sizes[] = {{30, 20, true},
                          {200, 120, true},
                          {29, 19, true},
                          {400, 400, false},
                          {510, 300, true},
                          {3, 500, true},
                          {GlRenderer::kAtlasMaxSide + 1, 8, true},
                          {500, 500, true},
                          {64, 64, true}};
    const auto colour = [](size_t i) { return Argb(255, static_cast<int>(40 * i % 256), 200, static_cast<int>(i)); };
    struct Made {
        std::vector<EngTexture> textures;
        std::vector<bool> onPage;
        uint64_t glBytes = 0;
    };
    const auto make = [&](GlRenderer& r, bool together) {
        Made made;
        // A page in use, with a place freed on it.
        const std::vector<uint32_t> first(40 * 30, 0xFF102030u);
        const EngTexture kept = r.CreateTexture(40, 30, first.data());
        const EngTexture freed = r.CreateTexture(32, 22, first.data());
        r.FreeTexture(freed);
        std::vector<std::vector<uint32_t>> pixels;
        std::vector<GlRenderer::Reserved> reserved;
        for (size_t i = 0; i < std::size(sizes); ++i) {
            const Size& size = sizes[i];
            pixels.emplace_back(static_cast<size_t>(size.w) * size.h, colour(i));
            const EngTexture tex = r.ReserveTexture(size.w, size.h);
            made.textures.push_back(tex);
            reserved.push_back({tex, size.w, size.h, size.pixels ? pixels.back().data() : nullptr});
        }
        if (together) {
            r.CreateReservedAll(reserved);
        } else {
            for (const GlRenderer::Reserved& one : reserved)
                EXPECT_TRUE(r.CreateReserved(one.tex, one.width, one.height, one.pixels));
        }
        for (size_t i = 0; i < std::size(sizes); ++i) {
            SCOPED_TRACE(testing::Message() << "texture " << i);
            const EngTexture tex = made.textures[i];
            made.onPage.push_back(r.OnAtlasPage(tex));
            const uint32_t* locked = r.LockTexture(tex, true, 0, 0, 0, 0);
            EXPECT_NE(locked, nullptr);
            if (locked) {
                const size_t count = static_cast<size_t>(sizes[i].w) * sizes[i].h;
                const uint32_t expected = sizes[i].pixels ? colour(i) : 0u;
                EXPECT_EQ(std::count(locked, locked + count, expected), static_cast<long>(count));
                r.UnlockTexture(tex);
            }
        }
        const uint32_t* locked = r.LockTexture(kept, true, 0, 0, 0, 0);
        EXPECT_TRUE(locked &&
                    std::count(locked, locked + first.size(), 0xFF102030u) == static_cast<long>(first.size()));
        r.UnlockTexture(kept);
        made.glBytes = r.GlHeldTextureBytes();
        return made;
    };
    Made oneByOne, together;
    {
        RendererSession s;
        ASSERT_TRUE(s.Ready());
        oneByOne = make(s.renderer, false);
    }
    {
        RendererSession s;
        ASSERT_TRUE(s.Ready());
        together = make(s.renderer, true);
    }
    EXPECT_EQ(together.onPage, oneByOne.onPage);
    EXPECT_EQ(together.glBytes, oneByOne.glBytes);
    EXPECT_EQ(std::count(together.onPage.begin(), together.onPage.end(), false), 1);
}

// Frame after frame of large batches, quads one at a time and batches made
// whole by the caller, each drawn from where it lies in the renderer's
// vertex buffer: the buffer fills and starts again from fresh storage
// several times, and every frame shows its own colours.
void DrawFramesOfLargeBatches(Session& s)
{
    RenderThread& r = s.renderer;
    const EngTexture red = s.Solid(8, 8, 0xFFFF0000);
    ASSERT_NE(red, 0u);
    constexpr int kColumns = 80, kRows = 50;  // 4 x 4 pixel cells of the top 320 x 200
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const uint32_t colour = Argb(255, 40 + 17 * frame, 200 - 13 * frame, 7 * frame);
        ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
        r.Clear(0xFF000000);
        if (frame % 2 == 0) {
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kColumns; ++x)
                    r.RenderQuad(MakeQuad(4.0f * x, 4.0f * y, 4, 4, 0, BLEND_DEFAULT, colour));
        } else {
            int max = 0;
            auto* v = static_cast<EngineVertex*>(r.StartBatch(ENG_PRIM_QUADS, 0, BLEND_DEFAULT, &max));
            ASSERT_NE(v, nullptr);
            ASSERT_GE(max, kColumns * kRows);
            for (int y = 0; y < kRows; ++y)
                for (int x = 0; x < kColumns; ++x) {
                    const EngineQuad q = MakeQuad(4.0f * x, 4.0f * y, 4, 4, 0, BLEND_DEFAULT, colour);
                    std::copy(q.v, q.v + 4, v + 4 * (y * kColumns + x));
                }
            r.FinishBatch(kColumns * kRows);
        }
        // A batch of its own after the large one, tinted per frame.
        const uint32_t tint = Argb(255, 255, 0, 255 - 20 * frame);
        r.RenderQuad(MakeQuad(8 * frame, 210, 8, 20, red, BLEND_DEFAULT | BLEND_COLORADD, tint));
        r.EndScene();
        const std::vector<uint32_t> screen = s.Screen();
        const Rgba expected = ChannelsOf(colour);
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{161, 99}, std::pair{318, 198}})
            EXPECT_TRUE(NearColour(At(screen, x, y), {expected.r, expected.g, expected.b, 255})) << x << "," << y;
        EXPECT_TRUE(NearColour(At(screen, 8 * frame + 4, 220), {255, 0, 255 - 20 * frame, 255}));
        EXPECT_TRUE(NearColour(At(screen, 8 * frame + 4, 235), {0, 0, 0, 255}));
    }
}

TEST_P(RenderThreadModes, BatchesDrawTheirOwnVerticesAsTheVertexBufferFillsAndStartsAgain)
{
    for (const bool keepMapped : {true, false}) {
        SCOPED_TRACE(keepMapped ? "buffers kept mapped" : "mapped batch by batch");
        Session s(GetParam(), false, keepMapped);
        ASSERT_TRUE(s.Ready());
        DrawFramesOfLargeBatches(s);
    }
}

// Frames of more batches than the vertex buffer holds, each batch within
// the room a batch first has: each frame goes on to the other buffer many
// times, and every batch shows its own row in its own colour.
TEST_P(RenderThreadModes, ManyBatchesAFrameDrawTheirOwnVerticesAsTheBufferIsTakenInTurns)
{
    Session s(GetParam());
    ASSERT_TRUE(s.Ready());
    RenderThread& r = s.renderer;
    // White both: the texture changes between batches, not the colour.
    const EngTexture white = s.Solid(8, 8, 0xFFFFFFFF);
    ASSERT_NE(white, 0u);
    constexpr int kBatches = 40, kCells = 80, kLayers = 10;
    const auto colour = [](int frame, int batch) {
        return Argb(255, (37 * batch + 11 * frame) % 256, (91 * batch + 3 * frame) % 256, (frame * 53) % 256);
    };
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ASSERT_TRUE(r.BeginScene(0, kW, kH, false));
        r.Clear(0xFF000000);
        for (int batch = 0; batch < kBatches; ++batch)
            for (int layer = 0; layer < kLayers; ++layer)
                for (int x = 0; x < kCells; ++x)
                    r.RenderQuad(MakeQuad(4.0f * x, 4.0f * batch, 4, 4, batch % 2 ? white : 0, BLEND_DEFAULT,
                                          colour(frame, batch)));
        r.EndScene();
        const std::vector<uint32_t> screen = s.Screen();
        for (int batch = 0; batch < kBatches; ++batch) {
            const Rgba expected = ChannelsOf(colour(frame, batch));
            for (int x : {1, 161, 318})
                EXPECT_TRUE(NearColour(At(screen, x, 4 * batch + 1), {expected.r, expected.g, expected.b, 255}))
                    << x << "," << batch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OnThreadAndInline, RenderThreadModes, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("Threaded") : std::string("Inline");
                         });

}  // namespace

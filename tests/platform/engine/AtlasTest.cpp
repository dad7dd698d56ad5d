// Small textures share atlas pages: art drawn one piece after another draws
// in one GL call, and each piece still looks as a texture of its own would
// (its edges do not take colour from its neighbours on the page).
#include "tests/platform/engine/EngineFixture.h"

#include "platform/GlRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class AtlasTest : public RealEngineTest {
protected:
    EngTexture Plain(int w, int h, uint32_t colour)
    {
        return MakeTexture(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, colour));
    }
    // The GL draw calls of one frame of the given quads.
    uint64_t DrawsOf(const std::vector<EngineQuad>& quads)
    {
        const uint64_t before = sdl_->DrawCalls();
        EXPECT_TRUE(engine_->Gfx_BeginScene(0));
        engine_->Gfx_Clear(0xFF000000u);
        for (const EngineQuad& q : quads)
            engine_->Gfx_RenderQuad(&q);
        engine_->Gfx_EndScene();
        return sdl_->DrawCalls() - before;
    }
};

TEST_F(AtlasTest, TextureBytesCountEachTextureAndWhatTheGlHoldsForIt)
{
    // Each texture at its own size; the GL holds a page at the size of its
    // GL texture while any texture lies on it (the powers of two, from 64,
    // that cover the places taken), and a large texture at its own size.
    auto square = [](uint64_t side) { return side * side * 4; };
    ASSERT_EQ(sdl_->LiveTextureBytes(), 0u);
    ASSERT_EQ(sdl_->GlHeldTextureBytes(), 0u);
    const EngTexture small = Plain(10, 20, 0xFFFF0000u);
    const EngTexture other = Plain(30, 4, 0xFF00FF00u);
    ASSERT_TRUE(sdl_->OnAtlasPage(small) && sdl_->OnAtlasPage(other));
    const EngTexture large = Plain(600, 100, 0xFF0000FFu);
    ASSERT_FALSE(sdl_->OnAtlasPage(large));
    EXPECT_EQ(sdl_->LiveTextureBytes(), (10u * 20 + 30 * 4 + 600 * 100) * 4);
    EXPECT_EQ(sdl_->GlHeldTextureBytes(), square(64) + 600u * 100 * 4);
    // A place reaching past 64 texels grows the page to 128 a side.
    const EngTexture wide = Plain(100, 60, 0xFFFFFFFFu);
    ASSERT_TRUE(sdl_->OnAtlasPage(wide));
    EXPECT_EQ(sdl_->GlHeldTextureBytes(), square(128) + 600u * 100 * 4);
    engine_->Texture_Free(wide);
    engine_->Texture_Free(small);
    EXPECT_EQ(sdl_->GlHeldTextureBytes(), square(128) + 600u * 100 * 4);
    engine_->Texture_Free(other);
    EXPECT_EQ(sdl_->GlHeldTextureBytes(), 600u * 100 * 4);
    engine_->Texture_Free(large);
    EXPECT_EQ(sdl_->LiveTextureBytes(), 0u);
    EXPECT_EQ(sdl_->GlHeldTextureBytes(), 0u);
}

// A page grown under the textures placed on it keeps their pixels, and
// they draw the very same pixels as before it grew (scaled by a fraction
// of a texel and moved by one, so that every sample is filtered).
TEST_F(AtlasTest, APageGrownUnderItsTexturesKeepsTheirPixelsAndDrawsThemTheSame)
{
    std::vector<uint32_t> pattern(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern[static_cast<size_t>(y * 8 + x)] =
                0xFF000040u | static_cast<uint32_t>(x * 32) << 16 | static_cast<uint32_t>(y * 32) << 8;
    const EngTexture first = MakeTexture(8, 8, pattern);
    ASSERT_TRUE(sdl_->OnAtlasPage(first));
    auto frame = [&](const std::vector<EngineQuad>& quads) {
        EXPECT_TRUE(engine_->Gfx_BeginScene(0));
        engine_->Gfx_Clear(0xFF000000u);
        for (const EngineQuad& q : quads)
            engine_->Gfx_RenderQuad(&q);
        engine_->Gfx_EndScene();
        return Screen();
    };
    const EngineQuad patternQuad = MakeQuad(10.3f, 10.7f, 37, 29, first, BLEND_DEFAULT, 0xFFFFFFFF);
    const std::vector<uint32_t> before = frame({patternQuad});
    const uint64_t heldBefore = sdl_->GlHeldTextureBytes();

    // Places that reach further out on both sides, in four colours.
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
    std::vector<EngTexture> added;
    for (int i = 0; i < 3; ++i)
        added.push_back(Plain(200, 200, colours[i]));
    added.push_back(Plain(300, 300, colours[3]));
    for (EngTexture t : added)
        ASSERT_TRUE(sdl_->OnAtlasPage(t));
    EXPECT_GT(sdl_->GlHeldTextureBytes(), 16 * heldBefore);

    const uint32_t* back = engine_->Texture_Lock(first, true, 0, 0, 8, 8);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), back));
    engine_->Texture_Unlock(first);
    const std::vector<uint32_t> after = frame({patternQuad});
    ASSERT_EQ(after.size(), before.size());
    size_t differing = 0;
    for (size_t i = 0; i < after.size(); ++i)
        differing += after[i] != before[i];
    EXPECT_EQ(differing, 0u);

    std::vector<EngineQuad> quads;
    for (size_t i = 0; i < added.size(); ++i)
        quads.push_back(
            MakeQuad(100.0f + 60.0f * static_cast<float>(i), 100, 50, 50, added[i], BLEND_DEFAULT, 0xFFFFFFFF));
    const std::vector<uint32_t> screen = frame(quads);
    for (size_t i = 0; i < added.size(); ++i)
        for (const int corner : {0, 49}) {
            const Rgba c = ChannelsOf(colours[i]);
            EXPECT_TRUE(NearColour(ScreenAt(screen, 100 + 60 * static_cast<int>(i) + corner, 100 + corner),
                                   {c.r, c.g, c.b, -1}))
                << i << " at " << corner;
        }
}

// A page that grows while quads of it are queued, or while a batch of it
// is handed out, draws them from where their texture was.
TEST_F(AtlasTest, QuadsQueuedOrBatchedBeforeTheirPageGrowsDrawTheirOwnTexture)
{
    const EngTexture red = Plain(4, 4, 0xFFFF0000u);
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_Clear(0xFF000000u);
    const EngineQuad redQuad = MakeQuad(0, 0, 40, 40, red, BLEND_DEFAULT, 0xFFFFFFFF);
    const EngineQuad whiteQuad = MakeQuad(50, 0, 40, 40, 0, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&redQuad);
    engine_->Gfx_RenderQuad(&whiteQuad);
    const uint64_t held = sdl_->GlHeldTextureBytes();
    const EngTexture green = Plain(200, 100, 0xFF00FF00u);
    ASSERT_GT(sdl_->GlHeldTextureBytes(), held);
    const EngineQuad greenQuad = MakeQuad(100, 0, 40, 40, green, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&greenQuad);
    engine_->Gfx_RenderQuad(&redQuad);

    // A batch handed out before its page grows.
    int capacity = 0;
    auto* batch = static_cast<EngineVertex*>(engine_->Gfx_StartBatch(ENG_PRIM_QUADS, green, BLEND_DEFAULT, &capacity));
    ASSERT_NE(batch, nullptr);
    ASSERT_GE(capacity, 1);
    const EngineQuad batched = MakeQuad(150, 0, 40, 40, green, BLEND_DEFAULT, 0xFFFFFFFF);
    std::copy(batched.v, batched.v + 4, batch);
    const uint64_t heldBatched = sdl_->GlHeldTextureBytes();
    const EngTexture blue = Plain(100, 400, 0xFF0000FFu);
    ASSERT_GT(sdl_->GlHeldTextureBytes(), heldBatched);
    engine_->Gfx_FinishBatch(1);
    const EngineQuad blueQuad = MakeQuad(200, 0, 40, 40, blue, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&blueQuad);
    engine_->Gfx_EndScene();

    const std::vector<uint32_t> screen = Screen();
    struct Probe {
        int x, y;
        Rgba colour;
    };
    const Probe probes[] = {
        {1, 1, {255, 0, 0, -1}},       {38, 38, {255, 0, 0, -1}},  {51, 1, {255, 255, 255, -1}},
        {88, 38, {255, 255, 255, -1}}, {101, 1, {0, 255, 0, -1}},  {138, 38, {0, 255, 0, -1}},
        {151, 1, {0, 255, 0, -1}},     {188, 38, {0, 255, 0, -1}}, {201, 1, {0, 0, 255, -1}},
        {238, 38, {0, 0, 255, -1}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(NearColour(ScreenAt(screen, p.x, p.y), p.colour)) << p.x << "," << p.y;
}

TEST_F(AtlasTest, SmallTexturesDrawnInTurnDrawInOneCallAndKeepTheirOwnEdges)
{
    // Red, green and blue textures side by side on a page, each drawn
    // magnified ten times: along every edge the colour stays its own.
    const EngTexture red = Plain(4, 4, 0xFFFF0000u);
    const EngTexture green = Plain(4, 4, 0xFF00FF00u);
    const EngTexture blue = Plain(3, 5, 0xFF0000FFu);
    for (EngTexture t : {red, green, blue})
        EXPECT_TRUE(sdl_->OnAtlasPage(t));
    std::vector<EngineQuad> quads = {
        MakeQuad(0, 0, 40, 40, red, BLEND_DEFAULT, 0xFFFFFFFF),
        MakeQuad(100, 0, 40, 40, green, BLEND_DEFAULT, 0xFFFFFFFF),
        // A plain white quad between them joins the batch too.
        MakeQuad(200, 0, 40, 40, 0, BLEND_DEFAULT, 0xFFFFFFFF),
        MakeQuad(300, 0, 30, 50, blue, BLEND_DEFAULT, 0xFFFFFFFF),
        MakeQuad(400, 0, 40, 40, red, BLEND_DEFAULT, 0xFF808080),
    };
    EXPECT_EQ(DrawsOf(quads), 1u);
    const std::vector<uint32_t> screen = Screen();
    struct Probe {
        int x, y;
        Rgba colour;
    };
    const Probe probes[] = {
        {0, 0, {255, 0, 0, -1}},     {39, 0, {255, 0, 0, -1}},    {0, 39, {255, 0, 0, -1}},
        {39, 39, {255, 0, 0, -1}},   {100, 0, {0, 255, 0, -1}},   {139, 39, {0, 255, 0, -1}},
        {220, 20, {255, 255, 255, -1}}, {300, 0, {0, 0, 255, -1}}, {329, 49, {0, 0, 255, -1}},
        {420, 20, {128, 0, 0, -1}},  {50, 20, {0, 0, 0, -1}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(NearColour(ScreenAt(screen, p.x, p.y), p.colour)) << p.x << "," << p.y;
}

TEST_F(AtlasTest, ColourAddedAndMultipliedQuadsDrawInOneCallEachInItsOwnMode)
{
    // A dark texture drawn in turn with its colour multiplied and added
    // (and a batch of the two through Gfx_StartBatch): one draw call each
    // time, and every quad keeps its own colour mode.
    const EngTexture dark = Plain(4, 4, 0xFF404040u);
    const int add = BLEND_COLORADD | BLEND_ALPHABLEND;
    std::vector<EngineQuad> quads = {
        MakeQuad(0, 0, 40, 40, dark, BLEND_DEFAULT, 0xFF808080),
        MakeQuad(100, 0, 40, 40, dark, add, 0xFF800000),
        MakeQuad(200, 0, 40, 40, dark, BLEND_DEFAULT, 0xFFFFFFFF),
        MakeQuad(300, 0, 40, 40, 0, add, 0xFF0000FF),
        MakeQuad(400, 0, 40, 40, dark, add, 0xFFFFFFFF),
    };
    EXPECT_EQ(DrawsOf(quads), 1u);
    std::vector<uint32_t> screen = Screen();
    struct Probe {
        int x, y;
        Rgba colour;
    };
    const Probe probes[] = {
        {20, 20, {32, 32, 32, -1}},  {120, 20, {192, 64, 64, -1}}, {220, 20, {64, 64, 64, -1}},
        {320, 20, {255, 255, 255, -1}}, {420, 20, {255, 255, 255, -1}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(NearColour(ScreenAt(screen, p.x, p.y), p.colour)) << p.x << "," << p.y;

    // The batch's mode is the one it was started with, whatever the
    // quads drawn before it.
    const uint64_t before = sdl_->DrawCalls();
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_Clear(0xFF000000u);
    const EngineQuad multiplied = MakeQuad(0, 0, 40, 40, dark, BLEND_DEFAULT, 0xFF808080);
    engine_->Gfx_RenderQuad(&multiplied);
    int capacity = 0;
    auto* batch = static_cast<EngineVertex*>(engine_->Gfx_StartBatch(ENG_PRIM_QUADS, dark, add, &capacity));
    ASSERT_NE(batch, nullptr);
    ASSERT_GE(capacity, 1);
    const EngineQuad added = MakeQuad(100, 0, 40, 40, dark, add, 0xFF800000);
    std::copy(added.v, added.v + 4, batch);
    engine_->Gfx_FinishBatch(1);
    engine_->Gfx_RenderQuad(&multiplied);
    engine_->Gfx_EndScene();
    EXPECT_EQ(sdl_->DrawCalls() - before, 3u);
    screen = Screen();
    EXPECT_TRUE(NearColour(ScreenAt(screen, 20, 20), {32, 32, 32, -1}));
    EXPECT_TRUE(NearColour(ScreenAt(screen, 120, 20), {192, 64, 64, -1}));
}

TEST_F(AtlasTest, PagePiecesReadBackRewriteAndFreeAsTexturesOfTheirOwn)
{
    const EngTexture a = Plain(8, 8, 0xFF102030u);
    const EngTexture b = Plain(8, 8, 0xFF405060u);
    ASSERT_TRUE(sdl_->OnAtlasPage(a));
    // A part of b rewritten: a keeps its pixels, b reads back the change.
    uint32_t* p = engine_->Texture_Lock(b, false, 2, 2, 2, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0xFF405060u);
    p[0] = 0xFFABCDEFu;
    engine_->Texture_Unlock(b);
    const uint32_t* back = engine_->Texture_Lock(b, true, 0, 0, 8, 8);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back[2 * 8 + 2], 0xFFABCDEFu);
    EXPECT_EQ(back[0], 0xFF405060u);
    engine_->Texture_Unlock(b);
    const uint32_t* other = engine_->Texture_Lock(a, true, 0, 0, 8, 8);
    ASSERT_NE(other, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(other[i], 0xFF102030u) << i;
    engine_->Texture_Unlock(a);

    // A freed piece's place goes to the next texture of its size, which
    // starts transparent black, not with the old pixels.
    engine_->Texture_Free(b);
    const EngTexture c = engine_->Texture_Create(8, 8);
    ASSERT_TRUE(sdl_->OnAtlasPage(c));
    const uint32_t* fresh = engine_->Texture_Lock(c, true, 0, 0, 8, 8);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh[2 * 8 + 2], 0u);
    engine_->Texture_Unlock(c);

    // Large textures and render targets have GL textures of their own.
    const EngTexture large = engine_->Texture_Create(GlRenderer::kAtlasMaxSide + 1, 4);
    EXPECT_NE(large, 0u);
    EXPECT_FALSE(sdl_->OnAtlasPage(large));
    const EngTarget target = engine_->Target_Create(16, 16, false);
    EXPECT_FALSE(sdl_->OnAtlasPage(engine_->Target_GetTexture(target)));
    engine_->Target_Free(target);
}

TEST_F(AtlasTest, APlainQuadAfterThePageOfTheLastTextureWentIsWhite)
{
    // The only texture on its page is drawn and freed within the frame, so
    // the page goes; a plain quad drawn next is white, not sampled from the
    // page that is gone.
    const EngTexture only = Plain(4, 4, 0xFFFF0000u);
    ASSERT_TRUE(sdl_->OnAtlasPage(only));
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_Clear(0xFF000000u);
    const EngineQuad red = MakeQuad(0, 0, 40, 40, only, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&red);
    engine_->Texture_Free(only);
    const EngineQuad plain = MakeQuad(100, 0, 40, 40, 0, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&plain);
    engine_->Gfx_EndScene();
    const std::vector<uint32_t> screen = Screen();
    EXPECT_TRUE(NearColour(ScreenAt(screen, 20, 20), Rgba{255, 0, 0, -1}));
    EXPECT_TRUE(NearColour(ScreenAt(screen, 120, 20), Rgba{255, 255, 255, -1}));
}

TEST_F(AtlasTest, ATextureDrawnAsPointSpritesMovesOffItsPage)
{
    // Left half red, right half blue: the sprite shows both halves over
    // its square, which it could not if it sampled the whole page.
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[static_cast<size_t>(y * 16 + x)] = x < 8 ? 0xFFFF0000u : 0xFF0000FFu;
    const EngTexture tex = MakeTexture(16, 16, pixels);
    ASSERT_TRUE(sdl_->OnAtlasPage(tex));
    // Drawn as a quad before the sprites and after them (from its page,
    // then from its own texture): both halves where they were.
    auto quadFrame = [&] {
        EXPECT_TRUE(engine_->Gfx_BeginScene(0));
        engine_->Gfx_Clear(0xFF000000u);
        const EngineQuad q = MakeQuad(200, 200, 32, 32, tex, BLEND_DEFAULT, 0xFFFFFFFF);
        engine_->Gfx_RenderQuad(&q);
        engine_->Gfx_EndScene();
        const std::vector<uint32_t> shown = Screen();
        EXPECT_TRUE(NearColour(ScreenAt(shown, 204, 216), Rgba{255, 0, 0, -1}));
        EXPECT_TRUE(NearColour(ScreenAt(shown, 228, 216), Rgba{0, 0, 255, -1}));
    };
    quadFrame();
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_Clear(0xFF000000u);
    int max = 0;
    auto* points = static_cast<EnginePointVertex*>(engine_->Gfx_StartBatch(ENG_PRIM_POINTSPRITES, tex, BLEND_DEFAULT, &max));
    ASSERT_NE(points, nullptr);
    points[0] = EnginePointVertex{100, 100, 40, 0xFFFFFFFFu};
    engine_->Gfx_FinishBatch(1);
    engine_->Gfx_EndScene();
    EXPECT_FALSE(sdl_->OnAtlasPage(tex));
    const std::vector<uint32_t> screen = Screen();
    EXPECT_TRUE(NearColour(ScreenAt(screen, 85, 100), Rgba{255, 0, 0, -1}));
    EXPECT_TRUE(NearColour(ScreenAt(screen, 115, 100), Rgba{0, 0, 255, -1}));
    const uint32_t* back = engine_->Texture_Lock(tex, true, 0, 0, 16, 16);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back[0], 0xFFFF0000u);
    EXPECT_EQ(back[15], 0xFF0000FFu);
    engine_->Texture_Unlock(tex);
    quadFrame();
}

}  // namespace

namespace {

// A clip change draws nothing by itself: quads that lie inside both the
// batch's clip and the new one join the batch, and a quad the new clip cuts
// starts a batch of its own, cut there, while the batch before keeps its own.
TEST_F(AtlasTest, AClipChangeJoinsTheBatchWhereNoScissorCutsAndCutsWhereOneDoes)
{
    const EngTexture red = Plain(4, 4, 0xFFFF0000u);
    const EngTexture green = Plain(4, 4, 0xFF00FF00u);
    const uint64_t before = sdl_->DrawCalls();
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_Clear(0xFF000000u);
    auto draw = [&](float x, float y, float w, float h, EngTexture tex) {
        const EngineQuad q = MakeQuad(x, y, w, h, tex, BLEND_DEFAULT, 0xFFFFFFFF);
        engine_->Gfx_RenderQuad(&q);
    };
    draw(10, 10, 20, 20, red);
    engine_->Gfx_SetClipping(0, 0, 200, 100);
    draw(40, 10, 20, 20, green);  // inside the clip: same batch
    engine_->Gfx_SetClipping(0, 0, 200, 100);  // the same clip again
    draw(70, 10, 20, 20, red);
    engine_->Gfx_SetClipping(0, 0, 0, 0);
    draw(100, 10, 20, 20, green);  // no clip, inside the one before: same batch
    const uint64_t joined = sdl_->DrawCalls() - before;
    engine_->Gfx_SetClipping(0, 0, 150, 150);
    draw(130, 130, 40, 40, red);  // cut by the clip: a batch of its own
    engine_->Gfx_SetClipping(0, 0, 0, 0);
    draw(160, 160, 20, 20, green);  // under no clip, beside the cut quad
    engine_->Gfx_EndScene();
    EXPECT_EQ(joined, 0u) << "nothing drawn before the first cut";
    EXPECT_EQ(sdl_->DrawCalls() - before, 3u);
    const std::vector<uint32_t> screen = Screen();
    struct Probe {
        int x, y;
        Rgba colour;
    };
    const Probe probes[] = {
        {20, 20, {255, 0, 0, -1}},  {50, 20, {0, 255, 0, -1}},   {80, 20, {255, 0, 0, -1}},
        {110, 20, {0, 255, 0, -1}}, {140, 140, {255, 0, 0, -1}}, {149, 149, {255, 0, 0, -1}},
        {150, 140, {0, 0, 0, -1}},  {140, 150, {0, 0, 0, -1}},   {155, 155, {0, 0, 0, -1}},
        {165, 165, {0, 255, 0, -1}}, {179, 179, {0, 255, 0, -1}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(NearColour(ScreenAt(screen, p.x, p.y), p.colour)) << p.x << "," << p.y;
}

}  // namespace

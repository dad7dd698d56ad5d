// Pixels drawn by the real renderer and read back.
#include "tests/platform/engine/EngineFixture.h"

#include "platform/GlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace {

using RenderTest = RealEngineTest;

// Reference arithmetic of the four blend values: vertex colour multiplied
// or added (bit 1), alpha-blended or additive (bit 2).
Rgba ExpectedBlend(int blend, Rgba texel, Rgba vertex, Rgba dst)
{
    // Each channel is scaled to 0..1 so the formulas below work on fractions. For the test's texel
    // red of 200 and vertex red of 128 this gives 0.784 and 0.502.
    double ta = texel.a / 255.0, va = vertex.a / 255.0;
    double src[3], in[3] = {texel.r / 255.0, texel.g / 255.0, texel.b / 255.0};
    double vc[3] = {vertex.r / 255.0, vertex.g / 255.0, vertex.b / 255.0};
    double d[3] = {dst.r / 255.0, dst.g / 255.0, dst.b / 255.0};
    // With BLEND_COLORADD the vertex colour is added and clamped at 1, so red becomes 0.784 +
    // 0.502, giving 1.0. Otherwise it multiplies the texel, giving 0.784 x 0.502 = 0.394.
    for (int i = 0; i < 3; ++i)
        src[i] = (blend & BLEND_COLORADD) ? std::min(in[i] + vc[i], 1.0) : in[i] * vc[i];
    // Coverage is texel alpha times vertex alpha: 128/255 x 255/255 = 0.502 here. It scales the
    // source in both blend modes.
    double a = ta * va;
    int out[3];
    for (int i = 0; i < 3; ++i) {
        // With BLEND_ALPHABLEND the source is mixed over the destination: multiplied red gives
        // 0.394 x 0.502 + 0.251 x 0.498 = 0.323, which is 82 after scaling. Without it the scaled
        // source is added to the destination and clamped: 0.198 + 0.251 = 0.449, which is 114.
        double v = (blend & BLEND_ALPHABLEND) ? src[i] * a + d[i] * (1 - a) : std::min(src[i] * a + d[i], 1.0);
        // Rounding to the nearest step rather than truncating keeps the reference within
        // NearColour's tolerance of the stored byte.
        out[i] = static_cast<int>(std::lround(v * 255));
    }
    // Only the three colour channels are predicted; the alpha slot is -1.
    return Rgba{out[0], out[1], out[2], -1};
}

// One quad per blend value is drawn side by side into a render target over grey. The centre of
// each quad is then compared with ExpectedBlend's arithmetic for the same value.
TEST_F(RenderTest, EachBlendValueMixesQuadAndBackgroundAsSpecified)
{
    // A texel alpha of 128 makes the coverage term matter. The vertex channels differ from the
    // texel's, so multiplying and adding give different results.
    const Rgba texel{200, 100, 50, 128};
    const Rgba vertex{128, 64, 32, 255};
    const Rgba background{64, 64, 64, 255};
    // All 16 texels are equal, so filtering anywhere inside the quad samples the same colour.
    EngTexture tex = MakeTexture(4, 4, std::vector<uint32_t>(16, Argb(texel.a, texel.r, texel.g, texel.b)));
    // 64 x 16 holds the four 16 x 16 quads for blend values 0 to 3 in one row.
    EngTarget target = engine_->Target_Create(64, 16, false);
    ASSERT_NE(target, 0u);

    ASSERT_TRUE(engine_->Gfx_BeginScene(target));
    engine_->Gfx_Clear(Argb(background.a, background.r, background.g, background.b));
    for (int blend = 0; blend < 4; ++blend) {
        // Blend value b puts its quad at x = 16b; value 2, for example, covers columns 32 to 47.
        EngineQuad q = MakeQuad(16.0f * blend, 0, 16, 16, tex, blend, Argb(vertex.a, vertex.r, vertex.g, vertex.b));
        engine_->Gfx_RenderQuad(&q);
    }
    engine_->Gfx_EndScene();

    EngTexture targetTex = engine_->Target_GetTexture(target);
    ASSERT_NE(targetTex, 0u);
    // The locked rows are this width apart, as the index in the check below assumes.
    int stride = engine_->Texture_GetWidth(targetTex, false);
    const uint32_t* p = engine_->Texture_Lock(targetTex, true, 0, 0, 64, 16);
    ASSERT_NE(p, nullptr);
    for (int blend = 0; blend < 4; ++blend) {
        SCOPED_TRACE(blend);
        // (16b + 8, 8) is the middle of quad b, for example (40, 8) for value 2. It lies away from
        // the cell edges, where pixels of the neighbouring quads could mix in.
        EXPECT_TRUE(NearColour(p[8 * stride + 16 * blend + 8], ExpectedBlend(blend, texel, vertex, background)));
    }
    engine_->Texture_Unlock(targetTex);
    // Multiplied and added colour really differ, as do additive and blended.
    EXPECT_NE(ExpectedBlend(0, texel, vertex, background).r, ExpectedBlend(1, texel, vertex, background).r);
    engine_->Target_Free(target);
    engine_->Texture_Free(tex);
}

// A clip rectangle keeps a full-screen quad inside it, and (0, 0, 0, 0) restores the whole screen.
// A rectangle that runs past the screen is cut to the screen instead of being refused.
TEST_F(RenderTest, ClippingLeavesOutsideUntouchedAndZerosReset)
{
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    // Left 10, top 20, 30 wide and 40 high puts pixels x 10..39 and y 20..59 inside. The checks at
    // (10, 20) and (39, 59), and those just outside each edge, confirm these bounds.
    engine_->Gfx_SetClipping(10, 20, 30, 40);
    // Texture 0 draws the vertex colour alone, here opaque white, over the whole 800 x 600 screen.
    EngineQuad white = MakeQuad(0, 0, 800, 600, 0, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&white);
    // Without this reset the red quad at (700, 500) would lie outside the clip, and the check at
    // (720, 520) would fail.
    engine_->Gfx_SetClipping(0, 0, 0, 0);
    EngineQuad red = MakeQuad(700, 500, 50, 50, 0, BLEND_DEFAULT, 0xFFFF0000);
    engine_->Gfx_RenderQuad(&red);
    // Rectangles reaching outside the screen are cut, not refused.
    engine_->Gfx_SetClipping(-100, 590, 100000, 100000);
    // The clip's top of 590 lets only the bottom ten rows of this full-screen green quad through.
    // Its left of -100 and its huge size are cut to the screen.
    EngineQuad green = MakeQuad(0, 0, 800, 600, 0, BLEND_DEFAULT, 0xFF00FF00);
    engine_->Gfx_RenderQuad(&green);
    engine_->Gfx_SetClipping(0, 0, 0, 0);
    engine_->Gfx_EndScene();

    auto px = Screen();
    EXPECT_TRUE(NearColour(ScreenAt(px, 10, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 39, 59), {255, 255, 255, 255}));
    // One point just outside each edge of the clip rectangle, plus the screen centre, must keep
    // the cleared black.
    for (auto [x, y] : {std::pair{9, 30}, {40, 30}, {20, 19}, {20, 60}, {400, 300}})
        EXPECT_TRUE(NearColour(ScreenAt(px, x, y), {0, 0, 0, 255})) << x << "," << y;
    EXPECT_TRUE(NearColour(ScreenAt(px, 720, 520), {255, 0, 0, 255}));
    // (5, 595) lies in the ten rows the last clip let through, and (5, 589) is the row just above
    // them.
    EXPECT_TRUE(NearColour(ScreenAt(px, 5, 595), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 5, 589), {0, 0, 0, 255}));
}

// Fixture for tests of which way up pictures land. It provides a texture whose four quadrants have
// distinct colours and a check of where each quadrant ends up.
class OrientationTest : public RealEngineTest {
protected:
    // 8 x 4 texels: top-left red, top-right green, bottom-left blue,
    // bottom-right white.
    EngTexture MakeQuadrants()
    {
        // Row-major with 8 texels per row, so texel (x, y) is at index y * 8 + x.
        std::vector<uint32_t> px(32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                px[y * 8 + x] = y < 2 ? (x < 4 ? 0xFFFF0000 : 0xFF00FF00) : (x < 4 ? 0xFF0000FF : 0xFFFFFFFF);
        return MakeTexture(8, 4, px);
    }

    // The texture drawn 10x at (100, 100) covers 80 x 40 pixels.
    void ExpectQuadrants(const uint32_t* p, int stride)
    {
        // A quad at (100, 100) of 80 x 40 draws each texel as a 10 x 10 block. So (120, 110) is
        // texel (2, 1), red, and (160, 130) is texel (6, 3), white. Each probe is 20 pixels from
        // the quadrant boundaries at x = 140 and y = 120.
        auto at = [&](int x, int y) { return p[y * stride + x]; };
        EXPECT_TRUE(NearColour(at(120, 110), {255, 0, 0, 255}));
        EXPECT_TRUE(NearColour(at(160, 110), {0, 255, 0, 255}));
        EXPECT_TRUE(NearColour(at(120, 130), {0, 0, 255, 255}));
        EXPECT_TRUE(NearColour(at(160, 130), {255, 255, 255, 255}));
    }
};

TEST_F(OrientationTest, LockedPatternKeepsItsOrientationOnScreenAndInTarget)
{
    EngTexture tex = MakeQuadrants();
    // Both the false and the true width are 8, matching the 8-texel row stride the next test
    // indexes with.
    EXPECT_EQ(engine_->Texture_GetWidth(tex, false), 8);
    EXPECT_EQ(engine_->Texture_GetWidth(tex, true), 8);
    EXPECT_EQ(engine_->Texture_GetHeight(tex, false), 4);
    EngineQuad q = MakeQuad(100, 100, 80, 40, tex, BLEND_DEFAULT, 0xFFFFFFFF);

    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_RenderQuad(&q);
    engine_->Gfx_EndScene();
    auto screen = Screen();
    // The screen read back has 800 pixels per row.
    ExpectQuadrants(screen.data(), 800);

    // The target is the size of the screen, so the same coordinates land at the same places as on
    // the screen.
    EngTarget target = engine_->Target_Create(800, 600, false);
    ASSERT_TRUE(engine_->Gfx_BeginScene(target));
    engine_->Gfx_RenderQuad(&q);
    engine_->Gfx_EndScene();
    EngTexture targetTex = engine_->Target_GetTexture(target);
    const uint32_t* p = engine_->Texture_Lock(targetTex, true, 0, 0, 800, 600);
    ASSERT_NE(p, nullptr);
    // The stride is taken from the target's texture rather than assumed to be 800.
    ExpectQuadrants(p, engine_->Texture_GetWidth(targetTex, false));
    engine_->Texture_Unlock(targetTex);

    // The target's texture drawn on the screen shows the same picture.
    EngineQuad copy = MakeQuad(0, 0, 800, 600, targetTex, BLEND_DEFAULT, 0xFFFFFFFF);
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_RenderQuad(&copy);
    engine_->Gfx_EndScene();
    screen = Screen();
    // The copy covers the whole screen at the target's size, so the quadrants must sit where they
    // did when drawn directly. An upside-down copy would put blue where red is expected.
    ExpectQuadrants(screen.data(), 800);
    engine_->Target_Free(target);
}

// A lock of a sub-rectangle returns a pointer to its top-left texel, with rows 8 apart. Writes
// through a writable lock reach the texture; writes through a read-only lock are dropped.
TEST_F(OrientationTest, LockedRectangleAddressesItsCornerWithTextureStride)
{
    EngTexture tex = MakeQuadrants();
    // Rows are the texture's width apart; the pointer is at (left, top).
    const uint32_t* whole = engine_->Texture_Lock(tex, true, 0, 0, 8, 4);
    ASSERT_NE(whole, nullptr);
    // whole[7] is the top-right texel and whole[24] the first texel of row 3. These corners show
    // that rows run from top to bottom.
    EXPECT_EQ(whole[0], 0xFFFF0000u);
    EXPECT_EQ(whole[7], 0xFF00FF00u);
    EXPECT_EQ(whole[3 * 8], 0xFF0000FFu);
    engine_->Texture_Unlock(tex);

    // Passing false asks for a writable lock of the 4 x 2 block at (4, 2), which is the white
    // quadrant.
    uint32_t* part = engine_->Texture_Lock(tex, false, 4, 2, 4, 2);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part[0], 0xFFFFFFFFu);
    part[0] = 0xFF123456;
    // Indexing uses the texture's width of 8 as the row stride, not the lock's width of 4. So
    // part[8 + 3] is texel (7, 3).
    part[8 + 3] = 0xFF654321;
    engine_->Texture_Unlock(tex);

    const uint32_t* again = engine_->Texture_Lock(tex, true, 0, 0, 8, 4);
    ASSERT_NE(again, nullptr);
    // Read back at full-texture positions: (4, 2) is index 2 * 8 + 4 and (7, 3) is index 3 * 8 +
    // 7.
    EXPECT_EQ(again[2 * 8 + 4], 0xFF123456u);
    EXPECT_EQ(again[3 * 8 + 7], 0xFF654321u);
    // Texels outside the written block keep their colours.
    EXPECT_EQ(again[0], 0xFFFF0000u);
    engine_->Texture_Unlock(tex);

    // A read-only lock does not upload what was written into it.
    uint32_t* ro = engine_->Texture_Lock(tex, true, 0, 0, 8, 4);
    ASSERT_NE(ro, nullptr);
    // Overwrites the red top-left texel through the read-only pointer; the next lock must still
    // see red.
    ro[0] = 0;
    engine_->Texture_Unlock(tex);
    const uint32_t* check = engine_->Texture_Lock(tex, true, 0, 0, 8, 4);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check[0], 0xFFFF0000u);
    engine_->Texture_Unlock(tex);
}

TEST_F(RenderTest, ATextureMadeWithoutPixelsIsTransparentBlackWhereverItIsUsed)
{
    // Drawn before anything is written: nothing shows over the red screen.
    // Written in part: the written pixels show, the rest stays transparent,
    // on the screen and in a read-back.
    enum class Use { DrawnUntouched, PartlyWritten, ReadOnlyLocked };
    for (Use use : {Use::DrawnUntouched, Use::PartlyWritten, Use::ReadOnlyLocked}) {
        SCOPED_TRACE(static_cast<int>(use));
        EngTexture tex = engine_->Texture_Create(8, 8);
        ASSERT_NE(tex, 0u);
        if (use == Use::PartlyWritten) {
            // Writable lock of the 2 x 2 block at (2, 2); the texel under the pointer must already
            // be zero.
            uint32_t* p = engine_->Texture_Lock(tex, false, 2, 2, 2, 2);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p[0], 0u);
            // p[0] and p[1] are texels (2, 2) and (3, 2). p[8] and p[9], one texture row down, are
            // (2, 3) and (3, 3).
            p[0] = p[1] = p[8] = p[9] = 0xFF00FF00u;
            engine_->Texture_Unlock(tex);
        } else if (use == Use::ReadOnlyLocked) {
            const uint32_t* p = engine_->Texture_Lock(tex, true, 0, 0, 8, 8);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(std::all_of(p, p + 64, [](uint32_t v) { return v == 0; }));
            engine_->Texture_Unlock(tex);
        }
        ASSERT_TRUE(engine_->Gfx_BeginScene(0));
        // An opaque red background, so any texel that is not fully transparent would change the
        // colour seen.
        engine_->Gfx_Clear(0xFFFF0000u);
        // Each texel drawn as a 10 x 10 block; (30, 30) lies between the
        // written texels, (5, 5) and (75, 75) far from them.
        EngineQuad q = MakeQuad(0, 0, 80, 80, tex, BLEND_DEFAULT, 0xFFFFFFFF);
        engine_->Gfx_RenderQuad(&q);
        engine_->Gfx_EndScene();
        const std::vector<uint32_t> screen = Screen();
        const bool written = use == Use::PartlyWritten;
        // (30, 30) lies where written texels 2 and 3 meet in both directions, so filtering there
        // mixes only green when they are written. Otherwise the texels are transparent and red
        // shows through.
        EXPECT_TRUE(NearColour(ScreenAt(screen, 30, 30), written ? Rgba{0, 255, 0, -1} : Rgba{255, 0, 0, -1}));
        EXPECT_TRUE(NearColour(ScreenAt(screen, 5, 5), Rgba{255, 0, 0, -1}));
        EXPECT_TRUE(NearColour(ScreenAt(screen, 75, 75), Rgba{255, 0, 0, -1}));
        // After drawing, the texture still reads back as zero except for the written texels; (0,
        // 0), (2, 2) and (7, 7) are probed.
        const uint32_t* back = engine_->Texture_Lock(tex, true, 0, 0, 8, 8);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back[0], 0u);
        EXPECT_EQ(back[2 * 8 + 2], written ? 0xFF00FF00u : 0u);
        EXPECT_EQ(back[7 * 8 + 7], 0u);
        engine_->Texture_Unlock(tex);
        engine_->Texture_Free(tex);
    }
}

// Texture_CreateWith must match a texture filled through a lock in placement, size, pixels read
// back and picture drawn. It must also refuse bad sizes and a null pixel pointer without keeping
// any texture memory.
TEST_F(RenderTest, ATextureMadeWithItsPixelsHoldsWhatALockedCopyWouldAndDrawsAlike)
{
    // On an atlas page and as a texture of its own: the pixels read back and
    // the picture drawn are those of the same pixels written through a lock.
    struct Size {
        int w, h;
    };
    // The second width is three more than GlRenderer::kAtlasMaxSide, so the two sizes fall on
    // opposite sides of that limit.
    for (const Size size : {Size{5, 3}, Size{GlRenderer::kAtlasMaxSide + 3, 2}}) {
        SCOPED_TRACE(size.w);
        std::vector<uint32_t> pixels(static_cast<size_t>(size.w) * size.h);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        const EngTexture made = engine_->Texture_CreateWith(size.w, size.h, pixels.data());
        const EngTexture locked = MakeTexture(size.w, size.h, pixels);
        ASSERT_NE(made, 0u);
        // Both ways of making the texture must choose the same placement, on an atlas page or not.
        EXPECT_EQ(sdl_->OnAtlasPage(made), sdl_->OnAtlasPage(locked));
        EXPECT_EQ(engine_->Texture_GetWidth(made, true), size.w);
        EXPECT_EQ(engine_->Texture_GetHeight(made, true), size.h);
        // A 0 x 0 lock at (0, 0) covers the whole texture here: all w * h pixels are compared as
        // one contiguous run.
        const uint32_t* back = engine_->Texture_Lock(made, true, 0, 0, 0, 0);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), back));
        engine_->Texture_Unlock(made);
        std::vector<uint32_t> drawn[2];
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(engine_->Gfx_BeginScene(0));
            engine_->Gfx_Clear(0xFF000000u);
            // Both textures are stretched over the same 400 x 300 area, and the two screens must
            // be equal pixel for pixel.
            EngineQuad q = MakeQuad(0, 0, 400, 300, i == 0 ? made : locked, BLEND_DEFAULT, 0xFFFFFFFF);
            engine_->Gfx_RenderQuad(&q);
            engine_->Gfx_EndScene();
            drawn[i] = Screen();
        }
        EXPECT_EQ(drawn[0], drawn[1]);
        engine_->Texture_Free(made);
        engine_->Texture_Free(locked);
    }
    const uint32_t pixel = 0xFFFFFFFFu;
    // Zero and negative sides are refused.
    EXPECT_EQ(engine_->Texture_CreateWith(0, 1, &pixel), 0u);
    EXPECT_EQ(engine_->Texture_CreateWith(1, -1, &pixel), 0u);
    // 16384 x 16384 at four bytes a pixel is 1 GiB. The single pixel supplied would be overrun
    // unless the size is refused first.
    EXPECT_EQ(engine_->Texture_CreateWith(16384, 16384, &pixel), 0u) << "refused before a pixel is read";
    // A null pixel pointer is refused as well.
    EXPECT_EQ(engine_->Texture_CreateWith(4, 4, nullptr), 0u);
    // Every texture made in the loop was freed and the refusals allocated nothing, so no texture
    // memory remains.
    EXPECT_EQ(sdl_->LiveTextureBytes(), 0u);
}

// Out-of-range locks, double locks, impossible sizes, stale or never-issued handles and nested
// scenes each give 0, null or false instead of acting.
TEST_F(RenderTest, BadTextureAndTargetRequestsGiveNothing)
{
    EngTexture tex = engine_->Texture_Create(4, 4);
    ASSERT_NE(tex, 0u);
    // The cases are a negative left, a width past 4, a block from (3, 3) that ends at 5, a
    // negative width, and a left of INT_MAX whose sum with the width overflows an int.
    for (auto [l, t, w, h] : {std::array{-1, 0, 2, 2}, {0, 0, 5, 4}, {3, 3, 2, 2}, {0, 0, -1, 4}, {2147483647, 0, 2, 2}})
        EXPECT_EQ(engine_->Texture_Lock(tex, true, l, t, w, h), nullptr) << l << "," << t << " " << w << "x" << h;
    ASSERT_NE(engine_->Texture_Lock(tex, true, 0, 0, 4, 4), nullptr);
    // While the first lock is open, a second lock on the same texture is refused.
    EXPECT_EQ(engine_->Texture_Lock(tex, true, 0, 0, 4, 4), nullptr) << "a second lock";
    engine_->Texture_Unlock(tex);
    // This second Unlock follows a refused lock, with no lock left open.
    engine_->Texture_Unlock(tex);

    EXPECT_EQ(engine_->Texture_Create(0, 4), 0u);
    EXPECT_EQ(engine_->Texture_Create(4, -1), 0u);
    // A side of 1 048 576 texels each way.
    EXPECT_EQ(engine_->Texture_Create(1 << 20, 1 << 20), 0u);
    // Within the GL's largest side, but a gigabyte of pixels.
    EXPECT_EQ(engine_->Texture_Create(16384, 16384), 0u);
    // A 0 x 0 target is refused.
    EXPECT_EQ(engine_->Target_Create(0, 0, false), 0u);

    // Keeps the handle value so it can still be used after it is freed.
    EngTexture stale = tex;
    engine_->Texture_Free(tex);
    EXPECT_EQ(engine_->Texture_GetWidth(stale, false), 0);
    EXPECT_EQ(engine_->Texture_Lock(stale, false, 0, 0, 4, 4), nullptr);
    // Freeing the same handle a second time must have no further effect.
    engine_->Texture_Free(stale);
    // 12345 is a handle value that was never issued.
    EXPECT_EQ(engine_->Target_GetTexture(12345), 0u);
    engine_->Target_Free(12345);
    EXPECT_FALSE(engine_->Gfx_BeginScene(12345));

    // A target's texture is freed with its target only.
    EngTarget target = engine_->Target_Create(8, 8, true);
    EngTexture targetTex = engine_->Target_GetTexture(target);
    engine_->Texture_Free(targetTex);
    // Texture_Free on a target's texture leaves it in place: the width is still 8 until the target
    // itself is freed.
    EXPECT_EQ(engine_->Texture_GetWidth(targetTex, false), 8);
    engine_->Target_Free(target);
    EXPECT_EQ(engine_->Texture_GetWidth(targetTex, false), 0);

    // A stale texture in a quad draws plain white rather than failing.
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    // stale was freed above, so this quad draws its plain white vertex colour.
    EngineQuad q = MakeQuad(0, 0, 10, 10, stale, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&q);
    // A null quad is ignored.
    engine_->Gfx_RenderQuad(nullptr);
    // A Gfx_BeginScene inside an open scene returns false and leaves that scene running, so the
    // EndScene below still shows the white quad.
    EXPECT_FALSE(engine_->Gfx_BeginScene(0)) << "scenes do not nest";
    engine_->Gfx_EndScene();
    EXPECT_TRUE(NearColour(ScreenAt(Screen(), 5, 5), {255, 255, 255, 255}));
}

// Each quad draws its own texture however many textures a frame draws and
// in whatever order (the renderer finds them through a cache of recent
// handles), and a texture freed after it was drawn is unknown afterwards:
// its stale handle draws plain white.
TEST_F(RenderTest, QuadsDrawTheirOwnTextureAmongManyAndAFreedOneDrawsWhite)
{
    // With a screen 800 wide, 4 x 4 cells give 200 per row. The 520 textures then fill rows 0 and
    // 1 and 120 cells of row 2.
    constexpr int kTextures = 520, kCell = 4;
    const int width = engine_->System_GetStateInt(ENG_STATE_SCREENWIDTH);
    const int perRow = width / kCell;
    // Red is i mod 256 and green steps by 80 for each 256, so all 520 colours differ. Texture 300,
    // for example, is (44, 120, 200).
    auto colourOf = [](int i) { return Argb(255, i % 256, 40 + 80 * (i / 256), 200); };
    std::vector<EngTexture> textures;
    for (int i = 0; i < kTextures; ++i)
        textures.push_back(MakeTexture(1, 1, {colourOf(i)}));
    auto cellQuad = [&](int i, EngTexture tex) {
        // Cell i sits at column i % perRow and row i / perRow. With 200 per row, texture 205 lands
        // at (20, 4).
        return MakeQuad(static_cast<float>(i % perRow * kCell), static_cast<float>(i / perRow * kCell), kCell, kCell,
                        tex, BLEND_DEFAULT, 0xFFFFFFFF);
    };
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_Clear(0xFF000000);
    // Forwards, then backwards over the same cells.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < kTextures; ++k) {
            // The second pass draws the same cells in reverse order over the first. A lookup that
            // mixed up handles in either order would show a wrong colour.
            const int i = pass == 0 ? k : kTextures - 1 - k;
            const EngineQuad q = cellQuad(i, textures[static_cast<size_t>(i)]);
            engine_->Gfx_RenderQuad(&q);
        }
    engine_->Gfx_EndScene();
    const std::vector<uint32_t> screen = Screen();
    int wrong = 0;
    for (int i = 0; i < kTextures; ++i) {
        const Rgba expected = ChannelsOf(colourOf(i));
        // The +2 offset probes the centre of each 4 x 4 cell.
        if (!NearColour(ScreenAt(screen, i % perRow * kCell + 2, i / perRow * kCell + 2),
                        {expected.r, expected.g, expected.b, 255}))
            ++wrong;
    }
    // Mismatches are counted rather than reported cell by cell, so a single expectation covers all
    // 520 cells.
    EXPECT_EQ(wrong, 0);

    // Only textures[0] is freed before the stale draw; the rest are freed at the end.
    engine_->Texture_Free(textures[0]);
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_Clear(0xFF000000);
    const EngineQuad stale = cellQuad(0, textures[0]);
    engine_->Gfx_RenderQuad(&stale);
    engine_->Gfx_EndScene();
    // The freed texture's cell shows white, not its old colour.
    EXPECT_TRUE(NearColour(ScreenAt(Screen(), 2, 2), {255, 255, 255, 255}));
    for (size_t i = 1; i < textures.size(); ++i)
        engine_->Texture_Free(textures[i]);
}

// Creating a target inside a scene must not redirect the scene. The red quad drawn afterwards
// lands on the screen, and the rest of the screen stays black.
TEST_F(RenderTest, TargetCreatedDuringASceneLeavesTheSceneDrawingWhereItWas)
{
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    EngTarget small = engine_->Target_Create(16, 16, false);
    ASSERT_NE(small, 0u);
    EngineQuad red = MakeQuad(700, 500, 50, 50, 0, BLEND_DEFAULT, 0xFFFF0000);
    engine_->Gfx_RenderQuad(&red);
    engine_->Gfx_EndScene();

    auto px = Screen();
    EXPECT_TRUE(NearColour(ScreenAt(px, 720, 520), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 5, 5), {0, 0, 0, 255}));
    engine_->Target_Free(small);
}

// Shutting down and starting again drops every handle of the first run and issues new ones.
// Drawing then works as before.
TEST_F(RenderTest, SecondInitiationStartsAfreshWithNewHandles)
{
    EngTexture oldTex = MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
    EngTarget oldTarget = engine_->Target_Create(8, 8, false);
    ASSERT_NE(oldTarget, 0u);
    EngTexture oldTargetTex = engine_->Target_GetTexture(oldTarget);
    // The scene left open here must not block anything after the restart.
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));  // shut down in the middle of a scene
    engine_->System_Shutdown();
    // After shutdown, scenes and new textures are refused.
    EXPECT_FALSE(engine_->Gfx_BeginScene(0)) << "no drawing without the engine";
    EXPECT_EQ(engine_->Texture_Create(2, 2), 0u);

    ASSERT_TRUE(engine_->System_Initiate()) << engine_->System_GetErrorMessage();
    // Handles of the first run are unknown and never handed out again.
    EXPECT_EQ(engine_->Texture_GetWidth(oldTex, false), 0);
    EXPECT_EQ(engine_->Target_GetTexture(oldTarget), 0u);
    EngTexture tex = MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFF0000FF));
    EngTarget target = engine_->Target_Create(8, 8, false);
    // New handles must not equal old ones, including the old target's texture.
    EXPECT_NE(tex, oldTex);
    EXPECT_NE(tex, oldTargetTex);
    EXPECT_NE(target, oldTarget);

    // Drawing works as on the first run; the stale texture draws white.
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    EngineQuad blue = MakeQuad(10, 10, 20, 20, tex, BLEND_DEFAULT, 0xFFFFFFFF);
    EngineQuad stale = MakeQuad(100, 10, 20, 20, oldTex, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&blue);
    engine_->Gfx_RenderQuad(&stale);
    engine_->Gfx_EndScene();
    auto px = Screen();
    // (20, 20) is the blue texture, (110, 20) the stale handle's white, and (50, 50) untouched
    // black.
    EXPECT_TRUE(NearColour(ScreenAt(px, 20, 20), {0, 0, 255, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 110, 20), {255, 255, 255, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 50, 50), {0, 0, 0, 255}));
    engine_->Target_Free(target);
}

TEST_F(RenderTest, TransformMovesScalesAndRotatesAroundItsCentre)
{
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    // Scaled by 2 around (100, 100), then moved right by 50.
    engine_->Gfx_SetTransform(100, 100, 50, 0, 0, 2, 2);
    EngineQuad a = MakeQuad(100, 100, 10, 10, 0, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&a);
    // A horizontal bar right of (400, 300) turned a quarter around it.
    engine_->Gfx_SetTransform(400, 300, 0, 0, static_cast<float>(M_PI / 2), 1, 1);
    EngineQuad b = MakeQuad(405, 298, 10, 4, 0, BLEND_DEFAULT, 0xFFFF0000);
    engine_->Gfx_RenderQuad(&b);
    // All zeros, scale included, leave later quads untransformed, so the green quad stays at (600,
    // 100).
    engine_->Gfx_SetTransform(0, 0, 0, 0, 0, 0, 0);
    EngineQuad c = MakeQuad(600, 100, 10, 10, 0, BLEND_DEFAULT, 0xFF00FF00);
    engine_->Gfx_RenderQuad(&c);
    engine_->Gfx_EndScene();

    auto px = Screen();
    EXPECT_TRUE(NearColour(ScreenAt(px, 160, 110), {255, 255, 255, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 105, 105), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 400, 310), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 410, 300), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 605, 105), {0, 255, 0, 255}));
}

// Quads that cannot be seen (outside the screen, the clip rectangle or a
// render target, after the view transform) never reach the GL; a quad with
// any part inside still draws, whole.
// A quad whose four corners have alpha 0 changes nothing in any blend mode,
// so it is not drawn at all; one corner with alpha draws the quad. Pixels of
// the window and of a half-transparent render target are compared with the
// same frame drawn without the quads.
TEST_F(RenderTest, QuadsTransparentAtEveryCornerAreSkippedAndLeaveEveryPixel)
{
    // An opaque texture and a half-transparent one.
    const EngTexture solid = MakeTexture(2, 2, {0xFFFF8000, 0xFF00FF80, 0xFF8000FF, 0xFFFFFFFF});
    const EngTexture faint = MakeTexture(2, 2, std::vector<uint32_t>(4, 0x80C0C0C0));
    // One case for each set of corner colours, with whether its quads should be queued.
    const struct {
        const char* name;
        uint32_t corners[4];
        bool drawn;
    } cases[] = {
        {"clear at every corner", {0x00FFFFFF, 0x00FF0000, 0x0000FF00, 0x000000FF}, false},
        {"black and clear", {0, 0, 0, 0}, false},
        {"one corner with alpha", {0x00FFFFFF, 0x00FFFFFF, 0x01FFFFFF, 0x00FFFFFF}, true},
    };
    // The scene's background, then (when asked) each case's quads in every
    // blend mode over both textures and the plain white.
    auto drawScene = [&](EngTarget target, const auto& c, bool withQuads) {
        EXPECT_TRUE(engine_->Gfx_BeginScene(target));
        // The target's clear colour has alpha 0x80, making the target half transparent, while the
        // window is cleared opaque.
        engine_->Gfx_Clear(target ? 0x80402010u : 0xFF203040u);
        // A half-transparent stripe lies under the quads, so skipping them must also leave blended
        // pixels unchanged.
        EngineQuad stripe = MakeQuad(0, 0, 32, 64, 0, BLEND_DEFAULT, 0xC0A0B0C0);
        engine_->Gfx_RenderQuad(&stripe);
        if (withQuads) {
            int slot = 0;
            // Three textures (opaque, half transparent, none) times eight blend values give 24
            // quads. With the stripe, a scene queues 25 quads, or just 1 when all 24 are skipped.
            for (const EngTexture tex : {solid, faint, EngTexture{0}}) {
                for (int blend = 0; blend < 8; ++blend, ++slot) {
                    // Slots run 16 to a row, 4 pixels apart, with rows 16 apart. The 24 x 24 quads
                    // overlap, and those on the right run past the 64-pixel target.
                    EngineQuad q = MakeQuad(4.0f * static_cast<float>(slot % 16), 16.0f * static_cast<float>(slot / 16),
                                            24, 24, tex, blend, 0);
                    for (int i = 0; i < 4; ++i)
                        q.v[i].col = c.corners[i];
                    engine_->Gfx_RenderQuad(&q);
                }
            }
        }
        engine_->Gfx_EndScene();
    };
    auto targetPixels = [&](EngTarget target) {
        const EngTexture tex = engine_->Target_GetTexture(target);
        // Rows of the locked target are the texture's width apart; only the first 64 pixels of
        // each row are kept.
        const int stride = engine_->Texture_GetWidth(tex, false);
        std::vector<uint32_t> pixels;
        // A failed lock returns an empty vector, which the ASSERT_FALSE on shown.empty() below
        // catches.
        if (const uint32_t* p = engine_->Texture_Lock(tex, true, 0, 0, 64, 64)) {
            for (int y = 0; y < 64; ++y)
                pixels.insert(pixels.end(), p + static_cast<size_t>(y) * stride, p + static_cast<size_t>(y) * stride + 64);
            engine_->Texture_Unlock(tex);
        }
        return pixels;
    };
    const EngTarget target = engine_->Target_Create(64, 64, false);
    ASSERT_NE(target, 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const EngTarget into : {EngTarget{0}, target}) {
            SCOPED_TRACE(into ? "render target" : "window");
            // The reference frame is the same scene without the case's quads.
            drawScene(into, c, false);
            std::vector<uint32_t> plain;
            int w = 0, h = 0;
            if (into) {
                plain = targetPixels(into);
            } else {
                ASSERT_TRUE(sdl_->ReadWindowPixels(plain, &w, &h));
            }
            // The difference in QuadsQueued counts the quads this scene queued.
            const uint64_t before = sdl_->QuadsQueued();
            drawScene(into, c, true);
            EXPECT_EQ(sdl_->QuadsQueued() - before, c.drawn ? 25u : 1u);
            std::vector<uint32_t> shown;
            if (into) {
                shown = targetPixels(into);
            } else {
                ASSERT_TRUE(sdl_->ReadWindowPixels(shown, &w, &h));
            }
            ASSERT_EQ(shown.size(), plain.size());
            ASSERT_FALSE(shown.empty());
            // Only skipped cases are compared pixel for pixel; the drawn case is checked by its
            // count alone.
            if (!c.drawn) {
                EXPECT_TRUE(shown == plain);
            }
        }
    }
    engine_->Target_Free(target);
    engine_->Texture_Free(solid);
    engine_->Texture_Free(faint);
}

TEST_F(RenderTest, QuadsOutsideTheVisibleAreaAreDropped)
{
    struct Transform {
        float x, y, dx, dy, rot, hscale, vscale;
    };
    // An all-zero transform, the same one the tests pass to leave quads untransformed.
    const Transform none{0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        bool clip;  // clip to (100, 100) 200 x 100
        Transform transform;
        float x, y;  // a 20 x 20 quad
        bool drawn;
    } cases[] = {
        {"inside", false, none, 400, 300, true},
        {"past the right edge", false, none, 800, 300, false},
        {"above the top", false, none, 400, -20, false},
        {"across the left edge", false, none, -10, 300, true},
        {"inside the clip", true, none, 150, 150, true},
        {"beside the clip", true, none, 350, 150, false},
        {"across the clip's bottom", true, none, 150, 190, true},
        {"moved into view", false, {0, 0, -900, 0, 0, 1, 1}, 1000, 300, true},
        {"moved out of view", false, {0, 0, 900, 0, 0, 1, 1}, 400, 300, false},
        {"turned into view", false, {400, 300, 0, 0, static_cast<float>(M_PI), 1, 1}, 700, 500, true},
        {"turned out of view", false, {0, 0, 0, 0, static_cast<float>(M_PI), 1, 1}, 100, 100, false},
        {"scaled into the clip", true, {0, 0, 0, 0, 0, 0.5f, 0.5f}, 300, 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine_->Gfx_BeginScene(0));
        engine_->Gfx_Clear(0);
        if (c.clip)
            engine_->Gfx_SetClipping(100, 100, 200, 100);
        const Transform& t = c.transform;
        // "moved into view" shifts the quad at x 1000 by -900 to x 100. "turned into view" rotates
        // (700, 500) half a turn around (400, 300) to (100, 100). "scaled into the clip" halves
        // (300, 300) around the origin to (150, 150), inside the clip's x 100..300 and y 100..200.
        engine_->Gfx_SetTransform(t.x, t.y, t.dx, t.dy, t.rot, t.hscale, t.vscale);
        const uint64_t before = sdl_->QuadsQueued();
        EngineQuad q = MakeQuad(c.x, c.y, 20, 20, 0, BLEND_DEFAULT, 0xFFFFFFFF);
        engine_->Gfx_RenderQuad(&q);
        // "above the top" spans y -20..0 and touches no row. "across the clip's bottom" spans y
        // 190..210 and counts as drawn because part of it is inside.
        EXPECT_EQ(sdl_->QuadsQueued() - before, c.drawn ? 1u : 0u);
        // Reset before the next case so this case's clip and transform do not carry over.
        engine_->Gfx_SetTransform(0, 0, 0, 0, 0, 0, 0);
        engine_->Gfx_SetClipping(0, 0, 0, 0);
        engine_->Gfx_EndScene();
    }
    // Inside a 64 x 64 render target its own size counts, not the screen's.
    const EngTarget target = engine_->Target_Create(64, 64, false);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(engine_->Gfx_BeginScene(target));
    const uint64_t before = sdl_->QuadsQueued();
    EngineQuad inside = MakeQuad(50, 50, 20, 20, 0, BLEND_DEFAULT, 0xFFFFFFFF);
    // x 100 is past the target's 64-pixel width, though well inside the 800-pixel screen.
    EngineQuad outside = MakeQuad(100, 50, 20, 20, 0, BLEND_DEFAULT, 0xFFFFFFFF);
    engine_->Gfx_RenderQuad(&inside);
    engine_->Gfx_RenderQuad(&outside);
    EXPECT_EQ(sdl_->QuadsQueued() - before, 1u);
    engine_->Gfx_EndScene();
    engine_->Target_Free(target);
}

TEST_F(RenderTest, LinesAndQuadBatchesDraw)
{
    EngTexture tex = MakeTexture(1, 1, {0xFF0000FF});
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    // A yellow line along y = 50 from x 10 to 100.
    engine_->Gfx_RenderLine(10, 50, 100, 50, 0xFFFFFF00, 0.5f);

    int max = 0;
    // The batch gives room for max quads of four vertices each; this test needs at least two.
    auto* v = static_cast<EngineVertex*>(engine_->Gfx_StartBatch(ENG_PRIM_QUADS, tex, BLEND_DEFAULT, &max));
    ASSERT_NE(v, nullptr);
    ASSERT_GE(max, 2);
    EngineQuad q1 = MakeQuad(200, 200, 20, 20, tex, BLEND_DEFAULT, 0xFFFFFFFF);
    EngineQuad q2 = MakeQuad(300, 200, 20, 20, tex, BLEND_DEFAULT, 0xFFFFFFFF);
    EngineQuad q3 = MakeQuad(400, 200, 20, 20, tex, BLEND_DEFAULT, 0xFFFFFFFF);
    // q3 is written after the two quads that will be counted.
    std::copy(q1.v, q1.v + 4, v);
    std::copy(q2.v, q2.v + 4, v + 4);
    std::copy(q3.v, q3.v + 4, v + 8);
    engine_->Gfx_FinishBatch(2);  // the third is not drawn
    engine_->Gfx_FinishBatch(5);  // no batch open: nothing happens

    // A count beyond the batch's room is cut to it.
    auto* w = static_cast<EngineVertex*>(engine_->Gfx_StartBatch(ENG_PRIM_QUADS, tex, BLEND_DEFAULT, &max));
    ASSERT_NE(w, nullptr);
    // Zeroing the whole room leaves every quad after the first with all-zero vertices, so drawing
    // max quads adds nothing beyond q3.
    std::fill(w, w + static_cast<size_t>(max) * 4, EngineVertex{});
    std::copy(q3.v, q3.v + 4, w);
    // The count asked for exceeds the room and is cut to max, so q3 is drawn.
    engine_->Gfx_FinishBatch(max + 1000);
    // An unknown primitive type gives no buffer and sets max to 0.
    EXPECT_EQ(engine_->Gfx_StartBatch(99, tex, BLEND_DEFAULT, &max), nullptr);
    EXPECT_EQ(max, 0);
    engine_->Gfx_EndScene();
    EXPECT_EQ(engine_->Gfx_StartBatch(ENG_PRIM_QUADS, tex, BLEND_DEFAULT, &max), nullptr) << "outside a scene";

    auto px = Screen();
    // (50, 52), two rows below the line, must stay black, so the line is thin.
    EXPECT_TRUE(NearColour(ScreenAt(px, 50, 50), {255, 255, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 50, 52), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 210, 210), {0, 0, 255, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 310, 210), {0, 0, 255, 255}));
    // q3 at (410, 210) comes from the second batch, since the first drew only q1 and q2.
    EXPECT_TRUE(NearColour(ScreenAt(px, 410, 210), {0, 0, 255, 255}));
}

TEST_F(RenderTest, PointSpriteBatchDrawsTextureOverSquareWithColour)
{
    // Top row red, bottom row green.
    EngTexture tex = MakeTexture(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00});
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    int max = 0;
    auto* pts = static_cast<EnginePointVertex*>(engine_->Gfx_StartBatch(ENG_PRIM_POINTSPRITES, tex, BLEND_DEFAULT, &max));
    ASSERT_NE(pts, nullptr);
    ASSERT_GE(max, 1000);
    // Each point is x, y, size and colour. A sprite of size 20 at (100, 100) covers 90..110 in
    // each direction: (100, 93) is in the red top half, (100, 107) in the green bottom half, and
    // (100, 115) and (115, 100) are outside it.
    pts[0] = {100, 100, 20, 0xFFFFFFFF};
    pts[1] = {300, 100, 20, 0xFF0000FF};  // blue multiplies red and green to black
    engine_->Gfx_FinishBatch(2);
    // With texture 0 the third sprite shows only its blue vertex colour.
    auto* white = static_cast<EnginePointVertex*>(engine_->Gfx_StartBatch(ENG_PRIM_POINTSPRITES, 0, BLEND_DEFAULT, &max));
    ASSERT_NE(white, nullptr);
    white[0] = {500, 100, 10, 0xFF0000FF};
    engine_->Gfx_FinishBatch(1);
    engine_->Gfx_EndScene();

    auto px = Screen();
    EXPECT_TRUE(NearColour(ScreenAt(px, 100, 93), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 100, 107), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 100, 115), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 115, 100), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColour(ScreenAt(px, 500, 100), {0, 0, 255, 255}));
}

class SmallWindowTest : public RealEngineTest {};

TEST_F(SmallWindowTest, VirtualScreenScalesIntoSmallerWindow)
{
    auto* window = static_cast<SDL_Window*>(engine_->System_GetStateHwnd(ENG_STATE_HWND));
    ASSERT_NE(window, nullptr);
    // 640 x 480 has the virtual screen's 4:3 shape, so the 800 x 600 picture fills it scaled by
    // 0.8. The red 400 x 300 quarter becomes 320 x 240.
    SDL_SetWindowSize(window, 640, 480);

    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    EngineQuad blue = MakeQuad(0, 0, 800, 600, 0, BLEND_DEFAULT, 0xFF0000FF);
    EngineQuad red = MakeQuad(0, 0, 400, 300, 0, BLEND_DEFAULT, 0xFFFF0000);
    engine_->Gfx_RenderQuad(&blue);
    engine_->Gfx_RenderQuad(&red);
    engine_->Gfx_EndScene();

    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl_->ReadWindowPixels(px, &w, &h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
    // The red quarter of the virtual screen is the red quarter of the window.
    EXPECT_TRUE(NearColour(at(100, 100), {255, 0, 0, 255}));
    // (315, 235) is just inside the scaled red quarter and (325, 245) just outside it.
    EXPECT_TRUE(NearColour(at(315, 235), {255, 0, 0, 255}));
    EXPECT_TRUE(NearColour(at(325, 245), {0, 0, 255, 255}));
    EXPECT_TRUE(NearColour(at(500, 100), {0, 0, 255, 255}));
    EXPECT_TRUE(NearColour(at(100, 400), {0, 0, 255, 255}));
}

// One frame that exercises every orientation-dependent part of drawing:
// textured quads, clipped clears and quads, lines, point sprites, a
// transform, and a render target drawn back onto the screen.
void DrawOrientationFrame(IEngine* engine, EngTexture quadrants, EngTarget target)
{
    // The target is filled in a scene of its own first, so it holds the quadrants when the screen
    // scene draws the target's texture at the end.
    ASSERT_TRUE(engine->Gfx_BeginScene(target));
    EngineQuad inTarget = MakeQuad(10, 10, 80, 40, quadrants, BLEND_DEFAULT, 0xFFFFFFFF);
    engine->Gfx_RenderQuad(&inTarget);
    engine->Gfx_EndScene();

    ASSERT_TRUE(engine->Gfx_BeginScene(0));
    EngineQuad q = MakeQuad(100, 100, 80, 40, quadrants, BLEND_ALPHABLEND, 0xFFFFFFFF);
    engine->Gfx_RenderQuad(&q);
    engine->Gfx_SetClipping(300, 20, 50, 30);
    // Cleared while the 50 x 30 clip at (300, 20) is set, then a half-transparent red quad is
    // drawn through the same clip.
    engine->Gfx_Clear(0xFF336699);
    EngineQuad clipped = MakeQuad(280, 0, 200, 200, 0, BLEND_DEFAULT, 0x80FF0000);
    engine->Gfx_RenderQuad(&clipped);
    engine->Gfx_SetClipping(0, 0, 0, 0);
    engine->Gfx_RenderLine(10, 500, 300, 500, 0xFFFFFF00, 0.5f);
    int max = 0;
    auto* pts = static_cast<EnginePointVertex*>(
        engine->Gfx_StartBatch(ENG_PRIM_POINTSPRITES, quadrants, BLEND_DEFAULT, &max));
    ASSERT_NE(pts, nullptr);
    pts[0] = {500, 100, 32, 0xFFFFFFFF};
    pts[1] = {600, 100, 16, 0xFF00FFFF};
    engine->Gfx_FinishBatch(2);
    // A turn of 0.5 radians and a scale of 1.5 around the screen centre, with the vertex colour
    // added instead of multiplied.
    engine->Gfx_SetTransform(400, 300, 0, 0, 0.5f, 1.5f, 1.5f);
    EngineQuad turned = MakeQuad(380, 290, 40, 20, quadrants, BLEND_DEFAULT | BLEND_COLORADD, 0xFF202020);
    engine->Gfx_RenderQuad(&turned);
    engine->Gfx_SetTransform(0, 0, 0, 0, 0, 0, 0);
    // The target filled in the first scene, drawn onto the screen at (600, 400).
    EngineQuad fromTarget = MakeQuad(600, 400, 100, 60, engine->Target_GetTexture(target), BLEND_DEFAULT, 0xFFFFFFFF);
    engine->Gfx_RenderQuad(&fromTarget);
    engine->Gfx_EndScene();
}

// The pixels of `scaled` that differ from `direct` where the direct
// picture is flat (its 5 x 5 neighbourhood one colour): a frame drawn at
// another resolution and read back at the virtual size differs only along
// edges.
int DifferingInFlatAreas(const std::vector<uint32_t>& direct, const std::vector<uint32_t>& scaled, int w, int h,
                         int* compared)
{
    int differing = 0;
    *compared = 0;
    // Starting and stopping two pixels from each edge keeps the 5 x 5 neighbourhood inside the
    // picture.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            const uint32_t centre = direct[static_cast<size_t>(y) * w + x];
            bool flat = true;
            for (int dy = -2; dy <= 2 && flat; ++dy)
                for (int dx = -2; dx <= 2 && flat; ++dx)
                    flat = NearColour(direct[static_cast<size_t>(y + dy) * w + x + dx], ChannelsOf(centre), 1);
            if (!flat)
                continue;
            ++*compared;
            // Flat pixels of the scaled frame may differ from the centre by up to 3 per channel.
            const auto near = NearColour(scaled[static_cast<size_t>(y) * w + x], ChannelsOf(centre), 3);
            // Every difference is counted, but only the first five are reported as failures.
            if (!near && ++differing <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << near.message();
        }
    return differing;
}

TEST_F(OrientationTest, FrameDrawnScaledReadsBackAsTheFrameDrawnAtTheVirtualSize)
{
    EngTexture tex = MakeQuadrants();
    EngTarget target = engine_->Target_Create(100, 60, false);
    ASSERT_NE(target, 0u);
    auto* window = static_cast<SDL_Window*>(engine_->System_GetStateHwnd(ENG_STATE_HWND));
    ASSERT_NE(window, nullptr);

    DrawOrientationFrame(engine_, tex, target);
    // At the window's own 800 x 600 nothing is scaled, giving the reference frame.
    ASSERT_FALSE(sdl_->ScreenDrawnScaled());
    const std::vector<uint32_t> direct = Screen();
    ExpectQuadrants(direct.data(), 800);
    // The window shows exactly the virtual screen.
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl_->ReadWindowPixels(shown, &w, &h));
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    // The window's pixels must equal the virtual screen exactly.
    EXPECT_TRUE(shown == direct);

    // Smaller: the headless window keeps its surface, so a smaller window
    // draws into a part of it.
    SDL_SetWindowSize(window, 640, 480);
    DrawOrientationFrame(engine_, tex, target);
    ASSERT_TRUE(sdl_->ScreenDrawnScaled());
    std::vector<uint32_t> scaled = Screen();
    ASSERT_EQ(scaled.size(), direct.size());
    ExpectQuadrants(scaled.data(), 800);
    int compared = 0;
    EXPECT_EQ(DifferingInFlatAreas(direct, scaled, 800, 600, &compared), 0) << "640x480";
    // More than nine tenths of the 480 000 pixels, that is 432 000, must be flat enough to
    // compare. The check therefore cannot pass by comparing only a few pixels.
    EXPECT_GT(compared, 800 * 600 * 9 / 10);

    // Larger: an engine started full screen on the headless desktop.
    engine_->System_Shutdown();
    // Set before System_Initiate so the new engine starts full screen.
    engine_->System_SetStateBool(ENG_STATE_WINDOWED, false);
    ASSERT_TRUE(engine_->System_Initiate()) << engine_->System_GetErrorMessage();
    // Handles from before the restart are unknown, so the texture and target are made again.
    tex = MakeQuadrants();
    target = engine_->Target_Create(100, 60, false);
    ASSERT_NE(target, 0u);
    DrawOrientationFrame(engine_, tex, target);
    ASSERT_TRUE(sdl_->ReadWindowPixels(shown, &w, &h));
    // A desktop of 800 x 600 would draw unscaled and test nothing new.
    if (w == 800 && h == 600)
        GTEST_SKIP() << "the video driver's desktop has the window's size";
    ASSERT_TRUE(sdl_->ScreenDrawnScaled());
    scaled = Screen();
    ASSERT_EQ(scaled.size(), direct.size());
    ExpectQuadrants(scaled.data(), 800);
    EXPECT_EQ(DifferingInFlatAreas(direct, scaled, 800, 600, &compared), 0) << w << "x" << h;
    EXPECT_GT(compared, 800 * 600 * 9 / 10);
    engine_->Target_Free(target);
    engine_->Texture_Free(tex);
}

// A picture drawn in windows of other sizes is drawn at the window's
// resolution: black bars outside the letterbox, and inside it each window
// pixel the texture's linear (bilinear) sample at the point of the virtual
// screen under the pixel's centre, to a step or two. The headless driver
// keeps the window's surface at its first size, so the windows here are no
// larger than that.
TEST_F(SmallWindowTest, WindowsOfOtherSizesShowThePictureDrawnAtTheirResolutionBetweenBlackBars)
{
    auto* window = static_cast<SDL_Window*>(engine_->System_GetStateHwnd(ENG_STATE_HWND));
    ASSERT_NE(window, nullptr);
    // Detail everywhere: a small texture of varied colours stretched over
    // the screen.
    constexpr int kTexW = 16, kTexH = 12;
    std::vector<uint32_t> texels(kTexW * kTexH);
    uint32_t seed = 1;
    // Each step of this fixed generator gives a new opaque colour from the seed's upper bits, so
    // neighbouring texels differ.
    for (uint32_t& texel : texels) {
        seed = seed * 1664525u + 1013904223u;
        texel = 0xFF000000u | (seed >> 8);
    }
    const EngTexture tex = MakeTexture(kTexW, kTexH, texels);
    const int sw = engine_->System_GetStateInt(ENG_STATE_SCREENWIDTH);
    const int sh = engine_->System_GetStateInt(ENG_STATE_SCREENHEIGHT);

    struct Case {
        int w, h;
    } cases[] = {{640, 480}, {800, 450}, {700, 600}, {333, 250}};
    // 640 x 480 is filled completely. 800 x 450 is scaled by 0.75 to 600 x 450 with bars left and
    // right. 700 x 600 is scaled by 0.875 to 700 x 525 with bars above and below. 333 x 250 is an
    // odd size.
    for (const Case& c : cases) {
        SDL_SetWindowSize(window, c.w, c.h);
        ASSERT_TRUE(engine_->Gfx_BeginScene(0));
        const EngineQuad picture = MakeQuad(0, 0, static_cast<float>(sw), static_cast<float>(sh), tex,
                                            BLEND_DEFAULT, 0xFFFFFFFF);
        engine_->Gfx_RenderQuad(&picture);
        engine_->Gfx_EndScene();
        ASSERT_TRUE(sdl_->ScreenDrawnScaled()) << c.w << "x" << c.h;
        std::vector<uint32_t> shown;
        int w = 0, h = 0;
        ASSERT_TRUE(sdl_->ReadWindowPixels(shown, &w, &h));
        ASSERT_EQ(w, c.w);
        ASSERT_EQ(h, c.h);

        const GlRenderer::Rect r = GlRenderer::Letterbox(w, h, sw, sh);
        // One channel of the texture's bilinear sample under window pixel
        // (x, y): the quad spans the letterbox.
        auto sample = [&](int x, int y, int shift) {
            // The window pixel's centre is mapped to texel coordinates with texel centres at whole
            // numbers, then clamped to the edge texels. At 640 x 480, x = 0 gives 0.5 * 16 / 640 -
            // 0.5 = -0.49, which is clamped to 0.
            const double u = std::clamp((x + 0.5 - r.x) * kTexW / r.w - 0.5, 0.0, kTexW - 1.0);
            const double v = std::clamp((y + 0.5 - r.y) * kTexH / r.h - 0.5, 0.0, kTexH - 1.0);
            const int x0 = static_cast<int>(u), y0 = static_cast<int>(v);
            const int x1 = std::min(x0 + 1, kTexW - 1), y1 = std::min(y0 + 1, kTexH - 1);
            const double fx = u - x0, fy = v - y0;
            auto at = [&](int px, int py) {
                return static_cast<double>((texels[static_cast<size_t>(py) * kTexW + px] >> shift) & 0xFF);
            };
            // Mixes across x within each of the two rows, then mixes the two rows across y.
            return (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) + (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
        };
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint32_t pixel = shown[static_cast<size_t>(y) * w + x];
                // Pixels in the bars must have zero RGB; the alpha byte is masked out.
                if (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h) {
                    outside += (pixel & 0xFFFFFF) != 0;
                    continue;
                }
                // Shifts of 16, 8 and 0 pick the red, green and blue bytes below the alpha byte of
                // each texel.
                const Rgba expected{static_cast<int>(std::lround(sample(x, y, 16))),
                                    static_cast<int>(std::lround(sample(x, y, 8))),
                                    static_cast<int>(std::lround(sample(x, y, 0))), -1};
                // A tolerance of 2 per channel allows for the precision of the GL's own filtering.
                inside += !NearColour(pixel, expected, 2);
            }
        }
        EXPECT_EQ(outside, 0) << c.w << "x" << c.h << ": bar pixels that are not black";
        EXPECT_EQ(inside, 0) << c.w << "x" << c.h << ": picture pixels off the texture's linear sample";
    }
}

TEST(LetterboxTest, KeepsTheVirtualAspect)
{
    struct Case {
        int ww, wh;
        GlRenderer::Rect expected;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},
        {640, 480, {0, 0, 640, 480}},
        {1280, 720, {160, 0, 960, 720}},
        {800, 1000, {0, 200, 800, 600}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Letterbox takes the window size, then the virtual size. 1280 x 720 scales by 720 / 600 =
        // 1.2 to 960 x 720, centred with (1280 - 960) / 2 = 160 on each side. 800 x 1000 keeps a
        // scale of 1 and centres 600 rows with 200 above. A 0 x 0 window gives an empty rectangle.
        GlRenderer::Rect r = GlRenderer::Letterbox(c.ww, c.wh, 800, 600);
        EXPECT_EQ(r.x, c.expected.x) << c.ww << "x" << c.wh;
        EXPECT_EQ(r.y, c.expected.y) << c.ww << "x" << c.wh;
        EXPECT_EQ(r.w, c.expected.w) << c.ww << "x" << c.wh;
        EXPECT_EQ(r.h, c.expected.h) << c.ww << "x" << c.wh;
    }
}

}  // namespace

namespace {

TEST_F(RenderTest, WindowedStateTogglesFullScreenAtRunTime)
{
    auto* window = static_cast<SDL_Window*>(engine_->System_GetStateHwnd(ENG_STATE_HWND));
    ASSERT_NE(window, nullptr);
    engine_->System_SetStateBool(ENG_STATE_WINDOWED, false);
    EXPECT_FALSE(engine_->System_GetStateBool(ENG_STATE_WINDOWED));
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit. The check after
    // switching back therefore tests that single bit to rule out either full-screen mode.
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    engine_->System_SetStateBool(ENG_STATE_WINDOWED, true);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    // A desktop gives the window its size back; the headless driver keeps
    // reporting the desktop's while the surface keeps the window's.
    SDL_SetWindowSize(window, 800, 600);
    // Drawing still reaches the virtual screen afterwards.
    ASSERT_TRUE(engine_->Gfx_BeginScene(0));
    engine_->Gfx_Clear(0xFF336699);
    engine_->Gfx_EndScene();
    // The clear colour 0xFF336699 must read back as 0x33, 0x66, 0x99 near the virtual screen's
    // corner.
    EXPECT_TRUE(NearColour(ScreenAt(Screen(), 1, 1), {0x33, 0x66, 0x99, 255}));
}

}  // namespace

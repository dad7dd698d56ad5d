/*
 * Exercises engSprite against the recording engine: the quad a sprite keeps (texture coordinates,
 * colour, depth and flips), the quads its render calls hand to the engine, and its bounding box.
 * Each test builds a sprite and changes it. It then either reads the sprite's stored quad through
 * UV, or draws it inside Draw and reads the newest recorded quad through Corner. Texture 0 leaves
 * coordinates in pixels, and a real texture turns them into fractions of its size.
 */
#include "framework/media/EngSprite.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "tests/support/ScopedEngine.h"

namespace {

class EngSpriteTest : public RecordingEngineTest {
protected:
    // Corner i of the last drawn quad.
    std::pair<float, float> Corner(int i) const
    {
        // Reads the newest recorded quad, so it only means something after a Draw that rendered
        // one.
        const EngineQuad& q = engine.Quads().back();
        return {q.v[i].x, q.v[i].y};
    }
    std::pair<float, float> UV(const engSprite& sprite, int i) const
    {
        // Reads the sprite's own quad, which needs no scene and shows texture coordinates before
        // any render.
        return {sprite.Quad().v[i].tx, sprite.Quad().v[i].ty};
    }
    void Draw(const std::function<void()>& draw)
    {
        engine.Gfx_BeginScene(0);
        draw();
        engine.Gfx_EndScene();
    }
};

using P = std::pair<float, float>;

TEST_F(EngSpriteTest, NewSpriteDefaultsAndPixelCoordinatesWithoutTexture)
{
    // Arguments are texture, x, y, width and height, as the expected corners below bear out.
    engSprite sprite(0, 10, 20, 30, 40);
    const EngineQuad& q = sprite.Quad();
    EXPECT_EQ(q.blend, 2);
    for (const EngineVertex& v : q.v) {
        EXPECT_FLOAT_EQ(v.z, 0.5f);
        EXPECT_EQ(v.col, 0xFFFFFFFFu);
    }
    // Texture size 1 x 1: the coordinates are the rectangle's pixels.
    EXPECT_EQ(UV(sprite, 0), (P{10, 20}));
    // Corners run clockwise from the top left: corner 1 is (10 + 30, 20) and corner 2 is (40, 20 +
    // 40).
    EXPECT_EQ(UV(sprite, 1), (P{40, 20}));
    EXPECT_EQ(UV(sprite, 2), (P{40, 60}));
    EXPECT_EQ(UV(sprite, 3), (P{10, 60}));
}

TEST_F(EngSpriteTest, CoordinatesUseTheAllocatedTextureSize)
{
    engine.AddTexture("tex", 50, 30, 64, 32);
    const EngTexture tex = engine.Texture_Load("tex", 0);
    // The coordinates divide by 64 x 32, not 50 x 30: 16 / 64 = 0.25 and 8 / 32 = 0.25, and the
    // far corner is (16 + 32) / 64 = 0.75 and (8 + 16) / 32 = 0.75.
    engSprite sprite(tex, 16, 8, 32, 16);
    EXPECT_EQ(UV(sprite, 0), (P{0.25f, 0.25f}));
    EXPECT_EQ(UV(sprite, 2), (P{0.75f, 0.75f}));

    // A texture of another size keeps the same pixels selected.
    const EngTexture big = engine.Texture_Create(128, 64);
    // SetTexture recomputes from the same pixel rectangle: 16 / 128 = 0.125 and 8 / 64 = 0.125,
    // then 48 / 128 = 0.375 and 24 / 64 = 0.375.
    sprite.SetTexture(big);
    EXPECT_EQ(sprite.GetTexture(), big);
    EXPECT_EQ(UV(sprite, 0), (P{0.125f, 0.125f}));
    EXPECT_EQ(UV(sprite, 2), (P{0.375f, 0.375f}));
    // Back on texture 0, the far corner is in pixels again: 16 + 32 = 48 and 8 + 16 = 24.
    sprite.SetTexture(0);
    EXPECT_EQ(UV(sprite, 2), (P{48, 24}));
}

TEST_F(EngSpriteTest, RenderPlacesTheHotSpotAtThePoint)
{
    engSprite sprite(0, 0, 0, 40, 20);
    sprite.SetHotSpot(10, 5);
    // The hot spot is subtracted from the point, 100 − 10 = 90 and 200 − 5 = 195, and the full 40
    // x 20 size then gives 130 and 215.
    Draw([&] { sprite.Render(100, 200); });
    ASSERT_EQ(engine.Quads().size(), 1u);
    EXPECT_EQ(Corner(0), (P{90, 195}));
    EXPECT_EQ(Corner(1), (P{130, 195}));
    EXPECT_EQ(Corner(2), (P{130, 215}));
    EXPECT_EQ(Corner(3), (P{90, 215}));
    EXPECT_TRUE(engine.Misuses().empty());
}

TEST_F(EngSpriteTest, RenderExScalesAndTurnsAboutTheHotSpot)
{
    engSprite sprite(0, 0, 0, 40, 20);
    sprite.SetHotSpot(10, 5);

    // vscale 0 means the horizontal scale on both axes.
    Draw([&] { sprite.RenderEx(100, 100, 0.0f, 2.0f, 0.0f); });
    // Offsets from the hot spot, (−10, −5) and (30, 15), double to (−20, −10) and (60, 30) about
    // (100, 100).
    EXPECT_EQ(Corner(0), (P{80, 90}));
    EXPECT_EQ(Corner(1), (P{160, 90}));
    EXPECT_EQ(Corner(2), (P{160, 130}));
    EXPECT_EQ(Corner(3), (P{80, 130}));

    Draw([&] { sprite.RenderEx(100, 100, 0.0f, 2.0f, 3.0f); });
    // With vscale 3 only y changes: 100 − 5 × 3 = 85 and 100 + 15 × 3 = 145.
    EXPECT_EQ(Corner(0), (P{80, 85}));
    EXPECT_EQ(Corner(2), (P{160, 145}));

    // A quarter turn: (a, b) -> (-b, a) about the hot spot.
    Draw([&] { sprite.RenderEx(100, 100, static_cast<float>(std::numbers::pi / 2), 1.0f, 1.0f); });
    // Corner 0's offset (−10, −5) turns to (5, −10) and lands at (105, 90); corner 2's offset (30,
    // 15) turns to (−15, 30) and lands at (85, 130).
    const std::pair<float, float> expected[4] = {{105, 90}, {105, 130}, {85, 130}, {85, 90}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Corner(i).first, expected[i].first, 1e-4) << i;
        EXPECT_NEAR(Corner(i).second, expected[i].second, 1e-4) << i;
    }
}

TEST_F(EngSpriteTest, AKeptTurnDrawsEachNewAngleAsAFreshOneDoes)
{
    engSprite sprite(0, 0, 0, 40, 20);
    sprite.SetHotSpot(10, 5);
    // Each pass draws once through the kept Turn and once without it, so reusing a Turn must never
    // change a corner.
    engSprite::Turn turn;
    // Held, changed, back to none and turned again, to an angle held before,
    // negative, and not a number (never equal to itself).
    const float angles[] = {0.5f, 0.5f, 1.25f, 0.0f, -0.0f, 1.25f, 0.5f, -2.0f, std::nanf(""), 3.0f};
    for (const float angle : angles) {
        SCOPED_TRACE(angle);
        Draw([&] { sprite.RenderEx(100, 100, angle, 1.5f, 2.0f, turn); });
        // Copied because the next Draw records another quad.
        const EngineQuad kept = engine.Quads().back();
        Draw([&] { sprite.RenderEx(100, 100, angle, 1.5f, 2.0f); });
        const EngineQuad& fresh = engine.Quads().back();
        for (int i = 0; i < 4; ++i) {
            // Bit for bit: NaN corners compare as their bits.
            EXPECT_EQ(std::bit_cast<uint32_t>(kept.v[i].x), std::bit_cast<uint32_t>(fresh.v[i].x)) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(kept.v[i].y), std::bit_cast<uint32_t>(fresh.v[i].y)) << i;
        }
    }
}

TEST_F(EngSpriteTest, StretchAndFourVerticesDrawTheGivenCorners)
{
    engSprite sprite(0, 0, 0, 8, 8);
    // RenderStretch takes the top left (1, 2) and the bottom right (3, 4) and fills in the other
    // two corners.
    Draw([&] { sprite.RenderStretch(1, 2, 3, 4); });
    EXPECT_EQ(Corner(0), (P{1, 2}));
    EXPECT_EQ(Corner(1), (P{3, 2}));
    EXPECT_EQ(Corner(2), (P{3, 4}));
    EXPECT_EQ(Corner(3), (P{1, 4}));
    Draw([&] { sprite.Render4V(1, 2, 3, 4, 5, 6, 7, 8); });
    EXPECT_EQ(Corner(0), (P{1, 2}));
    EXPECT_EQ(Corner(1), (P{3, 4}));
    EXPECT_EQ(Corner(2), (P{5, 6}));
    EXPECT_EQ(Corner(3), (P{7, 8}));
}

TEST_F(EngSpriteTest, BoundingBoxEnclosesTheCornersAndTakesVscaleAsGiven)
{
    engSprite sprite(0, 0, 0, 40, 20);
    sprite.SetHotSpot(10, 5);
    engRect rect;
    // Scale 2 and vscale 1 about (100, 100) with hot spot (10, 5): x runs from 100 − 20 to 100 +
    // 60 and y from 100 − 5 to 100 + 15.
    sprite.GetBoundingBoxEx(100, 100, 0.0f, 2.0f, 1.0f, &rect);
    EXPECT_FALSE(rect.bClean);
    EXPECT_FLOAT_EQ(rect.x1, 80);
    EXPECT_FLOAT_EQ(rect.y1, 95);
    EXPECT_FLOAT_EQ(rect.x2, 160);
    EXPECT_FLOAT_EQ(rect.y2, 115);

    // Unlike RenderEx, a vscale of 0 collapses the height.
    sprite.GetBoundingBoxEx(100, 100, 0.0f, 2.0f, 0.0f, &rect);
    EXPECT_FLOAT_EQ(rect.y1, 100);
    EXPECT_FLOAT_EQ(rect.y2, 100);

    // At the origin the quarter-turned corners are (5, −10), (5, 30), (−15, 30) and (−15, −10).
    sprite.GetBoundingBoxEx(0, 0, static_cast<float>(std::numbers::pi / 2), 1.0f, 1.0f, &rect);
    EXPECT_NEAR(rect.x1, -15, 1e-4);
    EXPECT_NEAR(rect.x2, 5, 1e-4);
    EXPECT_NEAR(rect.y1, -10, 1e-4);
    EXPECT_NEAR(rect.y2, 30, 1e-4);
}

TEST_F(EngSpriteTest, FlipsSwapTextureCoordinatesOnceAndSurviveANewRectangle)
{
    engSprite sprite(0, 0, 0, 10, 20);
    // On the 10 x 20 rectangle, a horizontal flip swaps u between corners 0 and 1 and between
    // corners 3 and 2, and v stays.
    sprite.SetFlip(true, false);
    EXPECT_EQ(UV(sprite, 0), (P{10, 0}));
    EXPECT_EQ(UV(sprite, 1), (P{0, 0}));
    EXPECT_EQ(UV(sprite, 2), (P{0, 20}));
    EXPECT_EQ(UV(sprite, 3), (P{10, 20}));

    // The same request again changes nothing; the flag is a state.
    sprite.SetFlip(true, false);
    EXPECT_EQ(UV(sprite, 0), (P{10, 0}));

    // With both flips, corner 0 takes the far corner (10, 20) and corner 2 takes (0, 0).
    sprite.SetFlip(true, true);
    EXPECT_EQ(UV(sprite, 0), (P{10, 20}));
    EXPECT_EQ(UV(sprite, 2), (P{0, 0}));

    // A new rectangle keeps both flips.
    sprite.SetTextureRect(5, 5, 10, 10);
    // The 10 x 10 rectangle at (5, 5) would run from (5, 5) to (15, 15) unflipped; both flips swap
    // these ends.
    EXPECT_EQ(UV(sprite, 0), (P{15, 15}));
    EXPECT_EQ(UV(sprite, 2), (P{5, 5}));
    bool fx = false;
    bool fy = false;
    sprite.GetFlip(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_TRUE(fy);

    sprite.SetFlip(false, false);
    EXPECT_EQ(UV(sprite, 0), (P{5, 5}));
    EXPECT_EQ(UV(sprite, 2), (P{15, 15}));
}

TEST_F(EngSpriteTest, ColourAndDepthPerCornerOrAll)
{
    engSprite sprite(0, 0, 0, 1, 1);
    // Index −1 sets every corner and an index of 0 to 3 sets one, so corner 2 ends up differing
    // from corners 0 and 3.
    sprite.SetColor(0x80112233, -1);
    sprite.SetColor(0xFF000000, 2);
    sprite.SetColor(0x12345678, 7);  // no such corner: ignored
    sprite.SetZ(0.25f, -1);
    sprite.SetZ(1.0f, 0);
    EXPECT_EQ(sprite.Quad().v[0].col, 0x80112233u);
    EXPECT_EQ(sprite.Quad().v[2].col, 0xFF000000u);
    EXPECT_EQ(sprite.Quad().v[3].col, 0x80112233u);
    EXPECT_FLOAT_EQ(sprite.Quad().v[0].z, 1.0f);
    EXPECT_FLOAT_EQ(sprite.Quad().v[1].z, 0.25f);
}

TEST_F(EngSpriteTest, CopiesAreIndependentAndHoldTheEngine)
{
    const int before = engine.RefCount();
    {
        engSprite a(0, 0, 0, 4, 4);
        engSprite b(a);
        b.SetColor(0x00000000, -1);
        EXPECT_EQ(a.Quad().v[0].col, 0xFFFFFFFFu);
        // Each sprite, the copy included, adds one engine reference.
        EXPECT_EQ(engine.RefCount(), before + 2);
    }
    EXPECT_EQ(engine.RefCount(), before);
}

}  // namespace

// The cooking book's page-turn sheet: where its mesh nodes lie and how they
// are shaded at a few moments of a turn, which side each drawing pass shows,
// and the capture of a page through a render target read back with
// Texture_Lock (alpha from the mask; a mask of the wrong size fails and
// changes nothing).
#include "game/flow/book/PaperEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/support/AnimationFakes.h"
#include "tests/support/ScopedEngine.h"

namespace {

// The book's sheet.
constexpr float kAngle = -0.2024582f;
constexpr float kFoldFrom = 0.5f;
constexpr float kFoldTo = 1.5707964f;
const GF::TRect<int> kRect{435, 50, 733, 535};
constexpr float kHalfW = 149.0f;
constexpr float kHalfH = 242.5f;

class PaperEffectTest : public RecordingEngineTest {
protected:
    PaperEffectTest() : sheet(CPaperEffect::Create(kAngle, kFoldFrom, kFoldTo, kRect)) {}
    // The page and its players hold each other until it is disposed.
    ~PaperEffectTest() override
    {
        if (page)
            page->Dispose();
    }

    // The node's place before the sheet's rotation, relative to its centre.
    void Unrotated(int col, int row, float& x, float& y) const
    {
        float dx = 0.0f;
        float dy = 0.0f;
        sheet->GetMesh().GetDisplacement(col, row, &dx, &dy, DistortionMesh::DISP_TOPLEFT);
        const float c = std::cos(-kAngle);
        const float s = std::sin(-kAngle);
        x = dx * c - dy * s;
        y = dy * c + dx * s;
    }
    static float FlatX(int col) { return static_cast<float>(col) / 15.0f * 298.0f - kHalfW; }
    static float FlatY(int row) { return static_cast<float>(row) / 15.0f * 485.0f - kHalfH; }

    // Two created textures as the sheet's sides, the mesh ready to draw.
    void MakeReady()
    {
        mask = engine.Texture_Create(512, 512);
        data = GF::THolder<fakes::AnimationData>(new fakes::AnimationData("page"));
        data->AddObject("_paper", fakes::Kind::Drawable);
        page = GF::TAnimationPtr(data->CreateAnimationObject().Get());
        ASSERT_TRUE(sheet->CaptureWithMasks(page, page, mask, mask));
    }

    GF::THolder<CPaperEffect> sheet;
    EngTexture mask = 0;
    GF::THolder<fakes::AnimationData> data;
    GF::TAnimationPtr page;
};

TEST_F(PaperEffectTest, AtTheStartTheSheetLiesFlatOnTheRightUnshaded)
{
    sheet->Render(0.0f);
    for (int col : {0, 7, 15}) {
        for (int row : {0, 9, 15}) {
            float x = 0.0f;
            float y = 0.0f;
            Unrotated(col, row, x, y);
            EXPECT_NEAR(x, FlatX(col), 0.01f) << col << "," << row;
            EXPECT_NEAR(y, FlatY(row), 0.01f) << col << "," << row;
            EXPECT_EQ(sheet->GetMesh().GetColor(col, row), 0xFFFFFFFFu);
        }
    }
    // The sheet's top-left corner, turned with the book.
    float dx = 0.0f;
    float dy = 0.0f;
    sheet->GetMesh().GetDisplacement(0, 0, &dx, &dy, DistortionMesh::DISP_TOPLEFT);
    EXPECT_NEAR(dx, -kHalfW * std::cos(kAngle) + kHalfH * std::sin(kAngle), 0.01f);
    EXPECT_NEAR(dy, -kHalfH * std::cos(kAngle) - kHalfW * std::sin(kAngle), 0.01f);
}

TEST_F(PaperEffectTest, AtTheEndTheSheetIsMirroredFlatAcrossTheSpine)
{
    sheet->Render(1.0f);
    for (int col : {0, 5, 15}) {
        for (int row : {0, 8, 15}) {
            float x = 0.0f;
            float y = 0.0f;
            Unrotated(col, row, x, y);
            EXPECT_NEAR(x, -FlatX(col) - 2.0f * kHalfW, 0.05f) << col << "," << row;
            EXPECT_NEAR(y, FlatY(row), 0.05f) << col << "," << row;
            EXPECT_EQ(sheet->GetMesh().GetColor(col, row), 0xFFFFFFFFu);
        }
    }
}

TEST_F(PaperEffectTest, HalfWayTheFreeCornerCurlsOverTheSpineSideStaysAndTheCurlIsShaded)
{
    struct Moment {
        float progress;
    };
    for (const Moment m : {Moment{0.25f}, Moment{0.5f}, Moment{0.75f}}) {
        SCOPED_TRACE(m.progress);
        sheet->Render(m.progress);
        // The spine does not move.
        for (int row = 0; row < 16; ++row) {
            float x = 0.0f;
            float y = 0.0f;
            Unrotated(0, row, x, y);
            EXPECT_NEAR(x, FlatX(0), 0.01f);
            EXPECT_NEAR(y, FlatY(row), 0.01f);
        }
        // The free bottom corner has been lifted towards the spine.
        float x = 0.0f;
        float y = 0.0f;
        Unrotated(15, 15, x, y);
        EXPECT_LT(x, FlatX(15) - 10.0f);
        uint32_t darkest = 0xFF;
        for (int col = 0; col < 16; ++col)
            for (int row = 0; row < 16; ++row)
                darkest = std::min(darkest, sheet->GetMesh().GetColor(col, row) & 0xFFu);
        EXPECT_LT(darkest, 0xF0u);
    }
}

TEST_F(PaperEffectTest, ANodeInTheCurlLiesWhereTheCylinderPutsIt)
{
    // Worked out step by step for progress 0.3 and the free bottom corner
    // (column 15, row 15), which lies in the curl then.
    const double p = 0.3;
    double nx = 0.7 * std::sin(0.5) + p * std::sin(1.5707964);
    double ny = 0.7 * std::cos(0.5) + p * std::cos(1.5707964);
    const double len = std::hypot(nx, ny);
    nx /= len;
    ny /= len;
    const double ox = 149.0 - p * 298.0 * nx;
    const double oy = 242.5 - p * 298.0 * ny;
    const double r = std::min(149.0 + ox, 314.15927);
    const double x = 149.0;
    const double y = 242.5;
    const double d = x * nx + y * ny - (ox * nx + oy * ny);
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, r);
    const double u = (x - ox) * -ny + (y - oy) * nx;
    const double s = std::sin(d / r * 3.14159265) * std::sqrt(1.0 - p);
    const double ex = ox - u * ny + r * s / 3.14159265 * nx;
    const double ey = oy + u * nx + r * s / 3.14159265 * ny;
    const double shade = 1.0 - 0.99 * s * s;

    sheet->Render(0.3f);
    float gx = 0.0f;
    float gy = 0.0f;
    Unrotated(15, 15, gx, gy);
    EXPECT_NEAR(gx, ex, 0.05);
    EXPECT_NEAR(gy, ey, 0.05);
    EXPECT_NEAR(static_cast<double>(sheet->GetMesh().GetColor(15, 15) & 0xFFu), shade * 255.0, 1.5);
    EXPECT_EQ(sheet->GetMesh().GetColor(15, 15) >> 24, 0xFFu);
}

TEST_F(PaperEffectTest, EachPassShowsOnlyItsOwnSide)
{
    MakeReady();
    const EngTexture front = sheet->GetFrontTexture();
    const EngTexture back = sheet->GetBackTexture();
    ASSERT_NE(front, 0u);
    ASSERT_NE(back, 0u);
    struct Case {
        float progress;
        bool front;
        bool back;
    };
    for (const Case c : {Case{0.0f, true, false}, Case{0.5f, true, true}, Case{1.0f, false, true}}) {
        SCOPED_TRACE(c.progress);
        sheet->Render(c.progress);
        engine.ClearRecords();
        engine.Gfx_BeginScene(0);
        sheet->Draw();
        engine.Gfx_EndScene();
        size_t fronts = 0;
        size_t backs = 0;
        for (const EngineQuad& quad : engine.Quads()) {
            fronts += quad.tex == front ? 1 : 0;
            backs += quad.tex == back ? 1 : 0;
        }
        EXPECT_EQ(fronts > 0, c.front);
        EXPECT_EQ(backs > 0, c.back);
        // Every cell is drawn once, on one side or the other.
        EXPECT_GE(fronts + backs, 225u);
        EXPECT_EQ(sheet->GetMesh().GetCullMode(), DistortionMesh::CULL_NONE);
    }
    // Hidden, it draws nothing.
    sheet->SetVisible(false);
    engine.ClearRecords();
    engine.Gfx_BeginScene(0);
    sheet->Draw();
    engine.Gfx_EndScene();
    EXPECT_TRUE(engine.Quads().empty());
}

TEST_F(PaperEffectTest, ASheetWithoutCapturedPagesDrawsNothing)
{
    sheet->Render(0.5f);
    engine.Gfx_BeginScene(0);
    sheet->Draw();
    engine.Gfx_EndScene();
    EXPECT_TRUE(engine.Quads().empty());
    EXPECT_FALSE(sheet->CaptureWithMasks({}, {}, 0, 0));
    EXPECT_TRUE(engine.ContainsLog("CPaperEffect:[ERR]not texture loading"));
}

TEST_F(PaperEffectTest, TheCaptureReadsTheTargetBackAndTakesTheAlphaOfTheMask)
{
    MakeReady();
    const EngTexture front = sheet->GetFrontTexture();
    // The mask's shape: opaque in one pixel of row 3.
    uint32_t* pixels = engine.Texture_Lock(mask, false, 0, 0, 0, 0);
    ASSERT_NE(pixels, nullptr);
    pixels[3 * 512 + 7] = 0xFF000000u;
    engine.Texture_Unlock(mask);
    // Something old on the front, which the capture replaces.
    pixels = engine.Texture_Lock(front, false, 0, 0, 0, 0);
    ASSERT_NE(pixels, nullptr);
    pixels[3 * 512 + 7] = 0x00123456u;
    pixels[3 * 512 + 8] = 0x80654321u;
    engine.Texture_Unlock(front);

    engine.ClearRecords();
    ASSERT_TRUE(sheet->CaptureWithMasks(page, {}, mask, 0));
    EXPECT_TRUE(sheet->IsReady());
    EXPECT_EQ(engine.CountCalls("Target_Create"), 1);
    EXPECT_EQ(engine.LiveTargetCount(), 0u);
    EXPECT_TRUE(engine.Misuses().empty());
    ASSERT_FALSE(engine.Scenes().empty());
    EXPECT_NE(engine.Scenes().front().target, 0u);
    // The target was empty: the page's colour (none here) with the mask's alpha.
    EXPECT_EQ(engine.TexturePixel(front, 7, 3), 0xFF000000u);
    EXPECT_EQ(engine.TexturePixel(front, 8, 3), 0x00000000u);
    EXPECT_TRUE(engine.ContainsLog("CPaperEffect:end writing texture 1"));
}

TEST_F(PaperEffectTest, AMaskOfTheWrongSizeFailsAndLeavesTheSheetAsItWas)
{
    MakeReady();
    const EngTexture front = sheet->GetFrontTexture();
    uint32_t* pixels = engine.Texture_Lock(front, false, 0, 0, 0, 0);
    ASSERT_NE(pixels, nullptr);
    pixels[0] = 0x11223344u;
    engine.Texture_Unlock(front);
    const EngTexture small = engine.Texture_Create(256, 256);

    engine.ClearRecords();
    EXPECT_FALSE(sheet->CaptureWithMasks(page, {}, small, 0));
    EXPECT_FALSE(sheet->IsReady());
    EXPECT_TRUE(engine.ContainsLog("CPaperEffect:[ERR]mask size is wrong"));
    EXPECT_EQ(engine.TexturePixel(front, 0, 0), 0x11223344u);
    EXPECT_EQ(engine.CountCalls("Target_Create"), 0);
    // A missing mask is the same failure.
    EXPECT_FALSE(sheet->CaptureWithMasks(page, {}, 0, 0));
}

}  // namespace

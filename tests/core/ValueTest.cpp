/*
 * Checks the value types and math helpers: rectangle intersection and normalisation, colour
 * packing to and from 32-bit ARGB, and engColor arithmetic. It also covers the float sine, cosine
 * and fast inverse square root, Vector2 and TPoint arithmetic, and engRect's bounding-box growth
 * and tests. Most cases are tables of inputs and expected outputs, including empty and int-limit
 * rectangles and NaN colour components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "framework/core/EngColor.h"
#include "framework/core/EngRect.h"
#include "framework/core/MathUtil.h"
#include "framework/core/Point.h"
#include "framework/core/Vector2.h"

namespace {

using GF::TRect;

TEST(MathUtil, IntersectRect)
{
    struct Case {
        TRect<int> a, b, expected;
        bool result;
    };
    // Rects are left, top, right, bottom, so sharing only the edge x = 10 leaves zero width and
    // counts as no overlap; on false the output is zeroed.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, false},  // touching edges
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},      // contained
        {{0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0, 0, 0}, false},    // empty first
        {{0, 0, 10, 10}, {0, 5, 10, 5}, {0, 0, 0, 0}, false},    // empty second
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}, false},
        {{-2147483647 - 1, 0, 2147483647, 10}, {0, 0, 5, 5}, {0, 0, 5, 5}, true},  // extreme edges
    };
    for (const Case& c : cases) {
        // Seeded with 9s so a zeroed output on false proves the function wrote it.
        TRect<int> out{9, 9, 9, 9};
        EXPECT_EQ(GF::IntersectRect(out, c.a, c.b), c.result);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(MathUtil, NormalizeRect)
{
    TRect<int> out;
    EXPECT_TRUE(GF::NormalizeRect(out, {1, 2, 2, 3}));
    EXPECT_EQ(out, (TRect<int>{1, 2, 2, 3}));
    EXPECT_FALSE(GF::NormalizeRect(out, {5, 2, 5, 3}));
    EXPECT_EQ(out, (TRect<int>{}));
    EXPECT_FALSE(GF::NormalizeRect(out, {0, 3, 5, 2}));
}

TEST(MathUtil, NormalizeRectKeepsOnlyRectsWithArea)
{
    constexpr int kMin = -2147483647 - 1;
    constexpr int kMax = 2147483647;
    // kMin to kMax spans 2^32 - 1, more than int holds, yet must still count as having area. The
    // inverted ones must fail without the subtraction wrapping to a positive width.
    const struct {
        TRect<int> in;
        bool filled;
    } cases[] = {
        {{0, 0, 1, 1}, true},
        {{0, 3, 5, 3}, false},             // no height
        {{4, 0, 4, 9}, false},             // no width
        {{0, 0, -1, 5}, false},            // right of left
        {{kMin, kMin, kMax, kMax}, true},  // widths past the int range
        {{kMax, 0, kMin, 10}, false},      // inverted as far as it goes
        {{0, kMax, 10, kMin}, false},
    };
    for (const auto& c : cases) {
        // Seeded with 7s so both the copy on success and the zeroing on failure are proven
        // written.
        TRect<int> out{7, 7, 7, 7};
        EXPECT_EQ(GF::NormalizeRect(out, c.in), c.filled) << c.in.left << "," << c.in.top;
        EXPECT_EQ(out, c.filled ? c.in : TRect<int>{});
    }
}

TEST(MathUtil, ColorPacking)
{
    // 0.5 * 255 = 127.5 packs as 0x7F, not 0x80; alpha is the top byte.
    EXPECT_EQ(GF::ColorToARGB(engColor(1.0f, 0.5f, 0.0f, 1.0f)), 0xFFFF7F00u);
    EXPECT_EQ(GF::ColorToARGB(engColor()), 0u);
    // Out-of-range components are clamped rather than spilling into the
    // neighbouring channels.
    EXPECT_EQ(GF::ColorToARGB(engColor(1.5f, -0.2f, 0.0f, 1.0f)), 0xFFFF0000u);

    // A component that is no number packs as 0 and leaves its neighbours alone.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Red and blue are NaN and pack as 0, while green and alpha stay 0xFF.
    EXPECT_EQ(GF::ColorToARGB(engColor(nan, 1.0f, nan, 1.0f)), 0xFF00FF00u);
    EXPECT_EQ(GF::ColorToARGB(engColor(1.0f, nan, 1.0f, nan)), 0x00FF00FFu);

    engColor c;
    // Each byte is divided by 255: 0x80 gives 128/255 alpha and 0x40 gives 64/255 blue.
    ArgbToFloats(0x80FF0040u, c);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 64.0f / 255.0f);
    // Constructing from ARGB and reading GetHWColor must give back the same 32 bits.
    for (uint32_t argb : {0x00000000u, 0xFFFFFFFFu, 0x12345678u, 0x80FF0040u})
        EXPECT_EQ(engColor(argb).GetHWColor(), argb) << std::hex << argb;
}

TEST(EngColor, DefaultArithmetic)
{
    const engColor zero;
    EXPECT_EQ(zero, engColor(0, 0, 0, 0));
    const engColor sum = engColor(0.1f, 0.2f, 0.3f, 0.4f) + engColor(0.1f, 0.1f, 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(sum.r, 0.2f);
    EXPECT_FLOAT_EQ(sum.a, 0.5f);
    const engColor half = engColor(1, 1, 1, 1) * 0.5f;
    EXPECT_EQ(half, engColor(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(MathUtil, SinCosInvSqrt)
{
    // Exact equality: SinF and CosF must match the double results cast to float.
    EXPECT_EQ(SinF(1.0f), static_cast<float>(std::sin(1.0)));
    EXPECT_EQ(CosF(1.0f), static_cast<float>(std::cos(1.0)));
    EXPECT_EQ(SinF(0.0f), 0.0f);
    // The product of the estimate and the true root must be within 0.2% of 1.
    for (float v : {0.25f, 1.0f, 4.0f, 100.0f, 12345.0f})
        EXPECT_NEAR(InvSqrtFast(v) * std::sqrt(v), 1.0f, 2e-3f) << v;
}

TEST(Vector2, ArithmeticNormalizeAngleRotate)
{
    Vector2 v(3, 4);
    EXPECT_EQ(v + Vector2(1, 1), Vector2(4, 5));
    EXPECT_EQ(v - Vector2(1, 1), Vector2(2, 3));
    EXPECT_EQ(v * 2.0f, Vector2(6, 8));
    EXPECT_FLOAT_EQ(v.Dot(Vector2(1, 2)), 11.0f);
    Vector2 n = v;
    n.Normalize();
    // (3, 4) has length 5; the 2e-3 tolerance matches the one used for InvSqrtFast above.
    EXPECT_NEAR(n.x, 0.6f, 2e-3f);
    EXPECT_NEAR(n.y, 0.8f, 2e-3f);
    Vector2 zero;
    // A zero vector stays zero rather than being divided by its zero length.
    zero.Normalize();
    EXPECT_EQ(zero, Vector2(0, 0));

    EXPECT_NEAR(Vector2(1, 0).Angle(Vector2(0, 1)), std::numbers::pi / 2, 1e-3);
    // Parallel vectors: the fast square root must not push acos out of range.
    for (const Vector2& p : {Vector2(1, 0), Vector2(3, 4), Vector2(0.001f, 7)}) {
        const float a = p.Angle(p);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, 0.0f, 0.1f);
    }
    // With no argument, Angle measures from the positive x axis: (0, 2) gives pi/2.
    EXPECT_FLOAT_EQ(Vector2(0, 2).Angle(), static_cast<float>(std::numbers::pi / 2));

    Vector2 r(1, 0);
    // Rotating (1, 0) by pi/2 gives (0, 1).
    r.Rotate(static_cast<float>(std::numbers::pi / 2));
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
}

TEST(EngRect, EncapsulateTestPointIntersect)
{
    engRect r;
    EXPECT_TRUE(r.bClean);
    // The first point after a clean state sets both corners; later points only widen them.
    r.Encapsulate(5, 6);
    EXPECT_FALSE(r.bClean);
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.x2, 5);
    r.Encapsulate(1, 10);
    r.Encapsulate(8, 2);
    EXPECT_EQ(r.x1, 1);
    EXPECT_EQ(r.y1, 2);
    EXPECT_EQ(r.x2, 8);
    EXPECT_EQ(r.y2, 10);

    const engRect box(0, 0, 10, 10);
    // TestPoint includes the left and top edges but not the right and bottom ones.
    EXPECT_TRUE(box.TestPoint(0, 0));
    EXPECT_TRUE(box.TestPoint(9.99f, 5));
    EXPECT_FALSE(box.TestPoint(10, 5));  // right edge
    EXPECT_FALSE(box.TestPoint(5, 10));  // bottom edge
    EXPECT_TRUE(box.Intersect(engRect(5, 5, 15, 15)));
    // Sharing only the edge x = 10 is not an intersection.
    EXPECT_FALSE(box.Intersect(engRect(10, 0, 20, 10)));
    EXPECT_FALSE(box.Intersect(engRect(20, 20, 30, 30)));
    // Clear restores the clean state, so the next point again sets both corners instead of
    // widening the old box.
    r.Clear();
    EXPECT_TRUE(r.bClean);
    r.Encapsulate(3, 3);
    EXPECT_EQ(r.x1, 3);
    EXPECT_EQ(r.y2, 3);
}

TEST(Point, Arithmetic)
{
    GF::TPoint<int> p(1, 2);
    EXPECT_EQ(p + GF::TPoint<int>(3, 4), GF::TPoint<int>(4, 6));
    EXPECT_EQ(GF::TPoint<float>(1.5f, 2) * 2.0f, GF::TPoint<float>(3, 4));
}

}  // namespace

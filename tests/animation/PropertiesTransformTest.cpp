/*
 * Checks how CPropertiesTransform records pass a parent's placement to a child and back. Each test
 * builds records with MakeRecord, then runs Compose, which folds the parent into the child record
 * in place, or Inverse, which takes the parent back out. It then compares fields, with ExpectNear
 * covering a whole record at once. Switches and the scaleInheritance factor on the child decide
 * how much of the parent reaches it, and changed bits only ever gather. ToLocal maps a world point
 * into a record's frame, and FromProperties fills a record from whatever tracks an
 * IPropertiesTransform source offers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/animation/IPropertiesTransform.h"
#include "framework/animation/PropertiesTransform.h"

namespace {

// The angle goes through SetAngle rather than a plain assignment, so the record's sin and cos
// follow it; ExpectNear compares those too.
CPropertiesTransform MakeRecord(float x, float y, int layer, float angle, float alpha, float sx, float sy)
{
    CPropertiesTransform t;
    t.x = x;
    t.y = y;
    t.layer = layer;
    t.SetAngle(angle);
    t.alpha = alpha;
    t.scaleX = sx;
    t.scaleY = sy;
    return t;
}

// The layer is an integer and must match exactly, while every float field only has to lie within
// eps, which defaults to 1e-3.
void ExpectNear(const CPropertiesTransform& a, const CPropertiesTransform& b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_NEAR(a.angle, b.angle, eps);
    EXPECT_NEAR(a.sin, b.sin, eps);
    EXPECT_NEAR(a.cos, b.cos, eps);
    EXPECT_NEAR(a.alpha, b.alpha, eps);
    EXPECT_NEAR(a.scaleX, b.scaleX, eps);
    EXPECT_NEAR(a.scaleY, b.scaleY, eps);
}

TEST(PropertiesTransform, DefaultChildTakesParentPlacement)
{
    const CPropertiesTransform parent = MakeRecord(10, 20, 3, 0.5f, 0.5f, 2, 3);
    // k is the child's share of the parent's scale: 1 takes all of it, 0 takes none. Position,
    // layer, alpha and angle come through unchanged for a default child.
    for (float k : {1.0f, 0.5f, 0.0f}) {
        CPropertiesTransform child;
        child.scaleInheritance = k;
        CPropertiesTransform::Compose(child, parent);
        EXPECT_FLOAT_EQ(child.x, 10);
        EXPECT_FLOAT_EQ(child.y, 20);
        EXPECT_EQ(child.layer, 3);
        EXPECT_FLOAT_EQ(child.alpha, 0.5f);
        EXPECT_FLOAT_EQ(child.angle, 0.5f);
        // Worked: for k = 0.5, scaleX is 0.5 * (2 - 1) + 1 = 1.5 and scaleY is 0.5 * (3 - 1) + 1 =
        // 2.
        EXPECT_FLOAT_EQ(child.scaleX, k * (2 - 1) + 1);
        EXPECT_FLOAT_EQ(child.scaleY, k * (3 - 1) + 1);
    }
}

TEST(PropertiesTransform, ScaleInheritanceZeroKeepsSizeButScalesOffset)
{
    const CPropertiesTransform parent = MakeRecord(100, 100, 0, 0, 1, 2, 2);
    CPropertiesTransform child = MakeRecord(10, 5, 0, 0, 1, 1, 1);
    child.scaleInheritance = 0;
    CPropertiesTransform::Compose(child, parent);
    EXPECT_FLOAT_EQ(child.scaleX, 1);
    EXPECT_FLOAT_EQ(child.scaleY, 1);
    // The child keeps scale 1, yet its offset (10, 5) is still multiplied by the parent's 2 and
    // added to (100, 100), giving (120, 110).
    EXPECT_FLOAT_EQ(child.x, 120);
    EXPECT_FLOAT_EQ(child.y, 110);
}

TEST(PropertiesTransform, ChildWithoutPositionInheritanceKeepsItsPosition)
{
    const CPropertiesTransform parent = MakeRecord(100, 50, 0, 1.0f, 1, 3, 2);
    CPropertiesTransform child = MakeRecord(7, 9, 0, 0, 1, 1, 1);
    child.inheritPosition = false;
    // Neither the parent's rotation of 1 radian nor its scale moves a child that does not inherit
    // position.
    CPropertiesTransform::Compose(child, parent);
    EXPECT_FLOAT_EQ(child.x, 7);
    EXPECT_FLOAT_EQ(child.y, 9);
}

TEST(PropertiesTransform, RightAngleRotatesChildAboutParent)
{
    const CPropertiesTransform parent = MakeRecord(100, 100, 0, static_cast<float>(M_PI / 2), 1, 2, 2);
    CPropertiesTransform child = MakeRecord(10, 0, 0, 0, 1, 1, 1);
    CPropertiesTransform::Compose(child, parent);
    // Offset (10, 0) scaled by 2 and turned by 90 degrees: (0, 20).
    EXPECT_NEAR(child.x, 100, 1e-4);
    EXPECT_NEAR(child.y, 120, 1e-4);
    // The composed angle is 0 + pi/2, so the result carries that angle's sine and cosine.
    EXPECT_NEAR(child.sin, 1, 1e-6);
    EXPECT_NEAR(child.cos, 0, 1e-6);
}

TEST(PropertiesTransform, ComposeThenInverseRoundTripsOverAllInheritFlags)
{
    const CPropertiesTransform parents[] = {
        MakeRecord(30, -40, 5, 0.7f, 0.6f, 1.5f, 0.5f),
        MakeRecord(-12, 8, -2, static_cast<float>(M_PI / 2), 0.25f, 2, 2),
        MakeRecord(0, 0, 0, static_cast<float>(M_PI), 1, 1, 3),
    };
    for (const CPropertiesTransform& parent : parents) {
        // The three low bits of flags cover all eight on/off combinations of position (1),
        // rotation (2) and scale (4) inheritance, each tried with a full and a partial scale
        // share.
        for (int flags = 0; flags < 8; ++flags) {
            for (float k : {1.0f, 0.3f}) {
                CPropertiesTransform local = MakeRecord(7, -3, 4, -0.4f, 0.8f, 1.25f, 0.75f);
                local.inheritPosition = flags & 1;
                local.inheritRotation = flags & 2;
                local.inheritScale = flags & 4;
                local.scaleInheritance = k;
                CPropertiesTransform absolute = local;
                CPropertiesTransform::Compose(absolute, parent);
                // Inverse must undo Compose for the same parent, so the record should come back as
                // local within ExpectNear's tolerance.
                CPropertiesTransform::Inverse(absolute, parent);
                SCOPED_TRACE(flags);
                ExpectNear(absolute, local);
            }
        }
    }
}

TEST(PropertiesTransform, InverseWithZeroAlphaOrScaleKeepsThoseValues)
{
    // This parent has zero alpha and zero scale, so there is nothing to divide by when taking it
    // back out.
    const CPropertiesTransform parent = MakeRecord(0, 0, 0, 0, 0, 0, 0);
    CPropertiesTransform a = MakeRecord(5, 6, 0, 0, 0.5f, 2, 3);
    CPropertiesTransform::Inverse(a, parent);
    EXPECT_FLOAT_EQ(a.alpha, 0.5f);
    // The test expects alpha and scale to be left as they were, and the position to stay finite.
    EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y));
    EXPECT_FLOAT_EQ(a.scaleX, 2);
    EXPECT_FLOAT_EQ(a.scaleY, 3);
}

TEST(PropertiesTransform, ChangedFlagsOnlyAccumulate)
{
    CPropertiesTransform parent;
    // Compose ORs the parent's bits into the child's, and Inverse does the same, so no bit the
    // child already had is ever cleared.
    parent.changed = CPropertiesTransform::ChangedAlpha;
    CPropertiesTransform child;
    child.changed = CPropertiesTransform::ChangedPosition;
    CPropertiesTransform::Compose(child, parent);
    EXPECT_EQ(child.changed, CPropertiesTransform::ChangedPosition | CPropertiesTransform::ChangedAlpha);
    parent.changed = CPropertiesTransform::ChangedLayer;
    CPropertiesTransform::Inverse(child, parent);
    EXPECT_EQ(child.changed, CPropertiesTransform::ChangedPosition | CPropertiesTransform::ChangedAlpha |
                                 CPropertiesTransform::ChangedLayer);
}

TEST(PropertiesTransform, ExtremeLayersWrapAndRoundTrip)
{
    // Layers come from descriptions unchecked; their sums wrap instead of
    // overflowing, and the inverse still gives the local layer back.
    struct Row {
        int child, parent, composed;
    };
    // Worked: INT32_MAX + 1 wraps to INT32_MIN and INT32_MIN + (-1) wraps to INT32_MAX.
    // Subtracting the parent layer again in Inverse wraps back to the child's value.
    const Row rows[] = {
        {INT32_MAX, 1, INT32_MIN},
        {INT32_MIN, -1, INT32_MAX},
        {-7, 3, -4},
    };
    for (const Row& row : rows) {
        CPropertiesTransform child;
        child.layer = row.child;
        CPropertiesTransform parent;
        parent.layer = row.parent;
        CPropertiesTransform::Compose(child, parent);
        EXPECT_EQ(child.layer, row.composed);
        CPropertiesTransform::Inverse(child, parent);
        EXPECT_EQ(child.layer, row.child);
    }
}

TEST(PropertiesTransform, ToLocal)
{
    const CPropertiesTransform r = MakeRecord(50, 60, 0, static_cast<float>(M_PI / 2), 1, 1, 1);
    const GF::TPoint<float> origin = CPropertiesTransform::ToLocal(r, 50, 60);
    EXPECT_FLOAT_EQ(origin.x, 0);
    EXPECT_FLOAT_EQ(origin.y, 0);
    // One unit to the right in world space lies at (0, -1) in a frame turned by +90 degrees,
    // because ToLocal turns the offset back by the record's angle.
    const GF::TPoint<float> right = CPropertiesTransform::ToLocal(r, 51, 60);
    EXPECT_NEAR(right.x, 0, 1e-6);
    EXPECT_NEAR(right.y, -1, 1e-6);
    const CPropertiesTransform scaled = MakeRecord(0, 0, 0, 0, 1, 2, 4);
    const GF::TPoint<float> p = CPropertiesTransform::ToLocal(scaled, 10, 10);
    // The offset (10, 10) is divided by the scale (2, 4), giving (5, 2.5).
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 2.5f);
}

// Offers Offset, Layer and Opaque tracks only.
class PartialSource : public GF::IPropertiesTransform {
public:
    virtual ~PartialSource() = default;
    const CParamTrack<GF::Param::Offset>* GetPositionParam() const override { return &offset; }
    // Returning nullptr means the source has no such track, and FromProperties then leaves that
    // part of the record alone, as the angle and scale checks below expect.
    const CParamTrack<GF::Param::Hotspot>* GetHotspotParam() const override { return nullptr; }
    const CParamTrack<GF::Param::Layer>* GetLayerParam() const override { return &layer; }
    const CParamTrack<GF::Param::Opaque>* GetAlphaParam() const override { return &opaque; }
    const CParamTrack<GF::Param::Rotate>* GetAngleParam() const override { return nullptr; }
    const CParamTrack<GF::Param::Scale>* GetScaleParam() const override { return nullptr; }

    CParamTrack<GF::Param::Offset> offset;
    CParamTrack<GF::Param::Layer> layer;
    CParamTrack<GF::Param::Opaque> opaque;
};

TEST(PropertiesTransform, FromPropertiesCopiesValuesAndChangedBits)
{
    PartialSource source;
    auto offsets = GF::CreateContainerRef<std::vector<GF::Param::Offset::Key>>();
    offsets->Get().push_back({{3, 4}, 0, 100});
    source.offset.Bind(offsets);
    auto layers = GF::CreateContainerRef<std::vector<GF::Param::Layer::Key>>();
    layers->Get().push_back({0, 0, 100});
    source.layer.Bind(layers);
    // Update has to run before FromProperties, since that call reads each track's current value
    // and changed flag.
    source.offset.Update(0);  // (3, 4): changed
    source.layer.Update(0);   // 0 as before: unchanged

    CPropertiesTransform r = MakeRecord(1, 1, 9, 0.3f, 0.5f, 2, 2);
    // Every bit is set beforehand, so the single-bit result below shows that FromProperties
    // replaces the changed mask instead of adding to it.
    r.changed = 0xFF;
    CPropertiesTransform::FromProperties(r, source);
    EXPECT_FLOAT_EQ(r.x, 3);
    EXPECT_FLOAT_EQ(r.y, 4);
    EXPECT_EQ(r.layer, 0);       // copied although unchanged
    EXPECT_FLOAT_EQ(r.alpha, 1); // starting value of the opacity track
    EXPECT_FLOAT_EQ(r.angle, 0.3f);  // no angle track: left alone
    EXPECT_FLOAT_EQ(r.scaleX, 2);
    // Only the offset track reported a change, so only the position bit is set. The layer track
    // copied its value but was unchanged, and the unbound opacity track added nothing.
    EXPECT_EQ(r.changed, CPropertiesTransform::ChangedPosition);
}

// Offers a Rotate track only.
class TurningSource : public GF::IPropertiesTransform {
public:
    virtual ~TurningSource() = default;
    const CParamTrack<GF::Param::Offset>* GetPositionParam() const override { return nullptr; }
    const CParamTrack<GF::Param::Hotspot>* GetHotspotParam() const override { return nullptr; }
    const CParamTrack<GF::Param::Layer>* GetLayerParam() const override { return nullptr; }
    const CParamTrack<GF::Param::Opaque>* GetAlphaParam() const override { return nullptr; }
    const CParamTrack<GF::Param::Rotate>* GetAngleParam() const override { return &rotate; }
    const CParamTrack<GF::Param::Scale>* GetScaleParam() const override { return nullptr; }

    CParamTrack<GF::Param::Rotate> rotate;
};

TEST(PropertiesTransform, FromPropertiesTurnsTheSineAndCosineWithTheAngle)
{
    // Whatever composes under the record turns by its sine and cosine, not
    // by the angle alone.
    TurningSource source;
    auto angles = GF::CreateContainerRef<std::vector<GF::Param::Rotate::Key>>();
    angles->Get().push_back({1.0f, 0, 100});
    source.rotate.Bind(angles);
    source.rotate.Update(0);

    CPropertiesTransform r;
    // The angle of 1 radian comes from the track, and sin and cos are worked out from it in the
    // same call.
    CPropertiesTransform::FromProperties(r, source);
    EXPECT_FLOAT_EQ(r.angle, 1.0f);
    EXPECT_NEAR(r.sin, std::sin(1.0f), 1e-6);
    EXPECT_NEAR(r.cos, std::cos(1.0f), 1e-6);
    EXPECT_EQ(r.changed, CPropertiesTransform::ChangedAngle);
}

}  // namespace

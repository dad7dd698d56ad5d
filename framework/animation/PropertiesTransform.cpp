/*
 * Builds and combines the placement records of the on-screen tree. FromProperties fills a record
 * from a node's tracks, and SetAngle keeps the cached sine and cosine in step with the angle.
 * Compose turns a child's local record into an absolute one under its parent's absolute record, so
 * a parent must be composed before its children. Inverse undoes Compose for the same parent.
 * ToLocal maps a screen point into a record's own frame.
 */
#include "framework/animation/PropertiesTransform.h"

#include "framework/animation/IPropertiesTransform.h"
#include "framework/core/MathUtil.h"

namespace {

// Layers come straight from descriptions; sums and differences wrap like the
// drawing order's 32-bit integers instead of overflowing.
int32_t WrappingAdd(int32_t a, int32_t b)
{
    // Adding as unsigned makes overflow wrap instead of being undefined: INT32_MAX plus 1 gives
    // INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t WrappingSub(int32_t a, int32_t b)
{
    // Undoes WrappingAdd exactly even after a wrap, which lets Inverse recover the local layer.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

void CPropertiesTransform::SetAngle(float radians)
{
    // The angle is kept alongside its sine and cosine so that Compose and Inverse can sum angles
    // with identities instead of calling the functions again.
    angle = radians;
    if (radians == 0.0f) {
        // Most placements are not turned: the sine and cosine of (signed)
        // zero, exactly what the functions give, without calling them.
        sin = radians;
        cos = 1.0f;
        return;
    }
    sin = SinF(radians);
    cos = CosF(radians);
}

void CPropertiesTransform::Compose(CPropertiesTransform& c, const CPropertiesTransform& p)
{
    if (c.inheritPosition) {
        c.x += p.x;
        c.y += p.y;
    }
    // Opacity multiplies down the tree: a child at 0.5 under a parent at 0.5 ends at 0.25.
    c.alpha = p.alpha * c.alpha;
    // Layers add down the tree, so a child's layer is relative to its parent's.
    c.layer = WrappingAdd(c.layer, p.layer);
    if (c.inheritScale) {
        const float k = c.scaleInheritance;
        // Blends the parent's scale toward 1 by the share k: with k = 0.5 and a parent scaleX of
        // 3, fx = 0.5*2+1 = 2. With k = 1 the child takes the full scale, and with k = 0 it takes
        // none.
        const float fx = k * (p.scaleX - 1.0f) + 1.0f;
        const float fy = k * (p.scaleY - 1.0f) + 1.0f;
        c.scaleX = fx * c.scaleX;
        c.scaleY = fy * c.scaleY;
        if (c.inheritPosition) {
            // The offset from the parent grows with the parent's full scale,
            // whatever share of it the child's own size takes over.
            c.x = p.x + p.scaleX * (c.x - p.x);
            c.y = p.y + p.scaleY * (c.y - p.y);
        }
    }
    // Scaling is applied before rotating, so the offset is scaled along the parent's unrotated
    // axes and then turned.
    if (c.inheritRotation) {
        c.angle = c.angle + p.angle;
        // Angle-sum identities give the new sine and cosine from the cached pairs, without any
        // trigonometry.
        const float cosSum = c.cos * p.cos - c.sin * p.sin;
        const float sinSum = c.cos * p.sin + p.cos * c.sin;
        c.cos = cosSum;
        c.sin = sinSum;
        if (c.inheritPosition) {
            const float dx = c.x - p.x;
            const float dy = c.y - p.y;
            // Rotates the offset about the parent's position. With the parent at (10,0) turned 90
            // degrees (cos 0, sin 1), a child offset (1,0) lands at (10,1).
            c.x = p.cos * dx - p.sin * dy + p.x;
            c.y = p.sin * dx + p.cos * dy + p.y;
        }
    }
    // Changed bits pass down, so any change in an ancestor marks every composed descendant.
    c.changed |= p.changed;
}

void CPropertiesTransform::Inverse(CPropertiesTransform& a, const CPropertiesTransform& p)
{
    // A zero divisor would turn the record into infinities or NaNs that then
    // spread through every composition below it; such a component is kept.
    auto divide = [](float& value, float divisor) {
        if (divisor != 0.0f)
            value = value / divisor;
    };
    // Reverses Compose's steps in the opposite order: it subtracts the parent's position, turns
    // back by the parent's angle, then divides by the parent's full scale. It leaves the bare
    // offset, not one added back to the parent.
    if (a.inheritPosition) {
        float dx = a.x - p.x;
        float dy = a.y - p.y;
        if (a.inheritRotation) {
            // Multiplying by the transposed rotation turns the offset by the negative of the
            // parent's angle.
            const float rx = p.cos * dx + p.sin * dy;
            const float ry = -p.sin * dx + p.cos * dy;
            dx = rx;
            dy = ry;
        }
        if (a.inheritScale) {
            divide(dx, p.scaleX);
            divide(dy, p.scaleY);
        }
        a.x = dx;
        a.y = dy;
    }
    if (a.inheritRotation) {
        a.angle = a.angle - p.angle;
        // Angle-difference identities, the mirror of Compose's sums.
        const float cosDiff = a.cos * p.cos + a.sin * p.sin;
        const float sinDiff = a.sin * p.cos - a.cos * p.sin;
        a.cos = cosDiff;
        a.sin = sinDiff;
    }
    if (a.inheritScale) {
        const float k = a.scaleInheritance;
        // Divides by the same blended factor that Compose multiplied by; a zero factor leaves the
        // scale as it was.
        divide(a.scaleX, k * (p.scaleX - 1.0f) + 1.0f);
        divide(a.scaleY, k * (p.scaleY - 1.0f) + 1.0f);
    }
    // A fully transparent parent (alpha 0) leaves the child's alpha unchanged instead of dividing
    // by zero.
    divide(a.alpha, p.alpha);
    a.layer = WrappingSub(a.layer, p.layer);
    // The bits are ORed in here too, never cleared, so the parent's changes stay marked on the
    // result.
    a.changed |= p.changed;
}

void CPropertiesTransform::FromProperties(CPropertiesTransform& r, const GF::IPropertiesTransform& s)
{
    // Only the bits are reset. A field whose track is absent keeps whatever value the record
    // already held.
    r.changed = 0;
    if (const auto* position = s.GetPositionParam()) {
        r.x = position->GetValue().x;
        r.y = position->GetValue().y;
        if (position->IsChanged())
            r.changed |= ChangedPosition;
    }
    if (const auto* layer = s.GetLayerParam()) {
        r.layer = layer->GetValue();
        if (layer->IsChanged())
            r.changed |= ChangedLayer;
    }
    if (const auto* alpha = s.GetAlphaParam()) {
        r.alpha = alpha->GetValue();
        if (alpha->IsChanged())
            r.changed |= ChangedAlpha;
    }
    if (const auto* angle = s.GetAngleParam()) {
        // Goes through SetAngle so the sine and cosine match the new angle.
        r.SetAngle(angle->GetValue());
        if (angle->IsChanged())
            r.changed |= ChangedAngle;
    }
    if (const auto* scale = s.GetScaleParam()) {
        r.scaleX = scale->GetValue().x;
        r.scaleY = scale->GetValue().y;
        if (scale->IsChanged())
            r.changed |= ChangedScale;
    }
}

GF::TPoint<float> CPropertiesTransform::ToLocal(const CPropertiesTransform& r, float px, float py)
{
    const float dx = px - r.x;
    const float dy = py - r.y;
    GF::TPoint<float> local;
    // Applies the inverse rotation and then divides by the scale, ignoring the inheritance
    // switches. With r at (10,0) turned 90 degrees at scale 1, the point (10,1) gives local (1,0).
    local.x = (r.cos * dx + r.sin * dy) / r.scaleX;
    local.y = (r.cos * dy - r.sin * dx) / r.scaleY;
    return local;
}

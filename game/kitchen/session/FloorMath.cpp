/*
 * Maps screen points on the floor's perspective quad onto the 16 x 16 walking grid and back, and
 * gives a figure's depth scale. Each function blends the quad's left and right edges linearly by
 * the point's depth fraction; degenerate quads give (-1, -1) or 1.1.
 */
#include "game/kitchen/session/FloorMath.h"

#include <cmath>

namespace {

// The grid is 16 x 16 cells (CookWalk::kGridSize).
constexpr float kGrid = 16.0f;

}  // namespace

namespace FloorMath {

GF::TPoint<float> FloorToGrid(const Quad& q, const GF::TPoint<float>& p)
{
    const GF::TPoint<float> off{-1.0f, -1.0f};
    const float height = q[7] - q[1];
    // The negated test also catches a not-a-number height, so no division by zero follows.
    if (!(std::fabs(height) > 0.0f))
        return off;
    // Depth fraction, 0 at the top edge: q[1]=100, q[7]=300, p.y=200 gives t=0.5, grid y 8.
    const float t = (p.y - q[1]) / height;
    const float left = q[0] * (1.0f - t) + q[4] * t;
    const float right = q[6] * t + q[2] * (1.0f - t);
    const float width = right - left;
    if (!(std::fabs(width) > 0.0f))
        return off;
    const GF::TPoint<float> grid{(p.x - left) / width * kGrid, t * kGrid};
    if (!std::isfinite(grid.x) || !std::isfinite(grid.y))
        return off;
    return grid;
}

bool IsOnFloor(const GF::TPoint<float>& grid)
{
    return grid.x > 0.0f && grid.x < kGrid && grid.y > 0.0f && grid.y < kGrid;
}

float FloorScale(const Quad& q, const GF::TPoint<float>& p)
{
    constexpr float kFront = 1.1f;
    const float height = q[7] - q[1];
    const float bottom = q[6] - q[4];
    if (!(std::fabs(height) > 0.0f) || !(std::fabs(bottom) > 0.0f))
        return kFront;
    const float t = (p.y - q[1]) / height;
    const float ratio = (q[2] - q[0]) / bottom;
    // With the top edge half the bottom's width, t=0 gives 1.1 x (0.3 + 0.35) = 0.715.
    const float scale = kFront * (0.3f + 0.7f * (t + (1.0f - t) * ratio));
    return std::isfinite(scale) ? scale : kFront;
}

GF::TPoint<float> GridToScreen(const Quad& q, const GF::TPoint<float>& grid)
{
    const float u = grid.x / kGrid;
    const float v = grid.y / kGrid;
    const float left = q[0] * (1.0f - v) + q[4] * v;
    const float right = q[2] * (1.0f - v) + q[6] * v;
    return {left * (1.0f - u) + right * u, q[1] * (1.0f - v) + q[5] * v};
}

}  // namespace FloorMath

// FloorMath: the kitchen floor's perspective: a floor quad (x, y of its
// top-left, top-right, bottom-left and bottom-right corner on the screen)
// seen as the 16 x 16 grid the cook walks on, and the depth scale of a
// figure standing at a screen point. The session places the cook at the
// kitchen objects with it; the field draws her and reads clicks with it.
//
// Depends on: the point type (framework/core).
#pragma once

#include <array>

#include "framework/core/Point.h"

namespace FloorMath {

// x, y of the top-left, top-right, bottom-left and bottom-right corner.
using Quad = std::array<float, 8>;

// The point's place on the 16 x 16 grid. A quad without height or width at
// the point gives (-1, -1): not on the floor.
GF::TPoint<float> FloorToGrid(const Quad& q, const GF::TPoint<float>& p);
// True when both grid coordinates lie strictly between 0 and 16.
bool IsOnFloor(const GF::TPoint<float>& grid);
// The figure's scale at the point: 1.1 at the front edge, 1.1 times the
// ratio of the two edge widths (seen through 0.3 + 0.7 x) at the back. A
// degenerate quad gives 1.1.
float FloorScale(const Quad& q, const GF::TPoint<float>& p);
// The screen point of a grid point (0..16 on both axes).
GF::TPoint<float> GridToScreen(const Quad& q, const GF::TPoint<float>& grid);

}  // namespace FloorMath

#pragma once
// Shapes of filled images in the unit square (u right, v up): the part of the image a fill
// amount shows.
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/graphic.h"

namespace bb {

// The shown area as a convex polygon (counter-clockwise or clockwise), in the unit square.
// Empty when nothing shows. Horizontal and vertical fills give a rectangle; radial fills give
// a fan whose first point is the centre of rotation.
std::vector<Vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount);

}  // namespace bb

#pragma once

#include "Platform/DesignSystem/AppCornerRole.h"

// Corner radii from the side length of a shape, in points. A side that is not above 0 gives 0.
namespace AppCorner {

// s × 0.26 × √(72 / s) rounded half away from zero, capped at 56 and at half the side.
double surfaceRadius(double side);
// icon and card: the surface radius; panel: also at most 30; control: 0.2 × s rounded, kept in
// [4, 8], and at most half the side.
double radius(double side, AppCornerRole role);

} // namespace AppCorner

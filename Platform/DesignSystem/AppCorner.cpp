/*
 * Derives corner radii that grow with the square root of the side, so large shapes look relatively
 * less round.
 */
#include "Platform/DesignSystem/AppCorner.h"

#include <algorithm>
#include <cmath>

double AppCorner::surfaceRadius(double side) {
    // Written as a negation so that NaN also gives 0.
    if (!(side > 0))
        return 0;
    // s × √(72 / s) = √(72 s), which also holds for an infinite side.
    const double c = 0.26 * std::sqrt(72 * side);
    // Side 100 gives 22.06, rounded to 22; side 4 also rounds to 4 but is held at 2.
    return std::min(c > 56 ? 56 : std::round(c), side / 2);
}

double AppCorner::radius(double side, AppCornerRole role) {
    if (!(side > 0))
        return 0;
    switch (role) {
    case AppCornerRole::icon:
    case AppCornerRole::card:
        return surfaceRadius(side);
    case AppCornerRole::panel:
        return std::min({surfaceRadius(side), 30.0, side / 2});
    case AppCornerRole::control:
        return std::min(std::clamp(std::round(0.2 * side), 4.0, 8.0), side / 2);
    }
    return 0;
}

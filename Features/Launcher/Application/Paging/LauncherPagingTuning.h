#pragma once

#include <algorithm>

// How far a horizontal drag must go to turn the page, for a given page width in points.
namespace LauncherPagingTuning {

// For a fast flick.
inline double flickDistance(double pageWidth) {
    return std::max(6.0, 0.008 * pageWidth);
}
// For a slow drag.
inline double commitDistance(double pageWidth) {
    return std::max(24.0, 0.0225 * pageWidth);
}

} // namespace LauncherPagingTuning

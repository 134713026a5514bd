/*
 * Derives a page's width from its column count by way of a clamped cell width.
 */
#include "Features/Launcher/Public/DockContainerMetrics.h"

#include <algorithm>

namespace {

constexpr double availableWidth = 760;
constexpr double columnGap = 4;

int effectiveColumns(int columns) {
    return std::max(columns, 2);
}

} // namespace

double DockContainerMetrics::cellWidth(int columns) {
    const int n = effectiveColumns(columns);
    // 10 columns give (760 - 36) / 10 = 72.4; 5 give 148.8, cut to 78; 20 give 34.2, raised to 50,
    // and a page of 1076.
    return std::clamp((availableWidth - (n - 1) * columnGap) / n, 50.0, 78.0);
}

double DockContainerMetrics::pageWidth(int columns) {
    const int n = effectiveColumns(columns);
    return n * cellWidth(n) + (n - 1) * columnGap;
}

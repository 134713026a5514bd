/*
 * Sizes the folder plate and fits three touching tiles across what its inset leaves.
 */
#include "Platform/DesignSystem/FolderCellSpec.h"

#include "Platform/DesignSystem/AppIconMetrics.h"

#include <algorithm>
#include <cmath>

double FolderCellSpec::glassSide(double iconBox) {
    return std::max(1.0, AppIconMetrics::visibleSide(iconBox));
}

FolderCellSpec::PreviewMetrics FolderCellSpec::previewMetrics(double iconBox) {
    const double inset = std::floor(0.09 * iconBox);
    const double inner = glassSide(iconBox) - 2 * inset;
    const double tile = inner < 0 ? 4 : std::max(inner / 3, 4.0);
    // Box 64: glass 52, inset 5, inner 42, tile 14, padding 5. Tiles held at 4 reduce the padding.
    return {tile, 0, inset + (std::max(inner, 0.0) - 3 * tile) / 2};
}

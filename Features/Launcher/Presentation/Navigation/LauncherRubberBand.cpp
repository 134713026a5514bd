/*
 * Limits a running swipe offset by clamping alone, so within the limits the content follows the
 * movement one to one.
 */
#include "Features/Launcher/Presentation/Navigation/LauncherRubberBand.h"

#include <algorithm>
#include <cmath>

double LauncherRubberBand::apply(double offset, double pageWidth, bool atFirstPage, bool atLastPage) {
    if (!std::isfinite(offset))
        return 0;
    if ((offset < 0 && atLastPage) || (offset > 0 && atFirstPage))
        return 0;
    const double w = std::isfinite(pageWidth) ? std::max(pageWidth, 0.0) : 0.0;
    // With width 800, -950 becomes -800; width 0 leaves only 0.
    return std::clamp(offset, -w, w);
}

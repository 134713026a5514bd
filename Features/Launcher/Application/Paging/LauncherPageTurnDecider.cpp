/*
 * Decides where a finished gesture lands in two steps: each entry point picks a signed distance
 * and a threshold, then both share one turning rule. The current page is clamped into range first,
 * and a deck of one page or a page without width never turns.
 */
#include "Features/Launcher/Application/Paging/LauncherPageTurnDecider.h"

#include "Features/Launcher/Application/Paging/LauncherPagingTuning.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pointerFraction = 0.16;

int lastPage(int pageCount) {
    return std::max(0, pageCount - 1);
}

// One page on for a leftward distance, one back for a rightward one, when it reaches the threshold.
int turned(int current, int pageCount, double distance, double threshold) {
    if (std::abs(distance) < threshold)
        return current;
    // The clamp keeps a turn past the first or last page on that page.
    return std::clamp(current + (distance < 0 ? 1 : -1), 0, lastPage(pageCount));
}

} // namespace

int LauncherPageTurnDecider::targetPage(int currentPage, int pageCount, double translation, double velocity,
                                        double pageWidth, double sensitivity, Flick flick) {
    const int current = std::clamp(currentPage, 0, lastPage(pageCount));
    if (pageWidth <= 0 || pageCount <= 1)
        return current;
    const bool flicked = std::abs(velocity) >= flick.velocity;
    // A higher sensitivity lowers the threshold: 2 halves it. Zero or less counts as 1, which also
    // avoids dividing by zero.
    const double threshold = (flicked ? LauncherPagingTuning::flickDistance(pageWidth)
                                      : LauncherPagingTuning::commitDistance(pageWidth)) /
                             (sensitivity > 0 ? sensitivity : 1);
    // The projection can reverse a drag: at 20 points and -400 points per second the default flick
    // gives 20 - 32 = -12, which turns to the next page where the flick distance is 12 or less.
    const double projected = flicked ? translation + velocity * flick.projection : translation;
    return turned(current, pageCount, projected, threshold);
}

int LauncherPageTurnDecider::pointerTargetPage(int currentPage, int pageCount, double translation,
                                               double predictedEndTranslation, double pageWidth) {
    const int current = std::clamp(currentPage, 0, lastPage(pageCount));
    if (pageWidth <= 0 || pageCount <= 1)
        return current;
    const double distance =
        std::abs(predictedEndTranslation) >= std::abs(translation) ? predictedEndTranslation : translation;
    return turned(current, pageCount, distance, pointerFraction * pageWidth);
}

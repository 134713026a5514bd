#pragma once

#include <limits>

// The page a finished gesture lands on: never more than one page from the current one. A positive
// translation drags the content right, towards the previous page.
namespace LauncherPageTurnDecider {

// A gesture that ends at `velocity` points per second or faster is a flick: it turns at the flick
// distance, after its translation is carried `projection` seconds on at that speed. The paged grid's
// flick is the default; an infinite velocity makes no flicks.
struct Flick {
    double velocity = 360;
    double projection = 0.08;

    static constexpr double never = std::numeric_limits<double>::infinity();
};

// A trackpad gesture. `sensitivity` 1 keeps the thresholds as they are.
int targetPage(int currentPage, int pageCount, double translation, double velocity, double pageWidth,
               double sensitivity = 1, Flick flick = {});
// A pointer drag: turns when the drag, or its predicted end where that is longer, reaches 16 % of
// the page width.
int pointerTargetPage(int currentPage, int pageCount, double translation, double predictedEndTranslation,
                      double pageWidth);

} // namespace LauncherPageTurnDecider

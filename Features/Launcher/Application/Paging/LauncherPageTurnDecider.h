#pragma once

// The page a finished gesture lands on: never more than one page from the current one. A positive
// translation drags the content right, towards the previous page.
namespace LauncherPageTurnDecider {

// A trackpad gesture; a flick (360 points per second or more) is projected 0.08 s on. `sensitivity`
// 1 keeps the thresholds as they are.
int targetPage(int currentPage, int pageCount, double translation, double velocity, double pageWidth,
               double sensitivity = 1);
// A pointer drag: turns when the drag, or its predicted end where that is longer, reaches 16 % of
// the page width.
int pointerTargetPage(int currentPage, int pageCount, double translation, double predictedEndTranslation,
                      double pageWidth);

} // namespace LauncherPageTurnDecider

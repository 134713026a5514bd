/*
 * Computes the dots' visibility and looks from its arguments alone, holding no state.
 */
#include "Features/Launcher/Presentation/Grid/LauncherPageDotsModel.h"

#include "Features/Settings/Public/LauncherPreferences.h"

#include <algorithm>
#include <cmath>

bool LauncherPageDotsModel::isShown(const LauncherPreferences& preferences, const WorkspaceDeck& deck,
                                    int currentPage) {
    return deck.pageCount() >= 2 && preferences.navigationModeValue() != LauncherNavigationMode::scroll &&
           preferences.showPageIndicator() && !deck.isLibraryPage(currentPage);
}

LauncherPageDotsModel::Row LauncherPageDotsModel::row(int currentPage, int pageCount, double renderedOffset,
                                                      double pageWidth) {
    // At page 2 an offset of -300 over a width of 1200 is a drift of 0.25: position 2.25, with
    // weights 0.75 and 0.25 for dots 2 and 3.
    const double drift = pageWidth > 0 ? -renderedOffset / pageWidth : 0;
    Row row;
    // Past either end the highlight stops at the outermost dot, while the opacity still follows
    // the raw drift.
    row.position = std::clamp(currentPage + drift, 0.0, double(std::max(pageCount - 1, 0)));
    row.opacity = 0.82 + 0.18 * (1 - std::min(std::abs(drift), 1.0));
    row.dots.reserve(std::max(pageCount, 0));
    for (int i = 0; i < pageCount; ++i) {
        const double weight = std::max(0.0, 1 - std::abs(i - row.position));
        row.dots.append({weight, 0.82 + 0.36 * weight});
    }
    return row;
}

/*
 * Works out whether a cell has a label and how much room icon and label take. The label band
 * depends on reservesLabel, not on showsLabel, so that a cell keeps its height while its name is
 * being edited.
 */
#include "Features/Launcher/Domain/LauncherCellLayout.h"

#include <algorithm>

bool LauncherCellLayout::showsLabel(bool enabled, const QString& appName, bool isRenaming) {
    return reservesLabel(enabled, appName) && !isRenaming;
}

bool LauncherCellLayout::reservesLabel(bool enabled, const QString& appName) {
    return enabled && !appName.isEmpty();
}

double LauncherCellLayout::blockHeight(double iconSize, double labelGap, double labelHeight,
                                       bool showsLabel) {
    return showsLabel ? iconSize + labelGap + labelHeight : iconSize;
}

QSizeF LauncherCellLayout::blockSize(double iconSize, double labelWidth, double labelGap, double labelHeight,
                                     bool showsLabel) {
    return {std::max(iconSize, labelWidth), blockHeight(iconSize, labelGap, labelHeight, showsLabel)};
}

double LauncherCellLayout::labelCentreY(double bandTop, double labelHeight, double bitmapHeight) {
    // A band at 100 with height 14 gives 107; with height 0 and a bitmap of 18 it gives 109.
    return bandTop + (labelHeight > 0 ? labelHeight : bitmapHeight) * 0.5;
}

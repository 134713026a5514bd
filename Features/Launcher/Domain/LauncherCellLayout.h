#pragma once

#include <QSizeF>
#include <QString>

// The vertical block of a grid cell: the icon, and under it the label band when names are shown.
// Every grid cell and tile places its icon and label from these rules, so they line up.
namespace LauncherCellLayout {

// A label is drawn when names are on, the item has a name and no rename field takes its place.
bool showsLabel(bool enabled, const QString& appName, bool isRenaming);
// The label band is kept when names are on and the item has a name (also while renaming).
bool reservesLabel(bool enabled, const QString& appName);
double blockHeight(double iconSize, double labelGap, double labelHeight, bool showsLabel);
QSizeF blockSize(double iconSize, double labelWidth, double labelGap, double labelHeight, bool showsLabel);
// Where a label bitmap `bitmapHeight` high is centred vertically, for a band that starts at
// `bandTop`: on the band's middle, or under the band's top when the band has no height of its own
// (0), so that every cell and tile of a row puts its name on one line.
double labelCentreY(double bandTop, double labelHeight, double bitmapHeight);

} // namespace LauncherCellLayout

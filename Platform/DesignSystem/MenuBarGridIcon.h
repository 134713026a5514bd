#pragma once

#include <QImage>

// The status item's icon: nine rounded squares in three rows and columns, black on transparent, for
// the desktop to show in its tray.
namespace MenuBarGridIcon {

// An image `side` points square at `devicePixelRatio`.
// The grid's measures in points for an icon `side` points wide.
struct Metrics {
    double inset;
    double content;
    double spacing;
    double tile;
    double cornerRadius;
};
Metrics metrics(double side);

QImage make(double side, double devicePixelRatio = 1.0);

} // namespace MenuBarGridIcon

#pragma once

#include <QImage>

// The status item's icon: nine rounded squares in three rows and columns, black on transparent, for
// the desktop to show in its tray.
namespace MenuBarGridIcon {

// An image `side` points square at `devicePixelRatio`.
QImage make(double side, double devicePixelRatio = 1.0);

} // namespace MenuBarGridIcon

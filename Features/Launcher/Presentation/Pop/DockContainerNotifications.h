#pragma once

#include <QString>

// What the Dock popup's window posts on the default notification center for its pager: arrow keys
// turn pages, the wheel scrolls rows or pages.
namespace DockContainerNotifications {

// "direction": int, 1 for Right, -1 for Left.
inline const QString step = QStringLiteral("Korvel.dockContainerPanelStep");
// "delta": double, the vertical delta; "ending": bool.
inline const QString scroll = QStringLiteral("Korvel.dockContainerPanelScroll");
// "dx": double; "isPrecise", "phaseEnded", "began", "momentum", "ending": bool.
inline const QString horizontalScroll = QStringLiteral("Korvel.dockContainerPanelHorizontalScroll");

} // namespace DockContainerNotifications

#pragma once

#include <QString>

class QWidget;

// The identifiers of the program's panels: their object name and their X11 window role.
namespace AppWindowIdentifier {

inline QString launcher() {
    return QStringLiteral("Korvel.Launcher");
}
inline QString dockContainer() {
    return QStringLiteral("Korvel.DockContainer");
}
inline QString settings() {
    return QStringLiteral("Korvel.Settings");
}

// Names a top-level widget; call before its native window is created so the role reaches X11.
void assign(QWidget& window, const QString& identifier);

} // namespace AppWindowIdentifier

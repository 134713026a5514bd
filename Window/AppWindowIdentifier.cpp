/*
 * Gives a widget one identifier as both object name and window role.
 */
#include "Window/AppWindowIdentifier.h"

#include <QWidget>

namespace AppWindowIdentifier {

void assign(QWidget& window, const QString& identifier) {
    window.setObjectName(identifier);
    window.setWindowRole(identifier);
}

} // namespace AppWindowIdentifier

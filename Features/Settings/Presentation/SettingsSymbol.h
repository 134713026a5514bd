#pragma once

#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

// The small symbols of the settings window, by freedesktop icon name ("list-add-symbolic"); the
// desktop's icon theme first, then Adwaita's. A name no theme has gives an empty icon.
namespace SettingsSymbol {

QIcon icon(const QString& name);
// A label showing the symbol at `side` points and `opacity` (empty when there is no such icon).
QLabel* label(const QString& name, int side, double opacity = 1.0, QWidget* parent = nullptr);

} // namespace SettingsSymbol

#pragma once

#include <QString>

#include <optional>

// Settings the desktop keeps for every program: GNOME's, read with the gsettings tool (so the
// session's own backend answers), and KDE's kdeglobals. Each read is fresh; none when the desktop
// does not keep the value.
namespace DesktopSettings {

enum class Desktop { gnome, kde, other };

// The desktop of this session, from XDG_CURRENT_DESKTOP: GNOME and the desktops built on its settings
// (Unity, Budgie), KDE, or another.
Desktop current();

// A GNOME setting, a string's quotes taken off; none without the tool, the schema or the key.
std::optional<QString> gnome(const QString& schema, const QString& key);

// A value of kdeglobals: the user's ($XDG_CONFIG_HOME) before the system's ($XDG_CONFIG_DIRS).
std::optional<QString> kdeGlobal(const QString& group, const QString& key);

} // namespace DesktopSettings

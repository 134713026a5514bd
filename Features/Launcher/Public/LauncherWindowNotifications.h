#pragma once

#include <QString>

// What the launcher window posts on the default notification center, with no object, for the views
// inside it.
namespace LauncherWindowNotifications {

// A show completed (posted on the next turn after it).
inline const QString shown = QStringLiteral("LauncherWindowShown");
// The window hides (posted at once, before the view model's reset).
inline const QString hidden = QStringLiteral("LauncherWindowHidden");

} // namespace LauncherWindowNotifications

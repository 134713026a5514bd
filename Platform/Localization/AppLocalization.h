#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The in-app UI language override. Every text looked up through the main bundle's
// Bundle::localizedString goes first to the chosen language's .lproj folder, then to the
// development language's, then to the standard lookup. The chosen code is kept process-wide.
namespace AppLocalization {

// Posted by the hub once a new language was applied.
inline const QString appLanguageDidChangeNotification = QStringLiteral("AppLanguageDidChange");

// Stores the code (none: follow the system) and points the main bundle at its .lproj folder, or
// at none when the code is none or the bundle has no such folder. Posts nothing. Main thread.
void apply(const std::optional<QString>& code);

// The code last applied; any thread.
std::optional<QString> currentLanguageCode();
// A locale of the current code, else the user's locale; any thread.
QLocale currentLocale();

} // namespace AppLocalization

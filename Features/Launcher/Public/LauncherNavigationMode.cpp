/*
 * Converts the navigation mode to and from its stored text and picks its title key; reading back
 * compares with rawValue(), so both directions share one spelling.
 */
#include "Features/Launcher/Public/LauncherNavigationMode.h"

#include "Features/Launcher/Public/LocalizedTitle.h"

std::optional<LauncherNavigationMode> LauncherNavigationMode::fromRawValue(QStringView raw) {
    for (LauncherNavigationMode mode : allCases())
        if (mode.rawValue() == raw)
            return mode;
    // The comparison is case-sensitive, so "Scroll" ends here.
    return std::nullopt;
}

QString LauncherNavigationMode::rawValue() const {
    return value_ == pagination ? QStringLiteral("pagination") : QStringLiteral("scroll");
}

QString LauncherNavigationMode::title() const {
    return localizedTitle(value_ == pagination ? QStringLiteral("NavigationPagination")
                                               : QStringLiteral("NavigationScroll"));
}

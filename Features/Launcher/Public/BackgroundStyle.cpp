/*
 * Maps each backdrop style to its stored raw value and its localised title.
 */
#include "Features/Launcher/Public/BackgroundStyle.h"

#include "Features/Launcher/Public/LocalizedTitle.h"

// Searches `allCases()` through `rawValue()`, so the spellings live in one place; a case left out
// of that list could be stored but not read back.
std::optional<BackgroundStyle> BackgroundStyle::fromRawValue(QStringView raw) {
    for (BackgroundStyle style : allCases())
        if (style.rawValue() == raw)
            return style;
    return std::nullopt;
}

QString BackgroundStyle::rawValue() const {
    switch (value_) {
    case glass:
        return QStringLiteral("glass");
    case system:
        return QStringLiteral("system");
    case custom:
        return QStringLiteral("custom");
    }
    // Reaching this is undefined behaviour, so a new case needs a branch in both switches.
    Q_UNREACHABLE();
}

QString BackgroundStyle::title() const {
    switch (value_) {
    case glass:
        return localizedTitle(QStringLiteral("BackgroundGlass"));
    case system:
        return localizedTitle(QStringLiteral("BackgroundSystemWallpaper"));
    case custom:
        return localizedTitle(QStringLiteral("BackgroundCustom"));
    }
    Q_UNREACHABLE();
}

/*
 * Keeps the chosen language code under a lock and steers the main bundle's text lookup. apply()
 * stores the code, sees that the fallback folder is set once, then sets the chosen folder.
 * currentLanguageCode() and currentLocale() read the stored code alone, so they do not tell
 * whether the bundle has a folder for it.
 */
#include "Platform/Localization/AppLocalization.h"

#include "Host/Bundle.h"

#include <mutex>

namespace {

std::mutex& languageCodeLock() {
    static std::mutex lock;
    return lock;
}

std::optional<QString> storedLanguageCode;
bool didInstallOverride = false;

std::optional<QString> lprojFolder(const Bundle& bundle, const QString& code) {
    return bundle.pathForResource(code, QStringLiteral("lproj"));
}

// Once per process: the development language's folder (else "en.lproj") becomes the fallback.
void installOverrideIfNeeded() {
    if (didInstallOverride)
        return;
    didInstallOverride = true;
    Bundle main = Bundle::main();
    const QString development = main.developmentLocalization().value_or(QStringLiteral("en"));
    std::optional<QString> fallback = lprojFolder(main, development);
    if (!fallback)
        fallback = lprojFolder(main, QStringLiteral("en"));
    main.setFallbackLanguageFolder(fallback);
}

} // namespace

namespace AppLocalization {

void apply(const std::optional<QString>& code) {
    {
        // The lock covers the stored code alone, so readers on other threads do not wait for the
        // folder lookups below.
        std::lock_guard lock(languageCodeLock());
        storedLanguageCode = code;
    }
    installOverrideIfNeeded();
    Bundle main = Bundle::main();
    main.setChosenLanguageFolder(code ? lprojFolder(main, *code) : std::nullopt);
}

std::optional<QString> currentLanguageCode() {
    std::lock_guard lock(languageCodeLock());
    return storedLanguageCode;
}

QLocale currentLocale() {
    // One copy serves both the test and the locale, so an apply() in between cannot split them.
    const std::optional<QString> code = currentLanguageCode();
    return code ? QLocale(*code) : QLocale::system();
}

} // namespace AppLocalization

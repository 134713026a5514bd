/*
 * Finds the name an app is shown by. The bundle overloads pass through rawLocalizedAppName, which
 * tries its sources in turn and takes the first that yields text, and then through
 * sanitizedAppName. Language identifiers are lower-cased on both sides before they are compared,
 * while a folder keeps its own spelling when its table is opened. The languages come from
 * appNameLanguages() or from the caller. Desktop entries share only the final cleaning: their Name
 * is taken as it was read, and desktopEntryLocales() supplies the locales for reading it. Nothing
 * is kept between calls except constant tables.
 */
#include "Platform/AppCatalog/LocalizedAppName.h"

#include "Host/Bundle.h"
#include "Host/DesktopEntry.h"
#include "Platform/Localization/AppLocalization.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <optional>
#include <utility>

namespace {

const QString kDisplayName = QStringLiteral("CFBundleDisplayName");
const QString kBundleName = QStringLiteral("CFBundleName");

// The language code of an identifier: what precedes its first "-" or "_" ("zh" of "zh-Hans-CN").
std::optional<QString> primaryLanguageCode(const QString& identifier) {
    // An identifier without a separator is its own code, so "EN" gives "en". One that is empty or
    // starts with a separator has no code and gives none.
    qsizetype end = 0;
    while (end < identifier.size() && identifier[end] != QLatin1Char('-') &&
           identifier[end] != QLatin1Char('_'))
        ++end;
    const QString code = identifier.left(end).toLower();
    if (code.isEmpty())
        return std::nullopt;
    return code;
}

QString withoutExtension(const QString& path) {
    // Only the last suffix goes: "/x/Foo.bar.app" gives "Foo.bar".
    return QFileInfo(path).completeBaseName();
}

// The launcher's own name for four system apps, in the launcher's UI language.
std::optional<QString> specialCaseNameIfAny(const Bundle& bundle) {
    // Maps a bundle identifier to the key of a string in the launcher's own bundle. The match is
    // exact, including letter case.
    static const QHash<QString, QString> keys{
        {QStringLiteral("com.apple.Safari"), QStringLiteral("Safari")},
        {QStringLiteral("com.apple.iWork.Pages"), QStringLiteral("Pages")},
        {QStringLiteral("com.apple.iWork.Numbers"), QStringLiteral("Numbers")},
        {QStringLiteral("com.apple.iWork.Keynote"), QStringLiteral("Keynote")},
    };
    const std::optional<QString> identifier = bundle.bundleIdentifier();
    if (!identifier || !keys.contains(*identifier))
        return std::nullopt;
    // The text comes from the main bundle and not from the app, so the app's own InfoPlist.strings
    // is not consulted for these identifiers.
    return Bundle::main().localizedString(keys.value(*identifier));
}

// The bundle's localizations to try, best first, lower-cased.
QStringList preferredLanguageOrder(const Bundle& bundle, const AppNameLanguages& languages) {
    QStringList available;
    for (const QString& localization : bundle.localizations())
        available.append(localization.toLower());
    std::optional<QString> development = bundle.developmentLocalization();
    if (development)
        development = development->toLower();

    QStringList result;
    // Keeps the first position of a language that several sources name, so a later mention cannot
    // move it down.
    const auto add = [&](const QString& identifier) {
        const QString lower = identifier.toLower();
        if (!lower.isEmpty() && !result.contains(lower))
            result.append(lower);
    };
    // The full identifier wins over its code. For "zh-hans", a bundle with "zh-hans" and "zh" adds
    // just "zh-hans", one with "zh" alone adds "zh", and one with only "zh-hant" adds nothing.
    for (const AppNameLanguage& language : languages) {
        if (available.contains(language.full))
            add(language.full);
        else if (language.primary && available.contains(*language.primary))
            add(*language.primary);
    }
    // The language the bundle was developed in comes after all the user's languages, by the same
    // rule of full identifier first, then code.
    if (development && !development->isEmpty() && !result.contains(*development)) {
        if (available.contains(*development))
            add(*development);
        else if (const std::optional<QString> primary = primaryLanguageCode(*development);
                 primary && available.contains(*primary))
            add(*primary);
    }
    // English is the last resort, and only when the bundle has a folder for it.
    if (!result.contains(QStringLiteral("en")) && available.contains(QStringLiteral("en")))
        add(QStringLiteral("en"));
    return result;
}

// The InfoPlist.strings table of the first lproj folder named by the language or its code; none
// when missing, unreadable, empty, or holding a value that is not a string.
std::optional<QVariantMap> readInfoPlistStrings(const Bundle& bundle, const QString& language) {
    const QString lang = language.toLower();
    const std::optional<QString> primary = primaryLanguageCode(lang);
    for (const QString& folder : bundle.localizations()) {
        const QString name = folder.toLower();
        // A language without a code leaves `primary` empty, which equals no folder name, so only
        // the full name can match then.
        if (name != lang && name != primary)
            continue;
        std::optional<QVariantMap> table = bundle.stringsTable(QStringLiteral("InfoPlist"), folder);
        // The first matching folder decides. A missing or empty table ends the search for this
        // language, and the caller goes on to the next one.
        if (!table || table->isEmpty())
            return std::nullopt;
        for (const QVariant& value : std::as_const(*table)) {
            // One value of another type rejects the whole table, even when the name keys
            // themselves hold strings.
            if (value.typeId() != QMetaType::QString)
                return std::nullopt;
        }
        return table;
    }
    return std::nullopt;
}

// The display name when that key holds a string, else the bundle name when it does.
std::optional<QString> nameFromInfo(const QVariantMap& info) {
    for (const QString& key : {kDisplayName, kBundleName}) {
        const QVariant value = info.value(key);
        // An empty string counts as found here, so the bundle name is not tried after an empty
        // display name. The caller checks for emptiness and moves on to its next dictionary.
        if (value.typeId() == QMetaType::QString)
            return value.toString();
    }
    return std::nullopt;
}

QString rawLocalizedAppName(const Bundle& bundle, const AppNameLanguages& languages) {
    // An invalid bundle has no tables to read, so its path is the only source left.
    if (!bundle.isValid())
        return withoutExtension(bundle.bundlePath());
    if (std::optional<QString> special = specialCaseNameIfAny(bundle))
        return *special;
    for (const QString& language : preferredLanguageOrder(bundle, languages)) {
        const std::optional<QVariantMap> table = readInfoPlistStrings(bundle, language);
        if (!table)
            continue;
        // The display name shadows the bundle name within a table: if it is present but empty, the
        // next language is tried, not this table's CFBundleName.
        const QVariant value =
            table->contains(kDisplayName) ? table->value(kDisplayName) : table->value(kBundleName);
        if (!value.isNull() && !value.toString().isEmpty())
            return value.toString();
    }
    // The localized dictionary goes first, so a translated name beats the one in the plain
    // dictionary.
    for (const QVariantMap& info : {bundle.localizedInfoDictionary(), bundle.infoDictionary()}) {
        if (const std::optional<QString> name = nameFromInfo(info); name && !name->isEmpty())
            return *name;
    }
    // There is no localised file-system name here; the file name is what a file manager shows.
    const QString fileName = QFileInfo(bundle.bundlePath()).fileName();
    // The file name still carries its extension here; sanitizedAppName removes a trailing ".app"
    // afterwards.
    return fileName.isEmpty() ? withoutExtension(bundle.bundlePath()) : fileName;
}

// Trims, drops a trailing ".app" in any letter case; keeps the input when nothing would be left.
QString sanitizedAppName(const QString& name) {
    QString cleaned = name.trimmed();
    if (cleaned.endsWith(QLatin1String(".app"), Qt::CaseInsensitive)) {
        // Four is the length of ".app". Just one suffix is dropped, so "Foo.app.app" becomes
        // "Foo.app".
        cleaned.chop(4);
        qsizetype begin = 0;
        qsizetype end = cleaned.size();
        const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
        while (begin < end && isBlank(cleaned[begin]))
            ++begin;
        // Removing the suffix can expose blanks that the first trim could not reach: "Foo .app"
        // becomes "Foo " and then "Foo".
        while (end > begin && isBlank(cleaned[end - 1]))
            --end;
        cleaned = cleaned.mid(begin, end - begin);
    }
    // A file called just ".app" would end up nameless, so the input is returned as it came.
    return cleaned.isEmpty() ? name : cleaned;
}

} // namespace

AppNameLanguages appNameLanguages() {
    QStringList candidates;
    if (const std::optional<QString> chosen = AppLocalization::currentLanguageCode())
        candidates.append(*chosen);
    else if (const QStringList main = Bundle::main().preferredLocalizations(); !main.isEmpty())
        candidates.append(main.first());
    // These are added even when the UI language is known, so an app that lacks that language can
    // still match another one the user reads.
    candidates += Bundle::preferredLanguages();

    AppNameLanguages result;
    QSet<QString> taken;
    for (const QString& candidate : std::as_const(candidates)) {
        const QString lower = candidate.toLower();
        // Compared in lower case, so "en-US" and "en-us" count once, at the earlier position.
        if (taken.contains(lower))
            continue;
        taken.insert(lower);
        result.append({lower, primaryLanguageCode(candidate)});
    }
    return result;
}

QString localizedAppName(const Bundle& bundle) {
    return sanitizedAppName(rawLocalizedAppName(bundle, appNameLanguages()));
}

QString localizedAppName(const Bundle& bundle, const AppNameLanguages& languages) {
    return sanitizedAppName(rawLocalizedAppName(bundle, languages));
}

QString localizedAppName(const QString& bundlePath) {
    return localizedAppName(Bundle(bundlePath));
}

QStringList desktopEntryLocales() {
    QStringList languages;
    if (const std::optional<QString> chosen = AppLocalization::currentLanguageCode())
        languages.append(*chosen);
    languages += Bundle::preferredLanguages();
    QStringList locales;
    for (const QString& language : std::as_const(languages)) {
        const QLocale locale(language);
        // QLocale turns a tag it does not recognise into the C locale, which names no language to
        // look up.
        if (locale.language() == QLocale::C)
            continue;
        const QString name = locale.name();
        locales.append(name);
        locales.append(name.section(u'_', 0, 0));
    }
    // Keeps the first occurrence. "en-US" followed by "en-GB" gives en_US, en, en_GB: the second
    // "en" goes.
    locales.removeDuplicates();
    return locales;
}

QString localizedAppName(const DesktopEntry& entry, const QString& path) {
    // "org.example.Tool.desktop" falls back to "org.example.Tool", because only the last suffix is
    // removed.
    return sanitizedAppName(entry.name.isEmpty() ? withoutExtension(path) : entry.name);
}

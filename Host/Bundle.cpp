/*
 * Reads a folder as an application bundle: finds its Info.plist and resources, picks the
 * localizations that suit the user's languages and looks up translated strings. The constructor
 * settles the layout and the info dictionary, which then stay fixed. The resource listing,
 * localization names and strings tables are read on first use and cached in State under its mutex.
 * A string lookup tries an explicitly chosen language folder, if one is set, before the preferred
 * localizations. The process-wide main bundle is kept behind a lock of its own.
 */
#include "Host/Bundle.h"

#include "Host/GuardedFile.h"
#include "Host/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <mutex>

#include <dirent.h>

namespace {
// What an entry of the resources folder is, links followed.
enum class ResourceKind { folder, file, other };
} // namespace

// The fields above the mutex are filled by the constructor and then read without locking; those
// below it change later and need the lock. The mutex is not recursive, so code that holds it must
// not call a method that takes it.
struct Bundle::State {
    QString path;
    bool isFolder = false;
    // True when there is no Contents folder, so plist, resources and executable are expected
    // directly in path; also true when path is no folder at all.
    bool isFlat = false;
    QVariantMap info;
    bool hasInfo = false;

    mutable std::mutex mutex;
    // Keyed by the full path of the .strings file. An empty optional is cached like a table, so a
    // file that gave none is not tried again.
    mutable QHash<QString, std::optional<QVariantMap>> tables;
    mutable std::optional<QHash<QString, ResourceKind>> resources;
    mutable std::optional<QStringList> localizations;
    std::optional<QString> chosenFolder;
    std::optional<QString> fallbackFolder;
};

namespace {

std::mutex mainMutex;
std::optional<Bundle> mainBundle;

QString executablePathOfProcess() {
    // applicationFilePath() needs an application object; without one, the kernel's link to the
    // running binary is resolved instead.
    const QString fromQt = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (!fromQt.isEmpty())
        return fromQt;
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString normalizedTag(const QString& tag) {
    return tag.toLower().replace(u'_', u'-');
}

// A POSIX locale name ("zh_CN.UTF-8@mod") as a BCP 47 tag; empty for C and POSIX.
QString tagFromLocaleName(QString name) {
    // "zh_CN.UTF-8@mod" loses its encoding and becomes "zh_CN", then "zh-CN". The second cut
    // serves names without an encoding, such as "de_DE@euro".
    name = name.section(u'.', 0, 0).section(u'@', 0, 0);
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return {};
    return name.replace(u'_', u'-');
}

// The tag, the tag with its script added, and its shorter forms, most specific first.
QStringList matchCandidates(const QString& tag) {
    // For "zh-CN" the script is Hans, so the list is "zh-CN", "zh-Hans", "zh". Without the script
    // form, a bundle that has zh-Hans.lproj would not match.
    QStringList candidates{tag};
    const QLocale locale(tag);
    if (locale.language() != QLocale::C) {
        const QString script = QLocale::scriptToCode(locale.script());
        const QString language = QLocale::languageToCode(locale.language());
        if (!script.isEmpty() && !tag.contains(u'-' + script, Qt::CaseInsensitive))
            candidates << language + u'-' + script;
    }
    for (QString shorter = tag; shorter.contains(u'-');) {
        shorter = shorter.section(u'-', 0, -2);
        candidates << shorter;
    }
    return candidates;
}

ResourceKind resourceKind(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() ? ResourceKind::folder : info.isFile() ? ResourceKind::file : ResourceKind::other;
}

// Every entry of `folder` but "." and "..", hidden ones included.
QHash<QString, ResourceKind> listResources(const QString& folder) {
    QHash<QString, ResourceKind> entries;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return entries;
    while (const dirent* entry = readdir(dir)) {
        if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        // The type from readdir() usually spares a query per entry; links, and file systems that
        // report no type, need the extra lookup.
        switch (entry->d_type) {
        case DT_DIR:
            entries.insert(name, ResourceKind::folder);
            break;
        case DT_REG:
            entries.insert(name, ResourceKind::file);
            break;
        case DT_LNK:
        case DT_UNKNOWN:
            entries.insert(name, resourceKind(folder + u'/' + name));
            break;
        default:
            entries.insert(name, ResourceKind::other);
        }
    }
    closedir(dir);
    return entries;
}

// The entries of `folder`, listed on first use and kept in `listing`: a scan asks every bundle for
// its localizations and its icon file, and name lookups ask for the localizations several times.
const QHash<QString, ResourceKind>& listedOnce(std::optional<QHash<QString, ResourceKind>>& listing,
                                               const QString& folder) {
    // Takes no lock itself, so the caller must hold the State's mutex. The reference returned
    // stays valid because a listing is not replaced once set.
    if (!listing)
        listing = listResources(folder);
    return *listing;
}

} // namespace

Bundle::Bundle(const QString& path)
    : Bundle(path, nullptr) {}

// The pointer to infoKeys is used during construction and not kept, so a temporary list will do.
Bundle::Bundle(const QString& path, const QStringList& infoKeys)
    : Bundle(path, &infoKeys) {}

Bundle::Bundle(const QString& path, const QStringList* infoKeys)
    : m_state(std::make_shared<State>()) {
    m_state->path = QDir::cleanPath(QDir(path).absolutePath());
    // An application bundle's Info.plist, read first, shows that the folder and its Contents exist;
    // they are looked at only when it cannot be read, and each once.
    std::optional<QByteArray> info = GuardedFile::read(m_state->path + QStringLiteral("/Contents/Info.plist"),
                                                       GuardedFile::propertyListLimit);
    m_state->isFolder = info || QFileInfo(m_state->path).isDir();
    // Flat means that no plist was read from Contents and no such folder exists. A bundle with
    // Contents but an unreadable plist is not flat: it counts as valid, without an info
    // dictionary.
    m_state->isFlat =
        !info && (!m_state->isFolder || !QFileInfo(m_state->path + QStringLiteral("/Contents")).isDir());
    if (m_state->isFolder && m_state->isFlat)
        info =
            GuardedFile::read(m_state->path + QStringLiteral("/Info.plist"), GuardedFile::propertyListLimit);
    if (info)
        takeInfo(*info, infoKeys);
}

void Bundle::takeInfo(const QByteArray& bytes, const QStringList* keys) {
    // A key list is handed to the parser; without one the whole plist is parsed and accepted if
    // its root is a dictionary. Otherwise info stays empty and hasInfo false.
    if (keys) {
        std::optional<QVariantMap> info = PropertyList::parseDictionary(bytes, *keys);
        m_state->hasInfo = info.has_value();
        m_state->info = std::move(info).value_or(QVariantMap());
        return;
    }
    const std::optional<QVariant> info = PropertyList::parse(bytes);
    if (info && info->typeId() == QMetaType::QVariantMap) {
        m_state->info = info->toMap();
        m_state->hasInfo = true;
    }
}

Bundle Bundle::main() {
    // Creation happens under the lock, so concurrent first calls build one bundle. The caller gets
    // its own Bundle object and needs no lock to keep it.
    std::lock_guard lock(mainMutex);
    if (!mainBundle)
        mainBundle.emplace(bundlePathForExecutable(executablePathOfProcess()));
    return *mainBundle;
}

void Bundle::setMainBundlePath(const QString& path) {
    // Affects later main() calls; objects handed out before keep their state, and language folders
    // set on the old bundle are not carried over.
    std::lock_guard lock(mainMutex);
    mainBundle.emplace(path);
}

QString Bundle::bundlePathForExecutable(const QString& executablePath) {
    // "/Apps/X.app/Contents/MacOS/X" gives "/Apps/X.app", while "/usr/bin/tool" gives "/usr/bin",
    // the executable's own folder.
    const QString folder = QFileInfo(executablePath).absolutePath();
    const QString contents = QFileInfo(folder).absolutePath();
    const QString bundle = QFileInfo(contents).absolutePath();
    if (QFileInfo(folder).fileName() == QLatin1String("MacOS") &&
        QFileInfo(contents).fileName() == QLatin1String("Contents") && bundle.endsWith(QLatin1String(".app")))
        return bundle;
    return folder;
}

QStringList Bundle::preferredLanguages() {
    QStringList tags;
    // LANGUAGE is a list in order of preference: "de:en_US" gives "de" and "en-US". When it is
    // set, the variables below are not read.
    const QString language = qEnvironmentVariable("LANGUAGE");
    if (!language.isEmpty()) {
        for (const QString& name : language.split(u':', Qt::SkipEmptyParts))
            tags << tagFromLocaleName(name);
    } else {
        // The first variable that is set decides, even if it names no language: LC_ALL=C stops the
        // search before LANG=de_DE.UTF-8 and leaves the list empty.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const QString value = qEnvironmentVariable(variable);
            if (!value.isEmpty()) {
                tags << tagFromLocaleName(value);
                break;
            }
        }
    }
    tags.removeAll(QString());
    tags.removeDuplicates();
    return tags;
}

QStringList Bundle::preferredLocalizations(const QStringList& available, const QStringList& preferred,
                                           const std::optional<QString>& development) {
    // With de, en and zh-Hans available, zh-CN and de preferred and en as development language,
    // the result is zh-Hans, de, en.
    QStringList result;
    // Also returns true for a name already listed, so the search for a tag ends at its most
    // specific match without a duplicate. The spelling from available is kept, since callers build
    // folder names from it.
    auto addMatch = [&](const QString& wanted) {
        for (const QString& name : available) {
            if (normalizedTag(name) == normalizedTag(wanted)) {
                if (!result.contains(name))
                    result << name;
                return true;
            }
        }
        return false;
    };
    for (const QString& tag : preferred) {
        for (const QString& candidate : matchCandidates(tag)) {
            if (addMatch(candidate))
                break;
        }
    }
    if (development && !development->isEmpty())
        addMatch(*development);
    return result;
}

bool Bundle::isValid() const {
    return m_state->isFolder;
}
QString Bundle::bundlePath() const {
    return m_state->path;
}

QString Bundle::contentsPath() const {
    return m_state->isFlat ? m_state->path : m_state->path + QStringLiteral("/Contents");
}

QString Bundle::resourcePath() const {
    return m_state->isFlat ? m_state->path : m_state->path + QStringLiteral("/Contents/Resources");
}

bool Bundle::hasInfoDictionary() const {
    return m_state->hasInfo;
}

QVariantMap Bundle::infoDictionary() const {
    return m_state->info;
}
QVariantMap Bundle::localizedInfoDictionary() const {
    QVariantMap info = m_state->info;
    // The first preferred localization with an InfoPlist table overrides the plist's values; keys
    // it lacks keep theirs, and later localizations are not merged in.
    for (const QString& localization : preferredLocalizations()) {
        if (const std::optional<QVariantMap> strings =
                stringsTable(QStringLiteral("InfoPlist"), localization)) {
            info.insert(*strings);
            break;
        }
    }
    return info;
}

QVariant Bundle::infoValue(const QString& key) const {
    return m_state->info.value(key);
}

std::optional<QString> Bundle::infoString(const QString& key) const {
    const QVariant value = m_state->info.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QString> Bundle::bundleIdentifier() const {
    return infoString(QStringLiteral("CFBundleIdentifier"));
}

std::optional<QString> Bundle::executablePath() const {
    const std::optional<QString> name = infoString(QStringLiteral("CFBundleExecutable"));
    if (!name || name->isEmpty())
        return std::nullopt;
    const QString folder = m_state->isFlat ? m_state->path : contentsPath() + QStringLiteral("/MacOS");
    return folder + u'/' + *name;
}

std::optional<QString> Bundle::developmentLocalization() const {
    const std::optional<QString> region = infoString(QStringLiteral("CFBundleDevelopmentRegion"));
    if (!region || region->isEmpty())
        return std::nullopt;
    return region;
}

QStringList Bundle::localizations() const {
    std::lock_guard lock(m_state->mutex);
    if (!m_state->localizations) {
        QStringList names;
        const QHash<QString, ResourceKind>& entries = listedOnce(m_state->resources, resourcePath());
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            if (it.value() == ResourceKind::folder && !it.key().startsWith(u'.') &&
                it.key().endsWith(QLatin1String(".lproj")))
                names << it.key().chopped(6);
        }
        // The hash has no fixed order, so sorting is what makes the result repeatable.
        names.sort();
        m_state->localizations = names;
    }
    return *m_state->localizations;
}

bool Bundle::hasResourceFile(const QString& fileName) const {
    std::lock_guard lock(m_state->mutex);
    // Compares with top-level names in the cached listing: files added after the first listing are
    // not seen, and a name with a slash does not match.
    return listedOnce(m_state->resources, resourcePath()).value(fileName, ResourceKind::other) ==
           ResourceKind::file;
}

QStringList Bundle::preferredLocalizations() const {
    // The names are cached but the environment is read on each call, so the order can change
    // during a run.
    return preferredLocalizations(localizations(), preferredLanguages(), developmentLocalization());
}

std::optional<QString> Bundle::pathForResource(const QString& name, const QString& type,
                                               const QString& localization) const {
    QString path = resourcePath();
    if (!localization.isEmpty())
        path += u'/' + localization + QStringLiteral(".lproj");
    path += u'/' + name;
    if (!type.isEmpty())
        path += u'.' + type;
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

std::optional<QVariantMap> Bundle::stringsFile(const QString& path) const {
    std::lock_guard lock(m_state->mutex);
    auto it = m_state->tables.find(path);
    if (it == m_state->tables.end())
        it = m_state->tables.insert(path, PropertyList::readStringsFile(path));
    return *it;
}

std::optional<QVariantMap> Bundle::stringsTable(const QString& table, const QString& localization) const {
    QString folder = resourcePath();
    if (!localization.isEmpty())
        folder += u'/' + localization + QStringLiteral(".lproj");
    return stringsFile(folder + u'/' + table + QStringLiteral(".strings"));
}

std::optional<QString> Bundle::lookupInFolder(const QString& folder, const QString& key,
                                              const QString& table) const {
    const std::optional<QVariantMap> strings =
        stringsFile(folder + u'/' + table + QStringLiteral(".strings"));
    if (!strings)
        return std::nullopt;
    const QVariant value = strings->value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QString> Bundle::standardLookup(const QString& key, const QString& table) const {
    // The first localization that has the table file decides. If de comes before en and both have
    // the table, a key present only in en.lproj is not found here.
    for (const QString& localization : preferredLocalizations()) {
        const QString folder = resourcePath() + u'/' + localization + QStringLiteral(".lproj");
        if (QFileInfo::exists(folder + u'/' + table + QStringLiteral(".strings")))
            return lookupInFolder(folder, key, table);
    }
    return lookupInFolder(resourcePath(), key, table);
}

QString Bundle::localizedString(const QString& key, const QString& value, const QString& table) const {
    const QString tableName = table.isEmpty() ? QStringLiteral("Localizable") : table;
    const std::optional<QString> chosen = chosenLanguageFolder();
    // The fallback folder counts only while a chosen one is set. An empty translation is still a
    // match and is returned as it is.
    if (chosen) {
        if (std::optional<QString> text = lookupInFolder(*chosen, key, tableName))
            return *text;
        if (const std::optional<QString> fallback = fallbackLanguageFolder()) {
            if (std::optional<QString> text = lookupInFolder(*fallback, key, tableName))
                return *text;
        }
    }
    if (std::optional<QString> text = standardLookup(key, tableName))
        return *text;
    return value.isEmpty() ? key : value;
}

void Bundle::setChosenLanguageFolder(const std::optional<QString>& chosenFolder) {
    std::lock_guard lock(m_state->mutex);
    // Expects a folder path, not a language name, because lookups append the table's file name to
    // it. An empty optional sends them back to the preferred localizations.
    m_state->chosenFolder = chosenFolder;
}

void Bundle::setFallbackLanguageFolder(const std::optional<QString>& fallbackFolder) {
    std::lock_guard lock(m_state->mutex);
    m_state->fallbackFolder = fallbackFolder;
}

std::optional<QString> Bundle::chosenLanguageFolder() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->chosenFolder;
}

std::optional<QString> Bundle::fallbackLanguageFolder() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->fallbackFolder;
}

/*
 * Keeps the search folders and hidden apps in the launcher preferences and carries hiding over to
 * the launcher state. The default and custom folders are merged by resolvedPaths, which serves
 * both the callers and the hidden-apps policy. Custom folders may have bookmarks, and access is
 * started again from the stored bookmarks after folders are added or removed. Hiding takes two
 * steps: setAppHidden records the choice, and applyHiddenApps brings folders and grid in line,
 * doing nothing until isReady returns true.
 */
#include "Features/Launcher/Presentation/Controllers/LauncherCatalogSettings.h"

#include "Features/Launcher/Application/AppDisplayNames.h"
#include "Features/Launcher/Presentation/Controllers/FolderLayoutEditor.h"
#include "Features/Launcher/Presentation/Controllers/LayoutEditor.h"
#include "Features/Launcher/Presentation/LauncherState.h"
#include "Features/Launcher/Public/AppNameOrder.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/AppCatalog/RealHomeDirectory.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/Persistence/SecurityScopedBookmarks.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

// Keeps the slash when cutting the tilde: with the home "/home/me", "~/Apps" becomes
// "/home/me/Apps". Other forms, such as "~name/Apps", are returned unchanged.
QString expandingTilde(const QString& path) {
    if (path == u'~')
        return QDir::homePath();
    if (path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

// A QSet has no fixed order, so the resulting list must not be relied on for one.
QStringList toList(const QSet<QString>& paths) {
    return QStringList(paths.begin(), paths.end());
}

} // namespace

LauncherCatalogSettings::LauncherCatalogSettings(LauncherState& state, LauncherPreferences& preferences,
                                                 LayoutEditor& layoutEditor,
                                                 FolderLayoutEditor& folderLayoutEditor,
                                                 AppFileWatcher& fileWatcher, AppDisplayNames& displayNames,
                                                 QStringList systemDefaultSearchPaths)
    : m_state(state)
    , m_preferences(preferences)
    , m_layoutEditor(layoutEditor)
    , m_folderLayoutEditor(folderLayoutEditor)
    , m_displayNames(displayNames)
    , m_systemDefaultSearchPaths(std::move(systemDefaultSearchPaths)) {
    // The guarded pointer makes the provider return no folders once the preferences object is
    // destroyed, instead of reading through a dangling reference.
    m_hiddenPolicy.searchPathsProvider = [preferences = QPointer(&preferences)] {
        return preferences ? resolvedPaths(*preferences) : QStringList();
    };
    // Captures the display names by reference, so they must outlive the policy. An app known only
    // by its path gets its details from the file and then its display name.
    m_hiddenPolicy.appInfoResolver = [&displayNames](const QString& path) {
        return displayNames.resolve(AppFileWatcher::descriptor(path).appInfo());
    };
}

QStringList LauncherCatalogSettings::standardSystemSearchPaths() {
    QStringList paths = AppFileWatcher::desktopApplicationFolders();
    paths +=
        {QStringLiteral("/Applications"), RealHomeDirectory::path() + QStringLiteral("/Applications"),
         QStringLiteral("/System/Applications"), QStringLiteral("/System/Cryptexes/App/System/Applications")};
    // The first of two equal paths is kept, so a desktop folder stays ahead of a later repeat.
    paths.removeDuplicates();
    return paths;
}

void LauncherCatalogSettings::seedDefaultSearchPathsIfNeeded() {
    if (!m_preferences.hasSeededDefaultSearchPaths()) {
        // A list that already has folders is left alone and only marked as seeded.
        if (m_preferences.defaultSearchPaths().isEmpty()) {
            QStringList existing;
            for (const QString& path : m_systemDefaultSearchPaths)
                if (QFileInfo::exists(path))
                    existing.append(path);
            m_preferences.setDefaultSearchPaths(existing);
        }
        // Set even when none of the folders existed, so a list that is empty later on is not
        // seeded a second time.
        m_preferences.setHasSeededDefaultSearchPaths(true);
    }
    // The desktop's application folders are those of this session's environment, first, whether
    // they exist yet or not: an XDG data folder added since the last start is searched, one that
    // went is not. The other folders stay as stored.
    QStringList paths = AppFileWatcher::desktopApplicationFolders();
    for (const QString& path : m_preferences.defaultSearchPaths())
        if (!path.endsWith(QLatin1String("/applications")) && !paths.contains(path))
            paths.append(path);
    // Written only when the list differs, so an ordinary start leaves the preferences untouched.
    if (paths != m_preferences.defaultSearchPaths())
        m_preferences.setDefaultSearchPaths(paths);
}

QStringList LauncherCatalogSettings::resolvedPaths(const LauncherPreferences& preferences) {
    // Folders that do not exist are kept: they are watched until they do, and a scan that cannot
    // open one knows its apps are not gone.
    QStringList taken;
    for (const QString& entry : preferences.defaultSearchPaths() + preferences.customSearchPaths()) {
        // Expanded before comparing, so "~/Apps" and its full path count as one folder. The first
        // one seen decides the position, which puts defaults ahead of custom folders.
        const QString path = expandingTilde(entry);
        if (!taken.contains(path))
            taken.append(path);
    }
    return taken;
}

QStringList LauncherCatalogSettings::effectiveApplicationSearchPaths() const {
    return resolvedPaths(m_preferences);
}

void LauncherCatalogSettings::addCustomSearchFolders(const QStringList& folders) {
    QStringList paths = m_preferences.customSearchPaths();
    QList<QByteArray> bookmarks = m_preferences.customSearchPathBookmarks();
    for (const QString& folder : folders) {
        const QString path = expandingTilde(folder);
        // The list grows inside the loop, so this also skips a folder given twice in the same
        // call.
        if (paths.contains(path))
            continue;
        paths.append(path);
        // A folder is added even if no bookmark can be made for it. The bookmark list can
        // therefore be shorter than the path list, and an index in one says nothing about the
        // other.
        if (const auto bookmark = SecurityScopedBookmarks::makeBookmark(path))
            bookmarks.append(*bookmark);
    }
    m_preferences.setCustomSearchPaths(paths);
    m_preferences.setCustomSearchPathBookmarks(bookmarks);
    // Must come after the bookmarks are stored, because it reads them back from the preferences.
    startAccessingCustomSearchPaths();
}

void LauncherCatalogSettings::removeCustomSearchFolder(int index) {
    QStringList paths = m_preferences.customSearchPaths();
    if (index < 0 || index >= paths.size())
        return;
    const QString removed = paths.takeAt(index);
    m_preferences.setCustomSearchPaths(paths);
    QList<QByteArray> bookmarks = m_preferences.customSearchPathBookmarks();
    // Bookmarks are matched by the folder they resolve to, since their positions need not follow
    // those of the paths. One that does not resolve cannot be matched and stays.
    bookmarks.removeIf([&](const QByteArray& bookmark) {
        const auto resolved = SecurityScopedBookmarks::resolve(bookmark);
        return resolved && expandingTilde(resolved->path) == removed;
    });
    m_preferences.setCustomSearchPathBookmarks(bookmarks);
    startAccessingCustomSearchPaths();
}

// Stores the system folders without testing that they exist, unlike the first seeding. Access to
// custom folders ends because their paths and bookmarks are gone.
void LauncherCatalogSettings::resetDefaultSearchPaths() {
    m_preferences.setDefaultSearchPaths(m_systemDefaultSearchPaths);
    m_preferences.setCustomSearchPaths({});
    m_preferences.setCustomSearchPathBookmarks({});
    m_customPathAccess.stopAll();
}

// Opens the folders that the stored bookmarks resolve to and renews stale bookmarks on the way. A
// custom folder without a bookmark is not among those opened here.
void LauncherCatalogSettings::startAccessingCustomSearchPaths() {
    QStringList folders;
    QList<QByteArray> renewed;
    bool didRenew = false;
    for (const QByteArray& bookmark : m_preferences.customSearchPathBookmarks()) {
        const auto resolved = SecurityScopedBookmarks::resolve(bookmark);
        if (!resolved)
            continue;
        folders.append(resolved->path);
        const auto fresh =
            resolved->isStale ? SecurityScopedBookmarks::makeBookmark(resolved->path) : std::nullopt;
        // If a stale bookmark cannot be renewed, the old one is kept, as it still resolved.
        renewed.append(fresh.value_or(bookmark));
        didRenew = didRenew || fresh.has_value();
    }
    if (didRenew)
        m_preferences.setCustomSearchPathBookmarks(renewed);
    m_customPathAccess.startAccess(folders);
}

void LauncherCatalogSettings::stopAccessing() {
    m_customPathAccess.stopAll();
}

QSet<QString> LauncherCatalogSettings::effectiveHiddenPaths() const {
    const QStringList& paths = m_preferences.hiddenAppPaths();
    return QSet<QString>(paths.begin(), paths.end());
}

// Compares the path exactly as stored, with no tilde expansion.
bool LauncherCatalogSettings::isAppHidden(const QString& path) const {
    return m_preferences.hiddenAppPaths().contains(path);
}

// Gives an app that is being shown again a place in the top-level list, unless its file is gone or
// it is listed already. Sorting after the append keeps the list in name order.
void LauncherCatalogSettings::ensureAppInTopLevelIfNeeded(const AppInfo& app) {
    if (!QFileInfo::exists(app.url) || m_state.apps().contains(app))
        return;
    m_state.mutateApps([&](QList<AppInfo>& apps) {
        apps.append(app);
        AppNameOrder::sort(apps);
    });
}

void LauncherCatalogSettings::setAppHidden(bool hide, const AppInfo& app) {
    if (!hide)
        ensureAppInTopLevelIfNeeded(app);
    const auto result = HiddenAppsPolicy::setHidden(hide, app, effectiveHiddenPaths());
    m_preferences.setHiddenAppPaths(toList(result.paths));
}

void LauncherCatalogSettings::applyHiddenApps() {
    if (!isReady())
        return;
    AppLog::info(QStringLiteral("applyHiddenApps: begin (folders=%1, items=%2)")
                     .arg(m_state.folders().size())
                     .arg(m_state.items().size()));
    // Folders are filtered before the grid is rebuilt, so the rebuild sees their remaining
    // members.
    const auto folders = HiddenAppsPolicy::applyToFolders(m_state.folders(), effectiveHiddenPaths());
    if (folders.changed)
        m_state.setFolders(folders.folders);
    m_layoutEditor.rebuildItems();
    m_layoutEditor.removeEmptyPages();
    // Hiding the last app of a folder leaves it empty, so pruning has to follow the filtering. The
    // open folder is synced after that, and the save comes last.
    m_folderLayoutEditor.pruneEmptyFolders();
    m_layoutEditor.syncOpenFolder();
    onSaveRequested();
    AppLog::info(QStringLiteral("applyHiddenApps: end"));
}

QList<AppInfo> LauncherCatalogSettings::hidableApps(const QString& searchText) const {
    return m_hiddenPolicy.hidableApps(m_state.apps(), m_state.folders(), effectiveHiddenPaths(), searchText);
}

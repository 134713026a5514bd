/*
 * Keeps one list of apps, matched by url, in the order on screen. Stored lists enter through
 * replaceApps, which merges them at once or parks them in m_pendingApps until
 * noteRearranging(false). Live reorders enter through setItems instead and are taken even while a
 * stored list waits. Both paths end in setApps, which announces a change through onAppsChanged.
 */
#include "Features/Launcher/Presentation/Workspace/Library/CollectionAppsGridModel.h"

#include <QHash>
#include <QSet>

CollectionAppsGridModel::CollectionAppsGridModel(QList<AppInfo> apps)
    : m_apps(std::move(apps)) {}

void CollectionAppsGridModel::apply(const QList<AppInfo>& incoming) {
    QSet<QString> incomingPaths;
    for (const AppInfo& app : incoming)
        incomingPaths.insert(app.url);
    QList<AppInfo> result;
    QSet<QString> keptPaths;
    for (const AppInfo& app : m_apps) {
        if (incomingPaths.contains(app.url)) {
            // With A, B, C on screen and C, D, A incoming, this loop keeps A, C and the next one
            // adds D.
            result.append(app);
            keptPaths.insert(app.url);
        }
    }
    for (const AppInfo& app : incoming) {
        if (!keptPaths.contains(app.url))
            result.append(app);
    }
    setApps(std::move(result));
}

void CollectionAppsGridModel::replaceApps(const QList<AppInfo>& incoming) {
    if (m_isRearranging)
        m_pendingApps = incoming;
    else
        apply(incoming);
}

void CollectionAppsGridModel::noteRearranging(bool active) {
    m_isRearranging = active;
    if (!active && m_pendingApps) {
        // The slot is emptied before the merge, so a callback run by setApps finds nothing
        // pending.
        const QList<AppInfo> pending = *std::exchange(m_pendingApps, std::nullopt);
        apply(pending);
    }
}

void CollectionAppsGridModel::setItems(const QList<LauncherItem>& items) {
    QHash<QString, const AppInfo*> current;
    for (const AppInfo& app : m_apps)
        current.insert(app.url, &app);
    QList<AppInfo> result;
    for (const LauncherItem& item : items) {
        const AppInfo* app = item.appInfo();
        // Taking the entry out lets a repeated item match only once, so equal sizes below mean
        // that no app was lost or doubled.
        if (const AppInfo* entry = app ? current.take(app->url) : nullptr)
            result.append(*entry);
    }
    if (result.size() == m_apps.size())
        setApps(std::move(result));
}

QList<LauncherItem> CollectionAppsGridModel::items() const {
    QList<LauncherItem> result;
    for (const AppInfo& app : m_apps)
        result.append(LauncherItem::app(app));
    return result;
}

void CollectionAppsGridModel::persistOrder() {
    QStringList paths;
    for (const AppInfo& app : m_apps)
        paths.append(app.url);
    onCommit(paths);
}

void CollectionAppsGridModel::setApps(QList<AppInfo> apps) {
    if (apps == m_apps)
        return;
    m_apps = std::move(apps);
    onAppsChanged();
}

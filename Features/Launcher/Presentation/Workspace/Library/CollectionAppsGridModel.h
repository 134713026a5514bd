#pragma once

#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// The apps of one open collection in display order. New lists from storage never undo the order
// on screen, and a list that arrives while the user rearranges waits until the drag ends.
class CollectionAppsGridModel {
public:
    explicit CollectionAppsGridModel(QList<AppInfo> apps);

    const QList<AppInfo>& apps() const { return m_apps; }
    bool isRearranging() const { return m_isRearranging; }

    // Receives the bundle paths in the committed order.
    std::function<void(const QStringList&)> onCommit = [](const QStringList&) {};
    // Called after `apps` changed.
    std::function<void()> onAppsChanged = [] {};

    // Keeps the current order of the apps still present, then adds the new ones in incoming order.
    void apply(const QList<AppInfo>& incoming);
    // Applies at once, or holds the list until the drag ends (a newer list replaces an older one).
    void replaceApps(const QList<AppInfo>& incoming);
    void noteRearranging(bool active);
    // A live reorder from a drag: accepted only when it accounts for every app.
    void setItems(const QList<LauncherItem>& items);
    QList<LauncherItem> items() const;
    void persistOrder() const;

private:
    void setApps(QList<AppInfo> apps);

    QList<AppInfo> m_apps;
    bool m_isRearranging = false;
    std::optional<QList<AppInfo>> m_pendingApps;
};

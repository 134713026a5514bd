#pragma once

#include "Features/Launcher/Presentation/Drag/LauncherDragGrid.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// The apps of one open collection in display order, and the drag grid the collection's drags run
// on: a flat list of apps without folders, pages or search. New lists from storage never undo the
// order on screen, and a list that arrives while the user rearranges waits until the drag ends.
class CollectionAppsGridModel final : public LauncherDragGrid {
public:
    explicit CollectionAppsGridModel(QList<AppInfo> apps);

    // The apps in display order (also what the drag engine snapshots of the grid).
    QList<AppInfo> apps() const override { return m_apps; }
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
    // The drag grid. The items are the apps ("app_" + path); a live reorder is accepted only when it
    // accounts for every app. Folder edits do nothing, and the engine may neither page nor combine.
    QList<LauncherItem> items() const override;
    void setItems(const QList<LauncherItem>& items) override;
    LauncherDragCapabilities capabilities() const override { return {}; }
    void refreshAfterMutation() override {}
    // Hands the paths in the order shown to `onCommit`.
    void persistOrder() override;

private:
    void setApps(QList<AppInfo> apps);

    QList<AppInfo> m_apps;
    bool m_isRearranging = false;
    std::optional<QList<AppInfo>> m_pendingApps;
};

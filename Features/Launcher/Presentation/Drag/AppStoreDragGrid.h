#pragma once

#include "Features/Launcher/Presentation/Drag/LauncherDragGrid.h"

#include <QPointer>

#include <functional>

class LauncherViewModel;

// The drag grid of the main launcher window, over the hub: also serves drags that start in the
// open folder. Folders, edge paging and the preview are all allowed.
class AppStoreDragGrid final : public LauncherDragGrid {
public:
    explicit AppStoreDragGrid(LauncherViewModel& appStore);

    // Installed by the root view for its scroll mode; none at creation.
    std::function<void(QPointF windowPoint)> onAutoScroll;

    QList<LauncherItem> items() const override;
    void setItems(const QList<LauncherItem>& items) override;
    QList<FolderInfo> folders() const override;
    int currentPage() const override;
    // A query of blanks counts: the text is not trimmed.
    bool isSearching() const override;
    bool isSettingsPresented() const override;
    LauncherDragCapabilities capabilities() const override { return m_capabilities; }

    void refreshAfterMutation() override;
    void persistOrder() override;
    void compactLayout() override;
    bool canCreateFolder() const override;
    void createFolder(const QList<AppInfo>& apps) override;
    void addAppToFolder(const AppInfo& app, const QString& folderID) override;
    void removeAppFromFolder(const AppInfo& app, const QString& folderID) override;
    void reorderApps(const QList<AppInfo>& apps, const QString& folderID) override;
    // One observed write of the folders; no editor call, no folder-cell sync, no save.
    void replaceFolderApps(const QList<AppInfo>& apps, const QString& folderID) override;
    void dragAutoScroll(QPointF windowPoint) override;

    QList<AppInfo> apps() const override;
    void restoreFoldersAndApps(const QList<FolderInfo>& folders, const QList<AppInfo>& apps) override;
    int layoutStoreCount() const override;

private:
    LauncherViewModel& m_appStore;
    LauncherDragCapabilities m_capabilities{true, true, true};
};

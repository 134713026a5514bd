#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Presentation/Controllers/LayoutSideEffects.h"

#include <QList>
#include <QString>

#include <optional>

class AppDisplayNames;
class LauncherState;
class LayoutEditor;

// Folder edits of the launcher's grid: create, fill, move between, take out, reorder, rename,
// dissolve and prune folders, and rename apps. Each edit writes the state and then fires its
// side effects in a fixed order; an edit whose folder is gone, whose name is empty or whose result
// equals the current layout does nothing. Main thread only.
class FolderLayoutEditor {
public:
    FolderLayoutEditor(LauncherState& state, LayoutEditor& layout, AppDisplayNames& displayNames);

    FolderInfo createFolder(const QList<AppInfo>& apps, const QString& name,
                            std::optional<int> insertAt = {});
    void addAppToFolder(const AppInfo& app, const FolderInfo& folder);
    void moveAppToFolder(const AppInfo& app, const std::optional<FolderInfo>& source,
                         const FolderInfo& target);
    void moveAppToPage(const AppInfo& app, const std::optional<FolderInfo>& source, int page);
    void removeAppFromFolder(const AppInfo& app, const FolderInfo& folder);
    void reorderAppsInsideFolder(const QList<AppInfo>& apps, const FolderInfo& folder);
    void updateFolderSnapshot(const FolderInfo& folder);
    void renameFolder(const FolderInfo& folder, const QString& newName);
    void renameApp(const AppInfo& app, const QString& newName);
    void dissolveFolder(const FolderInfo& folder);
    void pruneEmptyFolders();

    LayoutSideEffects effects;

private:
    bool hasFolder(const QString& id) const;
    // The steps after an app went into a folder: compact, redraw, report, drop empty pages, save.
    void finishMoveIntoFolder();
    // Folder cells carry their folders' current values; fires filteredChanged when any changed.
    void syncFolderCells();

    LauncherState& m_state;
    LayoutEditor& m_layout;
    AppDisplayNames& m_displayNames;
};

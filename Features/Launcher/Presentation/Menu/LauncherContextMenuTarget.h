#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <optional>
#include <variant>

// What a context menu was opened on: an app cell or a folder cell of the main grid, or an app tile
// inside an open folder.
class LauncherContextMenuTarget {
public:
    enum class Kind { gridApp, gridFolder, folderApp };

    static LauncherContextMenuTarget gridApp(AppInfo app) { return {Kind::gridApp, std::move(app), {}}; }
    static LauncherContextMenuTarget gridFolder(FolderInfo folder) {
        return {Kind::gridFolder, std::nullopt, std::move(folder)};
    }
    static LauncherContextMenuTarget folderApp(AppInfo app, FolderInfo sourceFolder) {
        return {Kind::folderApp, std::move(app), std::move(sourceFolder)};
    }

    Kind kind() const { return m_kind; }
    // The app of an app cell or tile; none for a folder cell.
    const std::optional<AppInfo>& app() const { return m_app; }
    // The folder an app tile lies in; none otherwise.
    std::optional<FolderInfo> sourceFolder() const {
        return m_kind == Kind::folderApp ? m_folder : std::nullopt;
    }
    // The folder of a folder cell; none otherwise.
    std::optional<FolderInfo> folder() const { return m_kind == Kind::gridFolder ? m_folder : std::nullopt; }

private:
    LauncherContextMenuTarget(Kind kind, std::optional<AppInfo> app, std::optional<FolderInfo> folder)
        : m_kind(kind)
        , m_app(std::move(app))
        , m_folder(std::move(folder)) {}

    Kind m_kind;
    std::optional<AppInfo> m_app;
    std::optional<FolderInfo> m_folder;
};

#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class LauncherItem;
class LauncherRenameController;
class LauncherViewModel;

// Carries out what the context menus of one launcher window ask for, each through one hub or editor
// operation. Holds no state of its own. Main thread only.
class LauncherContextMenuController : public QObject {
    Q_OBJECT

public:
    // Shows a bundle in the desktop's file manager.
    using Reveal = std::function<void(const QString& path)>;

    LauncherContextMenuController(LauncherViewModel& appStore, LauncherRenameController& rename,
                                  QObject* parent = nullptr);

    LauncherViewModel& appStore() const { return m_appStore; }
    LauncherRenameController& rename() const { return m_rename; }
    void setReveal(Reveal reveal) { m_reveal = std::move(reveal); }

    // Nothing for a bundle that is gone; otherwise the file manager comes up once the window hid.
    void showInFinder(const AppInfo& app);
    // A rename under way is committed first.
    void beginRenaming(const AppInfo& app);
    void beginRenaming(const FolderInfo& folder);
    void moveAppToPage(const AppInfo& app, const std::optional<FolderInfo>& from, int pageIndex);
    void moveItemToPage(const LauncherItem& item, int pageIndex);
    void moveAppToFolder(const AppInfo& app, const std::optional<FolderInfo>& from, const FolderInfo& to);
    void removeAppFromFolder(const AppInfo& app, const FolderInfo& folder);
    void setHidden(bool hidden, const AppInfo& app);
    void dissolveFolder(const FolderInfo& folder);

private:
    void commitRenameUnderWay();

    LauncherViewModel& m_appStore;
    LauncherRenameController& m_rename;
    Reveal m_reveal;
};

#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QObject>
#include <QString>

#include <optional>
#include <variant>

class FolderLayoutEditor;

// The one inline rename of a launcher window: which app or folder gets a new name and the text typed
// so far. Main thread only; writing an equal value notifies nobody.
class LauncherRenameController : public QObject {
    Q_OBJECT

public:
    using Target = std::variant<AppInfo, FolderInfo>;

    using QObject::QObject;

    const std::optional<Target>& target() const { return m_target; }
    const QString& draftName() const { return m_draftName; }
    void setDraftName(const QString& name);

    bool isEditing() const { return m_target.has_value(); }
    // Whether the cell with this id ("app_" + path, "folder_" + id) is being renamed.
    bool isEditing(const QString& itemID) const;
    bool isEditingApp(const QString& path) const;
    bool isEditingFolder(const QString& id) const;

    void beginRenaming(const AppInfo& app);
    void beginRenaming(const FolderInfo& folder);
    void cancel();
    // Hands the trimmed text to the editor, which ignores an empty name; the rename ends either way.
    void commit(FolderLayoutEditor& editor);

Q_SIGNALS:
    void targetChanged();
    void draftNameChanged();

private:
    void setTarget(const std::optional<Target>& target);

    std::optional<Target> m_target;
    QString m_draftName;
};

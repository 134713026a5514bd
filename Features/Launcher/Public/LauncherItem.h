#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QString>
#include <QStringView>

#include <variant>

// One cell of the grid: an app, a folder, or an empty cell that keeps its place. The empty cell's
// token only keeps its id distinct from every other cell's.
class LauncherItem {
public:
    struct Empty {
        QString token;
    };

    static LauncherItem app(AppInfo app) { return LauncherItem(std::move(app)); }
    static LauncherItem folder(FolderInfo folder) { return LauncherItem(std::move(folder)); }
    static LauncherItem empty(QString token) { return LauncherItem(Empty{std::move(token)}); }
    // An empty cell whose token is `prefix` followed by a new upper-case UUID.
    static LauncherItem emptyWithNewToken(const QString& prefix = QString());

    bool isApp() const { return std::holds_alternative<AppInfo>(value); }
    bool isFolder() const { return std::holds_alternative<FolderInfo>(value); }
    bool isEmpty() const { return std::holds_alternative<Empty>(value); }
    bool isOccupied() const { return !isEmpty(); }

    // The payload of the matching case, or null.
    const AppInfo* appInfo() const { return std::get_if<AppInfo>(&value); }
    const FolderInfo* folderInfo() const { return std::get_if<FolderInfo>(&value); }
    const QString* emptyToken() const {
        const Empty* slot = std::get_if<Empty>(&value);
        return slot ? &slot->token : nullptr;
    }

    // "app_" + path, "folder_" + folder id, "empty_" + token.
    QString id() const;
    // Whether `id()` equals `id`, without building it: lists are searched by id on every drag move.
    bool hasId(QStringView id) const;
    QString name() const;
    IconImage icon() const;

    friend bool operator==(const LauncherItem& a, const LauncherItem& b);

private:
    using Value = std::variant<AppInfo, FolderInfo, Empty>;
    explicit LauncherItem(Value v)
        : value(std::move(v)) {}
    Value value;
};

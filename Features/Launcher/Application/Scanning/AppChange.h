#pragma once

#include "Features/Launcher/Public/AppInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// One incremental catalog change: a valid app at a path the launcher does not know (insert), a
// valid app at a known path (update), or no valid app at a path any more (remove).
class AppChange {
public:
    enum class Kind { Insert, Update, Remove };

    static AppChange insert(AppInfo app) { return AppChange(Kind::Insert, std::move(app)); }
    static AppChange update(AppInfo app) { return AppChange(Kind::Update, std::move(app)); }
    static AppChange remove(QString path) { return AppChange(Kind::Remove, std::move(path)); }

    Kind kind() const { return m_kind; }
    // The app of an insert or update; null for a removal.
    const AppInfo* appInfo() const { return std::get_if<AppInfo>(&m_value); }
    // The removed path, or the app's path.
    QString path() const;

    // Views of a list, each in the list's order.
    static QStringList removedPaths(const QList<AppChange>& changes);
    static QList<AppInfo> updates(const QList<AppChange>& changes);
    static QList<AppInfo> inserts(const QList<AppChange>& changes);
    static QStringList changedPaths(const QList<AppChange>& changes);

    friend bool operator==(const AppChange& a, const AppChange& b) {
        return a.m_kind == b.m_kind && a.path() == b.path();
    }

private:
    AppChange(Kind kind, std::variant<AppInfo, QString> value)
        : m_kind(kind)
        , m_value(std::move(value)) {}

    static QList<AppInfo> apps(const QList<AppChange>& changes, Kind kind);

    Kind m_kind;
    std::variant<AppInfo, QString> m_value;
};

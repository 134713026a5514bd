#pragma once

#include "Features/Launcher/Public/AppInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A folder on the grid. Equal when id, name and the member list agree; the creation date is not
// compared.
struct FolderInfo {
    QString id;
    QString name;
    QList<AppInfo> apps;
    QDateTime createdAt;

    friend bool operator==(const FolderInfo& a, const FolderInfo& b) {
        return a.id == b.id && a.name == b.name && a.apps == b.apps;
    }
};

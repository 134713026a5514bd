#pragma once

// A large launcher layout for benchmarks: every 20th cell a folder of 5 apps, every 4th cell from the
// fourth on empty, the other cells free apps. 2,000 cells hold 100 folders, 1,400 free apps and 500
// empty cells.
#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QDateTime>
#include <QList>

struct BenchLayout {
    QList<AppInfo> freeApps;
    QList<FolderInfo> folders;
    QList<LauncherItem> items;

    explicit BenchLayout(int cells) {
        int next = 0;
        for (int f = 0; f * 20 < cells; ++f) {
            FolderInfo folder{QStringLiteral("F%1").arg(f),
                              QStringLiteral("Folder %1").arg(f),
                              {},
                              QDateTime::currentDateTimeUtc()};
            for (int m = 0; m < 5; ++m)
                folder.apps.append(app(next++));
            folders.append(folder);
        }
        for (int cell = 0; cell < cells; ++cell) {
            if (cell % 20 == 0) {
                items.append(LauncherItem::folder(folders[cell / 20]));
            } else if (cell % 4 == 3) {
                items.append(LauncherItem::emptyWithNewToken());
            } else {
                freeApps.append(app(next++));
                items.append(LauncherItem::app(freeApps.last()));
            }
        }
    }

    qsizetype appCount() const { return freeApps.size() + folders.size() * 5; }

    static AppInfo app(int i) {
        return AppInfo{QStringLiteral("App %1").arg(i),
                       {},
                       QStringLiteral("/Applications/App %1.app").arg(i),
                       QStringLiteral("org.example.app%1").arg(i)};
    }
};

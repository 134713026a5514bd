#pragma once

// A launcher hub for benchmarks over real parts in a temporary folder: preferences and display names
// in their own defaults file, the file watcher, and the layout store on a real SQLite file, with the
// time spent saving counted.
#include "Features/Launcher/Application/AppDisplayNames.h"
#include "Features/Launcher/Data/AppDisplayNameStore.h"
#include "Features/Launcher/Data/ModelContainer.h"
#include "Features/Launcher/Data/SwiftDataLayoutStore.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

// The store, timing the saves that reach it.
class TimedStore final : public LayoutPersisting {
public:
    explicit TimedStore(LayoutPersisting& inner)
        : m_inner(inner) {}
    std::optional<LayoutOrder> loadOrder(const QList<AppInfo>& apps, const AppHiddenPredicate& isAppHidden,
                                         const AppInfoResolver& resolveAppInfo) override {
        return m_inner.loadOrder(apps, isAppHidden, resolveAppInfo);
    }
    void saveOrder(const QList<LauncherItem>& items, const QList<FolderInfo>& folders,
                   int itemsPerPage) override {
        QElapsedTimer timer;
        timer.start();
        m_inner.saveOrder(items, folders, itemsPerPage);
        saveNanoseconds += timer.nsecsElapsed();
    }
    void clearAll() override { m_inner.clearAll(); }
    qint64 saveNanoseconds = 0;

private:
    LayoutPersisting& m_inner;
};

struct BenchHub {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    LauncherPreferences preferences{std::make_unique<LauncherPreferencesStore>(defaults)};
    AppDisplayNames displayNames{std::make_unique<AppDisplayNameStore>(defaults)};
    AppFileWatcher watcher;
    std::unique_ptr<ModelContainer> container =
        ModelContainer::open(dir.filePath(QStringLiteral("Data.store")));
    SwiftDataLayoutStore store{container->mainContext()};
    TimedStore timed{store};
    LauncherViewModel appStore{preferences, displayNames, watcher, timed};

    void settle() { QCoreApplication::processEvents(); }
};

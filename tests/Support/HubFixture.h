#pragma once

#include "LogText.h"

#include "Features/Launcher/Application/AppDisplayNames.h"
#include "Features/Launcher/Data/ModelContainer.h"
#include "Features/Launcher/Data/SwiftDataLayoutStore.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QStringList>

#include <memory>

// The real store, counting the saves that reach it.
class CountingStore final : public LayoutPersisting {
public:
    explicit CountingStore(LayoutPersisting& inner)
        : m_inner(inner) {}
    std::optional<LayoutOrder> loadOrder(const QList<AppInfo>& apps, const AppHiddenPredicate& isAppHidden,
                                         const AppInfoResolver& resolveAppInfo) override {
        return m_inner.loadOrder(apps, isAppHidden, resolveAppInfo);
    }
    void saveOrder(const QList<LauncherItem>& items, const QList<FolderInfo>& folders,
                   int itemsPerPage) override {
        ++saves;
        m_inner.saveOrder(items, folders, itemsPerPage);
    }
    void clearAll() override { m_inner.clearAll(); }
    int saves = 0;

private:
    LayoutPersisting& m_inner;
};

// One process's worth of launcher: preferences, names, watcher, the store over Data.store, the hub.
struct HubFixture {
    UserDefaults defaults;
    bool smallGrid;
    LauncherPreferences preferences;
    AppDisplayNames displayNames;
    AppFileWatcher watcher;
    std::unique_ptr<ModelContainer> container;
    SwiftDataLayoutStore store;
    CountingStore counting;
    LauncherViewModel appStore;

    // A 4 x 4 grid (unless `keepStoredGrid`), the store over `dataStore`, the user defaults in the
    // test configuration folder ("hub.json").
    explicit HubFixture(const QString& dataStore, bool keepStoredGrid = false);
};

// Cell names in grid order, "." for an empty cell.
QStringList cellNames(const QList<LauncherItem>& items);
QStringList appNames(const QList<AppInfo>& apps);

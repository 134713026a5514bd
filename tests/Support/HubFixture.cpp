/*
 * Wires up an app store over a settings file and a model container for tests, and lists the names
 * in a grid or app list for comparison.
 */
#include "Support/HubFixture.h"

#include "Features/Launcher/Data/AppDisplayNameStore.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Host/Paths.h"
#include "Platform/Logging/AppLog.h"

#include <QFile>

// Unless keepStoredGrid is set, the grid is stored as 4 by 4; when it is set, the || skips both
// writes and smallGrid is simply true. The app store gets counting, which is built on store,
// instead of store itself.
HubFixture::HubFixture(const QString& dataStore, bool keepStoredGrid)
    : defaults(Paths::configHome() + QStringLiteral("/Korvel/hub.json"))
    , smallGrid(keepStoredGrid || (defaults.setInteger(QStringLiteral("gridColumns"), 4) &&
                                   defaults.setInteger(QStringLiteral("gridRows"), 4)))
    , preferences(std::make_unique<LauncherPreferencesStore>(defaults))
    , displayNames(std::make_unique<AppDisplayNameStore>(defaults))
    , container(ModelContainer::open(dataStore))
    , store(container->mainContext())
    , counting(store)
    , appStore(preferences, displayNames, watcher, counting) {}

QStringList cellNames(const QList<LauncherItem>& items) {
    QStringList result;
    // Empty cells read as a dot, as in GridNotation, but folders get no brackets.
    for (const LauncherItem& item : items)
        result.append(item.isEmpty() ? QStringLiteral(".") : item.name());
    return result;
}

QStringList appNames(const QList<AppInfo>& apps) {
    QStringList result;
    for (const AppInfo& app : apps)
        result.append(app.name);
    return result;
}

#include "Support/HubFixture.h"

#include "Features/Launcher/Data/AppDisplayNameStore.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Host/Paths.h"

HubFixture::HubFixture(const QString& dataStore)
    : defaults(Paths::configHome() + QStringLiteral("/Korvel/hub.json"))
    , smallGrid(defaults.setInteger(QStringLiteral("gridColumns"), 4) &&
                defaults.setInteger(QStringLiteral("gridRows"), 4))
    , preferences(std::make_unique<LauncherPreferencesStore>(defaults))
    , displayNames(std::make_unique<AppDisplayNameStore>(defaults))
    , container(ModelContainer::open(dataStore))
    , store(container->mainContext())
    , counting(store)
    , hub(preferences, displayNames, watcher, counting)
{
}

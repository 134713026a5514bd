/*
 * Builds the launcher's long-lived objects at start and opens the store that the layout is kept
 * in. The constructor begins the log, runs the data migration, opens the store and only then
 * builds the preferences, names, watcher and layout store that the view model is given. Opening
 * the store steps down from the program's own folder to a default container and then to none, so a
 * launch goes on even when nothing can be stored. The --reset switch clears local data before
 * either the store or the preferences are opened.
 */
#include "App/AppComposition.h"

#include "Features/Launcher/Application/AppDisplayNames.h"
#include "Features/Launcher/Data/AppDisplayNameStore.h"
#include "Features/Launcher/Data/ModelContainer.h"
#include "Features/Launcher/Data/SwiftDataLayoutStore.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Settings/Data/FileBackgroundImageLibrary.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Bundle.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"
#include "Platform/AppLifecycle/DevLaunchFlags.h"
#include "Platform/Gestures/InputMonitoringController.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/LoginItem/LoginItemController.h"
#include "Platform/Media/SystemWallpaperProvider.h"
#include "Platform/Persistence/ProgramDataMigration.h"
#include "Platform/Persistence/StorageNotice.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Stands in for a bundle without an identifier, and marks the domain that is cleared through the
// shared defaults object instead of by deleting a file.
const QString kStandardDomain = QStringLiteral("com.korvel.app");

// Deletes the program's store folder but for the collections in it; a link in its place is removed
// itself, never what it points to.
void removeStoreFolder(const QString& folder) {
    // isSymLink() looks at the link itself while isDir() follows it, so without this test a link
    // to a folder would be walked and its target emptied.
    const QFileInfo info(folder);
    if (info.isSymLink() || info.isFile()) {
        QFile::remove(folder);
        return;
    }
    const QDir dir(folder);
    // QDir leaves hidden entries and broken links out unless asked, and they would then survive
    // the reset.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.fileName() == QLatin1String("DockContainers"))
            continue;
        // A link to a folder also answers true to isDir(); the second test sends it to remove(),
        // which deletes just the link.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

// A session whose settings cannot be written tells the user so, with the folder and the reason.
void reportSettingsFailures() {
    const QString folder = QFileInfo(UserDefaults::standard().filePath()).absolutePath();
    // The folder is captured by value because the observer outlives this function; it stays set
    // until the destructor of AppComposition takes it off.
    UserDefaults::standard().setWriteFailureObserver([folder](const UserDefaults::WriteFailure& failure) {
        StorageNotice::shared().report(StorageNotice::Kind::settings, folder,
                                       failure.reason.isEmpty() ? failure.kind : failure.reason);
    });
}

void removeDefaultsDomain() {
    const QString domain = Bundle::main().bundleIdentifier().value_or(kStandardDomain);
    if (domain == kStandardDomain)
        UserDefaults::standard().removePersistentDomain();
    else
        QFile::remove(UserDefaults::domainFilePath(domain));
}

} // namespace

// Needs a live QCoreApplication for the arguments. An unset KORVEL_DEV gives an empty value.
AppComposition::Launch AppComposition::Launch::current() {
    return {QCoreApplication::arguments(), qgetenv("KORVEL_DEV")};
}

AppComposition::AppComposition()
    : AppComposition(Launch::current()) {}

AppComposition::AppComposition(const Launch& launch) {
    AppLog::beginSession();
    AppLog::info(QStringLiteral("AppComposition.init: begin"));

    ProgramDataMigration::run();
    // In place before the preferences and display names are built on the same defaults, so a write
    // they cause is already watched.
    reportSettingsFailures();
    m_modelContainer = makeModelContainer(launch);
    m_preferences = std::make_unique<LauncherPreferences>(
        std::make_unique<LauncherPreferencesStore>(UserDefaults::standard()));
    m_displayNames =
        std::make_unique<AppDisplayNames>(std::make_unique<AppDisplayNameStore>(UserDefaults::standard()));
    m_fileWatcher = std::make_unique<AppFileWatcher>();
    // Built even when there is no container; it then gets a null context, and the view model still
    // has a layout store to work with.
    m_layoutStore =
        std::make_unique<SwiftDataLayoutStore>(m_modelContainer ? m_modelContainer->mainContext() : nullptr);
    // Given the objects behind four pointers filled above, so those must exist first. The header
    // also declares them ahead of this one, so the view model is destroyed before them.
    m_appStore =
        std::make_unique<LauncherViewModel>(*m_preferences, *m_displayNames, *m_fileWatcher, *m_layoutStore);
    m_backgroundImages = std::make_unique<FileBackgroundImageLibrary>();
    m_loginItemController = std::make_unique<LoginItemController>();
    m_inputMonitoringController = std::make_unique<InputMonitoringController>();
    m_appConfig = AppConfig::load(Bundle::main());
    m_distributionChannel = m_appConfig.distributionChannel;
    // Both branches set a provider, which lets systemWallpaper() dereference the pointer for every
    // channel.
    if (m_distributionChannel == DistributionChannel::direct)
        m_systemWallpaper = std::make_unique<DesktopSystemWallpaperProvider>();
    else
        m_systemWallpaper = std::make_unique<UnavailableSystemWallpaperProvider>();

    AppLog::info(QStringLiteral("AppComposition.init: end (channel=") + rawValue(m_distributionChannel) +
                 QLatin1Char(')'));
}

AppComposition::~AppComposition() {
    // This body runs before the members are destroyed, so a settings write that fails while they
    // go away is no longer reported to the user. The flush comes last to include what endSession()
    // logs.
    UserDefaults::standard().setWriteFailureObserver(nullptr);
    AppLog::endSession();
    AppLog::flush();
}

BackgroundImageLibrary& AppComposition::backgroundImages() const {
    return *m_backgroundImages;
}

// Any failure on the way to the program's own store leaves the container null and falls through to
// openDefault(). A null result is valid and means that the session runs without persistence.
std::unique_ptr<ModelContainer> AppComposition::makeModelContainer(const Launch& launch) {
    QString error;
    // What the user is told when no store opens: the system's reason, or the store's error.
    QString reason;
    std::unique_ptr<ModelContainer> container;
    const QString support = Paths::applicationSupport();
    const QString folder = Paths::programData();
    if (!Paths::makeFolder(support, &reason)) {
        error = QStringLiteral("The application support folder cannot be created: ") +
                AppLog::redactedPath(support);
    } else {
        // Has to come before the folder is made and the store opened: the reset may remove a link
        // or file in the folder's place, which makeFolder() then fills with a real folder.
        if (DevLaunchFlags::isOn(QStringLiteral("--reset"), launch.arguments, launch.devValue)) {
            removeStoreFolder(folder);
            removeDefaultsDomain();
            AppLog::info(QStringLiteral("AppComposition.init: --reset cleared local data"));
        }
        if (!Paths::makeFolder(folder, &reason)) {
            error = QStringLiteral("The store folder cannot be created: ") + AppLog::redactedPath(folder);
        } else {
            const QString storeFile = folder + QStringLiteral("/Data.store");
            AppLog::info(QStringLiteral("AppComposition.init: store=") + AppLog::redactedPath(storeFile));
            container = ModelContainer::open(storeFile, &error);
            // Kept apart from the error text, which is passed to the fallback again, so that the
            // notice gives the reason of the first failure.
            reason = error;
        }
    }
    if (container)
        return container;

    AppLog::error(QStringLiteral("AppComposition.init: ModelContainer failed: ") + error);
    container = ModelContainer::openDefault(&error);
    if (!container) {
        AppLog::error(QStringLiteral(
            "AppComposition.init: fallback ModelContainer failed; running without persistence"));
        // The user is told only when both attempts fail; when the default container opens, the
        // first failure is just logged.
        StorageNotice::shared().report(StorageNotice::Kind::store, folder, reason);
    }
    return container;
}

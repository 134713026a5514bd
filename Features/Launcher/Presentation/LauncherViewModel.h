#pragma once

#include "Features/Launcher/Application/Layout/LayoutTransfer.h"
#include "Features/Launcher/Presentation/Controllers/FolderLayoutEditor.h"
#include "Features/Launcher/Presentation/Controllers/LauncherCatalogSettings.h"
#include "Features/Launcher/Presentation/Controllers/LauncherDisplayController.h"
#include "Features/Launcher/Presentation/Controllers/LauncherScanPipeline.h"
#include "Features/Launcher/Presentation/Controllers/LauncherSearchController.h"
#include "Features/Launcher/Presentation/Controllers/LauncherSettingsEffects.h"
#include "Features/Launcher/Presentation/Controllers/LayoutEditor.h"
#include "Features/Launcher/Presentation/LauncherState.h"
#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/LauncherNavigationMode.h"
#include "Features/Settings/Public/LauncherDisplayMode.h"
#include "Host/Dispatch.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppDisplayNames;
class AppFileWatcher;
class LauncherPreferences;
class LayoutPersisting;

// The launcher's hub: owns the state and every launcher controller, wires their callbacks, keeps
// search results, the search index, the stored order and the settings effects in step with the
// state through reactions that run on the next turn of the main loop, and offers the operations
// the views, windows, menus and settings act through. One per process; main thread only.
class LauncherViewModel : public QObject {
    Q_OBJECT

public:
    // Window operations, bound by the application delegate.
    struct WindowAccess {
        std::function<void()> showWindow = [] {};
        std::function<void(std::function<void()> completion)> hideWindow = [](std::function<void()>) {};
        std::function<void()> openSettings = [] {};
        std::function<bool()> isWindowVisible = [] { return false; };
        std::function<bool()> isWindowTransitioning = [] { return false; };
        std::function<void(LauncherDisplayMode)> reshapeWindow = [](LauncherDisplayMode) {};
    };
    struct AppAccess {
        std::function<void()> quit = [] {};
    };
    struct CollectionAccess {
        std::function<void(const AppCollection&, const AppInfo&)> addApp = [](const AppCollection&,
                                                                              const AppInfo&) {};
        std::function<void(const AppInfo&)> removeApp = [](const AppInfo&) {};
        std::function<void(const AppCollection&, const QStringList&)> reorder = [](const AppCollection&,
                                                                                   const QStringList&) {};
    };

    static constexpr int filterDebounceMs = 100;

    LauncherViewModel(LauncherPreferences& preferences, AppDisplayNames& displayNames,
                      AppFileWatcher& fileWatcher, LayoutPersisting& layoutOrder, QObject* parent = nullptr);
    ~LauncherViewModel() override;

    // Starts the reactions; called once, by the launcher window. The stored layout comes later, from
    // the scan pipeline's applyStoredOrderOnce(), so that the launch popup does not wait for it.
    void configure();

    void bindWindowAccess(WindowAccess access) { m_window = std::move(access); }
    void bindAppAccess(AppAccess access) { m_appAccess = std::move(access); }
    void bindCollectionAccess(CollectionAccess access) { m_collectionAccess = std::move(access); }
    const WindowAccess& window() const { return m_window; }

    void showWindow() { m_window.showWindow(); }
    void hideWindow(std::function<void()> completion = {}) { m_window.hideWindow(std::move(completion)); }
    bool isWindowVisible() const { return m_window.isWindowVisible(); }
    bool isWindowTransitioning() const { return m_window.isWindowTransitioning(); }
    void openSettings() { m_window.openSettings(); }
    void quitApplication() { m_appAccess.quit(); }
    void setDisplayMode(LauncherDisplayMode mode);
    void setNavigationMode(LauncherNavigationMode mode);
    int itemsPerPage() const;

    void setAppHidden(bool hidden, const AppInfo& app) { m_catalog.setAppHidden(hidden, app); }
    void applyHiddenApps() { m_catalog.applyHiddenApps(); }
    QSet<QString> effectiveHiddenPaths() const { return m_catalog.effectiveHiddenPaths(); }
    bool isAppHidden(const QString& path) const { return m_catalog.isAppHidden(path); }
    QList<AppInfo> hidableApps(const QString& searchText) const { return m_catalog.hidableApps(searchText); }
    void addCustomSearchFolders(const QStringList& folders) { m_catalog.addCustomSearchFolders(folders); }
    void removeCustomSearchFolder(int index) { m_catalog.removeCustomSearchFolder(index); }
    void resetDefaultSearchPaths() { m_catalog.resetDefaultSearchPaths(); }

    std::optional<AppCollection> collectionContaining(const AppInfo& app) const;
    void addToCollection(const AppCollection& collection, const AppInfo& app);
    void removeFromCollection(const AppInfo& app);
    void reorderCollection(const AppCollection& collection, const QStringList& orderedPaths);

    // A drop may always create a folder.
    bool prepareToCreateFolder() const { return true; }
    void refreshFilteredItemsForImmediateUIConsistency();

    // Layout export, import, reset and re-paging (LauncherViewModel+LayoutIO.cpp).
    // The grid as layout document text; absent when it cannot be written.
    std::optional<QString> exportLayoutJSON() const;
    // Replaces the layout by the document in `data`; absent, with nothing changed, when the bytes are
    // not a readable layout document.
    std::optional<LayoutImportSummary> importLayout(const QByteArray& data);
    // Deletes the stored layout and lays out the apps of a fresh full scan in scan order.
    void resetLayout();
    // Re-pages the grid after the items per page changed, and saves it.
    void relayoutForGridChange();
    // Installs an applied document: called by importLayout only.
    void applyImportedLayout(const LayoutTransfer::Result& result);

    LauncherPreferences& preferences() const { return m_preferences; }
    LauncherState& state() { return m_state; }
    const LauncherState& state() const { return m_state; }
    AppFileWatcher& fileWatcher() const { return m_fileWatcher; }
    AppDisplayNames& displayNames() const { return m_displayNames; }
    LayoutEditor& layoutEditor() { return m_layoutEditor; }
    FolderLayoutEditor& folderLayoutEditor() { return m_folderLayoutEditor; }
    LauncherScanPipeline& scan() { return m_scan; }
    LauncherDisplayController& display() { return m_display; }
    LauncherCatalogSettings& catalog() { return m_catalog; }
    // Made on first use.
    LauncherSearchController& search();
    bool isConfigured() const { return m_isConfigured; }

private:
    using StateSignal = void (LauncherState::*)();

    void configureCollaborators();
    LayoutSideEffects makeSideEffects();
    LauncherSettingsEffects::Actions makeSettingsActions();
    void observeStateReactions();
    void observe(QList<StateSignal> tracked, std::function<void()> action);
    void scheduleFilterRebuild();
    void scheduleSettingsEffects();
    void cleanupAfterFolderClose();
    void subscribeToLanguage();
    void applyLanguage(const QString& language);

    WindowAccess m_window;
    AppAccess m_appAccess;
    CollectionAccess m_collectionAccess;
    LauncherPreferences& m_preferences;
    LauncherState m_state;
    LauncherSettingsEffects m_settingsEffects;
    AppFileWatcher& m_fileWatcher;
    AppDisplayNames& m_displayNames;
    LayoutEditor m_layoutEditor;
    FolderLayoutEditor m_folderLayoutEditor;
    LauncherScanPipeline m_scan;
    LauncherDisplayController m_display;
    LauncherCatalogSettings m_catalog;
    std::unique_ptr<LauncherSearchController> m_search;
    bool m_isConfigured = false;
    QList<QMetaObject::Connection> m_cancellables;
    bool m_pendingSettingsSync = false;
    DispatchWorkItemRef m_filterWorkItem;
    QString m_lastLanguage;
};

/*
 * Builds the hub around one shared state and forwards requests from the views to the controllers,
 * preferences and bound callbacks. The controllers work on the same state object, so a change made
 * by one is visible to the others. Construction only wires them; the state reactions start with
 * configure().
 */
#include "Features/Launcher/Presentation/LauncherViewModel.h"

#include "Features/Launcher/Application/AppCollectionMembers.h"
#include "Features/Settings/Public/LauncherPreferences.h"

// Members are initialized in the order the class declares them, not the order listed here. The
// state and the layout editors must stay declared ahead of the controllers that receive references
// to them.
LauncherViewModel::LauncherViewModel(LauncherPreferences& preferences, AppDisplayNames& displayNames,
                                     AppFileWatcher& fileWatcher, LayoutPersisting& layoutOrder,
                                     QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_fileWatcher(fileWatcher)
    , m_displayNames(displayNames)
    , m_layoutEditor(preferences.itemsPerPage(), m_state)
    , m_folderLayoutEditor(m_state, m_layoutEditor, displayNames)
    , m_scan(fileWatcher, m_state, m_layoutEditor, m_folderLayoutEditor, preferences, displayNames,
             layoutOrder)
    , m_display(m_state, m_scan, m_layoutEditor, m_folderLayoutEditor)
    , m_catalog(m_state, preferences, m_layoutEditor, m_folderLayoutEditor, fileWatcher, displayNames) {
    m_catalog.seedDefaultSearchPathsIfNeeded();
    m_catalog.startAccessingCustomSearchPaths();
    configureCollaborators();
}

// The body runs before any member is destroyed, so watching and path access end while the
// controllers and the state still exist.
LauncherViewModel::~LauncherViewModel() {
    m_scan.stopWatching();
    m_catalog.stopAccessing();
}

LauncherSearchController& LauncherViewModel::search() {
    if (!m_search)
        m_search = std::make_unique<LauncherSearchController>(m_state, m_preferences);
    return *m_search;
}

// The `pop` mode is ignored: it is neither stored nor passed to the window. Other modes are stored
// first, so the reshape callback already finds the new preference.
void LauncherViewModel::setDisplayMode(LauncherDisplayMode mode) {
    if (mode == LauncherDisplayMode::pop)
        return;
    m_preferences.setDisplayModeValue(mode);
    m_window.reshapeWindow(mode);
}

void LauncherViewModel::setNavigationMode(LauncherNavigationMode mode) {
    m_preferences.setNavigationModeValue(mode);
}

int LauncherViewModel::itemsPerPage() const {
    return m_preferences.itemsPerPage();
}

std::optional<AppCollection> LauncherViewModel::collectionContaining(const AppInfo& app) const {
    return AppCollectionMembers::collection(app, m_state.libraryCollections());
}

// Has no effect until bindCollectionAccess() has replaced the empty default callbacks; the same
// holds for removing and reordering.
void LauncherViewModel::addToCollection(const AppCollection& collection, const AppInfo& app) {
    m_collectionAccess.addApp(collection, app);
}

void LauncherViewModel::removeFromCollection(const AppInfo& app) {
    m_collectionAccess.removeApp(app);
}

void LauncherViewModel::reorderCollection(const AppCollection& collection, const QStringList& orderedPaths) {
    m_collectionAccess.reorder(collection, orderedPaths);
}

// Bypasses the 100 ms debounce, for callers that redraw the grid right after changing the layout.
void LauncherViewModel::refreshFilteredItemsForImmediateUIConsistency() {
    search().refreshFilteredItemsImmediately();
}

/*
 * Connects the hub's controllers to one another and keeps derived data in step with the state. The
 * constructor installs the callbacks, and configure() later starts the reactions to state,
 * preference and language changes. State signals pass through one-shot observers that re-arm
 * themselves, while filter and settings work is further merged through a debounce and a pending
 * flag. The callbacks read the hub's members when they are called, so they see current values
 * rather than those at wiring time.
 */
#include "Features/Launcher/Presentation/LauncherViewModel.h"

#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/NotificationCenter.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"
#include "Platform/Localization/AppLocalization.h"
#include "Platform/Localization/String+AppLanguageCode.h"
#include "Platform/Logging/AppLog.h"

// The callbacks below live in the hub's own controllers, so they never outlive it.
void LauncherViewModel::configureCollaborators() {
    // Stays false between construction and configure(), since the flag is read at each call.
    m_catalog.isReady = [this] { return m_isConfigured; };
    m_scan.setSearchPathsProvider([this] { return m_catalog.effectiveApplicationSearchPaths(); });
    m_scan.setExistingPathsProvider([this] {
        QSet<QString> paths;
        for (const AppInfo& app : m_state.apps())
            paths.insert(app.url);
        return paths;
    });
    m_layoutEditor.hiddenPathsProvider = [this] { return effectiveHiddenPaths(); };

    // Both layout editors get copies of the same effects, and the catalog and the scan pipeline
    // reuse single callbacks from the set, so a save or a redraw takes the same path whoever asks
    // for it.
    const LayoutSideEffects effects = makeSideEffects();
    m_layoutEditor.effects = effects;
    m_folderLayoutEditor.effects = effects;
    m_catalog.onSaveRequested = effects.saveRequested;
    m_scan.onFilteredChanged = effects.filteredChanged;
    m_scan.onGridRefresh = effects.gridRefresh;
    m_scan.onAppsChanged = [this](const QStringList& paths) { m_display.invalidateIconRasters(paths); };
    m_settingsEffects.configure(this, makeSettingsActions());
}

LayoutSideEffects LauncherViewModel::makeSideEffects() {
    LayoutSideEffects effects;
    effects.filteredChanged = [this] { search().refreshFilteredItemsImmediately(); };
    effects.gridRefresh = [this] { m_display.triggerGridRefresh(); };
    effects.layoutMutated = [this] { m_display.handleFolderOperation(); };
    // The order matters: items are compacted first, then the filtered list is rebuilt from them,
    // and only then is the grid redrawn.
    effects.deferredCompact = [this] {
        m_layoutEditor.compact();
        search().refreshFilteredItemsImmediately();
        m_display.triggerGridRefresh();
    };
    effects.saveRequested = [this] { m_scan.saveOrder(); };
    return effects;
}

LauncherSettingsEffects::Actions LauncherViewModel::makeSettingsActions() {
    LauncherSettingsEffects::Actions actions;
    actions.relayoutForGridChange = [this] { relayoutForGridChange(); };
    actions.restartAutoRescan = [this] { m_scan.restartWatching(); };
    actions.removeEmptyPages = [this] { m_layoutEditor.removeEmptyPages(); };
    actions.applyHiddenApps = [this] { m_catalog.applyHiddenApps(); };
    actions.isConfigured = [this] { return m_isConfigured; };
    actions.updateHotKey = [](qint64 keyCode, qint64 modifiers) {
        GlobalHotKeyCenter::shared().update(keyCode, modifiers);
    };
    actions.applyAppearance = [this](AppearancePreference appearance) {
        AppearancePreference::apply(appearance);
        // Icon rasters are dropped after the appearance is applied, so none made under the
        // previous one stays in use.
        m_display.invalidateAllIconRasters();
    };
    actions.cleanupAfterFolderClose = [this] { cleanupAfterFolderClose(); };
    return actions;
}

// Must run only once, because a second call would connect every reaction again. The flag is raised
// first: the catalog and the settings effects read it through their callbacks, and
// applyHiddenApps() below has to find it set.
void LauncherViewModel::configure() {
    AppLog::info(QStringLiteral("configure: begin"));
    m_isConfigured = true;
    AppLog::info(QStringLiteral("configure: pipelines setup"));
    // Gives the filtered list its starting content directly, since the reactions connected below
    // only answer later changes.
    m_state.setFilteredItems(m_state.items());
    m_settingsEffects.reset(m_state, m_preferences);
    observeStateReactions();
    subscribeToLanguage();
    m_catalog.applyHiddenApps();
    AppLog::info(QStringLiteral("configure: end"));
}

// Runs `action` after any of the tracked signals. Changes made before the queued turn are merged:
// if the items and the search text both change in one turn, the action runs once and reads both
// new values. Re-arming follows the action, so signals the action itself emits directly do not
// trigger it again.
void LauncherViewModel::observe(QList<StateSignal> tracked, std::function<void()> action) {
    // One firing per arming: the first change ends the scope and queues the action for the next
    // turn of the main loop, which re-arms afterwards.
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    auto fire = [this, connections, tracked, action] {
        // An empty list means this arming has already fired, so a further call must not queue a
        // second action.
        if (connections->isEmpty())
            return;
        for (const QMetaObject::Connection& connection : std::as_const(*connections))
            QObject::disconnect(connection);
        connections->clear();
        DispatchQueue::main().async(this, [this, tracked, action] {
            action();
            observe(tracked, action);
        });
    };
    for (StateSignal signal : tracked)
        connections->append(connect(&m_state, signal, this, fire));
}

void LauncherViewModel::observeStateReactions() {
    // An empty app list does not trigger the load of the stored order, which waits for a change
    // that leaves apps in the state.
    observe({&LauncherState::appsChanged}, [this] {
        if (!m_state.apps().isEmpty())
            m_scan.attemptPostScanOrderLoad();
    });
    observe({&LauncherState::appsChanged, &LauncherState::foldersChanged}, [this] { search().buildIndex(); });
    observe({&LauncherState::itemsChanged, &LauncherState::searchTextChanged},
            [this] { scheduleFilterRebuild(); });
    // Folder changes and preference changes share one pending flag, so both kinds in the same turn
    // lead to a single settings pass.
    observe({&LauncherState::openFolderChanged}, [this] { scheduleSettingsEffects(); });
    m_cancellables.append(connect(&m_preferences, &LauncherPreferences::objectWillChange, this,
                                  &LauncherViewModel::scheduleSettingsEffects));
}

// Debounces filtering: each call cancels the waiting run and starts a new 100 ms wait. Changes at
// 0 and 60 ms therefore give one run, at about 160 ms. Cancelling comes before the early return,
// so an outdated run cannot fire after it.
void LauncherViewModel::scheduleFilterRebuild() {
    if (m_filterWorkItem)
        m_filterWorkItem->cancel();
    // With a blank query the filtered list should equal the items. If the ids already match there
    // is nothing to compute; a query of spaces only counts as blank.
    if (m_state.searchText().trimmed().isEmpty() &&
        LayoutEditor::sameIds(m_state.filteredItems(), m_state.items())) {
        m_filterWorkItem.reset();
        return;
    }
    m_filterWorkItem = DispatchWorkItem::make([this] { search().runAsyncFilter(); });
    DispatchQueue::main().asyncAfter(std::chrono::milliseconds(filterDebounceMs), this, m_filterWorkItem);
}

void LauncherViewModel::scheduleSettingsEffects() {
    if (m_pendingSettingsSync)
        return;
    m_pendingSettingsSync = true;
    DispatchQueue::main().async(this, [this] {
        // Cleared before the handler runs, so a change made while handling can schedule another
        // pass instead of being swallowed by the flag.
        m_pendingSettingsSync = false;
        m_settingsEffects.handle(m_state, m_preferences);
    });
}

// Handed to the settings effects as an action; it clears the editing, drag-creation and keyboard
// flags so that they do not carry over to the next folder.
void LauncherViewModel::cleanupAfterFolderClose() {
    m_state.setFolderNameEditing(false);
    m_state.setOptionFolderMode(false);
    m_state.setDragCreatingFolder(false);
    m_state.setFolderCreationTarget(std::nullopt);
    m_state.setOpenFolderActivatedByKeyboard(false);
}

void LauncherViewModel::subscribeToLanguage() {
    // Only later changes count: the value current now, and repeats of the last value, are dropped.
    m_lastLanguage = m_preferences.language();
    m_cancellables.append(
        connect(&m_preferences, &LauncherPreferences::languageChanged, this, [this](const QString& language) {
            if (language == m_lastLanguage)
                return;
            m_lastLanguage = language;
            applyLanguage(language);
        }));
}

// The localization is switched before the notification goes out, so observers that reload their
// texts get the new language. The rescan comes last and also runs under it.
void LauncherViewModel::applyLanguage(const QString& language) {
    AppLocalization::apply(appLanguageCode(language));
    NotificationCenter::defaultCenter().post(AppLocalization::appLanguageDidChangeNotification);
    m_scan.scanApplicationsWithOrderPreservation();
}

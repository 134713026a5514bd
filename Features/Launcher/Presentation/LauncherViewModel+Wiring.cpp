#include "Features/Launcher/Presentation/LauncherViewModel.h"

#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/NotificationCenter.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"
#include "Platform/Localization/AppLocalization.h"
#include "Platform/Localization/String+AppLanguageCode.h"
#include "Platform/Logging/AppLog.h"

#include <QPointer>

void LauncherViewModel::configureCollaborators() {
    const QPointer self(this);
    m_catalog.isReady = [self] { return self && self->m_isConfigured; };
    m_scan.setSearchPathsProvider(
        [self] { return self ? self->m_catalog.effectiveApplicationSearchPaths() : QStringList(); });
    m_scan.setExistingPathsProvider([self] {
        QSet<QString> paths;
        if (self)
            for (const AppInfo& app : self->m_state.apps())
                paths.insert(app.url);
        return paths;
    });
    m_layoutEditor.hiddenPathsProvider = [self] {
        return self ? self->effectiveHiddenPaths() : QSet<QString>();
    };

    const LayoutSideEffects effects = makeSideEffects();
    m_layoutEditor.effects = effects;
    m_folderLayoutEditor.effects = effects;
    m_catalog.onSaveRequested = effects.saveRequested;
    m_scan.onFilteredChanged = effects.filteredChanged;
    m_scan.onGridRefresh = effects.gridRefresh;
    m_scan.onAppsChanged = [self](const QStringList& paths) {
        if (self)
            self->m_display.invalidateIconRasters(paths);
    };
    m_settingsEffects.configure(makeSettingsActions());
}

LayoutSideEffects LauncherViewModel::makeSideEffects() {
    const QPointer self(this);
    LayoutSideEffects effects;
    effects.filteredChanged = [self] {
        if (self)
            self->search().refreshFilteredItemsImmediately();
    };
    effects.gridRefresh = [self] {
        if (self)
            self->m_display.triggerGridRefresh();
    };
    effects.layoutMutated = [self] {
        if (self)
            self->m_display.handleFolderOperation();
    };
    effects.deferredCompact = [self] {
        if (self)
            self->m_layoutEditor.compact();
        if (self)
            self->search().refreshFilteredItemsImmediately();
        if (self)
            self->m_display.triggerGridRefresh();
    };
    effects.saveRequested = [self] {
        if (self)
            self->m_scan.saveOrder();
    };
    return effects;
}

LauncherSettingsEffects::Actions LauncherViewModel::makeSettingsActions() {
    const QPointer self(this);
    LauncherSettingsEffects::Actions actions;
    actions.relayoutForGridChange = [self] {
        if (self)
            self->relayoutForGridChange();
    };
    actions.restartAutoRescan = [self] {
        if (self)
            self->m_scan.restartWatching();
    };
    actions.removeEmptyPages = [self] {
        if (self)
            self->m_layoutEditor.removeEmptyPages();
    };
    actions.applyHiddenApps = [self] {
        if (self)
            self->m_catalog.applyHiddenApps();
    };
    actions.isConfigured = [self] { return self && self->m_isConfigured; };
    actions.updateHotKey = [](qint64 keyCode, qint64 modifiers) {
        GlobalHotKeyCenter::shared().update(keyCode, modifiers);
    };
    actions.applyAppearance = [self](AppearancePreference appearance) {
        AppearancePreference::apply(appearance);
        if (self)
            self->m_display.invalidateAllIconRasters();
    };
    actions.cleanupAfterFolderClose = [self] {
        if (self)
            self->cleanupAfterFolderClose();
    };
    return actions;
}

void LauncherViewModel::configure() {
    AppLog::info(QStringLiteral("configure: begin"));
    m_isConfigured = true;
    if (!m_scan.hasAppliedOrderFromStore())
        m_scan.loadOrder();
    AppLog::info(QStringLiteral("configure: pipelines setup"));
    m_state.setFilteredItems(m_state.items());
    m_settingsEffects.reset(m_state, m_preferences);
    observeStateReactions();
    subscribeToLanguage();
    m_catalog.applyHiddenApps();
    AppLog::info(QStringLiteral("configure: end"));
}

void LauncherViewModel::observe(QList<StateSignal> tracked, std::function<void()> action) {
    // One firing per arming: the first change ends the scope and queues the action for the next
    // turn of the main loop, which re-arms afterwards.
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    auto fire = [self = QPointer(this), connections, tracked, action] {
        if (connections->isEmpty())
            return;
        for (const QMetaObject::Connection& connection : std::as_const(*connections))
            QObject::disconnect(connection);
        connections->clear();
        DispatchQueue::main().async([self, tracked, action] {
            if (!self)
                return;
            action();
            if (self)
                self->observe(tracked, action);
        });
    };
    for (StateSignal signal : tracked)
        connections->append(connect(&m_state, signal, this, fire));
}

void LauncherViewModel::observeStateReactions() {
    const QPointer self(this);
    observe({&LauncherState::appsChanged}, [self] {
        if (self && !self->m_state.apps().isEmpty())
            self->m_scan.attemptPostScanOrderLoad();
    });
    observe({&LauncherState::appsChanged, &LauncherState::foldersChanged}, [self] {
        if (self)
            self->search().buildIndex();
    });
    observe({&LauncherState::itemsChanged, &LauncherState::searchTextChanged}, [self] {
        if (self)
            self->scheduleFilterRebuild();
    });
    observe({&LauncherState::openFolderChanged}, [self] {
        if (self)
            self->scheduleSettingsEffects();
    });
    m_cancellables.append(connect(&m_preferences, &LauncherPreferences::objectWillChange, this,
                                  &LauncherViewModel::scheduleSettingsEffects));
}

void LauncherViewModel::scheduleFilterRebuild() {
    if (m_filterWorkItem)
        m_filterWorkItem->cancel();
    if (m_state.searchText().trimmed().isEmpty() &&
        LayoutEditor::sameIds(m_state.filteredItems(), m_state.items())) {
        m_filterWorkItem.reset();
        return;
    }
    m_filterWorkItem = DispatchWorkItem::make([self = QPointer(this)] {
        if (self)
            self->search().runAsyncFilter();
    });
    DispatchQueue::main().asyncAfter(std::chrono::milliseconds(filterDebounceMs), m_filterWorkItem);
}

void LauncherViewModel::scheduleSettingsEffects() {
    if (m_pendingSettingsSync)
        return;
    m_pendingSettingsSync = true;
    DispatchQueue::main().async([self = QPointer(this)] {
        if (!self)
            return;
        self->m_pendingSettingsSync = false;
        self->m_settingsEffects.handle(self->m_state, self->m_preferences);
    });
}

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

void LauncherViewModel::applyLanguage(const QString& language) {
    AppLocalization::apply(appLanguageCode(language));
    NotificationCenter::defaultCenter().post(AppLocalization::appLanguageDidChangeNotification);
    m_scan.scanApplicationsWithOrderPreservation();
}

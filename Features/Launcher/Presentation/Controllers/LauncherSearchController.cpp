/*
 * Fills the displayed items by two routes that share one generation counter. The asynchronous
 * route queues its number and waits for the evaluator's callback, which pairs each result with the
 * oldest queued number. The immediate route raises the counter and writes the state itself.
 */
#include "Features/Launcher/Presentation/Controllers/LauncherSearchController.h"

#include "Features/Launcher/Presentation/LauncherState.h"
#include "Features/Settings/Public/LauncherPreferences.h"

LauncherSearchController::LauncherSearchController(LauncherState& state, LauncherPreferences& preferences,
                                                   QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_preferences(preferences) {
    // The evaluator is this controller's own, so its callback never outlives it.
    m_coordinator.onFilteredItems = [this](const QList<LauncherItem>& items) { deliver(items); };
}

std::function<bool(const QString&)> LauncherSearchController::hiddenCheck() const {
    return [hidden = m_preferences.hiddenAppPaths()](const QString& path) { return hidden.contains(path); };
}

void LauncherSearchController::buildIndex() {
    m_coordinator.buildIndex(m_state.apps(), m_state.folders());
}

void LauncherSearchController::runAsyncFilter() {
    m_pendingGenerations.push_back(++m_generation);
    m_coordinator.filter(m_state.items(), m_state.searchText(), hiddenCheck());
}

void LauncherSearchController::deliver(const QList<LauncherItem>& items) {
    if (m_pendingGenerations.empty())
        return;
    const quint64 generation = m_pendingGenerations.front();
    m_pendingGenerations.pop_front();
    // With requests 1 and 2 queued, the result of 1 leaves the queue but is not shown, because
    // m_generation is already 2.
    if (generation == m_generation)
        m_state.setFilteredItems(items);
}

void LauncherSearchController::refreshFilteredItemsImmediately() {
    // Outdates the results still pending but leaves their queue alone, since deliver removes one
    // entry for each result.
    ++m_generation;
    if (m_state.searchText().trimmed().isEmpty()) {
        m_state.setFilteredItems(m_state.items());
        return;
    }
    m_state.setFilteredItems(m_coordinator.filterNow(m_state.items(), m_state.searchText(), hiddenCheck()));
}

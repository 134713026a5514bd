#pragma once

#include "Features/Launcher/Application/Search/SearchQueryEvaluator.h"

#include <QList>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>

class LauncherPreferences;
class LauncherState;

// Keeps the search index in step with the apps and folders and fills the displayed items, either
// after the hub's debounce (on the search queue) or at once when an edit must show without delay.
// Every request carries a generation: an asynchronous result that arrives after a newer request
// was made is dropped, so an edit never shows a stale result. Main thread only.
class LauncherSearchController : public QObject {
    Q_OBJECT

public:
    LauncherSearchController(LauncherState& state, LauncherPreferences& preferences,
                             QObject* parent = nullptr);

    void buildIndex();
    void runAsyncFilter();
    void refreshFilteredItemsImmediately();

private:
    std::function<bool(const QString&)> hiddenCheck() const;
    void deliver(const QList<LauncherItem>& items);

    SearchQueryEvaluator m_coordinator;
    LauncherState& m_state;
    LauncherPreferences& m_preferences;
    quint64 m_generation = 0;
    // Generations of the asynchronous filters not yet delivered, oldest first; the evaluator
    // delivers in request order.
    std::deque<quint64> m_pendingGenerations;
};

/*
 * Checks how the search controller turns the grid and the search text into the filtered list, both
 * at once and through a background filter. Each test builds its own LauncherState and controller
 * over preferences that init clears. The asynchronous path delivers through the main queue, so
 * tests run the event loop to receive a result and count change signals to see that none comes
 * early or in excess. The rule that matters most is that an older result must not overwrite a
 * newer one.
 */
#include "Features/Launcher/Presentation/Controllers/LauncherSearchController.h"
#include "Features/Launcher/Presentation/LauncherState.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"

#include <QSignalSpy>
#include <QTest>

namespace {

AppInfo app(const QString& name) {
    // The path follows from the name, so "Mail" gives /Applications/Mail.app and the cell id
    // app_/Applications/Mail.app that the tests expect.
    return AppInfo{name, {}, QStringLiteral("/Applications/%1.app").arg(name), std::nullopt};
}

QStringList ids(const QList<LauncherItem>& items) {
    QStringList result;
    for (const LauncherItem& item : items)
        result.append(item.id());
    return result;
}

} // namespace

class tst_LauncherSearchController : public QObject {
    Q_OBJECT

    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<LauncherPreferences> preferences;

private Q_SLOTS:
    void init() {
        defaults = std::make_unique<UserDefaults>(Paths::configHome() + QStringLiteral("/search.json"));
        defaults->removePersistentDomain();
        preferences =
            std::make_unique<LauncherPreferences>(std::make_unique<LauncherPreferencesStore>(*defaults));
    }

    void blankQueryShowsTheWholeGrid() {
        LauncherState state;
        LauncherSearchController search(state, *preferences);
        state.setItems(
            {LauncherItem::app(app(QStringLiteral("Mail"))), LauncherItem::empty(QStringLiteral("empty-1"))});
        // Spaces and a line break count as no query, so the result equals the grid itself, empty
        // cell included.
        state.setSearchText(QStringLiteral("  \n"));
        search.refreshFilteredItemsImmediately();
        QCOMPARE(state.filteredItems(), state.items());
    }

    void asynchronousFilterDeliversOnTheMainQueueWithoutHiddenApps() {
        LauncherState state;
        LauncherSearchController search(state, *preferences);
        const QList<AppInfo> apps{app(QStringLiteral("Mail")), app(QStringLiteral("Maps")),
                                  app(QStringLiteral("Notes"))};
        state.setApps(apps);
        state.setItems({LauncherItem::app(apps[0]), LauncherItem::app(apps[1]), LauncherItem::app(apps[2])});
        // Maps matches "ma" just as Mail does, so only its being hidden can keep it out; Notes
        // does not match at all.
        preferences->setHiddenAppPaths({apps[1].url});
        search.buildIndex();
        state.setSearchText(QStringLiteral("ma"));
        // Created after the search text is set, so it counts the delivery of the filter and
        // nothing earlier.
        QSignalSpy spy(&state, &LauncherState::filteredItemsChanged);
        search.runAsyncFilter();
        // Nothing may be delivered inside the call; the list changes only once the event loop
        // runs.
        QCOMPARE(spy.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
        QCOMPARE(ids(state.filteredItems()), QStringList{QStringLiteral("app_/Applications/Mail.app")});
    }

    void aLateResultNeverReplacesANewerImmediateOne() {
        LauncherState state;
        LauncherSearchController search(state, *preferences);
        const QList<AppInfo> apps{app(QStringLiteral("Mail")), app(QStringLiteral("Maps"))};
        state.setApps(apps);
        state.setItems({LauncherItem::app(apps[0]), LauncherItem::app(apps[1])});
        search.buildIndex();
        state.setSearchText(QStringLiteral("ma"));
        search.runAsyncFilter(); // computed on the grid before the edit

        state.setItems({LauncherItem::app(apps[1])}); // an edit that must show at once
        // The index still knows Mail, which matches "ma", but its cell has left the grid, so only
        // Maps may remain.
        search.refreshFilteredItemsImmediately();
        const QStringList expected{QStringLiteral("app_/Applications/Maps.app")};
        QCOMPARE(ids(state.filteredItems()), expected);
        // The stale result was handed to the main queue before the immediate one returned.
        QCoreApplication::processEvents();
        // A second turn catches a delivery that was posted only during the first.
        QCoreApplication::processEvents();
        QCOMPARE(ids(state.filteredItems()), expected);

        // A later request still delivers.
        search.runAsyncFilter();
        QSignalSpy spy(&state, &LauncherState::filteredItemsChanged);
        state.setSearchText(QStringLiteral("mai"));
        search.runAsyncFilter();
        // "mai" would match Mail, which is still among the apps, but the grid holds only Maps, so
        // the list becomes empty. One change signal for two requests shows that the earlier query
        // did not add a change of its own.
        QTRY_COMPARE_WITH_TIMEOUT(ids(state.filteredItems()), QStringList{}, 10000);
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_LauncherSearchController)
#include "tst_LauncherSearchController.moc"

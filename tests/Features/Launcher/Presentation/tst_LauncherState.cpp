/*
 * Checks when LauncherState signals a change and when it stores a value silently. Whole writes
 * through setters are compared with the old value and signal only a difference, while changes made
 * in place signal each time. For some types the comparison ignores fields, so a write can be
 * silent and still store something new. Each test counts signals with a QSignalSpy on a fresh
 * state.
 */
#include "Features/Launcher/Presentation/LauncherState.h"

#include <QSignalSpy>
#include <QTest>

namespace {

AppInfo app(const QString& name, const QString& path) {
    return AppInfo{name, {}, path, std::nullopt};
}

// Everything but the creation date is fixed, so two folders made here differ in that date alone.
FolderInfo folder(const QDateTime& created) {
    return FolderInfo{QStringLiteral("F1"),
                      QStringLiteral("Work"),
                      {app(QStringLiteral("A"), QStringLiteral("/A.app"))},
                      created};
}

} // namespace

class tst_LauncherState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void equalWholeWritesStoreSilently() {
        LauncherState state;
        QSignalSpy items(&state, &LauncherState::itemsChanged);
        QSignalSpy apps(&state, &LauncherState::appsChanged);
        const QList<LauncherItem> grid{LauncherItem::app(app(QStringLiteral("A"), QStringLiteral("/A.app"))),
                                       LauncherItem::empty(QStringLiteral("empty-1"))};
        state.setItems(grid);
        state.setItems(grid);
        QCOMPARE(items.count(), 1);

        // Both lists hold an app with the same path and another name. They count as equal, so the
        // second write sends no signal.
        state.setApps({app(QStringLiteral("Old"), QStringLiteral("/A.app"))});
        state.setApps({app(QStringLiteral("New"), QStringLiteral("/A.app"))});
        QCOMPARE(apps.count(), 1);
        QCOMPARE(state.apps().first().name, QStringLiteral("New")); // stored although silent
    }

    void openFolderComparesWithoutTheCreationDate() {
        LauncherState state;
        QSignalSpy spy(&state, &LauncherState::openFolderChanged);
        // A fresh state has no open folder, so closing it again is no change.
        state.setOpenFolder(std::nullopt);
        QCOMPARE(spy.count(), 0);
        state.setOpenFolder(folder(QDateTime::fromSecsSinceEpoch(1)));
        QCOMPARE(spy.count(), 1);
        // Only the date differs from the folder already open, so the count stays at 1.
        state.setOpenFolder(folder(QDateTime::fromSecsSinceEpoch(2)));
        QCOMPARE(spy.count(), 1);
        state.setOpenFolder(std::nullopt);
        QCOMPARE(spy.count(), 2);
    }

    void inPlaceChangesAlwaysNotify() {
        LauncherState state;
        state.setApps({app(QStringLiteral("A"), QStringLiteral("/A.app")),
                       app(QStringLiteral("B"), QStringLiteral("/B.app"))});
        QSignalSpy spy(&state, &LauncherState::appsChanged);
        // The list is already in order, so the sort changes nothing, yet the signal comes: an
        // in-place change is not compared. The same list given to setApps() below stays silent.
        state.mutateApps([](QList<AppInfo>& apps) {
            std::stable_sort(apps.begin(), apps.end(), [](auto& a, auto& b) { return a.name < b.name; });
        });
        QCOMPARE(spy.count(), 1);
        state.setApps(state.apps());
        QCOMPARE(spy.count(), 1);
    }

    void pageResetAndSizeAndPulses() {
        LauncherState state;
        QSignalSpy page(&state, &LauncherState::currentPageChanged);
        // The page is already 0, so the reset is silent; going to 3 and back gives the two signals
        // counted later.
        state.resetCurrentPage();
        QCOMPARE(page.count(), 0);
        state.setCurrentPage(3);
        state.resetCurrentPage();
        QCOMPARE(page.count(), 2);
        QCOMPARE(state.currentPage(), 0);

        QSignalSpy size(&state, &LauncherState::referenceContentSizeChanged);
        state.setReferenceContentSize({800, 600});
        state.setReferenceContentSize({800, 600});
        state.setReferenceContentSize({800, 601});
        // Three writes, two changes: the repeated size is silent, and one point more in height is
        // enough to signal.
        QCOMPARE(size.count(), 2);

        QSignalSpy pulse(&state, &LauncherState::gridRefreshTriggerChanged);
        const QUuid first = state.gridRefreshTrigger();
        // A pulse carries no data. A new UUID differs from the last one, so each write passes as a
        // change.
        state.setGridRefreshTrigger(QUuid::createUuid());
        const QUuid second = state.gridRefreshTrigger();
        state.setGridRefreshTrigger(QUuid::createUuid());
        QCOMPARE(pulse.count(), 2);
        QVERIFY(first != second && second != state.gridRefreshTrigger());
    }
};

// The state needs no window or font, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(tst_LauncherState)
#include "tst_LauncherState.moc"

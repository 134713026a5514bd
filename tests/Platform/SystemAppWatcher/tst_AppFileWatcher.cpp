/*
 * Checks which file changes an AppFileWatcher reports and when, using real folders and a clock
 * moved by hand. Most tests build bundles in a temporary folder, start the watcher and wait for
 * its watches, then change files, drain the events and advance the clock by the debounce interval.
 * The delegate then holds either a set of changed app paths or a request for a full rescan. Tests
 * that need the watcher to go on after a delivery poll instead of draining, because draining stops
 * it. The path rules are checked apart, without any files.
 */
#include "Platform/SystemAppWatcher/AppFileWatcher.h"
#include "Support/ManualClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Replaces the contents of an existing file. The parent folder must exist. A failed open marks the
// test as failed but returns only from this helper, so the caller runs on.
void writeFile(const QString& path, const QByteArray& contents = "x") {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(contents);
}

// A bundle folder with a few files, enough for the watcher (which never looks inside bundles).
QString makeBundle(const QString& folder, const QString& name) {
    const QString bundle = folder + QLatin1Char('/') + name;
    // mkpath also makes missing parents, so the folder passed in need not exist yet.
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    writeFile(bundle + QStringLiteral("/Contents/Info.plist"));
    writeFile(bundle + QStringLiteral("/Contents/MacOS/run"));
    writeFile(bundle + QStringLiteral("/Contents/Resources/icon.png"));
    return bundle;
}

// Keeps each delivered set apart, so that a test can tell one delivery of two paths from two
// deliveries of one path.
class RecordingDelegate : public AppFileWatcherDelegate {
public:
    QList<QSet<QString>> changed;
    int fullRescans = 0;

    int deliveries() const { return int(changed.size()) + fullRescans; }

    void fileWatcherDidDetectChangedAppPaths(const QSet<QString>& paths) override { changed.append(paths); }
    void fileWatcherDidRequestFullRescan() override { ++fullRescans; }
};

// Hands every event of the changes made so far to the watcher and its armed delivery to the clock:
// stopping reads and handles what the kernel has queued, and the main loop's posted calls then put
// the delivery on the clock. After this, nothing but the clock moves the watcher.
void drain(AppFileWatcher& watcher) {
    // The order matters: stopping is what posts the calls that sendPostedEvents then runs. Later
    // changes go unseen until the watcher is started again, so tests drain after their last
    // change.
    watcher.stop();
    QCoreApplication::sendPostedEvents();
}

// Waits until the watches are set up, which happens off the main thread.
bool isWatchingAll(AppFileWatcher& watcher) {
    // Runs the event loop while it waits, for ten seconds at most, and gives false when the time
    // is up.
    return QTest::qWaitFor([&] { return watcher.isWatchSetReady(); }, 10000);
}

// A watcher over some folders with a recording delegate; its deliveries wait on a manual clock.
struct WatchedFolders {
    // Members are destroyed in reverse order, so the watcher goes first, while its delegate and
    // the clock still exist. The tests unpack them by position, so their order here must match the
    // names in those bindings.
    ManualClock clock;
    RecordingDelegate delegate;
    AppFileWatcher watcher;

    explicit WatchedFolders(const QStringList& folders) {
        watcher.setDelegate(&delegate);
        watcher.start(folders);
        // A file changed before the watches are in place could be missed, so the tests make their
        // changes only after this.
        QVERIFY(isWatchingAll(watcher));
    }
};

} // namespace

class tst_AppFileWatcher : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The outermost folder with a name before ".app" is the bundle. The extension is
    // case-sensitive, and an empty expected value means no bundle.
    void canonicalAppBundlePath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("bundle");
        QTest::newRow("strings file") << "/Applications/Foo.app/Contents/Resources/en.lproj/InfoPlist.strings"
                                      << "/Applications/Foo.app";
        QTest::newRow("nested app names the outer") << "/A/Foo.app/Contents/Library/Bar.app/x"
                                                    << "/A/Foo.app";
        QTest::newRow("bundle itself") << "/A/Foo.app"
                                       << "/A/Foo.app";
        QTest::newRow("bare .app is no bundle") << "/A/.app/Contents"
                                                << "";
        // A bare ".app" is passed over rather than ending the search, so the bundle below it is
        // still found, with its full path.
        QTest::newRow("bare .app then a bundle") << "/A/.app/B.app/x"
                                                 << "/A/.app/B.app";
        QTest::newRow("upper case extension") << "/A/Foo.APP/Contents"
                                              << "";
        QTest::newRow("no bundle") << "/A/B/c.txt"
                                   << "";
    }

    void canonicalAppBundlePath() {
        QFETCH(QString, path);
        QFETCH(QString, bundle);
        QCOMPARE(AppFileWatcher::canonicalAppBundlePath(path).value_or(QString()), bundle);
    }

    // A desktop entry stands for itself, but a path inside a bundle gives the bundle even if it
    // ends in .desktop.
    void changedAppPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("app");
        QTest::newRow("desktop entry") << "/usr/share/applications/kde/foo.desktop"
                                       << "/usr/share/applications/kde/foo.desktop";
        QTest::newRow("other file of an applications folder") << "/usr/share/applications/mimeinfo.cache"
                                                              << "";
        // The suffix comes after .desktop, so the name no longer ends in it and half-saved entries
        // are not reported.
        QTest::newRow("save file's temporary") << "/usr/share/applications/foo.desktop.Ab12Cd"
                                               << "";
        QTest::newRow("inside a bundle names the bundle") << "/A/Foo.app/Contents/Resources/x.desktop"
                                                          << "/A/Foo.app";
    }

    void changedAppPath() {
        QFETCH(QString, path);
        QFETCH(QString, app);
        QCOMPARE(AppFileWatcher::changedAppPath(path).value_or(QString()), app);
    }

    // The root itself counts as inside. A longer path must go on at a slash: /AB begins with the
    // letters of /A but is no child of it.
    void isPathInside_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("inside");
        QTest::newRow("equal") << "/A"
                               << "/A" << true;
        QTest::newRow("below") << "/A/B"
                               << "/A" << true;
        QTest::newRow("sibling prefix") << "/AB"
                                        << "/A" << false;
        QTest::newRow("root with slash") << "/A/B"
                                         << "/A/" << true;
    }

    void isPathInside() {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QFETCH(bool, inside);
        QCOMPARE(AppFileWatcher::isPath(path, root), inside);
    }

    void copyingABundleInRequestsOneFullRescanAfterTheQuietPeriod() {
        QTemporaryDir root;
        WatchedFolders rig({root.path()});
        auto& [clock, delegate, watcher] = rig;

        const QString bundle = makeBundle(root.path(), QStringLiteral("New.app"));
        // Written into the bundle after it appeared, this must be covered by the same rescan and
        // not be delivered as a change of its own.
        writeFile(bundle + QStringLiteral("/Contents/PkgInfo"), "APPL????");
        drain(watcher);
        // One millisecond short of the quiet period nothing may go out; the next millisecond
        // completes it. The further second below shows that the delivery does not repeat.
        clock.advance(AppFileWatcher::debounceInterval - 1ms);
        QCOMPARE(delegate.deliveries(), 0);
        clock.advance(1ms);
        QCOMPARE(delegate.fullRescans, 1);
        clock.advance(1s);
        QCOMPARE(delegate.fullRescans, 1);
        QVERIFY(delegate.changed.isEmpty());
    }

    void filesChangedInOneBundleGiveOneDelivery_data() {
        QTest::addColumn<bool>("touch");
        QTest::newRow("written") << false;
        QTest::newRow("touched") << true;
    }

    void filesChangedInOneBundleGiveOneDelivery() {
        QFETCH(bool, touch);
        QTemporaryDir root;
        const QString bundle = makeBundle(root.path(), QStringLiteral("Foo.app"));
        WatchedFolders rig({root.path()});
        auto& [clock, delegate, watcher] = rig;

        const QStringList files{bundle + QStringLiteral("/Contents/Info.plist"),
                                bundle + QStringLiteral("/Contents/MacOS/run"),
                                bundle + QStringLiteral("/Contents/Resources/icon.png")};
        if (touch) {
            // Runs the touch program, which renews file times and leaves the contents alone. This
            // counts as a change, unlike new permissions in metadataChangesDeliverNothing.
            QCOMPARE(QProcess::execute(QStringLiteral("touch"), files), 0);
        } else {
            for (const QString& file : files)
                writeFile(file, "changed");
        }
        drain(watcher);
        clock.advance(AppFileWatcher::debounceInterval);
        // Three files changed, but each maps to the same bundle, so there is one set with one
        // path.
        QCOMPARE(delegate.changed.size(), 1);
        QCOMPARE(delegate.changed.first(), QSet<QString>{bundle});
        clock.advance(1s);
        QCOMPARE(delegate.deliveries(), 1);
    }

    void directoryCreatedDeepInsideABundleRequestsAFullRescan() {
        QTemporaryDir root;
        const QString bundle = makeBundle(root.path(), QStringLiteral("Foo.app"));
        WatchedFolders rig({root.path()});
        auto& [clock, delegate, watcher] = rig;

        // The bundle is already known, yet a new folder at any depth in it asks for a rescan in
        // place of naming the bundle, so the changed list stays empty.
        QVERIFY(QDir().mkdir(bundle + QStringLiteral("/Contents/Resources/de.lproj")));
        drain(watcher);
        clock.advance(AppFileWatcher::debounceInterval);
        QCOMPARE(delegate.fullRescans, 1);
        QVERIFY(delegate.changed.isEmpty());
    }

    void metadataChangesDeliverNothing() {
        QTemporaryDir root;
        const QString bundle = makeBundle(root.path(), QStringLiteral("Foo.app"));
        WatchedFolders rig({root.path()});
        auto& [clock, delegate, watcher] = rig;

        // Changes only the permissions, with no write to the file, so no delivery may follow even
        // after a whole second.
        QVERIFY(QFile::setPermissions(bundle + QStringLiteral("/Contents/MacOS/run"),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        drain(watcher);
        clock.advance(1s);
        QCOMPARE(delegate.deliveries(), 0);
    }

    // Fifty bundles are the most that are still named one by one; the fifty-first turns the
    // delivery into a rescan.
    void moreThanFiftyBundlesRequestAFullRescan_data() {
        QTest::addColumn<int>("bundles");
        QTest::addColumn<bool>("fullRescan");
        QTest::newRow("50") << 50 << false;
        QTest::newRow("51") << 51 << true;
    }

    void moreThanFiftyBundlesRequestAFullRescan() {
        QFETCH(int, bundles);
        QFETCH(bool, fullRescan);
        QTemporaryDir root;
        QSet<QString> paths;
        // The bundles are made before the watcher starts. New folders under watch would ask for a
        // rescan themselves, and the row with 50 could not pass.
        for (int i = 0; i < bundles; ++i)
            paths.insert(makeBundle(root.path(), QStringLiteral("App%1.app").arg(i)));
        WatchedFolders rig({root.path()});
        auto& [clock, delegate, watcher] = rig;

        for (const QString& bundle : std::as_const(paths))
            writeFile(bundle + QStringLiteral("/Contents/Info.plist"), "changed");
        drain(watcher);
        clock.advance(AppFileWatcher::debounceInterval);
        QCOMPARE(delegate.deliveries(), 1);
        QCOMPARE(delegate.fullRescans, fullRescan ? 1 : 0);
        // After a rescan the changed list is empty, and first() must not be called on an empty
        // list.
        if (!fullRescan)
            QCOMPARE(delegate.changed.first(), paths);
    }

    void anArmedDeliverySurvivesStop() {
        QTemporaryDir root;
        const QString bundle = makeBundle(root.path(), QStringLiteral("Foo.app"));
        WatchedFolders rig({root.path()});
        auto& [clock, delegate, watcher] = rig;

        writeFile(bundle + QStringLiteral("/Contents/Info.plist"), "changed");
        // Does the steps of drain one by one, so that isWatching can be checked between the stop
        // and the delivery. Stopping ends the watching but keeps the change already noticed, which
        // still goes out when the interval has passed.
        watcher.stop();
        QVERIFY(!watcher.isWatching());
        QCoreApplication::sendPostedEvents();
        clock.advance(AppFileWatcher::debounceInterval);
        QCOMPARE(delegate.changed.size(), 1);
        QCOMPARE(delegate.changed.first(), QSet<QString>{bundle});
    }

    void startAndRestartDecideWhatIsWatched() {
        QTemporaryDir first, second;
        const QString oldBundle = makeBundle(first.path(), QStringLiteral("Old.app"));
        const QString newBundle = makeBundle(second.path(), QStringLiteral("New.app"));
        // Declared before the watcher, as in WatchedFolders, so that it outlives it.
        ManualClock clock;
        RecordingDelegate delegate;
        AppFileWatcher watcher;
        watcher.setDelegate(&delegate);

        // An empty list starts nothing, so the next start still takes effect. The one after that
        // is ignored because the watcher is already running; only restart replaces the folders.
        watcher.start({});
        QVERIFY(!watcher.isWatching());
        watcher.start({first.path()});
        watcher.start({second.path()});
        QCOMPARE(watcher.watchedPaths(), QStringList{first.path()});

        watcher.restart({second.path()});
        QCOMPARE(watcher.watchedPaths(), QStringList{second.path()});
        QVERIFY(isWatchingAll(watcher));
        // Both bundles are changed, so if the first folder were still watched, its bundle would
        // show up in the delivered set too.
        writeFile(oldBundle + QStringLiteral("/Contents/Info.plist"), "changed");
        writeFile(newBundle + QStringLiteral("/Contents/Info.plist"), "changed");
        drain(watcher);
        clock.advance(AppFileWatcher::debounceInterval);
        QCOMPARE(delegate.changed.size(), 1);
        QCOMPARE(delegate.changed.first(), QSet<QString>{newBundle});
    }

    // A search folder deleted and made again (a sync tool, a package step) is watched again: its
    // removal and its return each ask for a full rescan, and what is written in it later is seen.
    void aFolderThatGoesIsWatchedAgainWhenItReturns_data() {
        QTest::addColumn<bool>("missingAtStart");
        QTest::newRow("removed while watched") << false;
        QTest::newRow("missing at start") << true;
    }

    void aFolderThatGoesIsWatchedAgainWhenItReturns() {
        QFETCH(bool, missingAtStart);
        QTemporaryDir root;
        // Two levels below the temporary folder, so that the parent goes and comes back along with
        // the watched folder.
        const QString folder = root.path() + QStringLiteral("/share/applications");
        if (!missingAtStart)
            makeBundle(folder, QStringLiteral("Chess.app"));
        // When the folder is missing, the watch set must still become ready, or the check in the
        // constructor fails.
        WatchedFolders rig({folder});
        auto& [clock, delegate, watcher] = rig;
        if (!missingAtStart) {
            QVERIFY(QDir(root.path() + QStringLiteral("/share")).removeRecursively());
            // Each try advances the clock and then reads the count, while the event loop runs
            // between tries and brings in the kernel's events. Draining would stop the watcher,
            // which has to notice the return later.
            QTRY_COMPARE_WITH_TIMEOUT((clock.advance(AppFileWatcher::debounceInterval), delegate.fullRescans),
                                      1, 10000);
        }
        // Made again whole, as a copy renamed into place.
        makeBundle(root.path() + QStringLiteral("/staging/applications"), QStringLiteral("Chess.app"));
        // One rename brings back the parent, the watched folder and the bundle together, so the
        // watcher gets no separate events for the files inside.
        QVERIFY(QDir(root.path()).rename(QStringLiteral("staging"), QStringLiteral("share")));
        // The count goes on from before: a removed folder has already cost one rescan, so its
        // return makes two, while a folder missing at the start needs just one. More are accepted,
        // as the return may be noticed in several steps.
        const int rescans = missingAtStart ? 1 : 2;
        QTRY_VERIFY_WITH_TIMEOUT(
            (clock.advance(AppFileWatcher::debounceInterval), delegate.fullRescans >= rescans), 10000);

        // Watched again: a file changed in the bundle is delivered as that bundle's change (once the
        // rescans the removal and the return asked for have gone out).
        const QString bundle = folder + QStringLiteral("/Chess.app");
        // Writes the file anew on each try, because a change made while a rescan is still pending
        // may be covered by that rescan and never be named. Closing the file first puts the bytes
        // on disk. The events of one try are usually delivered in a later one.
        const auto changeIsDelivered = [&] {
            QFile file(bundle + QStringLiteral("/Contents/Info.plist"));
            if (file.open(QIODevice::WriteOnly))
                file.write("changed");
            file.close();
            clock.advance(AppFileWatcher::debounceInterval);
            return delegate.changed.contains(QSet<QString>{bundle});
        };
        QTRY_VERIFY_WITH_TIMEOUT(changeIsDelivered(), 10000);
    }

    void renamedFolderKeepsLaterEventPathsRight() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Games")));
        makeBundle(root.path() + QStringLiteral("/Games"), QStringLiteral("Chess.app"));
        WatchedFolders rig({root.path()});
        auto& [clock, delegate, watcher] = rig;

        // The bundle is not touched itself; only the folder above it gets a new name, which asks
        // for one rescan.
        QVERIFY(QDir(root.path()).rename(QStringLiteral("Games"), QStringLiteral("Play")));
        // Still watching: the rename's delivery comes once its events have reached the watcher.
        QTRY_COMPARE_WITH_TIMEOUT((clock.advance(AppFileWatcher::debounceInterval), delegate.fullRescans), 1,
                                  10000);

        const QString moved = root.path() + QStringLiteral("/Play/Chess.app");
        writeFile(moved + QStringLiteral("/Contents/Info.plist"), "changed");
        drain(watcher);
        clock.advance(AppFileWatcher::debounceInterval);
        QCOMPARE(delegate.changed.size(), 1);
        // The path must carry the folder's new name. A watcher that kept the name from its start
        // would report the bundle under Games, where it no longer exists.
        QCOMPARE(delegate.changed.first(), QSet<QString>{moved});
    }
};

// No window is needed, but the tests do need the application object for posted events and the
// event loop.
QTEST_GUILESS_MAIN(tst_AppFileWatcher)
#include "tst_AppFileWatcher.moc"

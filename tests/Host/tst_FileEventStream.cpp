/*
 * Runs the folder watcher against real temporary directories and checks both the events it
 * delivers and the number of directories it watches. A test builds a tree, starts a stream through
 * watch() or startWatching(), changes the disk and then waits with the QTRY macros, which process
 * events while they wait, because batches arrive later through the main queue. The batches gather
 * in m_events, which sawEvent() and sawPath() search. A check that some path did not turn up comes
 * only after another event has been awaited, since an empty list proves nothing early on.
 */
#include "Host/Dispatch.h"
#include "Host/FileEventStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Event = FileEventStream::Event;

namespace {

// Opening with WriteOnly empties a file that exists. The data is on disk on return, since QFile's
// destructor flushes and closes it. A failed QVERIFY2 leaves this helper only: the calling test is
// marked failed but runs on.
void writeFile(const QString& path, const QByteArray& contents = "x") {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(contents);
}

} // namespace

class tst_FileEventStream : public QObject {
    Q_OBJECT

    QList<Event> m_events;
    // The stream's callbacks hold this test object's pointer, so whatever they write to has to be
    // a member, not a test's local.
    std::unique_ptr<FileEventStream> m_stream;
    // False from startWatching() until the stream's second callback reports the set-up done;
    // changes made before that race with the placing of the watches.
    bool m_ready = false;

    // Starts watching; the watches are set up on the stream's thread, while this returns at once.
    void startWatching(const QStringList& folders) {
        // What an earlier test gathered must not satisfy the checks of the next one.
        m_events.clear();
        m_ready = false;
        // Delivery goes through the main queue, so the test's own thread fills m_events and can
        // read it without a lock.
        m_stream = FileEventStream::create(
            folders, DispatchQueue::main(), [this](const QList<Event>& batch) { m_events += batch; },
            [this] { m_ready = true; });
        QVERIFY(m_stream);
    }

    // Starts watching and waits until every folder is watched.
    void watch(const QStringList& folders) {
        startWatching(folders);
        // Twice the five seconds a plain QTRY_VERIFY allows, as the whole tree has to be walked
        // before the flag is set.
        QTRY_VERIFY_WITH_TIMEOUT(m_ready, 10000);
    }

    // All the bits of flags must be set in one event for exactly this path, while further bits do
    // no harm. For ItemRenamed | ItemIsDir, two events holding one bit each do not count.
    bool sawEvent(const QString& path, quint32 flags) const {
        return std::any_of(m_events.cbegin(), m_events.cend(), [&](const Event& event) {
            return event.path == path && (event.flags & flags) == flags;
        });
    }

    // Ignores the flags, which suits a file whose kind of event depends on timing, and a path that
    // must not appear at all.
    bool sawPath(const QString& path) const {
        return std::any_of(m_events.cbegin(), m_events.cend(),
                           [&](const Event& event) { return event.path == path; });
    }

private Q_SLOTS:
    // Runs after each test function, even a failed one. The temporary folders are locals of the
    // tests and so are deleted earlier, usually while the stream is still watching them.
    void cleanup() { m_stream.reset(); }

    void watchesEveryDirectoryBelowEachFolder() {
        QTemporaryDir one, two;
        QVERIFY(QDir(one.path()).mkpath(QStringLiteral("A.app/Contents/Resources/en.lproj")));
        QVERIFY(QDir(two.path()).mkpath(QStringLiteral("Sub/B.app/Contents/MacOS")));
        // The third folder does not exist: it must neither hold back readiness nor add to the
        // count.
        watch({one.path(), two.path(), one.path() + QStringLiteral("/missing")});
        // one, A.app, Contents, Resources, en.lproj; two, Sub, B.app, Contents, MacOS.
        QCOMPARE(m_stream->watchCount(), 10);

        // The file goes into the deepest directory, so a watch on the upper levels alone would not
        // be enough to report it.
        const QString deep =
            one.path() + QStringLiteral("/A.app/Contents/Resources/en.lproj/InfoPlist.strings");
        writeFile(deep);
        QTRY_VERIFY(sawEvent(deep, FileEventStream::ItemCreated));
        const QString other = two.path() + QStringLiteral("/Sub/B.app/Contents/MacOS/run");
        writeFile(other);
        QTRY_VERIFY(sawEvent(other, FileEventStream::ItemModified));
    }

    // The tree is made in one go, so the file may be there before its directory is watched. The
    // stream has to look through a new directory for what it already holds, and not rely on events
    // from inside it.
    void newDirectoriesAreWatchedAndWhatFilledThemIsReported() {
        QTemporaryDir root;
        watch({root.path()});
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("N.app/Contents/MacOS")));
        writeFile(root.path() + QStringLiteral("/N.app/Contents/MacOS/run"));
        const QString app = root.path() + QStringLiteral("/N.app");
        QTRY_VERIFY(sawEvent(app, FileEventStream::ItemCreated | FileEventStream::ItemIsDir));
        // No flags are asked for, since the file may be found by that search or reported by a
        // watch, depending on which came first.
        QTRY_VERIFY(sawPath(app + QStringLiteral("/Contents/MacOS/run")));
        // Root, N.app, Contents and MacOS. Waiting for all four also settles the race: the next
        // file is written into a directory known to be watched, so its creation must be reported
        // as such.
        QTRY_COMPARE(m_stream->watchCount(), 4);

        const QString later = app + QStringLiteral("/Contents/MacOS/later");
        writeFile(later);
        QTRY_VERIFY(sawEvent(later, FileEventStream::ItemCreated));
    }

    void renamedDirectoryKeepsLaterPathsRight() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Old/Foo.app/Contents")));
        watch({root.path()});
        QVERIFY(QDir(root.path()).rename(QStringLiteral("Old"), QStringLiteral("New")));
        QTRY_VERIFY(sawEvent(root.path() + QStringLiteral("/Old"),
                             FileEventStream::ItemRenamed | FileEventStream::ItemIsDir));
        QTRY_VERIFY(sawEvent(root.path() + QStringLiteral("/New"),
                             FileEventStream::ItemRenamed | FileEventStream::ItemIsDir));

        // The file lies two levels below the renamed directory. Foo.app and Contents were not
        // renamed themselves, so their paths come out right only if the new name of their ancestor
        // is carried down to them.
        const QString file = root.path() + QStringLiteral("/New/Foo.app/Contents/Info.plist");
        writeFile(file);
        QTRY_VERIFY(sawEvent(file, FileEventStream::ItemCreated));
        QVERIFY(!sawPath(root.path() + QStringLiteral("/Old/Foo.app/Contents/Info.plist")));
        // Root, New, Foo.app and Contents, as many as before: the rename neither loses a watch nor
        // adds a second one.
        QCOMPARE(m_stream->watchCount(), 4);
    }

    void directoriesMovedOutOrRemovedAreDropped() {
        QTemporaryDir root, outside;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Gone.app/Contents/MacOS")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Moved.app/Contents/MacOS")));
        watch({root.path()});
        // Root and two trees of three directories each: 1 + 2 * 3 = 7. Once both trees have gone,
        // only root is left.
        QCOMPARE(m_stream->watchCount(), 7);

        QVERIFY(QDir(root.path() + QStringLiteral("/Gone.app")).removeRecursively());
        QVERIFY(QFile::rename(root.path() + QStringLiteral("/Moved.app"),
                              outside.path() + QStringLiteral("/Moved.app")));
        // Awaited before anything is written outside, because until the moved tree is dropped a
        // write in it could still be reported.
        QTRY_COMPARE(m_stream->watchCount(), 1);

        writeFile(outside.path() + QStringLiteral("/Moved.app/Contents/MacOS/run"));
        const QString marker = root.path() + QStringLiteral("/marker");
        // Written after the file outside. Once the marker's event is in, an event for the earlier
        // write would be expected in the list too, so the two checks for absence mean something.
        writeFile(marker);
        QTRY_VERIFY(sawPath(marker));
        QVERIFY(!sawPath(outside.path() + QStringLiteral("/Moved.app/Contents/MacOS/run")));
        // A watch left on the moved directory would report the file under the path it knew, inside
        // root, so the old place is checked as well as the new.
        QVERIFY(!sawPath(root.path() + QStringLiteral("/Moved.app/Contents/MacOS/run")));
    }

    void directoryMovedInIsWatched() {
        QTemporaryDir root, outside;
        QVERIFY(QDir(outside.path()).mkpath(QStringLiteral("In.app/Contents/MacOS")));
        watch({root.path()});
        // The tree arrives whole by a single rename, which gives an event for In.app only. The
        // directories inside have to be found by walking it, which brings the count from 1 to 4.
        QVERIFY(QFile::rename(outside.path() + QStringLiteral("/In.app"),
                              root.path() + QStringLiteral("/In.app")));
        QTRY_VERIFY(sawEvent(root.path() + QStringLiteral("/In.app"),
                             FileEventStream::ItemRenamed | FileEventStream::ItemIsDir));
        QTRY_COMPARE(m_stream->watchCount(), 4);
        const QString file = root.path() + QStringLiteral("/In.app/Contents/MacOS/run");
        writeFile(file);
        QTRY_VERIFY(sawEvent(file, FileEventStream::ItemCreated));
    }

    void attributeChangesAreMetadataOnly() {
        QTemporaryDir root;
        const QString file = root.path() + QStringLiteral("/f");
        // Written before watching starts, so that the writing itself cannot cause the ItemModified
        // that the last check rules out.
        writeFile(file);
        watch({root.path()});
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QTRY_VERIFY(sawEvent(file, FileEventStream::ItemInodeMetaMod));
        QVERIFY(!sawEvent(file, FileEventStream::ItemModified));
    }

    // A folder that is not there, or goes, is watched as soon as it is there again, however it comes
    // back: made step by step, or moved into place whole.
    void aFolderThatGoesIsWatchedWhenItReturns_data() {
        QTest::addColumn<bool>("existsAtStart");
        QTest::addColumn<bool>("returnsByRename");
        QTest::newRow("missing at start, made") << false << false;
        QTest::newRow("removed, made again") << true << false;
        QTest::newRow("removed, moved back in") << true << true;
    }

    void aFolderThatGoesIsWatchedWhenItReturns() {
        QFETCH(bool, existsAtStart);
        QFETCH(bool, returnsByRename);
        QTemporaryDir root;
        const QString folder = root.path() + QStringLiteral("/data/share/applications");
        if (existsAtStart)
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/Old.app/Contents")));
        watch({folder});
        // Folder, Old.app and Contents make 3. For a missing folder the count is 0, so whatever
        // the stream uses to await it is not part of watchCount().
        QCOMPARE(m_stream->watchCount(), existsAtStart ? 3 : 0);
        if (existsAtStart) {
            // Removes the folder together with two levels above it, so waiting in its direct
            // parent would not be enough to see it return.
            QVERIFY(QDir(root.path() + QStringLiteral("/data")).removeRecursively());
            QTRY_VERIFY(sawEvent(folder, FileEventStream::ItemRemoved | FileEventStream::ItemIsDir));
            QTRY_COMPARE(m_stream->watchCount(), 0);
        }
        // For the return by rename, the tree is built under staging, which then becomes data. The
        // folder thus appears complete through a rename two levels above it, yet it must be
        // reported as created, like one made step by step.
        const QString made =
            returnsByRename ? root.path() + QStringLiteral("/staging/share/applications") : folder;
        QVERIFY(QDir().mkpath(made + QStringLiteral("/New.app/Contents")));
        if (returnsByRename)
            QVERIFY(QDir(root.path()).rename(QStringLiteral("staging"), QStringLiteral("data")));
        QTRY_VERIFY(sawEvent(folder, FileEventStream::ItemCreated | FileEventStream::ItemIsDir));
        QTRY_VERIFY(sawEvent(folder + QStringLiteral("/New.app"), FileEventStream::ItemCreated));
        QTRY_COMPARE(m_stream->watchCount(), 3);

        const QString file = folder + QStringLiteral("/New.app/Contents/Info.plist");
        writeFile(file);
        QTRY_VERIFY(sawEvent(file, FileEventStream::ItemCreated));
    }

    // A watched folder moved away is not followed: its old place is watched for a new one.
    void aFolderMovedAwayIsAwaitedAtItsPlace() {
        QTemporaryDir root, outside;
        const QString folder = root.path() + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/A.app")));
        watch({folder});
        QVERIFY(QFile::rename(folder, outside.path() + QStringLiteral("/moved")));
        QTRY_VERIFY(sawEvent(folder, FileEventStream::ItemRenamed | FileEventStream::ItemIsDir));
        QTRY_COMPARE(m_stream->watchCount(), 0);
        // Written only once the count is 0. The checks at the end look for this file under its new
        // path and under the one it would have had in the old place.
        writeFile(outside.path() + QStringLiteral("/moved/A.app/run"));

        QVERIFY(QDir().mkpath(folder));
        QTRY_VERIFY(sawEvent(folder, FileEventStream::ItemCreated | FileEventStream::ItemIsDir));
        const QString file = folder + QStringLiteral("/f");
        writeFile(file);
        QTRY_VERIFY(sawEvent(file, FileEventStream::ItemCreated));
        QVERIFY(!sawPath(outside.path() + QStringLiteral("/moved/A.app/run")));
        QVERIFY(!sawPath(folder + QStringLiteral("/A.app/run")));
    }

    // Changes made while the watches are being set up leave the watch set right: every directory
    // is watched under its current name.
    void changesDuringSetUpLeaveTheWatchSetRight() {
        QTemporaryDir root;
        // A large tree gives the changes below a chance to land while directories are still being
        // added. Where they land differs from run to run, and the result must be the same each
        // time.
        for (int i = 0; i < 300; ++i)
            QVERIFY(QDir(root.path()).mkpath(QStringLiteral("App%1.app/Contents/Resources").arg(i)));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Old.app/Contents")));
        startWatching({root.path()});
        // Adds 2 directories to the 903 there at the start (1 + 300 * 3 + 2). The two renames
        // change no number, which gives the 905 awaited below.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("New.app/Contents")));
        QVERIFY(QDir(root.path()).rename(QStringLiteral("Old.app"), QStringLiteral("Renamed.app")));
        QVERIFY(QDir(root.path()).rename(QStringLiteral("App0.app"), QStringLiteral("Zero.app")));
        QTRY_VERIFY_WITH_TIMEOUT(m_ready, 10000);
        // root; 299 + Zero: 3 each; Renamed and New: 2 each.
        QTRY_COMPARE(m_stream->watchCount(), 1 + 300 * 3 + 2 * 2);

        // Drops what was reported during the set-up, so the checks judge only the paths given to
        // the three writes that follow.
        m_events.clear();
        const QStringList files{root.path() + QStringLiteral("/New.app/Contents/a"),
                                root.path() + QStringLiteral("/Renamed.app/Contents/b"),
                                root.path() + QStringLiteral("/Zero.app/Contents/Resources/c")};
        for (const QString& file : files)
            writeFile(file);
        for (const QString& file : files)
            QTRY_VERIFY(sawEvent(file, FileEventStream::ItemCreated));
        QVERIFY(!sawPath(root.path() + QStringLiteral("/Old.app/Contents/b")));
    }

    void eventsQueuedBeforeDestructionAreDelivered() {
        QTemporaryDir root;
        watch({root.path()});
        const QString file = root.path() + QStringLiteral("/f");
        writeFile(file);
        // No events are processed between the write and this reset, so m_events is still without
        // the file. The destructor must not discard what is pending, and the callback stays valid
        // because it uses this test object, which outlives the stream.
        m_stream.reset();
        QTRY_VERIFY(sawEvent(file, FileEventStream::ItemCreated));
    }
};

QTEST_GUILESS_MAIN(tst_FileEventStream)
#include "tst_FileEventStream.moc"

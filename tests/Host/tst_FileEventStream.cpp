#include "Host/Dispatch.h"
#include "Host/FileEventStream.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Event = FileEventStream::Event;

namespace {

void writeFile(const QString& path, const QByteArray& contents = "x") {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(contents);
}

} // namespace

class tst_FileEventStream : public QObject {
    Q_OBJECT

    QList<Event> m_events;
    std::unique_ptr<FileEventStream> m_stream;

    void watch(const QStringList& folders) {
        m_events.clear();
        m_stream = FileEventStream::create(folders, DispatchQueue::main(),
                                           [this](const QList<Event>& batch) { m_events += batch; });
        QVERIFY(m_stream);
    }

    bool sawEvent(const QString& path, quint32 flags) const {
        return std::any_of(m_events.cbegin(), m_events.cend(), [&](const Event& event) {
            return event.path == path && (event.flags & flags) == flags;
        });
    }

    bool sawPath(const QString& path) const {
        return std::any_of(m_events.cbegin(), m_events.cend(),
                           [&](const Event& event) { return event.path == path; });
    }

private Q_SLOTS:
    void cleanup() { m_stream.reset(); }

    void watchesEveryDirectoryBelowEachFolder() {
        QTemporaryDir one, two;
        QVERIFY(QDir(one.path()).mkpath(QStringLiteral("A.app/Contents/Resources/en.lproj")));
        QVERIFY(QDir(two.path()).mkpath(QStringLiteral("Sub/B.app/Contents/MacOS")));
        watch({one.path(), two.path(), one.path() + QStringLiteral("/missing")});
        // one, A.app, Contents, Resources, en.lproj; two, Sub, B.app, Contents, MacOS.
        QCOMPARE(m_stream->watchCount(), 10);

        const QString deep =
            one.path() + QStringLiteral("/A.app/Contents/Resources/en.lproj/InfoPlist.strings");
        writeFile(deep);
        QTRY_VERIFY(sawEvent(deep, FileEventStream::ItemCreated));
        const QString other = two.path() + QStringLiteral("/Sub/B.app/Contents/MacOS/run");
        writeFile(other);
        QTRY_VERIFY(sawEvent(other, FileEventStream::ItemModified));
    }

    void newDirectoriesAreWatchedAndWhatFilledThemIsReported() {
        QTemporaryDir root;
        watch({root.path()});
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("N.app/Contents/MacOS")));
        writeFile(root.path() + QStringLiteral("/N.app/Contents/MacOS/run"));
        const QString app = root.path() + QStringLiteral("/N.app");
        QTRY_VERIFY(sawEvent(app, FileEventStream::ItemCreated | FileEventStream::ItemIsDir));
        QTRY_VERIFY(sawPath(app + QStringLiteral("/Contents/MacOS/run")));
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

        const QString file = root.path() + QStringLiteral("/New/Foo.app/Contents/Info.plist");
        writeFile(file);
        QTRY_VERIFY(sawEvent(file, FileEventStream::ItemCreated));
        QVERIFY(!sawPath(root.path() + QStringLiteral("/Old/Foo.app/Contents/Info.plist")));
        QCOMPARE(m_stream->watchCount(), 4);
    }

    void directoriesMovedOutOrRemovedAreDropped() {
        QTemporaryDir root, outside;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Gone.app/Contents/MacOS")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Moved.app/Contents/MacOS")));
        watch({root.path()});
        QCOMPARE(m_stream->watchCount(), 7);

        QVERIFY(QDir(root.path() + QStringLiteral("/Gone.app")).removeRecursively());
        QVERIFY(QFile::rename(root.path() + QStringLiteral("/Moved.app"),
                              outside.path() + QStringLiteral("/Moved.app")));
        QTRY_COMPARE(m_stream->watchCount(), 1);

        writeFile(outside.path() + QStringLiteral("/Moved.app/Contents/MacOS/run"));
        const QString marker = root.path() + QStringLiteral("/marker");
        writeFile(marker);
        QTRY_VERIFY(sawPath(marker));
        QVERIFY(!sawPath(outside.path() + QStringLiteral("/Moved.app/Contents/MacOS/run")));
        QVERIFY(!sawPath(root.path() + QStringLiteral("/Moved.app/Contents/MacOS/run")));
    }

    void directoryMovedInIsWatched() {
        QTemporaryDir root, outside;
        QVERIFY(QDir(outside.path()).mkpath(QStringLiteral("In.app/Contents/MacOS")));
        watch({root.path()});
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
        writeFile(file);
        watch({root.path()});
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QTRY_VERIFY(sawEvent(file, FileEventStream::ItemInodeMetaMod));
        QVERIFY(!sawEvent(file, FileEventStream::ItemModified));
    }

    void eventsQueuedBeforeDestructionAreDelivered() {
        QTemporaryDir root;
        watch({root.path()});
        const QString file = root.path() + QStringLiteral("/f");
        writeFile(file);
        m_stream.reset();
        QTRY_VERIFY(sawEvent(file, FileEventStream::ItemCreated));
    }
};

QTEST_GUILESS_MAIN(tst_FileEventStream)
#include "tst_FileEventStream.moc"

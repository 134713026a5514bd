/*
 * Follows a folder of device nodes through a scanner that first lists what is there and then
 * reports changes through two callbacks. Plain files stand in for the nodes, because the scanner
 * goes by their names here. The callbacks are set before watching starts, and the reports arrive
 * through the event loop, so the cases wait with the QTRY macros, which keep that loop turning.
 */
#include "Host/TouchEventTap/TouchpadDeviceScanner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates an empty file, closed when the object goes out of scope. A failed QVERIFY returns from
// this helper alone, not from the calling case.
void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// The device folder's comings and goings, on a real folder watched through inotify.
class tst_TouchpadDeviceScanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reportsCreatedChangedAndRemovedEventDevices() {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("input"));
        QVERIFY(QDir().mkpath(folder));
        touch(folder + QStringLiteral("/event2"));
        touch(folder + QStringLiteral("/mouse0"));
        TouchpadDeviceScanner scanner(folder);
        QCOMPARE(scanner.devices(), QStringList{folder + QStringLiteral("/event2")});
        QStringList seen;
        scanner.onDeviceChanged = [&seen](const QString& path) { seen << QStringLiteral("changed ") + path; };
        scanner.onDeviceRemoved = [&seen](const QString& path) { seen << QStringLiteral("removed ") + path; };
        QVERIFY(scanner.watch());

        const QString event5 = folder + QStringLiteral("/event5");
        touch(event5);
        QTRY_VERIFY(seen.contains(QStringLiteral("changed ") + event5));
        // Cleared between steps so that each comparison sees the reports of one action.
        seen.clear();
        // Permissions arrive after the node: the attribute change is reported too.
        QVERIFY(QFile::setPermissions(event5, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QTRY_COMPARE(seen, QStringList{QStringLiteral("changed ") + event5});
        seen.clear();
        QVERIFY(QFile::remove(event5));
        QTRY_COMPARE(seen, QStringList{QStringLiteral("removed ") + event5});
        seen.clear();
        // The ignored name is created before the awaited one. inotify delivers a folder's events
        // in order, so once event6 is seen, a report for mouse1 would already be in the list.
        touch(folder + QStringLiteral("/mouse1"));
        touch(folder + QStringLiteral("/event6"));
        QTRY_VERIFY(seen.contains(QStringLiteral("changed ") + folder + QStringLiteral("/event6")));
        QVERIFY(!seen.join(QLatin1Char(' ')).contains(QStringLiteral("mouse")));
    }

    void aFolderCreatedLaterIsWatchedFromThen() {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("input"));
        TouchpadDeviceScanner scanner(folder);
        QStringList seen;
        scanner.onDeviceChanged = [&seen](const QString& path) { seen << path; };
        QVERIFY(scanner.watch());
        // Whether the node comes before or after the folder's watch, it is reported.
        QVERIFY(QDir().mkpath(folder));
        touch(folder + QStringLiteral("/event0"));
        // While the list is still empty, value(0) gives an empty string, so polling is harmless.
        QTRY_COMPARE(seen.value(0), folder + QStringLiteral("/event0"));
    }
};

QTEST_GUILESS_MAIN(tst_TouchpadDeviceScanner)
#include "tst_TouchpadDeviceScanner.moc"

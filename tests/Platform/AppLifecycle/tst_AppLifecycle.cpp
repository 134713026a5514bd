/*
 * Tests two launch helpers: the check that a developer switch counts only together with its gate
 * value, and the restarter that starts a program and then calls a terminate callback. The switch
 * check runs over a table of argument lists and gate bytes. The restart test runs a real child
 * through a generated shell script and reads back what it wrote, while the failure test starts a
 * path that does not exist and looks for an error in the log.
 */
#include "Platform/AppLifecycle/ApplicationRestarter.h"
#include "Platform/AppLifecycle/DevLaunchFlags.h"
#include "Support/LogText.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_AppLifecycle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void devFlags_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("dev");
        QTest::addColumn<bool>("on");
        const QString exe = QStringLiteral("Korvel");
        QTest::newRow("switch and gate")
            << QStringList{exe, QStringLiteral("--reset")} << QByteArray("1") << true;
        QTest::newRow("no gate") << QStringList{exe, QStringLiteral("--reset")} << QByteArray() << false;
        QTest::newRow("gate true") << QStringList{exe, QStringLiteral("--reset")} << QByteArray("true")
                                   << false;
        QTest::newRow("gate 01") << QStringList{exe, QStringLiteral("--reset")} << QByteArray("01") << false;
        QTest::newRow("gate with blank")
            << QStringList{exe, QStringLiteral("--reset")} << QByteArray("1 ") << false;
        QTest::newRow("gate without switch") << QStringList{exe} << QByteArray("1") << false;
        // The switch has to equal a whole argument, so a longer one that merely begins with it
        // does not count.
        QTest::newRow("prefix only") << QStringList{exe, QStringLiteral("--reset-all")} << QByteArray("1")
                                     << false;
    }

    void devFlags() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, dev);
        QTEST(DevLaunchFlags::isOn(QStringLiteral("--reset"), arguments, dev), "on");
    }

    void restartStartsANewProcessThenTerminates() {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("pid"));
        const QString script = dir.filePath(QStringLiteral("child.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The child writes its own pid and the inherited variable under a temporary name and then
        // renames it. The marker therefore appears with its full content, and the poll below
        // cannot read half a line.
        file.write("#!/bin/sh\necho $$ $KORVEL_RESTARTED_FROM > \"$1.tmp\"\nmv \"$1.tmp\" \"$1\"\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);

        bool terminated = false;
        ApplicationRestarter::restart({script, {marker}, [&] { terminated = true; }});
        QTRY_VERIFY_WITH_TIMEOUT(terminated, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) && QFileInfo(marker).size() > 0, 10000);
        QFile pidFile(marker);
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QList<QByteArray> pids = pidFile.readAll().trimmed().split(' ');
        // If the variable were not set, the shell would echo a single number and the split would
        // give one element.
        QCOMPARE(pids.size(), 2);
        QVERIFY(pids[0].toLongLong() > 0);
        QVERIFY(pids[0].toLongLong() != QCoreApplication::applicationPid());
        // The new instance knows which one it replaces, so it does not hand itself over to it.
        QCOMPARE(pids[1].toLongLong(), QCoreApplication::applicationPid());
    }

    void failedRestartLogsAndKeepsRunning() {
        bool terminated = false;
        ApplicationRestarter::restart(
            {QStringLiteral("/nonexistent/Korvel"), {}, [&] { terminated = true; }});
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("ERROR restart: 新实例启动失败 ")), 10000);
        // Checked after the log line has appeared, because before that the callback might simply
        // not have run yet.
        QVERIFY(!terminated);
    }
};

QTEST_GUILESS_MAIN(tst_AppLifecycle)
#include "tst_AppLifecycle.moc"

/*
 * Logs, flushes and exports while no log folder can be created, and checks that AppLog and
 * MetricKitReporter report this instead of failing.
 */
#include "Platform/Logging/AppLog.h"
#include "Platform/Logging/MetricKitReporter.h"

#include <QDir>
#include <QFile>
#include <QTest>

// With plain files where both log folders would go, file logging is off for the process and the
// other sinks carry on.
class tst_AppLogUnavailable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        const QString blocker = QDir::tempPath() + QStringLiteral("/blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // No folder can be created below a plain file. Both variables have to be set before the
        // first AppLog call, which looks the location up.
        qputenv("XDG_STATE_HOME", blocker.toUtf8());
        qputenv("XDG_DATA_HOME", blocker.toUtf8());
    }

    void fileLoggingIsOff() {
        QVERIFY(!AppLog::fileURL());
        QCOMPARE(AppLog::path(), QStringLiteral("(unavailable)"));
        AppLog::beginSession();
        AppLog::error(QStringLiteral("still logged"));
        AppLog::flush();
        QVERIFY(AppLog::archivedLogURLs().isEmpty());
        QVERIFY(QFileInfo(QDir::tempPath() + QStringLiteral("/blocker")).isFile());

        const QStringList elements = AppLog::exportContents().split(u'\n');
        // Five header lines, a blank one, the section heading and its placeholder. There is no
        // archive or MetricKit section.
        QCOMPARE(elements.size(), 8);
        QCOMPARE(elements[4], QStringLiteral("Log File: (unavailable)"));
        QCOMPARE(elements.mid(5), QStringList({QString(), "===== Current Log =====", "(empty)"}));
        QVERIFY(!MetricKitReporter::directoryURL());
    }
};

QTEST_GUILESS_MAIN(tst_AppLogUnavailable)
#include "tst_AppLogUnavailable.moc"

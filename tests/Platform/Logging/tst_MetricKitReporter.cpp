/*
 * Hands made-up payloads to MetricManager and checks the files that MetricKitReporter stores and
 * the summary lines it logs. The tests share one reporter, one folder and one list of entries, and
 * depend on their order: pastReportsAreStoredAtStart starts the reporter, and the next test counts
 * the file it left. settle() has to stand between a delivery and the checks on it.
 */
#include "Platform/Logging/MetricKitReporter.h"

#include "Host/SystemLog.h"
#include "Platform/Logging/AppLog.h"
#include "Platform/Logging/MetricKitPayloadPolicy.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimeZone>

class tst_MetricKitReporter : public QObject {
    Q_OBJECT

    QString m_folder;
    QByteArrayList m_entries;

    // A day in March 2026 in UTC. The five seconds are the 000005 in the file names below.
    static QDateTime at(int day, int hour = 0) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, 0, 5), QTimeZone::utc());
    }

    // The order matters: the reporter logs from its own queue, so that queue is emptied first and
    // the log's afterwards. The other way round, a summary logged in between could be missed.
    void settle() {
        MetricKitReporter::shared().queue().sync([] {});
        AppLog::flush();
    }

    QStringList files() const { return QDir(m_folder).entryList(QDir::Files, QDir::Name); }

    QByteArrayList summaries() const {
        QByteArrayList result;
        for (const QByteArray& entry : m_entries) {
            // The prefix is 25 characters long, so mid(25) leaves just the summary text.
            if (entry.startsWith("INFO  metrickit.received "))
                result << entry.mid(25);
        }
        return result;
    }

private Q_SLOTS:
    void initTestCase() {
        SystemLog::setSinkForTesting([this](int, const QByteArray& entry) { m_entries << entry; });
        m_folder = *MetricKitReporter::directoryURL();
        QCOMPARE(m_folder, QFileInfo(*AppLog::fileURL()).absolutePath() + QStringLiteral("/MetricKit"));
    }

    void policy() {
        // 01:30 in a zone 3600 seconds ahead of UTC is stamped as 00:30: file names do not depend
        // on the zone of the payload.
        const QDateTime local(QDate(2026, 3, 2), QTime(1, 30, 0), QTimeZone(3600));
        QCOMPARE(MetricKitPayloadPolicy::stamp(local), QStringLiteral("20260302-003000"));
        QCOMPARE(MetricKitPayloadPolicy::fileName(QStringLiteral("metric"), at(1), at(2)),
                 QStringLiteral("metric-20260301-000005-20260302-000005.json"));
        // The greatest names are kept: "m-2" and "m-1" sort after "d-9", which goes. With no more
        // names than the limit nothing is removed.
        QCOMPARE(MetricKitPayloadPolicy::filesToRemove({"m-2", "d-9", "m-1"}, 2), QStringList{"d-9"});
        QVERIFY(MetricKitPayloadPolicy::filesToRemove({"a", "b"}, 2).isEmpty());
    }

    void pastReportsAreStoredAtStart() {
        // Has to be set before start(), which picks up the reports that are already waiting.
        MetricManager::shared().setPastPayloads({{at(1), at(2), "{\"past\":1}"}}, {});
        MetricKitReporter::shared().start();
        settle();
        QCOMPARE(files(), QStringList{"metric-20260301-000005-20260302-000005.json"});
        QCOMPARE(summaries(), QByteArrayList{"1 份性能报告"});
    }

    void deliveriesAreDeduplicatedAndSummarised() {
        m_entries.clear();
        // An empty delivery logs no summary: the one expected below belongs to the second call.
        MetricManager::shared().deliver(QList<MetricPayload>{});
        // The first two cover the same range and therefore get the same file name. The first one
        // stored is kept, while the summary still counts three reports, with crashes and hangs
        // added up over them.
        MetricManager::shared().deliver(QList<DiagnosticPayload>{
            {at(3), at(4), "{\"crash\":1}", 1, 0},
            {at(3), at(4), "{\"same range\":1}", 0, 0},
            {at(5), at(6), "{\"hangs\":3}", 0, 3},
        });
        settle();
        QCOMPARE(summaries(), QByteArrayList{"3 份诊断报告（崩溃 1 / 卡顿 3）"});
        QFile first(m_folder + QStringLiteral("/diagnostic-20260303-000005-20260304-000005.json"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), QByteArray("{\"crash\":1}"));
        // Two diagnostic files and the metric file of the previous test.
        QCOMPARE(files().size(), 3);
    }

    void keepsTheTwentyGreatestNames() {
        QDir(m_folder).removeRecursively();
        QDir().mkpath(m_folder);
        // metric-202500 to metric-202523, and the delivery below adds a 25th report. Five have to
        // go: the diagnostic, since d sorts before m, and 00 to 03. That leaves 04 to 23, with
        // keep.txt as the 21st file, as it is no report and is not counted.
        for (int i = 0; i < 24; ++i) {
            QFile file(m_folder + QStringLiteral("/metric-2025%1.json").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile other(m_folder + QStringLiteral("/keep.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        MetricManager::shared().deliver(QList<DiagnosticPayload>{{at(9), at(10), "{}", 0, 0}});
        settle();
        const QStringList names = files();
        QCOMPARE(names.size(), 21);
        QVERIFY(names.contains(QStringLiteral("keep.txt")));
        QVERIFY(!names.contains(QStringLiteral("diagnostic-20260309-000005-20260310-000005.json")));
        QCOMPARE(names.first(), QStringLiteral("keep.txt"));
        QCOMPARE(names.at(1), QStringLiteral("metric-202504.json"));
    }
};

QTEST_GUILESS_MAIN(tst_MetricKitReporter)
#include "tst_MetricKitReporter.moc"

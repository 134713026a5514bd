/*
 * Builds log folders by hand and compares the text from AppLog::exportContents(), split at
 * newlines, with a list of expected parts. init gives each test an empty folder, which writeFile
 * then fills. header supplies the lines that open an export, and exportElements returns the one
 * among them that depends on the clock, so that it can be checked by pattern and then used in the
 * comparison.
 */
#include "Platform/Logging/AppLog.h"

#include "Host/Paths.h"
#include "Host/ProcessInfo.h"
#include "Host/SystemLog.h"
#include "Platform/Logging/MetricKitReporter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class tst_LogExport : public QObject {
    Q_OBJECT

    QString m_folder;

    void writeFile(const QString& name, const QByteArray& bytes) {
        // Creates the subfolder for names such as "MetricKit/a.json".
        QVERIFY(QDir().mkpath(QFileInfo(m_folder + u'/' + name).absolutePath()));
        QFile file(m_folder + u'/' + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The empty string at the end is the blank line before the first section.
    QStringList header(const QString& generated) const {
        return {QStringLiteral("Korvel Log Export"),
                generated,
                QStringLiteral("Version: 1.0.0 (1)"),
                QStringLiteral("OS: ") + ProcessInfo::operatingSystemVersionString(),
                QStringLiteral("Log File: ") + AppLog::path(),
                QString()};
    }

    // The export split into elements, with the generated line checked and returned separately.
    static QStringList exportElements(QString* generated) {
        const QStringList elements = AppLog::exportContents().split(u'\n');
        const QRegularExpression pattern(
            QStringLiteral("^Generated: \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"));
        // When the line is missing or malformed, *generated keeps its value. A caller that passes
        // an empty string can tell from it that the check failed.
        if (elements.size() > 1 && pattern.match(elements[1]).hasMatch())
            *generated = elements[1];
        return elements;
    }

private Q_SLOTS:
    void initTestCase() {
        SystemLog::setSinkForTesting([](int, const QByteArray&) {});
        QVERIFY(AppLog::fileURL());
        m_folder = QFileInfo(*AppLog::fileURL()).absolutePath();
    }

    void init() {
        // Queued lines are written first, so that none of them ends up in the new folder.
        AppLog::flush();
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
    }

    void fullFolder() {
        writeFile(QStringLiteral("Korvel-20250101-000000-aaaaaaaa.log"), "first archive\n");
        // Not valid UTF-8. The archive is then shown as "(empty)" as a whole, not with its
        // readable parts.
        writeFile(QStringLiteral("Korvel-20250102-000000-aaaaaaaa.log"), "bad \xff\xfe bytes\n");
        writeFile(QStringLiteral("Korvel.log"), "[2026-01-01T00:00:00Z] INFO  current\nsecond line");
        // 19996 characters in 20004 bytes of UTF-8. The excerpt is cut to the first 8000
        // characters, all of them b.
        const QString big = QString(19990, u'b') + QStringLiteral("é中文ab😀");
        writeFile(QStringLiteral("MetricKit/a.json"), "{\"a\":1}");
        writeFile(QStringLiteral("MetricKit/b.json"), big.toUtf8());
        writeFile(QStringLiteral("MetricKit/c.json"), "\xff\xff");
        writeFile(QStringLiteral("MetricKit/notes.txt"), "ignored");

        QString generated;
        const QStringList elements = exportElements(&generated);
        QVERIFY(!generated.isEmpty());
        QStringList expected = header(generated);
        // The first archive ends in a newline, which gives one empty part, and the blank line
        // between sections gives another. The current log has no final newline and so only one. Of
        // the payloads, a.json is listed but only the last two names get an excerpt, and notes.txt
        // is not counted.
        expected << "===== Archived Log: Korvel-20250101-000000-aaaaaaaa.log ====="
                 << "first archive"
                 << ""
                 << ""
                 << "===== Archived Log: Korvel-20250102-000000-aaaaaaaa.log ====="
                 << "(empty)"
                 << ""
                 << "===== Current Log ====="
                 << "[2026-01-01T00:00:00Z] INFO  current"
                 << "second line"
                 << ""
                 << "===== MetricKit Payloads (3) ====="
                 << "  a.json"
                 << "  b.json"
                 << "  c.json"
                 << ""
                 << "----- b.json (excerpt) -----" << QString(8000, u'b') << ""
                 << "----- c.json (excerpt) -----"
                 << "(unreadable)";
        QCOMPARE(elements, expected);
    }

    void excerptCountsVisibleCharacters() {
        // A flag is one visible character made of two code points, or four UTF-16 units. Of 8001
        // flags 8000 must be left; a cut after 8000 units would leave 2000.
        const QString flags = QStringLiteral("🇩🇪").repeated(8001);
        writeFile(QStringLiteral("MetricKit/only.json"), flags.toUtf8());
        QString generated;
        const QStringList elements = exportElements(&generated);
        QCOMPARE(elements.mid(elements.size() - 5),
                 QStringList({"===== MetricKit Payloads (1) =====", "  only.json", "",
                              "----- only.json (excerpt) -----", QStringLiteral("🇩🇪").repeated(8000)}));
    }

    void emptyFolder() {
        QString generated;
        QStringList elements = exportElements(&generated);
        QCOMPARE(elements, header(generated) << "===== Current Log ====="
                                             << "(empty)");
        // A log that exists but holds nothing gives an empty part, while a missing one gave
        // "(empty)" above. A MetricKit folder without payloads adds no section.
        writeFile(QStringLiteral("Korvel.log"), "");
        QDir().mkpath(m_folder + QStringLiteral("/MetricKit"));
        elements = exportElements(&generated);
        QCOMPARE(elements, header(generated) << "===== Current Log ====="
                                             << "");
    }

    void exportSeesEveryEarlierLine() {
        AppLog::info(QStringLiteral("just queued"));
        // No flush() before this: the export itself has to wait for queued lines.
        const QString text = AppLog::exportContents();
        QVERIFY(text.contains(QStringLiteral("INFO  just queued")));
        // The text may end in a newline only if it is the log line's own.
        QVERIFY(!text.endsWith(u'\n') || text.endsWith(QStringLiteral("just queued\n")));
    }
};

QTEST_GUILESS_MAIN(tst_LogExport)
#include "tst_LogExport.moc"

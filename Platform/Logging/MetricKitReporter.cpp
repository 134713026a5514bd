/*
 * Stores metric and diagnostic payloads as JSON files in a folder beside the log and quotes them
 * in the log export. Both didReceive() overloads copy what they need into records and hand them to
 * persist(), which writes the files, trims the folder and logs a summary on the reporter's own
 * queue. exportSection() later lists the same folder and quotes from it. With no log file there is
 * no folder, and then nothing is stored or exported.
 */
#include "Platform/Logging/MetricKitReporter.h"

#include "Platform/Logging/AppLog.h"
#include "Platform/Logging/MetricKitPayloadPolicy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBoundaryFinder>

namespace {

constexpr int payloadFilesKept = 20;
constexpr int excerptCharacters = 8000;

// A folder that does not exist gives an empty list. The ending test also leaves out the temporary
// files of QSaveFile, whose names carry a further suffix after ".json".
QStringList payloadNames(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) { return !name.endsWith(QLatin1String(".json")); }),
                names.end());
    names.sort();
    return names;
}

// The first `count` characters as the user sees them (grapheme clusters).
QString leadingCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int i = 0; i < count; ++i) {
        // The text has fewer than `count` clusters, so it is returned whole.
        if (finder.toNextBoundary() < 0)
            return text;
    }
    return text.left(finder.position());
}

} // namespace

MetricKitReporter& MetricKitReporter::shared() {
    // Never deleted, so the pointer given to the metric manager stays valid until the process
    // ends.
    static MetricKitReporter* reporter = new MetricKitReporter;
    return *reporter;
}

void MetricKitReporter::start() {
    MetricManager& manager = MetricManager::shared();
    // Subscribing before reading the past payloads leaves no gap between the two; a payload that
    // comes both ways is stored once, as persist() skips names that exist.
    manager.addSubscriber(this);
    didReceive(manager.pastPayloads());
    didReceive(manager.pastDiagnosticPayloads());
}

void MetricKitReporter::didReceive(const QList<MetricPayload>& payloads) {
    if (payloads.isEmpty())
        return;
    QList<Record> records;
    for (const MetricPayload& payload : payloads)
        records.append({payload.timeStampBegin, payload.timeStampEnd, payload.jsonRepresentation});
    persist(records, QStringLiteral("metric"),
            QString::number(payloads.size()) + QStringLiteral(" 份性能报告"));
}

void MetricKitReporter::didReceive(const QList<DiagnosticPayload>& payloads) {
    if (payloads.isEmpty())
        return;
    QList<Record> records;
    int crashes = 0;
    int hangs = 0;
    for (const DiagnosticPayload& payload : payloads) {
        records.append({payload.timeStampBegin, payload.timeStampEnd, payload.jsonRepresentation});
        // Summed over the payloads: two of them with 1 and 2 crashes are reported as 3.
        crashes += payload.crashDiagnostics;
        hangs += payload.hangDiagnostics;
    }
    persist(
        records, QStringLiteral("diagnostic"),
        QStringLiteral("%1 份诊断报告（崩溃 %2 / 卡顿 %3）").arg(payloads.size()).arg(crashes).arg(hangs));
}

void MetricKitReporter::persist(QList<Record> records, QString kind, QString summary) {
    // The block owns its data and does not capture the reporter, so the caller's lists may go away
    // before it runs.
    m_queue.async([records = std::move(records), kind = std::move(kind), summary = std::move(summary)] {
        const std::optional<QString> folder = directoryURL();
        if (!folder)
            return;
        QDir().mkpath(*folder);
        for (const Record& record : records) {
            const QString path =
                *folder + u'/' + MetricKitPayloadPolicy::fileName(kind, record.begin, record.end);
            if (QFileInfo::exists(path))
                continue;
            // commit() renames a finished temporary file into place, so a reader does not find
            // half a payload under the final name.
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(record.json);
                file.commit();
            }
        }
        // Trimmed after writing, so the new files count towards the 20 kept.
        for (const QString& name :
             MetricKitPayloadPolicy::filesToRemove(payloadNames(*folder), payloadFilesKept))
            QFile::remove(*folder + u'/' + name);
        AppLog::info(QStringLiteral("metrickit.received ") + summary);
    });
}

std::optional<QString> MetricKitReporter::directoryURL() {
    const std::optional<QString> logFile = AppLog::fileURL();
    if (!logFile)
        return std::nullopt;
    return QFileInfo(*logFile).absolutePath() + QStringLiteral("/MetricKit");
}

// Runs on the log queue when exportContents() calls it, so it must not call anything that waits
// for that queue, such as AppLog::flush().
QString MetricKitReporter::exportSection() const {
    const std::optional<QString> folder = directoryURL();
    if (!folder || !QFileInfo(*folder).isDir())
        return {};
    const QStringList names = payloadNames(*folder);
    if (names.isEmpty())
        return {};
    QStringList elements{QStringLiteral("===== MetricKit Payloads (%1) =====").arg(names.size())};
    for (const QString& name : names)
        elements << QStringLiteral("  ") + name;
    // Takes the last two names in sort order: 5 names start at index 3, while a single name would
    // give -1, which max() raises to 0.
    for (const QString& name : names.mid(std::max<qsizetype>(0, names.size() - 2))) {
        elements << QString() << QStringLiteral("----- ") + name + QStringLiteral(" (excerpt) -----");
        const std::optional<QString> text = AppLog::readLog(*folder + u'/' + name);
        elements << (text ? leadingCharacters(*text, excerptCharacters) : QStringLiteral("(unreadable)"));
    }
    return elements.join(u'\n');
}

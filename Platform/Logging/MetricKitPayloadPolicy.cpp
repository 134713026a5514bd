/*
 * Gives payload files names that sort by begin time within one kind, so that filesToRemove() can
 * choose by name alone.
 */
#include "Platform/Logging/MetricKitPayloadPolicy.h"

#include <QTimeZone>

namespace MetricKitPayloadPolicy {

// Converted to UTC first, so a change of the local clock or zone cannot reorder names.
QString stamp(const QDateTime& time) {
    return time.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

QString fileName(const QString& kind, const QDateTime& begin, const QDateTime& end) {
    return kind + u'-' + stamp(begin) + u'-' + stamp(end) + QStringLiteral(".json");
}

QStringList filesToRemove(QStringList existing, int keep) {
    if (existing.size() <= keep)
        return {};
    existing.sort();
    // With 23 names and `keep` 20, the first 3 go.
    return existing.first(existing.size() - keep);
}

} // namespace MetricKitPayloadPolicy

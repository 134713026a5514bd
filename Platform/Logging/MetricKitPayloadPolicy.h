#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Names and retention of the stored metric payload files.
namespace MetricKitPayloadPolicy {

// "yyyyMMdd-HHmmss" in UTC.
QString stamp(const QDateTime& time);
// kind + "-" + stamp(begin) + "-" + stamp(end) + ".json".
QString fileName(const QString& kind, const QDateTime& begin, const QDateTime& end);
// The names to delete so that `keep` remain: the smallest names, in ascending order.
QStringList filesToRemove(QStringList existing, int keep);

} // namespace MetricKitPayloadPolicy

#pragma once

#include "Host/Dispatch.h"
#include "Host/MetricPayloads.h"

#include <QString>

#include <optional>

// Stores every metric and diagnostic report as a JSON file in the log folder's "MetricKit" folder,
// keeps the 20 greatest names and logs a one-line summary. Lives for the whole process.
class MetricKitReporter : public MetricPayloadSubscriber {
public:
    static MetricKitReporter& shared();

    // Subscribes to the metric manager and stores the reports it still holds. Main thread, once.
    void start();

    void didReceive(const QList<MetricPayload>& payloads) override;
    void didReceive(const QList<DiagnosticPayload>& payloads) override;

    // The log folder + "MetricKit"; none without a log file.
    static std::optional<QString> directoryURL();

    // The payload section of the log export; empty when there is nothing to show.
    QString exportSection() const;

    // The queue that writes the payload files ("com.korvel.metrickit").
    DispatchQueue& queue() { return m_queue; }

private:
    struct Record {
        QDateTime begin;
        QDateTime end;
        QByteArray json;
    };

    MetricKitReporter() = default;
    void persist(QList<Record> records, QString kind, QString summary);

    DispatchQueue m_queue{QStringLiteral("com.korvel.metrickit")};
};

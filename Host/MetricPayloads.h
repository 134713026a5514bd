#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <mutex>
#include <vector>

// The system's daily metric and diagnostic reports. This desktop produces none, so the manager
// delivers nothing by itself; tests (and any future source) hand reports in through deliver() and
// setPastPayloads().
struct MetricPayload {
    QDateTime timeStampBegin;
    QDateTime timeStampEnd;
    QByteArray jsonRepresentation;
};

struct DiagnosticPayload {
    QDateTime timeStampBegin;
    QDateTime timeStampEnd;
    QByteArray jsonRepresentation;
    // The number of crash and hang diagnostics in the report (0 when it has no such list).
    int crashDiagnostics = 0;
    int hangDiagnostics = 0;
};

class MetricPayloadSubscriber {
public:
    virtual ~MetricPayloadSubscriber() = default;
    virtual void didReceive(const QList<MetricPayload>& payloads) = 0;
    virtual void didReceive(const QList<DiagnosticPayload>& payloads) = 0;
};

class MetricManager {
public:
    static MetricManager& shared();

    // Subscribers are called on the delivering thread; they must outlive the manager.
    void addSubscriber(MetricPayloadSubscriber* subscriber);

    // The reports delivered before the program subscribed.
    QList<MetricPayload> pastPayloads() const;
    QList<DiagnosticPayload> pastDiagnosticPayloads() const;

    void setPastPayloads(const QList<MetricPayload>& metrics, const QList<DiagnosticPayload>& diagnostics);
    void deliver(const QList<MetricPayload>& payloads);
    void deliver(const QList<DiagnosticPayload>& payloads);

private:
    std::vector<MetricPayloadSubscriber*> subscribers() const;

    mutable std::mutex m_mutex;
    std::vector<MetricPayloadSubscriber*> m_subscribers;
    QList<MetricPayload> m_pastMetrics;
    QList<DiagnosticPayload> m_pastDiagnostics;
};

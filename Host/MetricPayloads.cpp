/*
 * Keeps subscribers and past reports behind one mutex and passes new reports on to the
 * subscribers. Delivery works on a copy of the subscriber list and calls out with the mutex
 * released, so a subscriber may call back into the manager without deadlocking.
 */
#include "Host/MetricPayloads.h"

MetricManager& MetricManager::shared() {
    static MetricManager manager;
    return manager;
}

void MetricManager::addSubscriber(MetricPayloadSubscriber* subscriber) {
    std::lock_guard lock(m_mutex);
    m_subscribers.push_back(subscriber);
}

QList<MetricPayload> MetricManager::pastPayloads() const {
    std::lock_guard lock(m_mutex);
    return m_pastMetrics;
}

QList<DiagnosticPayload> MetricManager::pastDiagnosticPayloads() const {
    std::lock_guard lock(m_mutex);
    return m_pastDiagnostics;
}

void MetricManager::setPastPayloads(const QList<MetricPayload>& metrics,
                                    const QList<DiagnosticPayload>& diagnostics) {
    // Both lists change under one lock. Subscribers are not told, and deliver() does not add to
    // these lists.
    std::lock_guard lock(m_mutex);
    m_pastMetrics = metrics;
    m_pastDiagnostics = diagnostics;
}

std::vector<MetricPayloadSubscriber*> MetricManager::subscribers() const {
    std::lock_guard lock(m_mutex);
    return m_subscribers;
}

void MetricManager::deliver(const QList<MetricPayload>& payloads) {
    for (MetricPayloadSubscriber* subscriber : subscribers())
        subscriber->didReceive(payloads);
}

void MetricManager::deliver(const QList<DiagnosticPayload>& payloads) {
    for (MetricPayloadSubscriber* subscriber : subscribers())
        subscriber->didReceive(payloads);
}

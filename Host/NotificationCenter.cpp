/*
 * Keeps observers in the order they were added and calls those whose name matches a post. Handlers
 * run on copies after the mutex is released, so they may add or remove observers, or post again,
 * without deadlocking.
 */
#include "Host/NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const QString& name, QObject* context,
                                                          Handler handler) {
    std::lock_guard lock(m_mutex);
    const Token token = m_nextToken++;
    // A null QPointer alone could mean "no context" or "context destroyed", so the flag records
    // which was meant.
    m_observers.push_back({token, name, context != nullptr, context, std::move(handler)});
    return token;
}

void NotificationCenter::removeObserver(Token token) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [token](const Observer& o) { return o.token == token; });
}

void NotificationCenter::post(const QString& name, QObject* object, const QVariantMap& userInfo) {
    std::vector<Observer> matching;
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_observers, [](const Observer& o) { return o.hasContext && !o.context; });
        for (const Observer& o : m_observers) {
            if (o.name == name)
                matching.push_back(o);
        }
    }
    const Notification notification{name, object, userInfo};
    for (const Observer& o : matching) {
        // Checked again because an earlier handler in this same post may have destroyed the
        // context.
        if (o.hasContext && !o.context)
            continue;
        o.handler(notification);
    }
}

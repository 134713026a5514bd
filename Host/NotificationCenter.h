#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <mutex>
#include <vector>

struct Notification {
    QString name;
    QObject* object = nullptr;
    QVariantMap userInfo;
};

// Posts named notifications to the observers of that name. Delivery is synchronous, on the posting
// thread, in the order observers were added.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using Token = quint64;

    static NotificationCenter& defaultCenter();

    // `context` bounds the observation's life: once it is destroyed the handler is never called
    // again. A null context lives until removeObserver.
    Token addObserver(const QString& name, QObject* context, Handler handler);
    void removeObserver(Token token);

    void post(const QString& name, QObject* object = nullptr, const QVariantMap& userInfo = {});

private:
    struct Observer {
        Token token;
        QString name;
        bool hasContext;
        QPointer<QObject> context;
        Handler handler;
    };
    std::mutex m_mutex;
    std::vector<Observer> m_observers;
    Token m_nextToken = 1;
};

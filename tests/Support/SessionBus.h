#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// A D-Bus session bus of the test's own (a dbus-daemon it starts), made this process's session bus
// before the first use of QDBusConnection::sessionBus(). Construct it first in the test.
class SessionBus {
public:
    SessionBus();
    ~SessionBus();

    bool isValid() const { return !m_address.isEmpty(); }
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// A desktop notification service on a session bus, as a desktop runs one: it takes the name
// org.freedesktop.Notifications and records every notification it is asked to show.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notification {
        QString appName;
        QString summary;
        QString body;
    };

    // Registers on its own connection to `address`; false when the name cannot be had.
    bool start(const QString& address);
    ~NotificationService() override;

    QList<Notification> received;

public Q_SLOTS:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout);
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    std::unique_ptr<QDBusConnection> m_connection;
};

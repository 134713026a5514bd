/*
 * Runs a private D-Bus daemon for a test and a notification service that can join it. The daemon
 * prints its address, which is stored and exported to this process's environment; the service is
 * given an address in start(), so the bus has to be up by then.
 */
#include "Support/SessionBus.h"

#include <QDBusConnectionInterface>

SessionBus::SessionBus() {
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000))
        return;
    // Waits for a whole line, as the address could arrive in pieces. If the daemon exits without
    // output, the address stays empty and isValid() is false.
    while (m_daemon.state() == QProcess::Running && !m_daemon.canReadLine())
        m_daemon.waitForReadyRead(10000);
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
}

SessionBus::~SessionBus() {
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
    m_daemon.waitForFinished();
}

bool NotificationService::start(const QString& address) {
    m_connection = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(address, QStringLiteral("notification-service")));
    // The object is registered before the name, so a client that sees the name finds the object
    // already there.
    return m_connection->isConnected() &&
           m_connection->registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                        QDBusConnection::ExportAllSlots) &&
           m_connection->registerService(QStringLiteral("org.freedesktop.Notifications"));
}

NotificationService::~NotificationService() {
    if (m_connection) {
        m_connection->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("notification-service"));
    }
}

// Ids are 1, 2, 3 in order of arrival. The replaced id is ignored, so a replacement is recorded as
// a further entry.
uint NotificationService::Notify(const QString& appName, uint, const QString&, const QString& summary,
                                 const QString& body, const QStringList&, const QVariantMap&, int) {
    received.append({appName, summary, body});
    return uint(received.size());
}

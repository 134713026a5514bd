/*
 * Posts a desktop notification over D-Bus in two steps: a check that the service's name is owned
 * or can be activated, then a Notify call that is sent without waiting for a reply. True therefore
 * means that the message was handed to the bus, not that the desktop showed it.
 */
#include "Host/DesktopNotification.h"

#include "Host/HostLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace DesktopNotification {

namespace {

bool isServiceAvailable(const QDBusConnection& bus) {
    QDBusConnectionInterface* interface = bus.interface();
    if (!interface)
        return false;
    const QString name = QLatin1String(serviceName);
    // An activatable name counts as well, since the bus starts such a service when a message for
    // it arrives.
    return interface->isServiceRegistered(name).value() ||
           interface->activatableServiceNames().value().contains(name);
}

} // namespace

bool post(const QString& summary, const QString& body) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !isServiceAvailable(bus)) {
        HostLog::info(QStringLiteral("notification: no notification service on the session bus"));
        return false;
    }
    // The C++ type of each argument decides its D-Bus type, hence the explicit uint and int.
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(serviceName),
                                                       QStringLiteral("/org/freedesktop/Notifications"),
                                                       QLatin1String(serviceName), QStringLiteral("Notify"));
    // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout)
    call << QCoreApplication::applicationName() << uint(0) << QStringLiteral("dialog-warning") << summary
         << body << QStringList() << QVariantMap() << int(-1);
    if (!bus.send(call)) {
        HostLog::error(QStringLiteral("notification: cannot send: ") + bus.lastError().message());
        return false;
    }
    HostLog::info(QStringLiteral("notification: posted"));
    return true;
}

} // namespace DesktopNotification

#pragma once

#include <QString>

// A notification on the desktop, through the notification service of the session bus
// (org.freedesktop.Notifications), which the desktop shows beside its other notifications.
namespace DesktopNotification {

inline constexpr char serviceName[] = "org.freedesktop.Notifications";

// Asks the service to show `summary` and `body` under the program's name, without waiting for it.
// False (logged) when there is no session bus or no notification service runs or can be started on
// it.
bool post(const QString& summary, const QString& body);

} // namespace DesktopNotification

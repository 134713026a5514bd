/*
 * Matches a switch as a whole, case-sensitive argument; the one-argument form supplies the running
 * program's arguments and environment.
 */
#include "Platform/AppLifecycle/DevLaunchFlags.h"

#include <QCoreApplication>

namespace DevLaunchFlags {

bool isOn(const QString& flag, const QStringList& arguments, const QByteArray& devValue) {
    return devValue == "1" && arguments.contains(flag);
}

bool isOn(const QString& flag) {
    return isOn(flag, QCoreApplication::arguments(), qgetenv("KORVEL_DEV"));
}

} // namespace DevLaunchFlags

#pragma once

#include <QString>
#include <QStringList>

// Developer switches on the command line ("--reset", "--gesture"). A switch counts only while the
// environment variable KORVEL_DEV is exactly "1".
namespace DevLaunchFlags {

bool isOn(const QString& flag);

// The same test over explicit arguments and environment value, for callers that hold them.
bool isOn(const QString& flag, const QStringList& arguments, const QByteArray& devValue);

} // namespace DevLaunchFlags

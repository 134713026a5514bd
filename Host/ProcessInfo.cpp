/*
 * Joins Qt's product name and kernel version into one line of text.
 */
#include "Host/ProcessInfo.h"

#include <QSysInfo>

namespace ProcessInfo {

QString operatingSystemVersionString() {
    return QSysInfo::prettyProductName() + QStringLiteral(" (kernel ") + QSysInfo::kernelVersion() + u')';
}

} // namespace ProcessInfo

/*
 * Scans the input devices under /dev/input until one opens for reading and proves to be a
 * touchpad; unreadable devices are skipped.
 */
#include "Host/ListenEventAccess.h"

#include "Host/TouchEventTap/TouchpadDevice.h"

#include <QDir>

#include <fcntl.h>
#include <unistd.h>

namespace ListenEventAccess {

bool preflight() {
    // Device nodes are neither regular files nor folders, so without QDir::System the listing
    // would leave them out.
    const QStringList devices =
        QDir(QStringLiteral("/dev/input")).entryList({QStringLiteral("event*")}, QDir::System);
    for (const QString& name : devices) {
        const QByteArray path = QStringLiteral("/dev/input/%1").arg(name).toLocal8Bit();
        const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        const bool touchpad = TouchpadDevice::isTouchpad(fd);
        close(fd);
        if (touchpad)
            return true;
    }
    return false;
}

} // namespace ListenEventAccess

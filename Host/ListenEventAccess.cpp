#include "Host/ListenEventAccess.h"

#include <QDir>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr size_t bitsToBytes(int bits) {
    return size_t(bits + 7) / 8;
}

bool testBit(const unsigned char* bits, int bit) {
    return bits[bit / 8] & (1u << (bit % 8));
}

// A touchpad reports multi-touch positions and finger tools and is a pointer, not a touch screen.
bool isTouchpad(int fd) {
    unsigned char abs[bitsToBytes(ABS_MAX + 1)] = {};
    unsigned char keys[bitsToBytes(KEY_MAX + 1)] = {};
    unsigned char props[bitsToBytes(INPUT_PROP_MAX + 1)] = {};
    if (ioctl(fd, EVIOCGBIT(EV_ABS, sizeof(abs)), abs) < 0 ||
        ioctl(fd, EVIOCGBIT(EV_KEY, sizeof(keys)), keys) < 0)
        return false;
    if (ioctl(fd, EVIOCGPROP(sizeof(props)), props) < 0)
        return false;
    return testBit(abs, ABS_MT_POSITION_X) && testBit(keys, BTN_TOOL_FINGER) &&
           !testBit(props, INPUT_PROP_DIRECT);
}

} // namespace

namespace ListenEventAccess {

bool preflight() {
    const QStringList devices =
        QDir(QStringLiteral("/dev/input")).entryList({QStringLiteral("event*")}, QDir::System);
    for (const QString& name : devices) {
        const QByteArray path = QStringLiteral("/dev/input/%1").arg(name).toLocal8Bit();
        const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        const bool touchpad = isTouchpad(fd);
        close(fd);
        if (touchpad)
            return true;
    }
    return false;
}

} // namespace ListenEventAccess

/*
 * Owns one touchpad's descriptor and libevdev handle and turns its events into callbacks. open()
 * checks the device, and the constructor copies the current finger state into the decoder before
 * events are read. After that the notifier drives readAvailable(), which passes each event through
 * deliver() and handles lost events and the end of the device.
 */
#include "Host/TouchEventTap/EvdevTouchSource.h"

#include "Host/TouchEventTap/TouchpadDevice.h"

#include <QSocketNotifier>

#include <libevdev/libevdev.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::optional<TouchpadAxes> axesOf(libevdev* device) {
    const input_absinfo* x = libevdev_get_abs_info(device, ABS_MT_POSITION_X);
    const input_absinfo* y = libevdev_get_abs_info(device, ABS_MT_POSITION_Y);
    if (!x || !y)
        return std::nullopt;
    const int slots = libevdev_get_num_slots(device);
    // libevdev reports -1 for a device without slots; it is treated as having one.
    const TouchpadAxes axes{x->minimum, x->maximum, y->minimum, y->maximum, slots > 0 ? slots : 1};
    if (!axes.isUsable())
        return std::nullopt;
    return axes;
}

} // namespace

std::unique_ptr<EvdevTouchSource> EvdevTouchSource::open(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    libevdev* device = nullptr;
    if (!TouchpadDevice::isTouchpad(fd) || libevdev_new_from_fd(fd, &device) < 0) {
        ::close(fd);
        return nullptr;
    }
    const std::optional<TouchpadAxes> axes = axesOf(device);
    // Event devices stamp events with the wall clock by default, which can jump when the time is
    // set.
    if (!axes || libevdev_set_clock_id(device, CLOCK_MONOTONIC) < 0) {
        // libevdev_free() does not close the descriptor, so that is a separate step.
        libevdev_free(device);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<EvdevTouchSource>(new EvdevTouchSource(path, fd, device, *axes));
}

EvdevTouchSource::EvdevTouchSource(QString path, int fd, libevdev* device, TouchpadAxes axes)
    : m_path(std::move(path))
    , m_fd(fd)
    , m_device(device)
    , m_decoder(axes) {
    // Fingers already down when the device opens are known to libevdev, not yet to the decoder.
    for (int slot = 0; slot < axes.slotCount; ++slot) {
        m_decoder.setSlot(slot, libevdev_get_slot_value(device, slot, ABS_MT_TRACKING_ID),
                          libevdev_get_slot_value(device, slot, ABS_MT_POSITION_X),
                          libevdev_get_slot_value(device, slot, ABS_MT_POSITION_Y));
    }
    // A current slot of -1, as libevdev gives for a device without slots, becomes slot 0.
    m_decoder.setCurrentSlot(std::max(libevdev_get_current_slot(device), 0));
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EvdevTouchSource::readAvailable);
}

EvdevTouchSource::~EvdevTouchSource() {
    close();
}

// Releases in the order of use: the notifier stops watching, libevdev lets go of the descriptor,
// then it is closed. Each member is reset, so the destructor may call this again after a read
// error has done so.
void EvdevTouchSource::close() {
    if (m_notifier) {
        // Closing may happen inside the notifier's own signal.
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_device) {
        libevdev_free(m_device);
        m_device = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void EvdevTouchSource::deliver(const input_event& event) {
    if (std::optional<MultitouchFrameDecoder::Output> output = m_decoder.feed(event)) {
        // The listener hears of the gap before it gets the first frame after it.
        if (output->resynced)
            onResync();
        onFrame(output->frame);
    }
}

void EvdevTouchSource::readAvailable() {
    // Reads until -EAGAIN, because libevdev takes events from the descriptor in batches. Events
    // left in its queue would not make the notifier fire again.
    while (m_device) {
        input_event event{};
        const int status = libevdev_next_event(m_device, LIBEVDEV_READ_FLAG_NORMAL, &event);
        if (status == LIBEVDEV_READ_STATUS_SUCCESS) {
            deliver(event);
        } else if (status == LIBEVDEV_READ_STATUS_SYNC) {
            // `event` is the SYN_DROPPED; the device's state follows as sync events.
            deliver(event);
            readSyncEvents();
        } else if (status == -EAGAIN) {
            return;
        } else {
            // -ENODEV (unplugged) or another read error: this device is done.
            close();
            // Called after close(), so the owner gets a source that has already released its
            // device, and nothing here is used afterwards.
            onGone();
            return;
        }
    }
}

void EvdevTouchSource::readSyncEvents() {
    input_event event{};
    // Ends when libevdev has no sync event left. Their closing SYN_REPORT completes the frame the
    // decoder marks as resynced, and normal reading then goes on.
    while (m_device &&
           libevdev_next_event(m_device, LIBEVDEV_READ_FLAG_SYNC, &event) == LIBEVDEV_READ_STATUS_SYNC)
        deliver(event);
}

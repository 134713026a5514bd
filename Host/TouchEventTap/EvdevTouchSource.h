#pragma once

#include "Host/TouchEventTap/MultitouchFrameDecoder.h"
#include "Host/TouchEventTap/TouchFrame.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;
struct libevdev;

// One touchpad's event device, read through libevdev: opened read-only and non-blocking, never
// grabbed, read on the main thread when a socket notifier says events are waiting, and decoded into
// frames. Event times are read on the monotonic clock.
class EvdevTouchSource : public QObject {
    Q_OBJECT

public:
    // The device at `path` when it can be opened and is a touchpad with usable axes; else nullptr.
    static std::unique_ptr<EvdevTouchSource> open(const QString& path);
    ~EvdevTouchSource() override;

    const QString& path() const { return m_path; }

    std::function<void(const TouchFrame&)> onFrame = [](const TouchFrame&) {};
    std::function<void()> onResync = [] {};
    // The device went away (or cannot be read any more); it reads nothing more.
    std::function<void()> onGone = [] {};

private:
    EvdevTouchSource(QString path, int fd, libevdev* device, TouchpadAxes axes);
    void readAvailable();
    void readSyncEvents();
    void deliver(const input_event& event);
    void close();

    QString m_path;
    int m_fd = -1;
    libevdev* m_device = nullptr;
    MultitouchFrameDecoder m_decoder;
    QSocketNotifier* m_notifier = nullptr;
};

#pragma once

#include "Host/TouchEventTap/EvdevTouchSource.h"
#include "Host/TouchEventTap/TouchEventTap.h"
#include "Host/TouchEventTap/TouchpadDeviceScanner.h"

#include <QObject>

#include <memory>
#include <vector>

// The touch event tap over every readable touchpad: the ones present at install, then those plugged
// in (or made readable) later, also when there was none at install. A touchpad that goes away (unplugged, or
// unreadable) ends the touch sequence with a frame without fingers and is forgotten until it comes back. Main
// thread.
class EvdevTouchEventTap final : public QObject, public TouchEventTap {
    Q_OBJECT

public:
    explicit EvdevTouchEventTap(QString folder = QStringLiteral("/dev/input"));
    ~EvdevTouchEventTap() override;

    bool install() override;
    int openDeviceCount() const { return int(m_sources.size()); }

private:
    void openDevice(const QString& path);
    void forgetDevice(const QString& path);

    TouchpadDeviceScanner m_scanner;
    std::vector<std::unique_ptr<EvdevTouchSource>> m_sources;
};

#pragma once

#include "Host/ScreenHost.h"

// A screen layout played by the test: the screens (the first is the primary one) and the pointer.
// Changing the screens signals once on the next turn, as the real host does.
class FakeScreenHost : public ScreenHost {
public:
    explicit FakeScreenHost(QList<HostScreen> screens = {}, QPoint pointer = {})
        : m_screens(std::move(screens))
        , m_pointer(pointer) {}

    QList<HostScreen> screens() const override { return m_screens; }
    QPoint pointerLocation() const override { return m_pointer; }

    void setScreens(QList<HostScreen> screens) {
        m_screens = std::move(screens);
        scheduleScreensChanged();
    }
    void setPointer(QPoint pointer) { m_pointer = pointer; }

    // A screen at `origin` with a 25-point panel along its top.
    static HostScreen screen(const QString& name, QRect frame, int topPanel = 25) {
        return {name, frame, frame.adjusted(0, topPanel, 0, 0), 1, 60};
    }

private:
    QList<HostScreen> m_screens;
    QPoint m_pointer;
};

#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <cstdint>

// Tells a test that the application has read every X event the server queued for it so far: a
// property change on the root window, made on the application's own connection, comes back as an
// event behind them. A test that checks that an input had no effect waits for this instead of a
// fixed time. Needs the application on the X11 platform; main thread.
class X11Sentinel : public QAbstractNativeEventFilter {
public:
    X11Sentinel();
    ~X11Sentinel() override;

    X11Sentinel(const X11Sentinel&) = delete;
    X11Sentinel& operator=(const X11Sentinel&) = delete;

    // Runs the application's event loop until the sentinel's event has been read; false when it
    // does not come back within the display's wait.
    bool pass();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t m_atom = 0;
    std::uint32_t m_sent = 0;
    std::uint32_t m_seen = 0;
};

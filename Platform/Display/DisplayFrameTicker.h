#pragma once

#include "Platform/Display/SharedFrameLink.h"

#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// One animating object's handle on the shared frame link: while running, `onTick` is called once per
// display frame with the frame's time in seconds. Destroying a ticker unsubscribes it at once, so a
// released ticker never receives another frame and never keeps the link running. Main thread only.
class DisplayFrameTicker {
public:
    DisplayFrameTicker();
    ~DisplayFrameTicker();

    DisplayFrameTicker(const DisplayFrameTicker&) = delete;
    DisplayFrameTicker& operator=(const DisplayFrameTicker&) = delete;

    std::function<void(double timestamp)> onTick;

    // Subscribes to the shared link; a second start while running does nothing.
    void start();
    // Unsubscribes; does nothing when not running.
    void stop();
    bool isRunning() const { return m_token.has_value(); }

    // Replaces the shared link's screen provider: process-wide, not per ticker.
    void setScreenProvider(SharedFrameLink::ScreenProvider provider);

private:
    void tick(double timestamp);

    std::optional<QUuid> m_token;
    // Handlers copied for a frame hold this weakly, so a ticker destroyed by an earlier handler of
    // the same frame is not called.
    std::shared_ptr<DisplayFrameTicker*> m_self;
};

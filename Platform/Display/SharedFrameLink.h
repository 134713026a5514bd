#pragma once

#include "Platform/Display/FrameSource.h"

#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QUuid>

#include <functional>
#include <memory>

// The one frame link of the process. While at least one subscriber is registered it runs one frame
// source on the main thread, at the refresh rate of the screen found when it started, and calls every
// subscriber once per frame with the frame's time (FrameClock seconds). With no subscriber nothing is
// scheduled. Main thread only.
class SharedFrameLink {
public:
    using Handler = std::function<void(double timestamp)>;
    using ScreenProvider = std::function<QScreen*()>;

    static SharedFrameLink& shared();

    // Registers a handler; the first one starts the link. Handlers are called in no particular order.
    QUuid subscribe(Handler handler);
    // Removes a handler (unknown ids are ignored); the last one stops the link.
    void unsubscribe(const QUuid& id);

    // Which screen's refresh rate a starting link uses. Defaults to the focused window's screen, else
    // the primary screen; answering none runs the fallback rate.
    void setScreenProvider(ScreenProvider provider);
    // Replaces the frame source (tests install one fired by hand). Only while the link is stopped.
    void setFrameSource(std::unique_ptr<FrameSource> source);

    bool isRunning() const { return m_running; }
    int subscriberCount() const { return int(m_entries.size()); }
    // The screen the running link is bound to (none while stopped or on the fallback rate).
    QScreen* boundScreen() const { return m_boundScreen; }

    // Frames per second without a screen: the primary screen's rate when it is 61 or more, else 60
    // (`primaryRate` is 0 without a primary screen).
    static double fallbackRate(double primaryRate);
    // Frames per second on `screen`, or the fallback rate when there is none.
    static double frameRate(const QScreen* screen);

private:
    SharedFrameLink();

    void startIfNeeded();
    void stopIfIdle();
    void tick();

    QHash<QUuid, Handler> m_entries;
    ScreenProvider m_screenProvider;
    std::unique_ptr<FrameSource> m_source;
    QPointer<QScreen> m_boundScreen;
    bool m_running = false;
};

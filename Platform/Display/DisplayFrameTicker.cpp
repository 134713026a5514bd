/*
 * Ties one object's callback to a subscription on the shared link. The token serves both as the
 * running flag and as the key for unsubscribing, and the link reaches the ticker through a weak
 * pointer.
 */
#include "Platform/Display/DisplayFrameTicker.h"

DisplayFrameTicker::DisplayFrameTicker()
    : m_self(std::make_shared<DisplayFrameTicker*>(this)) {}

DisplayFrameTicker::~DisplayFrameTicker() {
    stop();
}

void DisplayFrameTicker::start() {
    if (m_token)
        return;
    m_token = SharedFrameLink::shared().subscribe([weak = std::weak_ptr(m_self)](double timestamp) {
        if (const auto self = weak.lock())
            (*self)->tick(timestamp);
    });
}

void DisplayFrameTicker::stop() {
    if (!m_token)
        return;
    // Cleared before the link is called, so isRunning is already false by then.
    const QUuid token = *m_token;
    m_token.reset();
    SharedFrameLink::shared().unsubscribe(token);
}

void DisplayFrameTicker::setScreenProvider(SharedFrameLink::ScreenProvider provider) {
    SharedFrameLink::shared().setScreenProvider(std::move(provider));
}

void DisplayFrameTicker::tick(double timestamp) {
    if (onTick)
        onTick(timestamp);
}

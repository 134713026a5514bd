/*
 * Keeps one source per touchpad path and feeds the frames of them all into the tap's own
 * callbacks. Paths come from the scanner, first as a list and then as changes; a loss reported by
 * the scanner or by the source itself ends in forgetDevice().
 */
#include "Host/TouchEventTap/EvdevTouchEventTap.h"

#include "Host/HostLog.h"

#include <algorithm>

EvdevTouchEventTap::EvdevTouchEventTap(QString folder)
    : m_scanner(std::move(folder)) {
    m_scanner.onDeviceChanged = [this](const QString& path) { openDevice(path); };
    m_scanner.onDeviceRemoved = [this](const QString& path) { forgetDevice(path); };
}

EvdevTouchEventTap::~EvdevTouchEventTap() = default;

bool EvdevTouchEventTap::install() {
    for (const QString& path : m_scanner.devices())
        openDevice(path);
    // Touchpads plugged in or made readable later open as they come, also when none is readable now.
    if (!m_scanner.watch())
        return !m_sources.empty();
    if (m_sources.empty())
        HostLog::info(QStringLiteral("touch: no readable touchpad yet; watching for one"));
    return true;
}

void EvdevTouchEventTap::openDevice(const QString& path) {
    const bool isOpen = std::any_of(m_sources.begin(), m_sources.end(),
                                    [&path](const auto& source) { return source->path() == path; });
    // A second source on the same path would deliver every touch twice.
    if (isOpen)
        return;
    std::unique_ptr<EvdevTouchSource> source = EvdevTouchSource::open(path);
    // Passed over without a log line; a later change reported for this path tries again.
    if (!source)
        return;
    source->onFrame = [this](const TouchFrame& frame) { onFrame(frame); };
    source->onResync = [this] { onResync(); };
    source->onGone = [this, path] { forgetDevice(path); };
    HostLog::info(QStringLiteral("touch: opened ") + path);
    m_sources.push_back(std::move(source));
}

void EvdevTouchEventTap::forgetDevice(const QString& path) {
    const auto found = std::find_if(m_sources.begin(), m_sources.end(),
                                    [&path](const auto& source) { return source->path() == path; });
    // The scanner and the source may both report the same loss; the second report finds nothing
    // and sends no extra frame.
    if (found == m_sources.end())
        return;
    HostLog::info(QStringLiteral("touch: closed ") + path);
    // May be called from inside the source's own read.
    (*found)->deleteLater();
    // Ownership is given up before the erase, so the vector destroys an empty pointer and the
    // object is left to deleteLater().
    found->release();
    m_sources.erase(found);
    // Removed while fingers were down: the touch sequence ends here.
    onFrame({monotonicSeconds(), std::nullopt});
}

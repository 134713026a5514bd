/*
 * Forwards presentation options to the host and logs them, dropping calls that would change
 * nothing.
 */
#include "Window/ApplicationPresentationOptionsController.h"

#include "Host/PresentationOptionsHost.h"
#include "Platform/Logging/AppLog.h"

#include <QGuiApplication>

ApplicationPresentationOptionsController::ApplicationPresentationOptionsController(
    PresentationOptionsHost& host, std::function<bool()> isApplicationActive)
    : m_host(host)
    , m_isApplicationActive(std::move(isApplicationActive)) {
    // Without this fallback, apply would call an empty std::function and throw.
    if (!m_isApplicationActive)
        m_isApplicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
}

void ApplicationPresentationOptionsController::apply(PresentationOptions options) {
    const bool active = m_isApplicationActive();
    // The empty m_lastApplied equals no options, so the first call passes. Options sent while
    // inactive pass once more when active, then are dropped.
    if (m_lastApplied == options && (m_lastApplyWasActive || !active))
        return;
    m_lastApplied = options;
    m_lastApplyWasActive = active;
    m_host.setPresentationOptions(options);
    AppLog::info(QStringLiteral("presentationOptions: rawValue=%1 active=%2")
                     .arg(options.toInt())
                     .arg(active ? QStringLiteral("true") : QStringLiteral("false")));
}

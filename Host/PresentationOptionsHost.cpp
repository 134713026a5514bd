/*
 * Turns the presentation options into window-manager states on one target window. A new target,
 * new options and the target's return to the screen all lead to applyToTarget(), which works from
 * the stored options.
 */
#include "Host/PresentationOptionsHost.h"

#include "Host/HostLog.h"
#include "Host/X11WindowHost.h"

#include <QEvent>

PresentationOptionsHost::PresentationOptionsHost(X11WindowHost& windows, QObject* parent)
    : QObject(parent)
    , m_windows(windows) {}

void PresentationOptionsHost::setTargetWindow(QWindow* window) {
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = window;
    m_targetExposed = window && window->isExposed();
    if (window)
        window->installEventFilter(this);
    applyToTarget();
}

void PresentationOptionsHost::setPresentationOptions(PresentationOptions options) {
    // Logged only when the option goes from off to on, so setting it repeatedly does not fill the
    // log.
    if (options.testFlag(PresentationOption::hideMenuBar) &&
        !m_options.testFlag(PresentationOption::hideMenuBar))
        HostLog::info(QStringLiteral("presentationOptions: no application menu bar to hide on this desktop"));
    m_options = options;
    applyToTarget();
}

bool PresentationOptionsHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_target && event->type() == QEvent::Expose) {
        const bool exposed = m_target->isExposed();
        // Window managers drop these states when a window is withdrawn, so they are set again when
        // it reappears. Further expose events while it stays visible change nothing.
        if (exposed && !m_targetExposed)
            applyToTarget();
        m_targetExposed = exposed;
    }
    return false;
}

void PresentationOptionsHost::applyToTarget() {
    if (!m_target)
        return;
    const bool covers = m_options != PresentationOptions();
    m_windows.setNetWmState(m_target, X11WindowHost::NetWmState::fullscreen, covers);
    // A window with the stays-on-top hint remains above after the options are cleared; only its
    // fullscreen state goes.
    m_windows.setNetWmState(m_target, X11WindowHost::NetWmState::above,
                            covers || m_target->flags().testFlag(Qt::WindowStaysOnTopHint));
}

/*
 * Turns pinch reports into window opacity. applyGestureProgress sets a target, each tick moves the
 * displayed value towards it, and applyProgressVisual maps that value to an alpha for the fader,
 * which passes it on to present. finishGesture ends the preview with a fade and clears the
 * gesture's state at once, so the fade's completion relies only on the window, the callbacks and
 * the generation of its transition. The mode and the target rectangle are set together, and
 * nothing is drawn or completed without them.
 */
#include "Window/GesturePreviewController.h"

#include "Host/FrameClock.h"
#include "Platform/Display/FrameEasing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

GesturePreviewController::GesturePreviewController(QObject* parent)
    : QObject(parent) {
    m_fader.onChange = [this](double opacity) { present(opacity); };
    m_ticker.onTick = [this](double timestamp) { tick(timestamp); };
    // The launcher's own screen comes first, then the focused window's, then the primary one, so
    // frames can still be timed while there is no launcher window.
    m_ticker.setScreenProvider([self = QPointer(this)]() -> QScreen* {
        if (self && self->m_window && self->m_window->screen())
            return self->m_window->screen();
        if (QWindow* focused = QGuiApplication::focusWindow())
            return focused->screen();
        return QGuiApplication::primaryScreen();
    });
}

GesturePreviewController::~GesturePreviewController() = default;

double GesturePreviewController::previewAlpha(double progress) {
    // Progress 0.56 gives 0.44 / 0.88 = 0.5, and 0.08 gives a negative value that is raised to 0.
    // There is no upper clamp: callers must stay at or below 1.
    return std::max(0.0, (progress - 0.12) / 0.88);
}

void GesturePreviewController::setWindow(QWidget* window) {
    m_window = window;
    // A preview orders the window in without activating it; a completed show activates it.
    if (window)
        window->setAttribute(Qt::WA_ShowWithoutActivating);
    // A new window takes over the opacity the fader already shows, even in the middle of a fade.
    present(m_fader.presentedValue());
}

void GesturePreviewController::present(double opacity) {
    if (m_window)
        m_window->setWindowOpacity(opacity);
}

void GesturePreviewController::reset() {
    m_ticker.stop();
    m_mode.reset();
    m_targetRect.reset();
    m_committedAction.reset();
    m_continuityProgress.reset();
    m_madeVisible = false;
    m_activated = false;
    m_progress = 0;
    m_targetProgress = 0;
    m_displayedValue = 0;
    // The mode and the activation are cleared by now, so this leaves the opacity alone and a fade
    // that finishGesture has just started runs on undisturbed.
    applyProgressVisual();
}

// MARK: following a gesture

void GesturePreviewController::applyGestureProgress(ActivationGestureDirection direction, double progress) {
    if (!m_window)
        return;
    // The first report picks the mode from the window's visibility, not from the pinch. If the
    // direction disagrees, transitionModeIfNeeded switches the mode right away and
    // onTransitionBegin runs a second time.
    if (!m_mode) {
        m_mode = m_window->isVisible() ? Mode::hiding : Mode::showing;
        m_targetRect = currentTargetRect();
        if (onTransitionBegin)
            onTransitionBegin(*m_mode);
    }
    transitionModeIfNeeded(direction);
    // An onTransitionBegin handler that calls reset leaves both empty, which ends this report
    // here.
    if (!m_mode || !m_targetRect)
        return;
    const double resolved = resolvedProgress(direction, std::clamp(progress, 0.0, 1.0));
    // m_progress is what finishGesture judges; m_targetProgress is what tick eases towards.
    m_progress = resolved;
    m_targetProgress = resolved;
    // This latches: sliding back below the activation progress does not undo it, so finishGesture
    // still rolls the preview back.
    if (resolved >= activationProgress)
        m_activated = true;
    if (*m_mode == Mode::hiding) {
        if (direction == ActivationGestureDirection::pinchOut && m_window->isVisible() && m_activated &&
            m_window->geometry() != *m_targetRect)
            setWindowFrame(*m_targetRect);
    } else if (direction == ActivationGestureDirection::pinchIn && m_activated && !m_window->isVisible()) {
        // Remembered so that a rollback or cancel hides the window again.
        m_madeVisible = true;
        // Frame, corners and opacity are set before show, so the window does not appear in an old
        // place or fully opaque. The alpha is applied directly because applyProgressVisual does
        // nothing while the window is hidden; with a displayed value of 0 the window is mapped at
        // opacity 0.
        setWindowFrame(*m_targetRect);
        onCornerRadiusNeeded();
        applyPreviewVisual(previewAlpha(m_displayedValue));
        if (QWidget* focused = m_window->focusWidget())
            focused->clearFocus();
        // In front of everything, without activating the application yet (see setWindow).
        m_window->show();
        m_window->raise();
    }
    if (!m_ticker.isRunning()) {
        // Without a fresh start time, the first tick would measure its step from the previous
        // gesture and jump.
        m_lastTickAt = FrameClock::currentTime();
        m_ticker.start();
    }
}

void GesturePreviewController::transitionModeIfNeeded(ActivationGestureDirection direction) {
    std::optional<Mode> next;
    if (m_mode == Mode::hiding && direction == ActivationGestureDirection::pinchIn)
        next = Mode::showing;
    else if (m_mode == Mode::showing && direction == ActivationGestureDirection::pinchOut)
        next = Mode::hiding;
    if (!next)
        return;
    m_mode = next;
    if (onTransitionBegin)
        onTransitionBegin(*next);
    // A commit kept across the switch would count again if the pinch turned back to its first
    // direction.
    m_committedAction.reset();
    m_continuityProgress = m_displayedValue;
}

// Example: the mode changes while 0.3 is displayed, so the base is 0.3. A report of 0.1 yields
// 0.3; a report of 0.35 clears the base and yields 0.35. From then on reports pass unchanged, also
// when they fall below 0.3.
double GesturePreviewController::resolvedProgress(ActivationGestureDirection direction, double progress) {
    const double base = m_continuityProgress.value_or(0);
    const bool committedHide = m_committedAction == CommittedAction::hide && m_mode == Mode::hiding &&
                               direction == ActivationGestureDirection::pinchOut;
    const bool committedShow = m_committedAction == CommittedAction::show && m_mode == Mode::showing &&
                               direction == ActivationGestureDirection::pinchIn;
    // After a commit, further movement in its direction counts as complete.
    if (committedHide || committedShow)
        progress = 1;
    if (progress >= base) {
        m_continuityProgress.reset();
        return progress;
    }
    // After a change of mode the progress holds what was shown until the gesture catches up.
    return base;
}

void GesturePreviewController::registerCommit(CommittedAction action) {
    // A commit that does not fit the current mode, or comes when no preview runs, is ignored.
    if ((action == CommittedAction::show && m_mode == Mode::showing) ||
        (action == CommittedAction::hide && m_mode == Mode::hiding))
        m_committedAction = action;
}

void GesturePreviewController::tick(double timestamp) {
    if (!m_window || !m_mode || !m_targetRect)
        return;
    // A timestamp earlier than the last one counts as no time passed.
    const double dt = std::max(0.0, timestamp - m_lastTickAt);
    m_lastTickAt = timestamp;
    const double k = 0.7 * FrameEasing::factor(dt);
    // Covers the fraction k of the remaining distance: with k = 0.2, a value of 0.5 heading for 1
    // becomes 0.6.
    m_displayedValue += (m_targetProgress - m_displayedValue) * k;
    // Fractional steps alone would only creep closer, so the last stretch is jumped: 0.997 becomes
    // 1 when the target is 1.
    if (std::abs(m_targetProgress - m_displayedValue) < 0.004)
        m_displayedValue = m_targetProgress;
    applyProgressVisual();
}

void GesturePreviewController::finishGesture() {
    m_ticker.stop();
    if (!m_window)
        return;
    // Below the activation progress the preview has not touched the window, so there is nothing to
    // fade.
    if (!m_mode || !m_targetRect || !m_activated) {
        reset();
        return;
    }
    const bool committed = (m_committedAction == CommittedAction::show && m_mode == Mode::showing) ||
                           (m_committedAction == CommittedAction::hide && m_mode == Mode::hiding);
    // The finger progress decides, not the eased value that lags behind it: 0.55 completes even if
    // only 0.4 is displayed so far.
    const bool complete = committed || m_progress >= completionProgressThreshold;
    if (*m_mode == Mode::showing)
        finishShowing(complete);
    else
        finishHiding(complete);
    // Must come last, since finishShowing still reads m_madeVisible.
    reset();
}

// The fades that end a preview begin a window transition, so a show, hide or auto-hide that comes
// after them supersedes them.
void GesturePreviewController::finishShowing(bool complete) {
    if (complete) {
        activateOnCurrentSpace(m_window);
        animatePreviewVisual(1, BezierCurve::easeInOut(), std::nullopt,
                             guardedTransitionCompletion([this] { onFinalizeShown(); }));
        return;
    }
    // A rollback hides only a window that this preview itself put on screen.
    if (!m_madeVisible)
        return;
    // The window is hidden before its opacity returns to 1, otherwise it would flash at full
    // strength. The restored opacity is then in place for the next show.
    animatePreviewVisual(0, BezierCurve::easeInOut(), std::nullopt, guardedTransitionCompletion([this] {
                             if (m_window)
                                 m_window->hide();
                             applyPreviewVisual(1);
                             endWindowTransition();
                         }));
}

void GesturePreviewController::finishHiding(bool complete) {
    // The window is still mapped when the fade ends; what follows is left to onFinalizeHidden.
    if (complete) {
        animatePreviewVisual(0, BezierCurve::easeInOut(), std::nullopt,
                             guardedTransitionCompletion([this] { onFinalizeHidden(); }));
        return;
    }
    animatePreviewVisual(1, BezierCurve::easeInOut(), std::nullopt,
                         guardedTransitionCompletion([this] { endWindowTransition(); }));
}

void GesturePreviewController::cancel() {
    if (!m_window)
        return;
    // Works without a fade. With no target rectangle no preview has begun, so only the state is
    // cleared.
    if (m_targetRect) {
        setWindowFrame(*m_targetRect);
        applyPreviewVisual(1);
        if (m_madeVisible)
            m_window->hide();
    }
    reset();
}

void GesturePreviewController::beginShownPreview(const QRect& rect) {
    m_targetRect = rect;
    m_mode = Mode::showing;
    if (onTransitionBegin)
        onTransitionBegin(Mode::showing);
    m_madeVisible = true;
    // Counts as activated from the start, so applyProgressVisual draws without waiting for the
    // activation progress. A displayed value of 0 means alpha 0 here, and alpha 1 in
    // beginHiddenPreview, where the value is inverted.
    m_activated = true;
    m_targetProgress = 0;
    m_displayedValue = 0;
    applyProgressVisual();
}

void GesturePreviewController::beginHiddenPreview(const QRect& rect) {
    m_targetRect = rect;
    m_mode = Mode::hiding;
    if (onTransitionBegin)
        onTransitionBegin(Mode::hiding);
    m_activated = true;
    m_targetProgress = 0;
    m_displayedValue = 0;
    applyProgressVisual();
}

void GesturePreviewController::applyProgressVisual() {
    if (!m_activated || !m_mode || !m_window || !m_window->isVisible())
        return;
    // Hiding runs the same curve backwards: a displayed 0.5 gives (0.5 - 0.12) / 0.88, about 0.43,
    // and the window is fully transparent from a displayed 0.88 on.
    const double value = *m_mode == Mode::hiding ? 1 - m_displayedValue : m_displayedValue;
    applyPreviewVisual(previewAlpha(value));
}

void GesturePreviewController::animateShown(std::function<void()> completion) {
    animatePreviewVisual(previewAlpha(1), BezierCurve::easeInOut(), std::nullopt, std::move(completion));
}

void GesturePreviewController::animateHidden(std::function<void()> completion) {
    animatePreviewVisual(previewAlpha(0), BezierCurve::easeInOut(), std::nullopt, std::move(completion));
}

void GesturePreviewController::animatePreviewVisual(double alpha, BezierCurve timing,
                                                    std::optional<double> duration,
                                                    std::function<void()> completion) {
    if (!m_window) {
        if (completion)
            completion();
        return;
    }
    m_fader.fade(alpha, timing, duration, std::move(completion));
}

void GesturePreviewController::applyPreviewVisual(double alpha) {
    if (m_window)
        m_fader.setModelValue(alpha);
}

void GesturePreviewController::resetContentLayer() {
    applyPreviewVisual(1);
}

std::function<void()> GesturePreviewController::guardedTransitionCompletion(std::function<void()> action) {
    // The transition begins while the completion is being built, so before the fade it is passed
    // to starts. Any transition begun later makes this generation stale, and the action is then
    // skipped, as it is once this object is destroyed.
    const std::uint64_t generation = beginWindowTransition();
    return [self = QPointer(this), generation, action = std::move(action)] {
        if (self && self->isTransitionCurrent(generation))
            action();
    };
}

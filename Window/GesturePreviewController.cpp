#include "Window/GesturePreviewController.h"

#include <algorithm>

GesturePreviewController::GesturePreviewController(QObject* parent)
    : QObject(parent) {
    m_fader.onChange = [this](double opacity) { present(opacity); };
}

GesturePreviewController::~GesturePreviewController() = default;

double GesturePreviewController::previewAlpha(double progress) {
    return std::max(0.0, (progress - 0.12) / 0.88);
}

void GesturePreviewController::setWindow(QWidget* window) {
    m_window = window;
    present(m_fader.presentedValue());
}

void GesturePreviewController::present(double opacity) {
    if (m_window)
        m_window->setWindowOpacity(opacity);
}

void GesturePreviewController::reset() {
    m_mode.reset();
    m_targetRect.reset();
    m_madeVisible = false;
    m_activated = false;
    m_targetProgress = 0;
    m_displayedValue = 0;
    applyProgressVisual();
}

void GesturePreviewController::beginShownPreview(const QRect& rect) {
    m_targetRect = rect;
    m_mode = Mode::showing;
    if (onTransitionBegin)
        onTransitionBegin(Mode::showing);
    m_madeVisible = true;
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
    const std::uint64_t generation = beginWindowTransition();
    return [self = QPointer(this), generation, action = std::move(action)] {
        if (self && self->isTransitionCurrent(generation))
            action();
    };
}

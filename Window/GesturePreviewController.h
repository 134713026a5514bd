#pragma once

#include "Platform/Animation/BezierCurve.h"
#include "Platform/Animation/ContentFader.h"
#include "Platform/Display/DisplayFrameTicker.h"
#include "Platform/Gestures/ActivationGestureDirection.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

// Makes the launcher window follow a trackpad pinch while it happens (pinching in over the hidden
// window fades it in, pinching out over the shown one fades it out, through a per-frame eased
// progress), and at the end of the gesture completes the show or hide or rolls it back. It also
// owns the opacity of the window's content and every fade of it: the window controller's show and
// hide fades and the fades that end a preview act on the same fader with the same duration rule.
// The content opacity is shown as the window's opacity (visible where a compositor runs; without
// one the fades keep their timing and only the final state shows). Main thread.
class GesturePreviewController : public QObject {
    Q_OBJECT

public:
    enum class Mode { showing, hiding };
    enum class CommittedAction { show, hide };

    // Progress from which a preview touches the window, and from which an uncommitted gesture
    // completes when the fingers lift.
    static constexpr double activationProgress = 0.08;
    static constexpr double completionProgressThreshold = 0.52;

    explicit GesturePreviewController(QObject* parent = nullptr);
    ~GesturePreviewController() override;

    // No opacity up to a progress of 0.12, then linear up to 1 at progress 1.
    static double previewAlpha(double progress);

    // The launcher window, held weakly.
    void setWindow(QWidget* window);
    QWidget* window() const { return m_window; }

    std::function<QRect()> currentTargetRect = [] { return QRect(); };
    std::function<void(const QRect&)> setWindowFrame = [this](const QRect& frame) {
        if (m_window)
            m_window->setGeometry(frame);
    };
    std::function<void()> onCornerRadiusNeeded = [] {};
    std::function<void()> onFinalizeShown = [] {};
    std::function<void()> onFinalizeHidden = [] {};
    std::function<void(Mode)> onTransitionBegin;
    std::function<void(QWidget*)> activateOnCurrentSpace = [](QWidget* window) {
        window->show();
        window->raise();
        window->activateWindow();
    };
    // Starts a window transition for a fade this controller ends on its own (auto-hide then waits
    // for it) and returns that transition's generation; `isTransitionCurrent` answers whether it is
    // still the window's current one.
    std::function<std::uint64_t()> beginWindowTransition = [] { return std::uint64_t(0); };
    std::function<bool(std::uint64_t)> isTransitionCurrent = [](std::uint64_t) { return true; };
    // Ends a transition begun by `beginWindowTransition` whose fade did not finalize a show or hide
    // (a rolled-back preview).
    std::function<void()> endWindowTransition = [] {};

    // The gesture's reports: a pinch's extent in [0, 1], a committed pinch, the end of the gesture
    // (complete or roll back, by a fade that outlives the preview) and abandoning it (the window is
    // put back as it was before the gesture).
    void applyGestureProgress(ActivationGestureDirection direction, double progress);
    void registerCommit(CommittedAction action);
    void finishGesture();
    void cancel();
    // One display frame at `timestamp` seconds: the displayed progress eases towards the target.
    void tick(double timestamp);

    std::optional<Mode> mode() const { return m_mode; }
    double displayedValue() const { return m_displayedValue; }
    std::optional<double> continuityProgress() const { return m_continuityProgress; }
    bool isTicking() const { return m_ticker.isRunning(); }
    std::optional<QRect> targetRect() const { return m_targetRect; }
    // The opacity on screen and the one a running fade ends at.
    double contentOpacity() const { return m_fader.presentedValue(); }
    double modelOpacity() const { return m_fader.modelValue(); }
    bool isFading() const { return m_fader.isFading(); }

    // Forgets any running preview; a running fade goes on by itself.
    void reset();
    // The start of a show or hide transition whose window frame is `rect`.
    void beginShownPreview(const QRect& rect);
    void beginHiddenPreview(const QRect& rect);
    // Fades the content in or out, ease-in-ease-out over the automatic duration.
    void animateShown(std::function<void()> completion);
    void animateHidden(std::function<void()> completion);
    // Fades from the opacity on screen to `alpha` over `duration` (automatic when absent); a new fade
    // replaces a running one, whose completion then never runs. Without a window the completion
    // runs at once.
    void animatePreviewVisual(double alpha, BezierCurve timing = BezierCurve::easeInOut(),
                              std::optional<double> duration = std::nullopt,
                              std::function<void()> completion = {});
    // Sets the content opacity without animation (a running fade goes on and ends at its target).
    void applyPreviewVisual(double alpha);
    // Content opacity 1 without animation.
    void resetContentLayer();
    // Begins a window transition and returns a completion that runs `action` only while that
    // transition is still the current one.
    std::function<void()> guardedTransitionCompletion(std::function<void()> action);

private:
    void transitionModeIfNeeded(ActivationGestureDirection direction);
    double resolvedProgress(ActivationGestureDirection direction, double progress);
    void applyProgressVisual();
    void present(double opacity);
    void finishShowing(bool complete);
    void finishHiding(bool complete);

    QPointer<QWidget> m_window;
    ContentFader m_fader;
    std::optional<Mode> m_mode;
    std::optional<QRect> m_targetRect;
    std::optional<CommittedAction> m_committedAction;
    bool m_madeVisible = false;
    bool m_activated = false;
    double m_progress = 0;
    double m_targetProgress = 0;
    std::optional<double> m_continuityProgress;
    double m_displayedValue = 0;
    DisplayFrameTicker m_ticker;
    double m_lastTickAt = 0;
};

/*
 * Turns activation gestures into calls on the launcher window or on the panel callbacks, and keeps
 * at most one recogniser running to match the preferences. The gesture preview gets its window
 * operations as closures, which share the transition flag and token with the ordinary show and
 * hide requests. Changed preferences end in applyGestureSetting, which replaces the recogniser;
 * its events come back through gestureCallbacks, where progress moves the preview, a pinch
 * registers a commit and the end of the gesture finishes it.
 */
#include "Window/LauncherWindowController.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/Gestures/ActivationGestureBackends.h"
#include "Platform/Logging/AppLog.h"
#include "Window/LauncherPanel.h"
#include "Window/LauncherWindowPolicy.h"

namespace {

// A raw value that names no known kind falls back to pinch, so a bad preference still yields a
// usable recogniser.
ActivationGestureKind gestureKind(const QString& raw) {
    return ActivationGestureKind::fromRawValue(raw).value_or(ActivationGestureKind::pinch);
}

} // namespace

void LauncherWindowController::configureGesturePreview() {
    m_gesturePreview.currentTargetRect = [this] { return targetRectForCurrentScreen(); };
    m_gesturePreview.setWindowFrame = [this](const QRect& frame) {
        if (m_window)
            setWindowFrame(frame);
    };
    m_gesturePreview.onCornerRadiusNeeded = [this] { applyCornerRadius(); };
    m_gesturePreview.onFinalizeShown = [this] {
        // Cleared before finalizing, because finalizeShownState may start a put-off hide that sets
        // the flag again; clearing it afterwards would make that hide look finished.
        m_isAnimatingWindowTransition = false;
        finalizeShownState();
    };
    m_gesturePreview.onFinalizeHidden = [this] {
        m_isAnimatingWindowTransition = false;
        finalizeHiddenState();
    };
    m_gesturePreview.onTransitionBegin = [this](GesturePreviewController::Mode mode) {
        beginTransitionSignpost(mode);
    };
    m_gesturePreview.activateOnCurrentSpace = [this](QWidget*) {
        if (m_window)
            showOnCurrentSpaceAndActivate(*m_window);
    };
    m_gesturePreview.beginWindowTransition = [this] { return beginTransition(); };
    // A preview that began with token 5 stops being current once a show request or
    // hideImmediatelyForPanel has moved the counter to 6.
    m_gesturePreview.isTransitionCurrent = [this](std::uint64_t token) { return token == m_transitionToken; };
    // This end passes through neither finalizer, so an auto-hide put off during the transition has
    // to be carried out here.
    m_gesturePreview.endWindowTransition = [this] {
        m_isAnimatingWindowTransition = false;
        endSignposts();
        if (m_autoHidePendingAfterTransition) {
            m_autoHidePendingAfterTransition = false;
            requestHideWindow();
        }
    };
}

void LauncherWindowController::bindGestureSettings() {
    LauncherPreferences& preferences = m_deps.appStore.preferences();
    // Each signal carries the new value; the other preference is read as it stands.
    connect(&preferences, &LauncherPreferences::isGlobalPinchEnabledChanged, this,
            [this, &preferences](bool enabled) {
                applyGestureSetting(enabled, gestureKind(preferences.gestureKind()));
            });
    connect(&preferences, &LauncherPreferences::gestureKindChanged, this,
            [this, &preferences](const QString& kind) {
                applyGestureSetting(preferences.isGlobalPinchEnabled(), gestureKind(kind));
            });
    // The signals report only later changes, so the present values are applied once by hand.
    applyGestureSetting(preferences.isGlobalPinchEnabled(), gestureKind(preferences.gestureKind()));
}

void LauncherWindowController::applyGestureSetting(bool isEnabled, ActivationGestureKind kind) {
    // Both remembered values start empty, so the first call gets through even when gestures are
    // off.
    if (m_lastGestureEnabled == isEnabled && m_lastGestureKind == kind)
        return;
    m_lastGestureEnabled = isEnabled;
    m_lastGestureKind = kind;
    AppLog::info(QStringLiteral("gesture.applyGestureSetting: enabled=%1 kind=%2")
                     .arg(isEnabled ? QStringLiteral("true") : QStringLiteral("false"), kind.rawValue()));
    // The old recogniser is stopped and destroyed before the next one is made, so one gesture is
    // not reported twice.
    if (m_gestureProvider) {
        m_gestureProvider->stop();
        m_gestureProvider.reset();
    }
    if (!isEnabled) {
        // A stopped recogniser can't be relied on to report the end of a gesture, so a half-drawn
        // preview is dropped here.
        cancelGesturePreview();
        return;
    }
    std::unique_ptr<ActivationGestureProviding> provider =
        makeGestureProvider ? makeGestureProvider(kind)
                            : ActivationGestureBackends::make(kind, distributionChannel);
    provider->start(true, gestureCallbacks());
    m_gestureProvider = std::move(provider);
}

// Asked afresh at every event, so a change of the gesture's destination holds from the next one.
ActivationGestureCallbacks LauncherWindowController::gestureCallbacks() {
    using CommittedAction = GesturePreviewController::CommittedAction;
    ActivationGestureCallbacks callbacks;
    callbacks.onPinchIn = [this] {
        if (gestureTargetsPanel()) {
            if (onGesturePanelOpen)
                onGesturePanelOpen();
        } else {
            m_gesturePreview.registerCommit(CommittedAction::show);
        }
    };
    callbacks.onPinchOut = [this] {
        if (gestureTargetsPanel()) {
            if (onGesturePanelClose)
                onGesturePanelClose();
        } else {
            m_gesturePreview.registerCommit(CommittedAction::hide);
        }
    };
    callbacks.onProgress = [this](ActivationGestureDirection direction, double progress) {
        if (!gestureTargetsPanel())
            handleGestureProgress(direction, progress);
    };
    // A tap has no progress to preview, so it goes straight to the window.
    callbacks.onTap = [this] {
        if (gestureTargetsPanel()) {
            if (onGesturePanelToggle)
                onGesturePanelToggle();
        } else {
            toggleWindow();
        }
    };
    // Sent whatever the destination is, so a preview begun before the destination changed still
    // gets its end.
    callbacks.onGestureEnded = [this] { m_gesturePreview.finishGesture(); };
    return callbacks;
}

void LauncherWindowController::handleGestureProgress(ActivationGestureDirection direction, double progress) {
    // Drops a pinch in while the window is visible and no preview runs, or while a transition
    // does. A pinch out always passes.
    if (LauncherWindowPolicy::activationOpensWindow(isWindowVisible(), direction) &&
        LauncherWindowPolicy::shouldSuppressOpenGesture(isWindowVisible(), m_isAnimatingWindowTransition,
                                                        m_gesturePreview.mode().has_value()))
        return;
    m_gesturePreview.applyGestureProgress(direction, progress);
}

void LauncherWindowController::cancelGesturePreview() {
    rememberWindowFrame();
    endSignposts();
    m_gesturePreview.cancel();
}

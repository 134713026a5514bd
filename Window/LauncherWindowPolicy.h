#pragma once

#include "Platform/Gestures/ActivationGestureDirection.h"

#include <optional>

// Pure rules of the launcher window.
namespace LauncherWindowPolicy {

// The floating level above other windows, and the normal one.
inline constexpr int floatingLevel = 3;
inline constexpr int normalLevel = 0;

// The normal level while the settings window is presented, so that it can come in front.
int windowLevel(bool isSettingsPresented);

enum class AutoHideOutcome { none, hideNow, hideAfterTransition };

// No hide while the settings window is presented (unless told to ignore that); otherwise a hide now,
// or after the running show or hide transition.
AutoHideOutcome autoHideOutcome(bool isSettingsPresented, bool ignoreSetting, bool isTransitioning);

// Whether a gesture opens the window: a pinch exactly when it goes in, a tap (no direction) exactly
// when the window is not visible.
bool activationOpensWindow(bool isWindowVisible, std::optional<ActivationGestureDirection> pinchDirection);

// An opening pinch is dropped while the window is visible, unless this gesture's preview is in
// progress and no fade runs.
bool shouldSuppressOpenGesture(bool isWindowVisible, bool isTransitioning, bool isGestureInProgress);

} // namespace LauncherWindowPolicy

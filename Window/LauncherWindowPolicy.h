#pragma once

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

} // namespace LauncherWindowPolicy

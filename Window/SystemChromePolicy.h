#pragma once

#include "Host/PresentationOptions.h"

// When the Dock and the menu bar are hidden.
namespace SystemChromePolicy {

// The Dock hidden (raw value 2), plus the menu bar when asked (10), while the main window is active
// in full screen; none (0) in every other case.
PresentationOptions options(bool isMainWindowActive, bool isFullscreen, bool hideMenuBar);

} // namespace SystemChromePolicy

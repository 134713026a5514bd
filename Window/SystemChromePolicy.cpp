/*
 * Maps the window state to presentation options, where hiding the menu bar only ever comes on top
 * of hiding the Dock.
 */
#include "Window/SystemChromePolicy.h"

namespace SystemChromePolicy {

PresentationOptions options(bool isMainWindowActive, bool isFullscreen, bool hideMenuBar) {
    if (!isMainWindowActive || !isFullscreen)
        return {};
    PresentationOptions result = PresentationOption::hideDock;
    if (hideMenuBar)
        result |= PresentationOption::hideMenuBar;
    return result;
}

} // namespace SystemChromePolicy

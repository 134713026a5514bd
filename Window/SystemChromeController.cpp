/*
 * Combines the launcher window's state with the set of other visible surfaces and applies the
 * resulting presentation options. The set refreshes itself on a change; a change in the three
 * wired answers needs a call to refresh().
 */
#include "Window/SystemChromeController.h"

#include "Window/SystemChromePolicy.h"

SystemChromeController::SystemChromeController(PresentationOptionsHost& host,
                                               std::function<bool()> isApplicationActive)
    : m_presentationOptions(host, std::move(isApplicationActive)) {}

void SystemChromeController::refresh() {
    m_presentationOptions.apply(
        SystemChromePolicy::options(isMainWindowActive(), isFullscreen(), hideMenuBar()));
}

void SystemChromeController::setSecondarySurface(SystemChromeSurface surface, bool visible) {
    // remove() both takes the surface out and tells whether it was there, so hiding is already
    // done at this point.
    const bool changed =
        visible ? !m_secondarySurfaces.contains(surface) : m_secondarySurfaces.remove(surface);
    if (!changed)
        return;
    if (visible)
        m_secondarySurfaces.insert(surface);
    refresh();
}

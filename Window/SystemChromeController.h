#pragma once

#include "Window/ApplicationPresentationOptionsController.h"
#include "Window/SystemChromeSurface.h"

#include <QSet>

#include <functional>

// The Dock and menu-bar hiding shared by the launcher window, the settings window and the Dock popup:
// hidden while the launcher is up in full screen and nothing else of the program is in front of it.
// The three questions answer false until the application wires them. Main thread.
class SystemChromeController {
public:
    explicit SystemChromeController(PresentationOptionsHost& host,
                                    std::function<bool()> isApplicationActive = {});

    std::function<bool()> isMainWindowVisible = [] { return false; };
    std::function<bool()> isFullscreen = [] { return false; };
    std::function<bool()> hideMenuBar = [] { return false; };

    // Computes the options and applies them.
    void refresh();
    // Marks a surface shown or hidden; refreshes only when that changed the set.
    void setSecondarySurface(SystemChromeSurface surface, bool visible);

    const QSet<SystemChromeSurface>& secondarySurfaces() const { return m_secondarySurfaces; }
    bool isMainWindowActive() const { return isMainWindowVisible() && m_secondarySurfaces.isEmpty(); }

private:
    QSet<SystemChromeSurface> m_secondarySurfaces;
    ApplicationPresentationOptionsController m_presentationOptions;
};

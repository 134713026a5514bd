/*
 * Creates the status item with its activate, settings and restart actions, then hands it to the
 * Dock tile, which therefore needs the item to exist first.
 */
#include "App/AppDelegate.h"

#include "Host/DockTile.h"
#include "Platform/AppLifecycle/ApplicationRestarter.h"
#include "Window/StatusBarController.h"

void AppDelegate::installStatusBar() {
    m_statusBar = std::make_unique<StatusBarController>(
        weakly([](AppDelegate& d) { d.activate(InvocationSource::statusBar); }),
        weakly(&AppDelegate::openSettings), [terminate = weakly(&AppDelegate::terminate)] {
            ApplicationRestarter::restart({{}, {}, terminate});
        });
    dockTile().setStatusItem(m_statusBar->statusItem());
}

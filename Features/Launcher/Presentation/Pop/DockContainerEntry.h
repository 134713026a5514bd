#pragma once

#include "Features/Launcher/Public/AppInfo.h"
#include "Host/IconImage.h"

// One icon of a Dock popup page: an app, known by its bundle path.
struct DockContainerEntry {
    AppInfo app;

    const QString& id() const { return app.url; }
    const QString& name() const { return app.name; }
    // The app's own icon when it has a size, else the workspace icon for its path.
    IconImage icon() const;
};

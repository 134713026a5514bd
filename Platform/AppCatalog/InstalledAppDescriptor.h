#pragma once

#include "Features/Launcher/Public/AppInfo.h"

#include <QString>

#include <optional>

// What is read from one bundle or desktop entry: its display name, its icon (not decoded), its
// location and its identifier.
struct InstalledAppDescriptor {
    QString name;
    IconImage icon;
    QString url; // the bundle path it was made from (discovery passes symlink-resolved paths)
    std::optional<QString> bundleIdentifier;
    bool isSystemDesktopEntry = false;

    AppInfo appInfo() const { return AppInfo{name, icon, url, bundleIdentifier, isSystemDesktopEntry}; }
};

#pragma once

#include "Host/IconImage.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// One installed application: an application bundle or a desktop entry. Its identity is the bundle
// path (symbolic links already resolved by discovery) or the entry's file path: equality and hashing
// look at `url` only.
struct AppInfo {
    QString name;
    IconImage icon;
    QString url;                             // absolute bundle path, or the desktop entry's absolute path
    std::optional<QString> bundleIdentifier; // for a desktop entry its desktop file ID without ".desktop"
    // A desktop entry of a system data folder (not the user's, not flatpak's) in the categories
    // "System" or "Settings".
    bool isSystemDesktopEntry = false;

    const QString& id() const { return url; }

    // A bundle whose identifier begins with "com.apple.", or a system desktop entry.
    bool isAppleSystemApp() const;

    friend bool operator==(const AppInfo& a, const AppInfo& b) { return a.url == b.url; }
};

inline size_t qHash(const AppInfo& app, size_t seed = 0) {
    return qHash(app.url, seed);
}

#pragma once

#include "Host/IconImage.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// One installed application. Its identity is the bundle path (symbolic links already resolved by
// discovery): equality and hashing look at `url` only.
struct AppInfo {
    QString name;
    IconImage icon;
    QString url; // absolute bundle path
    std::optional<QString> bundleIdentifier;

    const QString& id() const { return url; }

    // `icon` when it has a size; otherwise the workspace's (cached) icon for the bundle path.
    IconImage displayIcon() const;

    bool isAppleSystemApp() const;

    friend bool operator==(const AppInfo& a, const AppInfo& b) { return a.url == b.url; }
};

inline size_t qHash(const AppInfo& app, size_t seed = 0) {
    return qHash(app.url, seed);
}

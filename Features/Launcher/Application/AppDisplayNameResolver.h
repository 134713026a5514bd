#pragma once

#include "Features/Launcher/Public/AppInfo.h"

#include <QHash>
#include <QList>
#include <QString>

// Applies one snapshot of the display-name overrides to apps.
class AppDisplayNameResolver {
public:
    explicit AppDisplayNameResolver(QHash<QString, QString> overrides)
        : m_overrides(std::move(overrides)) {}

    const QHash<QString, QString>& overrides() const { return m_overrides; }

    // The app renamed by its override (and without bundle identifier) when it has one that differs
    // from its name; otherwise the app unchanged.
    AppInfo resolve(const AppInfo& app) const;
    QList<AppInfo> resolve(const QList<AppInfo>& apps) const;

private:
    QHash<QString, QString> m_overrides;
};

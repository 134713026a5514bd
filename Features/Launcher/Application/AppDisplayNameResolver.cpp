/*
 * Renames apps through a map whose keys must be canonical paths.
 */
#include "Features/Launcher/Application/AppDisplayNameResolver.h"

#include "Platform/AppCatalog/AppPathCanonicalizer.h"

AppInfo AppDisplayNameResolver::resolve(const AppInfo& app) const {
    const QString name = m_overrides.value(AppPathCanonicalizer::canonical(app.url));
    // A missing key yields an empty string, so no override and an empty override are treated
    // alike.
    if (name.isEmpty() || name == app.name)
        return app;
    return AppInfo{name, app.icon, app.url, std::nullopt};
}

QList<AppInfo> AppDisplayNameResolver::resolve(const QList<AppInfo>& apps) const {
    QList<AppInfo> resolved;
    resolved.reserve(apps.size());
    for (const AppInfo& app : apps)
        resolved.append(resolve(app));
    return resolved;
}

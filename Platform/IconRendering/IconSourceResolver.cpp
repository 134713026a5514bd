/*
 * Looks up a file's icon in a cache keyed by path and asks the workspace only on a miss; an app
 * record comes through here only when its own icon has no area.
 */
#include "Platform/IconRendering/IconSourceResolver.h"

#include "Host/Workspace.h"

IconSourceResolver& IconSourceResolver::shared() {
    static IconSourceResolver instance;
    return instance;
}

IconImage IconSourceResolver::icon(const QString& path) {
    if (auto hit = m_cache.object(path))
        return *hit;
    const IconImage icon = Workspace::iconForFile(path);
    m_cache.setObject(path, icon);
    return icon;
}

IconImage IconSourceResolver::displayIcon(const AppInfo& app) {
    const QSize size = app.icon.size();
    // Both sides must be positive, so a 0 by 16 icon counts as none.
    if (size.width() > 0 && size.height() > 0)
        return app.icon;
    return icon(app.url);
}

void IconSourceResolver::invalidate(const QString& path) {
    m_cache.removeObject(path);
}

void IconSourceResolver::clear() {
    m_cache.removeAllObjects();
}

#pragma once

#include "Features/Launcher/Public/AppInfo.h"
#include "Host/IconImage.h"
#include "Platform/IconRendering/BitmapCache.h"

#include <QString>

// The workspace's icon of a file, cached by path: the fallback source when an app record carries
// no usable icon. Callable from any thread.
class IconSourceResolver {
public:
    static constexpr qsizetype countLimit = 512;

    static IconSourceResolver& shared();

    // Always an icon: the cached one, or the workspace's, which is then cached.
    IconImage icon(const QString& path);
    // The app's own icon when it has a size; otherwise icon() of its bundle path.
    IconImage displayIcon(const AppInfo& app);
    void invalidate(const QString& path);
    void clear();

    qsizetype cachedCount() const { return m_cache.count(); }

private:
    IconSourceResolver() = default;
    BitmapCache<IconImage> m_cache{countLimit, 0};
};

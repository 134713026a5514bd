#include "Features/Launcher/Public/AppInfo.h"

#include "Platform/IconRendering/IconSourceResolver.h"

IconImage AppInfo::displayIcon() const {
    const QSize size = icon.size();
    if (size.width() > 0 && size.height() > 0)
        return icon;
    return IconSourceResolver::shared().icon(url);
}

bool AppInfo::isAppleSystemApp() const {
    return isSystemDesktopEntry ||
           (bundleIdentifier && bundleIdentifier->startsWith(QLatin1String("com.apple.")));
}

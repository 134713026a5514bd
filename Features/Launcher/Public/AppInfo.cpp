#include "Features/Launcher/Public/AppInfo.h"

IconImage AppInfo::displayIcon(const std::function<IconImage(const QString&)>& iconForFile) const {
    const QSize size = icon.size();
    if (size.width() > 0 && size.height() > 0)
        return icon;
    return iconForFile(url);
}

bool AppInfo::isAppleSystemApp() const {
    return bundleIdentifier && bundleIdentifier->startsWith(QLatin1String("com.apple."));
}

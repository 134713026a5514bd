/*
 * Answers whether an app belongs to the system; a missing identifier never matches.
 */
#include "Features/Launcher/Public/AppInfo.h"

bool AppInfo::isAppleSystemApp() const {
    return isSystemDesktopEntry ||
           (bundleIdentifier && bundleIdentifier->startsWith(QLatin1String("com.apple.")));
}

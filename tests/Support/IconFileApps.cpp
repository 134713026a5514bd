/*
 * Builds real app bundles on disk and reads each icon back from its PNG, so a grid test works on
 * decoded files.
 */
#include "Support/IconFileApps.h"

#include "Support/BundleWriter.h"

QList<LauncherItem> appsWithIconFiles(const QString& folder, int count, const QString& prefix) {
    QList<LauncherItem> items;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 %2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
        // 37 shares no factor with 360, so hues repeat only after 360 apps: 0, 37, 74, and index
        // 10 wraps to 370 % 360 = 10.
        const QString bundle = BundleWriter(folder, name)
                                   .icon(QStringLiteral("AppIcon"), QColor::fromHsv(i * 37 % 360, 200, 220))
                                   .write();
        const IconImage icon =
            IconImage::fromFile(bundle + QStringLiteral("/Contents/Resources/AppIcon.png"));
        items.append(LauncherItem::app({name, icon, bundle, std::nullopt}));
    }
    return items;
}

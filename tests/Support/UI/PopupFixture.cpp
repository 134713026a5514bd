/*
 * Supplies launcher preferences backed by a JSON file in a temporary folder, along with generated
 * apps and collections. The members depend on their order: the folder exists before the defaults
 * use a path in it and is removed after them. The generators are static and need no fixture.
 */
#include "Support/UI/PopupFixture.h"

#include "Features/Settings/Data/LauncherPreferencesStore.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

PopupFixture::PopupFixture()
    : defaults(dir.filePath(QStringLiteral("defaults.json")))
    , preferences(std::make_unique<LauncherPreferencesStore>(defaults)) {}

QList<AppInfo> PopupFixture::apps(const QString& prefix, int count) {
    QList<AppInfo> result;
    for (int n = 1; n <= count; ++n) {
        QImage icon(128, 128, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
        // Steps of 47 degrees keep neighbours distinct: app 1 has hue 47 and app 8 has 376 % 360 =
        // 16. Hues repeat after 360 apps.
        painter.fillPath(shape, QColor::fromHsv((n * 47) % 360, 170, 230));
        // Painting has to end before the image is handed on below.
        painter.end();
        AppInfo app;
        app.name = QStringLiteral("%1 %2").arg(prefix).arg(n);
        app.url = QStringLiteral("/Apps/%1-%2.app").arg(prefix).arg(n);
        // Only the identifier is lower-cased: prefix "Dock" and n 2 give "Dock 2",
        // "/Apps/Dock-2.app" and "com.example.dock2".
        app.bundleIdentifier = QStringLiteral("com.example.%1%2").arg(prefix.toLower()).arg(n);
        app.icon = IconImage::fromImage(icon);
        result.append(app);
    }
    return result;
}

AppCollection PopupFixture::collection(const QString& id, const QString& name) {
    AppCollection collection;
    collection.id = id;
    collection.name = name;
    collection.updatedAt = QDateTime::currentDateTimeUtc().addMSecs(0);
    return collection;
}

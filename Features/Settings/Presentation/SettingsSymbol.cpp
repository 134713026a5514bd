/*
 * Finds symbols by name, first in the desktop's theme and then among Adwaita's files, and puts
 * them into labels, faded if asked.
 */
#include "Features/Settings/Presentation/SettingsSymbol.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPainter>

namespace {

// The symbol's file in an Adwaita theme on the icon search paths: the desktop may have no theme set.
QIcon adwaitaSymbol(const QString& name) {
    static const char* const contexts[] = {"actions", "categories", "devices", "status",
                                           "ui",      "legacy",     "apps",    "places"};
    // The first file found wins, by search path and then by context: "list-add-symbolic" under
    // "/usr/share/icons" is tried first as
    // "/usr/share/icons/Adwaita/scalable/actions/list-add-symbolic.svg".
    for (const QString& root : QIcon::themeSearchPaths()) {
        for (const char* context : contexts) {
            const QString path =
                QStringLiteral("%1/Adwaita/scalable/%2/%3.svg").arg(root, QLatin1String(context), name);
            if (QFileInfo::exists(path))
                return QIcon(path);
        }
    }
    return {};
}

} // namespace

QIcon SettingsSymbol::icon(const QString& name) {
    static QHash<QString, QIcon> cache;
    const auto cached = cache.constFind(name);
    if (cached != cache.cend())
        return *cached;
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = adwaitaSymbol(name);
    // Empty icons are stored too, so a missing symbol does not search the disk again.
    cache.insert(name, icon);
    return icon;
}

QLabel* SettingsSymbol::label(const QString& name, int side, double opacity, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(side, side);
    const QIcon symbol = icon(name);
    if (symbol.isNull())
        return label;
    const QPixmap full = symbol.pixmap(side, side);
    if (opacity >= 1) {
        label->setPixmap(full);
        return label;
    }
    QPixmap faded(full.size());
    // Needed for the copy to keep its size on dense screens: an image 32 pixels wide at a ratio of
    // 2 covers 16 points, but would cover 32 at the default ratio of 1.
    faded.setDevicePixelRatio(full.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, full);
    // The painter has to release the pixmap before the label takes it.
    painter.end();
    label->setPixmap(faded);
    return label;
}

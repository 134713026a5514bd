/*
 * Keeps the window icon and the tray icon in step. An applied image covers both, while each one's
 * own icon is remembered separately and returns when the image is cleared. An icon set while
 * another is applied is only stored.
 */
#include "Host/DockTile.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

QIcon DockTile::windowIcon(const QImage& image) {
    if (image.isNull())
        return {};
    const QImage largest = image.width() > largestWindowIconSide || image.height() > largestWindowIconSide
                               ? image.scaled(largestWindowIconSide, largestWindowIconSide,
                                              Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               : image;
    QIcon icon(QPixmap::fromImage(largest));
    // Sizes are only scaled down: a picture 40 pixels wide gains 16 and 32, one 128 wide all four.
    for (const int side : {16, 32, 48, 64}) {
        if (side < largest.width())
            icon.addPixmap(QPixmap::fromImage(
                largest.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    return icon;
}

void DockTile::setProgramIcon(const QImage& image) {
    m_programIcon = windowIcon(image);
    if (!m_applied)
        QGuiApplication::setWindowIcon(m_programIcon);
}

void DockTile::setStatusItem(QSystemTrayIcon* statusItem) {
    m_statusItem = statusItem;
    if (!statusItem)
        return;
    // Read before setIcon() below replaces it, since applyIcon() needs it later.
    m_statusItemIcon = statusItem->icon();
    if (m_applied)
        statusItem->setIcon(*m_applied);
}

void DockTile::applyIcon(const std::optional<QImage>& image) {
    const bool shows = image && !image->isNull();
    // Copies of one image share a key, so applying a copy again does nothing. A null image counts
    // as none.
    const qint64 key = shows ? image->cacheKey() : 0;
    if (key == m_appliedKey)
        return;
    m_appliedKey = key;
    m_applied = shows ? std::optional(windowIcon(*image)) : std::nullopt;
    QGuiApplication::setWindowIcon(m_applied.value_or(m_programIcon));
    if (m_statusItem)
        m_statusItem->setIcon(m_applied.value_or(m_statusItemIcon));
}

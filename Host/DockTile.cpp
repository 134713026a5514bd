#include "Host/DockTile.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

DockTile::DockTile(QImage programIcon)
    : m_programIcon(programIcon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(programIcon))) {
    QGuiApplication::setWindowIcon(m_programIcon);
}

void DockTile::setStatusItem(QSystemTrayIcon* statusItem) {
    m_statusItem = statusItem;
    if (!statusItem)
        return;
    m_statusItemIcon = statusItem->icon();
    if (m_applied)
        statusItem->setIcon(*m_applied);
}

void DockTile::applyIcon(const std::optional<QImage>& image) {
    m_applied = image && !image->isNull() ? std::optional(QIcon(QPixmap::fromImage(*image))) : std::nullopt;
    QGuiApplication::setWindowIcon(m_applied.value_or(m_programIcon));
    if (m_statusItem)
        m_statusItem->setIcon(m_applied.value_or(m_statusItemIcon));
}

/*
 * Turns a left press and a left release inside the layer into one `onTap`, and accepts every
 * press, so a press here goes no further down the parent chain.
 */
#include "Features/Launcher/Presentation/Folder/FolderScrimHitLayer.h"

#include <QMouseEvent>

FolderScrimHitLayer::FolderScrimHitLayer(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
}

void FolderScrimHitLayer::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void FolderScrimHitLayer::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        onTap();
}

/*
 * Passes keys, wheel turns and the loss of activation on to callbacks set by its owner, and skips
 * those left unset. It holds one child stretched over the whole window, and recomputes its outline
 * whenever the size or the compositing state changes.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerPanel.h"

#include "Platform/DesignSystem/AppCornerShape.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainterPath>
#include <QRegion>
#include <QWheelEvent>

DockContainerPanel::DockContainerPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(identifier);
    setWindowTitle(identifier);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
}

void DockContainerPanel::setContent(QWidget* content) {
    // The old content is deleted on the spot, so this must not be called from inside one of that
    // widget's own events or signals.
    delete m_content;
    m_content = content;
    if (!m_content)
        return;
    m_content->setParent(this);
    m_content->setGeometry(rect());
    m_content->show();
}

void DockContainerPanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Left:
        // The arrows count as handled even with no callback set, so they do not travel on to the
        // base class.
        if (onStep)
            onStep(event->key() == Qt::Key_Right ? 1 : -1);
        return;
    case Qt::Key_Escape:
        if (onEscape)
            onEscape();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DockContainerPanel::wheelEvent(QWheelEvent* event) {
    if (onWheel && onWheel(event))
        event->accept();
    else
        event->ignore();
}

void DockContainerPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        // A menu opened from the panel (its quick menu) takes the keyboard while it is open, which the
        // window system reports as a focus loss: the panel stays.
        if (isActiveWindow())
            m_wasActive = true;
        else if (m_wasActive && isVisible() && !QApplication::activePopupWidget()) {
            // Cleared before the callback, so one loss of activation is reported once. A window
            // that has not been active yet reports none.
            m_wasActive = false;
            if (onDeactivated)
                onDeactivated();
        }
    }
    QWidget::changeEvent(event);
}

void DockContainerPanel::resizeEvent(QResizeEvent*) {
    if (m_content)
        m_content->setGeometry(rect());
    updateMask();
}

void DockContainerPanel::setComposited(bool composited) {
    m_composited = composited;
    updateMask();
}

void DockContainerPanel::updateMask() {
    if (m_composited) {
        clearMask();
        return;
    }
    const QPainterPath shape = AppCornerShape(AppCornerRole::panel).path(QRectF(rect()));
    // A window mask is made of whole pixels, so the curve is flattened to an integer polygon and
    // its edge is not antialiased.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

// The next show starts afresh: the window must become active again before a loss counts.
void DockContainerPanel::hideEvent(QHideEvent*) {
    m_wasActive = false;
}

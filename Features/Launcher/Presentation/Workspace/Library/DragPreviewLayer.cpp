/*
 * Shows a single preview widget while the drag engine has both a preview and a dragged item, and
 * hides it otherwise. A new engine, its signals, a new icon size and moves of the parent all lead
 * to updatePreview, which reads the engine's state afresh each time. An event filter on the parent
 * keeps the layer's size and stacking in step.
 */
#include "Features/Launcher/Presentation/Workspace/Library/DragPreviewLayer.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"

#include <QEvent>

DragPreviewLayer::DragPreviewLayer(QWidget* parent)
    : QWidget(parent)
    , m_preview(new LauncherDragPreviewView(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_preview->hide();
    // The parent is used without a check here and below, so it must not be null.
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    raise();
}

void DragPreviewLayer::setDrag(LauncherDragController* drag) {
    if (drag == m_drag)
        return;
    // Without this, the former engine's signals would keep triggering updates after the swap.
    if (m_drag)
        disconnect(m_drag, nullptr, this, nullptr);
    m_drag = drag;
    if (m_drag) {
        for (auto signal :
             {&LauncherDragController::previewChanged, &LauncherDragController::draggingItemIDChanged})
            connect(m_drag, signal, this, &DragPreviewLayer::updatePreview);
    }
    updatePreview();
}

void DragPreviewLayer::setIconSize(double iconSize) {
    if (iconSize == m_iconSize)
        return;
    m_iconSize = iconSize;
    updatePreview();
}

void DragPreviewLayer::updatePreview() {
    const auto* drag = m_drag.data();
    if (!drag || !drag->preview() || !drag->draggingItem()) {
        m_preview->hide();
        return;
    }
    LauncherDragPreviewView::Props props;
    props.item = *drag->draggingItem();
    props.iconSize = m_iconSize;
    props.labelWidth = m_iconSize;
    props.showLabel = false;
    props.labelFontSize = 12;
    m_preview->setProps(props);
    // The engine gives the centre in window coordinates. A move of the parent changes the mapped
    // result even when the pointer rests.
    m_preview->setCenter(mapFrom(window(), drag->preview()->center()));
    if (!m_preview->isVisible())
        m_preview->show();
}

// Follows the surface's size, stays above the grid it adds, and keeps the preview under the pointer
// when the page scrolls the surface.
bool DragPreviewLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        case QEvent::ChildAdded:
            raise();
            break;
        case QEvent::Move:
            updatePreview();
            break;
        default:
            break;
        }
    }
    // The parent's events are only observed here, and passing them on lets the parent still handle
    // them.
    return QWidget::eventFilter(watched, event);
}

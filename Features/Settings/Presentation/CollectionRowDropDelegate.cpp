/*
 * Turns the drag events of one row into calls on the list: entering reports this row's id, and
 * dropping asks the list to store the order. The list is held by reference and must outlive the
 * filter.
 */
#include "Features/Settings/Presentation/CollectionRowDropDelegate.h"

#include "Features/Settings/Presentation/CollectionListSettings.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

CollectionRowDropDelegate::CollectionRowDropDelegate(QString targetID, CollectionListSettings& list,
                                                     QObject* parent)
    : QObject(parent)
    , m_targetID(std::move(targetID))
    , m_list(list) {}

bool CollectionRowDropDelegate::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        // Without text the event is left to the row itself, which the filter does not consume.
        if (!enter->mimeData()->hasText())
            return false;
        // The action is set before accept(), which keeps it; a proposed copy would otherwise
        // stand.
        enter->setDropAction(Qt::MoveAction);
        enter->accept();
        m_list.dropEntered(m_targetID);
        return true;
    }
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        if (!move->mimeData()->hasText())
            return false;
        move->setDropAction(Qt::MoveAction);
        move->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A refused drop is still consumed, so the row never handles it.
        if (!m_list.performDrop()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

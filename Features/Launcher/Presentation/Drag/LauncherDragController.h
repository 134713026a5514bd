#pragma once

#include "Features/Launcher/Public/LauncherItem.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class LauncherState;

// The drag engine of the launcher grid, in the form that knows where every cell is and which items
// may be dragged. It starts no drag of its own yet: `startDrag` is refused, so `isDragging` stays
// false and no click is ever suppressed.
class LauncherDragController : public QObject {
    Q_OBJECT

public:
    struct ReorderDelta {
        int firstIndex = 0;
        int lastIndex = 0;
    };

    explicit LauncherDragController(LauncherState& state, QObject* parent = nullptr);

    // Called when a dragged app leaves the open folder.
    std::function<void()> onRequestCloseFolder = [] {};

    void setContentSize(QSizeF size) { m_contentSize = size; }
    QSizeF contentSize() const { return m_contentSize; }

    bool isDragging() const { return false; }
    bool isDraggingItem(const QString&) const { return false; }
    bool isDropTarget(const QString&) const { return false; }
    bool isCombineCandidate(const QString&) const { return false; }
    bool isReorderAnimationActive() const { return false; }
    std::optional<ReorderDelta> reorderDelta() const { return std::nullopt; }
    void consumeReorderDelta() {}

    // Not while searching or while the settings are shown, never for an empty cell.
    bool canDrag(const LauncherItem& item) const;
    void startDrag(const LauncherItem& item, QPointF mouseDownWindowLocation, QRectF cellFrame);
    void refreshHover() {}
    void cancelDrag();
    bool consumeClickSuppression() const { return false; }

    // Cell frames in window coordinates by item id; a null or empty frame removes the entry.
    void setFrame(const QRectF& frame, const QString& itemID);
    QRectF frame(const QString& itemID) const { return m_frames.value(itemID); }

private:
    LauncherState& m_state;
    QSizeF m_contentSize;
    QHash<QString, QRectF> m_frames;
};

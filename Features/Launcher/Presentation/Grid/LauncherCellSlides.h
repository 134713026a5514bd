#pragma once

#include "Platform/Animation/AnimatedValue.h"

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

// Puts a page's cell views at their layout frames. A view already placed slides to its new frame
// when the write that laid the page out ran inside an animation transaction (a live reorder, a drop),
// along that transaction's motion; otherwise it moves at once. The layout frame, not the sliding
// position, is the cell's frame for hit tests. A view that draws past its frame (a label's descenders
// and shadow, a selected icon) is given `overflow` around it. Main thread only.
class LauncherCellSlides {
public:
    void place(const QString& itemID, QWidget* view, const QRect& frame, bool wasPlaced,
               const QMargins& overflow = {});
    void forget(const QString& itemID);
    // The frame `place` was last given, or an empty one.
    QRect frame(const QString& itemID) const { return m_frames.value(itemID); }
    bool isSliding(const QString& itemID) const;

private:
    struct Slide {
        QPointer<QWidget> view;
        AnimatedValue<QPointF> position;
    };

    QHash<QString, QRect> m_frames;
    QHash<QString, std::shared_ptr<Slide>> m_slides;
};

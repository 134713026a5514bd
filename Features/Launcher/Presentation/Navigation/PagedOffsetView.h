#pragma once

#include <QPointer>
#include <QSizeF>
#include <QWidget>

class ScrollInteractionState;

// Shifts its content sideways by a scroll state's presented offset, aligned to device pixels so that
// moving icons stay sharp. The content is a child laid out at the size the owner gives it.
class PagedOffsetView : public QWidget {
    Q_OBJECT

public:
    PagedOffsetView(ScrollInteractionState& coordinator, QWidget* parent = nullptr);

    // Takes `content` as its child (the previous one is left to its owner).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // The content's size in points; the view's own height when the height is not positive.
    void setContentSize(QSizeF size);

    // offset rounded to the nearest device pixel at `scale` (at least 1), halves away from zero.
    static double alignedOffset(double offset, double scale);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ScrollInteractionState& m_coordinator;
    QPointer<QWidget> m_content;
    QSizeF m_contentSize;
};

#pragma once

#include <QImage>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <limits>
#include <optional>

class QPainter;

// One application cell of an icon grid (also an empty cell): it blits the cached icon bitmap and the
// label bitmap (or, failing that, draws the name), scales the icon while selected, turns a click
// into an activation and a press-and-move of 4 points into a drag start, and reports its frame in
// window coordinates. Everything it shows comes in one `Content`; applying an equal one does nothing.
class LauncherCellView : public QWidget {
    Q_OBJECT

public:
    struct Content {
        QString itemID;
        QString itemName;
        std::optional<QImage> icon;
        std::optional<QImage> label;
        bool showsLabel = true;
        bool reservesLabelSpace = true;
        double iconSize = 72;
        double labelWidth = 80;
        double labelHeight = 0; // 0: the text label takes its height from the font size
        double labelFontSize = 13;
        double labelGap = 8;
        bool isSelected = false;
        bool isDimmed = false; // dragged elsewhere: invisible, ignores presses
        bool isEnabled = false;
        bool canActivate = false;
        bool canDrag = false;
        int frameEpoch = 0; // a new value forces the next frame report

        // Images compare by identity.
        friend bool operator==(const Content& a, const Content& b);
    };

    struct Callbacks {
        std::function<void(const QString& itemID, QRectF frameInWindow)> onActivate;
        std::function<void(const QString& itemID, QPointF pressInWindow, QRectF frameInWindow)> onStartDrag;
        std::function<void(const QString& itemID, QRectF frameInWindow)> onFrameChange;
        std::function<bool()> shouldSuppressClick;
    };

    static constexpr double dragThreshold = 4;
    static constexpr double defaultHoverScale = 1.25;

    explicit LauncherCellView(QWidget* parent = nullptr);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // Applies the content, then reports the frame (again after a new frame epoch). Answers whether
    // anything had to change: equal content at an unchanged device pixel ratio changes nothing.
    bool setContent(const Content& content, double hoverScale = defaultHoverScale);
    const Content& content() const { return m_content; }
    // Room around the cell's frame that the view covers to draw what reaches past it; presses there
    // are not the cell's.
    void setOverflow(const QMargins& overflow);
    // How far `content` drawn in a frame of `size` reaches past it: the label bitmap (its descenders
    // and shadow) below and at the sides, the selected icon's growth.
    static QMarginsF overflow(const Content& content, QSizeF size, double hoverScale = defaultHoverScale);
    // The cell's frame inside the view.
    QRect bounds() const { return rect().marginsRemoved(m_overflow); }
    // That frame in the parent's coordinates.
    QRect cellFrame() const { return bounds().translated(pos()); }

    // Draws `content` into `bounds`: the grid's snapshot pages draw their cells with this too.
    static void paint(QPainter& painter, const QRectF& bounds, const Content& content, double iconScale);
    // Height of the text label when no label band height is given.
    static double textLabelHeight(const Content& content);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool apply(const Content& content, double hoverScale);
    QRectF frameInWindow() const;
    void reportFrame();

    Callbacks m_callbacks;
    Content m_content;
    double m_hoverScale = defaultHoverScale;
    double m_appliedScale = 0;
    int m_lastFrameEpoch = std::numeric_limits<int>::min();
    std::optional<QPointF> m_pressInWindow;
    std::optional<QRectF> m_lastReportedFrame;
    QMargins m_overflow;
};
